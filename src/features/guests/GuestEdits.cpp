#include "features/guests/GuestEdits.h"

namespace {

template <typename Record, typename Member>
void take(Record &into, const Record &opened, const Record &edited, Member Record::*member)
{
    if (!(opened.*member == edited.*member))
        into.*member = edited.*member;
}

template <typename Record, typename... Members>
void takeAll(Record &into, const Record &opened, const Record &edited, Members... members)
{
    (take(into, opened, edited, members), ...);
}

} // namespace

GuestProfile GuestEdits::applied(const GuestProfile &stored, const GuestProfile &opened, const GuestProfile &edited)
{
    GuestProfile result = stored;
    takeAll(result, opened, edited, &GuestProfile::vesselID, &GuestProfile::firstName, &GuestProfile::lastName,
        &GuestProfile::title, &GuestProfile::nationality, &GuestProfile::dateOfBirth, &GuestProfile::phone,
        &GuestProfile::email, &GuestProfile::passportNumber, &GuestProfile::passportCountry,
        &GuestProfile::passportExpiry, &GuestProfile::isVIP, &GuestProfile::partyGroup, &GuestProfile::photoData,
        &GuestProfile::photoPath, &GuestProfile::likes, &GuestProfile::dislikes, &GuestProfile::notes,
        &GuestProfile::medical);
    takeAll(result.food, opened.food, edited.food, &GuestFoodPreferences::dietaryRestrictions,
        &GuestFoodPreferences::favoriteFoods, &GuestFoodPreferences::dislikedFoods,
        &GuestFoodPreferences::cuisinePreferences, &GuestFoodPreferences::spiceLevel, &GuestFoodPreferences::notes);
    takeAll(result.allergies, opened.allergies, edited.allergies, &GuestAllergyInfo::foodAllergies,
        &GuestAllergyInfo::environmentalAllergies, &GuestAllergyInfo::severity, &GuestAllergyInfo::epiPenRequired,
        &GuestAllergyInfo::notes);
    takeAll(result.watersports, opened.watersports, edited.watersports, &GuestWatersportsPrefs::interests,
        &GuestWatersportsPrefs::swimAbility, &GuestWatersportsPrefs::experiencedDiver,
        &GuestWatersportsPrefs::divingCertification, &GuestWatersportsPrefs::preferredEquipmentSize,
        &GuestWatersportsPrefs::notes);
    takeAll(result.sundries, opened.sundries, edited.sundries, &GuestSundriesPrefs::preferredBrands,
        &GuestSundriesPrefs::pillowType, &GuestSundriesPrefs::roomTemperature, &GuestSundriesPrefs::aromatherapy,
        &GuestSundriesPrefs::flowers, &GuestSundriesPrefs::newspapers, &GuestSundriesPrefs::notes);
    takeAll(result.beverages, opened.beverages, edited.beverages, &GuestBeveragePrefs::coffee, &GuestBeveragePrefs::tea,
        &GuestBeveragePrefs::alcoholPreferences, &GuestBeveragePrefs::avoidsAlcohol,
        &GuestBeveragePrefs::favoriteCocktails, &GuestBeveragePrefs::bottledWater, &GuestBeveragePrefs::notes);
    return result;
}
