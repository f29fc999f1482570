#pragma once

#include "features/reports/ReportOutput.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

// Noon UTC of a day, the dates the outputs' tests give their records.
inline QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(12, 0), QTimeZone::utc());
}

// An export as a user in the United States on UTC makes it on 16 December 2026, for the vessel
// "Aurora", with no store behind it: for layouts given their records directly.
inline reports::ReportRequest englishRequest(
    reports::ReportType type, reports::ExportFormat format = reports::ExportFormat::csv)
{
    reports::ReportRequest r;
    r.report = type;
    r.format = format;
    r.vesselName = QStringLiteral("Aurora");
    r.exportDate = day(2026, 12, 16);
    r.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    r.timeZone = QTimeZone::utc();
    return r;
}
