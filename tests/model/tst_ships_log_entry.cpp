/*
 * Checks the ship's log entry: its defaults, its JSON reading and writing, its list columns and
 * its equality. A filled passage is encoded, changed in one place and decoded again, and the
 * results are compared through a second encoding or by value. The entry itself reads leniently,
 * key by key, while the elements of its guest, roster and journal lists read strictly and are
 * dropped one at a time when unreadable. Constructing an entry and falling back from a bad date
 * both read the clock, so the tests that check such a time override it first.
 */
#include "model/ShipsLogEntry.h"

#include "JsonTestSupport.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

// The two constants below are shared by the tests and never change, so the order in which the
// slots run has no influence. Tests work on their own copy from passage().
class TestShipsLogEntry : public QObject {
    Q_OBJECT

    const QDateTime now = QDateTime(QDate(2024, 7, 14), QTime(16, 45, 10), Qt::UTC);
    const QUuid vessel = QUuid::fromString(u"0D9A1C52-7E31-4B8F-9C2D-5A6B7C8D9E0F"_s);

    // Fills the optional numbers except the litres, which stay absent so that tests can tell "not
    // recorded" from a value. The designated initializers set a few members and leave the rest,
    // such as the ids, to their defaults.
    ShipsLogEntry passage() const
    {
        ShipsLogEntry e;
        e.vesselID = vessel;
        e.date = QDateTime(QDate(2024, 7, 12), QTime(7, 15), Qt::UTC);
        e.engineHours = 1432.5;
        e.hoursUnderway = 6.25;
        e.departurePort = u"Antibes"_s;
        e.arrivalPort = u"Calvi"_s;
        e.distanceNM = 98;
        e.fuelUsedGallons = 20;
        e.windSpeedKnots = 14;
        e.windDirection = u"NW"_s;
        e.waveHeightFeet = 3.5;
        e.seaState = SeaState::moderate;
        e.weather = WeatherCondition::partCloud;
        e.crewCount = 4;
        // The quotes inside the text make the round trips cover JSON escaping as well.
        e.notes = u"Mistral easing, \"lumpy\" off Cap Corse"_s;
        e.skipper = u"R. Okafor"_s;
        // Two guests are needed because the equality test swaps them. The second leaves out the
        // note, which then holds its default.
        e.guests
            = {GuestManifestEntry {.name = u"Ines"_s, .note = u"vegetarian"_s}, GuestManifestEntry {.name = u"Tom"_s}};
        e.crewRoster = {CrewDutyEntry {.name = u"Mara"_s, .role = CrewDutyRole::stew, .watch = u"0800-1200"_s}};
        e.tripLog = {TripLogEntry {.timestamp = QDateTime(QDate(2024, 7, 12), QTime(9, 0), Qt::UTC),
            .category = TripLogCategory::navigation,
            .author = u"Mara"_s,
            .text = u"Rounded the cape"_s}};
        return e;
    }

    // A journal note object; `category` as given.
    static QJsonObject note(const QString &category, int minute)
    {
        QJsonObject o = JsonTest::encodeObject(TripLogEntry {
            .timestamp = QDateTime(QDate(2024, 7, 12), QTime(10, minute), Qt::UTC), .text = u"n%1"_s.arg(minute)});
        // The category is overwritten as plain text after encoding, so a test can store a category
        // that no enumerator has. The text, such as "n2" for minute 2, identifies the note after a
        // list has been filtered.
        o.insert("category"_L1, category);
        return o;
    }

private slots:
    void constructionDefaults()
    {
        // Installed before the objects are constructed, because the entry and the journal note
        // take their time from the clock on construction.
        Clock::Override clock(now);
        const ShipsLogEntry e;
        QCOMPARE(e.date, now);
        QCOMPARE(e.crewCount, 1);
        QCOMPARE(e.seaState, SeaState::calm);
        QCOMPARE(e.weather, WeatherCondition::sunny);
        const TripLogEntry note;
        QCOMPARE(note.timestamp, now);
        QCOMPARE(note.category, TripLogCategory::observation);
        QCOMPARE(CrewDutyEntry().role, CrewDutyRole::deckhand);
        // Each construction makes its own id, so two otherwise equal default guests are different
        // guests.
        QVERIFY(GuestManifestEntry().id != GuestManifestEntry().id);
    }

    void minimalObjectTakesDefaults()
    {
        Clock::Override clock(now);
        // Holds seven keys, and the remaining ones must come from defaults. Counted from the start
        // of 2001, 742495200 seconds are 8593 days and 60000 seconds, or 2024-07-12 16:40 UTC,
        // which cannot be mistaken for the overridden time of 14 July.
        const QJsonObject o = JsonTest::object(R"({"id": "0D9A1C52-7E31-4B8F-9C2D-5A6B7C8D9E01",
            "vesselID": "0D9A1C52-7E31-4B8F-9C2D-5A6B7C8D9E0F", "date": 742495200, "engineHours": 88.5,
            "departurePort": "Antibes", "arrivalPort": "Nice", "notes": ""})");
        const auto read = JsonTest::decode<ShipsLogEntry>(o);
        QVERIFY(read.ok());
        const ShipsLogEntry &e = read.value();
        QCOMPARE(e.vesselID, vessel);
        QCOMPARE(e.engineHours, 88.5);
        QCOMPARE(e.date, JsonValues::fromReferenceSeconds(742495200));
        QVERIFY(e.guests.isEmpty() && e.crewRoster.isEmpty() && e.tripLog.isEmpty());
        QCOMPARE(e.crewCount, 1);
        QCOMPARE(e.seaState, SeaState::calm);
        QCOMPARE(e.weather, WeatherCondition::sunny);
        QVERIFY(e.windDirection.isEmpty() && e.skipper.isEmpty());
        // A number that was not recorded stays absent. A 0 here would claim a measured distance,
        // wind or fuel use of nothing.
        QVERIFY(!e.hoursUnderway && !e.distanceNM && !e.fuelUsedGallons && !e.fuelUsedLitres && !e.windSpeedKnots
            && !e.waveHeightFeet);
    }

    void missingIdentityGetsAFreshUuid()
    {
        QJsonObject o = JsonTest::encodeObject(passage());
        o.remove("id"_L1);
        o.remove("vesselID"_L1);
        // The same object is decoded twice to show that the replacement ids are generated on each
        // reading and are not a fixed fallback value.
        const ShipsLogEntry first = JsonTest::decode<ShipsLogEntry>(o).value();
        const ShipsLogEntry second = JsonTest::decode<ShipsLogEntry>(o).value();
        QVERIFY(!first.id.isNull());
        QVERIFY(first.id != second.id);
        QVERIFY(!first.vesselID.isNull());
        // An entry without a vessel id still reads, but its generated vessel id matches no known
        // vessel, so it will not turn up under the wrong one.
        QVERIFY(first.vesselID != vessel && first.vesselID != second.vesselID); // belongs to no vessel
    }

    // Each key is read on its own: after one bad value the entry still reads, that field takes its
    // default and the next write shows what it became (undefined: the key is left out).
    void lenientKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("stored"); // undefined: the key is removed
        QTest::addColumn<QJsonValue>("written");

        // Undefined serves both ways: as stored value it removes the key, and as expected value it
        // matches a key that was not written, since looking up a missing key yields undefined.
        const auto missing = QJsonValue(QJsonValue::Undefined);
        const auto null = QJsonValue(QJsonValue::Null);
        // The enumerations match their raw text exactly. Another spelling, a lower-case form or
        // the case name falls back to the default, Calm or Sunny.
        QTest::newRow("unknown sea state") << u"seaState"_s << QJsonValue(u"Choppy"_s) << QJsonValue(u"Calm"_s);
        QTest::newRow("sea state in lower case")
            << u"seaState"_s << QJsonValue(u"very rough"_s) << QJsonValue(u"Calm"_s);
        QTest::newRow("two-word sea state")
            << u"seaState"_s << QJsonValue(u"Very Rough"_s) << QJsonValue(u"Very Rough"_s);
        QTest::newRow("weather in lower case")
            << u"weather"_s << QJsonValue(u"partly cloudy"_s) << QJsonValue(u"Sunny"_s);
        QTest::newRow("weather raw text")
            << u"weather"_s << QJsonValue(u"Partly Cloudy"_s) << QJsonValue(u"Partly Cloudy"_s);
        QTest::newRow("weather as case name") << u"weather"_s << QJsonValue(u"partCloud"_s) << QJsonValue(u"Sunny"_s);
        QTest::newRow("crew count as text") << u"crewCount"_s << QJsonValue(u"4"_s) << QJsonValue(1);
        QTest::newRow("null crew count") << u"crewCount"_s << null << QJsonValue(1);
        // A fraction is refused, not rounded: 3.5 becomes the default 1, not 3 or 4.
        QTest::newRow("fractional crew count") << u"crewCount"_s << QJsonValue(3.5) << QJsonValue(1);
        // 5000000000 is above the largest 32-bit int, 2147483647. It takes the default 1 instead
        // of wrapping to some other count.
        QTest::newRow("crew count beyond int") << u"crewCount"_s << QJsonValue(5e9) << QJsonValue(1);
        // Zero is a valid stored value, so the default 1 must not replace it.
        QTest::newRow("crew count 0 is kept") << u"crewCount"_s << QJsonValue(0) << QJsonValue(0);
        // Engine hours are not optional, so a bad value becomes 0 and the key is still written.
        // The distance below is optional, so a bad value removes its key.
        QTest::newRow("engine hours as text") << u"engineHours"_s << QJsonValue(u"1432"_s) << QJsonValue(0);
        QTest::newRow("missing engine hours") << u"engineHours"_s << missing << QJsonValue(0);
        QTest::newRow("distance as text") << u"distanceNM"_s << QJsonValue(u"98"_s) << missing;
        QTest::newRow("null distance") << u"distanceNM"_s << null << missing;
        QTest::newRow("distance 0 is kept") << u"distanceNM"_s << QJsonValue(0) << QJsonValue(0);
        QTest::newRow("wave height as Boolean") << u"waveHeightFeet"_s << QJsonValue(true) << missing;
        QTest::newRow("skipper as number") << u"skipper"_s << QJsonValue(7) << QJsonValue(QString());
        QTest::newRow("missing wind direction") << u"windDirection"_s << missing << QJsonValue(QString());
        // Dates are read as numbers of seconds. An ISO text is refused and the entry takes the
        // overridden clock time, two days after the stored date.
        QTest::newRow("date as text in the cache form")
            << u"date"_s << QJsonValue(u"2024-07-12T07:15:00Z"_s)
            << QJsonValue(JsonValues::referenceSeconds(QDateTime(QDate(2024, 7, 14), QTime(16, 45, 10), Qt::UTC)));
        QTest::newRow("guests not an array") << u"guests"_s << QJsonValue(u"Ines, Tom"_s) << QJsonValue(QJsonArray());
        QTest::newRow("null roster") << u"crewRoster"_s << null << QJsonValue(QJsonArray());
        // The empty QJsonValue is null and marks the row whose result cannot be predicted. No
        // other row can use null as its expectation, because the test body treats it as this
        // marker.
        QTest::newRow("vessel id in braces is no UUID")
            << u"vesselID"_s << QJsonValue(u"{0D9A1C52-7E31-4B8F-9C2D-5A6B7C8D9E0F}"_s) << QJsonValue();
    }
    void lenientKeys()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, stored);
        QFETCH(QJsonValue, written);
        Clock::Override clock(now);
        // Kept in one variable because each passage() call generates new ids. Comparing against a
        // second passage would fail on them.
        const ShipsLogEntry original = passage();
        QJsonObject o = JsonTest::encodeObject(original);
        o = JsonTest::replaced(o, key, stored);
        const auto read = JsonTest::decode<ShipsLogEntry>(o);
        QVERIFY(read.ok());
        // Encoding once more makes the outcome visible key by key, including keys that have
        // disappeared, without a comparison written for each field type.
        const QJsonObject again = JsonTest::encodeObject(read.value());
        if (written.isNull()) // a fresh id: only "not the stored one" can be said
            QVERIFY(again.value(key).toString() != JsonValues::uuidText(vessel));
        else
            QCOMPARE(again.value(key), written);
        // Every other key is untouched.
        for (auto it = again.begin(); it != again.end(); ++it)
            if (it.key() != key)
                QVERIFY2(it.value() == JsonTest::encodeObject(original).value(it.key()), qPrintable(it.key()));
    }

    // An element that cannot be read is dropped on its own; the rest of its list is kept in order.
    void badListElementIsDropped_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QJsonArray>("elements");
        QTest::addColumn<int>("kept");

        // One encoded guest is the base for the damaged copies, so each copy has a single fault.
        const QJsonObject guest = JsonTest::encodeObject(GuestManifestEntry {.name = u"Ines"_s});
        QJsonObject guestWithoutNote = guest;
        guestWithoutNote.remove("note"_L1);
        // The note is required in a guest even when it is empty. The same good guest stands on
        // both sides and both copies stay, which shows that equal ids in a list are not merged.
        QTest::newRow("guest without note") << u"guests"_s << QJsonArray({guest, guestWithoutNote, guest}) << 2;
        QJsonObject guestBadId = guest;
        guestBadId.insert("id"_L1, u"guest-1"_s);
        QTest::newRow("guest id not a UUID") << u"guests"_s << QJsonArray({guestBadId, guest}) << 1;
        QTest::newRow("guest not an object") << u"guests"_s << QJsonArray({u"Ines"_s, guest}) << 1;

        const QJsonObject duty = JsonTest::encodeObject(CrewDutyEntry {.name = u"Mara"_s});
        QJsonObject dutyWithoutWatch = duty;
        dutyWithoutWatch.remove("watch"_L1);
        QTest::newRow("roster line without watch") << u"crewRoster"_s << QJsonArray({dutyWithoutWatch, duty}) << 1;
        // The roster stores the short raw text "Stew". The longer role text is not converted, so
        // the whole roster line is dropped.
        QJsonObject crewRoleText = duty;
        crewRoleText.insert("role"_L1, u"Steward / Stewardess"_s);
        QTest::newRow("crew list role text") << u"crewRoster"_s << QJsonArray({duty, crewRoleText}) << 1;
        // Null is not taken as an empty name. With its one element dropped the list reads as
        // empty, and the entry itself still succeeds.
        QJsonObject nullName = duty;
        nullName.insert("name"_L1, QJsonValue::Null);
        QTest::newRow("null name") << u"crewRoster"_s << QJsonArray({nullName}) << 0;

        // "Weather" is not a raw text of the journal categories but "Weather Update" is, so four
        // of the five notes remain.
        QTest::newRow("journal note with Weather")
            << u"tripLog"_s
            << QJsonArray({note(u"Observation"_s, 1), note(u"Navigation"_s, 2), note(u"Weather"_s, 3),
                   note(u"Weather Update"_s, 4), note(u"Safety"_s, 5)})
            << 4;
        // A journal timestamp given as text costs the note. The entry's own date, given the same
        // way, falls back to the clock instead.
        QJsonObject textTimestamp = note(u"Engine"_s, 6);
        textTimestamp.insert("timestamp"_L1, u"2024-07-12T10:06:00Z"_s);
        QTest::newRow("journal timestamp as text")
            << u"tripLog"_s << QJsonArray({textTimestamp, note(u"Other"_s, 7)}) << 1;
    }
    void badListElementIsDropped()
    {
        QFETCH(QString, list);
        QFETCH(QJsonArray, elements);
        QFETCH(int, kept);
        QJsonObject o = JsonTest::encodeObject(passage());
        o.insert(list, elements);
        const auto read = JsonTest::decode<ShipsLogEntry>(o);
        QVERIFY(read.ok());
        // Reading and writing again gives the list as it would next be stored, so dropped elements
        // are gone for good after a save.
        const QJsonArray written = JsonTest::encodeObject(read.value()).value(list).toArray();
        QCOMPARE(written.size(), kept);
        // The survivors are the readable elements, unchanged and in their order.
        QJsonArray readable;
        // The expected list is built by giving each element to its type's own reader. The list
        // reader must agree with it element by element, in content and order as well as in number.
        for (const QJsonValue &element : elements) {
            const bool ok = list == u"guests"_s ? GuestManifestEntry::fromJSON(element).ok()
                : list == u"crewRoster"_s       ? CrewDutyEntry::fromJSON(element).ok()
                                                : TripLogEntry::fromJSON(element).ok();
            if (ok)
                readable.append(element);
        }
        QCOMPARE(written, readable);
    }

    void writesKeysInOrderAndLeavesOutAbsentNumbers()
    {
        ShipsLogEntry e = passage();
        // The passage has no litres, so they are added here to bring out the complete set of 21
        // keys.
        e.fuelUsedLitres = 75.7;
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(e)),
            QStringList({u"id"_s, u"vesselID"_s, u"date"_s, u"engineHours"_s, u"hoursUnderway"_s, u"departurePort"_s,
                u"arrivalPort"_s, u"distanceNM"_s, u"fuelUsedGallons"_s, u"fuelUsedLitres"_s, u"windSpeedKnots"_s,
                u"windDirection"_s, u"waveHeightFeet"_s, u"seaState"_s, u"weather"_s, u"crewCount"_s, u"notes"_s,
                u"skipper"_s, u"guests"_s, u"crewRoster"_s, u"tripLog"_s}));

        const ShipsLogEntry bare;
        const QStringList keys = JsonTest::keysInOrder(JsonTest::encode(bare));
        // The six optional numbers are absent in a new entry: 21 - 6 = 15. Empty texts and empty
        // lists are still written.
        QCOMPARE(keys.size(), 15);
        for (const QString &optional : {u"hoursUnderway"_s, u"distanceNM"_s, u"fuelUsedGallons"_s, u"fuelUsedLitres"_s,
                 u"windSpeedKnots"_s, u"waveHeightFeet"_s})
            QVERIFY(!keys.contains(optional));
        // An absent number is left out as a key and not written as null, so the text holds no null
        // at all.
        QVERIFY(!JsonTest::encode(bare).contains("null"));
    }

    // Neither fuel figure is derived from the other. 20 gallons are about 75.7 litres, but the
    // litres stay absent both when writing and after reading.
    void fuelFiguresAreIndependent()
    {
        const ShipsLogEntry e = passage(); // 20 gallons, litres not recorded
        const QJsonObject o = JsonTest::encodeObject(e);
        QCOMPARE(o.value("fuelUsedGallons"_L1).toDouble(), 20.0);
        QVERIFY(!o.contains("fuelUsedLitres"_L1));
        const ShipsLogEntry read = JsonTest::roundTrip(e).value();
        QCOMPARE(read.fuelUsedGallons, std::optional<double>(20));
        QVERIFY(!read.fuelUsedLitres);
    }

    // The rows come from the shared test helper. The test fetches its value under the column name
    // "coding", so the two must stay in step.
    void roundTrip_data() { JsonTest::addCodingRows(); }
    void roundTrip()
    {
        QFETCH(JsonCoding, coding);
        JsonTest::checkRoundTrip(passage(), coding);
    }

    void roundTripKeepsMilliseconds()
    {
        ShipsLogEntry e = passage();
        // Dates are written as a number of seconds, so 123 ms and 7 ms survive as a fraction.
        // Rounding to whole seconds in either direction would lose them.
        e.date = e.date.addMSecs(123);
        e.tripLog[0].timestamp = e.tripLog[0].timestamp.addMSecs(7);
        QCOMPARE(JsonTest::roundTrip(e).value(), e);
    }

    // The per-key defaults do not reach this far: a value that is not an object fails as a whole.
    // An array is not unwrapped, even when it holds one readable entry.
    void notAnObjectFails_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("array") << QJsonValue(QJsonArray({JsonTest::encodeObject(ShipsLogEntry())}));
        QTest::newRow("number") << QJsonValue(3);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }
    void notAnObjectFails()
    {
        QFETCH(QJsonValue, value);
        QVERIFY(!ShipsLogEntry::fromJSON(value).ok());
    }

    // JSON has no form for NaN or infinity. One row covers a required number and the other an
    // optional one, which must not be dropped silently as if it were absent.
    void numberThatIsNotFiniteIsNotWritten_data()
    {
        QTest::addColumn<bool>("optional");
        QTest::newRow("engine hours") << false;
        QTest::newRow("distance") << true;
    }
    void numberThatIsNotFiniteIsNotWritten()
    {
        QFETCH(bool, optional);
        ShipsLogEntry e = passage();
        if (optional)
            e.distanceNM = std::numeric_limits<double>::infinity();
        else
            e.engineHours = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!encodeJSON(e));
        // One entry that cannot be written fails the whole array, although the first element is
        // good. The caller gets no partial list.
        QVERIFY(!encodeJSONArray(QList<ShipsLogEntry>({passage(), e})));
    }

    void equality()
    {
        const ShipsLogEntry a = passage();
        ShipsLogEntry b = a;
        QCOMPARE(a, b);
        // Equality compares the lists position by position, so the same two guests in another
        // order make a different entry.
        std::swap(b.guests[0], b.guests[1]);
        QVERIFY(a != b); // guest order matters
        // Restored before each change, so that each inequality has a single cause.
        b = a;
        b.fuelUsedLitres = 0;
        QVERIFY(a != b); // 0 is not "not recorded"
        b = a;
        b.hoursUnderway = std::numeric_limits<double>::quiet_NaN();
        // NaN is not equal to itself, so an entry that holds one is not even equal to itself. Code
        // that looks for changes by comparing entries would see such an entry as changed each
        // time.
        QVERIFY(!(b == b));
    }

    void elementHashFollowsEquality()
    {
        const CrewDutyEntry duty {.name = u"Mara"_s, .role = CrewDutyRole::stew, .watch = u"dog"_s};
        CrewDutyEntry same = duty;
        QCOMPARE(qHash(same), qHash(duty));
        same.role = CrewDutyRole::chef;
        QVERIFY(same != duty);
        // The name, watch and id are the same in both, so the difference shows that the role takes
        // part in the hash.
        QVERIFY(qHash(same) != qHash(duty));

        const TripLogEntry entry = passage().tripLog.first();
        TripLogEntry moved = entry;
        // 7200 seconds is UTC+2, so 09:00 UTC becomes 11:00 local time for the same moment.
        // Equality and hash must both go by the moment; hashing the local time would break lookups
        // of equal notes.
        moved.timestamp = entry.timestamp.toTimeZone(QTimeZone(7200)); // the same instant
        QCOMPARE(moved, entry);
        QCOMPARE(qHash(moved), qHash(entry));

        const GuestManifestEntry guest = passage().guests.first();
        QCOMPARE(qHash(GuestManifestEntry(guest)), qHash(guest));
    }

    void enumerationTexts()
    {
        // The raw texts are the stored form and can differ from the case names, as partCloud does.
        // Changing one would make the values already stored unreadable.
        QCOMPARE(rawValue(SeaState::veryRough), u"Very Rough"_s);
        QCOMPARE(rawValue(WeatherCondition::partCloud), u"Partly Cloudy"_s);
        QCOMPARE(rawValue(TripLogCategory::weather), u"Weather Update"_s);
        // The counts fail when a case is added or removed, a reminder to look at the tables and
        // mappings that depend on the enumeration.
        QCOMPARE(allCases<SeaState>().size(), 5);
        QCOMPARE(allCases<WeatherCondition>().size(), 6);
        QCOMPARE(allCases<TripLogCategory>().size(), 7);
        QCOMPARE(allCases<CrewDutyRole>().size(), 9);
        QCOMPARE(fromRawValue<CrewDutyRole>(u"Stew"_s), CrewDutyRole::stew);
        // This lookup returns no value for an unknown text and does not guess a near match.
        // Whether that means a default or a dropped element is decided by the reader that calls
        // it.
        QVERIFY(!fromRawValue<CrewDutyRole>(u"Steward / Stewardess"_s));
        QVERIFY(!fromRawValue<CrewDutyRole>(u"stew"_s));
        QVERIFY(!fromRawValue<TripLogCategory>(u"Weather"_s));
        QVERIFY(!fromRawValue<WeatherCondition>(u"Cloudy"_s));
    }

    // Covers the mapping from crew list roles to the shorter set of duty roles. Several roles
    // share a target: chiefEngineer and engineer both give engineer, and medic, security, owner
    // and guest give other, so the crew role cannot be recovered from the duty role.
    void dutyRoleOfCrewRole_data()
    {
        QTest::addColumn<CrewRole>("crew");
        QTest::addColumn<CrewDutyRole>("duty");
        QTest::newRow("captain") << CrewRole::captain << CrewDutyRole::captain;
        QTest::newRow("first officer") << CrewRole::firstOfficer << CrewDutyRole::mate;
        QTest::newRow("chief engineer") << CrewRole::chiefEngineer << CrewDutyRole::engineer;
        QTest::newRow("deckhand") << CrewRole::deckhand << CrewDutyRole::deckhand;
        QTest::newRow("bosun") << CrewRole::bosun << CrewDutyRole::bosun;
        QTest::newRow("chef") << CrewRole::chef << CrewDutyRole::chef;
        QTest::newRow("steward") << CrewRole::steward << CrewDutyRole::stew;
        QTest::newRow("engineer") << CrewRole::engineer << CrewDutyRole::engineer;
        QTest::newRow("medic") << CrewRole::medic << CrewDutyRole::other;
        QTest::newRow("security") << CrewRole::security << CrewDutyRole::other;
        QTest::newRow("owner") << CrewRole::owner << CrewDutyRole::other;
        QTest::newRow("guest") << CrewRole::guest << CrewDutyRole::other;
        QTest::newRow("other") << CrewRole::other << CrewDutyRole::other;
    }
    void dutyRoleOfCrewRole()
    {
        QFETCH(CrewRole, crew);
        QFETCH(CrewDutyRole, duty);
        QCOMPARE(fromCrewRole(crew), duty);
    }

    // The cloud row's list columns: the cache form of each list (dates as seconds), "[]" when empty.
    void listColumnTexts()
    {
        const ShipsLogEntry e = passage();
        // An entry without guests gives the text of an empty list and not an absent value.
        QCOMPARE(ShipsLogEntry().guestsJSONText(), std::optional<QByteArray>("[]"));
        const QByteArray journal = e.tripLogJSONText().value();
        const QJsonObject first = QJsonDocument::fromJson(journal).array().at(0).toObject();
        // Confirms that the column stores the timestamp as a number, which is what the note reader
        // requires.
        QVERIFY(first.value("timestamp"_L1).isDouble());
        QCOMPARE(first.value("category"_L1).toString(), u"Navigation"_s);
        // Each list must come back equal to the original from its own text, so writer and reader
        // have to change together.
        QCOMPARE(ShipsLogEntry::tripLogFromJSONText(journal), e.tripLog);
        QCOMPARE(ShipsLogEntry::guestsFromJSONText(e.guestsJSONText().value()), e.guests);
        QCOMPARE(ShipsLogEntry::crewRosterFromJSONText(e.crewRosterJSONText().value()), e.crewRoster);
    }

    // Empty text, broken JSON and a value that is not an array all give an empty list. The
    // functions return a plain list, so the caller cannot tell these cases from a column that
    // really held no elements.
    void listColumnThatCannotBeReadGivesNoElements_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("[{");
        QTest::newRow("object") << QByteArray("{}");
    }
    void listColumnThatCannotBeReadGivesNoElements()
    {
        QFETCH(QByteArray, text);
        QVERIFY(ShipsLogEntry::tripLogFromJSONText(text).isEmpty());
        QVERIFY(ShipsLogEntry::guestsFromJSONText(text).isEmpty());
    }

    void listColumnKeepsGoodElements()
    {
        // The first note has a category text that is not known. Reading the column drops it alone,
        // by the same rule as for a list inside an entry, and "n2" proves that the right note was
        // kept.
        const QJsonArray notes {note(u"Weather"_s, 1), note(u"Engine"_s, 2)};
        const QList<TripLogEntry> read
            = ShipsLogEntry::tripLogFromJSONText(QJsonDocument(notes).toJson(QJsonDocument::Compact));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().category, TripLogCategory::engine);
        QCOMPARE(read.first().text, u"n2"_s);
    }
};

// Starts the tests without a GUI. The moc include after it is required because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(TestShipsLogEntry)
#include "tst_ships_log_entry.moc"
