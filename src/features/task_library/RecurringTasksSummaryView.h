#pragma once

#include "features/task_library/TaskListSheet.h"
#include "model/MaintenanceTask.h"
#include "model/RawEnum.h"

#include "app/ui/Ink.h"
#include <QList>
#include <QString>

#include <optional>

class QLabel;
namespace ui {
class TextRuns;
}

// The "Task Library" sheet of the maintenance screen: every open recurring task of the selected
// vessel in one sortable, searchable table, with counts of the urgent ones, exports and a click
// to edit.
//
// Everything shown is derived from the store on each change; the sheet keeps no copy of the
// tasks beyond the rows on display, and never changes a task itself (edits happen in the task's
// detail sheet).
class RecurringTasksSummaryView : public TaskListSheet {
    Q_OBJECT
public:
    enum class SortField { title, category, dueDate, interval, status };

    RecurringTasksSummaryView(AppViewModel &vm, QWidget *parent = nullptr);

    // The open tasks of the selected vessel that recur by days or by hours, in stored order.
    QList<MaintenanceTask> recurringTasks() const;
    // recurringTasks() narrowed by the search and sorted (stable) by the current column.
    QList<MaintenanceTask> displayedTasks() const;
    int overdueCount() const;
    int dueSoonCount() const;
    int onTrackCount() const;

    SortField sortField() const { return m_sortField; }
    bool sortAscending() const { return m_sortAscending; }
    // A click on a column heading: a new column sorts ascending, the same column flips.
    void toggleSort(SortField field);
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);

    // "3 of 12 recurring tasks".
    QString footerText() const;
    // The row texts of one task: "—", "Every 30d  ·  Every 250 eng hrs", "3d overdue" / "Today" /
    // "12 days".
    static QString dueDateText(const MaintenanceTask &task);
    static QString intervalText(const MaintenanceTask &task);
    static QString nextDueText(const MaintenanceTask &task);
    // The red, orange or green of a task's status.
    ui::Ink statusInk(const MaintenanceTask &task) const;

    // The three exports of the header menu; each asks where to write.
    void exportCSV();
    void exportExcelCSV();
    void exportPDF();
    // The proposed file names: "<vessel> Recurring Tasks.csv", " (Excel).csv", ".pdf".
    QString proposedName(const QString &suffix) const;

    std::optional<MaintenanceTask> editingTask() const { return m_editingTask; }

private:
    void refresh();
    void refreshRights();
    void openTask(const MaintenanceTask &task);

    SortField m_sortField = SortField::dueDate;
    bool m_sortAscending = true;
    QString m_searchText;
    std::optional<MaintenanceTask> m_editingTask;

    QLabel *m_vesselName = nullptr;
    QList<ui::TextRuns *> m_badges;
    QLabel *m_emptyText = nullptr;
    QLabel *m_emptyHint = nullptr;
    QLabel *m_footerHint = nullptr;
};

struct RecurringSortFieldRow {
    RecurringTasksSummaryView::SortField value;
    const char *raw;
};

template <>
struct RawEnumTable<RecurringTasksSummaryView::SortField> {
    static constexpr std::array rows {
        RecurringSortFieldRow {RecurringTasksSummaryView::SortField::title, "Task"},
        RecurringSortFieldRow {RecurringTasksSummaryView::SortField::category, "Category"},
        RecurringSortFieldRow {RecurringTasksSummaryView::SortField::dueDate, "Due Date"},
        RecurringSortFieldRow {RecurringTasksSummaryView::SortField::interval, "Interval"},
        RecurringSortFieldRow {RecurringTasksSummaryView::SortField::status, "Status"},
    };
};
