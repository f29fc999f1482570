#pragma once

#include "features/tasks/TaskListOrdering.h"
#include "features/tasks/TaskRights.h"
#include "features/tasks/TaskRowDelegate.h"
#include "model/MaintenanceTask.h"
#include "store/AppViewModel.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>

class HoursChipStrip;
class QAbstractButton;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QShortcut;
class QToolButton;
class QVBoxLayout;
class OpenTaskFilter;
class SummaryCard;
class TaskCardCounts;
class TaskBucketFilter;
class TaskOrderProxy;
class TaskSectionModel;

// The screen of the tasks tab: the selected vessel's hour-meter chips, the three status cards,
// the status and kind filters, the sort and group bar and the open tasks of one due-status bucket,
// as one flat sorted list or as collapsible category sections.
//
// The list is a view over the store's task collection through filter, order and section models
// (TaskListModels.h) with painted rows (TaskRowDelegate): an edit of one task repaints one row.
// It owns no records: it reads the store and changes only its own screen state and the store's
// status filter; every change to a task goes through the rows and the sheets it presents. It is
// shown only while a vessel is selected. Rights decide only whether it offers "Add Task" (button,
// Ctrl+N and "openAddTask"); the rows and sheets check their own actions.
class MainTaskView : public QWidget {
    Q_OBJECT
public:
    using TaskSortField = ::TaskSortField;
    using FilterOption = AppViewModel::FilterOption;

    // The sheets the screen presents; at most one of each at a time.
    enum class Sheet {
        addTask,
        import,
        hoursEditor,
        recurring,
        overdueDetail,
        dueSoonDetail,
        onTrackDetail,
        allTasksLibrary,
        templateLibrary,
        complete,
    };

    explicit MainTaskView(AppViewModel &vm, QWidget *parent = nullptr);
    ~MainTaskView() override;

    // The segments of the status filter, in order: overdue, due soon, on track.
    static QList<FilterOption> paneFilters();

    // A store of at least this many tasks fills the list over a few turns of the event loop once
    // the screen is first painted (the cards' counts, the bucket, the order, the rows, each in its
    // own turn; a screen shown but not painted within a tenth of a second starts all the same):
    // done at once, a fleet's tasks held the window for the whole of it. Smaller stores fill at
    // once, as the screen is made.
    static constexpr int filledInStepsFrom = 10'000;
    // For tests: the store size from which the list fills in steps (filledInStepsFrom unless set);
    // 0 goes back to that.
    static void setFilledInStepsFrom(int tasks);
    // True until the cards and the list show the tasks (for a large store, from when the screen is
    // made until it has been shown and filled); the screen's state may change meanwhile.
    bool isFilling() const { return m_fillStep != FillStep::done; }

    // --- Screen state ----------------------------------------------------------------------------
    std::optional<TaskKind> kindFilter() const { return m_kindFilter; }
    void setKindFilter(std::optional<TaskKind> kind);
    // The kind chip's click: that kind, or none when it is already the filter.
    void toggleKind(TaskKind kind);
    TaskSortField sortField() const { return m_sortField; }
    bool sortAscending() const { return m_sortAscending; }
    bool groupByCategory() const { return m_groupByCategory; }
    void setGroupByCategory(bool grouped);
    const QSet<TaskCategory> &collapsedCategories() const;
    // A sort menu item: a new field starts ascending for Name and Due, descending for Category and
    // Status; the current field flips its direction.
    void selectSortField(TaskSortField field);
    void reverseSortOrder();
    void toggleCategory(TaskCategory category);
    TaskRights rights() const { return TaskRights::of(m_vm); }

    // --- Derived lists -------------------------------------------------------------------------
    // The open tasks of the selected bucket, narrowed to the kind filter, in store order.
    QList<MaintenanceTask> listTasks() const;
    QList<MaintenanceTask> sortedTasks() const;
    QList<TaskCategorySection> categorySections() const;

    // --- Sheets --------------------------------------------------------------------------------
    bool isSheetShown(Sheet sheet) const;
    QDialog *sheet(Sheet sheet) const;
    // Presents a sheet; nothing when it is already shown (or, for the new-task form, when the
    // member may not add tasks).
    void present(Sheet sheet);
    // The task whose complete-and-log sheet is open.
    std::optional<MaintenanceTask> completeTarget() const { return m_completeTarget; }
    void setCompleteTarget(const MaintenanceTask &task);
    bool isStatusInfoShown() const;
    void toggleStatusInfo();

    // Writes the PDF report of one bucket (all open tasks for `all`) of the selected vessel to a
    // file the user picks; a failed write is shown, never taken for success.
    void exportTaskPDF(FilterOption filter, const QString &title);

    // --- Controls, for the shell and for tests ----------------------------------------------------
    QAbstractButton *addTaskButton() const { return m_addTask; }
    QAbstractButton *taskLibraryButton() const { return m_taskLibrary; }
    QPushButton *exportButton() const { return m_export; }
    QMenu *exportMenu() const { return m_exportMenu; }
    HoursChipStrip *hoursStrip() const { return m_hoursStrip; }
    const QList<SummaryCard *> &summaryCards() const { return m_cards; }
    const QList<QPushButton *> &filterSegments() const { return m_segments; }
    QAbstractButton *statusInfoButton() const { return m_infoButton; }
    // "All", then Planned, Squawk, Warranty.
    const QList<QPushButton *> &kindChips() const { return m_kindChips; }
    QToolButton *sortMenuButton() const { return m_sortButton; }
    QMenu *sortMenu() const { return m_sortMenu; }
    QToolButton *reverseButton() const { return m_reverseButton; }
    QCheckBox *groupCheckBox() const { return m_groupCheck; }
    QShortcut *addTaskShortcut() const { return m_addShortcut; }
    QListView *taskList() const { return m_list; }
    TaskSectionModel *listModel() const { return m_sections; }
    TaskRowDelegate *rowDelegate() const { return m_delegate; }
    // The tasks and the category headers shown now, top to bottom.
    QList<MaintenanceTask> shownTasks() const;
    QList<TaskCategory> shownSections() const;
    // The task a search result opened (the store's spotlightHighlightID), shown washed in the
    // accent: its status bucket is selected, a kind filter that hides it is cleared, its category
    // opened and its row scrolled into view. None while that id names no open task of the
    // selected vessel.
    std::optional<QUuid> highlightedTask() const { return m_delegate->highlightedTask(); }
    // Where a part of a task's row (or of a category's header, Part::header) lies in the list's
    // viewport, scrolled into view first; empty when the row is not shown.
    QRect rowPartRect(const QUuid &taskID, TaskRowDelegate::Part part);
    QRect headerRect(TaskCategory category);

    // --- Row actions -----------------------------------------------------------------------------
    // The task's detail sheet, at most one per task.
    void showDetail(const QUuid &taskID);
    QDialog *detailSheet(const QUuid &taskID) const { return m_details.value(taskID); }
    // A row's right-click menu and its snooze button's menu (deleted once closed; not shown).
    QMenu *contextMenu(const QUuid &taskID);
    QMenu *snoozeMenu(const QUuid &taskID);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildCards();
    QWidget *buildStatusFilter();
    QWidget *buildKindFilter();
    QWidget *buildSortControls();
    void observeNotifications();
    void refresh();
    void refreshRights();
    void refreshChips();
    void refreshCards();
    void refreshFilters();
    void refreshSortControls();
    void refreshWindowTitle();
    void rebuildSortMenu();
    QDialog *makeSheet(Sheet sheet);
    QWidget *buildList();
    // The parts of filling the list, in order; each hands over to the next.
    enum class FillStep { counts, bucket, order, rows, done };
    void fill(FillStep step);
    void applyOrder();
    void showSpotlightTask();

    AppViewModel &m_vm;
    std::optional<TaskKind> m_kindFilter;
    TaskSortField m_sortField = TaskSortField::due;
    bool m_sortAscending = true;
    bool m_groupByCategory = true;
    std::optional<MaintenanceTask> m_completeTarget;
    QHash<Sheet, QPointer<QDialog>> m_sheets;
    QPointer<QWidget> m_statusInfo;
    QSet<int> m_expandedCards;
    QList<std::pair<int, QList<std::pair<QString, int>>>> m_cardFigures;
    QHash<QUuid, QPointer<QDialog>> m_details;
    QString m_previousWindowTitle;
    bool m_ownsWindowTitle = false;
    FillStep m_fillStep = FillStep::counts;
    bool m_fillsInSteps = false;
    bool m_fillStarting = false;

    QAbstractButton *m_addTask = nullptr;
    QAbstractButton *m_taskLibrary = nullptr;
    QPushButton *m_export = nullptr;
    QMenu *m_exportMenu = nullptr;
    QShortcut *m_addShortcut = nullptr;
    HoursChipStrip *m_hoursStrip = nullptr;
    QHBoxLayout *m_cardsRow = nullptr;
    bool m_compact = false; // the cards as a short window has them
    QList<SummaryCard *> m_cards;
    QList<QPushButton *> m_segments;
    QAbstractButton *m_infoButton = nullptr;
    QList<QPushButton *> m_kindChips;
    QToolButton *m_sortButton = nullptr;
    QMenu *m_sortMenu = nullptr;
    QToolButton *m_reverseButton = nullptr;
    QCheckBox *m_groupCheck = nullptr;
    OpenTaskFilter *m_open = nullptr;
    TaskCardCounts *m_cardCounts = nullptr;
    TaskBucketFilter *m_bucket = nullptr;
    TaskOrderProxy *m_order = nullptr;
    TaskSectionModel *m_sections = nullptr;
    TaskRowDelegate *m_delegate = nullptr;
    QListView *m_list = nullptr;
};
