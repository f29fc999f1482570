#pragma once

#include "model/MaintenanceTask.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

class QWidget;

// The vessel's open maintenance due dates as an iCalendar file (RFC 5545): one all-day event per
// task with a due date, on the due day in the user's time zone, with a reminder three days before.
namespace ICalendarExport {

// The whole file: UTF-8, CR LF line ends, lines longer than 75 octets folded.
QString buildICalendar(const QList<MaintenanceTask> &tasks, const QString &vesselName, const QDateTime &now,
    const QTimeZone &zone);
// The 15 lines of one task's event, unfolded.
QStringList appendICalEvent(const MaintenanceTask &task, const QDateTime &dueDate, const QString &vesselName,
    const QDateTime &now, const QTimeZone &zone);
QString buildICalDescription(const MaintenanceTask &task, const QString &vesselName);
// "20250314": the day of `date` in `zone`.
QString formatICalDate(const QDate &day);
// Backslash, ";", "," and line feeds escaped; CR and every other control character removed.
QString escapeICalText(const QString &text);
// A content line folded after at most 75 octets, never inside a UTF-8 sequence.
QByteArray foldLine(const QByteArray &line);
// "MaintenanceDueDates_M_Y_Aurora_20250314.ics".
QString proposedFileName(const QString &vesselName, const QDate &today);

// Builds the file now, then asks where to save it; a failed write is shown.
void exportMaintenanceICal(QWidget *parent, const QList<MaintenanceTask> &tasks, const QString &vesselName);

} // namespace ICalendarExport
