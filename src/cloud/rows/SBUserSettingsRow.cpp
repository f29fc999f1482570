/*
 * Writes and reads the one settings row a user has, and converts its vessel selection between UUID
 * and text. There is no toRow or fromRow here: the caller fills the members itself, using
 * vesselIdText for the selection, and asks a pulled row for selectedVessel.
 */
#include "cloud/rows/SBUserSettingsRow.h"

using namespace Qt::Literals::StringLiterals;

void SBUserSettingsRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::userId, userId);
    // A setting cleared on this device is left out just like one never set, so a push cannot empty
    // the stored value.
    w.putIfPresent(C::selectedVesselId, selectedVesselId);
    w.putIfPresent(C::weatherLocation, weatherLocation);
    w.putIfPresent(C::tideStationId, tideStationId);
    w.putIfPresent(C::tideStationName, tideStationName);
    // Written even when false, which is also the member's default, so whoever builds the row must
    // set it first.
    w.put(C::onboardingComplete, onboardingComplete);
    w.putIfPresent(C::displayName, displayName);
    w.putIfPresent(C::appVersion, appVersion);
    w.put(C::updatedAt, updatedAt);
}

Result<SBUserSettingsRow> SBUserSettingsRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBUserSettingsRow row;
    row.userId = r.text(C::userId);
    row.selectedVesselId = r.optionalText(C::selectedVesselId);
    row.weatherLocation = r.optionalText(C::weatherLocation);
    row.tideStationId = r.optionalText(C::tideStationId);
    row.tideStationName = r.optionalText(C::tideStationName);
    row.onboardingComplete = r.boolean(C::onboardingComplete);
    row.displayName = r.optionalText(C::displayName);
    row.appVersion = r.optionalText(C::appVersion);
    row.updatedAt = r.date(C::updatedAt);
    if (r.failed())
        return r.error();
    return row;
}

std::optional<QString> SBUserSettingsRow::vesselIdText(const std::optional<QUuid> &selectedVesselID)
{
    return RowCoding::uuidText(selectedVesselID);
}

std::optional<QUuid> SBUserSettingsRow::selectedVessel() const
{
    return RowCoding::optionalUuid(selectedVesselId);
}
