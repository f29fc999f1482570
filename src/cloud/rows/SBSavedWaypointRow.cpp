#include "cloud/rows/SBSavedWaypointRow.h"

#include "model/Clock.h"

void SBSavedWaypointRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::name, name);
    w.put(C::latitude, latitude);
    w.put(C::longitude, longitude);
    w.put(C::notes, notes);
    w.put(C::category, category);
    w.put(C::createdAt, createdAt);
    w.put(C::updatedAt, updatedAt);
}

Result<SBSavedWaypointRow> SBSavedWaypointRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBSavedWaypointRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.name = r.text(C::name);
    row.latitude = r.number(C::latitude);
    row.longitude = r.number(C::longitude);
    row.notes = r.text(C::notes);
    row.category = r.text(C::category);
    row.createdAt = r.date(C::createdAt);
    row.updatedAt = r.date(C::updatedAt);
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBSavedWaypointRow> toRow(const SavedWaypoint &waypoint, const QString &userId, const QString &accountId)
{
    SBSavedWaypointRow row;
    row.id = RowCoding::uuidText(waypoint.id);
    row.userId = userId;
    row.accountId = accountId;
    row.name = waypoint.name;
    row.latitude = waypoint.latitude;
    row.longitude = waypoint.longitude;
    row.notes = waypoint.notes;
    row.category = waypoint.category;
    row.createdAt = waypoint.createdAt;
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

SavedWaypoint fromRow(const SBSavedWaypointRow &row)
{
    SavedWaypoint w;
    w.id = RowCoding::uuidOrNew(row.id);
    w.name = row.name;
    w.latitude = row.latitude;
    w.longitude = row.longitude;
    w.notes = row.notes;
    w.category = row.category;
    w.createdAt = row.createdAt;
    return w;
}
