#include "app/ui/Badge.h"
#include "features/tasks/TaskRowView.h"

#include "TaskListFixture.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList actionTexts(const QMenu *menu)
{
    QStringList out;
    for (const QAction *action : menu->actions())
        out << (action->isSeparator() ? u"-"_s : action->text());
    return out;
}

QAction *actionNamed(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu()) {
            if (QAction *inner = actionNamed(action->menu(), text))
                return inner;
        }
    }
    return nullptr;
}

const MaintenanceTask *stored(const AppViewModel &store, const QUuid &id)
{
    for (const MaintenanceTask &t : store.tasks()) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

} // namespace

class TestTaskRow : public QObject {
    Q_OBJECT
private slots:
    void statusText_data()
    {
        QTest::addColumn<TaskDueStatus>("status");
        QTest::addColumn<std::optional<int>>("days");
        QTest::addColumn<QString>("text");
        QTest::newRow("overdue never counts") << TaskDueStatus::overdue << std::optional<int>(-4) << u"Overdue"_s;
        QTest::newRow("due today") << TaskDueStatus::dueSoon << std::optional<int>(0) << u"Due Soon (today)"_s;
        QTest::newRow("due in 5 days") << TaskDueStatus::dueSoon << std::optional<int>(5) << u"Due Soon (in 5d)"_s;
        QTest::newRow("hours only") << TaskDueStatus::dueSoon << std::optional<int>() << u"Due Soon"_s;
        QTest::newRow("far off reads on track")
            << TaskDueStatus::notDue << std::optional<int>(45) << u"On Track (in 45d)"_s;
        QTest::newRow("no target at all") << TaskDueStatus::notDue << std::optional<int>() << u"On Track"_s;
    }

    void statusText()
    {
        QFETCH(TaskDueStatus, status);
        QFETCH(std::optional<int>, days);
        QFETCH(QString, text);
        QCOMPARE(TaskRowView::statusText(status, days), text);
    }

    void badgeFollowsTheTask_data()
    {
        QTest::addColumn<std::optional<double>>("days");
        QTest::addColumn<std::optional<double>>("hoursTarget");
        QTest::addColumn<QString>("badge");
        QTest::newRow("5 days out") << std::optional<double>(5.2) << std::optional<double>() << u"Due Soon (in 5d)"_s;
        QTest::newRow("a few hours past")
            << std::optional<double>(-0.2) << std::optional<double>() << u"Due Soon (today)"_s;
        QTest::newRow("a full day past") << std::optional<double>(-1.05) << std::optional<double>() << u"Overdue"_s;
        QTest::newRow("8 hours short of target")
            << std::optional<double>() << std::optional<double>(1008) << u"Due Soon"_s;
    }

    void badgeFollowsTheTask()
    {
        QFETCH(std::optional<double>, days);
        QFETCH(std::optional<double>, hoursTarget);
        QFETCH(QString, badge);
        TaskListFixture f;
        MaintenanceTask task = f.task(u"Oil"_s, days);
        task.dueAtEngineHours = hoursTarget;
        TaskRowView row(*f.store, task, {});
        QCOMPARE(row.statusBadgeText(), badge);
        QCOMPARE(row.findChild<ui::Badge *>(u"statusBadge"_s)->text(), badge);
    }

    void completedTaskHasNoBadge()
    {
        TaskListFixture f;
        MaintenanceTask task = f.task(u"Oil"_s, -3);
        task.isCompleted = true;
        TaskRowView row(*f.store, task, {});
        QVERIFY(row.findChild<QFrame *>(u"statusBadge"_s) == nullptr);
        QVERIFY(row.findChild<QLabel *>(u"taskTitle"_s)->font().strikeOut());
    }

    void metaLine()
    {
        MaintenanceTask task;
        task.category = TaskCategory::generator;
        task.recurringDays = 90;
        task.recurringEngineHours = 250.7;
        QCOMPARE(TaskRowView::metaParts(task), (QStringList {u"Generator"_s, u"· 90d cycle"_s, u"· every 250h"_s}));
        task.recurringDays.reset();
        task.recurringEngineHours = std::numeric_limits<double>::infinity();
        QCOMPARE(TaskRowView::metaParts(task), QStringList {u"Generator"_s});
        task.recurringDays = 0;
        task.recurringEngineHours = -50;
        QCOMPARE(TaskRowView::metaParts(task), QStringList {u"Generator"_s});
    }

    void indicators()
    {
        TaskListFixture f;
        MaintenanceTask task = f.task(u"Oil"_s, 3);
        task.notes = u"   "_s;
        task.photoData = {QByteArray("x")};
        task.photoPaths = {u"a.jpg"_s, u"b.jpg"_s};
        task.priority = TaskPriority::high;
        TaskRowView lit(*f.store, task, {});
        QVERIFY(lit.notesIndicator()->property("lit").toBool());
        QCOMPARE(lit.notesIndicator()->toolTip(), u"Has notes"_s);
        QCOMPARE(lit.attachmentsIndicator()->toolTip(), u"3 photos"_s);
        QCOMPARE(lit.priorityIndicator()->toolTip(), u"Critical priority"_s);

        TaskRowView plain(*f.store, f.task(u"Oil"_s, 3), {});
        QVERIFY(!plain.attachmentsIndicator()->property("lit").toBool());
        QCOMPARE(plain.attachmentsIndicator()->toolTip(), QString());
        QCOMPARE(TaskRowView::attachmentTooltip(1), u"1 photo"_s);
    }

    // The bell menu and the context menu: un-snooze only while snoozed into the future.
    void snoozeMenus_data()
    {
        QTest::addColumn<std::optional<double>>("snoozedDays");
        QTest::addColumn<bool>("snoozed");
        QTest::newRow("not snoozed") << std::optional<double>() << false;
        QTest::newRow("snoozed until yesterday") << std::optional<double>(-1) << false;
        QTest::newRow("snoozed until tomorrow") << std::optional<double>(1) << true;
    }

    void snoozeMenus()
    {
        QFETCH(std::optional<double>, snoozedDays);
        QFETCH(bool, snoozed);
        TaskListFixture f;
        MaintenanceTask task = f.task(u"Oil"_s, 3);
        if (snoozedDays)
            task.snoozedUntil = TaskListFixture::fixedNow().addSecs(qint64(*snoozedDays * 86400));
        TaskRowView row(*f.store, task, {});
        const QStringList durations {u"1 day"_s, u"3 days"_s, u"1 week"_s, u"1 month"_s};
        const QStringList bellItems = snoozed ? QStringList {u"Un-snooze"_s, u"-"_s} + durations : durations;
        QCOMPARE(actionTexts(row.snoozeMenu()), bellItems);
        std::unique_ptr<QMenu> context(row.makeContextMenu(nullptr));
        QCOMPARE(actionTexts(context.get()),
            snoozed ? (QStringList {u"View details"_s, u"-"_s, u"Snooze"_s, u"Un-snooze"_s, u"-"_s, u"Delete task"_s})
                    : (QStringList {u"View details"_s, u"-"_s, u"Snooze"_s, u"-"_s, u"Delete task"_s}));
        auto *fade = qobject_cast<QGraphicsOpacityEffect *>(row.graphicsEffect());
        QCOMPARE(fade ? fade->opacity() : 1.0, snoozed ? TaskRowView::snoozedOpacity : 1.0);
        QCOMPARE(row.snoozeButton()->toolTip(), snoozed ? u"Snoozed — click to change"_s : u"Snooze this task"_s);
    }

    // Snoozing, un-snoozing and deleting reach the store only for a member who may.
    void menuActionsRespectRights_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<std::optional<TeamRole>>("role");
        QTest::addColumn<ModuleAccess>("access");
        QTest::addColumn<QString>("outcome");
        const auto none = std::optional<TeamRole>();
        QTest::newRow("1 week, no member") << u"1 week"_s << none << ModuleAccess::inherit << u"+7"_s;
        QTest::newRow("1 month, editor") << u"1 month"_s << std::optional(TeamRole::editor) << ModuleAccess::inherit
                                         << u"+30"_s;
        QTest::newRow("1 day, read-only override")
            << u"1 day"_s << std::optional(TeamRole::admin) << ModuleAccess::readOnly << u"unchanged"_s;
        QTest::newRow("un-snooze, editor")
            << u"Un-snooze"_s << std::optional(TeamRole::editor) << ModuleAccess::inherit << u"cleared"_s;
        QTest::newRow("un-snooze, view only")
            << u"Un-snooze"_s << std::optional(TeamRole::viewOnly) << ModuleAccess::inherit << u"unchanged"_s;
        QTest::newRow("delete, administrator")
            << u"Delete task"_s << std::optional(TeamRole::admin) << ModuleAccess::inherit << u"deleted"_s;
        QTest::newRow("delete, editor") << u"Delete task"_s << std::optional(TeamRole::editor) << ModuleAccess::inherit
                                        << u"unchanged"_s;
        QTest::newRow("delete, read-only override")
            << u"Delete task"_s << std::optional(TeamRole::admin) << ModuleAccess::readOnly << u"unchanged"_s;
    }

    void menuActionsRespectRights()
    {
        QFETCH(QString, item);
        QFETCH(std::optional<TeamRole>, role);
        QFETCH(ModuleAccess, access);
        QFETCH(QString, outcome);
        TaskListFixture f;
        if (role) {
            AccountMember member;
            member.role = *role;
            member.moduleOverrides.insert(AppTabPermissionKey::tasks, access);
            f.becomeMember(member);
        }
        MaintenanceTask task = f.task(u"Oil"_s, 3);
        task.snoozedUntil = TaskListFixture::fixedNow().addDays(2);
        MaintenanceTask other = f.task(u"Other"_s, 4);
        f.store->setTasks({task, other});
        TaskRowView row(*f.store, task, {});
        std::unique_ptr<QMenu> context(row.makeContextMenu(nullptr));
        QMenu *menu = item == u"Delete task"_s ? context.get() : row.snoozeMenu();
        QAction *action = actionNamed(menu, item);
        QVERIFY(action);
        action->trigger();

        const MaintenanceTask *now = stored(*f.store, task.id);
        if (outcome == u"deleted"_s) {
            QVERIFY(!now);
            QCOMPARE(f.store->tasks().size(), 1);
            return;
        }
        QVERIFY(now);
        if (outcome == u"unchanged"_s) {
            QCOMPARE(*now, task);
        } else if (outcome == u"cleared"_s) {
            QVERIFY(!now->snoozedUntil);
        } else {
            QCOMPARE(now->snoozedUntil, TaskListFixture::fixedNow().addDays(outcome.mid(1).toInt()));
        }
    }

    void completionButtonRunsTheListsAction()
    {
        TaskListFixture f;
        int runs = 0;
        TaskRowView row(*f.store, f.task(u"Oil"_s, 3), [&] { ++runs; });
        row.completeButton()->click();
        QCOMPARE(runs, 1);
        QVERIFY(!row.isShowingDetail());
    }

    void clickOpensTheDetailSheetOverTheHost()
    {
        TaskListFixture f;
        QWidget host;
        MaintenanceTask task = f.task(u"Oil"_s, 3);
        auto *row = new TaskRowView(*f.store, task, {}, &host, &host);
        row->resize(900, TaskRowView::rowHeight);
        host.show();
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(300, 20));
        QVERIFY(row->isShowingDetail());
        QCOMPARE(QString::fromLatin1(row->detailSheet()->metaObject()->className()), u"TaskDetailView"_s);
        QCOMPARE(row->detailSheet()->parentWidget(), &host);
        // The list rebuilds its rows; the sheet stays with the host.
        QPointer<QDialog> sheet = row->detailSheet();
        delete row;
        QVERIFY(sheet);
    }
};

QTEST_MAIN(TestTaskRow)
#include "tst_task_row.moc"
