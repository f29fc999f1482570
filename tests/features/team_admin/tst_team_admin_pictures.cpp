/*
 * Renders the team and administrator widgets with fixed sample data and saves each one as a PNG. A
 * single test builds the data step by step: the preferences and team sheets read from a
 * StoreFixture, while the administrator panel and its user sheets work on replies queued in a
 * FakeTransport. The checks mainly make sure that each view has loaded and each image was written;
 * how the images look is left to the viewer. The clock is fixed first, since the sample dates are
 * chosen around it.
 */
#include "app/support/Pictures.h"
#include "app/SyncStatus.h"
#include "app/ViewOptionsStore.h"
#include "features/team_admin/AdminClient.h"
#include "features/team_admin/AdminPanelView.h"
#include "features/team_admin/AdminUserSheets.h"
#include "features/team_admin/EditAccountMemberView.h"
#include "features/team_admin/InviteUserView.h"
#include "features/team_admin/ManageUsersView.h"
#include "features/team_admin/PreferencesView.h"
#include "features/team_admin/UserStatsSheet.h"
#include "model/Clock.h"
#include "store/support/StoreFixture.h"

#include "CloudTestSupport.h"
#include "FakeTransport.h"

#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Used for the store and for the owner's member record, so the team sheet can tell which member is
// the signed-in user.
const QString meID = u"5b0d3a3e-9f4c-4e0b-8b7e-2a9c3d4e5f60"_s;

// A widget has to be shown and its pending events handled before grab(), so that layout and first
// paint are done. The file type follows from the name's suffix. Returns false when the image
// cannot be written, for instance into a folder that does not exist.
bool save(QWidget &widget, const QString &folder, const QString &name)
{
    widget.show();
    QCoreApplication::processEvents();
    return widget.grab().save(folder + u"/"_s + name);
}

// Builds one user as the server would list it. The extra JSON is read first, so the id, the
// address and the creation date set here win over any it contains. Text that does not parse counts
// as an empty object.
QJsonObject user(const QString &email, const QString &name, const char *extra)
{
    QJsonObject o = QJsonDocument::fromJson(QByteArray(extra)).object();
    o.insert(u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces));
    o.insert(u"email"_s, email);
    o.insert(u"created_at"_s, u"2026-01-15T09:00:00Z"_s);
    // The metadata is taken out as a copy, extended and put back. Inserting a fresh object instead
    // would lose an expires_at that came with the extra JSON.
    QJsonObject metadata = o.value(u"user_metadata"_s).toObject();
    metadata.insert(u"display_name"_s, name);
    o.insert(u"user_metadata"_s, metadata);
    return o;
}

} // namespace

// Draws the preferences, the team sheets and the administrator panel with its sheets into the
// folder named by CORVANTA_PICTURES_DIR, for a person to look at; skipped when it is not set.
class TestTeamAdminPictures : public QObject {
    Q_OBJECT
private slots:
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        // Without a folder the test counts as skipped, not failed, and leaves before anything is
        // built.
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        Clock::Override clock(QDateTime(QDate(2026, 6, 10), QTime(12, 0), QTimeZone::utc()));

        StoreFixture f(meID);
        f.addVessel(u"Aurora"_s);
        f.addVessel(u"Tender"_s);
        f.store->setDisplayName(u"Kim Rivera"_s);
        f.defaults->setString(u"coordinateFormat"_s, u"dms"_s);
        ViewOptionsStore viewOptions(*f.defaults);
        // One hidden module, so that the picture has an unticked box among the ticked ones.
        viewOptions.setHidden(AppTab::pantry, true);
        SyncStatus sync;
        sync.setLastSyncDate(QDateTime(QDate(2026, 6, 10), QTime(11, 42)));
        PreferencesView preferences(*f.store, {}, viewOptions, sync);
        QVERIFY(save(preferences, folder, u"preferences.png"_s));
        if (auto *scroll = preferences.findChild<QScrollArea *>()) {
            // The scroll bar gets its range once the window has been laid out, so this has to
            // follow the first save, which shows the window.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QVERIFY(save(preferences, folder, u"preferences-lower.png"_s));
        }

        AccountMember owner;
        owner.name = u"Kim Rivera"_s;
        owner.isOwner = true;
        owner.role = TeamRole::admin;
        owner.userId = QUuid::fromString(meID);
        // An invitation nobody has taken up: an address and a role, but no user id, and not
        // active.
        AccountMember pending;
        pending.invitedEmail = u"deck@example.com"_s;
        pending.role = TeamRole::viewOnly;
        pending.userId.reset();
        pending.isActive = false;
        AccountMember editor;
        // The tags are part of the name. The picture shows whether the sheet prints them as plain
        // text or treats them as formatting.
        editor.name = u"Sam <b>Lee</b>"_s;
        editor.role = TeamRole::editor;
        editor.userId = QUuid::createUuid();
        editor.moduleOverrides = {{AppTabPermissionKey::crew, ModuleAccess::readOnly},
            {AppTabPermissionKey::ism, ModuleAccess::hidden}};
        // Has neither a name nor an invited address, so the picture shows what the sheet falls
        // back to.
        AccountMember unnamed;
        unnamed.role = TeamRole::admin;
        unnamed.userId = QUuid::createUuid();
        // The owner is deliberately not the first entry, so the picture also shows the order the
        // sheet gives its members.
        f.store->setAccountMembers({pending, owner, editor, unnamed});
        ManageUsersView team(*f.store);
        QVERIFY(save(team, folder, u"manage-users.png"_s));

        InviteUserView invite(*f.store);
        invite.emailField()->setText(u"crew@example.com"_s);
        QSignalSpy sent(&invite, &InviteUserView::sendFinished);
        invite.send(); // no cloud: refused, so the sheet shows its message
        QTRY_COMPARE(sent.size(), 1);
        QVERIFY(save(invite, folder, u"invite-user.png"_s));

        EditAccountMemberView editorSheet(*f.store, editor, true);
        QVERIFY(save(editorSheet, folder, u"edit-member.png"_s));

        // The administrator panel over canned replies.
        auto transport = std::make_shared<FakeTransport>();
        // Nothing reaches a network: requests go to the fake transport, so the address, the key
        // and the token need only be present.
        AdminClient client(u"https://admin.example.com"_s, "key", transport, [] { return std::optional(u"t"_s); });
        AdminAccountSummaryRow row;
        row.accountId = u"acc-1"_s;
        row.ownerEmail = u"captain@aurora.example"_s;
        row.firstVesselName = u"Aurora"_s;
        row.vessels = 2;
        row.tasks = 148;
        row.lastActive = QDateTime(QDate(2026, 6, 9), QTime(18, 5), QTimeZone::utc());
        row.appVersion = u"2.4.1"_s;
        // The lambda is a coroutine that reads row from its own closure, so that closure has to
        // stay alive until the call has finished.
        AdminPanelView panel(client, u"ops@corvanta.test"_s, [row]() -> QCoro::Task<QList<AdminAccountSummaryRow>> {
            co_return QList<AdminAccountSummaryRow> {row};
        });
        panel.resize(1200, 820);
        // Each user shows a different state against the clock fixed at 10 June 2026: a recent
        // sign-in, an expiry still ahead on 30 June, an expiry already past on 1 June, an address
        // never confirmed, and a ban running far into the future. The second one also has no
        // display name.
        const QJsonArray users {user(u"captain@aurora.example"_s, u"Kim Rivera"_s,
                                    R"({"confirmed_at":"2026-01-15T09:00:00Z","last_sign_in_at":"2026-06-09T18:05:00Z"})"),
            user(u"chef@aurora.example"_s, QString(),
                R"({"confirmed_at":"2026-01-15T09:00:00Z","user_metadata":{"expires_at":"2026-06-30T00:00:00Z"}})"),
            user(u"mate@tender.example"_s, u"Alex Ng"_s,
                R"({"confirmed_at":"2026-01-15T09:00:00Z","user_metadata":{"expires_at":"2026-06-01T00:00:00Z"}})"),
            user(u"guest@charter.example"_s, u"Charter Guest"_s, R"({})"),
            user(u"old@fleet.example"_s, u"Former Crew"_s, R"({"confirmed_at":"2026-01-15T09:00:00Z","banned_until":"2126-01-01T00:00:00Z"})")};
        // Both replies are queued before the panel is shown, because showing it starts the
        // requests. The users come first and the statistics second.
        transport->reply(200, QJsonDocument(QJsonObject {{u"users"_s, users}}).toJson());
        transport->reply(200, R"({"generated_at":"2026-06-10T11:55:00Z","platform":{"total_users":5,"vessels":7,"crew_members":31,"guests":12,"equipment":240,"documents":88,"contacts":64,"subscriptions":9},
            "activity_last_7d":{"tasks":42,"logs":18,"ships_log":11,"bunkering":2,"new_users":1,"sign_ins":23},
            "money":{"subscriptions_annual_usd":18240.4,"fuel_spend_lifetime_usd":125500,"fuel_gallons_lifetime":41000},
            "storage":{"task_photos":310,"cert_attachments":45,"guest_documents":12,"ship_documents":60,"vessel_photos":7}})");
        panel.show(); // loads the users and the statistics
        // Loading goes on after show() returns, so the picture has to wait until the statistics
        // and all five users are in. The breakdown is loaded only when it is toggled, hence the
        // further wait for its row.
        QTRY_VERIFY(panel.stats().has_value());
        QTRY_COMPARE(panel.users().size(), 5);
        panel.toggleAccountBreakdown();
        QTRY_COMPARE(panel.accountRows().size(), 1);
        QVERIFY(save(panel, folder, u"admin-panel.png"_s));

        AddUserSheet add(client, {});
        // Both passwords are the same three letters, so the sheet is not drawn with a complaint
        // that they differ.
        add.passwordField()->setText(u"abc"_s);
        add.confirmField()->setText(u"abc"_s);
        add.emailField()->setText(u"new@example.com"_s);
        add.expiryToggle()->setChecked(true);
        add.createUser();
        QVERIFY(save(add, folder, u"admin-add-user.png"_s));
        // Index 2 is the user whose expiry has passed. Reordering the array changes who appears in
        // the next two pictures, and an entry that does not parse would leave nothing to
        // dereference.
        const AdminUser mate = *AdminUser::parse(users.at(2).toObject());
        EditUserSheet edit(client, mate, {});
        QVERIFY(save(edit, folder, u"admin-edit-user.png"_s));
        UserStatsSheet usage(mate);
        UserStats stats;
        stats.vessels = 2;
        stats.tasks = 148;
        stats.serviceLogs = 37;
        stats.crew = 9;
        stats.generatedAt = QDateTime(QDate(2026, 6, 10), QTime(11, 55), QTimeZone::utc());
        // The figures are handed over directly, so this sheet needs no client and no queued reply.
        usage.setStats(stats);
        QVERIFY(save(usage, folder, u"admin-usage.png"_s));
    }
};

QTEST_MAIN(TestTeamAdminPictures)
#include "tst_team_admin_pictures.moc"
