#pragma once

#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/RawEnum.h"
#include "model/Result.h"
#include "model/VendorComplianceDocument.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// What a contact is to the vessel. The raw text is also the display text; three roles are
// emergency roles.
enum class ContactRole {
    marina,
    mechanic,
    rigger,
    electrician,
    diver,
    chandlery,
    insurance,
    harbormaster,
    coastGuard,
    customs,
    fuel,
    doctor,
    towing,
    captain,
    agent,
    weather,
    charter,
    emergency,
    other,
};

struct ContactRoleRow {
    ContactRole value;
    const char *raw;
    const char *icon; // symbol name
    bool isEmergency;
};

template <>
struct RawEnumTable<ContactRole> {
    static constexpr std::array rows {
        ContactRoleRow {ContactRole::marina, "Marina / Boatyard", "anchor", false},
        ContactRoleRow {ContactRole::mechanic, "Mechanic / Technician", "wrench.and.screwdriver.fill", false},
        ContactRoleRow {ContactRole::rigger, "Rigger", "arrow.up.and.down", false},
        ContactRoleRow {ContactRole::electrician, "Electrician", "bolt.fill", false},
        ContactRoleRow {ContactRole::diver, "Diver", "figure.open.water.swim", false},
        ContactRoleRow {ContactRole::chandlery, "Chandlery / Supplier", "cart.fill", false},
        ContactRoleRow {ContactRole::insurance, "Insurance", "shield.fill", false},
        ContactRoleRow {ContactRole::harbormaster, "Harbormaster", "binoculars.fill", false},
        ContactRoleRow {ContactRole::coastGuard, "Coast Guard", "flag.fill", true},
        ContactRoleRow {ContactRole::customs, "Customs / Immigration", "globe.americas.fill", false},
        ContactRoleRow {ContactRole::fuel, "Fuel Dock", "fuelpump.fill", false},
        ContactRoleRow {ContactRole::doctor, "Doctor / Medical", "cross.circle.fill", false},
        ContactRoleRow {ContactRole::towing, "Towing / Salvage", "ferry.fill", true},
        ContactRoleRow {ContactRole::captain, "Captain / Crew", "helm", false},
        ContactRoleRow {ContactRole::agent, "Ship's Agent", "person.text.rectangle.fill", false},
        ContactRoleRow {ContactRole::weather, "Weather Router", "cloud.sun.fill", false},
        ContactRoleRow {ContactRole::charter, "Charter Broker", "sailboat.fill", false},
        ContactRoleRow {ContactRole::emergency, "Emergency", "sos.circle.fill", true},
        ContactRoleRow {ContactRole::other, "Other", "person.circle.fill", false},
    };
};

inline QString icon(ContactRole role)
{
    return QString::fromUtf8(enumRow(role).icon);
}
inline bool isEmergency(ContactRole role)
{
    return enumRow(role).isEmergency;
}

// One entry of a vessel's address book; vendors carry their compliance documents inside.
//
// Identity is the id alone; code that must notice an edit compares the JSON forms. The cache form
// is read leniently key by key: a contact never fails to read for one bad key, and a compliance
// document that cannot be read costs only itself.
struct ShipContact {
    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    QString firstName;
    QString lastName;
    QString company;
    ContactRole role = ContactRole::other;
    QString phone;
    QString mobile;
    QString email;
    QString vhfChannel; // as typed
    QString satPhone;
    QString address;
    QString port;
    QString country;
    QString website;
    QString notes;
    bool isFavorite = false;
    QDateTime dateAdded = Clock::now();
    QList<VendorComplianceDocument> complianceDocuments;
    bool isAuthorizedDealer = false;

    // A blank contact in the given vessel's address book.
    static ShipContact newForVessel(const QUuid &vesselID);

    // The non-empty names joined by one space.
    QString fullName() const;
    // The full name, else the company, else "Unnamed Contact".
    QString displayName() const;
    // The upper-cased first letter of each non-empty name, else of the company; empty without either.
    QString initials() const;
    // A phone or mobile number; a satellite phone alone does not count.
    bool hasPhone() const;

    void toJSON(JsonWriter &writer) const;
    static Result<ShipContact> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    // The compliance documents as the JSON text of the contact's cloud column: an array in the
    // cache form, without file bytes (they travel through file storage). Absent when a document
    // cannot be encoded, so that nothing replaces the stored column with a guess.
    std::optional<QByteArray> complianceDocumentsJSON() const;
    // Reads that column text back. Fails only when the text is not a JSON array; a document that
    // cannot be read is left out and the others kept.
    static Result<QList<VendorComplianceDocument>> complianceDocumentsFromJSON(const QByteArray &text);

    friend bool operator==(const ShipContact &a, const ShipContact &b) { return a.id == b.id; }
};

size_t qHash(const ShipContact &contact, size_t seed = 0);
