#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/VesselProfile.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "vessel_profiles", in order.
enum class SBVesselProfileColumn {
    id,
    userId,
    accountId,
    vesselId,
    profileJson,
    photoPath,
    updatedAt,
};

template <>
struct RawEnumTable<SBVesselProfileColumn> {
    using C = SBVesselProfileColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr auto O = ColumnPresence::optional;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::profileJson, "profile_json", R},
        Row {C::photoPath, "photo_path", O},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "vessel_profiles". The whole profile travels as one JSON text in its cache form
// (field names as keys, dates as seconds since 2001) without the photo bytes; the other columns
// only identify it. The profile's own id and vessel id are those inside the text.
struct SBVesselProfileRow {
    using Column = SBVesselProfileColumn;
    using Record = VesselProfile;
    static constexpr QLatin1StringView tableName {"vessel_profiles"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString profileJson;
    std::optional<QString> photoPath;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBVesselProfileRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBVesselProfileRow &, const SBVesselProfileRow &) = default;
};

// The row pushed for a profile, stamped now. Fails when the profile cannot be written (a history
// cost that is not a finite number): an empty or placeholder text would replace the stored
// profile on every device.
RowResult<SBVesselProfileRow> toRow(const VesselProfile &profile, const QString &userId, const QString &accountId);
// The profile a pulled row holds, or nothing when its text cannot be read (strictly: every member
// but the photo's is required). A text without "photoPath" takes the row's photo_path. The photo
// bytes are those of `existing` when it names the same photo.
std::optional<VesselProfile> fromRow(const SBVesselProfileRow &row, const VesselProfile *existing = nullptr);
