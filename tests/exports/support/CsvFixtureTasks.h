#pragma once

#include "model/MaintenanceTask.h"
#include "model/SavedWaypoint.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

// The tasks and waypoints the CSV files under fixtures/calc/ were exported from (then opened and
// saved again by LibreOffice Calc, fixtures/calc/README.md), at the moment `csvFixtureNow` in UTC.
// Titles and notes hold what a file can spoil: Polish letters, a comma, a semicolon, quotes, a
// line break and texts an Excel-compatible file guards ("=SUM(A1)", "-5 W"); the hours hold
// decimals and thousands.
inline QDateTime csvFixtureNow()
{
    return QDateTime(QDate(2026, 12, 1), QTime(9, 0), QTimeZone::utc());
}

inline QList<MaintenanceTask> csvFixtureTasks()
{
    const auto due = [](int year, int month, int day) {
        return std::optional(QDateTime(QDate(year, month, day), QTime(9, 0), QTimeZone::utc()));
    };
    QList<MaintenanceTask> tasks;
    MaintenanceTask t;
    t.title = QStringLiteral("Wymiana łożyska – żuraw PN-45:12");
    t.category = TaskCategory::engine;
    t.triggerType = TriggerType::both;
    t.dueDate = due(2027, 1, 28);
    t.recurringDays = 365;
    t.dueAtEngineHours = 1500.5;
    t.recurringEngineHours = 250.5;
    t.notes = QStringLiteral("Uszczelka „B”; 2nd try, check seal");
    tasks.append(t);

    t = MaintenanceTask();
    t.title = QStringLiteral("Oil change, \"synthetic\"");
    t.category = TaskCategory::engine;
    t.triggerType = TriggerType::engineHours;
    t.hourSource = HourSource::generator1;
    t.dueAtEngineHours = 1334.75;
    t.recurringEngineHours = 1250;
    t.notes = QStringLiteral("-5 W, thin");
    tasks.append(t);

    t = MaintenanceTask();
    t.title = QStringLiteral("Bilge pump test");
    t.category = TaskCategory::safety;
    t.dueDate = due(2026, 12, 29);
    t.recurringDays = 30;
    t.notes = QStringLiteral("Check auto and manual\nthen the alarm");
    tasks.append(t);

    t = MaintenanceTask();
    t.title = QStringLiteral("Żagiel grot – szycie");
    t.category = TaskCategory::sails;
    t.dueDate = due(2027, 3, 15);
    tasks.append(t);

    t = MaintenanceTask();
    t.title = QStringLiteral("=SUM(A1)");
    t.category = TaskCategory::hull;
    t.dueDate = due(2027, 6, 30);
    t.recurringDays = 180;
    t.notes = QStringLiteral("@paint");
    tasks.append(t);
    return tasks;
}

inline QList<SavedWaypoint> csvFixtureWaypoints()
{
    const auto waypoint = [](const QString &name, double lat, double lon, const QString &category, const QString &notes) {
        SavedWaypoint w;
        w.name = name;
        w.latitude = lat;
        w.longitude = lon;
        w.category = category;
        w.notes = notes;
        return w;
    };
    return {waypoint(QStringLiteral("Hel – port"), 54.6, 18.8, QStringLiteral("Port"), QStringLiteral("Fuel; water, „kran”")),
        waypoint(QStringLiteral("Zürichsee Ost"), 47.2253, 8.8171, QString(), QString()),
        waypoint(QStringLiteral("Cabo \"Sur\""), -34.9055, -56.2125, QStringLiteral("Anchorage"), QStringLiteral("line one\nline two"))};
}
