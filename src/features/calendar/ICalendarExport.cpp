/*
 * Turns open maintenance tasks into iCalendar text and writes it to a file the user picks.
 * exportMaintenanceICal() takes one moment, has buildICalendar() make the complete text and only
 * then asks for the destination. Free text is escaped while a line is put together, and folding
 * comes last on the UTF-8 bytes, because its limit counts the octets of the finished line.
 */
#include "features/calendar/ICalendarExport.h"

#include "app/export/ExportFile.h"
#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/RawEnum.h"
#include "model/TaskCategory.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ICalendarExport {

// A single pass over the input, so the backslashes it adds are not escaped again: "A;B" becomes
// "A\;B". The line feed has its own case ahead of the control character test, which would
// otherwise drop it.
QString escapeICalText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += u"\\\\"_s; break;
        case u';': out += u"\\;"_s; break;
        case u',': out += u"\\,"_s; break;
        case u'\n': out += u"\\n"_s; break;
        default:
            if (c.category() == QChar::Other_Control)
                break;
            out += c;
        }
    }
    return out;
}

QString formatICalDate(const QDate &day)
{
    return day.toString(u"yyyyMMdd"_s);
}

QString buildICalDescription(const MaintenanceTask &task, const QString &vesselName)
{
    // The parts are joined with real line feeds and escaped together at the end, which turns each
    // break into a backslash and "n". The result is ready to use, and escaping it again would
    // double the backslashes.
    QStringList lines {u"Vessel: "_s + vesselName, u"Category: "_s + rawValue(task.category)};
    if (!task.notes.isEmpty())
        lines.append(u"Notes: "_s + task.notes);
    if (task.dueAtEngineHours)
        lines.append(u"Due at engine hours: "_s + QString::number(*task.dueAtEngineHours, 'f', 1) + u" hrs"_s);
    return escapeICalText(lines.join(u'\n'));
}

QStringList appendICalEvent(const MaintenanceTask &task, const QDateTime &dueDate, const QString &vesselName,
    const QDateTime &now, const QTimeZone &zone)
{
    // Converted to the zone before the date is taken: 23:30 UTC on 14 March is 15 March in a zone
    // two hours ahead.
    const QDate day = dueDate.toTimeZone(zone).date();
    // DTEND is exclusive in iCalendar, so a one-day event ends on the following day. At the end of
    // the date range there is no valid next day, and the day itself is written.
    const QDate next = day.addDays(1);
    return {
        u"BEGIN:VEVENT"_s,
        u"UID:"_s + JsonValues::uuidText(task.id) + u"@Corvanta"_s,
        u"DTSTAMP:"_s + now.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s),
        u"DTSTART;VALUE=DATE:"_s + formatICalDate(day),
        u"DTEND;VALUE=DATE:"_s + formatICalDate(next.isValid() ? next : day),
        u"SUMMARY:"_s + escapeICalText(task.title + u" – "_s + vesselName),
        u"DESCRIPTION:"_s + buildICalDescription(task, vesselName),
        u"CATEGORIES:"_s + rawValue(task.category).toUpper(),
        u"STATUS:CONFIRMED"_s,
        u"BEGIN:VALARM"_s,
        u"TRIGGER:-P3D"_s,
        u"ACTION:DISPLAY"_s,
        u"DESCRIPTION:Reminder: "_s + escapeICalText(task.title) + u" due in 3 days"_s,
        u"END:VALARM"_s,
        u"END:VEVENT"_s,
    };
}

QByteArray foldLine(const QByteArray &line)
{
    if (line.size() <= 75)
        return line;
    QByteArray out;
    out.reserve(line.size() + line.size() / 70 * 3);
    qsizetype start = 0;
    qsizetype limit = 75; // the first line holds 75 octets, continuations 74 after their space
    // A line of 160 octets is cut into 75, 74 and 11. What still fits the limit is left for the
    // append after the loop.
    while (line.size() - start > limit) {
        // Points at the first octet of the next piece. If a two-octet character takes positions 74
        // and 75, the cut at 75 lands on its second octet and moves back to 74, so the character
        // goes whole to the next line.
        qsizetype cut = start + limit;
        // Never split a UTF-8 sequence: back up over continuation octets (10xxxxxx).
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out += line.mid(start, cut - start);
        out += "\r\n ";
        start = cut;
        limit = 74;
    }
    out += line.mid(start);
    return out;
}

QString buildICalendar(
    const QList<MaintenanceTask> &tasks, const QString &vesselName, const QDateTime &now, const QTimeZone &zone)
{
    QStringList lines {
        u"BEGIN:VCALENDAR"_s,
        u"VERSION:2.0"_s,
        u"PRODID:-//Corvanta//Linux//EN"_s,
        u"CALSCALE:GREGORIAN"_s,
        u"METHOD:PUBLISH"_s,
        u"X-WR-CALNAME:"_s + escapeICalText(u"Corvanta – "_s + vesselName),
        // Every event is a whole day (DTSTART;VALUE=DATE), the day in the user's zone, which a
        // calendar keeps on that day wherever it is read: naming a zone would have some calendars
        // move the days to it. Only DTSTAMP is a moment, and it says UTC itself.
    };
    // Pointers into the caller's list, which outlives this call, so no task is copied. Only tasks
    // with a due date get in, which is why the sort and the loop may dereference it unchecked.
    QList<const MaintenanceTask *> due;
    for (const MaintenanceTask &task : tasks) {
        if (!task.isCompleted && task.dueDate)
            due.append(&task);
    }
    // Stable, so tasks due at the same moment keep the order of the input.
    std::stable_sort(due.begin(), due.end(),
        [](const MaintenanceTask *a, const MaintenanceTask *b) { return *a->dueDate < *b->dueDate; });
    for (const MaintenanceTask *task : std::as_const(due))
        lines += appendICalEvent(*task, *task->dueDate, vesselName, now, zone);
    lines.append(u"END:VCALENDAR"_s);
    QByteArray file;
    file.reserve(lines.size() * 40);
    for (const QString &line : std::as_const(lines)) {
        file += foldLine(line.toUtf8());
        file += "\r\n";
    }
    return QString::fromUtf8(file);
}

QString proposedFileName(const QString &vesselName, const QDate &today)
{
    QString safe;
    safe.reserve(vesselName.size());
    // Marks are kept so that an accent stored as a separate character stays with its letter.
    // Anything else, such as a slash or a space, becomes an underscore: "M/Y Aurora" gives
    // "M_Y_Aurora".
    for (const QChar c : vesselName)
        safe += c.isLetterOrNumber() || c.isMark() ? c : u'_';
    return u"MaintenanceDueDates_"_s + safe + u'_' + today.toString(u"yyyyMMdd"_s) + u".ics"_s;
}

void exportMaintenanceICal(QWidget *parent, const QList<MaintenanceTask> &tasks, const QString &vesselName)
{
    // Read once, so the time stamps in the file and the date in its proposed name come from the
    // same moment.
    const QDateTime now = Clock::now();
    const QString text = buildICalendar(tasks, vesselName, now, Clock::timeZone());
    const QString proposed = proposedFileName(vesselName, now.toTimeZone(Clock::timeZone()).date());
    // The parent may be gone by the time a path is chosen. The text is captured by value, so the
    // file is still written; only the error message needs the parent and is skipped without it.
    QPointer<QWidget> guard(parent);
    ExportFile::askForDestination(
        parent, proposed, u"iCalendar file (*.ics)"_s, [guard, text](const QString &path) {
            if (const std::optional<QString> error = ExportFile::writeAtomically(path, text.toUtf8());
                error && guard)
                ExportFile::showWriteError(guard, path, *error);
        });
}

} // namespace ICalendarExport
