/*
 * Checks VesselProfile, a record of many free-text fields with an optional photo and a list of
 * history events, through its JSON form and its profile column text. Tests take either a bare
 * profile, where the texts are empty, or filledProfile(), which has a photo and two events.
 * Because there are over a hundred text keys, they are checked by loops over the keys actually
 * written, with counts that catch a forgotten or added one. Other tests follow failures from a
 * nested event up to the whole profile, in both reading and writing.
 */
#include "model/VesselProfile.h"

#include "JsonTestSupport.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

class TestVesselProfile : public QObject {
    Q_OBJECT

    const QUuid vessel = QUuid::fromString(u"6B1F0E2A-3C4D-4E5F-8A9B-0C1D2E3F4A5B"_s);

    static VesselHistoryEvent refit()
    {
        // Location, contractor and currency keep their defaults, so filled profiles also carry
        // events that are only partly filled in.
        return VesselHistoryEvent {
            .date = QDateTime(QDate(2019, 11, 4), QTime(8, 0), Qt::UTC),
            .type = VesselHistoryEventType::refit,
            .title = u"Interior refit"_s,
            .cost = 125000,
        };
    }

    VesselProfile filledProfile() const
    {
        VesselProfile p(vessel);
        // The length is given explicitly: one byte for \x89, three for PNG and two for the line
        // ending make 6. The escape stops at P, which is not a hex digit. A byte of 0x89 at the
        // start is not valid UTF-8, so the bytes cannot pass through JSON as plain text.
        p.photoData = QByteArray("\x89PNG\r\n", 6);
        p.photoPath = u"6B1F0E2A.jpg"_s;
        p.mmsi = u"235012345"_s;
        // The quote marks for feet and inches make the writer escape a character inside a text.
        p.loaFt = u"82' 4\""_s;
        p.engineSpeedRPM = u"2300"_s;
        p.gen1RPMRating = u"1800"_s;
        p.gen2CoolantQty = u"6"_s;
        // The two events differ in type, date and cost, which lets equalityLooksAtEveryField
        // notice a swap. The second has no cost.
        p.operatingHistory = {refit(),
            VesselHistoryEvent {
                .date = QDateTime(QDate(2021, 2, 1), QTime(0, 0), Qt::UTC), .type = VesselHistoryEventType::drydock}};
        return p;
    }

    // The written keys that hold free text (everything but the identity, photo and history keys).
    static QStringList textKeys(const VesselProfile &p)
    {
        // The list comes from what is written, so a new text field joins the loops below without
        // an edit here. A new key of another kind must be added to the exclusions, or it would be
        // treated as text.
        QStringList keys = JsonTest::keysInOrder(JsonTest::encode(p));
        for (const QString &other : {u"id"_s, u"vesselID"_s, u"photoData"_s, u"photoPath"_s, u"operatingHistory"_s})
            keys.removeAll(other);
        return keys;
    }

private slots:
    void constructedForAVessel()
    {
        const VesselProfile p(vessel);
        QCOMPARE(p.vesselID, vessel);
        QVERIFY(!p.id.isNull());
        QVERIFY(!p.photoData && !p.photoPath);
        QVERIFY(p.operatingHistory.isEmpty());
        const QJsonObject o = JsonTest::encodeObject(p);
        const QStringList texts = textKeys(p);
        // A bare profile writes 109 keys; taking away id, vesselID and operatingHistory leaves
        // 106. The photo keys are already absent.
        QCOMPARE(texts.size(), 106);
        // An empty text is written as an empty string, unlike an absent photo. A missing key would
        // give an undefined value and fail this comparison. The message names the key, since the
        // loop would otherwise not show which one failed.
        for (const QString &key : texts)
            QVERIFY2(o.value(key) == QJsonValue(QString()), qPrintable(key));
        QVERIFY(VesselProfile(vessel) != p); // a fresh id each time
    }

    void writesEveryKeyOnceWithoutAbsentPhoto()
    {
        const VesselProfile p(vessel);
        const QStringList keys = JsonTest::keysInOrder(JsonTest::encode(p));
        QCOMPARE(keys.size(), 109);
        // A repeated key would make the set smaller than the list. The check uses the ordered key
        // list because a QJsonObject holds each key once and sorts them, hiding both repeats and
        // order.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 109);
        QVERIFY(!keys.contains(u"photoData"_s) && !keys.contains(u"photoPath"_s));
        QCOMPARE(keys.first(), u"id"_s);
        QCOMPARE(keys.at(1), u"vesselID"_s);
        QCOMPARE(keys.last(), u"operatingHistory"_s);
        for (const QString &name : {u"mmsi"_s, u"heightAboveWaterline"_s, u"engineSpeedRPM"_s,
                 u"fuelFilterPrimaryOilWaterSep"_s, u"transOilQty"_s, u"gen1Make"_s, u"gen1RPMRating"_s,
                 u"gen1FuelFilterPrimary"_s, u"gen2Hz"_s, u"gen2CoolantQty"_s})
            QVERIFY2(keys.contains(name), qPrintable(name));
    }

    // Each text key carries its own field: a value put under a key comes back under that key
    // and nowhere else.
    void everyTextKeyReadsAndWritesItsOwnField()
    {
        QJsonObject o = JsonTest::encodeObject(VesselProfile(vessel));
        const QStringList texts = textKeys(VesselProfile(vessel));
        // Each text becomes its own key in angle brackets, such as "<mmsi>" under mmsi. As the
        // values all differ, a field read from the wrong key is visible.
        for (const QString &key : texts)
            o.insert(key, u"<%1>"_s.arg(key));
        const auto read = JsonTest::decode<VesselProfile>(o);
        QVERIFY(read.ok());
        // The comparison of whole objects below would still pass if two fields were crossed in the
        // same way when reading and writing. Looking at the fields directly catches that for these
        // four.
        QCOMPARE(read->mmsi, u"<mmsi>"_s);
        QCOMPARE(read->transOilQty, u"<transOilQty>"_s);
        QCOMPARE(read->gen1Make, u"<gen1Make>"_s);
        QCOMPARE(read->gen2CoolantQty, u"<gen2CoolantQty>"_s);
        // Equality of the full objects also shows that the id and vesselID survive, and that no
        // marker is lost or doubled.
        QCOMPARE(JsonTest::encodeObject(read.value()), o);
    }

    void roundTrip_data() { JsonTest::addCodingRows(); }
    void roundTrip()
    {
        QFETCH(JsonCoding, coding);
        // The profile is filled so that the photo bytes and the event dates are exercised under
        // each coding.
        JsonTest::checkRoundTrip(filledProfile(), coding);
    }

    void strictReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: the key is removed
        QTest::addColumn<bool>("reads");

        const auto missing = QJsonValue(QJsonValue::Undefined);
        const auto null = QJsonValue(QJsonValue::Null);
        QTest::newRow("missing photo path reads") << u"photoPath"_s << missing << true;
        QTest::newRow("null photo path reads") << u"photoPath"_s << null << true;
        QTest::newRow("photo path as number fails") << u"photoPath"_s << QJsonValue(1) << false;
        QTest::newRow("null photo bytes read") << u"photoData"_s << null << true;
        // The characters * and ! are outside the Base64 alphabet. A lenient decoder would skip
        // them and return wrong bytes, so the read must fail.
        QTest::newRow("photo bytes not Base64 fail") << u"photoData"_s << QJsonValue(u"not*base64!"_s) << false;
        // Unlike the photo, the history has no absent form: a profile without events must carry an
        // empty array.
        QTest::newRow("missing history fails") << u"operatingHistory"_s << missing << false;
        QTest::newRow("null history fails") << u"operatingHistory"_s << null << false;
        QTest::newRow("history as object fails") << u"operatingHistory"_s << QJsonValue(QJsonObject()) << false;
        QTest::newRow("empty history reads") << u"operatingHistory"_s << QJsonValue(QJsonArray()) << true;
        QTest::newRow("missing last generator text fails") << u"gen2CoolantQty"_s << missing << false;
        QTest::newRow("missing mmsi fails") << u"mmsi"_s << missing << false;
        QTest::newRow("null builder fails") << u"builder"_s << null << false;
        QTest::newRow("length as number fails") << u"loaFt"_s << QJsonValue(82) << false;
        // The text has outer spaces and a decimal comma, so trimming or turning it into a number
        // would change it.
        QTest::newRow("length as text reads") << u"loaFt"_s << QJsonValue(u" 82,5 ft "_s) << true;
        QTest::newRow("missing id fails") << u"id"_s << missing << false;
        QTest::newRow("vessel id not a UUID fails") << u"vesselID"_s << QJsonValue(u"Aurora"_s) << false;
        QTest::newRow("unknown key is ignored") << u"hullColour"_s << QJsonValue(u"navy"_s) << true;
    }
    void strictReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, reads);
        // The filled profile has both photo keys set, so the rows that remove or null them replace
        // real values.
        QJsonObject o = JsonTest::encodeObject(filledProfile());
        o = JsonTest::replaced(o, key, replacement);
        const auto read = JsonTest::decode<VesselProfile>(o);
        QCOMPARE(read.ok(), reads);
        // A failed read has no value, so the slot must leave before the read-> checks below.
        if (!reads) {
            QCOMPARE(read.error().key, key);
            return;
        }
        // Texts are verbatim, absent or null optionals are none, unknown keys are gone on writing.
        if (key == u"loaFt"_s)
            QCOMPARE(read->loaFt, u" 82,5 ft "_s);
        if (key == u"photoPath"_s)
            QVERIFY(!read->photoPath);
        if (key == u"photoData"_s)
            QVERIFY(!read->photoData);
        QVERIFY(!JsonTest::encodeObject(read.value()).contains("hullColour"_L1));
    }

    void historyEventThatFailsFailsTheProfile_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement");
        QTest::newRow("type with trailing space") << u"type"_s << QJsonValue(u"Refit "_s);
        QTest::newRow("missing currency") << u"currency"_s << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("cost as text") << u"cost"_s << QJsonValue(u"125000"_s);
    }
    void historyEventThatFailsFailsTheProfile()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QJsonObject o = JsonTest::encodeObject(filledProfile());
        // toArray() and toObject() return copies. The changed event therefore has to be put back
        // into the array, and the array into the object, or the profile would be read unchanged.
        QJsonArray history = o.value("operatingHistory"_L1).toArray();
        QJsonObject second = history.at(1).toObject();
        // The second event has no cost key, so the "cost as text" row adds one, while the type and
        // currency rows change or remove existing ones.
        second = JsonTest::replaced(second, key, replacement);
        history.replace(1, second);
        o.insert("operatingHistory"_L1, history);
        const auto read = JsonTest::decode<VesselProfile>(o);
        QVERIFY(!read.ok());
        // The error names the profile's own key, not the key inside the event: a bad type is
        // reported as operatingHistory.
        QCOMPARE(read.error().key, u"operatingHistory"_s);
    }

    void equalityLooksAtEveryField()
    {
        const VesselProfile a = filledProfile();
        VesselProfile b = a;
        QCOMPARE(a, b);
        b.gen2CoolantQty = u"7"_s;
        QVERIFY(a != b);
        // Resetting the copy before each change leaves one difference at a time; otherwise the
        // earlier one would keep the profiles unequal and hide a field that is not compared.
        b = a;
        b.photoData.reset();
        QVERIFY(a != b);
        b = a;
        // The same two events in another order count as a different history.
        std::swap(b.operatingHistory[0], b.operatingHistory[1]);
        QVERIFY(a != b);
    }

    void notAnObjectFails()
    {
        QVERIFY(!VesselProfile::fromJSON(QJsonValue(QJsonArray())).ok());
        QVERIFY(!VesselProfile::fromJSON(QJsonValue(42)).ok());
    }

    // The cloud row's profile column: the cache form, dates as seconds, without the photo bytes.
    void profileColumnText()
    {
        const VesselProfile p = filledProfile();
        const std::optional<QByteArray> text = p.profileJSONText();
        QVERIFY(text);
        // Text that did not parse would give an empty object and pass the check for the missing
        // photo bytes; the photoPath and vesselID checks then fail.
        const QJsonObject o = QJsonDocument::fromJson(*text).object();
        QVERIFY(!o.contains("photoData"_L1));
        QCOMPARE(o.value("photoPath"_L1).toString(), u"6B1F0E2A.jpg"_s);
        QCOMPARE(o.value("vesselID"_L1).toString(), u"6B1F0E2A-3C4D-4E5F-8A9B-0C1D2E3F4A5B"_s);
        // The date must be a number in the column too, including inside nested events.
        QVERIFY(o.value("operatingHistory"_L1).toArray().at(0).toObject().value("date"_L1).isDouble());
        QVERIFY(p.photoData); // the profile itself keeps its bytes

        const auto read = VesselProfile::fromProfileJSONText(*text);
        QVERIFY(read.ok());
        // The photo bytes are the one permitted loss. Everything else, the ids and photoPath
        // included, must come back equal.
        VesselProfile expected = p;
        expected.photoData.reset();
        QCOMPARE(read.value(), expected);
    }

    void profileColumnThatCannotBeReadFails_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        // This text stops in the middle of a member, whereas the two after it are valid JSON: one
        // is not an object, the other lacks the required keys.
        QTest::newRow("not JSON") << QByteArray("{\"id\":");
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("empty object") << QByteArray("{}");
    }
    void profileColumnThatCannotBeReadFails()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!VesselProfile::fromProfileJSONText(text).ok());
    }

    // A history cost that is not a finite number cannot be written: the profile gives no text
    // rather than an empty or partial one that would replace the stored profile.
    void profileThatCannotBeEncodedGivesNoText()
    {
        VesselProfile p = filledProfile();
        // One bad number in the first of two events is enough: the failure has to travel from the
        // event through the list to the whole profile, on both ways of writing it.
        p.operatingHistory[0].cost = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!p.profileJSONText());
        QVERIFY(!encodeJSON(p));
    }
};

// The guiless main starts a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestVesselProfile)
#include "tst_vessel_profile.moc"
