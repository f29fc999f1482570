#include "features/tasks/TaskCardCounts.h"
#include "features/tasks/TaskListModels.h"
#include "store/RecordListModel.h"

#include "TaskListFixture.h"
#include "TaskTestData.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using FilterOption = AppViewModel::FilterOption;
using TaskTestData::titles;

namespace {

// The task list's model stack over a fixture's store, each model watched by a tester.
struct Stack {
    OpenTaskFilter open;
    TaskBucketFilter bucket;
    TaskOrderProxy order;
    std::unique_ptr<TaskSectionModel> sections;
    QList<std::shared_ptr<QAbstractItemModelTester>> testers;

    explicit Stack(AppViewModel &vm) : open(vm), bucket(vm)
    {
        bucket.setSourceModel(&open);
        order.setSourceModel(&bucket);
        order.setOrder(true, TaskSortField::due, true);
        sections = std::make_unique<TaskSectionModel>(vm.collection<MaintenanceTask>(), &order);
        for (QAbstractItemModel *model :
            {static_cast<QAbstractItemModel *>(&open), static_cast<QAbstractItemModel *>(&bucket),
                static_cast<QAbstractItemModel *>(&order), static_cast<QAbstractItemModel *>(sections.get())})
            testers.append(std::make_shared<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::QtTest));
    }

    void setOrder(bool grouped, TaskSortField field, bool ascending)
    {
        sections->setGrouped(grouped);
        order.setOrder(grouped, field, ascending);
    }
};

// Tasks of every bucket, kind and two categories, with ties on every sort field, one completed
// task and one of another vessel.
void addTasks(TaskListFixture &f)
{
    MaintenanceTask done = f.task(u"Done"_s, -5);
    done.isCompleted = true;
    MaintenanceTask foreign = f.task(u"Other boat"_s, -5);
    foreign.vesselID = QUuid::createUuid();
    MaintenanceTask byHours = f.task(u"Impeller"_s, std::nullopt, TaskKind::plannedMaintenance, TaskCategory::hull);
    byHours.triggerType = TriggerType::engineHours;
    byHours.dueAtEngineHours = 1100;
    f.store->setTasks({f.task(u"b oil"_s, -3), f.task(u"A belts"_s, -3, TaskKind::deficiencySquawk),
        f.task(u"hull wash"_s, -1, TaskKind::plannedMaintenance, TaskCategory::hull),
        f.task(u"Anodes"_s, 3, TaskKind::warranty, TaskCategory::hull), f.task(u"a belts"_s, 5),
        f.task(u"Zincs"_s, 15, TaskKind::deficiencySquawk, TaskCategory::hull), f.task(u"Undated"_s, std::nullopt),
        f.task(u"Undated too"_s, std::nullopt, TaskKind::warranty, TaskCategory::hull), byHours, done, foreign});
}

// Ties on every key the orders compare, mixed with hour-based tasks: the same title in two cases,
// tasks due at the same moment in one category and across two, dated and undated hour-based
// tasks, a due date a millisecond apart, and tasks on either side of the week's edge.
void addTies(TaskListFixture &f)
{
    const auto byHours = [&f](const QString &title, std::optional<double> days, TaskCategory category) {
        MaintenanceTask task = f.task(title, days, TaskKind::plannedMaintenance, category);
        task.triggerType = days ? TriggerType::both : TriggerType::engineHours;
        task.dueAtEngineHours = 900;
        return task;
    };
    MaintenanceTask nearly = f.task(u"Nearly"_s, 3, TaskKind::warranty, TaskCategory::engine);
    nearly.dueDate = nearly.dueDate->addMSecs(1);
    f.store->setTasks({f.task(u"Oil"_s, -2), f.task(u"oil"_s, -2), f.task(u"Belts"_s, 3, TaskKind::deficiencySquawk),
        f.task(u"belts"_s, 3, TaskKind::plannedMaintenance, TaskCategory::hull), nearly,
        f.task(u"Anodes"_s, 3, TaskKind::warranty, TaskCategory::hull),
        byHours(u"Impeller"_s, {}, TaskCategory::engine), byHours(u"impeller"_s, {}, TaskCategory::hull),
        byHours(u"Strainer"_s, 3, TaskCategory::engine), byHours(u"Coolant"_s, -2, TaskCategory::hull),
        f.task(u"Undated"_s, std::nullopt), f.task(u"undated"_s, std::nullopt), f.task(u"Edge"_s, 7),
        f.task(u"Past edge"_s, 7.0001), f.task(u"Zincs"_s, 10, TaskKind::deficiencySquawk, TaskCategory::hull),
        f.task(u"zincs"_s, 10)});
}

// The cards' figures worked out afresh: every open task of the selected vessel judged now.
TaskCardCounts::Figures judgedNow(AppViewModel &vm)
{
    const TaskDueStatus statuses[] = {TaskDueStatus::overdue, TaskDueStatus::dueSoon, TaskDueStatus::onTrack};
    TaskCardCounts::Figures figures;
    for (const TaskDueStatus status : statuses) {
        int count = 0;
        QList<std::pair<QString, int>> categories;
        for (const TaskCategory category : allCases<TaskCategory>()) {
            int inCategory = 0;
            for (const MaintenanceTask &task : vm.tasks()) {
                if (task.vesselID == vm.selectedVesselID() && !task.isCompleted && task.category == category
                    && bucketOf(task.dueStatus(vm.currentHours(task.hourSource))) == status)
                    ++inCategory;
            }
            if (inCategory > 0)
                categories.append({rawValue(category), inCategory});
            count += inCategory;
        }
        figures.append({count, categories});
    }
    return figures;
}

QStringList sectionTitles(const QList<TaskCategorySection> &sections)
{
    QStringList out;
    for (const TaskCategorySection &section : sections)
        out << titles(section.tasks);
    return out;
}

} // namespace

class TestTaskListModels : public QObject {
    Q_OBJECT
private slots:
    // The models show what the list's plain functions give for the same tasks: every bucket and
    // kind, grouped and in every flat order both ways; and over ties on every key, with hour-based
    // tasks among them.
    void sameAsTheOrderingFunctions_data()
    {
        QTest::addColumn<FilterOption>("bucket");
        QTest::addColumn<std::optional<TaskKind>>("kind");
        QTest::addColumn<bool>("ties");
        for (FilterOption bucket : AppViewModel::allFilterOptions()) {
            QTest::addRow("%s", qPrintable(AppViewModel::rawValue(bucket)))
                << bucket << std::optional<TaskKind>() << false;
            QTest::addRow("%s squawks", qPrintable(AppViewModel::rawValue(bucket)))
                << bucket << std::optional(TaskKind::deficiencySquawk) << false;
        }
        QTest::addRow("ties and hours, all") << FilterOption::all << std::optional<TaskKind>() << true;
        QTest::addRow("ties and hours, due soon") << FilterOption::dueSoon << std::optional<TaskKind>() << true;
    }

    void sameAsTheOrderingFunctions()
    {
        QFETCH(FilterOption, bucket);
        QFETCH(std::optional<TaskKind>, kind);
        QFETCH(bool, ties);
        TaskListFixture f;
        if (ties)
            addTies(f);
        else
            addTasks(f);
        Stack s(*f.store);
        s.bucket.setBucket(bucket);
        s.bucket.setKind(kind);
        const QList<MaintenanceTask> expected = TaskListOrdering::ofKind(f.store->filteredTasks(bucket), kind);
        const QDateTime now = TaskListFixture::fixedNow();

        QCOMPARE(titles(s.sections->tasks()), sectionTitles(TaskListOrdering::sections(expected, now)));
        QList<TaskCategory> categories;
        for (const TaskCategorySection &section : TaskListOrdering::sections(expected, now))
            categories << section.category;
        QCOMPARE(s.sections->sections(), categories);

        for (TaskSortField field : allCases<TaskSortField>()) {
            for (bool ascending : {true, false}) {
                s.setOrder(false, field, ascending);
                QVERIFY(s.sections->sections().isEmpty());
                QCOMPARE(
                    titles(s.sections->tasks()), titles(TaskListOrdering::sorted(expected, field, ascending, now)));
            }
        }
        // Grouped again, over the bucket as it is now.
        s.setOrder(true, TaskSortField::due, true);
        QCOMPARE(titles(s.sections->tasks()), sectionTitles(TaskListOrdering::sections(expected, now)));
    }

    // An edit that leaves a task in place is one changed row; one that moves it relays out the
    // rows and keeps the order; one that takes it out of the bucket removes its row.
    void anEditChangesOneRow()
    {
        TaskListFixture f;
        addTasks(f);
        Stack s(*f.store);
        QSignalSpy changed(s.sections.get(), &QAbstractItemModel::dataChanged);
        QSignalSpy relaid(s.sections.get(), &QAbstractItemModel::layoutChanged);
        auto &tasks = f.store->collection<MaintenanceTask>();

        const MaintenanceTask oil = tasks.at(0);
        QVERIFY(tasks.modify(oil.id, [](MaintenanceTask &t) { t.notes = u"Drain it warm."_s; }));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), s.sections->rowOfTask(oil.id));
        QCOMPARE(relaid.size(), 0);
        QCOMPARE(s.sections->taskAt(s.sections->rowOfTask(oil.id))->notes, u"Drain it warm."_s);

        // To the hull section: the engine header's count drops, the hull's grows.
        QVERIFY(tasks.modify(oil.id, [](MaintenanceTask &t) { t.category = TaskCategory::hull; }));
        QVERIFY(relaid.size() >= 1);
        const QModelIndex hull = s.sections->index(s.sections->rowOfHeader(TaskCategory::hull));
        QCOMPARE(hull.data(TaskSectionModel::CountRole).toInt(), 2);
        const QModelIndex engine = s.sections->index(s.sections->rowOfHeader(TaskCategory::engine));
        QCOMPARE(engine.data(TaskSectionModel::CountRole).toInt(), 1);

        // Completed: gone from the open tasks and from the list.
        QVERIFY(tasks.modify(oil.id, [](MaintenanceTask &t) { t.isCompleted = true; }));
        QCOMPARE(s.sections->rowOfTask(oil.id), -1);
        QCOMPARE(titles(s.sections->tasks()),
            sectionTitles(TaskListOrdering::sections(
                f.store->filteredTasks(FilterOption::overdue), TaskListFixture::fixedNow())));
    }

    // An edit that takes a task to another place in its section (a title past its tie, a later
    // due date, the top or the end of its section, in the grouped and the flat order) moves its
    // one row: the rows read as those laid out afresh, and the list is not laid out again.
    void anEditThatMovesATaskMovesItsRow_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("renamed"); // empty: the due date moves instead
        QTest::addColumn<std::optional<double>>("due");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<bool>("collapsed");
        const std::optional<double> same;
        QTest::newRow("past its tie") << u"Oil"_s << u"Pump oil"_s << same << true << false;
        QTest::newRow("first in its section") << u"oil"_s << u"Filter oil"_s << same << true << false;
        QTest::newRow("a later due date") << u"Oil"_s << QString() << std::optional(8.0) << true << false;
        QTest::newRow("end of its section") << u"Undated"_s << u"Zz undated"_s << same << true << false;
        QTest::newRow("flat, to the end") << u"Anodes"_s << u"Zz anodes"_s << std::optional(3.0) << false << false;
        QTest::newRow("flat, to the top") << u"zincs"_s << u"Aa zincs"_s << std::optional(-2.0) << false << false;
        QTest::newRow("in a collapsed section") << u"Oil"_s << u"Pump oil"_s << same << true << true;
    }

    void anEditThatMovesATaskMovesItsRow()
    {
        QFETCH(QString, title);
        QFETCH(QString, renamed);
        QFETCH(std::optional<double>, due);
        QFETCH(bool, grouped);
        QFETCH(bool, collapsed);
        TaskListFixture f;
        addTies(f);
        Stack s(*f.store);
        s.bucket.setBucket(FilterOption::all);
        s.setOrder(grouped, grouped ? TaskSortField::due : TaskSortField::name, true);
        if (collapsed)
            s.sections->toggleCategory(TaskCategory::engine);
        auto &tasks = f.store->collection<MaintenanceTask>();
        const auto found = std::find_if(
            tasks.items().cbegin(), tasks.items().cend(), [&](const MaintenanceTask &t) { return t.title == title; });
        QVERIFY(found != tasks.items().cend());
        const QUuid id = found->id;
        const int before = s.sections->rowOfTask(id);
        QSignalSpy relaid(s.sections.get(), &QAbstractItemModel::layoutChanged);
        QSignalSpy moved(s.sections.get(), &QAbstractItemModel::rowsMoved);
        QVERIFY(tasks.modify(id, [&](MaintenanceTask &t) {
            if (!renamed.isEmpty())
                t.title = renamed;
            if (due)
                t.dueDate = TaskListFixture::fixedNow().addSecs(qint64(*due * 86400));
        }));

        TaskSectionModel afresh(tasks, &s.order);
        afresh.setGrouped(grouped);
        if (collapsed)
            afresh.toggleCategory(TaskCategory::engine);
        QCOMPARE(s.sections->rowCount(), afresh.rowCount());
        for (int row = 0; row < afresh.rowCount(); ++row) {
            for (int role : {int(TaskSectionModel::IsHeaderRole), int(TaskSectionModel::TaskIdRole),
                     int(TaskSectionModel::CategoryRole), int(TaskSectionModel::CountRole)})
                QCOMPARE(s.sections->index(row).data(role), afresh.index(row).data(role));
        }
        for (int row = 0; row < afresh.rowCount(); ++row) {
            if (!s.sections->isHeader(row))
                QCOMPARE(s.sections->rowOfTask(s.sections->taskAt(row)->id), row);
        }
        QCOMPARE(relaid.size(), 0);
        QCOMPARE(moved.size(), collapsed || s.sections->rowOfTask(id) == before ? 0 : 1);
        QVERIFY(collapsed || s.sections->rowOfTask(id) != before);
    }

    // The cards' counts follow each edit, arrival and departure of a row, a new meter reading,
    // another vessel and the clock passing a due date's window, forward and back, as a fresh count
    // would give them.
    void cardCountsFollowTheRows()
    {
        TaskListFixture f;
        addTasks(f);
        OpenTaskFilter open(*f.store);
        TaskCardCounts counts(*f.store, open);
        QSignalSpy changed(&counts, &TaskCardCounts::changed);
        auto &tasks = f.store->collection<MaintenanceTask>();
        QCOMPARE(counts.figures(), judgedNow(*f.store));
        QCOMPARE(counts.figures()[0].first, 3);

        const QUuid oil = tasks.at(0).id;
        const QUuid zincs = tasks.at(5).id;
        struct Step {
            const char *what;
            std::function<void()> run;
            bool rows; // a change of the rows, which the counts tell
        };
        const QList<Step> steps {
            {"moved to another card",
                [&] {
                    tasks.modify(oil, [](MaintenanceTask &t) { t.dueDate = TaskListFixture::fixedNow().addDays(4); });
                },
                true},
            {"to another category",
                [&] { tasks.modify(oil, [](MaintenanceTask &t) { t.category = TaskCategory::hull; }); }, true},
            {"completed", [&] { tasks.modify(oil, [](MaintenanceTask &t) { t.isCompleted = true; }); }, true},
            {"added", [&] { tasks.add(f.task(u"New"_s, -2, TaskKind::warranty, TaskCategory::hull), 0); }, true},
            {"removed", [&] { tasks.remove(zincs); }, true},
            {"a meter reading", [&] { f.store->setEngineHours(1095); }, false},
            // Noon on 8 June: "Anodes" and "a belts", due on the 4th and the 6th, are overdue.
            {"a week later", [&] { f.clock.setNow(TaskListFixture::fixedNow().addDays(7)); }, false},
            {"back before the start", [&] { f.clock.setNow(TaskListFixture::fixedNow().addSecs(-3600)); }, false},
            {"another vessel", [&] { f.store->setSelectedVesselID(f.addVessel(u"Borealis"_s, 10).id); }, true},
            {"the vessel again", [&] { f.store->setSelectedVesselID(f.vessel.id); }, true},
        };
        for (const Step &step : steps) {
            const TaskCardCounts::Figures before = counts.figures();
            changed.clear();
            step.run();
            const TaskCardCounts::Figures now = judgedNow(*f.store);
            QVERIFY2(before != now, step.what);
            QVERIFY2(counts.figures() == now, step.what);
            QVERIFY2(!step.rows || !changed.isEmpty(), step.what);
        }
    }

    // The same order asked for again keeps the rows while no task changed its urgency, and sorts
    // again once the clock moved tasks into the week ahead.
    void theSameOrderAgain()
    {
        TaskListFixture f;
        addTasks(f);
        f.store->collection<MaintenanceTask>().add(f.task(u"Later"_s, 20), f.store->tasks().size());
        Stack s(*f.store);
        s.bucket.setBucket(FilterOption::all);
        s.setOrder(false, TaskSortField::status, true);
        const QList<MaintenanceTask> all = f.store->filteredTasks(FilterOption::all);
        QSignalSpy relaid(&s.order, &QAbstractItemModel::layoutChanged);
        s.setOrder(false, TaskSortField::status, true);
        QCOMPARE(relaid.size(), 0);

        const QDateTime later = TaskListFixture::fixedNow().addDays(14);
        f.clock.setNow(later);
        const QStringList before = titles(s.sections->tasks());
        s.setOrder(false, TaskSortField::status, true);
        const QStringList expected = titles(TaskListOrdering::sorted(all, TaskSortField::status, true, later));
        QVERIFY(before != expected);
        QCOMPARE(titles(s.sections->tasks()), expected);
    }

    // A collapsed section keeps its header and full count; its tasks come back when it opens.
    void collapsing()
    {
        TaskListFixture f;
        addTasks(f);
        Stack s(*f.store);
        s.sections->toggleCategory(TaskCategory::engine);
        QCOMPARE(titles(s.sections->tasks()), QStringList {u"hull wash"_s});
        const QModelIndex engine = s.sections->index(s.sections->rowOfHeader(TaskCategory::engine));
        QCOMPARE(engine.data(TaskSectionModel::CountRole).toInt(), 2);
        QCOMPARE(engine.data(TaskSectionModel::ExpandedRole).toBool(), false);
        s.sections->toggleCategory(TaskCategory::engine);
        QCOMPARE(s.sections->tasks().size(), 3);
    }

    // A new meter reading moves an hour-based task between buckets; another vessel shows its own.
    void readingsAndVessel()
    {
        TaskListFixture f;
        addTasks(f);
        Stack s(*f.store);
        QVERIFY(!titles(s.sections->tasks()).contains(u"Impeller"_s));
        f.store->setEngineHours(1200);
        s.bucket.refreshReadings();
        QVERIFY(titles(s.sections->tasks()).contains(u"Impeller"_s));

        const Vessel other = f.addVessel(u"Borealis"_s, 10);
        f.store->setSelectedVesselID(other.id);
        QCOMPARE(s.open.rowCount(), 0);
        QCOMPARE(s.sections->rowCount(), 0);
    }
};

QTEST_MAIN(TestTaskListModels)
#include "tst_task_list_models.moc"
