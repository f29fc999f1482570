#pragma once

#include "model/MaintenanceTask.h"
#include "model/TaskCategory.h"
#include "store/AppViewModel.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QToolButton;
class SortHeaderButton;
class TaskRowList;

// The task status list: the open tasks of the selected vessel in one due-status bucket (or all
// open tasks) as a sortable table with a search field and a category filter. A row opens the
// task's detail sheet; its context menu also deletes the task. The header's Export menu writes
// the rows on display.
//
// The rows are derived from the store on every change; the sheet changes tasks only through the
// store's operations.
class TaskStatusDetailView : public QDialog {
    Q_OBJECT
public:
    using FilterOption = AppViewModel::FilterOption;
    enum class SortCol { title, category, dueDate, status };

    TaskStatusDetailView(AppViewModel &vm, FilterOption filter, QString title, QColor color, QWidget *parent = nullptr);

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
    QColor statusColor(const MaintenanceTask &task) const;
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
    TaskRowList *rows() const { return m_rows; }
    QToolButton *exportButton() const { return m_export; }
    QToolButton *categoryButton() const { return m_categoryButton; }
    QToolButton *clearSearchButton() const { return m_clearSearch; }
    QLineEdit *searchField() const { return m_searchField; }
    QList<SortHeaderButton *> headerButtons() const { return m_headers; }
    bool showsEmptyState() const;
    QString emptyText() const;
    // The context menu of a row ("View / edit task", "Delete task").
    QMenu *rowMenu(const MaintenanceTask &task);

signals:
    // An export ended: the path written and the error ("" when the file was written).
    void exportFinished(const QString &path, const QString &error);

private:
    double hoursFor(HourSource source) const;
    void refresh();
    void openTask(const MaintenanceTask &task);
    void rebuildCategoryMenu();

    AppViewModel &m_vm;
    FilterOption m_filter;
    QString m_title;
    QColor m_color;
    bool m_sortAsc = true;
    SortCol m_sortBy = SortCol::dueDate;
    QString m_search;
    std::optional<TaskCategory> m_categoryFilter;

    QLabel *m_countLine = nullptr;
    QToolButton *m_export = nullptr;
    QLineEdit *m_searchField = nullptr;
    QToolButton *m_clearSearch = nullptr;
    QToolButton *m_categoryButton = nullptr;
    QList<SortHeaderButton *> m_headers;
    QStackedWidget *m_body = nullptr;
    TaskRowList *m_rows = nullptr;
    QLabel *m_emptyLabel = nullptr;
    QLabel *m_footer = nullptr;
};
