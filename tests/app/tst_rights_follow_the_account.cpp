#include "SyncDevices.h"

#include "app/HeaderBar.h"
#include "app/SyncNotices.h"
#include "app/SyncStatus.h"
#include "cloud/UserSentences.h"
#include "store/TeamService.h"
#include "store/VesselRights.h"

#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString ownerEmail = u"owner@example.com"_s;
const QString mateEmail = u"mate@example.com"_s;
const QString password = u"correct horse battery"_s;
const QString tasksTable = u"maintenance_tasks"_s;

// The mate's transport, counting the writes it sends to the tables.
class CountingTransport final : public HttpTransport {
public:
    explicit CountingTransport(std::shared_ptr<HttpTransport> inner) : m_inner(std::move(inner)) { }
    QCoro::Task<HttpReply> send(HttpRequest request) override
    {
        if (request.method != "GET" && request.url.path().contains(u"/rest/v1/"_s)
            && !request.url.path().contains(u"/rpc/"_s))
            ++writes;
        co_return co_await m_inner->send(std::move(request));
    }
    int writes = 0;

private:
    std::shared_ptr<HttpTransport> m_inner;
};

std::optional<MaintenanceTask> taskTitled(const AppViewModel &store, const QString &title)
{
    for (const MaintenanceTask &task : store.tasks()) {
        if (task.title == title)
            return task;
    }
    return std::nullopt;
}

QString plain(const QString &toolTip)
{
    return QTextDocumentFragment::fromHtml(toolTip).toPlainText();
}

QString syncedText(const SyncManager &sync)
{
    return u"Synced "_s + HeaderBar::syncTimeText(sync.lastSyncDate()->toLocalTime().time(), QLocale());
}
} // namespace

// An owner and a member of one account against corvanta-cloud, the member's window reduced to what
// matters here: the header's sync status and the alerts that tell what the cloud did. The owner
// changes the member's role while the member's app runs; the member's next run follows it.
class TestRightsFollowTheAccount : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aDemotionPutsBackWhatTheServerRefused();
    void aPromotionLetsWritesThrough();
    void aMemberWhoLeftStaysSignedInAndReadOnly();

private:
    void setMatesRole(TeamRole role);

    std::unique_ptr<SyncCloud> m_cloud;
    std::unique_ptr<SyncDevice> m_owner;
    std::unique_ptr<SyncDevice> m_mate;
    std::shared_ptr<CountingTransport> m_mateRequests;
    std::unique_ptr<SyncStatus> m_status;
    std::unique_ptr<QWidget> m_window;
    HeaderBar *m_header = nullptr;
    SyncNoticeWatch *m_notices = nullptr;
    QUuid m_vessel;
};

void TestRightsFollowTheAccount::initTestCase()
{
    m_cloud = std::make_unique<SyncCloud>();
    if (!m_cloud->addUser(mateEmail, password) || !m_cloud->start(ownerEmail, password))
        QSKIP(qPrintable(m_cloud->why()));
    NotificationCenter::resetShared();
    m_owner = std::make_unique<SyncDevice>();
    QVERIFY(m_owner->signIn(*m_cloud, ownerEmail, password));
    const QByteArray invitation = R"({"p_email":")" + mateEmail.toUtf8() + R"(","p_name":"Mate","p_role":"admin"})";
    QVERIFY(!run(m_owner->client->rpcJSON(u"invite_team_member"_s, invitation)).error);
    m_mate = std::make_unique<SyncDevice>();
    m_mateRequests = std::make_shared<CountingTransport>(SupabaseClient::makeSession());
    QVERIFY(m_mate->signIn(m_cloud->url(), m_cloud->anonKey(), mateEmail, password, m_mateRequests));
    QCOMPARE(m_mate->account, m_owner->account);

    Vessel vessel;
    vessel.name = u"Sea Breeze"_s;
    m_vessel = vessel.id;
    m_owner->store->addVessel(vessel);
    for (const QString &title : {u"Oil change"_s, u"Impeller"_s})
        m_owner->store->addTask(makeTask(m_vessel, title));
    m_owner->syncNow();
    QCOMPARE(m_owner->sync->syncError(), std::nullopt);

    m_status = std::make_unique<SyncStatus>();
    m_status->follow(*m_mate->sync);
    m_window = std::make_unique<QWidget>();
    m_header = new HeaderBar(*m_mate->store, *m_status, m_window.get());
    m_notices = new SyncNoticeWatch(*m_status, *m_mate->store, *m_window);
    m_window->show();
    m_mate->syncNow();
    QCOMPARE(m_mate->sync->syncError(), std::nullopt);
    QCOMPARE(m_mate->store->tasks().size(), 2);
    QVERIFY(m_mate->store->canDelete(AppTabPermissionKey::tasks));
}

// The owner sets the mate's role, as the team screen does.
void TestRightsFollowTheAccount::setMatesRole(TeamRole role)
{
    run(m_owner->store->team().resolveAccountAndMembership());
    std::optional<AccountMember> mate;
    for (const AccountMember &member : m_owner->store->accountMembers()) {
        if (member.userId && member.userId->toString(QUuid::WithoutBraces) == m_mate->userID())
            mate = member;
    }
    QVERIFY(mate);
    mate->role = role;
    QVERIFY(*run(m_owner->store->team().updateAccountMember(*mate)).value);
}

void TestRightsFollowTheAccount::aDemotionPutsBackWhatTheServerRefused()
{
    setMatesRole(TeamRole::viewOnly);
    // Until the mate's next run, the mate's app knows nothing of it: a form that was up saves, an
    // edit and a deletion go through here.
    QVERIFY(m_mate->store->canAdd(AppTabPermissionKey::tasks));
    const MaintenanceTask added = makeTask(m_vessel, u"Bilge pump"_s);
    m_mate->store->addTask(added);
    MaintenanceTask edited = *taskTitled(*m_mate->store, u"Oil change"_s);
    edited.title = u"Oil change (mate)"_s;
    m_mate->store->updateTask(edited);
    const QUuid removed = taskTitled(*m_mate->store, u"Impeller"_s)->id;
    m_mate->store->deleteTask(removed);

    QSignalSpy undone(m_status.get(), &SyncStatus::changesUndone);
    QSignalSpy rightsChanged(m_mate->store.get(), &AppViewModel::accountMembersChanged);
    m_mate->syncNow();

    // The run read the role first: every screen now offers only viewing.
    QVERIFY(rightsChanged.count() >= 1);
    QVERIFY(!m_mate->store->canAdd(AppTabPermissionKey::tasks));
    QVERIFY(!m_mate->store->canEdit(AppTabPermissionKey::tasks));
    QVERIFY(!VesselRights::canChange(*m_mate->store));
    // Each refused change is put back as the server holds it, and nothing is left marked.
    QVERIFY(!taskTitled(*m_mate->store, u"Bilge pump"_s));
    QCOMPARE(findTask(*m_mate->store, edited.id)->title, u"Oil change"_s);
    QVERIFY(findTask(*m_mate->store, removed));
    QVERIFY(m_mate->tracker->dirtyIDs(tasksTable).isEmpty());
    QVERIFY(m_mate->tracker->deletedIds(tasksTable).isEmpty());

    // One plain sentence each, once, in an alert; the header does not say "Synced".
    const QStringList said {
        u"The new task “Bilge pump” was not saved: you can no longer add to Maintenance Tasks in this account."_s,
        u"Your change to the task “Oil change” was not saved: you can no longer edit Maintenance Tasks in this account."_s,
        u"The task “Impeller” was not deleted: you can no longer delete from Maintenance Tasks in this account."_s,
    };
    QCOMPARE(undone.count(), 1);
    QStringList sentences = undone.first().first().toStringList();
    sentences.sort();
    QStringList expected = said;
    expected.sort();
    QCOMPARE(sentences, expected);
    QVERIFY(m_notices->alert());
    QCOMPARE(m_notices->alert()->objectName(), u"changesNotSaved"_s);
    for (const QString &sentence : said)
        QVERIFY2(m_notices->alert()->text().contains(sentence), qPrintable(m_notices->alert()->text()));
    m_notices->alert()->close();
    QCOMPARE(m_header->syncStatusText(), u"Sync failed"_s);
    const QString toolTip = plain(m_header->syncFailedLabel()->toolTip());
    for (const QString &sentence : said)
        QVERIFY2(toolTip.contains(sentence), qPrintable(toolTip));
    QVERIFY2(!toolTip.contains(u"403"_s) && !toolTip.contains(u"42501"_s) && !toolTip.contains(u'{'),
        qPrintable(toolTip));

    // The local copy holds what the server holds: a restart finds the same.
    delete m_header;
    delete m_notices;
    m_mate->restart();
    QVERIFY(!taskTitled(*m_mate->store, u"Bilge pump"_s));
    QCOMPARE(findTask(*m_mate->store, edited.id)->title, u"Oil change"_s);
    QVERIFY(findTask(*m_mate->store, removed));
    m_status->follow(*m_mate->sync);
    m_header = new HeaderBar(*m_mate->store, *m_status, m_window.get());
    m_notices = new SyncNoticeWatch(*m_status, *m_mate->store, *m_window);

    // The next run is clean and says so; the owner's copy never saw the refused changes.
    m_mate->syncNow();
    QCOMPARE(m_mate->sync->syncError(), std::nullopt);
    QCOMPARE(m_header->syncStatusText(), syncedText(*m_mate->sync));
    QVERIFY(!m_notices->alert() || !m_notices->alert()->isVisible());
    m_owner->syncNow();
    QVERIFY(!taskTitled(*m_owner->store, u"Bilge pump"_s));
    QVERIFY(taskTitled(*m_owner->store, u"Oil change"_s));
    QVERIFY(taskTitled(*m_owner->store, u"Impeller"_s));
}

void TestRightsFollowTheAccount::aPromotionLetsWritesThrough()
{
    setMatesRole(TeamRole::editor);
    QVERIFY(!m_mate->store->canAdd(AppTabPermissionKey::tasks));
    QSignalSpy rightsChanged(m_mate->store.get(), &AppViewModel::accountMembersChanged);
    m_mate->syncNow();
    QVERIFY(rightsChanged.count() >= 1);
    QVERIFY(m_mate->store->canAdd(AppTabPermissionKey::tasks));
    QVERIFY(!m_mate->store->canDelete(AppTabPermissionKey::tasks));

    m_mate->store->addTask(makeTask(m_vessel, u"Fuel filter"_s));
    m_mate->syncNow();
    QCOMPARE(m_mate->sync->syncError(), std::nullopt);
    QCOMPARE(m_header->syncStatusText(), syncedText(*m_mate->sync));
    m_owner->syncNow();
    QVERIFY(taskTitled(*m_owner->store, u"Fuel filter"_s));

    // A third run: nothing to say, nothing sent.
    const int writes = m_mateRequests->writes;
    QSignalSpy undone(m_status.get(), &SyncStatus::changesUndone);
    m_mate->syncNow();
    QCOMPARE(m_mate->sync->syncError(), std::nullopt);
    QCOMPARE(undone.count(), 0);
    QCOMPARE(m_mateRequests->writes, writes);
}

// Removed from the account while the app runs: still signed in, the records on this computer still
// shown, nothing offered that changes them, one sentence that says why, and no write sent.
void TestRightsFollowTheAccount::aMemberWhoLeftStaysSignedInAndReadOnly()
{
    run(m_owner->store->team().resolveAccountAndMembership());
    std::optional<QUuid> mateRow;
    for (const AccountMember &member : m_owner->store->accountMembers()) {
        if (member.userId && member.userId->toString(QUuid::WithoutBraces) == m_mate->userID())
            mateRow = member.id;
    }
    QVERIFY(mateRow);
    QVERIFY(*run(m_owner->store->team().removeTeamMember(*mateRow)).value);

    const qsizetype held = m_mate->store->tasks().size();
    MaintenanceTask edited = *taskTitled(*m_mate->store, u"Oil change"_s);
    edited.title = u"Oil change, after leaving"_s;
    m_mate->store->updateTask(edited);
    const int writes = m_mateRequests->writes;
    for (int i = 0; i < 2; ++i) {
        m_mate->syncNow();
        QVERIFY(m_mate->client->isAuthenticated());
        QCOMPARE(m_mate->store->standing(), MemberStanding::ended);
        QCOMPARE(m_mate->store->tasks().size(), held);
        QCOMPARE(m_mate->sync->shownSyncError(), std::optional(UserSentences::membershipEnded()));
        QCOMPARE(m_header->syncStatusText(), u"Sync failed"_s);
    }
    QCOMPARE(m_mateRequests->writes, writes);
    for (AppTabPermissionKey key : allCases<AppTabPermissionKey>()) {
        QVERIFY(!m_mate->store->canAdd(key));
        QVERIFY(!m_mate->store->canDelete(key));
        QVERIFY(m_mate->store->isModuleVisible(key));
    }
    QVERIFY(!VesselRights::canChange(*m_mate->store));
    QVERIFY(m_notices->alert());
    QCOMPARE(m_notices->alert()->objectName(), u"viewOnlyNotice"_s);
    QCOMPARE(m_notices->alert()->text(), UserSentences::membershipEnded());
}

QTEST_MAIN(TestRightsFollowTheAccount)
#include "tst_rights_follow_the_account.moc"
