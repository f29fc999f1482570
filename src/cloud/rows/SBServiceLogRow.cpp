#include "cloud/rows/SBServiceLogRow.h"

#include "model/BlankRecord.h"
#include "model/Clock.h"

using namespace Qt::Literals::StringLiterals;

void SBServiceLogRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::taskId, taskId);
    w.put(C::vesselId, vesselId);
    w.put(C::taskTitle, taskTitle);
    w.put(C::category, category);
    w.put(C::completedDate, completedDate);
    w.put(C::engineHoursAtService, engineHoursAtService);
    w.put(C::technicianNotes, technicianNotes);
    w.put(C::cost, cost);
    w.put(C::completedBy, completedBy);
    w.put(C::equipmentId, equipmentId);
    w.put(C::partsUsed, partsUsed);
    w.put(C::kind, kind);
    w.put(C::updatedAt, updatedAt);
}

Result<SBServiceLogRow> SBServiceLogRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBServiceLogRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.taskId = r.text(C::taskId);
    row.vesselId = r.text(C::vesselId);
    row.taskTitle = r.text(C::taskTitle);
    row.category = r.text(C::category);
    row.completedDate = r.date(C::completedDate);
    row.engineHoursAtService = r.number(C::engineHoursAtService);
    row.technicianNotes = r.text(C::technicianNotes);
    row.cost = r.optionalNumber(C::cost);
    row.completedBy = r.optionalText(C::completedBy);
    row.equipmentId = r.optionalText(C::equipmentId);
    row.partsUsed = r.optionalText(C::partsUsed);
    row.kind = r.optionalText(C::kind);
    row.updatedAt = r.date(C::updatedAt);
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBServiceLogRow> toRow(const ServiceLog &log, const QString &userId, const QString &accountId)
{
    using C = SBServiceLogColumn;
    auto parts = RowCoding::plainArrayText(columnName(C::partsUsed), log.partsUsed);
    if (!parts)
        return parts.error();

    SBServiceLogRow row;
    row.id = RowCoding::uuidText(log.id);
    row.userId = userId;
    row.accountId = accountId;
    row.taskId = RowCoding::uuidText(log.taskID);
    row.vesselId = RowCoding::uuidText(log.vesselID);
    row.taskTitle = log.taskTitle;
    row.category = rawValue(log.category);
    row.completedDate = log.completedDate;
    row.engineHoursAtService = log.engineHoursAtService;
    row.technicianNotes = log.technicianNotes;
    row.cost = log.cost;
    row.completedBy = RowCoding::nonEmpty(log.completedBy);
    row.equipmentId = RowCoding::uuidText(log.equipmentID);
    row.partsUsed = parts.value();
    row.kind = rawValue(log.kind);
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

ServiceLog fromRow(const SBServiceLogRow &row, const ServiceLog * /*existing*/)
{
    ServiceLog log = blankRecord<ServiceLog>(); // every field is set below
    log.id = RowCoding::uuidOrNew(row.id);
    log.taskID = RowCoding::uuidOrNew(row.taskId);
    log.vesselID = RowCoding::uuidOrNew(row.vesselId);
    log.equipmentID = RowCoding::optionalUuid(row.equipmentId);
    log.taskTitle = row.taskTitle;
    log.category = RowCoding::enumOr(row.category, TaskCategory::other);
    log.kind = RowCoding::enumOr(row.kind, TaskKind::plannedMaintenance);
    log.completedDate = row.completedDate;
    log.engineHoursAtService = row.engineHoursAtService;
    log.technicianNotes = row.technicianNotes;
    log.cost = row.cost;
    log.completedBy = row.completedBy.value_or(QString());
    if (row.partsUsed && !row.partsUsed->isEmpty()) {
        // Strict: one part without a required member makes the whole list unreadable.
        if (auto parts = decodeJSONArray<PartUsage>(row.partsUsed->toUtf8(), JsonCoding::cache()))
            log.partsUsed = std::move(parts).value();
    }
    return log;
}
