#pragma once

#include "store/AppViewModel.h"

#include <QString>

// The fixed texts of the task list's PDF export menu and of the help it hands to the CSV import
// sheet. Kept as data so the menu and the tests read the same table.
namespace TaskListExport {

struct Choice {
    const char *menuTitle;
    const char *symbol;
    AppViewModel::FilterOption filter;
    const char *reportTitle;
};

inline constexpr Choice choices[] = {
    {"Export all tasks", "list.bullet", AppViewModel::FilterOption::all, "All Tasks"},
    {"Export overdue tasks", "exclamationmark.circle", AppViewModel::FilterOption::overdue, "Overdue Tasks"},
    {"Export due-soon tasks", "clock", AppViewModel::FilterOption::dueSoon, "Due Soon Tasks"},
    {"Export on-track tasks", "checkmark.circle", AppViewModel::FilterOption::onTrack, "On Track Tasks"},
};

// "<vessel name> – <report title>.pdf", the vessel's name exactly as entered.
QString proposedFileName(const QString &vesselName, const QString &reportTitle);

// The column reference shown by the CSV import sheet (eight lines, no final line feed).
QString formatNote();
// The sample the import sheet loads: a header row and five tasks (no final line feed).
QString sampleCSV();

} // namespace TaskListExport
