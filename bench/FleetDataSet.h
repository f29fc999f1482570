/*
 * Builds the fleet in dependency order: vessels, then tasks that each pick a vessel, then service
 * records that each pick a task, then log entries that each pick a vessel. Each step reads ids
 * from a list already filled, so the steps cannot be swapped. The generator is the caller's and
 * stays advanced, so whatever the caller draws next depends on the draws made here.
 */
#pragma once

// The fleet the store's benchmarks measure: 5 vessels, 20,000 maintenance tasks, 100,000 service
// records and 5,000 ship's log entries, times `scale`, drawn from `rng` so that every benchmark
// seeding it alike measures the same records.

#include "model/MaintenanceTask.h"
#include "model/ServiceLog.h"
#include "model/ShipsLogEntry.h"
#include "model/Vessel.h"

#include <QDateTime>
#include <QList>
#include <QRandomGenerator>

struct FleetDataSet {
    QList<Vessel> vessels;
    QList<MaintenanceTask> tasks;
    QList<ServiceLog> logs;
    QList<ShipsLogEntry> shipsLog;
};

// Service dates fall before `base`, due dates after it.
inline FleetDataSet makeFleetDataSet(int scale, QRandomGenerator &rng, const QDateTime &base)
{
    using namespace Qt::Literals::StringLiterals;
    const QString titles[] = {u"Change engine oil and filters"_s, u"Replace raw-water impeller"_s,
        u"Inspect anodes"_s, u"Service watermaker membranes"_s, u"Test bilge pump float switches"_s};
    // The last text is a null string, so about a third of the tasks and service records carry no
    // notes.
    const QString notes[] = {u"Checked belts and hoses; slight glazing on the alternator belt, order a spare."_s,
        u"Raw-water impeller replaced. Old one had two cracked vanes.\nStrainer cleaned."_s, QString()};

    FleetDataSet d;
    // Five at every scale, and without a draw; the bounded(5) picks below and makeFleetCollections
    // index on that count.
    for (int v = 0; v < 5; ++v)
        d.vessels.append(Vessel(u"Vessel %1"_s.arg(v), u"Motor yacht"_s, 90, 1000 + v));
    const auto categories = allCases<TaskCategory>();
    d.tasks.reserve(20'000 * scale);
    for (int i = 0; i < 20'000 * scale; ++i) {
        MaintenanceTask t;
        t.vesselID = d.vessels[rng.bounded(5)].id;
        t.title = titles[rng.bounded(5)];
        t.notes = notes[rng.bounded(3)];
        t.category = categories[rng.bounded(int(categories.size()))];
        // Cast from 0, 1 or 2, so the enum's values have to cover these. A date task gets only a
        // due date, an engineHours task only due hours, and the remaining kind both.
        t.triggerType = TriggerType(rng.bounded(3));
        if (t.triggerType != TriggerType::engineHours) {
            t.dueDate = base.addSecs(rng.bounded(400 * 86400));
            // 30 to 360 days, in steps of 30.
            t.recurringDays = 30 * (1 + rng.bounded(12));
        }
        if (t.triggerType != TriggerType::date) {
            // 500.5 to 5,499.5 hours.
            t.dueAtEngineHours = 500 + rng.bounded(5000) + 0.5;
            t.recurringEngineHours = 250;
        }
        d.tasks.append(std::move(t));
    }
    d.logs.reserve(100'000 * scale);
    for (int i = 0; i < 100'000 * scale; ++i) {
        // Five records per task on average, unevenly spread. Vessel, title and category are copied
        // from the picked task, so a record agrees with the task it names.
        const MaintenanceTask &task = d.tasks[rng.bounded(int(d.tasks.size()))];
        ServiceLog log;
        log.taskID = task.id;
        log.vesselID = task.vesselID;
        log.taskTitle = task.title;
        log.category = task.category;
        log.completedDate = base.addSecs(-rng.bounded(1000 * 86400));
        log.engineHoursAtService = rng.bounded(6000);
        log.technicianNotes = notes[rng.bounded(3)];
        log.completedBy = u"Chief engineer"_s;
        if (rng.bounded(3) == 0) {
            PartUsage part;
            part.name = u"Oil filter"_s;
            part.quantity = 2;
            part.cost = 18.5;
            log.partsUsed.append(part);
        }
        d.logs.append(std::move(log));
    }
    for (int i = 0; i < 5'000 * scale; ++i) {
        ShipsLogEntry entry;
        entry.vesselID = d.vessels[rng.bounded(5)].id;
        entry.date = base.addSecs(-rng.bounded(1000 * 86400));
        d.shipsLog.append(std::move(entry));
    }
    return d;
}
