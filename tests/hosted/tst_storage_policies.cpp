#include "HostedProject.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The storage policies of the hosted project. Supabase's storage service runs an upload as an
// insert into storage.objects, a replacing upload as an upsert, a download as a select and a
// delete as a delete, each as the signed-in user: the tests do the same.
class TestStoragePolicies : public QObject {
    Q_OBJECT
    HostedProject project;
    QHash<QString, QString> ids; // "owner", "editor", "viewer", "outsider", "loner", "accountA", "accountB"

    // "<accountA>/T/a.jpg" style paths: a name in angle brackets is replaced by its id.
    QString path(QString pattern) const
    {
        for (auto it = ids.begin(); it != ids.end(); ++it)
            pattern.replace(u'<' + it.key() + u'>', it.value());
        return pattern;
    }
    SqlResult upload(const QString &caller, const QString &bucket, const QString &name)
    {
        return project.as(ids.value(caller),
            u"insert into storage.objects (bucket_id, name, owner) values (?, ?, auth.uid()) "
            "on conflict (bucket_id, name) do update set updated_at = now(), owner = excluded.owner"_s,
            {bucket, name});
    }

private slots:
    void initTestCase()
    {
        if (!project.open()) {
            if (!project.clusterStarted())
                QSKIP(qPrintable(u"PostgreSQL cannot be started here: "_s + project.problem()));
            QFAIL(qPrintable(project.problem()));
        }
        for (const char *name : {"owner", "editor", "viewer", "outsider", "loner"})
            ids.insert(QLatin1StringView(name), project.createUser(QLatin1StringView(name) + u"@example.com"_s));
        const auto bootstrap = [&](const char *user) {
            return project
                .as(ids.value(QLatin1StringView(user)),
                    u"select account_id::text from public.bootstrap_own_account()"_s, {},
                    HostedProject::Outcome::Committed)
                .value()
                .toString();
        };
        ids.insert(u"accountA"_s, bootstrap("owner"));
        ids.insert(u"accountB"_s, bootstrap("outsider"));
        for (const auto &[user, role] : {std::pair {"editor", "editor"}, std::pair {"viewer", "viewOnly"}}) {
            QVERIFY(project
                        .as(ids.value(u"owner"_s), u"select public.invite_team_member(?, 'Crew', ?)"_s,
                            {QLatin1StringView(user) + u"@example.com"_s, QString::fromLatin1(role)},
                            HostedProject::Outcome::Committed)
                        .ok);
            QVERIFY(project
                        .as(ids.value(QLatin1StringView(user)), u"select public.claim_pending_invite()"_s, {},
                            HostedProject::Outcome::Committed)
                        .ok);
        }
        // Objects already stored, under each kind of first segment.
        for (const char *stored : {"<accountA>/T/a.jpg", "<owner>/T/o.jpg", "<editor>/T/e.jpg", "<viewer>/T/v.jpg",
                 "<accountB>/T/b.jpg", "<outsider>/T/ob.jpg", "<loner>/T/l.jpg"})
            QVERIFY(project
                        .asProject(u"insert into storage.objects (bucket_id, name) values ('task_photos', ?)"_s,
                            {path(QLatin1StringView(stored))})
                        .ok);
    }

    void bucketsArePrivate()
    {
        QCOMPARE(project.asProject(u"select count(*) from storage.buckets where public"_s).value().toInt(), 0);
        QCOMPARE(project.asProject(u"select count(*) from storage.buckets"_s).value().toInt(), 11);
        QCOMPARE(project.asAnonymous(u"select * from storage.objects"_s).rows, 0);
    }

    void uploads_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("bucket");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        const auto row = [](const char *tag, const char *caller, const char *bucket, const char *name, bool allowed) {
            QTest::newRow(tag) << QString::fromLatin1(caller) << QString::fromLatin1(bucket)
                               << QString::fromLatin1(name) << allowed;
        };
        row("owner, account path", "owner", "task_photos", "<accountA>/T/new.jpg", true);
        row("owner, own id", "owner", "vessel_photos", "<owner>/v/photo.jpg", true);
        row("editor, account path", "editor", "guest-documents", "<accountA>/G/x-photo.jpg", true);
        row("editor replaces an account object", "editor", "task_photos", "<accountA>/T/a.jpg", true);
        row("viewer, account path", "viewer", "task_photos", "<accountA>/T/new.jpg", false);
        row("viewer, own id", "viewer", "task_photos", "<viewer>/T/new.jpg", false);
        row("viewer replaces its own old object", "viewer", "task_photos", "<viewer>/T/v.jpg", false);
        row("another member's id", "owner", "task_photos", "<editor>/T/new.jpg", false);
        row("another account", "outsider", "task_photos", "<accountA>/T/new.jpg", false);
        row("another account's object replaced", "outsider", "task_photos", "<accountA>/T/a.jpg", false);
        row("no account yet, own id", "loner", "task_photos", "<loner>/T/new.jpg", true);
        row("no account yet, an account", "loner", "task_photos", "<accountA>/T/new.jpg", false);
        row("unknown bucket", "owner", "other", "<accountA>/T/new.jpg", false);
        // Paths confined to their bucket and folder.
        row("dot dot first", "owner", "task_photos", "../<accountA>/x.jpg", false);
        row("dot dot", "owner", "task_photos", "<accountA>/../<outsider>/x.jpg", false);
        row("dot", "owner", "task_photos", "<accountA>/./x.jpg", false);
        row("empty segment", "owner", "task_photos", "<accountA>//x.jpg", false);
        row("leading slash", "owner", "task_photos", "/<accountA>/T/x.jpg", false);
        row("trailing slash", "owner", "task_photos", "<accountA>/T/", false);
        row("backslash", "owner", "task_photos", "<accountA>/a\\b/x.jpg", false);
        row("control character", "owner", "task_photos", "<accountA>/a\tb/x.jpg", false);
        row("one segment", "owner", "task_photos", "<accountA>", false);
        QTest::newRow("long segment") << u"owner"_s << u"task_photos"_s << u"<accountA>/T/"_s + QString(256, u'n')
                                      << false;
    }
    void uploads()
    {
        QFETCH(QString, caller);
        QFETCH(QString, bucket);
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        const SqlResult result = upload(caller, bucket, path(name));
        if (allowed) {
            QVERIFY2(result.ok, qPrintable(result.state + u' ' + result.message));
        } else {
            QVERIFY2(!result.ok, "uploaded");
            QCOMPARE(result.state, u"42501"_s);
        }
    }

    void uploadsCompareIdsWithoutCase()
    {
        QVERIFY(upload(u"owner"_s, u"task_photos"_s, path(u"<accountA>/T/upper.jpg"_s).toUpper()).ok);
    }

    void reads_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("visible");
        const auto row = [](const char *caller, const char *name, bool visible) {
            QTest::addRow("%s reads %s", caller, name)
                << QString::fromLatin1(caller) << QString::fromLatin1(name) << visible;
        };
        row("viewer", "<accountA>/T/a.jpg", true);
        row("viewer", "<owner>/T/o.jpg", true); // a member's old user-id path
        row("owner", "<editor>/T/e.jpg", true);
        row("viewer", "<accountB>/T/b.jpg", false);
        row("viewer", "<outsider>/T/ob.jpg", false);
        row("outsider", "<accountA>/T/a.jpg", false);
        row("outsider", "<owner>/T/o.jpg", false);
        row("owner", "<loner>/T/l.jpg", false);
        row("loner", "<loner>/T/l.jpg", true);
        row("loner", "<accountA>/T/a.jpg", false);
    }
    void reads()
    {
        QFETCH(QString, caller);
        QFETCH(QString, name);
        QFETCH(bool, visible);
        QCOMPARE(project
                     .as(ids.value(caller),
                         u"select * from storage.objects where bucket_id = 'task_photos' and name = ?"_s, {path(name)})
                     .rows,
            visible ? 1 : 0);
    }

    void deletes_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("deleted");
        const auto row = [](const char *caller, const char *name, bool deleted) {
            QTest::addRow("%s deletes %s", caller, name)
                << QString::fromLatin1(caller) << QString::fromLatin1(name) << deleted;
        };
        row("owner", "<accountA>/T/a.jpg", true);
        row("editor", "<accountA>/T/a.jpg", true);
        row("editor", "<owner>/T/o.jpg", true); // the guest editor replaces another member's photo
        row("owner", "<editor>/T/e.jpg", true);
        row("viewer", "<accountA>/T/a.jpg", false);
        row("viewer", "<owner>/T/o.jpg", false);
        row("viewer", "<viewer>/T/v.jpg", false);
        row("outsider", "<accountA>/T/a.jpg", false);
        row("outsider", "<owner>/T/o.jpg", false);
        row("loner", "<loner>/T/l.jpg", true);
        row("owner", "<loner>/T/l.jpg", false);
    }
    void deletes()
    {
        QFETCH(QString, caller);
        QFETCH(QString, name);
        QFETCH(bool, deleted);
        const SqlResult result = project.as(ids.value(caller),
            u"delete from storage.objects where bucket_id = 'task_photos' and name = ?"_s, {path(name)});
        QVERIFY(result.ok);
        QCOMPARE(result.rows, deleted ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestStoragePolicies)
#include "tst_storage_policies.moc"
