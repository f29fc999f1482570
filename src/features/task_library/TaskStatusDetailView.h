#pragma once

#include "features/task_library/TaskListSheet.h"
#include "model/MaintenanceTask.h"
#include "model/TaskCategory.h"
#include "store/AppViewModel.h"

#include "app/ui/Ink.h"
#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

// The task status list: the open tasks of the selected vessel in one due-status bucket (or all
// open tasks) as a sortable table with a search field and a category filter. A row opens the
// task's detail sheet; its context menu also deletes the task. The header's Export menu writes
// the rows on display.
//
// The rows are derived from the store on every change; the sheet changes tasks only through the
// store's operations.
class TaskStatusDetailView : public TaskListSheet {
    Q_OBJECT
public:
    using FilterOption = AppViewModel::FilterOption;
    enum class SortCol { title, category, dueDate, status };

    TaskStatusDetailView(AppViewModel &vm, FilterOption filter, QString title, ui::Ink ink, QWidget *parent = nullptr);

    // The bucket narrowed by the category and the search, sorted (stable) by the current column.
    QList<MaintenanceTask> displayedTasks() const;
    // "12 tasks  ·  Sea Breeze": the whole bucket, before search and category.
    QString countLine() const;
    // "3 tasks": the rows on display.
    QString footerText() const;

    SortCol sortBy() const { return m_sortBy; }
    bool sortAsc() const { return m_sortAsc; }
    // A click on a heading: a new column sorts ascending, the same column flips.
    void toggleSort(SortCol column);
    const QString &search() const { return m_search; }
    void setSearch(const QString &text);
    std::optional<TaskCategory> categoryFilter() const { return m_categoryFilter; }
    void setCategoryFilter(std::optional<TaskCategory> category);
    // Removes the task from the store at once (the context menu's "Delete task").
    void deleteTask(const MaintenanceTask &task);

    // "Overdue", "Due Soon", "On Track", "Long Range" and the platform colour of each.
    ui::Ink statusInk(const MaintenanceTask &task) const;
    // The symbol of the bucket: the header tile and the empty state.
    static QString bucketSymbol(FilterOption filter);

    // The three exports of the header menu; each asks where to write.
    void exportStatusListCSV();
    void exportStatusListExcel();
    void exportStatusListPDF();
    QString statusListCSVText() const;
    // "<vessel> <title>" followed by the suffix; "Vessel" without a selected vessel.
    QString proposedName(const QString &suffix) const;

    const QString &title() const { return m_title; }
    QPushButton *categoryButton() const { return m_categoryButton; }
    QString emptyText() const;
    // The context menu of a row ("View / edit task", "Delete task").
    QMenu *rowMenu(const MaintenanceTask &task);

private:
    void refresh();
    void openTask(const MaintenanceTask &task);
    void rebuildCategoryMenu();

    FilterOption m_filter;
    QString m_title;
    ui::Ink m_ink;
    bool m_sortAsc = true;
    SortCol m_sortBy = SortCol::dueDate;
    QString m_search;
    std::optional<TaskCategory> m_categoryFilter;

    QLabel *m_countLine = nullptr;
    QPushButton *m_categoryButton = nullptr;
    QLabel *m_emptyLabel = nullptr;
};
