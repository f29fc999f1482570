#pragma once

#include "model/JsonCoding.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"
#include "model/RawEnum.h"
#include "model/Result.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

// The five preference groups of a guest and the fixed choices inside them.
//
// Each group is a plain value that also travels alone: the guest's cloud row carries every group
// as a JSON text in the same form as the cache (keys are the field names). Reading a group by
// itself is strict; a guest reads its groups key by key so that one bad value never costs the
// rest of the group (see GuestProfile).
//
// The raw text of every case below is also the text shown for it.

enum class GuestDietaryRestriction {
    vegetarian,
    vegan,
    pescatarian,
    glutenFree,
    dairyFree,
    nutFree,
    kosher,
    halal,
    lowCarb,
    keto,
    lowSodium,
    diabetic,
};

struct GuestDietaryRestrictionRow {
    GuestDietaryRestriction value;
    const char *raw;
};

template <>
struct RawEnumTable<GuestDietaryRestriction> {
    static constexpr std::array rows {
        GuestDietaryRestrictionRow {GuestDietaryRestriction::vegetarian, "Vegetarian"},
        GuestDietaryRestrictionRow {GuestDietaryRestriction::vegan, "Vegan"},
        GuestDietaryRestrictionRow {GuestDietaryRestriction::pescatarian, "Pescatarian"},
        GuestDietaryRestrictionRow {GuestDietaryRestriction::glutenFree, "Gluten-Free"},
        GuestDietaryRestrictionRow {GuestDietaryRestriction::dairyFree, "Dairy-Free"},
        GuestDietaryRestrictionRow {GuestDietaryRestriction::nutFree, "Nut-Free"},
        GuestDietaryRestrictionRow {GuestDietaryRestriction::kosher, "Kosher"},
        GuestDietaryRestrictionRow {GuestDietaryRestriction::halal, "Halal"},
        GuestDietaryRestrictionRow {GuestDietaryRestriction::lowCarb, "Low-Carb"},
        GuestDietaryRestrictionRow {GuestDietaryRestriction::keto, "Keto"},
        GuestDietaryRestrictionRow {GuestDietaryRestriction::lowSodium, "Low-Sodium"},
        GuestDietaryRestrictionRow {GuestDietaryRestriction::diabetic, "Diabetic"},
    };
};

enum class GuestSpiceLevel { none, low, medium, high };

struct GuestSpiceLevelRow {
    GuestSpiceLevel value;
    const char *raw;
};

template <>
struct RawEnumTable<GuestSpiceLevel> {
    static constexpr std::array rows {
        GuestSpiceLevelRow {GuestSpiceLevel::none, "None / Mild"},
        GuestSpiceLevelRow {GuestSpiceLevel::low, "Low"},
        GuestSpiceLevelRow {GuestSpiceLevel::medium, "Medium"},
        GuestSpiceLevelRow {GuestSpiceLevel::high, "Hot / Spicy"},
    };
};

enum class GuestAllergySeverity { none, mild, moderate, severe };

struct GuestAllergySeverityRow {
    GuestAllergySeverity value;
    const char *raw;
};

template <>
struct RawEnumTable<GuestAllergySeverity> {
    static constexpr std::array rows {
        GuestAllergySeverityRow {GuestAllergySeverity::none, "None known"},
        GuestAllergySeverityRow {GuestAllergySeverity::mild, "Mild"},
        GuestAllergySeverityRow {GuestAllergySeverity::moderate, "Moderate"},
        GuestAllergySeverityRow {GuestAllergySeverity::severe, "Severe / Anaphylaxis"},
    };
};

enum class GuestSwimAbility { nonSwimmer, basic, good, strong };

struct GuestSwimAbilityRow {
    GuestSwimAbility value;
    const char *raw;
};

template <>
struct RawEnumTable<GuestSwimAbility> {
    static constexpr std::array rows {
        GuestSwimAbilityRow {GuestSwimAbility::nonSwimmer, "Non-Swimmer"},
        GuestSwimAbilityRow {GuestSwimAbility::basic, "Basic"},
        GuestSwimAbilityRow {GuestSwimAbility::good, "Good"},
        GuestSwimAbilityRow {GuestSwimAbility::strong, "Strong"},
    };
};

enum class GuestWatersport {
    swimming,
    snorkeling,
    scubaDiving,
    freediving,
    paddleboard,
    kayak,
    jetSki,
    waterSkiing,
    wakeboard,
    kitesurfing,
    windsurfing,
    surfing,
    fishing,
    sailing,
    tubing,
};

struct GuestWatersportRow {
    GuestWatersport value;
    const char *raw;
};

template <>
struct RawEnumTable<GuestWatersport> {
    static constexpr std::array rows {
        GuestWatersportRow {GuestWatersport::swimming, "Swimming"},
        GuestWatersportRow {GuestWatersport::snorkeling, "Snorkeling"},
        GuestWatersportRow {GuestWatersport::scubaDiving, "SCUBA Diving"},
        GuestWatersportRow {GuestWatersport::freediving, "Freediving"},
        GuestWatersportRow {GuestWatersport::paddleboard, "Paddleboard / SUP"},
        GuestWatersportRow {GuestWatersport::kayak, "Kayak"},
        GuestWatersportRow {GuestWatersport::jetSki, "Jet Ski"},
        GuestWatersportRow {GuestWatersport::waterSkiing, "Water Skiing"},
        GuestWatersportRow {GuestWatersport::wakeboard, "Wakeboard"},
        GuestWatersportRow {GuestWatersport::kitesurfing, "Kitesurfing"},
        GuestWatersportRow {GuestWatersport::windsurfing, "Windsurfing"},
        GuestWatersportRow {GuestWatersport::surfing, "Surfing"},
        GuestWatersportRow {GuestWatersport::fishing, "Fishing"},
        GuestWatersportRow {GuestWatersport::sailing, "Dinghy Sailing"},
        GuestWatersportRow {GuestWatersport::tubing, "Tubing"},
    };
};

// Each group: toJSON writes every key (nothing is optional); fromJSON is strict (a missing key, a
// null, a wrong type or an unknown enumeration text fails the group); fromJSONLenient reads every
// key by itself, taking the field's default where the value cannot be read and dropping only the
// list elements that cannot be read. A value that is not an object gives the defaults.

struct GuestFoodPreferences {
    QList<GuestDietaryRestriction> dietaryRestrictions;
    QString favoriteFoods;
    QString dislikedFoods;
    QString cuisinePreferences;
    GuestSpiceLevel spiceLevel = GuestSpiceLevel::medium;
    QString notes;

    void toJSON(JsonWriter &writer) const;
    static Result<GuestFoodPreferences> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());
    static GuestFoodPreferences fromJSONLenient(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const GuestFoodPreferences &, const GuestFoodPreferences &) = default;
};

struct GuestAllergyInfo {
    QList<QString> foodAllergies;
    QString environmentalAllergies;
    // A new guest's allergies are "None known" until someone says otherwise.
    GuestAllergySeverity severity = GuestAllergySeverity::none;
    bool epiPenRequired = false;
    QString notes;

    void toJSON(JsonWriter &writer) const;
    static Result<GuestAllergyInfo> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());
    static GuestAllergyInfo fromJSONLenient(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const GuestAllergyInfo &, const GuestAllergyInfo &) = default;
};

struct GuestWatersportsPrefs {
    QList<GuestWatersport> interests;
    GuestSwimAbility swimAbility = GuestSwimAbility::good;
    bool experiencedDiver = false;
    QString divingCertification;
    QString preferredEquipmentSize;
    QString notes;

    void toJSON(JsonWriter &writer) const;
    static Result<GuestWatersportsPrefs> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());
    static GuestWatersportsPrefs fromJSONLenient(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const GuestWatersportsPrefs &, const GuestWatersportsPrefs &) = default;
};

struct GuestSundriesPrefs {
    QString preferredBrands;
    QString pillowType;
    QString roomTemperature;
    QString aromatherapy;
    QString flowers;
    QString newspapers;
    QString notes;

    void toJSON(JsonWriter &writer) const;
    static Result<GuestSundriesPrefs> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());
    static GuestSundriesPrefs fromJSONLenient(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const GuestSundriesPrefs &, const GuestSundriesPrefs &) = default;
};

struct GuestBeveragePrefs {
    QString coffee;
    QString tea;
    QString alcoholPreferences;
    bool avoidsAlcohol = false;
    QString favoriteCocktails;
    QString bottledWater;
    QString notes;

    void toJSON(JsonWriter &writer) const;
    static Result<GuestBeveragePrefs> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());
    static GuestBeveragePrefs fromJSONLenient(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const GuestBeveragePrefs &, const GuestBeveragePrefs &) = default;
};

// Whether anyone entered something in a group: it differs from a group nobody touched. The sheet
// and the page show only such groups. An allergy group that holds nothing but the severity every
// guest once got by default ("Mild", nothing named, no EpiPen, no notes) counts as untouched.
bool isEntered(const GuestFoodPreferences &food);
bool isEntered(const GuestAllergyInfo &allergies);
bool isEntered(const GuestWatersportsPrefs &watersports);
bool isEntered(const GuestSundriesPrefs &sundries);
bool isEntered(const GuestBeveragePrefs &beverages);

size_t qHash(const GuestFoodPreferences &food, size_t seed = 0);
size_t qHash(const GuestAllergyInfo &allergies, size_t seed = 0);
size_t qHash(const GuestWatersportsPrefs &watersports, size_t seed = 0);
size_t qHash(const GuestSundriesPrefs &sundries, size_t seed = 0);
size_t qHash(const GuestBeveragePrefs &beverages, size_t seed = 0);

// The JSON text of one group as the guest's cloud row carries it: the cache form, keys as the
// field names whatever coding the row itself uses. Groups hold no numbers, so writing cannot fail.
template <typename Group>
QByteArray preferenceGroupText(const Group &group)
{
    JsonWriter w(JsonCoding::cache());
    group.toJSON(w);
    return w.takeData();
}

// Reads a group's column text strictly (the caller decides the fallback when it fails).
template <typename Group>
Result<Group> preferenceGroupFromText(const QByteArray &text)
{
    return decodeJSON<Group>(text, JsonCoding::cache());
}
