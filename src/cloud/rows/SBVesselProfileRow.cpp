/*
 * Carries a vessel profile to and from its cloud row, where the profile is a single JSON text
 * inside the row's own JSON. Decoding therefore has two stages: fromJSON reads the columns, and
 * fromRow parses the text, so a row can pass the first and still give no profile in the second.
 */
#include "cloud/rows/SBVesselProfileRow.h"

#include "model/Clock.h"

using namespace Qt::Literals::StringLiterals;

void SBVesselProfileRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::profileJson, profileJson);
    w.put(C::photoPath, photoPath);
    w.put(C::updatedAt, updatedAt);
}

Result<SBVesselProfileRow> SBVesselProfileRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBVesselProfileRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.profileJson = r.text(C::profileJson);
    row.photoPath = r.optionalText(C::photoPath);
    row.updatedAt = r.date(C::updatedAt);
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBVesselProfileRow> toRow(const VesselProfile &profile, const QString &userId, const QString &accountId)
{
    using C = SBVesselProfileColumn;
    // The text is made first because a row without it must not be pushed; a failure goes back to
    // the caller before any row exists.
    auto text = RowCoding::jsonTextColumn(columnName(C::profileJson), profile.profileJSONText());
    if (!text)
        return text.error();

    SBVesselProfileRow row;
    row.id = RowCoding::uuidText(profile.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(profile.vesselID);
    row.profileJson = text.value();
    row.photoPath = profile.photoPath;
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

std::optional<VesselProfile> fromRow(const SBVesselProfileRow &row, const VesselProfile *existing)
{
    Result<VesselProfile> decoded = VesselProfile::fromProfileJSONText(row.profileJson.toUtf8());
    if (!decoded)
        return std::nullopt;
    VesselProfile profile = std::move(decoded).value();
    // The path inside the text wins; the column only fills a gap. This must come before the
    // comparison below, which needs the final path: with no path in the text, "a.jpg" in the
    // column and "a.jpg" in `existing`, the bytes are kept only because the gap was filled first.
    // Two absent paths also compare equal and keep the bytes.
    if (!profile.photoPath && row.photoPath)
        profile.photoPath = row.photoPath;
    // The bytes never travel; a photo still held in memory here belongs to the same stored photo.
    if (existing && existing->photoPath == profile.photoPath)
        profile.photoData = existing->photoData;
    return profile;
}
