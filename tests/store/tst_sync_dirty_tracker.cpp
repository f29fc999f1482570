#include "store/SyncDirtyTracker.h"

#include "model/ISMCheckDefinition.h"
#include "platform/UserDefaults.h"
#include "store/LocalCacheDatabase.h"

#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {
const QUuid idA = QUuid(u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s);
const QUuid idB = QUuid(u"0F8FAD5B-D9CB-469F-A165-70867728950E"_s);
const QString textA = u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s;
const QString textB = u"0f8fad5b-d9cb-469f-a165-70867728950e"_s;
} // namespace

class TestSyncDirtyTracker : public QObject {
    Q_OBJECT

    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<LocalCacheDatabase> cache;

    std::unique_ptr<SyncDirtyTracker> tracker() const
    {
        return std::make_unique<SyncDirtyTracker>(defaults.get(), cache.get());
    }
    // The stored marks of a user, as "table/id kind [base]" lines.
    QStringList stored(const QString &user) const
    {
        QStringList lines;
        for (const LocalCacheDatabase::Mark &mark : cache->marks(user))
            lines.append(u"%1/%2 %3%4"_s.arg(mark.table, mark.id.left(8))
                    .arg(int(mark.kind))
                    .arg(mark.base ? u" "_s + QString::fromUtf8(*mark.base) : QString()));
        lines.sort();
        return lines;
    }
    static QSet<QString> set(std::initializer_list<QString> ids) { return QSet<QString>(ids); }

private slots:
    void init()
    {
        defaults = UserDefaults::inMemory();
        cache = LocalCacheDatabase::inMemory();
    }

    void marksAreRowsThatSurviveARestart()
    {
        auto first = tracker();
        first->markDirty(u"vessels"_s, {idA, idA});
        first->markDirty(u"vessels"_s, idB, QByteArray("{\"name\":\"Aurora\"}"));
        QCOMPARE(first->dirtyIDs(u"vessels"_s), set({textA, textB}));
        QCOMPARE(stored(u"local"_s),
            QStringList({u"vessels/0f8fad5b 1 {\"name\":\"Aurora\"}"_s, u"vessels/6f9619ff 1"_s}));

        auto reloaded = tracker();
        QCOMPARE(reloaded->dirtyIDs(u"vessels"_s), set({textA, textB}));
        QCOMPARE(reloaded->base(u"vessels"_s, idB), QByteArray("{\"name\":\"Aurora\"}"));
        QVERIFY(!reloaded->base(u"vessels"_s, idA));
        QVERIFY(reloaded->dirtyIDs(u"equipment"_s).isEmpty());
    }

    // The base is the record as the server last had it: a second edit keeps the first base, a
    // cleared mark takes its base with it, and a merge moves it.
    void aBaseIsKeptUntilTheMarkGoes()
    {
        auto marks = tracker();
        marks->markDirty(u"tasks"_s, idA, QByteArray("first"));
        marks->markDirty(u"tasks"_s, idA, QByteArray("second"));
        QCOMPARE(marks->base(u"tasks"_s, idA), QByteArray("first"));
        marks->setBase(u"tasks"_s, idA, QByteArray("pulled"));
        QCOMPARE(tracker()->base(u"tasks"_s, idA), QByteArray("pulled"));

        marks->clearDirty(u"tasks"_s, {idA});
        QVERIFY(!marks->base(u"tasks"_s, idA));
        QVERIFY(stored(u"local"_s).isEmpty());
        marks->setBase(u"tasks"_s, idA, QByteArray("ignored")); // not dirty: no base
        QVERIFY(!marks->base(u"tasks"_s, idA));

        // Created here: no base, and a later edit does not give it one.
        marks->markDirty(u"tasks"_s, {idB});
        marks->markDirty(u"tasks"_s, idB, QByteArray("edited"));
        QVERIFY(!marks->base(u"tasks"_s, idB));
    }

    void deletionsAreRecordedBesideTheMarks()
    {
        defaults->setString(u"sb_user_id"_s, u"u1"_s);
        auto marks = tracker();
        marks->markDirty(u"equipment"_s, idA, QByteArray("base"));
        marks->markDirty(u"equipment"_s, {idB});
        marks->markDeleted(u"equipment"_s, {idA});
        QCOMPARE(marks->deletedIds(u"equipment"_s), set({textA}));
        QCOMPARE(marks->dirtyIDs(u"equipment"_s), set({textB})); // nothing left to push
        QCOMPARE(stored(u"u1"_s), QStringList({u"equipment/0f8fad5b 1"_s, u"equipment/6f9619ff 2"_s}));

        auto reloaded = tracker();
        QCOMPARE(reloaded->deletedIds(u"equipment"_s), set({textA}));
        // Restored under its old id: pushed again whole (the server may have deleted it).
        reloaded->markDirty(u"equipment"_s, idA, QByteArray("base"));
        QVERIFY(reloaded->deletedIds(u"equipment"_s).isEmpty());
        QVERIFY(!reloaded->base(u"equipment"_s, idA));

        reloaded->markDeleted(u"equipment"_s, {idB});
        reloaded->clearDeleted(u"equipment"_s, {idB});
        QVERIFY(reloaded->deletedIds(u"equipment"_s).isEmpty());
        QCOMPARE(stored(u"u1"_s), QStringList({u"equipment/6f9619ff 1"_s}));
    }

    void marksFollowTheSignedInUser()
    {
        auto marks = tracker();
        defaults->setString(u"sb_user_id"_s, u"User-A"_s);
        marks->load();
        marks->markDirty(u"vessels"_s, {idA});

        defaults->setString(u"sb_user_id"_s, u"user-b"_s);
        marks->load();
        QVERIFY(marks->dirtyIDs(u"vessels"_s).isEmpty());
        marks->markDirty(u"vessels"_s, {idB});

        defaults->setString(u"sb_user_id"_s, u"User-A"_s);
        marks->load();
        QCOMPARE(marks->dirtyIDs(u"vessels"_s), set({textA}));
        QCOMPARE(stored(u"user-b"_s), QStringList({u"vessels/0f8fad5b 1"_s}));
    }

    // While deferred, marks wait for the store's save, which writes them with its records.
    void deferredMarksWaitForTheSave()
    {
        auto marks = tracker();
        marks->setDeferred(true);
        marks->markDirty(u"tasks"_s, {idA});
        marks->markDeleted(u"tasks"_s, {idB});
        QVERIFY(stored(u"local"_s).isEmpty());
        const QList<LocalCacheDatabase::Mark> unsaved = marks->takeUnsaved();
        QCOMPARE(unsaved.size(), 2);
        QVERIFY(cache->apply({}, unsaved));
        marks->setDeferred(false);
        QCOMPARE(stored(u"local"_s), QStringList({u"tasks/0f8fad5b 2"_s, u"tasks/6f9619ff 1"_s}));
    }

    // Marks of the older form (one JSON object per kind in the defaults) move to rows once.
    void olderMarksMoveOver()
    {
        defaults->setString(u"sb_user_id"_s, u"u1"_s);
        defaults->setData(u"u1_dirtyTracker"_s, R"({"vessels":["6F9619FF-8B86-D011-B42D-00C04FC964FF"],"tasks":[]})");
        defaults->setData(u"u1_deletedTracker"_s, R"({"equipment":["0f8fad5b-d9cb-469f-a165-70867728950e"]})");
        auto marks = tracker();
        QCOMPARE(marks->dirtyIDs(u"vessels"_s), set({textA}));
        QCOMPARE(marks->deletedIds(u"equipment"_s), set({textB}));
        QVERIFY(!defaults->contains(u"u1_dirtyTracker"_s));
        QVERIFY(!defaults->contains(u"u1_deletedTracker"_s));
        QCOMPARE(stored(u"u1"_s), QStringList({u"equipment/0f8fad5b 2"_s, u"vessels/6f9619ff 1"_s}));
    }

    void unreadableOlderMarksAreKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("{vessels");
        QTest::newRow("an array") << QByteArray(R"(["a"])");
        QTest::newRow("ids not texts") << QByteArray(R"({"vessels":[1]})");
        QTest::newRow("table not an array") << QByteArray(R"({"vessels":"a"})");
    }
    void unreadableOlderMarksAreKept()
    {
        QFETCH(QByteArray, bytes);
        defaults->setData(u"local_dirtyTracker"_s, bytes);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"unreadable data under local_dirtyTracker"_s));
        auto marks = tracker();
        QVERIFY(marks->sets().isEmpty());
        QCOMPARE(defaults->data(u"local_dirtyTracker.unreadable"_s).value(), bytes);
        QVERIFY(!defaults->contains(u"local_dirtyTracker"_s));
    }

    // Staged stamps lie over the stored ones until they are written with their records' save, and
    // so do those of a save on its way; a save that failed puts them back under whatever was staged
    // since, and a change of user drops them.
    // A mark made while the writer has a save in hand goes behind it, written when it is: the
    // window does not wait for that save to end. A mark made when the writer is idle is written at
    // once, as before.
    void aMarkNeverWaitsForTheSaveInHand()
    {
        auto marks = tracker();
        std::promise<void> release;
        std::shared_future<void> held = release.get_future().share();
        LocalCacheDatabase::Save slow;
        slow.writes.append([held] {
            held.wait();
            return LocalCacheDatabase::Write {u"local_logs"_s, true, {}, {{0, "{}"}}};
        });
        cache->applyLater(std::move(slow), {});
        QVERIFY(cache->isWriting());
        std::atomic<bool> released = false;
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            released = true;
            release.set_value();
        });
        marks->markDirty(u"tasks"_s, {idA});
        const bool waited = released;
        releaser.join();
        QVERIFY(!waited);
        cache->finishWrites();
        QVERIFY(!cache->isWriting());
        QCOMPARE(stored(u"local"_s), QStringList({u"tasks/6f9619ff 1"_s}));

        marks->markDirty(u"tasks"_s, {idB});
        QCOMPARE(stored(u"local"_s), QStringList({u"tasks/0f8fad5b 1"_s, u"tasks/6f9619ff 1"_s}));
    }

    void stagedStampsWaitForASave()
    {
        auto marks = tracker();
        const QString user = marks->userPart();
        QVERIFY(cache->writeStamps(user, u"t"_s, {{u"a"_s, u"1"_s}, {u"b"_s, u"1"_s}}));
        marks->stageStamps(u"t"_s, {{u"a"_s, u"2"_s}, {u"b"_s, QString()}, {u"c"_s, u"2"_s}}, false);
        const QHash<QString, QString> expected {{u"a"_s, u"2"_s}, {u"c"_s, u"2"_s}};
        QCOMPARE(marks->stagedStamps(u"t"_s).over(cache->stamps(user, u"t"_s)), expected);
        QCOMPARE(cache->stamps(user, u"t"_s).value(u"a"_s), u"1"_s); // nothing written yet

        QVERIFY(marks->takeStagedStamps({u"t"_s}).isEmpty()); // kept back for a table not saved
        QList<LocalCacheDatabase::StampWrite> taken = marks->takeStagedStamps();
        QCOMPARE(taken.size(), 1);
        QVERIFY(marks->stagedStamps(u"t"_s).isEmpty());
        // The records' save failed; meanwhile "c" was staged again.
        marks->stageStamps(u"t"_s, {{u"c"_s, u"3"_s}}, false);
        marks->restoreStagedStamps(taken);
        // Taken by the next save: read from memory while it is on its way.
        taken = marks->takeStagedStamps();
        const quint64 save = marks->stampsSaving(taken);
        QVERIFY(marks->hasStampsSaving());
        QCOMPARE(marks->stagedStamps(u"t"_s).over(cache->stamps(user, u"t"_s)),
            (QHash<QString, QString> {{u"a"_s, u"2"_s}, {u"c"_s, u"3"_s}}));
        QVERIFY(cache->apply({}, {}, taken));
        marks->stampsSaveEnded(save);
        QVERIFY(!marks->hasStampsSaving());
        QCOMPARE(cache->stamps(user, u"t"_s), (QHash<QString, QString> {{u"a"_s, u"2"_s}, {u"c"_s, u"3"_s}}));

        // A table forgotten whole, then a failed save of that: a later staging stays on top, over
        // stamps of a save on its way.
        const quint64 onItsWay = marks->stampsSaving({{user, u"t"_s, false, {{u"f"_s, u"6"_s}}}});
        marks->stageStamps(u"t"_s, {{u"d"_s, u"4"_s}}, true);
        taken = marks->takeStagedStamps();
        marks->stageStamps(u"t"_s, {{u"e"_s, u"5"_s}}, false);
        marks->restoreStagedStamps(taken);
        QCOMPARE(marks->stagedStamps(u"t"_s).over(cache->stamps(user, u"t"_s)),
            (QHash<QString, QString> {{u"d"_s, u"4"_s}, {u"e"_s, u"5"_s}}));
        marks->stampsSaveEnded(onItsWay);
        QVERIFY(cache->apply({}, {}, marks->takeStagedStamps()));
        QCOMPARE(cache->stamps(user, u"t"_s), (QHash<QString, QString> {{u"d"_s, u"4"_s}, {u"e"_s, u"5"_s}}));

        // A change of user drops what is staged; the stamps of a save on its way are its user's,
        // not the new user's to read.
        marks->stageStamps(u"t"_s, {{u"g"_s, u"7"_s}}, false);
        const quint64 earlier = marks->stampsSaving({{user, u"t"_s, false, {{u"h"_s, u"8"_s}}}});
        defaults->setString(u"sb_user_id"_s, u"someone-else"_s);
        marks->load();
        QVERIFY(marks->stagedStamps(u"t"_s).isEmpty());
        QVERIFY(marks->takeStagedStamps().isEmpty());
        marks->stampsSaveEnded(earlier);
        QVERIFY(!marks->hasStampsSaving());
    }

    void markChangedMarksNewAndEditedRecordsWithTheirBase()
    {
        auto marks = tracker();
        ISMCheckDefinition a, b, c;
        a.title = u"a"_s;
        b.title = u"b"_s;
        c.title = u"c"_s;
        const QList<ISMCheckDefinition> before {a, b};

        marks->markChanged(u"t"_s, before, QList<ISMCheckDefinition> {b, a}); // reordered only
        marks->markChanged(u"t"_s, before, QList<ISMCheckDefinition> {a}); // removed only
        QVERIFY(marks->dirtyIDs(u"t"_s).isEmpty());

        ISMCheckDefinition editedB = b;
        editedB.intervalDays = 7;
        marks->markChanged(u"t"_s, before, QList<ISMCheckDefinition> {a, editedB, c});
        QCOMPARE(marks->dirtyIDs(u"t"_s), set({SyncDirtyTracker::idText(b.id), SyncDirtyTracker::idText(c.id)}));
        QCOMPARE(marks->base(u"t"_s, b.id), encodeJSON(b));
        QVERIFY(!marks->base(u"t"_s, c.id));
    }
};

QTEST_GUILESS_MAIN(TestSyncDirtyTracker)
#include "tst_sync_dirty_tracker.moc"
