#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/EquipmentItem.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "equipment", in order. The row puts location before
// year_installed, the record the other way round.
enum class SBEquipmentColumn {
    id,
    userId,
    accountId,
    vesselId,
    component,
    make,
    model,
    serialNumber,
    system,
    isCritical,
    location,
    yearInstalled,
    notes,
    warrantyStart,
    warrantyExpiry,
    warrantyNotes,
    documentIdsJson,
    updatedAt,
};

template <>
struct RawEnumTable<SBEquipmentColumn> {
    using C = SBEquipmentColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr auto O = ColumnPresence::optional;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::component, "component", R},
        Row {C::make, "make", R},
        Row {C::model, "model", R},
        Row {C::serialNumber, "serial_number", R},
        Row {C::system, "system", R},
        Row {C::isCritical, "is_critical", R},
        Row {C::location, "location", R},
        Row {C::yearInstalled, "year_installed", R},
        Row {C::notes, "notes", R},
        Row {C::warrantyStart, "warranty_start", O},
        Row {C::warrantyExpiry, "warranty_expiry", O},
        Row {C::warrantyNotes, "warranty_notes", O},
        Row {C::documentIdsJson, "document_ids_json", O},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "equipment". The linked ship documents travel as a JSON array of upper-case id
// texts. Purchase date and date added have no column and stay on this device.
struct SBEquipmentRow {
    using Column = SBEquipmentColumn;
    using Record = EquipmentItem;
    static constexpr QLatin1StringView tableName {"equipment"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString component;
    QString make;
    QString model;
    QString serialNumber;
    QString system;
    bool isCritical = false;
    QString location;
    QString yearInstalled;
    QString notes;
    std::optional<QDateTime> warrantyStart;
    std::optional<QDateTime> warrantyExpiry;
    std::optional<QString> warrantyNotes;
    std::optional<QString> documentIdsJson;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBEquipmentRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBEquipmentRow &, const SBEquipmentRow &) = default;
};

// The row pushed for an item, stamped now. Empty warranty notes have no value (null); the links
// are always sent, "[]" when there are none, so that unlinking the last document reaches the
// server.
RowResult<SBEquipmentRow> toRow(const EquipmentItem &item, const QString &userId, const QString &accountId);
// The item a pulled row describes. Unknown system: `other`. A link text that is not a UUID (or
// not a text) is skipped and the others kept; a column that is no JSON array gives no links.
// Purchase date and date added come from `existing` (the local item with the same id), else none
// and now.
EquipmentItem fromRow(const SBEquipmentRow &row, const EquipmentItem *existing = nullptr);
