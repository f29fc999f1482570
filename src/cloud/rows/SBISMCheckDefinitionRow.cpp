/*
 * Carries ISM check definitions between the model, the account's cloud row and JSON. toRow and
 * toJSON form the outgoing path, fromJSON and fromRow the incoming one. The interval is the one
 * field whose width differs: 64 bits in the row, an int in the model, so it widens freely going
 * out and is clamped coming in.
 */
#include "cloud/rows/SBISMCheckDefinitionRow.h"

#include "model/Clock.h"

#include <limits>

void SBISMCheckDefinitionRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::title, title);
    w.put(C::category, category);
    w.put(C::icon, icon);
    w.put(C::intervalDays, intervalDays);
    w.put(C::isEnabled, isEnabled);
    w.put(C::isBuiltIn, isBuiltIn);
    w.put(C::notes, notes);
    w.put(C::updatedAt, updatedAt);
}

// The interval is accepted here over the full 64-bit range; narrowing is left to fromRow, so a
// huge value does not fail the row.
Result<SBISMCheckDefinitionRow> SBISMCheckDefinitionRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBISMCheckDefinitionRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.title = r.text(C::title);
    row.category = r.text(C::category);
    row.icon = r.text(C::icon);
    row.intervalDays = r.integer(C::intervalDays);
    row.isEnabled = r.boolean(C::isEnabled);
    row.isBuiltIn = r.boolean(C::isBuiltIn);
    row.notes = r.text(C::notes);
    row.updatedAt = r.date(C::updatedAt);
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBISMCheckDefinitionRow> toRow(
    const ISMCheckDefinition &definition, const QString &userId, const QString &accountId)
{
    SBISMCheckDefinitionRow row;
    row.id = RowCoding::uuidText(definition.id);
    row.userId = userId;
    row.accountId = accountId;
    row.title = definition.title;
    row.category = definition.category;
    row.icon = definition.icon;
    row.intervalDays = definition.intervalDays;
    row.isEnabled = definition.isEnabled;
    row.isBuiltIn = definition.isBuiltIn;
    row.notes = definition.notes;
    // The stamp exists only in the row: fromRow has no counterpart for it and leaves it behind,
    // together with the user and account ids.
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

ISMCheckDefinition fromRow(const SBISMCheckDefinitionRow &row)
{
    ISMCheckDefinition d;
    d.id = RowCoding::uuidOrNew(row.id);
    d.title = row.title;
    d.category = row.category;
    d.icon = row.icon;
    // The bounds are applied in 64 bits, before the cast. 3000000000 becomes 2147483647, where a
    // bare cast to a 32-bit int would give -1294967296. Values within range, negative ones
    // included, pass unchanged.
    d.intervalDays = int(
        qBound(qint64(std::numeric_limits<int>::min()), row.intervalDays, qint64(std::numeric_limits<int>::max())));
    d.isEnabled = row.isEnabled;
    d.isBuiltIn = row.isBuiltIn;
    d.notes = row.notes;
    return d;
}
