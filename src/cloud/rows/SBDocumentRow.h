#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/ShipDocument.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "ship_documents", in order.
enum class SBDocumentColumn {
    id,
    userId,
    accountId,
    vesselId,
    title,
    category,
    documentNumber,
    issuingAuthority,
    issueDate,
    expiryDate,
    notes,
    fileName,
    fileType,
    filePath,
    updatedAt,
};

template <>
struct RawEnumTable<SBDocumentColumn> {
    using C = SBDocumentColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr auto O = ColumnPresence::optional;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::title, "title", R},
        Row {C::category, "category", R},
        Row {C::documentNumber, "document_number", R},
        Row {C::issuingAuthority, "issuing_authority", R},
        Row {C::issueDate, "issue_date", O},
        Row {C::expiryDate, "expiry_date", O},
        Row {C::notes, "notes", R},
        Row {C::fileName, "file_name", O},
        Row {C::fileType, "file_type", O},
        Row {C::filePath, "file_path", O},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "ship_documents": the register entry with its file's name, type and storage path.
// The file's bytes never travel in the row; the date the document was added has no column.
struct SBDocumentRow {
    using Column = SBDocumentColumn;
    using Record = ShipDocument;
    static constexpr QLatin1StringView tableName {"ship_documents"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString title;
    QString category;
    QString documentNumber;
    QString issuingAuthority;
    std::optional<QDateTime> issueDate;
    std::optional<QDateTime> expiryDate;
    QString notes;
    std::optional<QString> fileName;
    std::optional<QString> fileType;
    std::optional<QString> filePath;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBDocumentRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBDocumentRow &, const SBDocumentRow &) = default;
};

// The row pushed for a document, stamped now. An empty file name or path has no value (sent as
// null, so a removed attachment is cleared on the server); the file type goes only with a name.
RowResult<SBDocumentRow> toRow(const ShipDocument &document, const QString &userId, const QString &accountId);
// The document a pulled row describes. Unknown category: `other`; file type: "pdf" and "image"
// only, anything else `other`. The date added comes from `existing` (the local document with the
// same id), else now; its file bytes are kept only while the row names the same stored file.
ShipDocument fromRow(const SBDocumentRow &row, const ShipDocument *existing = nullptr);
