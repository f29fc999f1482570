#include "Schema.h"
#include "TwoAccounts.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Row-level security of the hosted project, the way corvanta-cloud enforces it: two accounts, and in
// the first one a member of every role. Every account table is tried by every caller with every
// kind of write, inside a transaction that is rolled back, so each case starts from the same rows.
class TestRowSecurity : public QObject, TwoAccounts {
    Q_OBJECT
    QHash<QString, QJsonObject> rowsA; // table → its row in account A, pushed by the owner

    static QList<const Table *> accountTables()
    {
        QList<const Table *> list;
        for (const Table &table : Schema::tables())
            if (table.scope == Scope::Account)
                list << &table;
        return list;
    }
    static QString accountMembersJson(const QString &where)
    {
        return u"select row_to_json(m)::text from public.account_members m where "_s + where;
    }
    QJsonObject memberRow(const QString &caller)
    {
        const SqlResult row = project.asProject(accountMembersJson(u"user_id = ?"_s), {users.value(caller)});
        return QJsonDocument::fromJson(row.value().toString().toUtf8()).object();
    }
    SqlResult upsert(const QString &caller, const Table &table, const QJsonObject &body,
        HostedProject::Outcome outcome = HostedProject::Outcome::RolledBack)
    {
        return project.upsert(users.value(caller), table, {body}, {}, outcome);
    }
private slots:
    void initTestCase()
    {
        if (!project.open()) {
            if (!project.clusterStarted())
                QSKIP(qPrintable(u"PostgreSQL cannot be started here: "_s + project.problem()));
            QFAIL(qPrintable(project.problem()));
        }
        QVERIFY(makeAccounts());
        for (const auto &[caller, role] : {std::pair {u"admin"_s, u"admin"_s}, std::pair {u"editor"_s, u"editor"_s},
                 std::pair {u"viewer"_s, u"viewOnly"_s}, std::pair {u"restricted"_s, u"admin"_s}})
            QCOMPARE(join(caller, role), accountA);

        // An admin for whom every module is read only keeps only the role-governed tables.
        QJsonObject readOnly;
        for (const char *module : {"crew", "crewCerts", "crewLeave", "crewDocs", "guests", "ism", "documents",
                 "contacts", "subscriptions", "tasks", "equipment", "yardRefit", "bunkering", "voyage", "shipslog",
                 "calendar", "admin", "marpol", "gmdss"})
            readOnly.insert(QLatin1StringView(module), "readOnly"_L1);
        QCOMPARE(project
                     .as(users.value(u"owner"_s),
                         u"update public.account_members set module_overrides = ?::jsonb where user_id = ?"_s,
                         {QString::fromUtf8(QJsonDocument(readOnly).toJson(QJsonDocument::Compact)),
                             users.value(u"restricted"_s)},
                         HostedProject::Outcome::Committed)
                     .rows,
            1);

        for (const Table *table : accountTables()) {
            const QJsonObject row = HostedProject::sampleRow(*table, accountA, users.value(u"owner"_s));
            const SqlResult written = upsert(u"owner"_s, *table, row, HostedProject::Outcome::Committed);
            QVERIFY2(written.ok, qPrintable(QLatin1StringView(table->name) + u": "_s + written.message));
            rowsA.insert(QLatin1StringView(table->name), row);
            const QJsonObject rowB = HostedProject::sampleRow(*table, accountB, users.value(u"outsider"_s));
            QVERIFY(upsert(u"outsider"_s, *table, rowB, HostedProject::Outcome::Committed).ok);
        }
    }

    void accountData_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected"); // "allowed", "refused" (42501) or "unseen" (no row, no error)

        for (const Table *table : accountTables()) {
            const bool moduleGoverned = table->module != nullptr;
            for (const QString &caller :
                {u"owner"_s, u"admin"_s, u"editor"_s, u"viewer"_s, u"restricted"_s, u"outsider"_s}) {
                const bool member = caller != "outsider"_L1;
                const bool writes = caller == "owner"_L1 || caller == "admin"_L1 || caller == "editor"_L1
                    || (caller == "restricted"_L1 && !moduleGoverned);
                const bool deletes
                    = caller == "owner"_L1 || caller == "admin"_L1 || (caller == "restricted"_L1 && !moduleGoverned);
                const auto row = [&](const char *operation, const char *expected) {
                    QTest::addRow("%s/%s/%s", table->name, qPrintable(caller), operation) << QString::fromLatin1(
                        table->name) << caller << QString::fromLatin1(operation) << QString::fromLatin1(expected);
                };
                row("read", member ? "allowed" : "unseen");
                row("add", writes && member ? "allowed" : "refused");
                row("change", writes && member ? "allowed" : "refused");
                row("delete", !member ? "unseen" : deletes ? "allowed" : "refused");
                row("add to the other account", "refused");
                row("add as another user", "refused");
            }
        }
    }
    void accountData()
    {
        QFETCH(QString, table);
        QFETCH(QString, caller);
        QFETCH(QString, operation);
        QFETCH(QString, expected);
        const Table &t = *Schema::table(table);
        const QString userId = users.value(caller);
        const QString ownAccount = caller == "outsider"_L1 ? accountB : accountA;
        const QString otherAccount = caller == "outsider"_L1 ? accountA : accountB;
        const QString otherUser = users.value(caller == "owner"_L1 ? u"admin"_s : u"owner"_s);
        const QJsonObject stored = rowsA.value(table);
        const QString storedId = stored.value("id"_L1).toString();

        SqlResult result;
        if (operation == "read"_L1) {
            result = project.as(userId, u"select * from public."_s + t.quotedName() + u" where id = ?"_s, {storedId});
        } else if (operation == "delete"_L1) {
            result = project.as(userId, u"delete from public."_s + t.quotedName() + u" where id = ?"_s, {storedId});
        } else {
            QJsonObject body;
            if (operation == "add"_L1) {
                body = HostedProject::sampleRow(t, accountA, userId);
            } else if (operation == "change"_L1) {
                body = stored;
                body.insert("user_id"_L1, userId);
                for (const Column &column : t.columns)
                    if (column.type == ColumnType::Text && column.required) {
                        body.insert(QLatin1StringView(column.name), "changed"_L1);
                        break;
                    }
            } else if (operation == "add to the other account"_L1) {
                body = HostedProject::sampleRow(t, otherAccount, userId);
            } else {
                body = HostedProject::sampleRow(t, ownAccount, otherUser);
            }
            result = upsert(caller, t, body);
        }

        if (expected == "refused"_L1) {
            QVERIFY2(!result.ok, "the write went through");
            QCOMPARE(result.state, u"42501"_s);
        } else {
            QVERIFY2(result.ok, qPrintable(result.state + u' ' + result.message));
            QCOMPARE(result.rows, expected == "allowed"_L1 ? 1 : 0);
        }
    }

    void ownRowsOnly_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("user_settings") << u"user_settings"_s;
        QTest::newRow("user_profiles") << u"user_profiles"_s;
    }
    void ownRowsOnly()
    {
        QFETCH(QString, table);
        const Table &t = *Schema::table(table);
        // A view-only member writes their own row; nobody reads, writes or deletes another's.
        const QJsonObject viewerRow = HostedProject::sampleRow(t, {}, users.value(u"viewer"_s));
        QVERIFY(upsert(u"viewer"_s, t, viewerRow, HostedProject::Outcome::Committed).ok);
        QCOMPARE(project.as(users.value(u"viewer"_s), u"select * from public."_s + t.quotedName()).rows, 1);
        for (const QString &caller : {u"owner"_s, u"outsider"_s}) {
            QCOMPARE(project.as(users.value(caller), u"select * from public."_s + t.quotedName()).rows, 0);
            QCOMPARE(upsert(caller, t, viewerRow).state, u"42501"_s);
            QCOMPARE(project
                         .as(users.value(caller), u"delete from public."_s + t.quotedName() + u" where user_id = ?"_s,
                             {users.value(u"viewer"_s)})
                         .rows,
                0);
        }
        QCOMPARE(project
                     .as(users.value(u"viewer"_s), u"delete from public."_s + t.quotedName() + u" where user_id = ?"_s,
                         {users.value(u"viewer"_s)})
                     .rows,
            1);
    }

    void everyMemberAcknowledgesAsThemselves()
    {
        const Table &acks = *Schema::table("crew_board_acknowledgments");
        const QString post = rowsA.value(u"crew_board_posts"_s).value("id"_L1).toString();
        const QJsonObject ack {
            {"post_id"_L1, post}, {"user_id"_L1, users.value(u"viewer"_s)}, {"account_id"_L1, accountA}};
        QVERIFY(upsert(u"viewer"_s, acks, ack, HostedProject::Outcome::Committed).ok);
        QVERIFY(upsert(u"viewer"_s, acks, ack, HostedProject::Outcome::Committed).ok); // re-sent after a reload
        const SqlResult stamped = project.asProject(
            u"select created_at is not null from public.crew_board_acknowledgments where post_id = ?"_s, {post});
        QCOMPARE(stamped.value().toBool(), true);

        QJsonObject forSomeoneElse = ack;
        forSomeoneElse.insert("user_id"_L1, users.value(u"editor"_s));
        QCOMPARE(upsert(u"viewer"_s, acks, forSomeoneElse).state, u"42501"_s);
        QJsonObject fromOutside = ack;
        fromOutside.insert("user_id"_L1, users.value(u"outsider"_s));
        QCOMPARE(upsert(u"outsider"_s, acks, fromOutside).state, u"42501"_s);
        QCOMPARE(project.as(users.value(u"outsider"_s), u"select * from public.crew_board_acknowledgments"_s).rows, 0);
        QCOMPARE(project.as(users.value(u"owner"_s), u"select * from public.crew_board_acknowledgments"_s).rows, 1);

        // Deleting: the acknowledging user or an account admin.
        const QString remove = u"delete from public.crew_board_acknowledgments where post_id = ?"_s;
        QCOMPARE(project.as(users.value(u"editor"_s), remove, {post}).state, u"42501"_s);
        QCOMPARE(project.as(users.value(u"viewer"_s), remove, {post}).rows, 1);
        QCOMPARE(project.as(users.value(u"admin"_s), remove, {post}).rows, 1);
    }

    void onlyAccountAdminsManageMembers_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected"); // "" = allowed, else the SQLSTATE

        const auto row = [](const char *name, const char *caller, const char *member, const char *column,
                             const QJsonValue &value, const char *expected) {
            QTest::newRow(name) << QString::fromLatin1(caller) << QString::fromLatin1(member)
                                << QString::fromLatin1(column) << value << QString::fromLatin1(expected);
        };
        row("owner promotes", "owner", "viewer", "role", u"editor"_s, "");
        row("admin promotes", "admin", "viewer", "role", u"editor"_s, "");
        row("admin renames", "admin", "editor", "name", u"Ed"_s, "");
        row("admin removes", "admin", "editor", "is_active", false, "");
        row("admin limits a module", "admin", "editor", "module_overrides", QJsonObject {{"tasks"_L1, "hidden"_L1}},
            "");
        row("admin lowers itself", "admin", "admin", "role", u"editor"_s, "");
        row("editor promotes", "editor", "viewer", "role", u"editor"_s, "42501");
        row("viewer promotes itself", "viewer", "viewer", "role", u"admin"_s, "42501");
        row("editor promotes itself", "editor", "editor", "role", u"admin"_s, "42501");
        row("other account's owner promotes", "outsider", "viewer", "role", u"editor"_s, "42501");
        row("unknown role", "owner", "viewer", "role", u"captain"_s, "23514");
        row("unknown module", "owner", "viewer", "module_overrides", QJsonObject {{"engines"_L1, "hidden"_L1}},
            "23514");
        row("unknown override", "owner", "viewer", "module_overrides", QJsonObject {{"tasks"_L1, "everything"_L1}},
            "23514");
        row("member moved to another user", "owner", "viewer", "user_id", u"00000000-0000-0000-0000-000000000001"_s,
            "42501");
        row("moved to another account", "owner", "viewer", "account_id", u"00000000-0000-0000-0000-000000000002"_s,
            "42501");
        row("invited e-mail changed", "owner", "viewer", "invited_email", u"someone@example.com"_s, "42501");
        row("made an owner", "owner", "viewer", "is_owner", true, "42501");
        row("creation time changed", "owner", "viewer", "created_at", u"2020-01-01T00:00:00Z"_s, "42501");
        row("owner's role changed", "admin", "owner", "role", u"editor"_s, "42501");
        row("owner removed", "owner", "owner", "is_active", false, "42501");
        row("new member row", "owner", "viewer", "id", u"00000000-0000-0000-0000-000000000003"_s, "42501");
    }
    void onlyAccountAdminsManageMembers()
    {
        QFETCH(QString, caller);
        QFETCH(QString, member);
        QFETCH(QString, column);
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QJsonObject body = memberRow(member);
        QVERIFY(!body.isEmpty());
        body.insert(column, value);
        const SqlResult result = upsert(caller, *Schema::table("account_members"), body);
        QCOMPARE(result.state, expected);
        // A view-only member must not read its way into another account's members either.
        QCOMPARE(project
                     .as(users.value(caller), accountMembersJson(u"account_id <> ? and user_id <> ?"_s),
                         {caller == "outsider"_L1 ? accountB : accountA, users.value(caller)})
                     .rows,
            0);
    }

    void membersAreNeverDeletedAndOneAccountPerUser()
    {
        const QString viewerMember = memberRow(u"viewer"_s).value("id"_L1).toString();
        QCOMPARE(
            project.as(users.value(u"owner"_s), u"delete from public.account_members where id = ?"_s, {viewerMember})
                .state,
            u"42501"_s);

        // A user active in account B cannot be made active in A again.
        const QString mover = project.createUser(u"mover@example.com"_s);
        const QString oldMembership = project
                                          .asProject(u"insert into public.account_members (account_id, user_id, name, "
                                                     "role, is_active) values (?, ?, 'Mover', 'editor', false) "
                                                     "returning id"_s,
                                              {accountA, mover})
                                          .value()
                                          .toString();
        QVERIFY(project
                    .asProject(u"insert into public.account_members (account_id, user_id, name, role) "
                               "values (?, ?, 'Mover', 'editor')"_s,
                        {accountB, mover})
                    .ok);
        QJsonObject reactivate = QJsonDocument::fromJson(
            project.asProject(accountMembersJson(u"id = ?"_s), {oldMembership}).value().toString().toUtf8())
                                     .object();
        reactivate.insert("is_active"_L1, true);
        QCOMPARE(upsert(u"owner"_s, *Schema::table("account_members"), reactivate).state, u"23505"_s);
        // Its own rows stay visible to the user: the old membership in A among them.
        QCOMPARE(project.as(mover, u"select * from public.account_members where user_id = ?"_s, {mover}).rows, 2);
    }

    void accountsAreReadByTheirMembersOnly()
    {
        QCOMPARE(project.as(users.value(u"viewer"_s), u"select id::text from public.accounts"_s).value().toString(),
            accountA);
        QCOMPARE(project.as(users.value(u"outsider"_s), u"select id::text from public.accounts"_s).value().toString(),
            accountB);
        QCOMPARE(project.as(users.value(u"owner"_s), u"update public.accounts set name = 'Mine'"_s).state, u"42501"_s);
        QCOMPARE(
            project
                .as(users.value(u"owner"_s), u"insert into public.accounts (name, owner_user_id) values ('x', ?)"_s,
                    {users.value(u"owner"_s)})
                .state,
            u"42501"_s);
    }

    void anonymousCallersReachNoTable()
    {
        for (const Table &table : Schema::tables()) {
            const SqlResult result = project.asAnonymous(u"select * from public."_s + table.quotedName());
            QVERIFY2(!result.ok, table.name);
            QCOMPARE(result.state, u"42501"_s);
        }
    }

    void updatedAtIsStampedByTheDatabaseAndAlwaysMovesOn()
    {
        const Table &vessels = *Schema::table("vessels");
        QJsonObject row = HostedProject::sampleRow(vessels, accountA, users.value(u"editor"_s));
        // In microseconds since 1970.
        const QString stamp
            = u"select (extract(epoch from updated_at) * 1000000)::bigint from public.vessels where id = ?"_s;
        const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
        QList<qint64> stamps;
        for (const char *sent : {"2099-01-01T00:00:00Z", "2000-01-01T00:00:00Z", "2099-01-01T00:00:00Z"}) {
            row.insert("updated_at"_L1, QLatin1StringView(sent));
            QVERIFY(upsert(u"editor"_s, vessels, row, HostedProject::Outcome::Committed).ok);
            stamps << project.asProject(stamp, {row.value("id"_L1).toString()}).value().toLongLong();
        }
        QVERIFY2(stamps.at(0) >= before && stamps.at(0) < (QDateTime::currentMSecsSinceEpoch() + 1) * 1000,
            "not the server's time");
        QVERIFY(stamps.at(1) > stamps.at(0));
        QVERIFY(stamps.at(2) > stamps.at(1));

        // A merge without user_id leaves the row to its last pusher, the caller.
        const QJsonObject renamed {
            {"id"_L1, row.value("id"_L1)}, {"account_id"_L1, accountA}, {"name"_L1, "Renamed"_L1}};
        QVERIFY(upsert(u"admin"_s, vessels, renamed, HostedProject::Outcome::Committed).ok);
        QCOMPARE(
            project
                .asProject(u"select user_id::text from public.vessels where id = ?"_s, {row.value("id"_L1).toString()})
                .value()
                .toString(),
            users.value(u"admin"_s));
    }

    void deletingAParentDeletesItsChildren()
    {
        const QString owner = users.value(u"owner"_s);
        const QString period = HostedProject::newId();
        QJsonObject periodRow = HostedProject::sampleRow(*Schema::table("yard_periods"), accountA, owner);
        periodRow.insert("id"_L1, period);
        QVERIFY(upsert(u"owner"_s, *Schema::table("yard_periods"), periodRow, HostedProject::Outcome::Committed).ok);
        for (const char *child : {"work_orders", "punch_list_items", "yard_log_entries"}) {
            QJsonObject childRow = HostedProject::sampleRow(*Schema::table(child), accountA, owner);
            childRow.insert("yard_period_id"_L1, period);
            QVERIFY(upsert(u"owner"_s, *Schema::table(child), childRow, HostedProject::Outcome::Committed).ok);
        }
        // A row of another account naming the same period is not the period's child.
        QJsonObject foreign
            = HostedProject::sampleRow(*Schema::table("work_orders"), accountB, users.value(u"outsider"_s));
        foreign.insert("yard_period_id"_L1, period);
        QVERIFY(upsert(u"outsider"_s, *Schema::table("work_orders"), foreign, HostedProject::Outcome::Committed).ok);

        QCOMPARE(project
                     .as(owner, u"delete from public.yard_periods where id = ?"_s, {period},
                         HostedProject::Outcome::Committed)
                     .rows,
            1);
        for (const char *child : {"work_orders", "punch_list_items", "yard_log_entries"})
            QCOMPARE(project
                         .asProject(u"select count(*) from public."_s + QLatin1StringView(child)
                                 + u" where yard_period_id = ?"_s,
                             {period})
                         .value()
                         .toInt(),
                qstrcmp(child, "work_orders") == 0 ? 1 : 0);

        // A post's author deletes it with everyone's acknowledgements.
        QJsonObject post
            = HostedProject::sampleRow(*Schema::table("crew_board_posts"), accountA, users.value(u"editor"_s));
        QVERIFY(upsert(u"editor"_s, *Schema::table("crew_board_posts"), post, HostedProject::Outcome::Committed).ok);
        for (const QString &reader : {u"viewer"_s, u"owner"_s})
            QVERIFY(upsert(reader, *Schema::table("crew_board_acknowledgments"),
                QJsonObject {{"post_id"_L1, post.value("id"_L1)}, {"user_id"_L1, users.value(reader)},
                    {"account_id"_L1, accountA}},
                HostedProject::Outcome::Committed)
                        .ok);
        QCOMPARE(project
                     .as(users.value(u"viewer"_s), u"delete from public.crew_board_posts where id = ?"_s,
                         {post.value("id"_L1).toString()})
                     .state,
            u"42501"_s);
        QCOMPARE(project
                     .as(users.value(u"editor"_s), u"delete from public.crew_board_posts where id = ?"_s,
                         {post.value("id"_L1).toString()}, HostedProject::Outcome::Committed)
                     .rows,
            1);
        QCOMPARE(project
                     .asProject(u"select count(*) from public.crew_board_acknowledgments where post_id = ?"_s,
                         {post.value("id"_L1).toString()})
                     .value()
                     .toInt(),
            0);
    }

    void tokensOfUsersWhoLeftStopWorking()
    {
        const QString leaver = project.createUser(u"leaver@example.com"_s);
        QVERIFY(
            project
                .as(users.value(u"owner"_s), u"select public.invite_team_member('leaver@example.com', 'L', 'editor')"_s,
                    {}, HostedProject::Outcome::Committed)
                .ok);
        QVERIFY(
            project.as(leaver, u"select public.claim_pending_invite()"_s, {}, HostedProject::Outcome::Committed).ok);
        QVERIFY(project.asProject(u"delete from auth.users where id = ?"_s, {leaver}).ok);
        QCOMPARE(project.asProject(u"select is_active from public.account_members where user_id = ?"_s, {leaver})
                     .value()
                     .toBool(),
            false);

        // Writes with the still-valid token get the one error that signs the application out.
        users.insert(u"leaver"_s, leaver);
        for (const char *table : {"vessels", "user_profiles"}) {
            const SqlResult result = upsert(
                u"leaver"_s, *Schema::table(table), HostedProject::sampleRow(*Schema::table(table), accountA, leaver));
            QCOMPARE(result.state, u"23503"_s);
            QCOMPARE(result.message,
                u"insert or update on table \"%1\" violates foreign key constraint \"%1_user_id_fkey\""_s.arg(
                    QLatin1StringView(table)));
            QCOMPARE(result.detail, u"Key (user_id)=(%1) is not present in table \"users\"."_s.arg(leaver));
        }

        // Before each request: reads and procedures of a deleted user, and everything of a banned
        // user or one past their access end, are refused with 401.
        const QString banned = project.createUser(u"banned@example.com"_s);
        QVERIFY(project
                    .asProject(u"update auth.users set banned_until = now() + interval '876600 hours' where id = ?"_s,
                        {banned})
                    .ok);
        const QString expired = project.createUser(
            u"expired@example.com"_s, true, QJsonObject {{"expires_at"_L1, "2020-01-01T00:00:00Z"_L1}});
        const QString current = project.createUser(
            u"current@example.com"_s, true, QJsonObject {{"expires_at"_L1, "2999-01-01T00:00:00Z"_L1}});
        const struct {
            QString user;
            QString method;
            QString path;
            const char *refusal;
        } requests[] = {
            {leaver, u"GET"_s, u"/vessels"_s, "User not found"},
            {leaver, u"POST"_s, u"/rpc/claim_pending_invite"_s, "User not found"},
            {leaver, u"POST"_s, u"/vessels"_s, nullptr},
            {banned, u"GET"_s, u"/vessels"_s, "User access revoked"},
            {banned, u"POST"_s, u"/vessels"_s, "User access revoked"},
            {expired, u"GET"_s, u"/vessels"_s, "User access revoked"},
            {current, u"GET"_s, u"/vessels"_s, nullptr},
            {users.value(u"viewer"_s), u"DELETE"_s, u"/vessels"_s, nullptr},
        };
        for (const auto &request : requests) {
            const SqlResult result = project.as(request.user, u"select corvanta.check_request()"_s, {},
                HostedProject::Outcome::RolledBack, {request.method, request.path});
            if (!request.refusal) {
                QVERIFY2(result.ok, qPrintable(request.method + request.path + u": "_s + result.message));
                continue;
            }
            QCOMPARE(result.state, u"PGRST"_s);
            const QJsonObject body = QJsonDocument::fromJson(result.message.toUtf8()).object();
            QCOMPARE(body.value("code"_L1).toString(), u"PGRST301"_s);
            QCOMPARE(body.value("message"_L1).toString(), QString::fromLatin1(request.refusal));
            QCOMPARE(QJsonDocument::fromJson(result.detail.toUtf8()).object().value("status"_L1).toInt(), 401);
        }
        QVERIFY(project.asAnonymous(u"select corvanta.check_request()"_s).ok);
    }
};

QTEST_GUILESS_MAIN(TestRowSecurity)
#include "tst_row_security.moc"
