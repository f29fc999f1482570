#include "platform/support/DamagedSqlite.h"
#include "store/LocalCacheDatabase.h"
#include "store/LocalCacheStatus.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(DamagedSqlite::Kind)

namespace {
const QStringList keys {u"u1_logs"_s, u"u1_tasks"_s, u"u1_vessels"_s};
constexpr int rowsPerKey = 150;

QList<LocalCacheDatabase::Row> rowsFor(const QString &key)
{
    QList<LocalCacheDatabase::Row> rows;
    for (int i = 0; i < rowsPerKey; ++i) {
        const QString id = QUuid::createUuidV5(QUuid(), key + QString::number(i)).toString(QUuid::WithoutBraces);
        rows.append({i, u"{\"id\":\"%1\",\"notes\":\"%2\"}"_s.arg(id, QString(300, QChar(u'a' + i % 26))).toUtf8()});
    }
    return rows;
}

// A local copy on disk with three collections, closed (its journal merged into the file).
void makeCopy(const QString &path)
{
    std::unique_ptr<LocalCacheDatabase> cache = LocalCacheDatabase::open(path);
    QList<LocalCacheDatabase::Write> writes;
    for (const QString &key : keys)
        writes.append({key, true, {}, rowsFor(key)});
    QVERIFY(cache->apply(writes));
}

bool sameRows(const QList<LocalCacheDatabase::Row> &a, const QList<LocalCacheDatabase::Row> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const auto &x, const auto &y) { return x.slot == y.slot && x.json == y.json; });
}
} // namespace

class TestLocalCacheDatabase : public QObject {
    Q_OBJECT
private slots:
    void damagedCopyIsKeptAsideAndStartsFresh_data()
    {
        QTest::addColumn<DamagedSqlite::Kind>("kind");
        QTest::addColumn<bool>("foundAtOpen");
        QTest::newRow("not a database") << DamagedSqlite::Kind::notADatabase << true;
        QTest::newRow("damaged pages") << DamagedSqlite::Kind::damagedPages << false;
        QTest::newRow("truncated") << DamagedSqlite::Kind::truncated << true;
    }
    void damagedCopyIsKeptAsideAndStartsFresh()
    {
        QFETCH(DamagedSqlite::Kind, kind);
        QFETCH(bool, foundAtOpen);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"local-cache.sqlite"_s);
        makeCopy(path);
        const QByteArray damaged = DamagedSqlite::damage(path, kind);
        QVERIFY(!damaged.isEmpty());

        std::unique_ptr<LocalCacheDatabase> cache = LocalCacheDatabase::open(path);
        QVERIFY(cache);
        QCOMPARE(cache->status().damageCount(), foundAtOpen ? 1 : 0);
        // Every read gives a collection whole, or nothing once the damage is found: never part of
        // one, and never "no data" without a word.
        for (const QString &key : keys) {
            if (const std::optional<QList<LocalCacheDatabase::Row>> rows = cache->rows(key))
                QVERIFY2(sameRows(*rows, rowsFor(key)), qPrintable(key));
        }
        QCOMPARE(cache->status().damageCount(), 1);
        const LocalCacheStatus::Damage damage = *cache->status().damage();
        QCOMPARE(damage.file, path);
        QCOMPARE(damage.afterOpen, !foundAtOpen);
        QVERIFY(!damage.reason.isEmpty());
        QVERIFY2(QFileInfo(damage.keptAs).fileName().startsWith(u"local-cache.sqlite.damaged-"_s),
            qPrintable(damage.keptAs));
        QCOMPARE(DamagedSqlite::bytesOf(damage.keptAs), damaged); // kept whole, nothing written to it

        // The fresh copy at the same path is empty and takes writes.
        for (const QString &key : keys)
            QVERIFY(!cache->hasCollection(key));
        QVERIFY(cache->apply({{keys.first(), true, {}, rowsFor(keys.first())}}));
        QVERIFY(!cache->status().saveError());
        cache.reset();
        std::unique_ptr<LocalCacheDatabase> reopened = LocalCacheDatabase::open(path);
        QCOMPARE(reopened->status().damageCount(), 0);
        QVERIFY(sameRows(reopened->rows(keys.first()).value(), rowsFor(keys.first())));
        QCOMPARE(DamagedSqlite::bytesOf(damage.keptAs), damaged);
    }

    void secondIncidentNeverOverwritesTheFirst()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"local-cache.sqlite"_s);
        makeCopy(path);
        DamagedSqlite::damage(path, DamagedSqlite::Kind::notADatabase);
        const QString first = LocalCacheDatabase::open(path)->status().damage()->keptAs;
        makeCopy(path + u"2"_s);
        QFile::remove(path);
        QFile::rename(path + u"2"_s, path);
        DamagedSqlite::damage(path, DamagedSqlite::Kind::truncated);
        const QByteArray firstBytes = DamagedSqlite::bytesOf(first);
        std::unique_ptr<LocalCacheDatabase> cache = LocalCacheDatabase::open(path);
        for (const QString &key : keys)
            cache->rows(key);
        const QString second = cache->status().damage().value().keptAs;
        QVERIFY(!second.isEmpty());
        QVERIFY(second != first);
        QCOMPARE(DamagedSqlite::bytesOf(first), firstBytes);
    }

    // Checkpoints run away from the saving connection, and still run: the log is copied into the
    // file and starts over, rather than growing with every save, and nothing saved is lost.
    void logIsCheckpointedAndNothingIsLost()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"local-cache.sqlite"_s);
        const auto bigRows = [](int round) {
            QList<LocalCacheDatabase::Row> rows;
            for (int i = 0; i < 400; ++i)
                rows.append({i, QByteArray(4000, char('a' + (round + i) % 26))}); // a page each
            return rows;
        };
        constexpr int rounds = 10; // four thousand pages written in all
        {
            std::unique_ptr<LocalCacheDatabase> cache = LocalCacheDatabase::open(path);
            for (int round = 0; round < rounds; ++round) {
                QVERIFY(cache->apply({{keys.first(), true, {}, bigRows(round)}}));
                cache->waitForCheckpoints();
            }
            const qint64 logSize = QFileInfo(path + u"-wal"_s).size();
            QVERIFY2(logSize < 1600 * 4096, qPrintable(u"log of %1 bytes"_s.arg(logSize)));
            QVERIFY(sameRows(cache->rows(keys.first()).value(), bigRows(rounds - 1)));
        }
        std::unique_ptr<LocalCacheDatabase> reopened = LocalCacheDatabase::open(path);
        QVERIFY(sameRows(reopened->rows(keys.first()).value(), bigRows(rounds - 1)));
    }

    // A save as large as a first pull's (the writer gives it a larger page cache while it runs)
    // writes every row and stamp, and so does the large save after it.
    void largeSavesAreWrittenWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"local-cache.sqlite"_s);
        std::unique_ptr<LocalCacheDatabase> cache = LocalCacheDatabase::open(path);
        constexpr int rowCount = 12'000;
        const auto save = [&](int round) {
            QList<LocalCacheDatabase::Row> rows;
            LocalCacheDatabase::StampWrite stamps {u"u1"_s, u"t"_s, true, {}};
            for (int i = 0; i < rowCount; ++i) {
                const QString id = QUuid::createUuidV5(QUuid(), QString::number(i)).toString(QUuid::WithoutBraces);
                rows.append({i, u"{\"id\":\"%1\",\"round\":%2}"_s.arg(id).arg(round).toUtf8()});
                stamps.stamps.append({id, QString::number(round)});
            }
            LocalCacheDatabase::Save large;
            large.writes.append([rows] { return LocalCacheDatabase::Write {keys.first(), true, {}, rows}; });
            large.stamps.append(stamps);
            bool saved = false;
            cache->applyLater(std::move(large), [&saved](bool ok) { saved = ok; });
            cache->finishWrites();
            return std::pair(saved, rows);
        };
        for (int round = 0; round < 2; ++round) {
            const auto [saved, rows] = save(round);
            QVERIFY(saved);
            QVERIFY(sameRows(cache->rows(keys.first()).value(), rows));
            const QHash<QString, QString> stamps = cache->stamps(u"u1"_s, u"t"_s);
            QCOMPARE(stamps.size(), rowCount);
            QCOMPARE(stamps.value(QUuid::createUuidV5(QUuid(), u"7"_s).toString(QUuid::WithoutBraces)),
                QString::number(round));
        }
        cache.reset();
        std::unique_ptr<LocalCacheDatabase> reopened = LocalCacheDatabase::open(path);
        QCOMPARE(reopened->stamps(u"u1"_s, u"t"_s).size(), rowCount);
    }

    void failingSavesAreReportedUntilOneSucceeds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"local-cache.sqlite"_s);
        std::unique_ptr<LocalCacheDatabase> cache = LocalCacheDatabase::open(path);
        QVERIFY(cache->apply({{keys.first(), true, {}, rowsFor(keys.first())}}));
        QSignalSpy changes(&cache->status(), &LocalCacheStatus::saveErrorChanged);

        // Another hand takes the table away: every save now fails, and says so.
        QVERIFY(DamagedSqlite::runOnTheSide(path, u"ALTER TABLE records RENAME TO records_away"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cache write failed"_s));
        QVERIFY(!cache->apply({{keys.first(), false, {}, {rowsFor(keys.first()).first()}}}));
        QVERIFY(cache->status().saveError().has_value());
        QVERIFY2(
            cache->status().saveError()->contains(u"could not be saved"_s), qPrintable(*cache->status().saveError()));
        QCOMPARE(cache->status().damageCount(), 0); // a failed save is not damage: nothing is moved aside
        QCOMPARE(changes.size(), 1);

        QVERIFY(DamagedSqlite::runOnTheSide(path, u"ALTER TABLE records_away RENAME TO records"_s));
        QVERIFY(cache->apply({{keys.first(), false, {}, {rowsFor(keys.first()).first()}}}));
        QVERIFY(!cache->status().saveError());
        QCOMPARE(changes.size(), 2);
        QVERIFY(sameRows(cache->rows(keys.first()).value(), rowsFor(keys.first())));
    }

    // Saves queued for the writer thread are written in order, each told when it has ended. One
    // that fails stops those queued behind it until the failure is handled: it is reported once,
    // they are not tried (nothing of them is written), and saves queued afterwards go through.
    void queuedSavesRunInOrderAndAFailureStopsThoseBehindIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"local-cache.sqlite"_s);
        std::unique_ptr<LocalCacheDatabase> cache = LocalCacheDatabase::open(path);
        QList<LocalCacheDatabase::Row> rows = rowsFor(keys.first());
        QStringList ended;
        const auto queue = [&](const QString &name, const LocalCacheDatabase::Write &write) {
            LocalCacheDatabase::Save save;
            save.writes.append([write] { return write; });
            save.stamps.append({u"u1"_s, u"t"_s, false, {{name, u"1"_s}}});
            cache->applyLater(std::move(save),
                [&ended, name](bool saved) { ended.append(name + (saved ? u" saved"_s : u" not saved"_s)); });
        };
        queue(u"all"_s, {keys.first(), true, {}, rows});
        queue(u"drop 0"_s, {keys.first(), false, {0}, {}});
        rows[1].json = "{\"changed\":true}";
        queue(u"change 1"_s, {keys.first(), false, {}, {rows[1]}});
        cache->finishWrites();
        QCOMPARE(ended, QStringList({u"all saved"_s, u"drop 0 saved"_s, u"change 1 saved"_s}));
        rows.removeFirst();
        QVERIFY(sameRows(cache->rows(keys.first()).value(), rows));
        QCOMPARE(cache->stamps(u"u1"_s, u"t"_s).size(), 3);

        QSignalSpy changes(&cache->status(), &LocalCacheStatus::saveErrorChanged);
        QVERIFY(DamagedSqlite::runOnTheSide(path, u"ALTER TABLE records RENAME TO records_away"_s));
        ended.clear();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cache write failed.*no such table: records"_s));
        queue(u"fails"_s, {keys.first(), false, {}, {rows[1]}});
        cache->waitForCheckpoints(); // written (and failed), not yet handled
        // Queued before the failure was handled: not tried, though it would go through now.
        QVERIFY(DamagedSqlite::runOnTheSide(path, u"ALTER TABLE records_away RENAME TO records"_s));
        queue(u"behind"_s, {keys.last(), true, {}, rowsFor(keys.last())});
        cache->finishWrites();
        QCOMPARE(ended, QStringList({u"fails not saved"_s, u"behind not saved"_s}));
        QCOMPARE(changes.size(), 1);
        QVERIFY(cache->status().saveError().has_value());
        QVERIFY(!cache->hasCollection(keys.last()));
        QVERIFY(!cache->stamps(u"u1"_s, u"t"_s).contains(u"behind"_s));

        // Once handled, the next save is tried again.
        ended.clear();
        queue(u"after"_s, {keys.last(), true, {}, rowsFor(keys.last())});
        cache->finishWrites();
        QCOMPARE(ended, QStringList({u"after saved"_s}));
        QVERIFY(!cache->status().saveError());
        QVERIFY(sameRows(cache->rows(keys.last()).value(), rowsFor(keys.last())));
    }
};

QTEST_GUILESS_MAIN(TestLocalCacheDatabase)
#include "tst_local_cache_database.moc"
