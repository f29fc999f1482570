#include "store/TaskCSVImport.h"

#include "store/AppViewModel.h"

#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "store/CsvReader.h"

using namespace Qt::Literals::StringLiterals;

QString csvColumnValue(const QString &column, const QStringList &cells, const QStringList &headers)
{
    const qsizetype index = headers.indexOf(column);
    if (index < 0 || index >= cells.size())
        return QString();
    return CsvReader::trimSpacesAndTabs(cells[index]);
}

namespace {
std::optional<int> readInteger(const QString &text)
{
    bool ok = false;
    const int value = (text.startsWith(u'+') ? text.mid(1) : text).toInt(&ok, 10);
    if (!ok || text.isEmpty() || text.contains(u' '))
        return std::nullopt;
    return value;
}

QStringList headerNames(const CsvReader::Document &document)
{
    QStringList headers;
    if (!document.rows.isEmpty())
        for (const QString &cell : document.rows.first().cells)
            headers.append(CsvReader::trimSpacesAndTabs(cell).toLower());
    return headers;
}

HourSource readHourSource(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == u"engine 2"_s)
        return HourSource::engine2;
    if (lower == u"engine 3"_s)
        return HourSource::engine3;
    if (lower == u"generator 1"_s)
        return HourSource::generator1;
    if (lower == u"generator 2"_s)
        return HourSource::generator2;
    if (lower == u"hydraulic"_s)
        return HourSource::hydraulic;
    return HourSource::engine;
}
} // namespace

TaskCSVText readTaskCSV(const QString &text)
{
    TaskCSVText read;
    if (const std::optional<QChar> separator = CsvReader::separatorOf(text)) {
        read.separator = *separator;
        read.document = CsvReader::parse(text, read.separator);
    } else {
        CsvReader::Document commas = CsvReader::parse(text, u',');
        CsvReader::Document semicolons = CsvReader::parse(text, u';');
        const bool byCommas = headerNames(commas).contains(u"title"_s);
        const bool bySemicolons = headerNames(semicolons).contains(u"title"_s);
        if (bySemicolons && !byCommas) {
            read.separator = u';';
            read.document = std::move(semicolons);
        } else {
            read.document = std::move(commas);
            if (byCommas == bySemicolons)
                read.document.problems.prepend(u"The header line holds both commas and semicolons, so its "
                                               u"separator cannot be told; it was read as separated by commas."_s);
        }
    }
    read.headers = headerNames(read.document);
    return read;
}

std::optional<double> readTaskCSVNumber(const QString &text, QChar separator)
{
    // A spreadsheet that separates with semicolons writes its numbers with a decimal comma and
    // groups thousands with points: "1.300" is thirteen hundred hours, not 1.3. A text that is no
    // such number ("1.5", "100.5") reads in the C locale, where no grouping is taken.
    if (separator == u';') {
        static const QLocale decimalComma(QLocale::German);
        if (const std::optional<double> value = LocaleFormat::readLocaleNumber(text, decimalComma))
            return value;
    }
    return Formatting::parseNumber(text);
}

CSVImportReport importTasksFromCSV(AppViewModel &store, const QString &text)
{
    CSVImportReport report;
    const std::optional<QUuid> vessel = store.selectedVesselID();
    if (!vessel) {
        report.problems.append(u"No vessel is selected; nothing was imported."_s);
        return report;
    }
    const TaskCSVText read = readTaskCSV(text);
    const CsvReader::Document &document = read.document;
    const QStringList &headers = read.headers;
    report.problems += document.problems;
    if (document.rows.size() < 2)
        return report;

    QList<MaintenanceTask> list = store.tasks();
    const qsizetype before = list.size();
    for (qsizetype r = 1; r < document.rows.size(); ++r) {
        const CsvReader::Row &row = document.rows[r];
        const bool blank = std::all_of(
            row.cells.begin(), row.cells.end(), [](const QString &cell) { return cell.trimmed().isEmpty(); });
        if (blank)
            continue;
        auto value = [&](const QString &column) { return csvColumnValue(column, row.cells, headers); };
        const QString title = value(u"title"_s);
        if (title.isEmpty()) {
            report.problems.append(u"Line %1: no title — skipped"_s.arg(row.line));
            continue;
        }
        MaintenanceTask task;
        task.vesselID = *vessel;
        task.title = title;
        task.notes = value(u"notes"_s);
        task.category = fromRawValue<TaskCategory>(value(u"category"_s)).value_or(TaskCategory::other);
        const QString trigger = value(u"triggertype"_s).toLower();
        task.triggerType = trigger == u"hours"_s ? TriggerType::engineHours
            : trigger == u"both"_s               ? TriggerType::both
                                                 : TriggerType::date;
        task.hourSource = readHourSource(value(u"hoursource"_s));
        task.recurringDays = readInteger(value(u"recurringdays"_s));
        task.recurringEngineHours = readTaskCSVNumber(value(u"recurringhours"_s), read.separator);
        const std::optional<double> target = readTaskCSVNumber(value(u"dueathours"_s), read.separator);
        // Recurrence of 0 or fewer is no recurrence.
        if (task.recurringDays && *task.recurringDays <= 0) {
            report.problems.append(
                u"Line %1: recurringdays %2 is not a recurrence — ignored"_s.arg(row.line).arg(*task.recurringDays));
            task.recurringDays.reset();
        }
        if (task.recurringEngineHours && *task.recurringEngineHours <= 0) {
            report.problems.append(u"Line %1: recurringhours %2 is not a recurrence — ignored"_s.arg(row.line).arg(
                value(u"recurringhours"_s)));
            task.recurringEngineHours.reset();
        }
        if (task.triggerType != TriggerType::engineHours && task.recurringDays)
            task.dueDate = Clock::now().toTimeZone(Clock::timeZone()).addDays(*task.recurringDays).toUTC();
        if (task.triggerType != TriggerType::date) {
            if (target)
                task.dueAtEngineHours = target;
            else if (task.recurringEngineHours)
                task.dueAtEngineHours = store.currentHours(task.hourSource) + *task.recurringEngineHours;
        }
        list.append(task);
    }
    report.imported = int(list.size() - before);
    if (report.imported > 0)
        store.setTasks(std::move(list)); // one hook run marks every imported task and saves once
    return report;
}
