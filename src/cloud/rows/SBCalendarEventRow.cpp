/*
 * Turns a calendar event into a cloud table row and back. A push runs toRow and then toJSON; a
 * pull runs fromJSON and then fromRow. The row between them holds ids as text, so UUID conversion
 * happens only in toRow and fromRow. The user and account ids come from the caller on a push and
 * are not passed into the event on a pull.
 */
#include "cloud/rows/SBCalendarEventRow.h"

#include "model/Clock.h"

using namespace Qt::Literals::StringLiterals;

void SBCalendarEventRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::title, title);
    w.put(C::startDate, startDate);
    w.put(C::endDate, endDate);
    w.put(C::isAllDay, isAllDay);
    w.put(C::location, location);
    w.put(C::notes, notes);
    w.put(C::updatedAt, updatedAt);
}

Result<SBCalendarEventRow> SBCalendarEventRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBCalendarEventRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.title = r.text(C::title);
    row.startDate = r.date(C::startDate);
    row.endDate = r.optionalDate(C::endDate);
    row.isAllDay = r.boolean(C::isAllDay);
    row.location = r.text(C::location);
    row.notes = r.text(C::notes);
    row.updatedAt = r.date(C::updatedAt);
    // One check after the last read covers every column above; a read added below it would go
    // unchecked.
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBCalendarEventRow> toRow(const CalendarEvent &event, const QString &userId, const QString &accountId)
{
    SBCalendarEventRow row;
    row.id = RowCoding::uuidText(event.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(event.vesselID);
    row.title = event.title;
    row.startDate = event.startDate;
    row.endDate = event.endDate;
    row.isAllDay = event.isAllDay;
    row.location = event.location;
    row.notes = event.notes;
    // Since the row's == includes updatedAt, two rows built from one unchanged event at different
    // times compare unequal.
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

CalendarEvent fromRow(const SBCalendarEventRow &row, const CalendarEvent * /*existing*/)
{
    CalendarEvent event(RowCoding::uuidOrNew(row.vesselId), row.title, row.startDate, row.endDate, row.isAllDay,
        row.location, row.notes);
    // The constructor is not given the row's id, so it is set here to keep the event's identity.
    event.id = RowCoding::uuidOrNew(row.id);
    return event;
}
