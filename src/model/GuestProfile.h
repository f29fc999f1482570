#pragma once

#include "model/GuestDocument.h"
#include "model/GuestPreferences.h"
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

// One guest of a vessel: contact and passport data, photo, documents, the five preference groups
// and free-text notes. A plain value; the store keeps the guests of every vessel in one list.
//
// Reading is lenient, key by key: a cache entry written by an older version, or one with a damaged
// value, keeps everything that can still be read. Only a value that is not an object fails. The
// record never changes its own fields; the store stamps updatedAt and moves photo bytes to a file.
struct GuestProfile {
    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    QString firstName;
    QString lastName;
    QString title;
    QString nationality;
    std::optional<QDateTime> dateOfBirth;
    QString phone;
    QString email;
    QString passportNumber;
    QString passportCountry;
    std::optional<QDateTime> passportExpiry;
    bool isVIP = false;
    QString partyGroup;
    std::optional<QByteArray> photoData;
    QString photoPath;
    QList<GuestDocument> documents;
    GuestFoodPreferences food;
    GuestAllergyInfo allergies;
    GuestWatersportsPrefs watersports;
    QString likes;
    QString dislikes;
    GuestSundriesPrefs sundries;
    GuestBeveragePrefs beverages;
    QString notes;
    QString medical;
    QDateTime createdAt;
    QDateTime updatedAt;

    // A new guest of `vesselID`, created and updated now.
    explicit GuestProfile(QUuid vesselID = {});

    // Title, first and last name, the non-empty ones joined by one space (not trimmed);
    // "Unnamed Guest" when all three are empty.
    QString displayName() const;
    // The first character of each name, upper-cased; empty when both names are.
    QString initials() const;

    void toJSON(JsonWriter &writer) const;
    static Result<GuestProfile> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const GuestProfile &, const GuestProfile &) = default;
};

size_t qHash(const GuestProfile &guest, size_t seed = 0);
