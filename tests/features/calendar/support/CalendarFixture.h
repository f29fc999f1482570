/*
 * Gives the index tests fixed inputs: a pinned clock, a vessel and settings that do not depend on
 * the machine. A test adds to sources and then calls build(). That call reads sources and settings
 * as they stand at the moment, so a later change shows only after another build().
 */
#pragma once

#include "features/calendar/CalendarItems.h"
#include "model/Clock.h"
#include "store/support/StoreFixture.h"

#include <QDateTime>
#include <QTimeZone>

// The calendar's inputs at noon UTC on Monday 1 June 2026 for the vessel "Aurora" (1000 engine
// hours), weeks starting on Sunday unless a test says otherwise.
struct CalendarFixture {
    static QDateTime fixedNow() { return QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC); }
    static QTimeZone utc() { return QTimeZone(QByteArrayLiteral("UTC")); }

    Clock::Override clock {fixedNow(), utc()};
    QUuid vessel = QUuid::createUuid();
    QUuid otherVessel = QUuid::createUuid();
    CalendarSources sources;
    CalendarSettings settings;

    CalendarFixture()
    {
        sources.vesselID = vessel;
        sources.hours = [](HourSource) { return 1000.0; };
        settings.zone = utc();
        settings.firstWeekday = 1;
        settings.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }

    // The task goes into sources and a copy comes back. Changing the returned value leaves the
    // fixture as it was, so tests alter sources.tasks.last() instead.
    MaintenanceTask task(const QString &title, std::optional<QDateTime> due, std::optional<double> dueHours = {})
    {
        MaintenanceTask t;
        t.vesselID = vessel;
        t.title = title;
        t.dueDate = due;
        t.dueAtEngineHours = dueHours;
        sources.tasks.append(t);
        return t;
    }

    CalendarIndexes build(int year = 2026) const { return CalendarIndexes::build(sources, year, Clock::now(), settings); }

    static QDate today() { return fixedNow().date(); }
};
