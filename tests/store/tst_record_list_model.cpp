// The record list model: row-level signals a view can follow, the id index, the local-copy rows it
// writes, and — through the store — marks for exactly the records that changed.

#include "StoreFixture.h"

#include "model/RowsById.h"
#include "store/RecordListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
MaintenanceTask task(const QString &title)
{
    MaintenanceTask t;
    t.title = title;
    return t;
}
QStringList titles(const RecordListModel<MaintenanceTask> &model)
{
    QStringList result;
    for (const MaintenanceTask &t : model.items())
        result.append(t.title);
    return result;
}
// `list` edited as the letters of `edits` say (see assignKeepsTheIndexRight_data); the ids of the
// records taken out go to `removing`.
QList<MaintenanceTask> edited(
    const QList<MaintenanceTask> &list, const QString &edits, QList<QUuid> *removing = nullptr)
{
    QList<MaintenanceTask> next = list;
    // Removals by place in the original list, from the last, so that places stay put.
    QList<int> places;
    for (const QString &edit : edits.split(u' ')) {
        if (edit.startsWith(u'r'))
            places.append(edit.mid(1).toInt());
    }
    std::sort(places.begin(), places.end(), std::greater<>());
    QList<QUuid> removed;
    for (int place : places) {
        removed.append(next[place].id);
        next.removeAt(place);
    }
    for (const QString &edit : edits.split(u' ')) {
        if (edit == u"a"_s)
            next.append(task(u"new %1"_s.arg(next.size())));
        else if (edit == u"i"_s)
            next.prepend(task(u"front"_s));
        else if (edit == u"m"_s)
            next.move(next.size() - 1, 0);
        else if (edit == u"d"_s)
            next.append(next.first());
        else if (edit.startsWith(u'c'))
            next[edit.mid(1).toInt()].notes = u"changed"_s;
        else if (edit == u"x"_s) {
            for (const MaintenanceTask &t : std::as_const(next))
                removed.append(t.id);
            next.clear();
        }
    }
    if (removing)
        *removing = removed;
    return next;
}
} // namespace

class TestRecordListModel : public QObject {
    Q_OBJECT

private slots:
    void editsSignalTheRowsTheyTouch()
    {
        RecordListModel<MaintenanceTask> model({u"maintenance_tasks"_s, u"_tasks"_s, true});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        const MaintenanceTask a = task(u"A"_s), b = task(u"B"_s), c = task(u"C"_s);
        model.add(a);
        model.add(b);
        model.add(c);
        QCOMPARE(inserted.size(), 3);
        QCOMPARE(inserted.last().at(1).toInt(), 2);
        QCOMPARE(model.rowOf(b.id), 1);
        QCOMPARE(model.find(c.id)->title, u"C"_s);
        QCOMPARE(model.index(1).data(RecordListModelBase::IdRole).value<QUuid>(), b.id);
        QCOMPARE(model.index(1).data(Qt::DisplayRole).toString(), u"B"_s);

        MaintenanceTask renamed = b;
        renamed.title = u"B2"_s;
        QVERIFY(model.update(renamed));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.last().at(0).toModelIndex().row(), 1);
        QVERIFY(model.update(renamed)); // unchanged: no signal
        QCOMPARE(changed.size(), 1);
        QVERIFY(model.modify(c.id, [](MaintenanceTask &t) { t.notes = u"n"_s; }));
        QCOMPARE(changed.last().at(0).toModelIndex().row(), 2);
        QVERIFY(!model.update(task(u"unknown"_s)));

        QVERIFY(model.remove(a.id));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(model.rowOf(renamed.id), 0);
        QCOMPARE(model.rowOf(a.id), -1);
        QCOMPARE(reset.size(), 0);
    }

    // A whole new list (a pull) keeps the rows views show: removals, a move, insertions and changed
    // rows arrive as such, and a persistent index follows its record.
    void assignWorksOutTheRowChanges()
    {
        RecordListModel<MaintenanceTask> model({u"maintenance_tasks"_s, u"_tasks"_s, true});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<MaintenanceTask> list;
        for (const QString &title : {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s})
            list.append(task(title));
        model.assign(list);
        const QPersistentModelIndex followD(model.index(3));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        QList<MaintenanceTask> next {list[3], list[0], task(u"F"_s), list[2], list[4]}; // B gone, D moved
        next[3].notes = u"edited"_s;
        model.assign(next);
        QCOMPARE(titles(model), QStringList({u"D"_s, u"A"_s, u"F"_s, u"C"_s, u"E"_s}));
        QCOMPARE(reset.size(), 0);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.last().at(0).toModelIndex().row(), 3);
        QCOMPARE(followD.row(), 0);
        QCOMPARE(model.rowOf(list[4].id), 4);
    }

    // The usual pull: records changed in place and new ones after the rest. A view reading the new
    // rows as they arrive finds them, the changed row is told as such, and the change names the
    // new and changed records with the changed one's previous version.
    void assignAppendsNewRecordsAtTheEnd()
    {
        RecordListModel<MaintenanceTask> model({u"maintenance_tasks"_s, u"_tasks"_s, true});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<MaintenanceTask> list {task(u"A"_s), task(u"B"_s), task(u"C"_s)};
        model.assign(list);
        RecordListModel<MaintenanceTask>::Change change;
        model.setChangeHook([&](const RecordListModel<MaintenanceTask>::Change &c) { change = c; });
        QStringList seenOnInsert;
        connect(&model, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex &, int first, int last) {
            for (int row = first; row <= last; ++row)
                seenOnInsert.append(model.index(row).data(Qt::DisplayRole).toString());
        });
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        QList<MaintenanceTask> next = list;
        next[1].title = u"B2"_s;
        next.append({task(u"D"_s), task(u"E"_s)});
        model.assign(next);
        QCOMPARE(titles(model), QStringList({u"A"_s, u"B2"_s, u"C"_s, u"D"_s, u"E"_s}));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.last().at(1).toInt(), 3);
        QCOMPARE(inserted.last().at(2).toInt(), 4);
        QCOMPARE(seenOnInsert, QStringList({u"D"_s, u"E"_s}));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.last().at(0).toModelIndex().row(), 1);
        QCOMPARE(change.changed, QList<QUuid>({next[3].id, next[4].id, next[1].id}));
        QCOMPARE(change.previousOfChanged.size(), 1);
        QCOMPARE(change.previousOfChanged.first().title, u"B"_s);
        QCOMPARE(model.rowOf(next[4].id), 4);
        QCOMPARE(model.find(next[1].id)->title, u"B2"_s);
    }

    // A record that is there twice (damaged data) keeps its rows in order, and a copy that goes is
    // not reported as a removed record while the other stays.
    void assignMatchesRecordsThatAreThereTwice()
    {
        RecordListModel<MaintenanceTask> model({u"maintenance_tasks"_s, u"_tasks"_s, true});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const MaintenanceTask a = task(u"A"_s), b = task(u"B"_s), c = task(u"C"_s);
        MaintenanceTask aAgain = a;
        aAgain.title = u"A again"_s;
        model.assign({b, a, c, aAgain});
        QList<QUuid> removedIDs;
        model.setChangeHook([&](const RecordListModel<MaintenanceTask>::Change &change) { removedIDs = change.removed; });
        MaintenanceTask aEdited = aAgain;
        aEdited.notes = u"edited"_s;
        model.assign({b, a, aEdited}); // C gone, the second A edited
        QCOMPARE(titles(model), QStringList({u"B"_s, u"A"_s, u"A again"_s}));
        QCOMPARE(removedIDs, QList<QUuid>({c.id}));
        model.assign({a, b}); // one A gone: its id stays
        QCOMPARE(titles(model), QStringList({u"A"_s, u"B"_s}));
        QVERIFY(removedIDs.isEmpty());
    }

    // After any new list the rows, the index by id and the reported removals agree with the list:
    // the first record of an id is the one found, and only ids the list no longer holds are removed.
    void assignKeepsTheIndexRight_data()
    {
        QTest::addColumn<QString>("edits");
        // Letters edit a list of twelve records: r removes the record at that place, a appends a
        // new one, i inserts a new one at the front, m moves the last record to the front, d
        // appends a second copy of the first record, c changes the record at the place.
        QTest::newRow("removed here and there, new at the end") << u"r3 r7 r10 a a"_s;
        QTest::newRow("removed only") << u"r0 r11"_s;
        QTest::newRow("new at the end only") << u"a a a"_s;
        QTest::newRow("changed in place") << u"c2 c5"_s;
        QTest::newRow("new at the front") << u"i r4"_s;
        QTest::newRow("moved") << u"m r2 a"_s;
        QTest::newRow("an id twice") << u"d r5 a"_s;
        QTest::newRow("everything removed") << u"x"_s;
        QTest::newRow("everything replaced by new records") << u"x a a a"_s;
        QTest::newRow("everything replaced, a new id twice") << u"x a a d"_s;
    }
    void assignKeepsTheIndexRight()
    {
        QFETCH(QString, edits);
        RecordListModel<MaintenanceTask> model({u"maintenance_tasks"_s, u"_tasks"_s, true});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<MaintenanceTask> list;
        for (int i = 0; i < 12; ++i)
            list.append(task(u"T%1"_s.arg(i)));
        model.assign(list);
        QList<QUuid> removing;
        const QList<MaintenanceTask> next = edited(list, edits, &removing);
        QList<QUuid> removed;
        model.setChangeHook([&](const RecordListModel<MaintenanceTask>::Change &c) { removed = c.removed; });
        model.assign(next);

        QCOMPARE(model.count(), next.size());
        for (qsizetype row = 0; row < next.size(); ++row) {
            QCOMPARE(model.at(row).id, next[row].id);
            QCOMPARE(model.at(row).notes, next[row].notes);
            const qsizetype first = std::find_if(next.cbegin(), next.cend(),
                                        [&](const MaintenanceTask &t) { return t.id == next[row].id; })
                - next.cbegin();
            QCOMPARE(model.rowOf(next[row].id), first);
            QCOMPARE(model.find(next[row].id), &model.at(first));
        }
        std::sort(removing.begin(), removing.end());
        std::sort(removed.begin(), removed.end());
        QCOMPARE(removed, removing);
        for (const QUuid &id : std::as_const(removing))
            QCOMPARE(model.rowOf(id), -1);

        // A second list built on this one finds the same rows.
        QList<MaintenanceTask> again = next;
        if (!again.isEmpty())
            again.removeAt(again.size() / 2);
        model.assign(again);
        for (qsizetype row = 0; row < again.size(); ++row)
            QCOMPARE(model.at(row).id, again[row].id);
    }

    // A pull given as changes (rows kept as they are, fresh records for the rest) comes out exactly
    // as the whole list would: the same rows, index, signals to views, reported change and rows to
    // write. A list that holds an id twice takes the whole-list way.
    void assignChangesActsAsAssign_data() { assignKeepsTheIndexRight_data(); }
    void assignChangesActsAsAssign()
    {
        QFETCH(QString, edits);
        using Model = RecordListModel<MaintenanceTask>;
        const CollectionSpec spec {u"maintenance_tasks"_s, u"_tasks"_s, true};
        Model whole(spec), changes(spec);
        QAbstractItemModelTester wholeTester(&whole, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester changesTester(&changes, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<MaintenanceTask> list;
        for (int i = 0; i < 12; ++i)
            list.append(task(u"T%1"_s.arg(i)));
        for (Model *model : {&whole, &changes}) {
            model->assign(list);
            model->takeWrite(u"u_tasks"_s);
        }
        const QList<MaintenanceTask> next = edited(list, edits);
        // As the sync merge hands it over: a record as it stands keeps its row, any other is fresh.
        QList<qsizetype> order;
        QList<MaintenanceTask> fresh;
        QSet<qsizetype> keptRows;
        for (const MaintenanceTask &record : std::as_const(next)) {
            const qsizetype row = changes.rowOf(record.id);
            if (row >= 0 && !keptRows.contains(row) && changes.at(row) == record) {
                keptRows.insert(row);
                order.append(row);
            } else {
                fresh.append(record);
                order.append(-fresh.size());
            }
        }

        const auto watch = [](Model &model, QStringList &log) {
            connect(&model, &QAbstractItemModel::rowsRemoved, &model, [&log](const QModelIndex &, int first, int last) {
                log.append(u"removed %1-%2"_s.arg(first).arg(last));
            });
            connect(
                &model, &QAbstractItemModel::rowsInserted, &model, [&log](const QModelIndex &, int first, int last) {
                    log.append(u"inserted %1-%2"_s.arg(first).arg(last));
                });
            connect(
                &model, &QAbstractItemModel::dataChanged, &model, [&log](const QModelIndex &a, const QModelIndex &b) {
                    log.append(u"changed %1-%2"_s.arg(a.row()).arg(b.row()));
                });
            connect(&model, &QAbstractItemModel::layoutChanged, &model, [&log] { log.append(u"layout"_s); });
            model.setChangeHook([&log](const Model::Change &change) {
                QStringList previous;
                for (const MaintenanceTask &t : change.previousOfChanged)
                    previous.append(t.title + u'/' + t.notes);
                log.append(u"change %1 removed %2 previous %3 reordered %4"_s.arg(change.changed.size())
                               .arg(change.removed.size())
                               .arg(previous.join(u','))
                               .arg(change.reordered));
                for (const QUuid &id : change.changed)
                    log.append(id.toString());
                for (const QUuid &id : change.removed)
                    log.append(id.toString());
            });
        };
        // A new list of fresh records alone comes with its index, as a first pull's does.
        bool asTheyStand = !fresh.isEmpty();
        for (qsizetype k = 0; k < order.size(); ++k)
            asTheyStand = asTheyStand && order[k] == -1 - k;
        const QHash<QUuid, qsizetype> freshIndex = asTheyStand ? rowsById(fresh) : QHash<QUuid, qsizetype>();
        QStringList wholeLog, changesLog;
        watch(whole, wholeLog);
        watch(changes, changesLog);
        whole.assign(next);
        changes.assignChanges(order, fresh, freshIndex);

        QCOMPARE(changesLog, wholeLog);
        QCOMPARE(changes.count(), next.size());
        for (qsizetype row = 0; row < next.size(); ++row) {
            QCOMPARE(changes.at(row), next[row]);
            QCOMPARE(changes.rowOf(next[row].id), whole.rowOf(next[row].id));
        }
        for (const MaintenanceTask &t : std::as_const(list))
            QCOMPARE(changes.rowOf(t.id), whole.rowOf(t.id));
        QCOMPARE(changes.holdsEachIdOnce(), whole.holdsEachIdOnce());
        const auto written = [](const Model &model) {
            const std::optional<Model::PendingWrite> pending = model.pendingWrite(u"u_tasks"_s);
            QStringList rows;
            if (!pending)
                return rows;
            const LocalCacheDatabase::Write write = pending->make();
            rows.append(u"all %1"_s.arg(write.replaceAll));
            QList<qint64> deletes = write.deletes;
            std::sort(deletes.begin(), deletes.end());
            for (qint64 slot : deletes)
                rows.append(u"delete %1"_s.arg(slot));
            QList<LocalCacheDatabase::Row> upserts = write.upserts;
            std::sort(upserts.begin(), upserts.end(), [](const auto &x, const auto &y) { return x.slot < y.slot; });
            for (const LocalCacheDatabase::Row &row : upserts)
                rows.append(u"%1 %2"_s.arg(row.slot).arg(QString::fromUtf8(row.json)));
            return rows;
        };
        QCOMPARE(written(changes), written(whole));
    }

    // Edits reach the local copy one row at a time; a new order rewrites the collection. A write
    // that did not reach the copy is pending again, unless the collection was loaded afresh since.
    void localCopyRowsFollowTheRecords()
    {
        RecordListModel<MaintenanceTask> model({u"maintenance_tasks"_s, u"_tasks"_s, true});
        model.setStored({}, {}, u"k"_s);
        const MaintenanceTask a = task(u"A"_s), b = task(u"B"_s);
        model.add(a);
        model.add(b);
        auto taken = model.takeWrite(u"k"_s);
        QVERIFY(taken && !taken->rows.replaceAll);
        QCOMPARE(taken->make().upserts.size(), 2);
        QVERIFY(!model.pendingWrite(u"k"_s));

        // Encoded from the records as they stood when taken, whatever happened to them since.
        model.modify(b.id, [](MaintenanceTask &t) { t.title = u"B2"_s; });
        taken = model.takeWrite(u"k"_s);
        model.modify(b.id, [](MaintenanceTask &t) { t.title = u"B3"_s; });
        LocalCacheDatabase::Write write = taken->make();
        QCOMPARE(write.upserts.size(), 1);
        QCOMPARE(write.upserts.first().slot, 2);
        QVERIFY(write.upserts.first().json.contains("\"B2\""));

        // That write failed: its row is pending again beside the later edit's, and written as it is now.
        model.restoreWrite(taken->rows);
        taken = model.takeWrite(u"k"_s);
        write = taken->make();
        QCOMPARE(write.upserts.size(), 1);
        QVERIFY(write.upserts.first().json.contains("\"B3\""));

        model.remove(a.id);
        taken = model.takeWrite(u"k"_s);
        write = taken->make();
        QCOMPARE(write.deletes, QList<qint64>({1}));
        QVERIFY(write.upserts.isEmpty());
        // A failed delete is pending again; a failed write of an earlier load is not.
        model.restoreWrite(taken->rows);
        QCOMPARE(model.pendingWrite(u"k"_s)->rows.deletes, QList<qint64>({1}));
        model.setStored({b}, {2}, u"k"_s);
        model.restoreWrite(taken->rows);
        QVERIFY(!model.pendingWrite(u"k"_s));

        model.add(task(u"first"_s), 0);
        QVERIFY(model.pendingWrite(u"k"_s)->rows.replaceAll);
        QVERIFY(model.pendingWrite(u"other user"_s)->rows.replaceAll);
    }

    // Through the store: one edit marks that record with its previous version as the base, writes
    // one row, and leaves every other record unmarked.
    void aStoreEditMarksExactlyThatRecord()
    {
        StoreFixture f;
        const Vessel vessel = f.addVessel();
        QList<MaintenanceTask> tasks;
        for (int i = 0; i < 5; ++i) {
            MaintenanceTask t = task(u"Task %1"_s.arg(i));
            t.vesselID = vessel.id;
            tasks.append(t);
        }
        f.store->setTasks(tasks);
        const QString table = u"maintenance_tasks"_s;
        f.tracker->clearDirty(table, {tasks[0].id, tasks[1].id, tasks[2].id, tasks[3].id, tasks[4].id});

        MaintenanceTask edited = tasks[2];
        edited.notes = u"checked"_s;
        f.store->updateTask(edited);
        QCOMPARE(f.tracker->dirtyIDs(table), QSet<QString>({SyncDirtyTracker::idText(tasks[2].id)}));
        QCOMPARE(f.tracker->base(table, tasks[2].id), encodeJSON(tasks[2]));
        QCOMPARE(f.store->collection<MaintenanceTask>().find(tasks[2].id)->notes, u"checked"_s);

        // The row and its mark are in the local copy: a restart sees both.
        f.tracker = std::make_unique<SyncDirtyTracker>(f.defaults.get(), f.cache.get());
        f.makeStore();
        QCOMPARE(f.store->collection<MaintenanceTask>().find(tasks[2].id)->notes, u"checked"_s);
        QCOMPARE(f.tracker->base(table, tasks[2].id), encodeJSON(tasks[2]));
    }
};

QTEST_MAIN(TestRecordListModel)
#include "tst_record_list_model.moc"
