/*
 * Checks that a ShipsLogEntry survives the way to its cloud row, through JSON and back, and that
 * damaged or unknown column texts still give a usable entry. fullEntry() supplies the sample,
 * toRow() converts it, and RowTest::throughJSON() carries the row through JSON before fromRow()
 * rebuilds the entry. The tests of damaged input skip the JSON step and overwrite columns of
 * pulledRow() instead. Each slot builds its own data, so the slots do not depend on their order.
 */
#include "cloud/rows/SBShipsLogRow.h"

#include "model/Clock.h"
#include "tst_rows_support.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);

// The numbers all differ (1500.5, 6.25, 98.4, 210, 795, 14, 3.5 and 4), so a conversion that swaps
// two of these columns cannot go unnoticed.
ShipsLogEntry fullEntry()
{
    ShipsLogEntry e;
    e.id = QUuid(u"0f8fad5b-d9cb-469f-a165-70867728950e"_s);
    e.vesselID = QUuid(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s);
    e.date = QDateTime(QDate(2026, 2, 14), QTime(6, 0), Qt::UTC);
    e.engineHours = 1500.5;
    e.hoursUnderway = 6.25;
    e.departurePort = u"Antibes"_s;
    e.arrivalPort = u"Calvi"_s;
    e.distanceNM = 98.4;
    e.fuelUsedGallons = 210;
    e.fuelUsedLitres = 795;
    e.windSpeedKnots = 14;
    e.windDirection = u"NW"_s;
    e.waveHeightFeet = 3.5;
    e.seaState = SeaState::veryRough;
    e.weather = WeatherCondition::partCloud;
    e.crewCount = 4;
    e.notes = u"Reefed at noon"_s;
    e.skipper = u"Ana"_s;
    e.guests = {GuestManifestEntry {.name = u"Guest One"_s, .note = u"VIP"_s}};
    e.crewRoster = {CrewDutyEntry {.name = u"Bo"_s, .role = CrewDutyRole::bosun, .watch = u"0400-0800"_s}};
    // A fraction of a second survives inside the journal text.
    e.tripLog = {TripLogEntry {.timestamp = QDateTime(QDate(2026, 2, 14), QTime(9, 15, 30, 250), Qt::UTC),
        .category = TripLogCategory::weather,
        .author = u"Ana"_s,
        .text = u"Front passing"_s}};
    return e;
}

// Needs toRow() to succeed, which holds as long as the numbers in fullEntry() are finite.
SBShipsLogRow pulledRow()
{
    return toRow(fullEntry(), u"u"_s, u"a"_s).value();
}
} // namespace

class TestRowsShipsLog : public QObject {
    Q_OBJECT

private slots:
    // The two times are set because a default QDateTime is invalid and has no time text, while the
    // helper expects a value in required columns and null in optional ones.
    void columns()
    {
        SBShipsLogRow row;
        row.date = now;
        row.updatedAt = now;
        RowTest::checkColumnTable(row);
    }

    void roundTrip_data()
    {
        QTest::addColumn<ShipsLogEntry>("entry");
        QTest::newRow("every field set") << fullEntry();
        QTest::newRow("new entry") << ShipsLogEntry {.date = now};
    }
    void roundTrip()
    {
        QFETCH(ShipsLogEntry, entry);
        // Must stand before toRow(), so that a time the conversion takes from the clock is the
        // whole-second `now` and not the real time.
        Clock::Override clock(now);
        const auto row = toRow(entry, u"user-1"_s, u"acct-1"_s);
        QVERIFY(row);
        const SBShipsLogRow back = RowTest::throughJSON(row.value());
        QCOMPARE(back, row.value());
        // Litres have no column: kept from the local entry, none without one.
        QCOMPARE(fromRow(back, &entry), entry);
        // For the full entry the 795 litres become unset while the 210 gallons stay. Where no
        // litres were set, the reset changes nothing.
        ShipsLogEntry withoutLitres = entry;
        withoutLitres.fuelUsedLitres.reset();
        QCOMPARE(fromRow(back), withoutLitres);
    }

    void columnForms()
    {
        ShipsLogEntry e = fullEntry();
        e.guests.clear();
        e.windDirection.clear();
        e.hoursUnderway.reset();
        const QJsonObject object = RowTest::encodeObject(toRow(e, u"u"_s, u"a"_s).value());
        // The list column is a JSON text inside the object: an emptied list is the string "[]",
        // neither null nor a JSON array.
        QCOMPARE(object.value(u"guests"_s), QJsonValue(u"[]"_s));
        QVERIFY(object.contains(u"wind_direction"_s) && object.value(u"wind_direction"_s).isNull());
        QVERIFY(object.contains(u"hours_underway"_s) && object.value(u"hours_underway"_s).isNull());
        QCOMPARE(object.value(u"date"_s), QJsonValue(u"2026-02-14T06:00:00Z"_s));
        // The journal's timestamp is a number of seconds since 2001 inside its text.
        const QJsonObject note
            = QJsonDocument::fromJson(object.value(u"trip_log"_s).toString().toUtf8()).array().at(0).toObject();
        QVERIFY(note.value(u"timestamp"_s).isDouble());
        QCOMPARE(note.value(u"category"_s), QJsonValue(u"Weather Update"_s));
    }

    void enumerationFallbacks_data()
    {
        QTest::addColumn<QString>("weather");
        QTest::addColumn<QString>("seaState");
        QTest::addColumn<WeatherCondition>("expectedWeather");
        QTest::addColumn<SeaState>("expectedSea");
        QTest::newRow("exact") << u"Fog"_s << u"Rough"_s << WeatherCondition::fog << SeaState::rough;
        // Matching is exact, including upper and lower case: "very rough" does not name
        // SeaState::veryRough and falls back to calm.
        QTest::newRow("unknown texts") << u"Cloudy"_s << u"very rough"_s << WeatherCondition::sunny << SeaState::calm;
        // The C++ case names are not the stored texts, so they fall back just like unknown words.
        QTest::newRow("case names") << u"partCloud"_s << u"veryRough"_s << WeatherCondition::sunny << SeaState::calm;
    }
    void enumerationFallbacks()
    {
        QFETCH(QString, weather);
        QFETCH(QString, seaState);
        SBShipsLogRow row = pulledRow();
        row.weather = weather;
        row.seaState = seaState;
        const ShipsLogEntry e = fromRow(row);
        QTEST(e.weather, "expectedWeather");
        QTEST(e.seaState, "expectedSea");
    }

    // Each list keeps its readable entries; one bad entry costs only itself.
    void listsKeepTheirGoodEntries()
    {
        SBShipsLogRow row = pulledRow();
        const QString good = u"{\"id\":\"F47AC10B-58CC-4372-A567-0E02B2C3D479\",\"timestamp\":10,"
                             "\"category\":\"Navigation\",\"author\":\"A\",\"text\":\"t\"}"_s;
        // The category makes this entry unreadable: the stored text is "Weather Update", not
        // "Weather".
        const QString bad = u"{\"id\":\"0F8FAD5B-D9CB-469F-A165-70867728950E\",\"timestamp\":11,"
                            "\"category\":\"Weather\",\"author\":\"A\",\"text\":\"u\"}"_s;
        // The bad entry comes first, so the reader has to carry on past it to reach the good one.
        row.tripLog = u"["_s + bad + u","_s + good + u"]"_s;
        row.crewRoster = u"not JSON"_s;
        row.guests.reset();
        const ShipsLogEntry e = fromRow(row);
        QCOMPARE(e.tripLog.size(), 1);
        QCOMPARE(e.tripLog.at(0).category, TripLogCategory::navigation);
        // A column that is no JSON at all, or is absent, gives an empty list and does not fail the
        // entry.
        QVERIFY(e.crewRoster.isEmpty());
        QVERIFY(e.guests.isEmpty());
    }

    void unwritableNumberFailsTheConversion()
    {
        ShipsLogEntry e = fullEntry();
        // JSON has no form for an infinite number. The failure must come from toRow() itself, with
        // the column named in the message, before anything is written.
        e.waveHeightFeet = -std::numeric_limits<double>::infinity();
        const auto row = toRow(e, u"u"_s, u"a"_s);
        QVERIFY(!row);
        QVERIFY(row.error().message().contains(u"wave_height_feet"_s));
    }
};

// Runs the slots without a GUI. The .moc include below is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRowsShipsLog)
#include "tst_rows_shipslog.moc"
