/*
 * Checks a row of the task list: its badge, meta line, indicators, menus and reactions to clicks.
 * Texts and fonts are asked of TaskRowDelegate directly, while the click tests aim the mouse at
 * rectangles reported by a MainTaskView. The menu tests build menus with TaskRowMenus, fire their
 * actions and read the task back from the store. Dates are set relative to the fixture's fixed
 * moment, and team roles are applied through the fixture before any menu or view is built.
 */
#include "features/tasks/MainTaskView.h"
#include "features/tasks/TaskListModels.h"
#include "features/tasks/TaskRowDelegate.h"
#include "features/tasks/TaskRowMenus.h"
#include "model/LocaleFormat.h"

#include "TaskListFixture.h"

#include <QAction>
#include <QDialog>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Separators become "-" so that grouping can be compared as well. A submenu contributes only its
// own title; its entries are not listed.
QStringList actionTexts(const QMenu *menu)
{
    QStringList out;
    for (const QAction *action : menu->actions())
        out << (action->isSeparator() ? u"-"_s : action->text());
    return out;
}

// Searches depth first and returns the first match, testing an entry's own text before the submenu
// it opens. Gives null if nothing matches, so callers must check.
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

// Looks the task up by id, as its position may change when others are removed. Null means the task
// is no longer in the store, which is how the delete case is recognised.
const MaintenanceTask *stored(const AppViewModel &store, const QUuid &id)
{
    for (const MaintenanceTask &t : store.tasks()) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

// The task list's row painter over the fixture's store.
struct Rows {
    TaskRowDelegate delegate;
    explicit Rows(TaskListFixture &f) : delegate(*f.store) { }
};

} // namespace

class TestTaskRow : public QObject {
    Q_OBJECT
private slots:
    void statusText_data()
    {
        QTest::addColumn<TaskDueStatus>("status");
        QTest::addColumn<std::optional<int>>("days");
        QTest::addColumn<QString>("text");
        // A day count is passed but must not appear, since the overdue text carries no number.
        QTest::newRow("overdue never counts") << TaskDueStatus::overdue << std::optional<int>(-4) << u"Overdue"_s;
        // Zero has its own wording; "in 0d" must never be shown.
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
        QCOMPARE(TaskRowDelegate::statusText(status, days), text);
    }

    // Part days are dropped towards zero: 5.2 reads 5, -0.2 reads 0 and so still "today", and
    // -1.05 reads -1 and is overdue. The badge is thus coarser than the urgency rank used for
    // sorting, where a due moment half a second past already counts as overdue.
    void badgeFollowsTheTask_data()
    {
        QTest::addColumn<std::optional<double>>("days");
        QTest::addColumn<std::optional<double>>("hoursTarget");
        QTest::addColumn<QString>("badge");
        QTest::newRow("5 days out") << std::optional<double>(5.2) << std::optional<double>() << u"Due Soon (in 5d)"_s;
        QTest::newRow("a few hours past")
            << std::optional<double>(-0.2) << std::optional<double>() << u"Due Soon (today)"_s;
        QTest::newRow("a full day past") << std::optional<double>(-1.05) << std::optional<double>() << u"Overdue"_s;
        // There is no date here, so the status comes from engine hours alone and the badge has no
        // day count in brackets.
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
        f.store->setTasks({task});
        MainTaskView view(*f.store);
        view.resize(1000, 600);
        view.setGroupByCategory(false);
        // Set after the view exists, so the view has to follow the store. Showing all tasks keeps
        // the row listed whatever its status, which the rectangle check below needs.
        f.store->setSelectedFilter(AppViewModel::FilterOption::all);
        QCOMPARE(view.rowDelegate()->statusBadgeText(task), badge);
        // The right text is not enough: the badge must also be given space in the row.
        QVERIFY(!view.rowPartRect(task.id, TaskRowDelegate::Part::statusBadge).isEmpty());
    }

    void completedTaskHasNoBadge()
    {
        TaskListFixture f;
        // Three days past due would read "Overdue" if the task were open, so the empty badge shows
        // that completion wins over the date.
        MaintenanceTask task = f.task(u"Oil"_s, -3);
        task.isCompleted = true;
        Rows rows(f);
        QCOMPARE(rows.delegate.statusBadgeText(task), QString());
        QVERIFY(TaskRowDelegate::titleFont(task).strikeOut());
        QVERIFY(!TaskRowDelegate::titleFont(f.task(u"Oil"_s, -3)).strikeOut());
    }

    void metaLine()
    {
        MaintenanceTask task;
        task.category = TaskCategory::generator;
        task.recurringDays = 90;
        task.recurringEngineHours = 250.7;
        // The interval with its decimal, as the task's detail and its exports show it.
        QCOMPARE(TaskRowDelegate::metaParts(task),
            (QStringList {u"Generator"_s, u"· 90d cycle"_s, u"· every "_s + LocaleFormat::hours(250.7) + u"h"_s}));
        task.recurringDays.reset();
        // Only finite intervals above zero are shown. Infinity, 0 days and -50 hours each drop
        // their part and leave the category alone.
        task.recurringEngineHours = std::numeric_limits<double>::infinity();
        QCOMPARE(TaskRowDelegate::metaParts(task), QStringList {u"Generator"_s});
        task.recurringDays = 0;
        task.recurringEngineHours = -50;
        QCOMPARE(TaskRowDelegate::metaParts(task), QStringList {u"Generator"_s});
    }

    void indicators()
    {
        TaskListFixture f;
        MaintenanceTask task = f.task(u"Oil"_s, 3);
        // Notes of nothing but spaces still light the indicator; the text is not trimmed first.
        task.notes = u"   "_s;
        task.photoData = {QByteArray("x")};
        // The tooltip adds both kinds of photo: 1 held as data + 2 held as paths = 3.
        task.photoPaths = {u"a.jpg"_s, u"b.jpg"_s};
        task.priority = TaskPriority::high;
        Rows rows(f);
        using Part = TaskRowDelegate::Part;
        QVERIFY(rows.delegate.isLit(Part::notes, task));
        QCOMPARE(rows.delegate.toolTip(Part::notes, task), u"Has notes"_s);
        QCOMPARE(rows.delegate.toolTip(Part::attachments, task), u"3 photos"_s);
        // The value named high is worded "Critical" for the user.
        QCOMPARE(rows.delegate.toolTip(Part::priority, task), u"Critical priority"_s);

        const MaintenanceTask plain = f.task(u"Oil"_s, 3);
        QVERIFY(!rows.delegate.isLit(Part::attachments, plain));
        QCOMPARE(rows.delegate.toolTip(Part::attachments, plain), QString());
        QCOMPARE(TaskRowDelegate::attachmentTooltip(1), u"1 photo"_s);
    }

    // The bell menu and the context menu: un-snooze only while snoozed into the future.
    void snoozeMenus_data()
    {
        QTest::addColumn<std::optional<double>>("snoozedDays");
        QTest::addColumn<bool>("snoozed");
        QTest::newRow("not snoozed") << std::optional<double>() << false;
        // A snooze that has run out counts as none: no "Un-snooze" entry, full opacity and the
        // ordinary tooltip.
        QTest::newRow("snoozed until yesterday") << std::optional<double>(-1) << false;
        QTest::newRow("snoozed until tomorrow") << std::optional<double>(1) << true;
    }

    void snoozeMenus()
    {
        QFETCH(std::optional<double>, snoozedDays);
        QFETCH(bool, snoozed);
        TaskListFixture f;
        MaintenanceTask task = f.task(u"Oil"_s, 3);
        // Fractional days are turned into whole seconds, so 1 becomes 86400 seconds after the
        // fixed moment.
        if (snoozedDays)
            task.snoozedUntil = TaskListFixture::fixedNow().addSecs(qint64(*snoozedDays * 86400));
        Rows rows(f);
        const QStringList durations {u"1 day"_s, u"3 days"_s, u"1 week"_s, u"1 month"_s};
        const QStringList bellItems = snoozed ? QStringList {u"Un-snooze"_s, u"-"_s} + durations : durations;
        // The menu is built without a parent, so the test owns it and has to delete it.
        std::unique_ptr<QMenu> bell(TaskRowMenus::snoozeMenu(*f.store, task, nullptr));
        QCOMPARE(actionTexts(bell.get()), bellItems);
        std::unique_ptr<QMenu> context(TaskRowMenus::contextMenu(*f.store, task, {}, nullptr));
        // The durations sit inside the Snooze submenu and so do not appear here, whereas
        // "Un-snooze" is an entry of the context menu itself.
        QCOMPARE(actionTexts(context.get()),
            snoozed ? (QStringList {u"View details"_s, u"-"_s, u"Snooze"_s, u"Un-snooze"_s, u"-"_s, u"Delete task"_s})
                    : (QStringList {u"View details"_s, u"-"_s, u"Snooze"_s, u"-"_s, u"Delete task"_s}));
        QCOMPARE(rows.delegate.opacity(task), snoozed ? TaskRowDelegate::snoozedOpacity : 1.0);
        QCOMPARE(rows.delegate.toolTip(TaskRowDelegate::Part::snooze, task),
            snoozed ? u"Snoozed — click to change"_s : u"Snooze this task"_s);
    }

    // Snoozing, un-snoozing and deleting are offered only to a member who may, and reach the store only for them.
    void menuActionsRespectRights_data()
    {
        // The outcome column holds "+N" for a snooze N days from now, or "cleared", "deleted" or
        // "unchanged". With inherit the role decides: an editor may snooze but not delete. A
        // read-only override for the tasks module beats even the administrator role.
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
        // Without a role the fixture is left as it is, which covers use with no team member at
        // all; snoozing is allowed then.
        if (role) {
            AccountMember member;
            member.role = *role;
            member.moduleOverrides.insert(AppTabPermissionKey::tasks, access);
            f.becomeMember(member);
        }
        MaintenanceTask task = f.task(u"Oil"_s, 3);
        // A snooze still in force is needed for "Un-snooze" to be offered. Its two days also match
        // none of the spans tested, so a changed date cannot be mistaken for the old one.
        task.snoozedUntil = TaskListFixture::fixedNow().addDays(2);
        MaintenanceTask other = f.task(u"Other"_s, 4);
        f.store->setTasks({task, other});
        std::unique_ptr<QMenu> context(TaskRowMenus::contextMenu(*f.store, task, {}, nullptr));
        std::unique_ptr<QMenu> bell(TaskRowMenus::snoozeMenu(*f.store, task, nullptr));
        // Only the context menu has the delete entry; the bell menu offers the durations and
        // "Un-snooze" directly.
        QMenu *menu = item == u"Delete task"_s ? context.get() : bell.get();
        QAction *action = actionNamed(menu, item);
        QVERIFY(action);
        // A disabled action ignores trigger(), so the signal is emitted directly below. That makes
        // the "unchanged" rows exercise the rights check behind the menu, not just the greyed
        // entry.
        QCOMPARE(action->isEnabled(), outcome != u"unchanged"_s); // offered only to a member who may
        // Reached anyway (a menu built before the rights changed): it still changes nothing.
        emit action->triggered();

        const MaintenanceTask *now = stored(*f.store, task.id);
        if (outcome == u"deleted"_s) {
            QVERIFY(!now);
            // Only the other task may remain; deleting must not touch its neighbours.
            QCOMPARE(f.store->tasks().size(), 1);
            return;
        }
        QVERIFY(now);
        if (outcome == u"unchanged"_s) {
            // Compares the whole task, not only its snooze date.
            QCOMPARE(*now, task);
        } else if (outcome == u"cleared"_s) {
            QVERIFY(!now->snoozedUntil);
        } else {
            // "+30" loses its sign and becomes 30. The span counts from now, not from the existing
            // snooze, so a week gives day 7 and not day 9.
            QCOMPARE(now->snoozedUntil, TaskListFixture::fixedNow().addDays(outcome.mid(1).toInt()));
        }
    }

    // The completion and snooze buttons change the task: without the right to edit tasks they are
    // drawn faint and a click on them opens nothing.
    void rowButtonsThatChangeTheTaskNeedTheEditRight_data()
    {
        QTest::addColumn<TeamRole>("role");
        QTest::addColumn<ModuleAccess>("access");
        QTest::addColumn<bool>("mayEdit");
        QTest::newRow("editor") << TeamRole::editor << ModuleAccess::inherit << true;
        QTest::newRow("view only") << TeamRole::viewOnly << ModuleAccess::inherit << false;
        // The module override takes the edit right away although the role alone would grant it.
        QTest::newRow("administrator, tasks read only") << TeamRole::admin << ModuleAccess::readOnly << false;
    }
    void rowButtonsThatChangeTheTaskNeedTheEditRight()
    {
        QFETCH(TeamRole, role);
        QFETCH(ModuleAccess, access);
        QFETCH(bool, mayEdit);
        TaskListFixture f;
        AccountMember member;
        member.role = role;
        member.moduleOverrides.insert(AppTabPermissionKey::tasks, access);
        f.becomeMember(member);
        const MaintenanceTask task = f.task(u"Oil"_s, -3);
        f.store->setTasks({task});
        MainTaskView view(*f.store);
        view.resize(1000, 600);
        view.show();
        auto *delegate = qobject_cast<TaskRowDelegate *>(view.taskList()->itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(delegate->offersChanges(), mayEdit);
        QWidget *viewport = view.taskList()->viewport();
        QTest::mouseClick(
            viewport, Qt::LeftButton, {}, view.rowPartRect(task.id, TaskRowDelegate::Part::complete).center());
        QCOMPARE(view.isSheetShown(MainTaskView::Sheet::complete), mayEdit);
        // A refused click on the button must not fall through to the row body, which would open
        // the detail sheet.
        QVERIFY(!view.detailSheet(task.id));
    }

    // A click on the row body opens the task's detail sheet over the screen, once; a click on
    // the completion button opens the complete sheet instead.
    void clicksOnTheRow()
    {
        TaskListFixture f;
        const MaintenanceTask task = f.task(u"Oil"_s, -3);
        f.store->setTasks({task, f.task(u"Belts"_s, -2)});
        MainTaskView view(*f.store);
        view.resize(1000, 600);
        view.show();
        QWidget *viewport = view.taskList()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, view.rowPartRect(task.id, TaskRowDelegate::Part::complete).center());
        QVERIFY(view.isSheetShown(MainTaskView::Sheet::complete));
        QVERIFY(!view.detailSheet(task.id));
        // Closes the complete sheet so that it does not stand in the way of the next clicks on the
        // list.
        view.sheet(MainTaskView::Sheet::complete)->reject();

        const QRect row = view.rowPartRect(task.id, TaskRowDelegate::Part::row);
        // A point 300 pixels in is meant to hit the row body; a layout that puts a button there
        // would make this click do something else.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(row.left() + 300, row.center().y()));
        // QPointer turns null if the dialog is destroyed, so the later checks can detect a closed
        // sheet without touching a dangling pointer.
        QPointer<QDialog> sheet = view.detailSheet(task.id);
        QVERIFY(sheet);
        QCOMPARE(QString::fromLatin1(sheet->metaObject()->className()), u"TaskDetailView"_s);
        QCOMPARE(sheet->parentWidget(), &view);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(row.left() + 300, row.center().y()));
        // The second click on the same row must yield the very same dialog, not a second one on
        // top.
        QCOMPARE(view.detailSheet(task.id), sheet.data());
        // A change to the store leaves the sheet open.
        f.store->setTasks({task});
        QVERIFY(sheet);
    }
};

QTEST_MAIN(TestTaskRow)
#include "tst_task_row.moc"
