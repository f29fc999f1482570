/*
 * Turns a guest's profile into cards of labelled rows, as plain values without widgets. cards()
 * decides which cards stand and in what order, and calls one function per group for the rows.
 * Those functions pass most fields through addText and addChips, which drop blank texts and empty
 * lists, so a group lists its fields without testing each one.
 */
#include "features/guests/GuestCardRows.h"

#include "model/Clock.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

void addText(QList<GuestCardRow> &rows, const QString &label, const QString &value)
{
    if (GuestCardRows::isFilled(value))
        rows.append({label, value, {}, false});
}

template <typename E>
QStringList texts(const QList<E> &values)
{
    QStringList list;
    for (E value : values)
        list.append(rawValue(value));
    return list;
}

// An empty list must add nothing: a row is known as a chip row by having chips, so one without
// them would be taken for a text row with an empty value.
void addChips(QList<GuestCardRow> &rows, const QString &label, const QStringList &items)
{
    if (!items.isEmpty())
        rows.append({label, QString(), items, false});
}

} // namespace

// An empty text and " \t" are not filled, while "\n" alone is.
bool GuestCardRows::isFilled(const QString &text)
{
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t')
            return true;
    }
    return false;
}

QString GuestCardRows::longDate(const QDateTime &date)
{
    // The zone is applied before the day is taken: 23:30 UTC is already the next day in a zone two
    // hours ahead.
    return QLocale().toString(date.toTimeZone(Clock::timeZone()).date(), QLocale::LongFormat);
}

QList<GuestCardRow> GuestCardRows::identity(const GuestProfile &guest, const QDateTime &now)
{
    QList<GuestCardRow> rows;
    if (guest.dateOfBirth)
        rows.append({u"Date of Birth"_s, longDate(*guest.dateOfBirth), {}, false});
    addText(rows, u"Passport #"_s, guest.passportNumber);
    addText(rows, u"Issuing Country"_s, guest.passportCountry);
    if (guest.passportExpiry) {
        // Compares moments, not days: the passport is expired as soon as `now` is past the stored
        // moment, and not yet when the two are equal. The flag drives both the suffix and the red
        // drawing.
        const bool expired = *guest.passportExpiry < now;
        rows.append({u"Passport Expiry"_s, longDate(*guest.passportExpiry) + (expired ? u"  (EXPIRED)"_s : QString()),
            {}, expired});
    }
    return rows;
}

QList<GuestCardRow> GuestCardRows::food(const GuestFoodPreferences &food)
{
    QList<GuestCardRow> rows;
    addChips(rows, u"Dietary"_s, texts(food.dietaryRestrictions));
    addText(rows, u"Favorite foods"_s, food.favoriteFoods);
    addText(rows, u"Disliked foods"_s, food.dislikedFoods);
    addText(rows, u"Cuisine preferences"_s, food.cuisinePreferences);
    addText(rows, u"Spice level"_s, rawValue(food.spiceLevel));
    addText(rows, u"Notes"_s, food.notes);
    return rows;
}

QList<GuestCardRow> GuestCardRows::allergies(const GuestAllergyInfo &allergies)
{
    QList<GuestCardRow> rows;
    addChips(rows, u"Food allergies"_s, allergies.foodAllergies);
    addText(rows, u"Environmental"_s, allergies.environmentalAllergies);
    addText(rows, u"Severity"_s, rawValue(allergies.severity));
    // There is a row only for a required EpiPen; a guest without that need gets no "not required"
    // line.
    if (allergies.epiPenRequired)
        addText(rows, u"EpiPen"_s, u"Required"_s);
    addText(rows, u"Notes"_s, allergies.notes);
    return rows;
}

QList<GuestCardRow> GuestCardRows::watersports(const GuestWatersportsPrefs &watersports)
{
    QList<GuestCardRow> rows;
    addChips(rows, u"Interests"_s, texts(watersports.interests));
    addText(rows, u"Swim ability"_s, rawValue(watersports.swimAbility));
    // An empty certification reads "Yes — certified". For a guest not marked as a diver a stored
    // certification is not shown.
    if (watersports.experiencedDiver)
        addText(rows, u"Diver"_s,
            u"Yes — "_s
                + (watersports.divingCertification.isEmpty() ? u"certified"_s : watersports.divingCertification));
    addText(rows, u"Equipment size"_s, watersports.preferredEquipmentSize);
    addText(rows, u"Notes"_s, watersports.notes);
    return rows;
}

QList<GuestCardRow> GuestCardRows::beverages(const GuestBeveragePrefs &beverages)
{
    QList<GuestCardRow> rows;
    addText(rows, u"Coffee"_s, beverages.coffee);
    addText(rows, u"Tea"_s, beverages.tea);
    addText(rows, u"Bottled water"_s, beverages.bottledWater);
    // Avoiding alcohol takes precedence: stored alcohol and cocktail preferences stay in the
    // profile but are not listed, so the card does not contradict itself.
    if (beverages.avoidsAlcohol) {
        addText(rows, u"Alcohol"_s, u"Avoids alcohol"_s);
    } else {
        addText(rows, u"Alcohol"_s, beverages.alcoholPreferences);
        addText(rows, u"Cocktails"_s, beverages.favoriteCocktails);
    }
    addText(rows, u"Notes"_s, beverages.notes);
    return rows;
}

QList<GuestCardRow> GuestCardRows::likes(const GuestProfile &guest)
{
    QList<GuestCardRow> rows;
    addText(rows, u"Likes"_s, guest.likes);
    addText(rows, u"Dislikes"_s, guest.dislikes);
    return rows;
}

QList<GuestCardRow> GuestCardRows::sundries(const GuestSundriesPrefs &sundries)
{
    QList<GuestCardRow> rows;
    addText(rows, u"Pillow"_s, sundries.pillowType);
    addText(rows, u"Room temperature"_s, sundries.roomTemperature);
    addText(rows, u"Aromatherapy"_s, sundries.aromatherapy);
    addText(rows, u"Flowers"_s, sundries.flowers);
    addText(rows, u"Toiletry brands"_s, sundries.preferredBrands);
    addText(rows, u"Newspapers"_s, sundries.newspapers);
    addText(rows, u"Notes"_s, sundries.notes);
    return rows;
}

QList<GuestCard> GuestCardRows::cards(const GuestProfile &guest, const QDateTime &now)
{
    using Kind = GuestCard::Kind;
    QList<GuestCard> cards;
    // This card stands for every guest and comes first, also without documents. Its rows stay
    // empty because the pane fills it from the stored documents.
    cards.append({Kind::documents, u"Documents"_s, u"doc.on.doc"_s, u"blue"_s, {}});
    if (guest.dateOfBirth || !guest.passportNumber.isEmpty() || !guest.passportCountry.isEmpty()
        || guest.passportExpiry)
        cards.append({Kind::identity, u"Identity & Passport"_s, u"person.badge.shield.checkmark"_s, u"indigo"_s,
            identity(guest, now)});
    // A preference card stands only where someone entered something in its group: a card of a
    // group's untouched values ("Spice level Medium") would tell the crew what nobody said.
    if (isEntered(guest.food))
        cards.append({Kind::food, u"Food & Dining"_s, u"fork.knife"_s, u"orange"_s, food(guest.food)});
    if (isEntered(guest.allergies))
        cards.append({Kind::allergies, u"Allergies"_s, u"allergens"_s, u"red"_s, allergies(guest.allergies)});
    if (isEntered(guest.watersports))
        cards.append({Kind::watersports, u"Watersports & Activities"_s, u"figure.pool.swim"_s, u"blue"_s,
            watersports(guest.watersports)});
    if (isEntered(guest.beverages))
        cards.append(
            {Kind::beverages, u"Beverages"_s, u"cup.and.saucer.fill"_s, u"brown"_s, beverages(guest.beverages)});
    // One filled text is enough for the card; addText leaves out the row of the other.
    if (isFilled(guest.likes) || isFilled(guest.dislikes))
        cards.append({Kind::likes, u"Likes & Dislikes"_s, u"hand.thumbsup.fill"_s, u"green"_s, likes(guest)});
    if (isEntered(guest.sundries))
        cards.append({Kind::sundries, u"Sundries & Cabin"_s, u"house.fill"_s, u"purple"_s, sundries(guest.sundries)});
    // The medical text is a single field, so its one row is built here and not in a function of
    // its own.
    if (!guest.medical.isEmpty()) {
        QList<GuestCardRow> rows;
        addText(rows, u"Notes"_s, guest.medical);
        cards.append({Kind::medical, u"Medical"_s, u"cross.case.fill"_s, u"pink"_s, rows});
    }
    // The card carries no rows: the pane puts the text of the notes in itself.
    if (!guest.notes.isEmpty())
        cards.append({Kind::notes, u"General Notes"_s, u"note.text"_s, u"gray"_s, {}});
    return cards;
}
