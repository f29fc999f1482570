#pragma once

#include "model/CrewCertification.h"
#include "model/CrewProfileEnums.h"
#include "model/CrewRole.h"
#include "model/JsonCoding.h"
#include "model/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// One person on a vessel's crew list, with certificates and the extended personnel profile
// (identity documents, tax, employment and pay, home address, next of kin, bank details).
//
// A plain value; the store keeps every vessel's crew in one collection. The cache form is read
// strictly (every key but the eight optional dates is required), except the certificates inside
// it, which are read one by one and leniently. The profile holds passport, tax and bank numbers:
// nothing here puts them into error texts, and callers must not log the JSON forms.
struct CrewMember {
    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    QString firstName;
    QString lastName;
    CrewRole role = CrewRole::deckhand;
    QString nationality;
    std::optional<QDateTime> dateOfBirth;
    QString phone;
    QString email;
    QString emergencyName;
    QString emergencyPhone;
    std::optional<QDateTime> embarkDate;
    std::optional<QDateTime> disembarkDate;
    bool isActive = true;
    QString notes;
    QList<CrewCertification> certifications;
    // Extended profile.
    QString placeOfBirth;
    CrewMaritalStatus maritalStatus = CrewMaritalStatus::unspecified;
    QString gender;
    QString passportCountry;
    QString passportNumber;
    std::optional<QDateTime> passportExpiry;
    QString driverLicenseNumber;
    QString driverLicenseState;
    std::optional<QDateTime> driverLicenseExpiry;
    QString taxIdCountry;
    CrewTaxIDType taxIdType = CrewTaxIDType::other;
    QString taxIdNumber;
    QString seafarerIdNumber;
    std::optional<QDateTime> seafarerIdExpiry;
    std::optional<QDateTime> dateOfHire;
    CrewEmploymentType employmentType = CrewEmploymentType::fullTime;
    CrewEmploymentStatus employmentStatus = CrewEmploymentStatus::active;
    double dayRate = 0;
    double annualSalary = 0;
    QString currency = QStringLiteral("USD");
    std::optional<QDateTime> separationDate;
    QString separationReason;
    QString homeStreet;
    QString homeCity;
    QString homeState;
    QString homePostal;
    QString homeCountry;
    QString nokName;
    QString nokRelationship;
    QString nokPhone;
    QString nokEmail;
    QString nokAddress;
    QString bankAccountHolder;
    QString bankName;
    QString bankAccountNumber;
    QString bankRoutingNumber;
    QString bankSwift;
    QString bankIban;

    CrewMember() = default;
    CrewMember(QUuid vesselID, QString firstName, QString lastName, CrewRole role);

    // First and last name joined by a space, spaces and tabs trimmed at both ends; "Unknown" when
    // nothing is left.
    QString fullName() const;
    // The first character of each name (untrimmed), upper-cased; "?" when both names are empty.
    QString initials() const;
    // Certificates with an expiry date whose whole-day count from now is below 0 / from 0 to 30, in
    // stored order. Archived certificates are included.
    QList<CrewCertification> expiredCertifications() const;
    QList<CrewCertification> expiringCertifications() const;

    void toJSON(JsonWriter &writer) const;
    static Result<CrewMember> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    // The pieces the cloud row carries as JSON texts.
    //
    // Certificates: a JSON array in the cloud form (snake_case keys, ISO-8601 dates) without the
    // attachment bytes. Extended profile: one object with the 38 profile fields and the date of
    // birth, enumerations as raw texts, absent dates left out. Both give nothing when a value
    // cannot be written (a pay amount that is not a finite number), so that nothing is sent in
    // place of the stored data.
    std::optional<QByteArray> certificationsCloudJSON() const;
    std::optional<QByteArray> extendedProfileJSON(JsonCoding coding = JsonCoding::cloud()) const;
    void writeExtendedProfile(JsonWriter &writer) const;

    // Reads a certificates text: fails when it is not JSON or not an array; elements that are not
    // objects are dropped, the others read leniently.
    static Result<QList<CrewCertification>> certificationsFromCloudJSON(const QByteArray &text);
    // Reads an extended profile into this member, key by key: a missing or unreadable value gives
    // that field's default (the date of birth is set only when present). Fails, leaving the member
    // untouched, only when the text is not JSON or not an object. The error never quotes the text.
    std::optional<DecodingError> readExtendedProfile(const QByteArray &text, JsonCoding coding = JsonCoding::cloud());
    std::optional<DecodingError> readExtendedProfile(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const CrewMember &, const CrewMember &) = default;
};

size_t qHash(const CrewMember &member, size_t seed = 0);
