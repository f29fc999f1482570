/*
 * Handles five groups of guest preferences: food, allergies, watersports, sundries and beverages.
 * For each group it tells whether anything was entered, writes it as JSON, reads it back and
 * hashes it. Reading comes in two forms: fromJSON returns an error when a read fails, while
 * fromJSONLenient always returns a group, with defaults where nothing usable was found. Both use
 * the keys that toJSON writes, so a renamed key must change in all three methods. A new field also
 * belongs in the group's isEntered and qHash.
 */
#include "model/GuestPreferences.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

namespace {

// Hashes an enumeration through its integer value, so the result depends on the order of the cases
// and is not meant to be stored.
template <typename E>
size_t hashEnum(E value, size_t seed)
{
    return qHash(static_cast<int>(value), seed);
}

// Chains the elements in list order, each result being the seed for the next. The same values in
// another order are a different list to QList's equality, so they need not hash alike.
template <typename E>
size_t hashEnumList(const QList<E> &values, size_t seed)
{
    // The length goes in first, so an empty list also leaves its mark on the seed and a list runs
    // less easily into the fields hashed after it.
    seed = qHash(values.size(), seed);
    for (E value : values)
        seed = hashEnum(value, seed);
    return seed;
}

// A lenient group is read only from an object; anything else leaves every field at its default.
std::optional<LenientReader> lenientGroupReader(const QJsonValue &value, JsonCoding coding)
{
    // The empty result tells each fromJSONLenient to return its untouched default group; an array,
    // a text or a null ends here as well.
    if (!value.isObject())
        return std::nullopt;
    return LenientReader(value.toObject(), coding);
}

// Whether a typed text holds more than spaces and tabs (what the sheet shows as a row).
bool filled(const QString &text)
{
    // Only the space and the tab count as blank. An empty text never enters the loop and gives
    // false, while a text holding just a line break gives true.
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t')
            return true;
    }
    return false;
}

} // namespace

bool isEntered(const GuestFoodPreferences &food)
{
    // A spice level counts only when it differs from that of a fresh group. Taking the default
    // from a new object keeps this test right if the default changes. It also means that a level
    // chosen on purpose but equal to the default does not count by itself.
    return !food.dietaryRestrictions.isEmpty() || filled(food.favoriteFoods) || filled(food.dislikedFoods)
        || filled(food.cuisinePreferences) || food.spiceLevel != GuestFoodPreferences().spiceLevel
        || filled(food.notes);
}

bool isEntered(const GuestAllergyInfo &allergies)
{
    // These four fields each count whatever the severity is; a required EpiPen is enough without
    // any named allergy.
    const bool named = !allergies.foodAllergies.isEmpty() || filled(allergies.environmentalAllergies)
        || allergies.epiPenRequired || filled(allergies.notes);
    // Severity alone counts only above none and mild. A group with nothing but mild is not
    // entered, but mild together with one food allergy is, through the first test.
    return named
        || (allergies.severity != GuestAllergySeverity::none && allergies.severity != GuestAllergySeverity::mild);
}

bool isEntered(const GuestWatersportsPrefs &watersports)
{
    // Swimming ability follows the same rule as the spice level: only a value other than the
    // default counts. The diver flag counts as soon as it is true.
    return !watersports.interests.isEmpty() || watersports.swimAbility != GuestWatersportsPrefs().swimAbility
        || watersports.experiencedDiver || filled(watersports.divingCertification)
        || filled(watersports.preferredEquipmentSize) || filled(watersports.notes);
}

bool isEntered(const GuestSundriesPrefs &sundries)
{
    // This group holds texts only, so one text with a visible character is enough.
    return filled(sundries.preferredBrands) || filled(sundries.pillowType) || filled(sundries.roomTemperature)
        || filled(sundries.aromatherapy) || filled(sundries.flowers) || filled(sundries.newspapers)
        || filled(sundries.notes);
}

bool isEntered(const GuestBeveragePrefs &beverages)
{
    // Avoiding alcohol is information in itself, so the flag counts even when all the texts are
    // blank.
    return filled(beverages.coffee) || filled(beverages.tea) || filled(beverages.alcoholPreferences)
        || beverages.avoidsAlcohol || filled(beverages.favoriteCocktails) || filled(beverages.bottledWater)
        || filled(beverages.notes);
}

// --- food -------------------------------------------------------------------------------------

void GuestFoodPreferences::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.arrayField("dietaryRestrictions"_L1, dietaryRestrictions);
    w.field("favoriteFoods"_L1, favoriteFoods);
    w.field("dislikedFoods"_L1, dislikedFoods);
    w.field("cuisinePreferences"_L1, cuisinePreferences);
    w.field("spiceLevel"_L1, spiceLevel);
    w.field("notes"_L1, notes);
    w.endObject();
}

Result<GuestFoodPreferences> GuestFoodPreferences::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    GuestFoodPreferences g;
    // The list reader is given the function that converts a single element, so each entry has to
    // be the raw text of a known restriction.
    g.dietaryRestrictions
        = r.list<GuestDietaryRestriction>("dietaryRestrictions"_L1, JsonRead::enumeration<GuestDietaryRestriction>);
    g.favoriteFoods = r.text("favoriteFoods"_L1);
    g.dislikedFoods = r.text("dislikedFoods"_L1);
    g.cuisinePreferences = r.text("cuisinePreferences"_L1);
    g.spiceLevel = r.enumeration<GuestSpiceLevel>("spiceLevel"_L1);
    g.notes = r.text("notes"_L1);
    // The reads above run on without a check between them. Testing the reader once at the end
    // keeps a half-filled group from reaching the caller.
    if (r.failed())
        return r.error();
    return g;
}

GuestFoodPreferences GuestFoodPreferences::fromJSONLenient(const QJsonValue &value, JsonCoding coding)
{
    GuestFoodPreferences g;
    const auto r = lenientGroupReader(value, coding);
    if (!r)
        return g;
    // The same keys as in fromJSON, but there is no failure check at the end: the caller gets
    // whatever could be read.
    g.dietaryRestrictions
        = r->list<GuestDietaryRestriction>("dietaryRestrictions"_L1, JsonRead::enumeration<GuestDietaryRestriction>);
    g.favoriteFoods = r->text("favoriteFoods"_L1);
    g.dislikedFoods = r->text("dislikedFoods"_L1);
    g.cuisinePreferences = r->text("cuisinePreferences"_L1);
    // g still holds the default at this point, so passing its own value as the fallback leaves the
    // level unchanged when the key cannot be used.
    g.spiceLevel = r->enumeration("spiceLevel"_L1, g.spiceLevel);
    g.notes = r->text("notes"_L1);
    return g;
}

size_t qHash(const GuestFoodPreferences &g, size_t seed)
{
    // The list and the enumeration go through the helpers and the plain texts through qHashMulti.
    // The seed must be passed on at each step, or the fields hashed before it would be lost.
    seed = hashEnumList(g.dietaryRestrictions, seed);
    seed = qHashMulti(seed, g.favoriteFoods, g.dislikedFoods, g.cuisinePreferences);
    seed = hashEnum(g.spiceLevel, seed);
    return qHash(g.notes, seed);
}

// --- allergies --------------------------------------------------------------------------------

void GuestAllergyInfo::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.arrayField("foodAllergies"_L1, foodAllergies);
    w.field("environmentalAllergies"_L1, environmentalAllergies);
    w.field("severity"_L1, severity);
    w.field("epiPenRequired"_L1, epiPenRequired);
    w.field("notes"_L1, notes);
    w.endObject();
}

Result<GuestAllergyInfo> GuestAllergyInfo::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    GuestAllergyInfo g;
    g.foodAllergies = r.textList("foodAllergies"_L1);
    g.environmentalAllergies = r.text("environmentalAllergies"_L1);
    g.severity = r.enumeration<GuestAllergySeverity>("severity"_L1);
    g.epiPenRequired = r.boolean("epiPenRequired"_L1);
    g.notes = r.text("notes"_L1);
    // An allergy group with any failed read is refused as a whole, so missing details are not
    // mistaken for an absence of allergies.
    if (r.failed())
        return r.error();
    return g;
}

GuestAllergyInfo GuestAllergyInfo::fromJSONLenient(const QJsonValue &value, JsonCoding coding)
{
    GuestAllergyInfo g;
    const auto r = lenientGroupReader(value, coding);
    // Without an object the result is the default group, which a caller cannot tell from a guest
    // who has no allergies entered.
    if (!r)
        return g;
    g.foodAllergies = r->textList("foodAllergies"_L1);
    g.environmentalAllergies = r->text("environmentalAllergies"_L1);
    // As with the spice level, the fallback is the default that the fresh group already carries.
    g.severity = r->enumeration("severity"_L1, g.severity);
    g.epiPenRequired = r->boolean("epiPenRequired"_L1);
    g.notes = r->text("notes"_L1);
    return g;
}

size_t qHash(const GuestAllergyInfo &g, size_t seed)
{
    // Unlike the enumeration lists, the food allergies are plain texts, which Qt can hash directly
    // as a list.
    seed = qHashMulti(seed, g.foodAllergies, g.environmentalAllergies);
    seed = hashEnum(g.severity, seed);
    return qHashMulti(seed, g.epiPenRequired, g.notes);
}

// --- watersports ------------------------------------------------------------------------------

void GuestWatersportsPrefs::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.arrayField("interests"_L1, interests);
    w.field("swimAbility"_L1, swimAbility);
    w.field("experiencedDiver"_L1, experiencedDiver);
    w.field("divingCertification"_L1, divingCertification);
    w.field("preferredEquipmentSize"_L1, preferredEquipmentSize);
    w.field("notes"_L1, notes);
    w.endObject();
}

Result<GuestWatersportsPrefs> GuestWatersportsPrefs::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    GuestWatersportsPrefs g;
    // Interests are converted one by one from their raw texts, in the order in which the array
    // holds them.
    g.interests = r.list<GuestWatersport>("interests"_L1, JsonRead::enumeration<GuestWatersport>);
    g.swimAbility = r.enumeration<GuestSwimAbility>("swimAbility"_L1);
    g.experiencedDiver = r.boolean("experiencedDiver"_L1);
    g.divingCertification = r.text("divingCertification"_L1);
    g.preferredEquipmentSize = r.text("preferredEquipmentSize"_L1);
    g.notes = r.text("notes"_L1);
    if (r.failed())
        return r.error();
    return g;
}

GuestWatersportsPrefs GuestWatersportsPrefs::fromJSONLenient(const QJsonValue &value, JsonCoding coding)
{
    GuestWatersportsPrefs g;
    const auto r = lenientGroupReader(value, coding);
    // Returning here also guards the reads below, since r may only be dereferenced when it holds a
    // reader.
    if (!r)
        return g;
    g.interests = r->list<GuestWatersport>("interests"_L1, JsonRead::enumeration<GuestWatersport>);
    g.swimAbility = r->enumeration("swimAbility"_L1, g.swimAbility);
    g.experiencedDiver = r->boolean("experiencedDiver"_L1);
    g.divingCertification = r->text("divingCertification"_L1);
    g.preferredEquipmentSize = r->text("preferredEquipmentSize"_L1);
    g.notes = r->text("notes"_L1);
    return g;
}

size_t qHash(const GuestWatersportsPrefs &g, size_t seed)
{
    // The interests are hashed in list order, so sorting them changes the hash as well as the
    // list.
    seed = hashEnumList(g.interests, seed);
    seed = hashEnum(g.swimAbility, seed);
    return qHashMulti(seed, g.experiencedDiver, g.divingCertification, g.preferredEquipmentSize, g.notes);
}

// --- sundries ---------------------------------------------------------------------------------

void GuestSundriesPrefs::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("preferredBrands"_L1, preferredBrands);
    w.field("pillowType"_L1, pillowType);
    w.field("roomTemperature"_L1, roomTemperature);
    w.field("aromatherapy"_L1, aromatherapy);
    w.field("flowers"_L1, flowers);
    w.field("newspapers"_L1, newspapers);
    w.field("notes"_L1, notes);
    w.endObject();
}

Result<GuestSundriesPrefs> GuestSundriesPrefs::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    GuestSundriesPrefs g;
    // All seven values are free text, the room temperature included, so no number or unit is
    // checked here.
    g.preferredBrands = r.text("preferredBrands"_L1);
    g.pillowType = r.text("pillowType"_L1);
    g.roomTemperature = r.text("roomTemperature"_L1);
    g.aromatherapy = r.text("aromatherapy"_L1);
    g.flowers = r.text("flowers"_L1);
    g.newspapers = r.text("newspapers"_L1);
    g.notes = r.text("notes"_L1);
    if (r.failed())
        return r.error();
    return g;
}

GuestSundriesPrefs GuestSundriesPrefs::fromJSONLenient(const QJsonValue &value, JsonCoding coding)
{
    GuestSundriesPrefs g;
    const auto r = lenientGroupReader(value, coding);
    if (!r)
        return g;
    g.preferredBrands = r->text("preferredBrands"_L1);
    g.pillowType = r->text("pillowType"_L1);
    g.roomTemperature = r->text("roomTemperature"_L1);
    g.aromatherapy = r->text("aromatherapy"_L1);
    g.flowers = r->text("flowers"_L1);
    g.newspapers = r->text("newspapers"_L1);
    g.notes = r->text("notes"_L1);
    return g;
}

size_t qHash(const GuestSundriesPrefs &g, size_t seed)
{
    // The place of a text matters: the same word under flowers or under notes enters the chain at
    // a different step.
    return qHashMulti(
        seed, g.preferredBrands, g.pillowType, g.roomTemperature, g.aromatherapy, g.flowers, g.newspapers, g.notes);
}

// --- beverages --------------------------------------------------------------------------------

void GuestBeveragePrefs::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("coffee"_L1, coffee);
    w.field("tea"_L1, tea);
    w.field("alcoholPreferences"_L1, alcoholPreferences);
    w.field("avoidsAlcohol"_L1, avoidsAlcohol);
    w.field("favoriteCocktails"_L1, favoriteCocktails);
    w.field("bottledWater"_L1, bottledWater);
    w.field("notes"_L1, notes);
    w.endObject();
}

Result<GuestBeveragePrefs> GuestBeveragePrefs::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    GuestBeveragePrefs g;
    g.coffee = r.text("coffee"_L1);
    g.tea = r.text("tea"_L1);
    g.alcoholPreferences = r.text("alcoholPreferences"_L1);
    // The only value of this group that is not text; in the strict form it is required like the
    // others.
    g.avoidsAlcohol = r.boolean("avoidsAlcohol"_L1);
    g.favoriteCocktails = r.text("favoriteCocktails"_L1);
    g.bottledWater = r.text("bottledWater"_L1);
    g.notes = r.text("notes"_L1);
    if (r.failed())
        return r.error();
    return g;
}

GuestBeveragePrefs GuestBeveragePrefs::fromJSONLenient(const QJsonValue &value, JsonCoding coding)
{
    GuestBeveragePrefs g;
    const auto r = lenientGroupReader(value, coding);
    if (!r)
        return g;
    g.coffee = r->text("coffee"_L1);
    g.tea = r->text("tea"_L1);
    g.alcoholPreferences = r->text("alcoholPreferences"_L1);
    g.avoidsAlcohol = r->boolean("avoidsAlcohol"_L1);
    g.favoriteCocktails = r->text("favoriteCocktails"_L1);
    g.bottledWater = r->text("bottledWater"_L1);
    g.notes = r->text("notes"_L1);
    return g;
}

size_t qHash(const GuestBeveragePrefs &g, size_t seed)
{
    // All seven fields go into one call, because none of them needs the enumeration helpers.
    return qHashMulti(
        seed, g.coffee, g.tea, g.alcoholPreferences, g.avoidsAlcohol, g.favoriteCocktails, g.bottledWater, g.notes);
}
