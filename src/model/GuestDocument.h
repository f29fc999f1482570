#pragma once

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

// The kind of a guest document. The raw text is also the text shown for it.
enum class GuestDocumentCategory {
    passport,
    driversLicense,
    visa,
    insurance,
    medical,
    waiver,
    watersportsCert,
    other,
};

struct GuestDocumentCategoryRow {
    GuestDocumentCategory value;
    const char *raw;
    const char *icon; // symbol name
};

template <>
struct RawEnumTable<GuestDocumentCategory> {
    static constexpr std::array rows {
        GuestDocumentCategoryRow {GuestDocumentCategory::passport, "Passport", "book.closed.fill"},
        GuestDocumentCategoryRow {
            GuestDocumentCategory::driversLicense, "Driver's License", "person.text.rectangle.fill"},
        GuestDocumentCategoryRow {GuestDocumentCategory::visa, "Visa", "doc.text.fill"},
        GuestDocumentCategoryRow {GuestDocumentCategory::insurance, "Insurance", "cross.case.fill"},
        GuestDocumentCategoryRow {GuestDocumentCategory::medical, "Medical / Vaccination", "heart.text.square.fill"},
        GuestDocumentCategoryRow {GuestDocumentCategory::waiver, "Liability Waiver", "signature"},
        GuestDocumentCategoryRow {GuestDocumentCategory::watersportsCert, "Watersports Certification", "drop.fill"},
        GuestDocumentCategoryRow {GuestDocumentCategory::other, "Other", "doc.fill"},
    };
};

inline QString icon(GuestDocumentCategory category)
{
    return QString::fromUtf8(enumRow(category).icon);
}

// One document of a guest (passport, visa, waiver, ...) with its dates and an optional attached
// file. It lives inside its GuestProfile. The attachment's bytes stay in documentData only until
// the store has written them to a file; after that the record keeps the file name.
//
// Reading is lenient: every key falls back to its default by itself; only a value that is not an
// object fails.
struct GuestDocument {
    QUuid id = QUuid::createUuid();
    GuestDocumentCategory category = GuestDocumentCategory::other;
    QString customName;
    std::optional<QDateTime> issueDate;
    std::optional<QDateTime> expiryDate;
    QString issuingBody;
    QString documentNumber;
    QString notes;
    std::optional<QByteArray> documentData;
    QString documentPath;
    QString documentName;
    bool isArchived = false;

    // customName when it is not empty (not trimmed), else the category's text.
    QString displayName() const;
    // Whole days from now to the expiry date (negative once expired); none without an expiry date.
    std::optional<int> daysUntilExpiry() const;
    bool hasAttachment() const;

    void toJSON(JsonWriter &writer) const;
    static Result<GuestDocument> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const GuestDocument &, const GuestDocument &) = default;
};

size_t qHash(const GuestDocument &document, size_t seed = 0);
