#pragma once

#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/RawEnum.h"
#include "model/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// The kind of a ship document. The raw text is also the display text; `maintenance` and `other`
// share the colour "gray".
enum class DocumentCategory {
    registration,
    permit,
    insurance,
    safety,
    survey,
    customs,
    crew,
    radio,
    environmental,
    maintenance,
    manual,
    warranty,
    invoice,
    other,
};

struct DocumentCategoryRow {
    DocumentCategory value;
    const char *raw;
    const char *icon; // symbol name
    const char *colorName;
};

template <>
struct RawEnumTable<DocumentCategory> {
    static constexpr std::array rows {
        DocumentCategoryRow {DocumentCategory::registration, "Registration", "doc.text.fill", "blue"},
        DocumentCategoryRow {DocumentCategory::permit, "Permit", "checkmark.seal.fill", "green"},
        DocumentCategoryRow {DocumentCategory::insurance, "Insurance", "shield.lefthalf.filled", "purple"},
        DocumentCategoryRow {DocumentCategory::safety, "Safety Certificate", "cross.circle.fill", "red"},
        DocumentCategoryRow {DocumentCategory::survey, "Survey", "ruler", "orange"},
        DocumentCategoryRow {DocumentCategory::customs, "Customs / Cruising Permit", "globe.americas.fill", "teal"},
        DocumentCategoryRow {DocumentCategory::crew, "Crew Document", "person.fill", "indigo"},
        DocumentCategoryRow {DocumentCategory::radio, "Radio License", "antenna.radiowaves.left.and.right", "cyan"},
        DocumentCategoryRow {DocumentCategory::environmental, "Environmental", "leaf.fill", "mint"},
        DocumentCategoryRow {
            DocumentCategory::maintenance, "Maintenance Record", "wrench.and.screwdriver.fill", "gray"},
        DocumentCategoryRow {DocumentCategory::manual, "Manual", "book.closed.fill", "pink"},
        DocumentCategoryRow {DocumentCategory::warranty, "Warranty", "rosette", "yellow"},
        DocumentCategoryRow {DocumentCategory::invoice, "Invoice / Receipt", "dollarsign.circle.fill", "brown"},
        DocumentCategoryRow {DocumentCategory::other, "Other", "doc.fill", "gray"},
    };
};

inline QString icon(DocumentCategory category)
{
    return QString::fromUtf8(enumRow(category).icon);
}
inline QString colorName(DocumentCategory category)
{
    return QString::fromUtf8(enumRow(category).colorName);
}

// The kind of a ship document's attachment.
enum class DocFileType { pdf, image, other };

struct DocFileTypeRow {
    DocFileType value;
    const char *raw;
};

template <>
struct RawEnumTable<DocFileType> {
    static constexpr std::array rows {
        DocFileTypeRow {DocFileType::pdf, "pdf"},
        DocFileTypeRow {DocFileType::image, "image"},
        DocFileTypeRow {DocFileType::other, "other"},
    };
};

// Where a document stands against its expiry date. Derived, never stored.
enum class DocumentExpiryStatus { valid, expiring, expired, noExpiryDate };

inline QString label(DocumentExpiryStatus status)
{
    switch (status) {
    case DocumentExpiryStatus::valid: return QStringLiteral("Valid");
    case DocumentExpiryStatus::expiring: return QStringLiteral("Expiring Soon");
    case DocumentExpiryStatus::expired: return QStringLiteral("Expired");
    case DocumentExpiryStatus::noExpiryDate: return QStringLiteral("Unknown");
    }
    return QStringLiteral("Unknown");
}

// One entry of a vessel's document register with its optional attachment.
//
// Identity is the id alone; code that must notice an edit compares the JSON forms. The cache form
// is read leniently key by key. The view model moves attachment bytes out of `fileData` into a
// file and keeps only `filePath`; the record itself never touches the disk.
struct ShipDocument {
    // Whole days to expiry from which a document counts as expiring soon.
    static constexpr int expiringWithinDays = 60;

    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    QString title;
    DocumentCategory category = DocumentCategory::other;
    QString documentNumber;
    QString issuingAuthority;
    std::optional<QDateTime> issueDate;
    std::optional<QDateTime> expiryDate;
    QString notes;
    QDateTime dateAdded = Clock::now();
    QString fileName;
    DocFileType fileType = DocFileType::other;
    std::optional<QByteArray> fileData;
    QString filePath;

    DocumentExpiryStatus expiryStatus() const;
    // Whole days from now to the expiry date; absent without an expiry date.
    std::optional<int> daysUntilExpiry() const;
    // Medium date style in the current locale; "—" when absent.
    QString issueDateText() const;
    QString expiryDateText() const;
    // Bytes held (even none) or a stored file.
    bool hasAttachment() const;

    // The header line that the register export writes above the csvRow lines.
    static QString csvHeader();
    // One line of the register export, without a line end.
    QString csvRow() const;

    void toJSON(JsonWriter &writer) const;
    static Result<ShipDocument> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const ShipDocument &a, const ShipDocument &b) { return a.id == b.id; }
};

size_t qHash(const ShipDocument &document, size_t seed = 0);
