/*
 * Turns a guest into JSON and back, builds its name texts and hashes it. toJSON and fromJSON share
 * one set of key names, so a field renamed or added in one has to change in the other as well. The
 * five preference groups write and read their own objects; the code here only supplies the key and
 * passes on the coding. The hash takes in the same fields that the defaulted equality compares.
 */
#include "model/GuestProfile.h"

#include "model/Clock.h"
#include "model/HashSupport.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"
#include "model/TextSupport.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

// Members are initialised in the order the struct declares them, so createdAt is set before
// updatedAt copies it. Clock::now() is asked once, which makes both stamps of a new guest exactly
// equal.
GuestProfile::GuestProfile(QUuid vesselID) : vesselID(vesselID), createdAt(Clock::now()), updatedAt(createdAt)
{
}

QString GuestProfile::displayName() const
{
    QStringList parts;
    // Walks over pointers, so the three strings are not copied into the list. Title "Dr", an empty
    // first name and last name "Lee" give "Dr Lee" with no doubled space.
    for (const QString *part : {&title, &firstName, &lastName}) {
        if (!part->isEmpty())
            parts.append(*part);
    }
    if (parts.isEmpty())
        return u"Unnamed Guest"_s;
    return parts.join(u' ');
}

QString GuestProfile::initials() const
{
    // Upper-casing comes after joining and may lengthen the text: a name starting with "ß"
    // contributes "SS".
    return (firstCharacter(firstName) + firstCharacter(lastName)).toUpper();
}

void GuestProfile::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.field("firstName"_L1, firstName);
    w.field("lastName"_L1, lastName);
    w.field("title"_L1, title);
    w.field("nationality"_L1, nationality);
    w.optionalField("dateOfBirth"_L1, dateOfBirth);
    w.field("phone"_L1, phone);
    w.field("email"_L1, email);
    w.field("passportNumber"_L1, passportNumber);
    w.field("passportCountry"_L1, passportCountry);
    w.optionalField("passportExpiry"_L1, passportExpiry);
    w.field("isVIP"_L1, isVIP);
    w.field("partyGroup"_L1, partyGroup);
    w.optionalField("photoData"_L1, photoData);
    w.field("photoPath"_L1, photoPath);
    w.objectArrayField("documents"_L1, documents);
    // A group writes a complete object as the value of the key named just before it, so each key()
    // call must stay directly in front of its toJSON call.
    w.key("food"_L1);
    food.toJSON(w);
    w.key("allergies"_L1);
    allergies.toJSON(w);
    w.key("watersports"_L1);
    watersports.toJSON(w);
    w.field("likes"_L1, likes);
    w.field("dislikes"_L1, dislikes);
    w.key("sundries"_L1);
    sundries.toJSON(w);
    w.key("beverages"_L1);
    beverages.toJSON(w);
    w.field("notes"_L1, notes);
    w.field("medical"_L1, medical);
    w.field("createdAt"_L1, createdAt);
    w.field("updatedAt"_L1, updatedAt);
    w.endObject();
}

Result<GuestProfile> GuestProfile::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    if (!value.isObject())
        return notAnObjectError();
    const LenientReader r(value.toObject(), coding);
    // Taken once, so an entry lacking both stamps gets the same instant for createdAt and
    // updatedAt.
    const QDateTime readAt = Clock::now();
    GuestProfile g;
    g.id = r.uuidOrNew("id"_L1);
    // A guest whose vessel cannot be read belongs to no existing vessel rather than to whichever
    // vessel a fixed fallback would name.
    g.vesselID = r.uuidOrNew("vesselID"_L1);
    g.firstName = r.text("firstName"_L1);
    g.lastName = r.text("lastName"_L1);
    g.title = r.text("title"_L1);
    g.nationality = r.text("nationality"_L1);
    g.dateOfBirth = r.optionalDate("dateOfBirth"_L1);
    g.phone = r.text("phone"_L1);
    g.email = r.text("email"_L1);
    g.passportNumber = r.text("passportNumber"_L1);
    g.passportCountry = r.text("passportCountry"_L1);
    g.passportExpiry = r.optionalDate("passportExpiry"_L1);
    g.isVIP = r.boolean("isVIP"_L1);
    g.partyGroup = r.text("partyGroup"_L1);
    g.photoData = r.optionalBytes("photoData"_L1);
    g.photoPath = r.text("photoPath"_L1);
    // A document that is not an object is dropped; the readable ones are kept.
    g.documents = r.records<GuestDocument>("documents"_L1);
    // Groups are read key by key as well: a group that lacks one key (written by another version)
    // keeps the values it has, so a guest's allergy list is never thrown away for a missing flag.
    g.food = GuestFoodPreferences::fromJSONLenient(r.find("food"_L1), coding);
    // A missing key reaches the group as a value that is not an object and so yields the group's
    // defaults; for allergies that means severity "None known" and no EpiPen. The guest's coding
    // is handed down so that the inner keys are read the same way as the outer ones.
    g.allergies = GuestAllergyInfo::fromJSONLenient(r.find("allergies"_L1), coding);
    g.watersports = GuestWatersportsPrefs::fromJSONLenient(r.find("watersports"_L1), coding);
    g.likes = r.text("likes"_L1);
    g.dislikes = r.text("dislikes"_L1);
    g.sundries = GuestSundriesPrefs::fromJSONLenient(r.find("sundries"_L1), coding);
    g.beverages = GuestBeveragePrefs::fromJSONLenient(r.find("beverages"_L1), coding);
    g.notes = r.text("notes"_L1);
    g.medical = r.text("medical"_L1);
    g.createdAt = r.date("createdAt"_L1, readAt);
    g.updatedAt = r.date("updatedAt"_L1, readAt);
    return g;
}

size_t qHash(const GuestProfile &g, size_t seed)
{
    // Each step feeds its result into the next as the seed. The optional fields go through
    // hashOptional in between, which mixes in whether a value is present.
    seed = qHashMulti(seed, g.id, g.vesselID, g.firstName, g.lastName, g.title, g.nationality);
    seed = hashOptional(g.dateOfBirth, seed);
    seed = qHashMulti(seed, g.phone, g.email, g.passportNumber, g.passportCountry);
    seed = hashOptional(g.passportExpiry, seed);
    seed = qHashMulti(seed, g.isVIP, g.partyGroup);
    seed = hashOptional(g.photoData, seed);
    seed = qHashMulti(seed, g.photoPath, g.documents, g.food, g.allergies, g.watersports, g.likes, g.dislikes);
    return qHashMulti(seed, g.sundries, g.beverages, g.notes, g.medical, g.createdAt, g.updatedAt);
}
