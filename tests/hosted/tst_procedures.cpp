#include "HostedProject.h"

#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The remote procedures of the hosted project, each with the ways it refuses: the same cases the
// corvanta-cloud tests put to its own procedures.
class TestProcedures : public QObject {
    Q_OBJECT
    HostedProject project;
    QString ownerA, ownerB, editorA, accountA, accountB;

    SqlResult call(const QString &user, const QString &sql, const QVariantList &binds = {})
    {
        return project.as(user, sql, binds, HostedProject::Outcome::Committed);
    }
    QString bootstrap(const QString &user)
    {
        return call(user, u"select account_id::text from public.bootstrap_own_account()"_s).value().toString();
    }
    SqlResult invite(const QString &caller, const QString &email, const QString &role, const QString &name = u"Crew"_s)
    {
        return call(caller, u"select invited_id::text from public.invite_team_member(?, ?, ?)"_s, {email, name, role});
    }
    SqlResult claim(const QString &user)
    {
        return call(user, u"select account_id::text, claimed from public.claim_pending_invite()"_s);
    }
    SqlResult member(const QString &where, const QVariantList &binds)
    {
        return project.asProject(u"select account_id::text, role, name, is_owner, is_active, module_overrides::text, "
                                 "extract(microseconds from created_at)::bigint % 1000000 "
                                 "from public.account_members where "_s
                + where,
            binds);
    }

private slots:
    void initTestCase()
    {
        if (!project.open()) {
            if (!project.clusterStarted())
                QSKIP(qPrintable(u"PostgreSQL cannot be started here: "_s + project.problem()));
            QFAIL(qPrintable(project.problem()));
        }
        ownerA = project.createUser(u"owner-a@example.com"_s, true, QJsonObject {{"display_name"_L1, "Ada"_L1}});
        ownerB = project.createUser(u"owner-b@example.com"_s);
        accountA = bootstrap(ownerA);
        accountB = bootstrap(ownerB);
        QVERIFY(!accountA.isEmpty() && !accountB.isEmpty() && accountA != accountB);
        editorA = project.createUser(u"editor@example.com"_s);
        QVERIFY(invite(ownerA, u"editor@example.com"_s, u"editor"_s).ok);
        QCOMPARE(claim(editorA).value().toString(), accountA);
    }

    void bootstrapMakesOneAccountWithItsOwner()
    {
        QCOMPARE(bootstrap(ownerA), accountA); // a repeated call makes no second account
        QCOMPARE(project.asProject(u"select count(*) from public.accounts where owner_user_id = ?"_s, {ownerA})
                     .value()
                     .toInt(),
            1);
        const SqlResult owner = member(u"user_id = ?"_s, {ownerA});
        QCOMPARE(owner.rows, 1);
        QCOMPARE(owner.value(0, 1).toString(), u"admin"_s);
        QCOMPARE(owner.value(0, 2).toString(), u"Ada"_s); // the display name
        QCOMPARE(owner.value(0, 3).toBool(), true);
        QCOMPARE(owner.value(0, 4).toBool(), true);
        QCOMPARE(owner.value(0, 5).toString(), u"{}"_s);
        QCOMPARE(owner.value(0, 6).toLongLong(), 0); // whole seconds
        QCOMPARE(
            member(u"user_id = ?"_s, {ownerB}).value(0, 2).toString(), u"owner-b@example.com"_s); // no name: the e-mail
        QCOMPARE(project.asProject(u"select name from public.accounts where id = ?"_s, {accountA}).value().toString(),
            u"Ada"_s);
    }

    void invitationsAreClaimedOnceByTheirConfirmedAddress()
    {
        const SqlResult first = invite(ownerA, u" Deck@Example.com "_s, u"viewOnly"_s, u"Dee"_s);
        QVERIFY2(first.ok, qPrintable(first.message));
        const QString invited = first.value().toString();
        // Inviting again updates the pending row and answers its id.
        QCOMPARE(invite(ownerA, u"deck@example.com"_s, u"editor"_s, u"Deck hand"_s).value().toString(), invited);
        QCOMPARE(member(u"id = ?"_s, {invited}).value(0, 1).toString(), u"editor"_s);

        // Someone who signed up with the address but never confirmed it takes nothing.
        const QString impostor = project.createUser(u"deck@example.com"_s, false);
        const SqlResult refused = claim(impostor);
        QVERIFY(refused.value(0, 0).isNull());
        QCOMPARE(refused.value(0, 1).toBool(), false);
        QVERIFY(project.asProject(u"select 1 from public.account_members where id = ? and user_id is null"_s, {invited})
                    .rows
            == 1);

        // Once confirmed, the address claims the invitation with the role and name the inviter chose.
        QVERIFY(project.asProject(u"update auth.users set email_confirmed_at = now() where id = ?"_s, {impostor}).ok);
        const SqlResult claimed = claim(impostor);
        QCOMPARE(claimed.value(0, 0).toString(), accountA);
        QCOMPARE(claimed.value(0, 1).toBool(), true);
        const SqlResult row = member(u"user_id = ?"_s, {impostor});
        QCOMPARE(row.value(0, 1).toString(), u"editor"_s);
        QCOMPARE(row.value(0, 2).toString(), u"Deck hand"_s);
        // Claiming again, or bootstrapping, changes nothing and names the account.
        const SqlResult again = claim(impostor);
        QCOMPARE(again.value(0, 0).toString(), accountA);
        QCOMPARE(again.value(0, 1).toBool(), false);
        QCOMPARE(bootstrap(impostor), accountA);

        // Nothing to claim.
        const SqlResult nothing = claim(project.createUser(u"stranger@example.com"_s));
        QVERIFY(nothing.value(0, 0).isNull());
        QCOMPARE(nothing.value(0, 1).toBool(), false);
    }

    void theOldestInvitationWins()
    {
        const SqlResult fromB = invite(ownerB, u"twice@example.com"_s, u"viewOnly"_s);
        const SqlResult fromA = invite(ownerA, u"twice@example.com"_s, u"editor"_s);
        QVERIFY(fromA.ok && fromB.ok);
        QVERIFY(project
                    .asProject(
                        u"update public.account_members set created_at = created_at - interval '1 day' where id = ?"_s,
                        {fromB.value().toString()})
                    .ok);
        QCOMPARE(claim(project.createUser(u"twice@example.com"_s)).value().toString(), accountB);
    }

    void invitingIsForAccountAdminsAndNewAddresses_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("editor") << u"editor"_s << u"x@example.com"_s << u"editor"_s << u"42501"_s
                                << u"permission denied"_s;
        QTest::newRow("no account") << u"loner"_s << u"x@example.com"_s << u"editor"_s << u"42501"_s
                                    << u"permission denied"_s;
        QTest::newRow("unknown role") << u"owner"_s << u"x@example.com"_s << u"captain"_s << u"22023"_s
                                      << u"invalid role"_s;
        QTest::newRow("empty e-mail") << u"owner"_s << u"  "_s << u"editor"_s << u"22023"_s << u"invalid email"_s;
        QTest::newRow("not an e-mail") << u"owner"_s << u"deckhand"_s << u"editor"_s << u"22023"_s
                                       << u"invalid email"_s;
        QTest::newRow("member here") << u"owner"_s << u"EDITOR@example.com"_s << u"admin"_s << u"23505"_s
                                     << u"already a member of this account"_s;
        QTest::newRow("member elsewhere") << u"owner"_s << u"owner-b@example.com"_s << u"editor"_s << u"23505"_s
                                          << u"already a member of another account"_s;
    }
    void invitingIsForAccountAdminsAndNewAddresses()
    {
        QFETCH(QString, caller);
        QFETCH(QString, email);
        QFETCH(QString, role);
        QFETCH(QString, state);
        QFETCH(QString, message);
        QString user = caller == "owner"_L1 ? ownerA : editorA;
        if (caller == "loner"_L1)
            user = project.createUser(u"loner-%1@example.com"_s.arg(HostedProject::newId()));
        const SqlResult result = invite(user, email, role);
        QCOMPARE(result.state, state);
        QCOMPARE(result.message, message);
    }

    void theAccountSummaryIsForThePlatformAdministratorOnly()
    {
        const QString summary = u"select account_id::text, owner_email, first_vessel_name, vessels, tasks, "
                                "last_active is not null, app_version, last_active = date_trunc('second', last_active) "
                                "from public.admin_account_summary()"_s;
        QCOMPARE(call(ownerA, summary).state, u"42501"_s); // no administrator set

        const QString operatorId = project.createUser(u"ops@example.com"_s, false);
        QVERIFY(
            project
                .asProject(u"insert into corvanta.settings (name, value) values ('admin_email', ' OPS@example.com')"_s)
                .ok);
        QCOMPARE(call(operatorId, summary).state, u"42501"_s); // not confirmed yet
        QCOMPARE(call(ownerA, summary).state, u"42501"_s);
        QVERIFY(project.asProject(u"update auth.users set email_confirmed_at = now() where id = ?"_s, {operatorId}).ok);

        // Account A: two vessels (the one sorted first named), one task, the owner's version.
        const auto vessel = [&](const char *name, int sortOrder) {
            return call(ownerA,
                u"insert into public.vessels (id, user_id, account_id, name, type, length_feet, engine_hours, "
                "engine2_hours, engine3_hours, generator1_hours, generator2_hours, hydraulic_hours, sort_order, "
                "updated_at) values (gen_random_uuid(), ?, ?, ?, 'x', 1, 1, 1, 1, 1, 1, 1, ?, now())"_s,
                {ownerA, accountA, QString::fromLatin1(name), sortOrder});
        };
        QVERIFY(vessel("Zephyr", 0).ok);
        QVERIFY(vessel("Aurora", 1).ok);
        QVERIFY(call(ownerA,
            u"insert into public.maintenance_tasks (id, user_id, account_id, vessel_id, title, notes, category, "
            "trigger_type, is_completed, updated_at) values (gen_random_uuid(), ?, ?, gen_random_uuid(), 't', '', "
            "'c', 'date', false, now())"_s,
            {ownerA, accountA})
                    .ok);
        QVERIFY(call(ownerA,
            u"insert into public.user_settings (user_id, onboarding_complete, app_version, updated_at) "
            "values (?, true, '2.1', now())"_s,
            {ownerA})
                    .ok);

        const SqlResult rows = call(operatorId, summary);
        QVERIFY2(rows.ok, qPrintable(rows.message));
        QCOMPARE(rows.rows, 2);
        // Most recently active first; an account without any row last.
        QCOMPARE(rows.value(0, 0).toString(), accountA);
        QCOMPARE(rows.value(0, 1).toString(), u"owner-a@example.com"_s);
        QCOMPARE(rows.value(0, 2).toString(), u"Zephyr"_s);
        QCOMPARE(rows.value(0, 3).toLongLong(), 2);
        QCOMPARE(rows.value(0, 4).toLongLong(), 1);
        QCOMPARE(rows.value(0, 5).toBool(), true);
        QCOMPARE(rows.value(0, 6).toString(), u"2.1"_s);
        QVERIFY2(rows.value(0, 7).toBool(), "the latest activity has a fraction of a second"); // as rows' stamps do
        QCOMPARE(rows.value(1, 0).toString(), accountB);
        QCOMPARE(rows.value(1, 3).toLongLong(), 0);
        QCOMPARE(rows.value(1, 5).toBool(), false);
    }

    void anonymousCallersRunNoProcedure()
    {
        for (const char *procedure : {"public.claim_pending_invite()", "public.bootstrap_own_account()",
                 "public.invite_team_member('a@example.com', 'A', 'editor')", "public.admin_account_summary()"}) {
            const SqlResult result = project.asAnonymous(u"select * from "_s + QLatin1StringView(procedure));
            QCOMPARE(result.state, u"42501"_s);
            QVERIFY2(result.message.startsWith(u"permission denied for function"_s), qPrintable(result.message));
        }
    }
};

QTEST_GUILESS_MAIN(TestProcedures)
#include "tst_procedures.moc"
