// The steps of the fleet's maintenance tables: tasks, service records, the ship's log, bunkering.

#include "cloud/rows/SBBunkeringRow.h"
#include "cloud/rows/SBServiceLogRow.h"
#include "cloud/rows/SBShipsLogRow.h"
#include "cloud/rows/SBTaskRow.h"
#include "cloud/sync/SyncTableStep.h"
#include "cloud/sync/SyncTableStepMaker.h"

using namespace Qt::Literals::StringLiterals;

// Gives makeStep a record type, its row type and a set of texts per table; how a step runs is
// settled in that template. The hash keeps no order, so the inserts may stand in any sequence, but
// a label used twice would silently replace the earlier step.
QHash<QString, SyncSteps::Step> SyncSteps::fleetSteps(SyncManager &m, const QString &userID)
{
    QHash<QString, Step> steps;
    // The one step of these four with a callback: the photos that tasks name are fetched by a
    // function returning void, so nothing can wait on it.
    steps.insert(u"tasks"_s,
        SyncTable::makeStep<MaintenanceTask, SBTaskRow>(m, userID,
            {u"tasks"_s, u"⬆️ syncTasks: uploading "_s, u"🔄 tasks: "_s, QString()},
            [](SyncManager &sm, QList<MaintenanceTask> tasks) { downloadMissingTaskPhotos(sm, tasks); }));
    steps.insert(u"logs"_s,
        SyncTable::makeStep<ServiceLog, SBServiceLogRow>(m, userID,
            {u"logs"_s, u"⬆️ syncServiceLogs: uploading "_s, QString(), u"completed_date.desc"_s}));
    steps.insert(u"shipslog"_s,
        SyncTable::makeStep<ShipsLogEntry, SBShipsLogRow>(
            m, userID, {u"shipslog"_s, u"⬆️ syncShipsLog: uploading "_s, QString(), u"date.desc"_s}));
    steps.insert(u"bunkering"_s,
        SyncTable::makeStep<BunkeringRecord, SBBunkeringRow>(
            m, userID, {u"bunkering"_s, u"⬆️ syncBunkering: uploading "_s, QString(), u"date.desc"_s}));
    return steps;
}
