/*
 * Translates completed ISM checks between the model record, the cloud row and JSON. Outgoing
 * records pass through toRow and then toJSON; incoming ones through fromJSON, which rejects a row
 * with unreadable columns, and then fromRow, which handles texts that are readable but name
 * nothing known. The definition link, the next due date and the legacy check type may be absent,
 * and that absence is carried in optionals through both directions.
 */
#include "cloud/rows/SBISMRecordRow.h"

#include "model/Clock.h"

// Writes the columns in the order of the column enum. Absent optional fields are handed to the
// writer as they are, so the choice of how to write them is not made here.
void SBISMRecordRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::checkDefinitionId, checkDefinitionId);
    w.put(C::checkTitle, checkTitle);
    w.put(C::checkCategory, checkCategory);
    w.put(C::checkIcon, checkIcon);
    w.put(C::completedDate, completedDate);
    w.put(C::completedBy, completedBy);
    w.put(C::crewPresent, crewPresent);
    w.put(C::location, location);
    w.put(C::notes, notes);
    w.put(C::passed, passed);
    w.put(C::correctiveAction, correctiveAction);
    w.put(C::nextDueDate, nextDueDate);
    w.put(C::checkType, checkType);
    w.put(C::customTitle, customTitle);
    w.put(C::updatedAt, updatedAt);
}

Result<SBISMRecordRow> SBISMRecordRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBISMRecordRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    // Optional because a record need not point to a definition. The text is not checked as a UUID
    // here; that happens in fromRow, so a malformed link does not reject the record.
    row.checkDefinitionId = r.optionalText(C::checkDefinitionId);
    row.checkTitle = r.text(C::checkTitle);
    row.checkCategory = r.text(C::checkCategory);
    row.checkIcon = r.text(C::checkIcon);
    row.completedDate = r.date(C::completedDate);
    row.completedBy = r.text(C::completedBy);
    row.crewPresent = r.text(C::crewPresent);
    row.location = r.text(C::location);
    row.notes = r.text(C::notes);
    row.passed = r.boolean(C::passed);
    row.correctiveAction = r.text(C::correctiveAction);
    row.nextDueDate = r.optionalDate(C::nextDueDate);
    row.checkType = r.optionalText(C::checkType);
    row.customTitle = r.text(C::customTitle);
    row.updatedAt = r.date(C::updatedAt);
    // The single check covers all the reads above, so a new column must be read before this line
    // or its failure would go unnoticed.
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBISMRecordRow> toRow(const ISMRecord &record, const QString &userId, const QString &accountId)
{
    SBISMRecordRow row;
    row.id = RowCoding::uuidText(record.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(record.vesselID);
    row.checkDefinitionId = RowCoding::uuidText(record.checkDefinitionID);
    // Title, category and icon of the check are stored in the record's own columns, so fromRow can
    // restore them without looking up the definition.
    row.checkTitle = record.checkTitle;
    row.checkCategory = record.checkCategory;
    row.checkIcon = record.checkIcon;
    row.completedDate = record.completedDate;
    row.completedBy = record.completedBy;
    row.crewPresent = record.crewPresent;
    row.location = record.location;
    row.notes = record.notes;
    row.passed = record.passed;
    row.correctiveAction = record.correctiveAction;
    row.nextDueDate = record.nextDueDate;
    // The type is dereferenced only when present, since reading an empty optional is undefined.
    // Without one, row.checkType keeps its initial empty state.
    if (record.checkType)
        row.checkType = rawValue(*record.checkType);
    row.customTitle = record.customTitle;
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

// Ids that identify the record and its vessel go through uuidOrNew and so always get a value,
// whereas the definition link may end up empty.
ISMRecord fromRow(const SBISMRecordRow &row)
{
    ISMRecord i;
    i.id = RowCoding::uuidOrNew(row.id);
    i.vesselID = RowCoding::uuidOrNew(row.vesselId);
    i.checkDefinitionID = RowCoding::optionalUuid(row.checkDefinitionId);
    i.checkTitle = row.checkTitle;
    i.checkCategory = row.checkCategory;
    i.checkIcon = row.checkIcon;
    i.completedDate = row.completedDate;
    i.completedBy = row.completedBy;
    i.crewPresent = row.crewPresent;
    i.location = row.location;
    i.notes = row.notes;
    i.passed = row.passed;
    i.correctiveAction = row.correctiveAction;
    i.nextDueDate = row.nextDueDate;
    // Absence has two sources here: a null column, and a text that matches no legacy type. Both
    // give an empty optional, so the record no longer tells them apart and toRow would send either
    // as no type.
    i.checkType = row.checkType ? fromRawValue<ISMCheckTypeLegacy>(*row.checkType) : std::nullopt;
    i.customTitle = row.customTitle;
    return i;
}
