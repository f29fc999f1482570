#include "cloud/sync/SyncDirtyTracker.h"

#include "model/ISMCheckDefinition.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <memory>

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

    QJsonObject stored(const QString &key) const
    {
        return QJsonDocument::fromJson(defaults->data(key).value_or(QByteArray())).object();
    }
    static QSet<QString> set(std::initializer_list<QString> ids) { return QSet<QString>(ids); }

private slots:
    void init() { defaults = UserDefaults::inMemory(); }

    void marksLowerCaseOnceAndPersist()
    {
        SyncDirtyTracker tracker(defaults.get());
        tracker.markDirty(u"vessels"_s, {idA, idA});
        tracker.markDirty(u"vessels"_s, {idA, idB});
        QCOMPARE(tracker.dirtyIDs(u"vessels"_s), set({textA, textB}));
        QCOMPARE(SyncDirtyTracker::idText(idA), textA);

        const QJsonObject json = stored(u"local_dirtyTracker"_s);
        QCOMPARE(json.keys(), QStringList({u"vessels"_s}));
        QCOMPARE(json.value("vessels"_L1).toArray().size(), 2);

        SyncDirtyTracker reloaded(defaults.get());
        QCOMPARE(reloaded.dirtyIDs(u"vessels"_s), set({textA, textB}));
        QVERIFY(reloaded.dirtyIDs(u"equipment"_s).isEmpty());
    }

    void emptyListsWriteNothing()
    {
        SyncDirtyTracker tracker(defaults.get());
        tracker.markDirty(u"vessels"_s, {});
        tracker.clearDirty(u"vessels"_s, {idA}); // table never marked
        QVERIFY(!defaults->contains(u"local_dirtyTracker"_s));
        QVERIFY(tracker.sets().isEmpty());

        tracker.markDirty(u"vessels"_s, {idA});
        defaults->setData(u"local_dirtyTracker"_s, "sentinel");
        tracker.clearDirty(u"vessels"_s, {});
        QCOMPARE(defaults->data(u"local_dirtyTracker"_s).value(), QByteArray("sentinel"));
    }

    void clearingKeepsTheTable()
    {
        SyncDirtyTracker tracker(defaults.get());
        tracker.markDirty(u"tasks"_s, {idA, idB});
        defaults->setData(u"local_dirtyTracker"_s, "sentinel");
        tracker.clearDirty(u"tasks"_s, {QUuid::createUuid()}); // not marked: still rewritten
        QCOMPARE(tracker.dirtyIDs(u"tasks"_s), set({textA, textB}));
        QCOMPARE(stored(u"local_dirtyTracker"_s).value("tasks"_L1).toArray().size(), 2);

        tracker.clearDirty(u"tasks"_s, {idA, idB});
        QVERIFY(tracker.sets().contains(u"tasks"_s));
        QVERIFY(tracker.dirtyIDs(u"tasks"_s).isEmpty());
        const QJsonObject json = stored(u"local_dirtyTracker"_s);
        QVERIFY(json.value("tasks"_L1).isArray());
        QVERIFY(json.value("tasks"_L1).toArray().isEmpty());
    }

    void keyFollowsTheSignedInUser()
    {
        SyncDirtyTracker tracker(defaults.get());
        QCOMPARE(tracker.storageKey(), u"local_dirtyTracker"_s);

        defaults->setString(u"sb_user_id"_s, u"User-A"_s);
        QCOMPARE(tracker.storageKey(), u"User-A_dirtyTracker"_s);
        tracker.load();
        tracker.markDirty(u"vessels"_s, {idA});

        defaults->setString(u"sb_user_id"_s, u"user-b"_s);
        tracker.load();
        QVERIFY(tracker.dirtyIDs(u"vessels"_s).isEmpty());
        tracker.markDirty(u"vessels"_s, {idB});
        QCOMPARE(stored(u"User-A_dirtyTracker"_s).value("vessels"_L1).toArray(), QJsonArray({textA}));

        defaults->setString(u"sb_user_id"_s, u"User-A"_s);
        tracker.load();
        QCOMPARE(tracker.dirtyIDs(u"vessels"_s), set({textA}));

        defaults->remove(u"sb_user_id"_s);
        tracker.save(); // signed out: what is in memory goes under "local"
        QCOMPARE(stored(u"local_dirtyTracker"_s).value("vessels"_L1).toArray(), QJsonArray({textA}));
        QVERIFY(!defaults->contains(u"_dirtyTracker"_s));
    }

    void storedIdsAreTakenAsStored()
    {
        defaults->setData(u"local_dirtyTracker"_s, R"({"vessels":["ABC","ABC","def"],"tasks":[]})");
        SyncDirtyTracker tracker(defaults.get());
        QCOMPARE(tracker.dirtyIDs(u"vessels"_s), set({u"ABC"_s, u"def"_s}));
        QVERIFY(tracker.sets().contains(u"tasks"_s));
    }

    void unreadableMarksAreKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("{vessels");
        QTest::newRow("an array") << QByteArray(R"(["a"])");
        QTest::newRow("ids not texts") << QByteArray(R"({"vessels":[1]})");
        QTest::newRow("table not an array") << QByteArray(R"({"vessels":"a"})");
    }
    void unreadableMarksAreKept()
    {
        QFETCH(QByteArray, bytes);
        defaults->setData(u"local_dirtyTracker"_s, bytes);
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(
                u"unreadable data under local_dirtyTracker .* kept under local_dirtyTracker.unreadable"_s));
        SyncDirtyTracker tracker(defaults.get());
        QVERIFY(tracker.sets().isEmpty());
        QCOMPARE(defaults->data(u"local_dirtyTracker.unreadable"_s).value(), bytes);

        tracker.clearDirty(u"vessels"_s, {idA});
        QCOMPARE(defaults->data(u"local_dirtyTracker"_s).value(), bytes);
        tracker.markDirty(u"vessels"_s, {idA});
        QCOMPARE(stored(u"local_dirtyTracker"_s).value("vessels"_L1).toArray(), QJsonArray({textA}));
        QCOMPARE(defaults->data(u"local_dirtyTracker.unreadable"_s).value(), bytes);
    }

    void deletionsAreRecordedBesideTheMarks()
    {
        defaults->setString(u"sb_user_id"_s, u"u1"_s);
        SyncDirtyTracker tracker(defaults.get());
        tracker.markDirty(u"equipment"_s, {idA, idB});
        tracker.markDeleted(u"equipment"_s, {idA});
        QCOMPARE(tracker.deletedIds(u"equipment"_s), set({textA}));
        QCOMPARE(tracker.dirtyIDs(u"equipment"_s), set({textB})); // nothing left to push
        QCOMPARE(stored(u"u1_deletedTracker"_s).value("equipment"_L1).toArray(), QJsonArray({textA}));
        QCOMPARE(stored(u"u1_dirtyTracker"_s).value("equipment"_L1).toArray(), QJsonArray({textB}));

        SyncDirtyTracker reloaded(defaults.get());
        QCOMPARE(reloaded.deletedIds(u"equipment"_s), set({textA}));

        // Restored under its old id: pushed again, no longer deleted.
        reloaded.markDirty(u"equipment"_s, {idA});
        QVERIFY(reloaded.deletedIds(u"equipment"_s).isEmpty());
        QVERIFY(stored(u"u1_deletedTracker"_s).value("equipment"_L1).toArray().isEmpty());

        reloaded.markDeleted(u"equipment"_s, {idB});
        reloaded.clearDeleted(u"equipment"_s, {idB});
        QVERIFY(reloaded.deletedIds(u"equipment"_s).isEmpty());
        QVERIFY(stored(u"u1_deletedTracker"_s).value("equipment"_L1).toArray().isEmpty());
    }

    void markChangedMarksNewAndEditedRecords()
    {
        SyncDirtyTracker tracker(defaults.get());
        ISMCheckDefinition a, b, c;
        a.title = u"a"_s;
        b.title = u"b"_s;
        c.title = u"c"_s;
        const QList<ISMCheckDefinition> before {a, b};

        tracker.markChanged<ISMCheckDefinition>(u"t"_s, {}, {});
        QVERIFY(!defaults->contains(u"local_dirtyTracker"_s));

        tracker.markChanged(u"t"_s, before, QList<ISMCheckDefinition> {b, a}); // reordered only
        tracker.markChanged(u"t"_s, before, QList<ISMCheckDefinition> {a}); // removed only
        QVERIFY(tracker.sets().isEmpty());

        ISMCheckDefinition editedB = b;
        editedB.intervalDays = 7;
        tracker.markChanged(u"t"_s, before, QList<ISMCheckDefinition> {a, editedB, c});
        QCOMPARE(tracker.dirtyIDs(u"t"_s), set({SyncDirtyTracker::idText(b.id), SyncDirtyTracker::idText(c.id)}));
    }

    void sharedTrackerIsReplaceable()
    {
        auto replacement = std::make_unique<SyncDirtyTracker>(defaults.get());
        SyncDirtyTracker *raw = replacement.get();
        SyncDirtyTracker::setShared(std::move(replacement));
        QCOMPARE(&SyncDirtyTracker::shared(), raw);
        SyncDirtyTracker::resetShared();
        QVERIFY(&SyncDirtyTracker::shared() != nullptr);
        QVERIFY(SyncDirtyTracker::shared().sets().isEmpty());
        SyncDirtyTracker::resetShared();
    }
};

QTEST_GUILESS_MAIN(TestSyncDirtyTracker)
#include "tst_sync_dirty_tracker.moc"
