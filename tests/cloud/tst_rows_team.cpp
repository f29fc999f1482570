// Account member row and the member update row.

#include "cloud/rows/SBAccountMemberRow.h"
#include "cloud/rows/UpdateRow.h"
#include "tst_rows_support.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime created(QDate(2025, 11, 2), QTime(8, 30, 0), Qt::UTC);

// The user id is random, so two calls give members that differ. A test that compares a member must
// keep the one it converted.
AccountMember sampleMember()
{
    AccountMember m;
    m.accountId = QUuid(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s);
    m.userId = QUuid::createUuid();
    m.invitedEmail = u"crew@example.org"_s;
    m.name = u"Ana Ruiz"_s;
    m.role = TeamRole::editor;
    m.isOwner = false;
    m.isActive = true;
    // One override of each kind matters here: hidden and readOnly are sent, while inherit is left
    // out by toUpdateRow().
    m.moduleOverrides = {{AppTabPermissionKey::crewCerts, ModuleAccess::hidden},
        {AppTabPermissionKey::tasks, ModuleAccess::readOnly}, {AppTabPermissionKey::ism, ModuleAccess::inherit}};
    m.createdAt = created;
    return m;
}

// The member as the server returns it after an update (every entry it was sent).
QJsonObject serverObject(const AccountMember &member)
{
    // Built from the update row, not from SBAccountMemberRow, so fields that are unset have no key
    // at all and the pulled row must accept that.
    return RowTest::encodeObject(toUpdateRow(member).value());
}

// After a decoding failure this logs the message and still returns a row. A test about the failure
// itself has to call RowTest::decode, as overridesMustBeAnObjectOfTexts() does.
SBAccountMemberRow pulled(const QJsonObject &object)
{
    auto row = RowTest::decode<SBAccountMemberRow>(object);
    if (!row)
        qWarning("row did not decode: %s", qPrintable(row.error().message()));
    return row ? row.value() : SBAccountMemberRow {};
}
} // namespace

class TestRowsTeam : public QObject {
    Q_OBJECT

private slots:
    void columns()
    {
        SBAccountMemberRow row;
        // This need not be a UUID: the helper stops at decoding the row, and ids are interpreted
        // later in fromRow().
        row.id = u"id"_s;
        row.createdAt = created;
        RowTest::checkColumnTable(row);
    }

    // member -> update row -> JSON -> pulled row -> member. Only `inherit` overrides do not come
    // back: the update row leaves them out, and a module without an entry inherits anyway.
    void roundTrip_data()
    {
        QTest::addColumn<AccountMember>("member");
        QTest::newRow("active editor with overrides") << sampleMember();
        // Has no user yet and no overrides, so user_id is missing from the JSON and
        // module_overrides is an empty object.
        AccountMember pending = sampleMember();
        pending.userId.reset();
        pending.role = TeamRole::viewOnly;
        pending.moduleOverrides.clear();
        QTest::newRow("pending invitation, view only") << pending;
        // The reverse case: a linked user without an invitation address, and both flags turned
        // round from the sample.
        AccountMember owner = sampleMember();
        owner.invitedEmail.reset();
        owner.role = TeamRole::admin;
        owner.isOwner = true;
        owner.isActive = false;
        QTest::newRow("owner admin, inactive") << owner;
    }
    void roundTrip()
    {
        QFETCH(AccountMember, member);
        const auto update = toUpdateRow(member);
        QVERIFY(update);
        // Ids travel in upper case without braces, whereas QUuid itself writes lower case.
        QCOMPARE(update->id, member.id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(update->accountId, member.accountId.toString(QUuid::WithoutBraces).toUpper());
        // fromRow() gives an optional, empty when the account id is unreadable, so it is checked
        // before it is dereferenced.
        const std::optional<AccountMember> back = fromRow(pulled(serverObject(member)));
        QVERIFY(back);
        AccountMember expected = member;
        // ism is the sample's only inherit override. For the pending member the map is empty and
        // the removal does nothing.
        expected.moduleOverrides.remove(AppTabPermissionKey::ism);
        QCOMPARE(*back, expected);
    }

    void updateRowForm()
    {
        AccountMember m = sampleMember();
        QJsonObject o = serverObject(m);
        // Two of the sample's three overrides are expected. The column is a real JSON object, not
        // a text.
        QCOMPARE(o.value(u"module_overrides"_s).toObject(),
            QJsonObject({{u"crewCerts"_s, u"hidden"_s}, {u"tasks"_s, u"readOnly"_s}}));
        QCOMPARE(o.value(u"created_at"_s).toString(), u"2025-11-02T08:30:00Z"_s);
        QCOMPARE(o.value(u"role"_s).toString(), u"editor"_s);

        // A pending member sends no user_id at all (not null): sending null would unlink a user
        // who took up the invitation meanwhile.
        m.userId.reset();
        m.invitedEmail.reset();
        for (auto &entry : m.moduleOverrides)
            entry = ModuleAccess::inherit;
        o = serverObject(m);
        QVERIFY(!o.contains(u"user_id"_s));
        QVERIFY(!o.contains(u"invited_email"_s));
        // With nothing but inherit entries the column is still sent, as an empty object, in
        // contrast to the two keys above that disappear.
        QCOMPARE(o.value(u"module_overrides"_s), QJsonValue(QJsonObject()));
    }

    // An unknown role gives the fewest rights.
    void roles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TeamRole>("role");
        QTest::newRow("admin") << u"admin"_s << TeamRole::admin;
        QTest::newRow("editor") << u"editor"_s << TeamRole::editor;
        QTest::newRow("viewOnly") << u"viewOnly"_s << TeamRole::viewOnly;
        // The match is exact, so "Admin" does not give admin rights. The same holds for "owner",
        // which is no role: ownership is the separate isOwner flag.
        QTest::newRow("Admin") << u"Admin"_s << TeamRole::viewOnly;
        QTest::newRow("EDITOR") << u"EDITOR"_s << TeamRole::viewOnly;
        QTest::newRow("owner") << u"owner"_s << TeamRole::viewOnly;
        QTest::newRow("empty") << QString() << TeamRole::viewOnly;
    }
    void roles()
    {
        QFETCH(QString, text);
        QFETCH(TeamRole, role);
        QJsonObject o = serverObject(sampleMember());
        // insert() replaces the role that serverObject() wrote.
        o.insert(u"role"_s, text);
        QCOMPARE(fromRow(pulled(o))->role, role);
    }

    // Unknown words cost only their own entry: tasks and ism stay, the other two go. An inherit
    // entry that does arrive is kept, although toUpdateRow() would not send it.
    void overridesWithUnknownEntriesAreDropped()
    {
        QJsonObject o = serverObject(sampleMember());
        o.insert(u"module_overrides"_s,
            QJsonObject({{u"tasks"_s, u"hidden"_s}, {u"crew"_s, u"readonly"_s}, {u"nosuchmodule"_s, u"hidden"_s},
                {u"ism"_s, u"inherit"_s}}));
        const AccountMember m = *fromRow(pulled(o));
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(m.moduleOverrides,
            (QMap<AppTabPermissionKey, ModuleAccess> {{AppTabPermissionKey::tasks, ModuleAccess::hidden},
                {AppTabPermissionKey::ism, ModuleAccess::inherit}}));
    }

    // A wrong JSON type fails the whole row, unlike an unknown word in a well-formed object. Even
    // the text "{}" is refused, and so is an object with the number 1 as a value.
    void overridesMustBeAnObjectOfTexts_data()
    {
        QTest::addColumn<QJsonValue>("overrides");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("JSON text") << QJsonValue(u"{}"_s);
        QTest::newRow("array") << QJsonValue(QJsonArray {u"tasks"_s});
        QTest::newRow("a value that is no text") << QJsonValue(QJsonObject({{u"tasks"_s, 1}}));
    }
    void overridesMustBeAnObjectOfTexts()
    {
        QFETCH(QJsonValue, overrides);
        QJsonObject o = serverObject(sampleMember());
        o.insert(u"module_overrides"_s, overrides);
        QVERIFY(!RowTest::decode<SBAccountMemberRow>(o));
    }

    void idsThatAreNoUuid()
    {
        QJsonObject o = serverObject(sampleMember());
        o.insert(u"user_id"_s, u"none"_s);
        o.insert(u"id"_s, u"none"_s);
        // The row decodes because its ids are plain texts. Only fromRow() looks at whether they
        // are UUIDs.
        const SBAccountMemberRow row = pulled(o);
        const AccountMember m = *fromRow(row);
        QVERIFY(m.isInvitePending());
        // An unreadable member id is replaced by a new one at each conversion, so the same row
        // gives two different members.
        QVERIFY(fromRow(row)->id != m.id);

        o.insert(u"user_id"_s, QJsonValue::Null);
        QVERIFY(fromRow(pulled(o))->isInvitePending());

        // Without a readable account the member cannot be placed, so there is no result at all,
        // while a bad user id merely counts as pending.
        o.insert(u"account_id"_s, u"none"_s);
        QVERIFY(!fromRow(pulled(o)));
        // Upper and lower case name the same account.
        o.insert(u"account_id"_s, u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s);
        QCOMPARE(fromRow(pulled(o))->accountId, sampleMember().accountId);
    }
};

QTEST_GUILESS_MAIN(TestRowsTeam)
#include "tst_rows_team.moc"
