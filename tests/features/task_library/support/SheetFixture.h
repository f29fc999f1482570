#pragma once

#include "store/support/StoreFixture.h"

#include "model/Clock.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <QUuid>

namespace TaskLibraryTest {

// US English dates and the clock fixed at 09:00 UTC on 1 June 2024; set up before the store.
struct FixedSheetClock {
    static QDateTime fixedNow() { return QDateTime(QDate(2024, 6, 1), QTime(9, 0), Qt::UTC); }

    FixedSheetClock() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    Clock::Override clock {fixedNow(), QTimeZone::utc()};
};

// A store with the vessel "Sea Breeze" (engine meter at 1000 h) for the task-list sheets' tests;
// the store goes before the clock is released.
struct SheetFixture : FixedSheetClock, StoreFixture {
    QUuid vessel;

    SheetFixture() { vessel = addVessel(QStringLiteral("Sea Breeze"), 1000).id; }
};

} // namespace TaskLibraryTest
