// Meters, snooze and due-date alerts; task queries and vessel operations; task operations.
// Completing a task lives in TaskCompletion.cpp.

#include "store/AppViewModel.h"

#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/DueAlerts.h"
#include "store/CollectionEdits.h"
#include "store/TaskCompletion.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Turns user actions on tasks, vessels and service logs into edits of the store's record lists,
// and answers questions about the selected vessel from those lists. Due status is worked out at
// query time by reading the meter a task names off the selected vessel, with 0 standing in when
// there is no vessel. Edits go through the list models or through one assignment of a whole list.
// A change of tasks comes back through updateAlertsAfterTaskChange, which brings the due alerts in
// line, so the methods that add, update or delete tasks don't schedule alerts themselves.
double AppViewModel::currentHours(HourSource source) const
{
    const std::optional<Vessel> vessel = selectedVessel();
    return vessel ? vessel->hours(source) : 0;
}

void AppViewModel::snoozeTask(const QUuid &taskID, int days)
{
    if (!m_tasks.find(taskID))
        return;
    const QDateTime now = Clock::now();
    QDateTime end = addCalendarDays(now, days);
    // An end that can't be reckoned falls back to now, so that snoozedUntil and the date in the
    // note are both valid.
    if (!end.isValid())
        end = now;

    const QLocale locale;
    const QString date = LocaleFormat::dateFormat(locale);
    const QDateTime localNow = now.toTimeZone(Clock::timeZone());
    // All four values go into one arg() call, which fills the places in a single pass: a percent
    // sign inside a formatted date can't be taken for a place. With days = 1 the text reads "1
    // day", with 3 it reads "3 days".
    const QString note = u"[Snoozed %1 for %2 day%3 — silent until %4]"_s.arg(
        locale.toString(localNow.date(), date) + u' ' + LocaleFormat::timeText(localNow.time(), locale),
        QString::number(days), days == 1 ? QString() : u"s"_s,
        locale.toString(end.toTimeZone(Clock::timeZone()).date(), date));
    m_tasks.modify(taskID, [&](MaintenanceTask &task) {
        task.snoozedUntil = end;
        // The newest snooze goes on top of the notes, with a blank line before the older text;
        // notes holding only white space count as empty and leave no gap behind.
        const QString existing = task.notes.trimmed();
        task.notes = existing.isEmpty() ? note : note + u"\n\n"_s + existing;
    });
}

void AppViewModel::unsnoozeTask(const QUuid &taskID)
{
    // Only the snooze end is cleared; the line snoozeTask wrote into the notes stays as a record.
    m_tasks.modify(taskID, [](MaintenanceTask &task) { task.snoozedUntil.reset(); });
}

void AppViewModel::scheduleDueNotification(const MaintenanceTask &task)
{
    if (!task.dueDate || task.isCompleted)
        return;
    m_dueAlerts->schedule(task.id, *task.dueDate);
}

void AppViewModel::removeDueNotifications(const QList<QUuid> &taskIDs)
{
    m_dueAlerts->remove(taskIDs);
}

// Alerts follow the tasks, whoever changed them (this device or a pulled row): added for a new
// open task with a due date, gone with a completed or removed task, moved with a changed due date.
// An alert already on the desktop leaves it when its task is completed, removed or re-dated.
// What an alert says is read from its task when it fires. One pass over the changed tasks only.
void AppViewModel::updateAlertsAfterTaskChange(const RecordListModel<MaintenanceTask>::Change &change)
{
    // Tasks gone from the list come first; the pass below adds those that still exist but no
    // longer call for an alert.
    QList<QUuid> removed = change.removed;
    QList<QUuid> redated;
    // Scheduled together after the pass: the day's start and the timer are looked at once.
    QList<std::pair<QUuid, QDateTime>> scheduled;
    if (change.changed.size() > 64) {
        m_dueAlerts->reserve(m_dueAlerts->pendingCount() + change.changed.size());
        scheduled.reserve(change.changed.size());
    }
    // Maps a task's id to its state before the change. The pointers lead into
    // change.previousOfChanged, so they hold only as long as `change` does; a task without an
    // entry here is handled as new.
    QHash<QUuid, const MaintenanceTask *> previous;
    previous.reserve(change.previousOfChanged.size());
    for (const MaintenanceTask &before : change.previousOfChanged)
        previous.insert(before.id, &before);
    const auto follow = [&](const MaintenanceTask &now) {
        const auto found = previous.constFind(now.id);
        const MaintenanceTask *before = found == previous.cend() ? nullptr : *found;
        // A completed or undated task needs no alert. It is listed for removal when its earlier
        // state could have had one (open and dated) or is unknown; a task that was already
        // completed or undated is skipped.
        if (now.isCompleted || !now.dueDate) {
            if (!before || (!before->isCompleted && before->dueDate))
                removed.append(now.id);
        } else if (!before || now.dueDate != before->dueDate || before->isCompleted || !before->dueDate) {
            // Reached by a new task, a changed date, a reopened task or one that has just got a
            // date. Moving a due date from 1 June to 8 June puts the task into both lists:
            // scheduled for the new day, redated for the alert of the old one. An edit of the
            // title alone matches no case and leaves the alert as it is.
            scheduled.append({now.id, *now.dueDate});
            if (before && before->dueDate && now.dueDate != before->dueDate)
                redated.append(now.id);
        }
    };
    if (change.changed.size() == m_tasks.items().size()) {
        // Every task changed (a first pull, an import into an empty list): read them in their order
        // rather than look each up.
        for (const MaintenanceTask &task : m_tasks.items())
            follow(task);
    } else {
        for (const QUuid &id : change.changed) {
            if (const MaintenanceTask *now = m_tasks.find(id))
                follow(*now);
        }
    }
    m_dueAlerts->schedule(scheduled);
    removeDueNotifications(removed);
    // Removing ends what is still pending, while withdrawing takes down what is already on the
    // desktop. Redated tasks are only withdrawn: removing them here would undo the scheduling done
    // just above.
    m_dueAlerts->withdraw(removed);
    m_dueAlerts->withdraw(redated);
}

QList<MaintenanceTask> AppViewModel::filteredTasks(FilterOption filter) const
{
    QList<MaintenanceTask> result;
    if (!m_selectedVesselID)
        return result;
    const std::optional<Vessel> vessel = selectedVessel();
    for (const MaintenanceTask &task : tasks()) {
        if (task.vesselID != *m_selectedVesselID)
            continue;
        // Each task names its own meter, so the reading is fetched per task and not once for the
        // vessel.
        const double reading = vessel ? vessel->hours(task.hourSource) : 0;
        switch (filter) {
        case FilterOption::all:
            // `all` means every open task of the vessel, whatever its due status; completed ones
            // are left out.
            if (!task.isCompleted)
                result.append(task);
            break;
        case FilterOption::overdue:
            if (bucketOf(task.dueStatus(reading)) == TaskDueStatus::overdue)
                result.append(task);
            break;
        case FilterOption::dueSoon:
            if (bucketOf(task.dueStatus(reading)) == TaskDueStatus::dueSoon)
                result.append(task);
            break;
        case FilterOption::onTrack:
            if (bucketOf(task.dueStatus(reading)) == TaskDueStatus::onTrack)
                result.append(task);
            break;
        }
    }
    return result;
}

QList<ServiceLog> AppViewModel::selectedVesselLogs() const
{
    QList<ServiceLog> result;
    if (!m_selectedVesselID)
        return result;
    for (const ServiceLog &log : logs()) {
        if (log.vesselID == *m_selectedVesselID)
            result.append(log);
    }
    // Newest first; the stable sort keeps logs with the same completion date in the order of the
    // collection.
    std::stable_sort(result.begin(), result.end(),
        [](const ServiceLog &a, const ServiceLog &b) { return a.completedDate > b.completedDate; });
    return result;
}

QList<std::pair<QString, int>> AppViewModel::tasksByCategory(TaskDueStatus status) const
{
    QList<std::pair<QString, int>> result;
    if (!m_selectedVesselID)
        return result;
    const std::optional<Vessel> vessel = selectedVessel();
    QHash<TaskCategory, int> counts;
    for (const MaintenanceTask &task : tasks()) {
        if (task.vesselID == *m_selectedVesselID && !task.isCompleted
            && bucketOf(task.dueStatus(vessel ? vessel->hours(task.hourSource) : 0)) == status)
            ++counts[task.category];
    }
    // Walking the categories in their declared list, not the hash, gives the same order at each
    // call, since QHash has no fixed one. value() answers 0 for a category that was never counted,
    // and such categories are left out.
    for (const TaskCategory category : allCases<TaskCategory>()) {
        if (const int count = counts.value(category); count > 0)
            result.append({::rawValue(category), count});
    }
    return result;
}

int AppViewModel::taskCount(TaskDueStatus status) const
{
    if (!m_selectedVesselID)
        return 0;
    const std::optional<Vessel> vessel = selectedVessel();
    int count = 0;
    for (const MaintenanceTask &task : tasks()) {
        // The same test as in tasksByCategory; change both together, or the total will no longer
        // match the counts per category.
        if (task.vesselID == *m_selectedVesselID && !task.isCompleted
            && bucketOf(task.dueStatus(vessel ? vessel->hours(task.hourSource) : 0)) == status)
            ++count;
    }
    return count;
}

void AppViewModel::addVessel(Vessel vessel)
{
    // A sort order of 0 counts as "not set" once other vessels exist, and the newcomer goes to the
    // end: with orders 0, 1 and 4 it gets 5. The first vessel keeps its 0.
    if (vessel.sortOrder == 0 && !vessels().isEmpty()) {
        int largest = -1;
        for (const Vessel &existing : vessels())
            largest = std::max(largest, existing.sortOrder);
        vessel.sortOrder = largest + 1;
    }
    m_vessels.add(vessel);
    // Selected only after it was added, so that the selection names a vessel the list holds.
    if (!m_selectedVesselID)
        setSelectedVesselID(vessel.id);
}

void AppViewModel::updateVessel(const Vessel &vessel)
{
    m_vessels.update(vessel);
}

void AppViewModel::setMeter(HourSource source, double hours)
{
    if (!m_selectedVesselID)
        return;
    // All the meter setters below end here and act on the selected vessel. One time stamp serves
    // every meter, so a new generator reading renews it too.
    m_vessels.modify(*m_selectedVesselID, [&](Vessel &vessel) {
        vessel.setHours(source, hours);
        vessel.engineHoursUpdatedAt = Clock::now();
    });
}

void AppViewModel::setEngineHours(double hours)
{
    setMeter(HourSource::engine, hours);
}
void AppViewModel::setEngine2Hours(double hours)
{
    setMeter(HourSource::engine2, hours);
}
void AppViewModel::setEngine3Hours(double hours)
{
    setMeter(HourSource::engine3, hours);
}
void AppViewModel::setGenerator1Hours(double hours)
{
    setMeter(HourSource::generator1, hours);
}
void AppViewModel::setGenerator2Hours(double hours)
{
    setMeter(HourSource::generator2, hours);
}
void AppViewModel::setHydraulicHours(double hours)
{
    setMeter(HourSource::hydraulic, hours);
}

void AppViewModel::deleteVessel(const QUuid &vesselID)
{
    editAndAnnounce(m_vessels, [&] { m_vessels.remove(vesselID); });
    // The vessel's tasks and service logs go in one assignment each: one hook run per collection.
    QList<MaintenanceTask> tasksLeft = tasks();
    // removeIf works on a copy, which leaves the stored list untouched until the assignment hands
    // over the finished result.
    tasksLeft.removeIf([&](const MaintenanceTask &t) { return t.vesselID == vesselID; });
    setTasks(std::move(tasksLeft));
    QList<ServiceLog> logsLeft = logs();
    logsLeft.removeIf([&](const ServiceLog &l) { return l.vesselID == vesselID; });
    setLogs(std::move(logsLeft));
    // Runs after the removal, so first() can't be the deleted vessel. With no vessel left the
    // selection is cleared; when another vessel was selected it stays.
    if (m_selectedVesselID == vesselID)
        setSelectedVesselID(vessels().isEmpty() ? std::nullopt : std::optional<QUuid>(vessels().first().id));
}

void AppViewModel::addTask(const MaintenanceTask &task)
{
    MaintenanceTask copy = task;
    // Must come before the add: the list then takes the record as persistTaskPhotos left it, and
    // the test of photoPaths below sees its paths.
    persistTaskPhotos(copy);
    m_tasks.add(copy); // the hook schedules its alert
    // m_uploader is empty while no cloud client is set, and calling an empty std::function would
    // throw. The task is its own parent in the request, hence the id given twice.
    if (m_isAuthenticated && !copy.photoPaths.isEmpty() && m_uploader)
        m_uploader(UploadRequest {u"task_photos"_s, copy.id, copy.id, {}}, [] {});
}

void AppViewModel::addTasksFromTemplates(const QList<TaskTemplate> &templates, const QDateTime &startDate)
{
    if (!m_selectedVesselID || templates.isEmpty())
        return;
    const std::optional<Vessel> vessel = selectedVessel();
    QList<MaintenanceTask> list = tasks();
    for (const TaskTemplate &tmpl : templates) {
        MaintenanceTask task;
        task.vesselID = *m_selectedVesselID;
        task.title = tmpl.title;
        task.notes = tmpl.notes;
        task.category = tmpl.category;
        task.triggerType = tmpl.triggerType;
        task.recurringDays = tmpl.recurringDays;
        task.recurringEngineHours = tmpl.recurringEngineHours;
        // Any trigger but a pure hours one gets a due date; a template without a day interval
        // falls back to 365 days. A start on 1 March with 90 days gives 30 May.
        if (tmpl.triggerType != TriggerType::engineHours)
            task.dueDate = addCalendarDays(startDate, tmpl.recurringDays.value_or(365));
        // Any trigger but a pure date one gets an hours mark, if the template has an interval:
        // 1200 engine hours now and an interval of 250 give 1450. A trigger that is neither pure
        // kind can thus have both.
        if (tmpl.triggerType != TriggerType::date && tmpl.recurringEngineHours)
            task.dueAtEngineHours = (vessel ? vessel->engineHours : 0) + *tmpl.recurringEngineHours;
        list.append(task);
    }
    // One assignment: one run of the hook marks every new task and saves once.
    setTasks(std::move(list));
}

void AppViewModel::addServiceLog(const ServiceLog &log)
{
    m_logs.add(log);
}

void AppViewModel::updateTask(const MaintenanceTask &task)
{
    // Checked before the photos are persisted, so that an edit of a task no longer in the list
    // writes no files for it.
    if (!m_tasks.find(task.id))
        return;
    MaintenanceTask copy = task;
    persistTaskPhotos(copy);
    m_tasks.update(copy); // the hook moves the alert with a changed due date
    if (m_isAuthenticated && !copy.photoPaths.isEmpty() && m_uploader)
        m_uploader(UploadRequest {u"task_photos"_s, copy.id, copy.id, {}}, [] {});
}

void AppViewModel::deleteTask(const QUuid &taskID)
{
    // Its alert goes by way of the change hook, which finds the id among the removed ones.
    m_tasks.remove(taskID);
}

void AppViewModel::migrateLegacyTaskPhotos()
{
    // Nothing to move is what every start but the first after an upgrade finds; finding it out on
    // a copy of the list copied every task of the fleet.
    if (std::ranges::none_of(tasks(), [](const MaintenanceTask &task) { return !task.photoData.isEmpty(); }))
        return;
    QList<MaintenanceTask> list = tasks();
    bool moved = false;
    for (MaintenanceTask &task : list) {
        if (!task.photoData.isEmpty()) {
            persistTaskPhotos(task);
            moved = true;
        }
    }
    if (!moved)
        return;
    setTasks(std::move(list));
    saveLocal();
    qInfo().noquote() << "📦 migrated legacy task photos to disk";
}

void AppViewModel::updateServiceLog(const ServiceLog &log)
{
    m_logs.update(log);
}
