/*
 * Turns task values into the words of the sheets and the cells of the exports, then joins cells
 * into CSV documents. Nothing is stored here: results follow from the arguments, the user's locale
 * and the time zone from Clock. Both document functions call the given cell function once for each
 * task in list order and differ in how they quote and lead the file.
 */
#include "features/task_library/TaskListTexts.h"

#include "app/export/ExcelCsv.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

#include <QLocale>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace TaskListTexts {

QString statusLabel(TaskDueStatus status)
{
    switch (status) {
    case TaskDueStatus::overdue: return u"Overdue"_s;
    case TaskDueStatus::dueSoon: return u"Due Soon"_s;
    case TaskDueStatus::onTrack: return u"On Track"_s;
    case TaskDueStatus::notDue: return u"Long Range"_s;
    case TaskDueStatus::completed: return u"Complete"_s;
    }
    return QString();
}

int statusRank(TaskDueStatus status)
{
    // The rank is the enum's declaration order, so moving an enumerator changes how the lists
    // sort.
    return static_cast<int>(status);
}

QString countText(qsizetype count, const QString &noun)
{
    return LocaleFormat::counted(count, noun);
}

QString nextDueLong(std::optional<int> days)
{
    if (!days)
        return u"—"_s;
    // Widened before negating, because the lowest int has no positive int counterpart; -3 gives
    // "3d overdue".
    if (*days < 0)
        return LocaleFormat::count(-qint64(*days)) + u"d overdue"_s;
    if (*days == 0)
        return u"Today"_s;
    return LocaleFormat::counted(*days, u"day");
}

QString nextDueShort(std::optional<int> days)
{
    if (!days)
        return u"—"_s;
    if (*days < 0)
        return QString::number(-qint64(*days)) + u"d overdue"_s;
    return QString::number(*days) + u"d"_s;
}

qint64 wholeHours(double hours)
{
    // Values beyond the 64-bit range are outside the data model; clamp rather than overflow.
    if (!std::isfinite(hours))
        return 0;
    const double t = std::trunc(hours);
    // 9.2e18 lies just under 2^63, so whatever passes both tests fits the cast, which would be
    // undefined beyond the range. 250.9 gives 250 and -0.5 gives 0.
    if (t >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (t <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(t);
}

QString fileDate(const std::optional<QDateTime> &date)
{
    return Formatting::isoDate(date, Clock::timeZone());
}

QString dateOrDash(const std::optional<QDateTime> &date)
{
    return Formatting::mediumDate(date, QLocale(), Clock::timeZone());
}

QString triggerCell(const MaintenanceTask &task)
{
    return rawValue(task.triggerType);
}

QString intervalDaysCell(const MaintenanceTask &task)
{
    return task.recurringDays ? QString::number(*task.recurringDays) : QString();
}

QString hoursCell(const std::optional<double> &hours)
{
    // Tests whether a value is present, not whether it is zero: a stored 0 still fills its cell.
    return hours ? Formatting::storedNumber(*hours) : QString();
}

QString hourSourceCell(const MaintenanceTask &task)
{
    return rawValue(task.hourSource);
}

QString exportedSubtitle(const QDateTime &now, qsizetype taskCount)
{
    const QDateTime local = now.toTimeZone(Clock::timeZone());
    return u"Exported "_s + Formatting::mediumDate(now, QLocale(), Clock::timeZone()) + u", "_s
        + LocaleFormat::timeText(local.time()) + u"  ·  "_s + countText(taskCount, u"task"_s);
}

QString csvDocument(const QString &headerLine, const QList<MaintenanceTask> &tasks, const ExportCells &cells)
{
    QStringList lines {headerLine};
    for (const MaintenanceTask &task : tasks)
        lines.append(Formatting::csvLine(cells(task)));
    return lines.join(u'\n');
}

QString excelDocument(const QStringList &header, const QList<MaintenanceTask> &tasks, const ExportCells &cells,
    const QList<int> &numberColumns)
{
    QStringList lines {excelLine(header)};
    for (const MaintenanceTask &task : tasks) {
        QStringList line = cells(task);
        // Columns count from 0 and must exist in each row `cells` returns. The numbers are
        // rewritten before excelLine joins the row into one string.
        for (const int column : numberColumns)
            line[column] = excelNumber(line[column]);
        lines.append(excelLine(line));
    }
    return byteOrderMark() + lines.join(u'\n');
}

} // namespace TaskListTexts
