/*
 * Turns CSV text into tasks in two stages. readTaskCSV touches no store: it splits the text, finds
 * each column by its header name and builds, per row, the cells as text, a partly filled task and
 * sentences about what could not be used. importTasksFromCSV then adds what depends on the store
 * and the clock, namely the vessel, the due date and the hour target, and hands the whole list
 * back in one call. A bad value does not stop a file; it is replaced or left out, and the row
 * still becomes a task as long as it has a title.
 */
#include "store/TaskCSVImport.h"

#include "store/AppViewModel.h"

#include "model/Clock.h"
#include "model/HourSource.h"
#include "model/TaskCategory.h"
#include "store/CsvReader.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

using Column = TaskCSVColumn;

// Every header name a column is known by, as CsvReader::columnKey makes it: the format reference's
// own and those of the application's task exports (the task lists' "Task", the recurring list's
// "Interval (Days)" and "Interval (Eng Hrs)", its Excel file's "Interval Days", the reports
// centre's "Title", "Recurring Days" and "Trigger").
struct ColumnName {
    // Has to be spelled the way CsvReader::columnKey returns it, since the lookup is a plain
    // comparison; "Interval Days" written here would never match, "intervaldays" does.
    const char16_t *key;
    Column column;
};
// The keys are all different, so the order of the entries has no effect. When a file has both
// "Title" and "Task", the order of its header decides, not this table.
constexpr std::array columnNames {
    ColumnName {u"title", Column::title},
    ColumnName {u"task", Column::title},
    ColumnName {u"category", Column::category},
    ColumnName {u"triggertype", Column::triggerType},
    ColumnName {u"trigger", Column::triggerType},
    ColumnName {u"recurringdays", Column::recurringDays},
    ColumnName {u"intervaldays", Column::recurringDays},
    ColumnName {u"dueathours", Column::dueAtHours},
    ColumnName {u"dueatenginehours", Column::dueAtHours},
    ColumnName {u"dueatenghrs", Column::dueAtHours},
    ColumnName {u"recurringhours", Column::recurringHours},
    ColumnName {u"recurringenginehours", Column::recurringHours},
    ColumnName {u"intervalenghrs", Column::recurringHours},
    ColumnName {u"intervalhours", Column::recurringHours},
    ColumnName {u"intervalenginehours", Column::recurringHours},
    ColumnName {u"hoursource", Column::hourSource},
    ColumnName {u"hrsource", Column::hourSource},
    ColumnName {u"notes", Column::notes},
    ColumnName {u"duedate", Column::dueDate},
};

// Gives none for a decimal such as "7.5" and for a number too large for an int. Zero and negative
// numbers are returned as they are; the caller decides what they mean.
std::optional<int> readInteger(const QString &text)
{
    bool ok = false;
    const int value = (text.startsWith(u'+') ? text.mid(1) : text).toInt(&ok, 10);
    // toInt skips white space around a number, so a text with a space in it has to be refused
    // here.
    if (!ok || text.isEmpty() || text.contains(u' '))
        return std::nullopt;
    return value;
}

// The trigger words: "date", "hours" and "both" as the format reference gives them, and the
// stored "engineHours" the reports centre writes; none for another word.
std::optional<TriggerType> readTrigger(const QString &text)
{
    // The same folding as for header names, so "Engine Hours" and "engineHours" both arrive as
    // "enginehours".
    const QString key = CsvReader::columnKey(text);
    if (key == u"date"_s)
        return TriggerType::date;
    if (key == u"hours"_s || key == u"enginehours"_s)
        return TriggerType::engineHours;
    if (key == u"both"_s)
        return TriggerType::both;
    return std::nullopt;
}

// A meter by its name in any case and spacing ("Generator 1", "generator1"); none for another.
std::optional<HourSource> readHourSource(const QString &text)
{
    const QString key = CsvReader::columnKey(text);
    // Both sides are folded the same way, and the names come from the enum's own table, so a meter
    // added there is read here without a change.
    for (const auto &row : RawEnumTable<HourSource>::rows) {
        if (CsvReader::columnKey(QString::fromUtf8(row.raw)) == key)
            return row.value;
    }
    return std::nullopt;
}

bool isBlank(const QStringList &cells)
{
    // Also true for a row without cells, and for one that holds only separators, such as ",,,".
    return std::all_of(cells.begin(), cells.end(), [](const QString &cell) { return cell.trimmed().isEmpty(); });
}

// Empty names stay in the list: a name's position is the index of its cell in the data rows, so
// dropping one would shift every column after it. A document without rows gives an empty list.
QStringList headerNames(const CsvReader::Document &document)
{
    QStringList headers;
    if (!document.rows.isEmpty())
        for (const QString &cell : document.rows.first().cells)
            headers.append(CsvReader::trimSpacesAndTabs(cell));
    return headers;
}

// Used twice: handed to CsvReader::split to judge a split by its header, and again afterwards to
// report a file without titles.
bool namesTitles(const QStringList &headers)
{
    return std::any_of(headers.begin(), headers.end(),
        [](const QString &name) { return taskCSVColumnOf(name) == std::optional(Column::title); });
}

} // namespace

std::optional<TaskCSVColumn> taskCSVColumnOf(QStringView headerName)
{
    const QString key = CsvReader::columnKey(headerName);
    for (const ColumnName &name : columnNames) {
        if (key == QStringView(name.key))
            return name.column;
    }
    return std::nullopt;
}

QString csvColumnValue(TaskCSVColumn column, const QStringList &cells, const QStringList &headers)
{
    for (qsizetype i = 0; i < headers.size(); ++i) {
        // The first matching header decides even when its cell is empty. With the header
        // "Title,Task" and the row ",Oil change" the title is "", not "Oil change".
        if (taskCSVColumnOf(headers[i]) == column)
            return i < cells.size() ? CsvReader::cellValue(cells[i]) : QString();
    }
    return QString();
}

TaskCSVReading readTaskCSV(const QString &text, const QLocale &locale)
{
    TaskCSVReading read;
    read.document = CsvReader::split(text, [](const CsvReader::Document &d) { return namesTitles(headerNames(d)); });
    read.headers = headerNames(read.document);
    read.problems = read.document.problems;
    const QList<CsvReader::Row> &rows = read.document.rows;
    // A header alone, or no text at all, holds no tasks. The reading then carries the document's
    // own problems but neither the sentence about a missing title column nor the ignored columns.
    if (rows.size() < 2)
        return read;
    const QStringList &headers = read.headers;
    // Reading goes on after this; the rows then have an empty title, so valid() is false for them.
    if (!namesTitles(headers))
        read.problems.append(u"The first line names no title column (\"title\" or \"Task\"), so no row can "
                             u"become a task."_s);
    // A column is read under the first name that names it; a second one ("Task" beside "Title") is
    // not read and is said so.
    QList<Column> present;
    // With the header "Title,Task,,Colour", present holds the title, while "Task" and "Colour" are
    // listed as ignored. The empty name is in neither list.
    for (const QString &name : headers) {
        const std::optional<Column> column = taskCSVColumnOf(name);
        if (column && !present.contains(*column))
            present.append(*column);
        else if (!name.isEmpty())
            read.ignoredColumns.append(name);
    }
    // Gives the name as the file writes it, so that a sentence about a bad value uses the heading
    // the user sees in the file.
    const auto headerOf = [&](Column column) {
        for (const QString &name : headers) {
            if (taskCSVColumnOf(name) == column)
                return name;
        }
        return QString();
    };

    // The hour columns' numbers are read in the one form that reads them all.
    QStringList numbers;
    // All hour values are gathered before one is read, because a single "1,234" may be a thousand
    // and more or a decimal number; only the numbers together can tell. Row 0 is the header.
    for (qsizetype r = 1; r < rows.size(); ++r) {
        for (const Column column : {Column::recurringHours, Column::dueAtHours})
            numbers.append(csvColumnValue(column, rows[r].cells, headers));
    }
    const CsvReader::NumberForms numberForms(read.document.separator, numbers, locale);

    for (qsizetype r = 1; r < rows.size(); ++r) {
        const CsvReader::Row &source = rows[r];
        if (isBlank(source.cells))
            continue;
        auto value = [&](Column column) { return csvColumnValue(column, source.cells, headers); };
        TaskCSVRow row;
        // Taken from the splitter rather than from r, so it still points at the right line after
        // skipped blank lines or a quoted cell that spans several.
        row.line = source.line;
        row.title = value(Column::title);
        row.category = value(Column::category);
        row.triggerType = value(Column::triggerType);
        row.recurringDays = value(Column::recurringDays);
        row.dueAtHours = value(Column::dueAtHours);
        row.recurringHours = value(Column::recurringHours);
        row.hourSource = value(Column::hourSource);
        row.notes = value(Column::notes);
        row.dueDate = value(Column::dueDate);
        // Records the column for isUnreadable() and a sentence for the report. The value itself
        // stays in the row as text, and the task's field stays without a value.
        const auto leftOut = [&](Column column, const QString &text) {
            row.unreadable.append(column);
            // Both texts go into one arg call, which fills the two places at once; in a chain, a
            // "%3" inside the header name would be taken for a place to fill.
            row.problems.append(u"Line %1: %2 \"%3\" could not be read and was left out"_s.arg(row.line)
                                    .arg(headerOf(column), text));
        };

        // A value past the header's last column (a comma not quoted in the notes) has no column.
        if (const QStringList beyond = CsvReader::cellsBeyond(source.cells, headers.size()); !beyond.isEmpty())
            row.problems.append(u"Line %1: \"%2\" stands beyond the last column and was left out"_s.arg(row.line).arg(
                beyond.join(u"\", \""_s)));

        MaintenanceTask &task = row.task;
        task.title = row.title;
        task.notes = row.notes;
        // A missing or unknown category becomes other without a sentence in problems, unlike an
        // unknown trigger or meter.
        task.category = fromRawValue<TaskCategory>(row.category).value_or(TaskCategory::other);
        // An empty cell is simply no value and is not reported; only a text that cannot be read
        // counts as left out. The same holds for the three values below.
        if (!row.recurringDays.isEmpty()) {
            task.recurringDays = readInteger(row.recurringDays);
            if (!task.recurringDays)
                leftOut(Column::recurringDays, row.recurringDays);
        }
        if (!row.recurringHours.isEmpty()) {
            task.recurringEngineHours = numberForms.read(row.recurringHours);
            if (!task.recurringEngineHours)
                leftOut(Column::recurringHours, row.recurringHours);
        }
        if (!row.dueAtHours.isEmpty()) {
            // Kept beside the task and not in it, because the import uses the target only for
            // tasks that follow a meter.
            row.hourTarget = numberForms.read(row.dueAtHours);
            if (!row.hourTarget)
                leftOut(Column::dueAtHours, row.dueAtHours);
        }
        if (!row.dueDate.isEmpty()) {
            row.dueDay = CsvReader::readDate(row.dueDate, locale);
            if (!row.dueDay)
                leftOut(Column::dueDate, row.dueDate);
        }
        // Recurrence of 0 or fewer is no recurrence.
        if (task.recurringDays && *task.recurringDays <= 0) {
            // A 0 was read correctly, so it gets its own sentence and is not added to unreadable.
            row.problems.append(
                u"Line %1: recurringdays %2 is not a recurrence — ignored"_s.arg(row.line).arg(*task.recurringDays));
            // Has to happen before the trigger is chosen below: in a file without a trigger
            // column, 0 days and 100 hours must give engineHours, not both.
            task.recurringDays.reset();
        }
        if (task.recurringEngineHours && *task.recurringEngineHours <= 0) {
            row.problems.append(u"Line %1: recurringhours %2 is not a recurrence — ignored"_s.arg(row.line).arg(
                row.recurringHours));
            task.recurringEngineHours.reset();
        }
        // A known word wins. Without a trigger column the intervals decide: 30 days and 100 hours
        // give both, 100 hours alone gives engineHours, anything else gives date.
        if (const std::optional<TriggerType> trigger = readTrigger(row.triggerType)) {
            task.triggerType = *trigger;
        } else if (!present.contains(Column::triggerType)) {
            // A file without a trigger column (the recurring tasks' list) tells it by the intervals
            // it gives.
            task.triggerType = task.recurringEngineHours ? (task.recurringDays ? TriggerType::both : TriggerType::engineHours)
                                                         : TriggerType::date;
        } else {
            // The column exists but its cell is empty or holds an unknown word. The intervals are
            // not consulted here, and an empty cell passes without a sentence.
            task.triggerType = TriggerType::date;
            if (!row.triggerType.isEmpty())
                row.problems.append(u"Line %1: %2 \"%3\" is not date, hours or both; the task is imported as a "
                                    u"date task"_s.arg(row.line).arg(headerOf(Column::triggerType), row.triggerType));
        }
        if (const std::optional<HourSource> meter = readHourSource(row.hourSource)) {
            task.hourSource = *meter;
        } else {
            // Also reached when the file has no meter column or the cell is empty; only a name
            // that matches no meter is reported.
            task.hourSource = HourSource::engine;
            if (!row.hourSource.isEmpty())
                row.problems.append(u"Line %1: %2 \"%3\" names no meter; the task counts Engine 1"_s.arg(row.line).arg(
                    headerOf(Column::hourSource), row.hourSource));
        }
        // Rows without a title are added too, so a caller can show them; importTasksFromCSV is
        // what skips them.
        read.rows.append(row);
    }
    return read;
}

CSVImportReport importTasksFromCSV(AppViewModel &store, const QString &text, const QLocale &locale)
{
    CSVImportReport report;
    // Asked before the text is read, so without a vessel the report holds this one sentence and
    // nothing about the file.
    const std::optional<QUuid> vessel = store.selectedVesselID();
    if (!vessel) {
        report.problems.append(u"No vessel is selected; nothing was imported."_s);
        return report;
    }
    const TaskCSVReading read = readTaskCSV(text, locale);
    report.problems += read.problems;

    // Works on its own copy; the store's tasks stay as they are until setTasks below.
    QList<MaintenanceTask> list = store.tasks();
    const qsizetype before = list.size();
    // Taken once, so all tasks of one import share the same time of day. It is in the calendar's
    // zone, so adding days to it counts calendar days there.
    const QDateTime now = Clock::now().toTimeZone(Clock::timeZone());
    for (const TaskCSVRow &row : read.rows) {
        if (!row.valid()) {
            // The only sentence such a row gets; its other problems are dropped, since none of its
            // values are used.
            report.problems.append(u"Line %1: no title — skipped"_s.arg(row.line));
            continue;
        }
        report.problems += row.problems;
        MaintenanceTask task = row.task;
        task.vesselID = *vessel;
        // The file's due date on the day it names, at this moment's time of day, as a new task's
        // form sets one; else a recurrence in days from now.
        if (row.dueDay)
            task.dueDate = QDateTime(*row.dueDay, now.time(), Clock::timeZone()).toUTC();
        else if (task.triggerType != TriggerType::engineHours && task.recurringDays)
            task.dueDate = now.addDays(*task.recurringDays).toUTC();
        // The file's due date is taken whatever the trigger is, but an hour target only when the
        // task follows a meter. The file's own target wins; otherwise the interval counts from the
        // meter's current reading, so 1200 hours and an interval of 250 give 1450.
        if (task.triggerType != TriggerType::date) {
            if (row.hourTarget)
                task.dueAtEngineHours = row.hourTarget;
            else if (task.recurringEngineHours)
                task.dueAtEngineHours = store.currentHours(task.hourSource) + *task.recurringEngineHours;
        }
        list.append(task);
    }
    report.imported = int(list.size() - before);
    // When no row became a task the store is not touched at all.
    if (report.imported > 0)
        store.setTasks(std::move(list)); // one hook run marks every imported task and saves once
    return report;
}
