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

// The kind of a vendor's compliance document; the raw texts are the case names.
enum class VendorComplianceDocType {
    insuranceCertificate,
    taxForm,
    serviceAgreement,
    nda,
    safetyDocument,
    technicianCertification,
    authorizedDealerStatus,
    other,
};

struct VendorComplianceDocTypeRow {
    VendorComplianceDocType value;
    const char *raw;
    const char *label;
};

template <>
struct RawEnumTable<VendorComplianceDocType> {
    static constexpr std::array rows {
        VendorComplianceDocTypeRow {
            VendorComplianceDocType::insuranceCertificate, "insuranceCertificate", "Insurance Certificate"},
        VendorComplianceDocTypeRow {VendorComplianceDocType::taxForm, "taxForm", "W-9 / Tax Form"},
        VendorComplianceDocTypeRow {VendorComplianceDocType::serviceAgreement, "serviceAgreement", "Service Agreement"},
        VendorComplianceDocTypeRow {VendorComplianceDocType::nda, "nda", "NDA"},
        VendorComplianceDocTypeRow {VendorComplianceDocType::safetyDocument, "safetyDocument", "Safety Document"},
        VendorComplianceDocTypeRow {
            VendorComplianceDocType::technicianCertification, "technicianCertification", "Technician Certification"},
        VendorComplianceDocTypeRow {
            VendorComplianceDocType::authorizedDealerStatus, "authorizedDealerStatus", "Authorized Dealer Status"},
        VendorComplianceDocTypeRow {VendorComplianceDocType::other, "other", "Other"},
    };
};

inline QString label(VendorComplianceDocType type)
{
    return QString::fromUtf8(enumRow(type).label);
}

// One compliance document of a vendor contact (insurance certificate, tax form, agreement ...)
// with one optional attached file.
//
// Lives inside its contact. Compared and hashed over every field, the file bytes byte for byte.
// Read strictly: a missing or mistyped required key fails the document.
struct VendorComplianceDocument {
    // Whole days to expiry within which the document counts as expiring soon.
    static constexpr int expiringWithinDays = 30;

    QUuid id = QUuid::createUuid();
    VendorComplianceDocType docType = VendorComplianceDocType::other;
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

    // customName, or the type's label when that is empty.
    QString displayName() const;
    // Expires within 0 to 30 whole days from now (an expired document is not expiring soon).
    bool isExpiringSoon() const;

    void toJSON(JsonWriter &writer) const;
    static Result<VendorComplianceDocument> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const VendorComplianceDocument &, const VendorComplianceDocument &) = default;
};

size_t qHash(const VendorComplianceDocument &document, size_t seed = 0);
