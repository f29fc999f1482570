#pragma once

#include "model/AccountMember.h"
#include "model/Clock.h"
#include "model/MaintenanceTask.h"
#include "store/support/StoreFixture.h"

#include <QDateTime>
#include <QTimeZone>

#include <optional>

// A store with one selected vessel (engine meter at 1000 h) and the clock fixed at noon UTC on
// 1 June 2026, for the task list's tests.
struct TaskListFixture : StoreFixture {
    static QDateTime fixedNow() { return QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC); }

    Clock::Override clock {fixedNow(), QTimeZone(QByteArrayLiteral("UTC"))};
    Vessel vessel;

    explicit TaskListFixture(const QString &userID = {}) : StoreFixture(userID)
    {
        vessel = addVessel(QStringLiteral("Aurora"), 1000);
        store->setSelectedVesselID(vessel.id);
    }

    // A task of the vessel due `days` from now (none: undated).
    MaintenanceTask task(const QString &title, std::optional<double> days, TaskKind kind = TaskKind::plannedMaintenance,
        TaskCategory category = TaskCategory::engine) const
    {
        MaintenanceTask t;
        t.vesselID = vessel.id;
        t.title = title;
        t.kind = kind;
        t.category = category;
        if (days)
            t.dueDate = fixedNow().addSecs(qint64(*days * 86400));
        return t;
    }
};
