/*
 * Carries out everything that follows from finishing a task, in an order that matters: the stored
 * task is closed, the meters are raised, the service log is written from the raised meters, and
 * last a recurring task gets its successor. The successor counts on from the old due date and hour
 * target, not from the moment of completion. Missing pieces such as an unknown vessel, an unknown
 * meter key or an unreadable photo are passed over, and the rest still happens.
 */
#include "store/TaskCompletion.h"

#include "store/AppViewModel.h"

#include "model/Clock.h"
#include "platform/AttachmentStore.h"
#include "store/CsvReader.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
// The vessel meter a completion reading raises; the first engine's key is "engine1".
std::optional<HourSource> meterForReadingKey(const QString &key)
{
    // Built once, on first use. A reading under a key not listed here is ignored by
    // applyMeterReadings.
    static const QHash<QString, HourSource> keys {{u"engine1"_s, HourSource::engine},
        {u"engine2"_s, HourSource::engine2}, {u"engine3"_s, HourSource::engine3},
        {u"generator1"_s, HourSource::generator1}, {u"generator2"_s, HourSource::generator2},
        {u"hydraulic"_s, HourSource::hydraulic}};
    const auto found = keys.constFind(key);
    return found == keys.cend() ? std::nullopt : std::optional<HourSource>(*found);
}

// Recurrence of 0 or fewer is no recurrence.
bool recurs(const std::optional<int> &days)
{
    return days && *days > 0;
}
bool recurs(const std::optional<double> &hours)
{
    // An infinite interval would pass the comparison alone and give the next task a target that is
    // never reached.
    return hours && std::isfinite(*hours) && *hours > 0;
}
} // namespace

QDateTime addCalendarDays(const QDateTime &date, int days)
{
    // The days are added in the calendar's zone, so the local time of day stays. In a zone one
    // hour ahead of UTC in winter, 08:00 is 07:00 UTC; moved into summer time it is still 08:00,
    // now 06:00 UTC.
    return date.toTimeZone(Clock::timeZone()).addDays(days).toUTC();
}

void applyMeterReadings(AppViewModel &store, const QHash<QString, double> &readings, qsizetype vesselIndex)
{
    const QList<Vessel> &vessels = store.vessels();
    if (vesselIndex < 0 || vesselIndex >= vessels.size())
        return;
    for (auto it = readings.cbegin(); it != readings.cend(); ++it) {
        const std::optional<HourSource> meter = meterForReadingKey(it.key());
        if (!meter)
            continue;
        // Only ever raised; NaN compares false and changes nothing.
        if (!(it.value() > vessels[vesselIndex].hours(*meter)))
            continue;
        const double reading = it.value();
        // With the meter at 1200, a reading of 1250 gets here and one of 1150 does not.
        store.collection<Vessel>().modify(
            vessels[vesselIndex].id, [&](Vessel &vessel) { vessel.setHours(*meter, reading); });
    }
}

void completeTask(AppViewModel &store, const MaintenanceTask &task, const QString &notes, std::optional<double> cost,
    std::optional<QUuid> equipmentID, const QString &completedBy, const QList<PartUsage> &parts,
    const QHash<QString, double> &readings)
{
    RecordListModel<MaintenanceTask> &tasks = store.collection<MaintenanceTask>();
    // Checked before anything is written, so an unknown task leaves no raised meter and no log
    // entry behind.
    if (!tasks.find(task.id))
        return;
    const QString trimmedNotes = notes.trimmed();
    // Changes only these fields of the stored record; blank notes keep the ones it has.
    tasks.modify(task.id, [&](MaintenanceTask &stored) {
        stored.isCompleted = true;
        if (!trimmedNotes.isEmpty())
            stored.notes = trimmedNotes;
    });

    if (!readings.isEmpty()) {
        for (qsizetype v = 0; v < store.vessels().size(); ++v) {
            if (store.vessels()[v].id == task.vesselID) {
                applyMeterReadings(store, readings, v);
                break;
            }
        }
    }

    ServiceLog log;
    log.taskID = task.id;
    log.vesselID = task.vesselID;
    log.equipmentID = equipmentID;
    log.taskTitle = task.title;
    log.category = task.category;
    log.kind = task.kind;
    log.completedDate = Clock::now();
    // The reading of the meter this task follows, on the task's own vessel.
    log.engineHoursAtService = 0;
    // Has to come after the readings are applied: a reading of 1250 entered now is what the log
    // shows, not the earlier 1200. The 0 stays when the store does not hold the vessel.
    for (const Vessel &vessel : store.vessels()) {
        if (vessel.id == task.vesselID)
            log.engineHoursAtService = vessel.hours(task.hourSource);
    }
    // The log keeps the notes as typed, while the task above gets them trimmed.
    log.technicianNotes = notes;
    log.cost = cost;
    log.completedBy = completedBy.trimmed();
    for (const PartUsage &part : parts) {
        if (!CsvReader::trimSpacesAndTabs(part.name).isEmpty())
            log.partsUsed.append(part);
    }
    store.addServiceLog(log);

    std::optional<MaintenanceTask> next;
    if (recurs(task.recurringDays) && task.dueDate) {
        next = task;
        // Due on 1 March with a 30-day interval, the next date is 31 March, even if the work was
        // done on 10 March.
        next->dueDate = addCalendarDays(*task.dueDate, *task.recurringDays);
    }
    if (recurs(task.recurringEngineHours) && task.dueAtEngineHours) {
        if (!next)
            next = task;
        // A target of 1000 with an interval of 250 gives 1250, even if the work was done at 1100.
        // A task that recurs both ways gets one successor carrying both.
        next->dueAtEngineHours = *task.dueAtEngineHours + *task.recurringEngineHours;
    }
    if (!next)
        return;
    // The new id has to be set before the photos are copied, as their file names are built from
    // it.
    next->id = QUuid::createUuid();
    next->isCompleted = false;
    next->photoData.clear();
    // The next occurrence gets its own copies of the photos: deleting one task's files never
    // takes the other's.
    next->photoPaths.clear();
    const QString user = store.currentStorageUserKey();
    AttachmentStore &files = store.attachments();
    // The number in the name is the photo's place in the old list. If the second of three cannot
    // be copied, the new task holds the names ending in _0 and _2.
    for (qsizetype n = 0; n < task.photoPaths.size(); ++n) {
        const std::optional<QByteArray> bytes = files.loadAttachmentFile(task.photoPaths[n], u"task_photos"_s, user);
        const QString name = u"%1_%2.jpg"_s.arg(JsonValues::uuidText(next->id)).arg(n);
        if (bytes && files.writeAttachmentFile(name, u"task_photos"_s, user, *bytes))
            next->photoPaths.append(name);
    }
    tasks.add(*next); // the store's hook schedules its alert
}
