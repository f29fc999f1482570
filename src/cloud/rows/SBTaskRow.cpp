/*
 * Carries a maintenance task to and from its cloud row, and that row to and from JSON. A push goes
 * through toRow and then toJSON, a pull through fromJSON and then fromRow. Several columns are
 * optional although toRow fills them, so fromRow has to settle what their absence means. For the
 * hour source and the photo bytes it turns to the task already on this device, which makes the
 * result depend on `existing` as well as on the row.
 */
#include "cloud/rows/SBTaskRow.h"

#include "cloud/rows/TextListColumn.h"
#include "model/BlankRecord.h"
#include "model/Clock.h"

using namespace Qt::Literals::StringLiterals;

void SBTaskRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::title, title);
    w.put(C::notes, notes);
    w.put(C::category, category);
    w.put(C::triggerType, triggerType);
    w.put(C::isCompleted, isCompleted);
    w.put(C::dueDate, dueDate);
    w.put(C::recurringDays, recurringDays);
    w.put(C::dueAtEngineHours, dueAtEngineHours);
    w.put(C::recurringEngineHours, recurringEngineHours);
    // The paths go out as one text that itself holds a JSON array, so to the row writer this is an
    // ordinary text column.
    w.put(C::photoPathsJson, photoPathsJson);
    w.put(C::priority, priority);
    w.put(C::snoozedUntil, snoozedUntil);
    w.put(C::kind, kind);
    w.put(C::hourSource, hourSource);
    w.put(C::updatedAt, updatedAt);
}

Result<SBTaskRow> SBTaskRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBTaskRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.title = r.text(C::title);
    row.notes = r.text(C::notes);
    row.category = r.text(C::category);
    row.triggerType = r.text(C::triggerType);
    row.isCompleted = r.boolean(C::isCompleted);
    row.dueDate = r.optionalDate(C::dueDate);
    row.recurringDays = r.optionalInteger(C::recurringDays);
    row.dueAtEngineHours = r.optionalNumber(C::dueAtEngineHours);
    row.recurringEngineHours = r.optionalNumber(C::recurringEngineHours);
    row.photoPathsJson = r.optionalText(C::photoPathsJson);
    row.priority = r.optionalText(C::priority);
    row.snoozedUntil = r.optionalDate(C::snoozedUntil);
    row.kind = r.optionalText(C::kind);
    row.hourSource = r.optionalText(C::hourSource);
    row.updatedAt = r.date(C::updatedAt);
    // Nothing may use the row before this check: after a failed read its members need not hold
    // what the server sent.
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBTaskRow> toRow(const MaintenanceTask &task, const QString &userId, const QString &accountId)
{
    SBTaskRow row;
    row.id = RowCoding::uuidText(task.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(task.vesselID);
    row.title = task.title;
    row.notes = task.notes;
    row.category = rawValue(task.category);
    row.triggerType = rawValue(task.triggerType);
    row.isCompleted = task.isCompleted;
    row.dueDate = task.dueDate;
    // The value widens from the model's int to the row's qint64. A task without a day interval
    // leaves the member absent, which differs from an interval of 0.
    if (task.recurringDays)
        row.recurringDays = *task.recurringDays;
    row.dueAtEngineHours = task.dueAtEngineHours;
    row.recurringEngineHours = task.recurringEngineHours;
    row.photoPathsJson = TextListColumn::text(task.photoPaths);
    // Priority, kind and hour source are optional only for the sake of reading: a pulled row may
    // lack them, while a row built here has them.
    row.priority = rawValue(task.priority);
    row.snoozedUntil = task.snoozedUntil;
    row.kind = rawValue(task.kind);
    row.hourSource = rawValue(task.hourSource);
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

MaintenanceTask fromRow(const SBTaskRow &row, const MaintenanceTask *existing)
{
    // Two members, recurringDays and photoData, are assigned only under a condition and otherwise
    // keep what the blank record gives them. A field added to the model needs its own line below.
    MaintenanceTask t = blankRecord<MaintenanceTask>(); // every field is set below
    t.id = RowCoding::uuidOrNew(row.id);
    t.vesselID = RowCoding::uuidOrNew(row.vesselId);
    t.title = row.title;
    t.notes = row.notes;
    t.category = RowCoding::enumOr(row.category, TaskCategory::other);
    t.triggerType = RowCoding::enumOr(row.triggerType, TriggerType::date);
    // The fallback is this device's own meter, not a fixed one. If the local task reads another
    // meter and the row has no hour_source, the task keeps that meter; a plain `engine` fallback
    // would switch it on each such pull.
    const HourSource localSource = existing ? existing->hourSource : HourSource::engine;
    t.hourSource = RowCoding::enumOr(row.hourSource, localSource);
    t.dueDate = row.dueDate;
    if (row.recurringDays)
        t.recurringDays = int(*row.recurringDays);
    t.dueAtEngineHours = row.dueAtEngineHours;
    t.recurringEngineHours = row.recurringEngineHours;
    // A missing priority and an unknown one both become `medium`, and the next push then writes
    // that value to the cloud.
    t.priority = RowCoding::enumOr(row.priority, TaskPriority::medium);
    t.kind = RowCoding::enumOr(row.kind, TaskKind::plannedMaintenance);
    t.snoozedUntil = row.snoozedUntil;
    t.isCompleted = row.isCompleted;
    // Photo bytes have no column: older tasks hold them inline, and only this device has them.
    if (existing)
        t.photoData = existing->photoData;
    // Element by element, like every path list: one damaged entry does not cost the other photos.
    t.photoPaths = TextListColumn::read(row.photoPathsJson);
    // Only the photo paths came from the row; the bytes were taken over from `existing` without
    // comparing paths.
    return t;
}
