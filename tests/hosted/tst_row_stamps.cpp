#include "Schema.h"
#include "TwoAccounts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

// The stamps the database gives rows on every write (updated_at), on a project built from the files
// that kept them in whole seconds and then brought up to date, as an existing project is; a new
// project runs the same files in the same order.
class TestRowStamps : public QObject, TwoAccounts {
    Q_OBJECT
    // The first file of the stamps kept to the microsecond.
    static inline const QString upgrade = u"0008"_s;

    const Table &vessels = *Schema::table("vessels");
    QJsonObject keptRow; // written before the upgrade
    QString keptStamp; // its stamp as the REST interface sent it then
    QJsonObject aheadRow; // its stamp ran an hour ahead of the clock before the upgrade

    SqlResult push(const QJsonObject &row)
    {
        return project.upsert(users.value(u"owner"_s), vessels, {row}, {}, HostedProject::Outcome::Committed);
    }
    // The row's stamp as PostgREST writes it in a reply.
    QString stampText(const QJsonObject &row)
    {
        return project
            .asProject(u"select row_to_json(v) ->> 'updated_at' from public.vessels v where id = ?"_s,
                {row.value("id"_L1).toString()})
            .value()
            .toString();
    }
    // The row's stamp and the database's clock now, in microseconds since 1970.
    std::pair<qint64, qint64> stampAndClock(const QJsonObject &row)
    {
        const SqlResult read = project.asProject(u"select (extract(epoch from updated_at) * 1000000)::bigint, "
                                                 "(extract(epoch from clock_timestamp()) * 1000000)::bigint "
                                                 "from public.vessels where id = ?"_s,
            {row.value("id"_L1).toString()});
        return {read.value(0, 0).toLongLong(), read.value(0, 1).toLongLong()};
    }

private slots:
    void initTestCase()
    {
        if (!project.open(upgrade)) {
            if (!project.clusterStarted())
                QSKIP(qPrintable(u"PostgreSQL cannot be started here: "_s + project.problem()));
            QFAIL(qPrintable(project.problem()));
        }
        QVERIFY(makeAccounts());
        const QString owner = users.value(u"owner"_s);

        keptRow = HostedProject::sampleRow(vessels, accountA, owner);
        QVERIFY(push(keptRow).ok);
        keptStamp = stampText(keptRow);
        QVERIFY2(!keptStamp.isEmpty() && !keptStamp.contains(u'.'), qPrintable(keptStamp));

        // As a burst of writes left stamps before the upgrade.
        aheadRow = HostedProject::sampleRow(vessels, accountA, owner);
        QVERIFY(push(aheadRow).ok);
        QVERIFY(project.asProject(u"alter table public.vessels disable trigger corvanta_stamp_updated_at"_s).ok);
        QVERIFY(
            project
                .asProject(u"update public.vessels set updated_at = date_trunc('second', now()) + interval '1 hour' "
                           "where id = ?"_s,
                    {aheadRow.value("id"_L1).toString()})
                .ok);
        QVERIFY(project.asProject(u"alter table public.vessels enable trigger corvanta_stamp_updated_at"_s).ok);

        QVERIFY2(project.applyMigrationsFrom(upgrade), qPrintable(project.problem()));
    }

    void aBurstOfWritesToOneRowKeepsItsStampAtTheClock()
    {
        QJsonObject row = HostedProject::sampleRow(vessels, accountA, users.value(u"owner"_s));
        qint64 previous = std::numeric_limits<qint64>::min();
        for (int write = 0; write < 300; ++write) {
            row.insert("engine_hours"_L1, write);
            const SqlResult pushed = push(row);
            QVERIFY2(pushed.ok, qPrintable(pushed.message));
            const auto [stamp, clock] = stampAndClock(row);
            QVERIFY2(stamp <= clock + 1'000'000,
                qPrintable(u"write %1: the stamp is %2 µs ahead of the clock"_s.arg(write).arg(stamp - clock)));
            QVERIFY2(stamp > previous, qPrintable(u"write %1 did not move the stamp on"_s.arg(write)));
            previous = stamp;
        }
    }

    void aStampAheadOfTheClockMovesOnByAMicrosecondAWrite()
    {
        const auto [ahead, clock] = stampAndClock(aheadRow);
        QVERIFY(ahead > clock);
        for (qint64 write = 1; write <= 2; ++write) {
            aheadRow.insert("name"_L1, u"Write %1"_s.arg(write));
            QVERIFY(push(aheadRow).ok);
            QCOMPARE(stampAndClock(aheadRow).first, ahead + write);
        }
    }

    // Rows become visible in the order of their stamps: a row written by a transaction that began
    // before another one's and committed after it is stamped after that one's rows, and while a
    // transaction holds rows of a table of an account unwritten, the next writer of that table and
    // account waits for it (here: gives up at its lock time-out), a writer of another account not.
    void rowsBecomeVisibleInTheOrderOfTheirStamps()
    {
        struct Writer {
            QSqlDatabase db;
            SqlResult run(const QString &sql, const QVariantList &binds = {})
            {
                QSqlQuery query(db);
                SqlResult result;
                if (binds.isEmpty()) { // a transaction's control statements cannot be prepared
                    result.ok = query.exec(sql);
                } else {
                    result.ok = query.prepare(sql);
                    for (const QVariant &value : binds)
                        query.addBindValue(value);
                    result.ok = result.ok && query.exec();
                }
                result.state = query.lastError().nativeErrorCode();
                return result;
            }
            bool begin(const QString &userId)
            {
                const QJsonObject claims {
                    {"sub"_L1, userId}, {"role"_L1, "authenticated"_L1}, {"aud"_L1, "authenticated"_L1}};
                return run(u"begin"_s).ok && run(u"set local role authenticated"_s).ok
                    && run(u"select set_config('request.jwt.claims', ?, true)"_s,
                        {QString::fromUtf8(QJsonDocument(claims).toJson(QJsonDocument::Compact))})
                           .ok;
            }
            SqlResult push(const QJsonObject &row)
            {
                return run(HostedProject::upsertStatement(*Schema::table("vessels"), row.keys()),
                    {QString::fromUtf8(QJsonDocument(QJsonArray {row}).toJson(QJsonDocument::Compact))});
            }
        };
        const QString owner = users.value(u"owner"_s);
        Writer first {project.connectAsProject(u"first writer"_s)};
        Writer second {project.connectAsProject(u"second writer"_s)};
        QVERIFY(first.db.isOpen() && second.db.isOpen());
        const QJsonObject early = HostedProject::sampleRow(vessels, accountA, owner);
        const QJsonObject late = HostedProject::sampleRow(vessels, accountA, owner);

        QVERIFY(first.begin(owner));
        QVERIFY(first.run(u"select 1"_s).ok); // its transaction has begun
        QVERIFY(second.begin(owner));
        QVERIFY(second.push(late).ok);
        QVERIFY(second.run(u"commit"_s).ok);
        QVERIFY(first.push(early).ok);
        QVERIFY(first.run(u"commit"_s).ok);
        QVERIFY2(stampAndClock(early).first > stampAndClock(late).first, "a row became visible behind a later stamp");

        QVERIFY(first.begin(owner));
        QVERIFY(first.push(HostedProject::sampleRow(vessels, accountA, owner)).ok);
        QVERIFY(second.begin(owner));
        QVERIFY(second.run(u"set local lock_timeout = '200ms'"_s).ok);
        QCOMPARE(second.push(HostedProject::sampleRow(vessels, accountA, owner)).state, u"55P03"_s);
        QVERIFY(second.run(u"rollback"_s).ok);
        const QString outsider = users.value(u"outsider"_s);
        QVERIFY(second.begin(outsider));
        QVERIFY(second.run(u"set local lock_timeout = '200ms'"_s).ok);
        QVERIFY(second.push(HostedProject::sampleRow(vessels, accountB, outsider)).ok);
        QVERIFY(second.run(u"commit"_s).ok);
        QVERIFY(first.run(u"commit"_s).ok);
    }

    void stampsReadBackToTheMicrosecondAndOtherInstantsToTheSecond()
    {
        // Kept through the upgrade: a device's stamp of its last pull still matches.
        QCOMPARE(stampText(keptRow), keptStamp);

        keptRow.insert("engine_hours_updated_at"_L1, "2025-06-01T12:30:00.700Z"_L1);
        QVERIFY(push(keptRow).ok);
        const QString stamp = stampText(keptRow);
        static const QRegularExpression utcInstant(
            u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(\\.\\d{1,6})?\\+00:00$"_s);
        QVERIFY2(utcInstant.match(stamp).hasMatch(), qPrintable(stamp));
        // The text names the stamp exactly: as a filter it selects the row, and nothing after it.
        const QString id = keptRow.value("id"_L1).toString();
        const QString count = u"select count(*) from public.vessels where id = ? and updated_at %1 ?::timestamptz"_s;
        QCOMPARE(project.asProject(count.arg(u"="_s), {id, stamp}).value().toInt(), 1);
        QCOMPARE(project.asProject(count.arg(u">"_s), {id, stamp}).value().toInt(), 0);

        QCOMPARE(
            project
                .asProject(
                    u"select row_to_json(v) ->> 'engine_hours_updated_at' from public.vessels v where id = ?"_s, {id})
                .value()
                .toString(),
            u"2025-06-01T12:30:01+00:00"_s);
    }
};

QTEST_GUILESS_MAIN(TestRowStamps)
#include "tst_row_stamps.moc"
