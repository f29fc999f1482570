/*
 * Checks the preference groups of a guest: their defaults, their JSON form, equality and hashing,
 * and the enumerations they use. The groups can be read in two ways. The strict way, used by
 * JsonTest::decode and preferenceGroupFromText, fails on a missing, mistyped or unknown value, and
 * the food test shows that its error names the key. The lenient way, fromJSONLenient, drops or
 * defaults just the damaged parts and returns a group without a failure state. Enumerations are
 * stored as raw texts that must match exactly.
 */
#include "model/FourCaseRawValueIndex.h"
#include "model/GuestPreferences.h"

#include "JsonTestSupport.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestGuestPreferences : public QObject {
    Q_OBJECT

    static QJsonObject validFood()
    {
        // Holds all six keys, since strict reading fails when one is missing. Tests damage one key
        // at a time from this base.
        return JsonTest::object(R"({"dietaryRestrictions":["Vegan","Gluten-Free"],"favoriteFoods":"sushi",
            "dislikedFoods":"olives","cuisinePreferences":"Thai","spiceLevel":"Hot / Spicy","notes":""})");
    }

private slots:
    void newGroupsEncodeTheirDefaults()
    {
        // A new group writes its keys even when they hold defaults. Strict reading depends on
        // that, because it does not fill in a missing key.
        const QJsonObject food = JsonTest::encodeObject(GuestFoodPreferences {});
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(GuestFoodPreferences {})),
            QStringList({u"dietaryRestrictions"_s, u"favoriteFoods"_s, u"dislikedFoods"_s, u"cuisinePreferences"_s,
                u"spiceLevel"_s, u"notes"_s}));
        QCOMPARE(food.value("dietaryRestrictions"_L1), QJsonValue(QJsonArray()));
        QCOMPARE(food.value("spiceLevel"_L1), QJsonValue(u"Medium"_s));
        QCOMPARE(food.value("favoriteFoods"_L1), QJsonValue(u""_s));

        const QJsonObject allergies = JsonTest::encodeObject(GuestAllergyInfo {});
        QCOMPARE(allergies.value("severity"_L1), QJsonValue(u"None known"_s));
        QCOMPARE(allergies.value("epiPenRequired"_L1), QJsonValue(false));
        QCOMPARE(allergies.value("foodAllergies"_L1), QJsonValue(QJsonArray()));

        QCOMPARE(JsonTest::encodeObject(GuestWatersportsPrefs {}).value("swimAbility"_L1), QJsonValue(u"Good"_s));
        QCOMPARE(JsonTest::encodeObject(GuestSundriesPrefs {}).size(), 7);
        QCOMPARE(JsonTest::encodeObject(GuestBeveragePrefs {}).value("avoidsAlcohol"_L1), QJsonValue(false));
    }

    void everyGroupRoundTrips()
    {
        GuestFoodPreferences food;
        // The list is kept in the order it was entered. Sorting it while reading or writing could
        // break this comparison, because order counts in equality.
        food.dietaryRestrictions = {GuestDietaryRestriction::kosher, GuestDietaryRestriction::vegan};
        food.spiceLevel = GuestSpiceLevel::none;
        QCOMPARE(JsonTest::roundTrip(food).value(), food);

        GuestAllergyInfo allergies;
        allergies.foodAllergies = {u"peanut"_s, u""_s, u"peanut"_s}; // duplicates and empties stay as entered
        allergies.severity = GuestAllergySeverity::severe;
        allergies.epiPenRequired = true;
        QCOMPARE(JsonTest::roundTrip(allergies).value(), allergies);

        GuestWatersportsPrefs sports;
        sports.interests = {GuestWatersport::sailing, GuestWatersport::scubaDiving};
        sports.swimAbility = GuestSwimAbility::nonSwimmer;
        // The stored text is "Dinghy Sailing" although the case is called sailing. Renaming the
        // case is harmless to stored data; changing the text is not.
        QCOMPARE(JsonTest::encodeObject(sports).value("interests"_L1).toArray().at(0), QJsonValue(u"Dinghy Sailing"_s));
        QCOMPARE(JsonTest::roundTrip(sports).value(), sports);

        GuestSundriesPrefs sundries;
        sundries.newspapers = u"FT"_s;
        QCOMPARE(JsonTest::roundTrip(sundries).value(), sundries);

        GuestBeveragePrefs drinks;
        drinks.avoidsAlcohol = true;
        drinks.bottledWater = u"sparkling"_s;
        QCOMPARE(JsonTest::roundTrip(drinks).value(), drinks);
    }

    void strictFoodReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: the key is removed
        QTest::addColumn<bool>("reads");

        // This row swaps one valid text for another, so the spice level and the restrictions
        // checked for a successful read stay those of validFood().
        QTest::newRow("valid") << u"notes"_s << QJsonValue(u"x"_s) << true;
        QTest::newRow("spice level in lower case") << u"spiceLevel"_s << QJsonValue(u"medium"_s) << false;
        QTest::newRow("spice level case name") << u"spiceLevel"_s << QJsonValue(u"high"_s) << false;
        QTest::newRow("missing notes") << u"notes"_s << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("null favourite foods") << u"favoriteFoods"_s << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("number for a text") << u"dislikedFoods"_s << QJsonValue(3) << false;
        // One unknown entry fails the whole group here: "Vegan" is not kept on its own. Lenient
        // reading would drop just the unknown entry.
        QTest::newRow("one unknown restriction")
            << u"dietaryRestrictions"_s << QJsonValue(QJsonArray({u"Vegan"_s, u"Paleo"_s})) << false;
        QTest::newRow("restrictions not an array") << u"dietaryRestrictions"_s << QJsonValue(u"Vegan"_s) << false;
    }
    void strictFoodReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, reads);
        QJsonObject o = validFood();
        o = JsonTest::replaced(o, key, replacement);
        const auto read = JsonTest::decode<GuestFoodPreferences>(o);
        QCOMPARE(read.ok(), reads);
        if (reads) {
            // The text "Hot / Spicy" in validFood() belongs to the case high, which is why the row
            // that gives "high" as text fails.
            QCOMPARE(read->spiceLevel, GuestSpiceLevel::high);
            QCOMPARE(read->dietaryRestrictions,
                QList<GuestDietaryRestriction>({GuestDietaryRestriction::vegan, GuestDietaryRestriction::glutenFree}));
        } else {
            // The error names the key of the group even when the fault lies in one list entry: for
            // ["Vegan","Paleo"] it is dietaryRestrictions.
            QCOMPARE(read.error().key, key);
        }
    }

    void strictReadingOfTheOtherGroups()
    {
        QJsonObject sundries = JsonTest::encodeObject(GuestSundriesPrefs {});
        sundries.remove("newspapers"_L1);
        QVERIFY(!JsonTest::decode<GuestSundriesPrefs>(sundries).ok());

        QJsonObject sports = JsonTest::encodeObject(GuestWatersportsPrefs {});
        // "Sailing" is no raw text, as the stored form is "Dinghy Sailing", so the group fails on
        // this single entry.
        sports.insert("interests"_L1, QJsonArray({u"Sailing"_s}));
        QVERIFY(!JsonTest::decode<GuestWatersportsPrefs>(sports).ok());

        QJsonObject allergies = JsonTest::encodeObject(GuestAllergyInfo {});
        allergies.insert("epiPenRequired"_L1, u"yes"_s);
        QVERIFY(!JsonTest::decode<GuestAllergyInfo>(allergies).ok());

        QJsonObject drinks = JsonTest::encodeObject(GuestBeveragePrefs {});
        drinks.insert("ignored"_L1, 1); // unknown keys do not matter
        QVERIFY(JsonTest::decode<GuestBeveragePrefs>(drinks).ok());
        // An array is no object, so there are no keys to look at and reading fails at once.
        QVERIFY(!GuestBeveragePrefs::fromJSON(QJsonValue(QJsonArray())).ok());
    }

    void lenientReadingKeepsWhatItCan()
    {
        // A group written without one key keeps everything else, the allergy list above all.
        QJsonObject allergies = JsonTest::object(
            R"({"foodAllergies":["peanut",7,"shellfish"],"environmentalAllergies":"pollen","severity":"Severe / Anaphylaxis","notes":"n"})");
        // The number 7 is dropped from the allergy list and its two texts stay in order. The
        // missing epiPenRequired becomes false, and the severity after it is still read.
        const GuestAllergyInfo a = GuestAllergyInfo::fromJSONLenient(allergies);
        QCOMPARE(a.foodAllergies, QStringList({u"peanut"_s, u"shellfish"_s}));
        QCOMPARE(a.severity, GuestAllergySeverity::severe);
        QCOMPARE(a.epiPenRequired, false);
        QCOMPARE(a.environmentalAllergies, u"pollen"_s);

        QJsonObject food = validFood();
        // "Paleo" is unknown and goes, "Kosher" stays. The lower-case "medium" matches no raw
        // text, and the result below is the same value a new group starts with.
        food.insert("dietaryRestrictions"_L1, QJsonArray({u"Paleo"_s, u"Kosher"_s}));
        food.insert("spiceLevel"_L1, u"medium"_s);
        const GuestFoodPreferences f = GuestFoodPreferences::fromJSONLenient(food);
        QCOMPARE(f.dietaryRestrictions, QList<GuestDietaryRestriction>({GuestDietaryRestriction::kosher}));
        QCOMPARE(f.spiceLevel, GuestSpiceLevel::medium);
        QCOMPARE(f.favoriteFoods, u"sushi"_s);

        // Even a value that is no object gives a group, the default one. A caller that must tell
        // damaged input from an untouched group has to use the strict way.
        QCOMPARE(GuestWatersportsPrefs::fromJSONLenient(QJsonValue(u"x"_s)), GuestWatersportsPrefs {});
        QCOMPARE(GuestWatersportsPrefs::fromJSONLenient(QJsonValue(u"x"_s)).swimAbility, GuestSwimAbility::good);
    }

    void restrictionsInAnotherOrderAreNotEqual()
    {
        QJsonObject a = validFood();
        // Both lists hold the same two restrictions, so the order alone makes the groups differ.
        a.insert("dietaryRestrictions"_L1, QJsonArray({u"Vegan"_s, u"Kosher"_s}));
        QJsonObject b = validFood();
        b.insert("dietaryRestrictions"_L1, QJsonArray({u"Kosher"_s, u"Vegan"_s}));
        QVERIFY(JsonTest::decode<GuestFoodPreferences>(a).value() != JsonTest::decode<GuestFoodPreferences>(b).value());
    }

    void equalGroupsHashAlike()
    {
        GuestFoodPreferences a;
        a.dietaryRestrictions = {GuestDietaryRestriction::halal};
        GuestFoodPreferences b = a;
        QCOMPARE(qHash(a), qHash(b));
        b.spiceLevel = GuestSpiceLevel::low;
        // The spice level therefore takes part in the hash. The groups compare by content, unlike
        // an item that is known by its id.
        QVERIFY(qHash(a) != qHash(b));
    }

    void columnTextKeepsFieldNamesInEveryCoding()
    {
        GuestAllergyInfo allergies;
        allergies.foodAllergies = {u"sesame"_s};
        allergies.epiPenRequired = true;
        // No JsonCoding is passed here, and the text holds the field names in camel case, which is
        // what the reader below expects.
        const QByteArray text = preferenceGroupText(allergies);
        QVERIFY(text.contains("\"foodAllergies\""));
        QVERIFY(text.contains("\"epiPenRequired\":true"));
        QCOMPARE(preferenceGroupFromText<GuestAllergyInfo>(text).value(), allergies);
        // The reader of this text is strict: "{}" is valid JSON but lacks the keys, and the second
        // text cannot be parsed at all. Both come back as failures, not as defaults.
        QVERIFY(!preferenceGroupFromText<GuestAllergyInfo>("{}").ok());
        QVERIFY(!preferenceGroupFromText<GuestAllergyInfo>("not json").ok());
    }

    void fourCaseLookup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        // Indexes 0 to 3 are the positions of the four raw texts and 4 means no match. Callers
        // must test for 4 before using the result as a position. Case and spaces count, so "Low "
        // gives 4.
        QTest::newRow("first") << u"None / Mild"_s << 0;
        QTest::newRow("last") << u"Hot / Spicy"_s << 3;
        QTest::newRow("other case") << u"medium"_s << 4;
        QTest::newRow("trailing space") << u"Low "_s << 4;
        QTest::newRow("empty") << QString() << 4;
    }
    void fourCaseLookup()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QCOMPARE(fourCaseRawValueIndex(fourCaseRawTexts<GuestSpiceLevel>(), text), index);
        // These two lookups do not depend on the row. They show that the same function serves the
        // tables of other enumerations with four cases.
        QCOMPARE(fourCaseRawValueIndex(fourCaseRawTexts<GuestAllergySeverity>(), u"Severe / Anaphylaxis"_s), 3);
        QCOMPARE(fourCaseRawValueIndex(fourCaseRawTexts<GuestSwimAbility>(), u"Non-Swimmer"_s), 0);
    }

    void enumerationsListTheirCasesInOrder()
    {
        QCOMPARE(allCases<GuestDietaryRestriction>().size(), 12);
        QCOMPARE(allCases<GuestWatersport>().size(), 15);
        QCOMPARE(rawValue(GuestDietaryRestriction::lowSodium), u"Low-Sodium"_s);
        // The whole raw text, slash and spaces included, has to be given. A shorter everyday word
        // such as "Sailing" on the next line finds nothing.
        QCOMPARE(fromRawValue<GuestWatersport>(u"Paddleboard / SUP"), GuestWatersport::paddleboard);
        QVERIFY(!fromRawValue<GuestWatersport>(u"Sailing"));
    }
};

QTEST_GUILESS_MAIN(TestGuestPreferences)
#include "tst_guest_preferences.moc"
