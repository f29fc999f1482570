/*
 * Turns the text of a CSV task file into rows ready for display, without creating tasks. The
 * store's reader does all the parsing in one pass; the loop then copies each row it found, valid
 * or not, in the reader's order.
 */
#include "features/task_library/CSVPreview.h"

#include "model/TaskCategory.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

qsizetype CSVPreview::validCount() const
{
    return std::count_if(rows.begin(), rows.end(), [](const CSVPreviewRow &row) { return row.valid; });
}

namespace {
QString triggerWord(TriggerType trigger)
{
    switch (trigger) {
    case TriggerType::engineHours: return u"hours"_s;
    case TriggerType::both: return u"both"_s;
    // Leaves the switch for the shared return, which also covers a value outside the enum.
    case TriggerType::date: break;
    }
    return u"date"_s;
}
} // namespace

CSVPreview parseCSVPreview(const QString &text, const QLocale &locale)
{
    CSVPreview preview;
    const TaskCSVReading read = readTaskCSV(text, locale);
    preview.problems = read.problems;
    preview.ignoredColumns = read.ignoredColumns;
    for (const TaskCSVRow &source : read.rows) {
        CSVPreviewRow row;
        row.line = source.line;
        row.title = source.title;
        row.category = source.category;
        row.triggerType = source.triggerType.toLower();
        if (row.triggerType.isEmpty())
            row.triggerType = triggerWord(source.task.triggerType);
        row.recurringDays = source.recurringDays;
        row.dueAtHours = source.dueAtHours;
        row.recurringHours = source.recurringHours;
        row.hourSource = source.hourSource;
        row.notes = source.notes;
        row.dueDate = source.dueDate;
        row.dueDay = source.dueDay;
        row.valid = source.valid();
        // Looked up for skipped rows too, so the flag alone does not mean a task will be made.
        row.categoryKnown = fromRawValue<TaskCategory>(row.category).has_value();
        row.unreadable = source.unreadable;
        // A skipped row adds no messages of its own to the list, but its unreadable columns were
        // still copied above.
        if (row.valid)
            preview.problems += source.problems;
        preview.rows.append(row);
    }
    return preview;
}
