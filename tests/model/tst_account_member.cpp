#include "model/AccountMember.h"

#include "JsonTestSupport.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Key = AppTabPermissionKey;

Q_DECLARE_METATYPE(TeamRole)

class TestAccountMember : public QObject {
    Q_OBJECT

    static AccountMember member(TeamRole role, bool isOwner = false)
    {
        AccountMember m;
        m.accountId = QUuid::createUuid();
        m.userId = QUuid::createUuid();
        m.name = u"Mara Quell"_s;
        m.role = role;
        m.isOwner = isOwner;
        m.createdAt = QDateTime::fromSecsSinceEpoch(1'750'000'000, Qt::UTC);
        return m;
    }

    static QJsonObject fullObject()
    {
        AccountMember m = member(TeamRole::editor);
        m.invitedEmail = u"mara@example.org"_s;
        m.moduleOverrides.insert(Key::guests, ModuleAccess::readOnly);
        m.moduleOverrides.insert(Key::crew, ModuleAccess::hidden);
        return JsonTest::encodeObject(m);
    }

private slots:
    void rights_data()
    {
        QTest::addColumn<TeamRole>("role");
        QTest::addColumn<bool>("isOwner");
        QTest::addColumn<int>("overrideAccess"); // -1: no entry for the asked module
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("remove");

        const int none = -1;
        const int inherit = int(ModuleAccess::inherit);
        const int readOnly = int(ModuleAccess::readOnly);
        const int hidden = int(ModuleAccess::hidden);

        QTest::newRow("admin") << TeamRole::admin << false << none << true << true;
        QTest::newRow("editor") << TeamRole::editor << false << none << true << false;
        QTest::newRow("view only") << TeamRole::viewOnly << false << none << false << false;
        QTest::newRow("admin, inherit") << TeamRole::admin << false << inherit << true << true;
        QTest::newRow("editor, inherit") << TeamRole::editor << false << inherit << true << false;
        QTest::newRow("view only, inherit grants nothing") << TeamRole::viewOnly << false << inherit << false << false;
        QTest::newRow("admin, read only") << TeamRole::admin << false << readOnly << false << false;
        QTest::newRow("admin, hidden") << TeamRole::admin << false << hidden << false << false;
        QTest::newRow("editor, read only") << TeamRole::editor << false << readOnly << false << false;
        QTest::newRow("owner, view only role, hidden") << TeamRole::viewOnly << true << hidden << true << true;
        QTest::newRow("owner, editor role") << TeamRole::editor << true << none << true << true;
    }
    void rights()
    {
        QFETCH(TeamRole, role);
        QFETCH(bool, isOwner);
        QFETCH(int, overrideAccess);
        QFETCH(bool, add);
        QFETCH(bool, remove);

        AccountMember m = member(role, isOwner);
        if (overrideAccess >= 0)
            m.moduleOverrides.insert(Key::crew, ModuleAccess(overrideAccess));
        // An override of another module never changes the answer for this one.
        m.moduleOverrides.insert(Key::marpol, ModuleAccess::hidden);

        for (bool active : {true, false}) {
            m.isActive = active;
            QCOMPARE(m.canAdd(Key::crew), add);
            QCOMPARE(m.canEdit(Key::crew), add);
            QCOMPARE(m.canDelete(Key::crew), remove);
        }
    }

    void overrideOnlyTouchesItsModule()
    {
        AccountMember admin = member(TeamRole::admin);
        admin.moduleOverrides.insert(Key::guests, ModuleAccess::readOnly);
        for (Key k : allCases<Key>()) {
            const bool expected = k != Key::guests;
            QCOMPARE(admin.canAdd(k), expected);
            QCOMPARE(admin.canEdit(k), expected);
            QCOMPARE(admin.canDelete(k), expected);
        }

        const AccountMember editor = member(TeamRole::editor);
        for (Key k : allCases<Key>()) {
            QVERIFY(editor.canAdd(k));
            QVERIFY(editor.canEdit(k));
            QVERIFY(!editor.canDelete(k));
        }
    }

    void invitePending()
    {
        AccountMember m = member(TeamRole::editor);
        m.userId.reset();
        m.invitedEmail = u"new@example.org"_s;
        QVERIFY(m.isInvitePending());
        m.userId = QUuid::createUuid();
        QVERIFY(!m.isInvitePending());
        m.invitedEmail.reset();
        QVERIFY(!m.isInvitePending());
    }

    void overridesCompareByContent()
    {
        AccountMember a = member(TeamRole::editor);
        AccountMember b = a;
        a.moduleOverrides.insert(Key::crew, ModuleAccess::hidden);
        a.moduleOverrides.insert(Key::guests, ModuleAccess::readOnly);
        b.moduleOverrides.insert(Key::guests, ModuleAccess::readOnly);
        b.moduleOverrides.insert(Key::crew, ModuleAccess::hidden);
        QCOMPARE(a, b);
        b.moduleOverrides.insert(Key::crew, ModuleAccess::readOnly);
        QVERIFY(a != b);
    }

    void enumerations()
    {
        QCOMPARE(allCases<Key>().size(), 19);
        QCOMPARE(rawValue(Key::shipslog), u"shipslog"_s);
        QCOMPARE(displayName(Key::subscriptions), u"Subscriptions / Accounts"_s);
        QCOMPARE(displayName(Key::shipslog), u"Ship's Log"_s);
        QCOMPARE(fromRawValue<Key>(u"crewCerts"_s), Key::crewCerts);
        QVERIFY(!fromRawValue<Key>(u"Crew"_s));
        QCOMPARE(displayName(TeamRole::viewOnly), displayName(ModuleAccess::readOnly));
        QCOMPARE(displayName(ModuleAccess::inherit), u"Default"_s);
        QCOMPARE(description(TeamRole::admin),
            u"Full access \u2014 can add, edit, and delete everywhere, and manage other users."_s);
        QVERIFY(!fromRawValue<TeamRole>(u"Admin"_s));
    }

    void storedRoleText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TeamRole>("role");
        QTest::newRow("admin") << u"admin"_s << TeamRole::admin;
        QTest::newRow("editor") << u"editor"_s << TeamRole::editor;
        QTest::newRow("viewOnly") << u"viewOnly"_s << TeamRole::viewOnly;
        QTest::newRow("other case gives fewest rights") << u"Admin"_s << TeamRole::viewOnly;
        QTest::newRow("unknown gives fewest rights") << u"owner"_s << TeamRole::viewOnly;
        QTest::newRow("empty") << QString() << TeamRole::viewOnly;
    }
    void storedRoleText()
    {
        QFETCH(QString, text);
        QFETCH(TeamRole, role);
        QCOMPARE(teamRoleFromStoredText(text), role);
    }

    void writesKeysInOrderWithOverridesAsPairs()
    {
        AccountMember m = member(TeamRole::admin);
        m.userId.reset();
        m.moduleOverrides.insert(Key::gmdss, ModuleAccess::readOnly);
        m.moduleOverrides.insert(Key::crew, ModuleAccess::hidden);
        const QByteArray json = JsonTest::encode(m);
        QCOMPARE(JsonTest::keysInOrder(json),
            QStringList({u"id"_s, u"accountId"_s, u"name"_s, u"role"_s, u"isOwner"_s, u"isActive"_s,
                u"moduleOverrides"_s, u"createdAt"_s}));
        const QJsonObject o = JsonTest::encodeObject(m);
        QCOMPARE(o.value("role"_L1).toString(), u"admin"_s);
        QCOMPARE(o.value("moduleOverrides"_L1).toArray().toVariantList(),
            QVariantList({u"crew"_s, u"hidden"_s, u"gmdss"_s, u"readOnly"_s}));
        QCOMPARE(JsonTest::roundTrip(m).value(), m);

        m.moduleOverrides.clear();
        QVERIFY(JsonTest::encodeObject(m).value("moduleOverrides"_L1).toArray().isEmpty());
    }

    void reading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: the key is removed
        QTest::addColumn<bool>("reads");

        const QJsonValue missing(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        QTest::newRow("missing userId") << u"userId"_s << missing << true;
        QTest::newRow("null invitedEmail") << u"invitedEmail"_s << null << true;
        QTest::newRow("userId not a UUID") << u"userId"_s << QJsonValue(u"abc"_s) << false;
        QTest::newRow("missing name") << u"name"_s << missing << false;
        QTest::newRow("null isOwner") << u"isOwner"_s << null << false;
        QTest::newRow("isActive as text") << u"isActive"_s << QJsonValue(u"true"_s) << false;
        QTest::newRow("role as number") << u"role"_s << QJsonValue(1) << false;
        QTest::newRow("missing createdAt") << u"createdAt"_s << missing << false;
        QTest::newRow("missing overrides") << u"moduleOverrides"_s << missing << false;
        QTest::newRow("overrides as object")
            << u"moduleOverrides"_s << QJsonValue(QJsonObject {{u"crew"_s, u"hidden"_s}}) << false;
        QTest::newRow("odd override array")
            << u"moduleOverrides"_s << QJsonValue(QJsonArray {u"crew"_s, u"hidden"_s, u"guests"_s}) << false;
        QTest::newRow("unknown module") << u"moduleOverrides"_s << QJsonValue(QJsonArray {u"Crew"_s, u"hidden"_s})
                                        << false;
        QTest::newRow("unknown access") << u"moduleOverrides"_s << QJsonValue(QJsonArray {u"crew"_s, u"none"_s})
                                        << false;
        QTest::newRow("module twice") << u"moduleOverrides"_s
                                      << QJsonValue(QJsonArray {u"crew"_s, u"hidden"_s, u"crew"_s, u"inherit"_s})
                                      << false;
        QTest::newRow("number in overrides") << u"moduleOverrides"_s << QJsonValue(QJsonArray {u"crew"_s, 2}) << false;
        QTest::newRow("empty overrides") << u"moduleOverrides"_s << QJsonValue(QJsonArray {}) << true;
    }
    void reading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, reads);
        QJsonObject o = fullObject();
        o = JsonTest::replaced(o, key, replacement);
        const auto read = JsonTest::decode<AccountMember>(o);
        QCOMPARE(read.ok(), reads);
        if (!reads)
            QCOMPARE(read.error().key, key);
    }

    void unknownRoleReadsAsViewOnly()
    {
        QJsonObject o = fullObject();
        o.insert("role"_L1, u"superuser"_s);
        const auto read = JsonTest::decode<AccountMember>(o);
        QVERIFY(read.ok());
        QCOMPARE(read->role, TeamRole::viewOnly);
        QVERIFY(!read->canAdd(Key::tasks));
    }

    void readsOverridesAndOptionalKeys()
    {
        const auto read = JsonTest::decode<AccountMember>(fullObject());
        QVERIFY(read.ok());
        QCOMPARE(read->invitedEmail, u"mara@example.org"_s);
        QCOMPARE(read->moduleOverrides.value(Key::crew), ModuleAccess::hidden);
        QCOMPARE(read->moduleOverrides.value(Key::guests), ModuleAccess::readOnly);
        QCOMPARE(read->moduleOverrides.size(), 2);
        QVERIFY(!AccountMember::fromJSON(QJsonValue(QJsonArray {})).ok());
    }
};

QTEST_GUILESS_MAIN(TestAccountMember)
#include "tst_account_member.moc"
