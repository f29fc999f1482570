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

// The kind of a crew certificate. The raw text is also the text shown for it.
enum class CertificationType {
    stcwBasic,
    stcwAdvanced,
    masterLicense,
    officerWatch,
    engineerLicense,
    medicalFirst,
    medicalAdvanced,
    firefighting,
    securityAware,
    securityDuty,
    pistol,
    rya,
    uscg,
    mca,
    passp,
    seamansBook,
    yellowFever,
    medical,
    gmdssRadio,
    custom,
};

struct CertificationTypeRow {
    CertificationType value;
    const char *raw;
};

template <>
struct RawEnumTable<CertificationType> {
    static constexpr std::array rows {
        CertificationTypeRow {CertificationType::stcwBasic, "STCW Basic Safety"},
        CertificationTypeRow {CertificationType::stcwAdvanced, "STCW Advanced"},
        CertificationTypeRow {CertificationType::masterLicense, "Master License"},
        CertificationTypeRow {CertificationType::officerWatch, "Officer of the Watch"},
        CertificationTypeRow {CertificationType::engineerLicense, "Engineer License"},
        CertificationTypeRow {CertificationType::medicalFirst, "Medical First Aid"},
        CertificationTypeRow {CertificationType::medicalAdvanced, "Medical Advanced"},
        CertificationTypeRow {CertificationType::firefighting, "Advanced Firefighting"},
        CertificationTypeRow {CertificationType::securityAware, "Security Awareness"},
        CertificationTypeRow {CertificationType::securityDuty, "Security Duty"},
        CertificationTypeRow {CertificationType::pistol, "Pistol / Firearm"},
        CertificationTypeRow {CertificationType::rya, "RYA Certificate"},
        CertificationTypeRow {CertificationType::uscg, "USCG License"},
        CertificationTypeRow {CertificationType::mca, "MCA Certificate"},
        CertificationTypeRow {CertificationType::passp, "Passport"},
        CertificationTypeRow {CertificationType::seamansBook, "Seaman's Book"},
        CertificationTypeRow {CertificationType::yellowFever, "Yellow Fever Vaccination"},
        CertificationTypeRow {CertificationType::medical, "Medical Certificate (ENG1)"},
        CertificationTypeRow {CertificationType::gmdssRadio, "GMDSS Radio Operator"},
        CertificationTypeRow {CertificationType::custom, "Other Certificate"},
    };
};

// One certificate, licence, travel document or vaccination record of a crew member; it lives in
// the member's certifications list. The attached file's bytes stay in documentData only until the
// store has written them to a file; the cloud form never carries them.
//
// Reading is lenient, key by key, in both the cache and the cloud form: a certificate with broken
// fields is still read (those fields take their defaults) so it never makes its member unreadable.
// Only a value that is not an object fails.
struct CrewCertification {
    QUuid id = QUuid::createUuid();
    CertificationType type = CertificationType::custom;
    QString customName;
    std::optional<QDateTime> issueDate;
    std::optional<QDateTime> expiryDate;
    QString issuingBody;
    QString certNumber;
    QString notes;
    std::optional<QByteArray> documentData;
    QString documentPath;
    QString documentName;
    bool isArchived = false;

    // customName for a custom certificate that has one; the type's text otherwise.
    QString displayName() const;
    // Whole days from now to the expiry date, truncated toward zero; none without an expiry date.
    std::optional<int> daysUntilExpiry() const;
    // True when bytes are held (even none) or a stored file is named.
    bool hasAttachment() const;

    void toJSON(JsonWriter &writer) const;
    static Result<CrewCertification> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const CrewCertification &, const CrewCertification &) = default;
};

size_t qHash(const CrewCertification &certification, size_t seed = 0);
