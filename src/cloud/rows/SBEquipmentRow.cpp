/*
 * Maps an equipment item to its cloud row and back. Scalar fields are copied across, the system
 * goes as its raw text, and the linked document ids are packed into one text column by
 * TextListColumn, which also unpacks them. fromRow builds a fresh item and takes from the local
 * one just the two dates that the row does not hold.
 */
#include "cloud/rows/SBEquipmentRow.h"

#include "cloud/rows/TextListColumn.h"
#include "model/Clock.h"

void SBEquipmentRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::component, component);
    w.put(C::make, make);
    w.put(C::model, model);
    w.put(C::serialNumber, serialNumber);
    w.put(C::system, system);
    w.put(C::isCritical, isCritical);
    w.put(C::location, location);
    w.put(C::yearInstalled, yearInstalled);
    w.put(C::notes, notes);
    w.put(C::warrantyStart, warrantyStart);
    w.put(C::warrantyExpiry, warrantyExpiry);
    w.put(C::warrantyNotes, warrantyNotes);
    w.put(C::documentIdsJson, documentIdsJson);
    w.put(C::updatedAt, updatedAt);
}

Result<SBEquipmentRow> SBEquipmentRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBEquipmentRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.component = r.text(C::component);
    row.make = r.text(C::make);
    row.model = r.text(C::model);
    row.serialNumber = r.text(C::serialNumber);
    row.system = r.text(C::system);
    row.isCritical = r.boolean(C::isCritical);
    row.location = r.text(C::location);
    row.yearInstalled = r.text(C::yearInstalled);
    row.notes = r.text(C::notes);
    row.warrantyStart = r.optionalDate(C::warrantyStart);
    row.warrantyExpiry = r.optionalDate(C::warrantyExpiry);
    row.warrantyNotes = r.optionalText(C::warrantyNotes);
    row.documentIdsJson = r.optionalText(C::documentIdsJson);
    row.updatedAt = r.date(C::updatedAt);
    // The reads above run to the end even if one fails; the row is handed out only when none did.
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBEquipmentRow> toRow(const EquipmentItem &item, const QString &userId, const QString &accountId)
{
    SBEquipmentRow row;
    row.id = RowCoding::uuidText(item.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(item.vesselID);
    row.component = item.component;
    row.make = item.make;
    row.model = item.model;
    row.serialNumber = item.serialNumber;
    row.system = rawValue(item.system);
    row.isCritical = item.isCritical;
    row.location = item.location;
    row.yearInstalled = item.yearInstalled;
    row.notes = item.notes;
    row.warrantyStart = item.warrantyStart;
    row.warrantyExpiry = item.warrantyExpiry;
    // Null here is read back as an empty string by fromRow, so empty notes survive the round trip.
    row.warrantyNotes = RowCoding::nonEmpty(item.warrantyNotes);
    // The text is set without a condition, unlike the notes above. Sending null for an empty list
    // would make "no links" look the same as a column that was never filled.
    row.documentIdsJson = TextListColumn::idsText(item.documentIDs);
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

EquipmentItem fromRow(const SBEquipmentRow &row, const EquipmentItem *existing)
{
    // Nothing is inherited from the local item by default. A new field in EquipmentItem that gets
    // no column must be copied from `existing` at the end of this function, or each pull will
    // reset it.
    EquipmentItem e;
    e.id = RowCoding::uuidOrNew(row.id);
    e.vesselID = RowCoding::uuidOrNew(row.vesselId);
    e.component = row.component;
    e.make = row.make;
    e.model = row.model;
    e.serialNumber = row.serialNumber;
    e.system = RowCoding::enumOr(row.system, EquipmentSystem::other);
    e.isCritical = row.isCritical;
    e.yearInstalled = row.yearInstalled;
    e.location = row.location;
    e.notes = row.notes;
    e.warrantyStart = row.warrantyStart;
    e.warrantyExpiry = row.warrantyExpiry;
    e.warrantyNotes = row.warrantyNotes.value_or(QString());
    // The links come from the row alone, so links found only in the local item are not kept.
    e.documentIDs = TextListColumn::readIds(row.documentIdsJson);
    // No columns: these stay on this device.
    e.purchaseDate = existing ? existing->purchaseDate : std::nullopt;
    // Without a local item the date is the moment of the pull, so two devices that first receive
    // the same item at different times hold different dates.
    e.dateAdded = existing ? existing->dateAdded : Clock::now();
    return e;
}
