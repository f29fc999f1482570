#include "store/TaskCSVImport.h"

#include "store/AppViewModel.h"

#include "model/Clock.h"
#include "store/CsvReader.h"

#include <QLocale>

#include <cmath>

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

std::optional<double> readNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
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

CSVImportReport importTasksFromCSV(AppViewModel &store, const QString &text)
{
    CSVImportReport report;
    const std::optional<QUuid> vessel = store.selectedVesselID();
    if (!vessel) {
        report.problems.append(u"No vessel is selected; nothing was imported."_s);
        return report;
    }
    CsvReader::Document document = CsvReader::parse(text);
    report.problems += document.problems;
    if (document.rows.size() < 2)
        return report;

    QStringList headers;
    for (const QString &cell : document.rows.first().cells)
        headers.append(CsvReader::trimSpacesAndTabs(cell).toLower());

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
        task.recurringEngineHours = readNumber(value(u"recurringhours"_s));
        const std::optional<double> target = readNumber(value(u"dueathours"_s));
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
