/*
 * Checks guest profiles and the documents attached to them: the names they show, expiry in days,
 * JSON in both codings, and equality. The tests build on fullGuest(), damage its encoded object
 * and decode it again, then compare with the stored original. A damaged field falls back alone, a
 * damaged document is dropped alone, and a preference group inside a guest keeps what it can.
 * Times are fixed around noon, and a Clock::Override must be alive before code that takes the
 * current time runs, since it acts for its scope.
 */
#include "model/Clock.h"
#include "model/GuestProfile.h"

#include "JsonTestSupport.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Fixed in UTC, so results do not depend on the zone of the machine. Midday leaves twelve hours on
// both sides before the date changes, which the expiry rows use.
const QDateTime noon(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
const QUuid vessel = QUuid::fromString(u"7F1C0C2E-3B7A-4D7E-9A53-2C1F1D7E0A11"_s);

GuestProfile fullGuest()
{
    // Sets the three optional values, so a guest from here encodes to 28 keys where a bare one has
    // 25. The ids are new in each call: keep the returned guest when a test has to compare with
    // it.
    GuestProfile g(vessel);
    g.firstName = u"Anna"_s;
    g.lastName = u"Lee"_s;
    g.title = u"Dr"_s;
    g.dateOfBirth = QDateTime(QDate(1980, 5, 1), QTime(0, 0), Qt::UTC);
    g.passportNumber = u"X1234567"_s;
    g.passportExpiry = QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
    g.isVIP = true;
    // The length is given because these are raw bytes, not text: two escapes and four letters make
    // 6. The letter j is no hex digit, so it ends the second escape.
    g.photoData = QByteArray("\xff\xd8jpeg", 6);
    g.photoPath = u"acct/guests/a.jpg"_s;
    GuestDocument doc;
    doc.category = GuestDocumentCategory::visa;
    doc.expiryDate = noon.addDays(40);
    doc.documentData = QByteArray("%PDF");
    // One document with a date and data and one with defaults, so reading and writing meet both
    // kinds in the same list. Their order matters for equality.
    g.documents = {doc, GuestDocument {}};
    g.food.dietaryRestrictions = {GuestDietaryRestriction::keto};
    g.allergies.foodAllergies = {u"peanut"_s};
    g.allergies.epiPenRequired = true;
    g.watersports.interests = {GuestWatersport::kayak};
    g.sundries.pillowType = u"firm"_s;
    g.beverages.coffee = u"flat white"_s;
    g.medical = u"asthma"_s;
    // Both stamps are replaced because the constructor takes them from the clock. They lie 30 and
    // 2 days before noon, so a stamp made at read time cannot be mistaken for a stored one.
    g.createdAt = noon.addDays(-30);
    g.updatedAt = noon.addDays(-2);
    return g;
}
} // namespace

class TestGuestProfile : public QObject {
    Q_OBJECT

private slots:
    // --- guest -----------------------------------------------------------------------------------

    void displayName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("shown");
        // Empty parts are skipped together with their space, so "Dr", "" and "Lee" give "Dr Lee"
        // with one space between them.
        QTest::newRow("title and last name") << u"Dr"_s << QString() << u"Lee"_s << u"Dr Lee"_s;
        QTest::newRow("all three") << u"Ms"_s << u"Anna"_s << u"Lee"_s << u"Ms Anna Lee"_s;
        QTest::newRow("nothing") << QString() << QString() << QString() << u"Unnamed Guest"_s;
        // Parts are tested for being empty and are not trimmed. A first name of one space is shown
        // as it is and keeps "Unnamed Guest" away.
        QTest::newRow("a space counts") << QString() << u" "_s << QString() << u" "_s;
    }
    void displayName()
    {
        QFETCH(QString, title);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, shown);
        GuestProfile g;
        g.title = title;
        g.firstName = first;
        g.lastName = last;
        QCOMPARE(g.displayName(), shown);
    }

    void initials_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("initials");
        QTest::newRow("first only") << u"anna"_s << QString() << u"A"_s;
        QTest::newRow("both") << u"anna"_s << u"lee"_s << u"AL"_s;
        QTest::newRow("none") << QString() << QString() << QString();
        QTest::newRow("last only") << QString() << u"lee"_s << u"L"_s;
        // The letter e and the accent after it are two code units but one character to a reader.
        // Taking just the first unit would lose the accent and give "EZ".
        QTest::newRow("combining accent stays whole") << u"e\u0301mile"_s << u"zola"_s << u"E\u0301Z"_s;
        QTest::newRow("full upper-casing") << u"\u00DFora"_s << QString() << u"SS"_s;
    }
    void initials()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, initials);
        GuestProfile g;
        g.title = u"Dr"_s; // takes no part
        g.firstName = first;
        g.lastName = last;
        QCOMPARE(g.initials(), initials);
    }

    void newGuestIsStampedNow()
    {
        // Has to come before the guest is made, because the constructor reads the clock. The
        // override ends with this function, so other tests see the normal time again.
        Clock::Override clock(noon);
        const GuestProfile g(vessel);
        QCOMPARE(g.createdAt, noon);
        QCOMPARE(g.updatedAt, noon);
        QCOMPARE(g.vesselID, vessel);
        QCOMPARE(g.allergies.severity, GuestAllergySeverity::none);
    }

    void absentValuesAreLeftOutAndReadBack()
    {
        const GuestProfile g(vessel);
        const QStringList keys = JsonTest::keysInOrder(JsonTest::encode(g));
        // These are the 25 keys of a bare guest. Birth date, passport expiry and photo data are
        // missing since they are unset, while empty texts and default groups are written.
        QCOMPARE(keys,
            QStringList({u"id"_s, u"vesselID"_s, u"firstName"_s, u"lastName"_s, u"title"_s, u"nationality"_s,
                u"phone"_s, u"email"_s, u"passportNumber"_s, u"passportCountry"_s, u"isVIP"_s, u"partyGroup"_s,
                u"photoPath"_s, u"documents"_s, u"food"_s, u"allergies"_s, u"watersports"_s, u"likes"_s, u"dislikes"_s,
                u"sundries"_s, u"beverages"_s, u"notes"_s, u"medical"_s, u"createdAt"_s, u"updatedAt"_s}));
        // Equality includes the time stamps, and no clock is fixed here, so the round trip must
        // keep a time as exactly as the guest holds it.
        QCOMPARE(JsonTest::roundTrip(g).value(), g);
    }

    void fullGuestRoundTripsInBothForms()
    {
        const GuestProfile g = fullGuest();
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(g)).size(), 28);
        QCOMPARE(JsonTest::roundTrip(g).value(), g);
        QCOMPARE(JsonTest::roundTrip(g, JsonCoding::cloud()).value(), g);
        // The cloud coding writes passport_expiry where the other form has passportExpiry. Reader
        // and writer must use the same coding, which is why roundTrip takes it as an argument.
        QVERIFY(JsonTest::encodeObject(g, JsonCoding::cloud()).contains("passport_expiry"_L1));
    }

    void legacyEntryWithoutGroupsAndDocuments()
    {
        QJsonObject o = JsonTest::encodeObject(fullGuest());
        // Removes whole groups, as opposed to damaging them. Each absent group has to come back
        // equal to a new one, and the fields around it, photo bytes included, must survive.
        for (const char *key : {"documents", "food", "allergies", "watersports", "sundries", "beverages"})
            o.remove(QLatin1StringView(key));
        const GuestProfile g = JsonTest::decode<GuestProfile>(o).value();
        QVERIFY(g.documents.isEmpty());
        QCOMPARE(g.food, GuestFoodPreferences {});
        QCOMPARE(g.allergies, GuestAllergyInfo {});
        QCOMPARE(g.beverages, GuestBeveragePrefs {});
        QCOMPARE(g.firstName, u"Anna"_s);
        QCOMPARE(g.photoData, QByteArray("\xff\xd8jpeg", 6));
    }

    void fieldFallbacks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: the key is removed
        QTest::newRow("isVIP as text") << u"isVIP"_s << QJsonValue(u"true"_s);
        QTest::newRow("id not a UUID") << u"id"_s << QJsonValue(u"guest-1"_s);
        QTest::newRow("vesselID missing") << u"vesselID"_s << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("first name as number") << u"firstName"_s << QJsonValue(5);
        QTest::newRow("birth date as text") << u"dateOfBirth"_s << QJsonValue(u"1980-05-01"_s);
        QTest::newRow("photo not Base64") << u"photoData"_s << QJsonValue(u"@@@"_s);
        QTest::newRow("created missing") << u"createdAt"_s << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("updated null") << u"updatedAt"_s << QJsonValue(QJsonValue::Null);
        QTest::newRow("food not an object") << u"food"_s << QJsonValue(u"vegan"_s);
        // An object in place of the list gives no documents, but the guest itself is still read.
        QTest::newRow("documents not an array") << u"documents"_s << QJsonValue(QJsonObject());
    }
    void fieldFallbacks()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        const GuestProfile stored = fullGuest();
        QJsonObject o = JsonTest::encodeObject(stored);
        o = JsonTest::replaced(o, key, replacement);
        // Three days after noon, so it differs from both stored stamps. If createdAt or updatedAt
        // comes back as this time, the fallback was used and not the stored value.
        const QDateTime readAt = noon.addDays(3);
        // Placed before the decoding, where missing stamps are filled in. A replaced id or
        // vesselID is random, so the checks below can only ask that it is not null and not the old
        // one.
        Clock::Override clock(readAt);
        const auto read = JsonTest::decode<GuestProfile>(o);
        QVERIFY(read.ok());
        const GuestProfile &g = read.value();
        // The damaged field takes its fallback ...
        if (key == u"isVIP")
            QCOMPARE(g.isVIP, false);
        else if (key == u"id")
            QVERIFY(!g.id.isNull() && g.id != stored.id);
        else if (key == u"vesselID")
            QVERIFY(!g.vesselID.isNull() && g.vesselID != stored.vesselID);
        else if (key == u"firstName")
            QVERIFY(g.firstName.isEmpty());
        else if (key == u"dateOfBirth")
            QVERIFY(!g.dateOfBirth);
        else if (key == u"photoData")
            QVERIFY(!g.photoData);
        else if (key == u"createdAt")
            QCOMPARE(g.createdAt, readAt);
        else if (key == u"updatedAt")
            QCOMPARE(g.updatedAt, readAt);
        else if (key == u"food")
            QCOMPARE(g.food, GuestFoodPreferences {});
        else if (key == u"documents")
            QVERIFY(g.documents.isEmpty());
        // ... and nothing else moves.
        QCOMPARE(g.lastName, stored.lastName);
        // No row damages these fields, so they must match for every row. A failure here means that
        // one bad key has disturbed its neighbours.
        QCOMPARE(g.allergies, stored.allergies);
        QCOMPARE(g.medical, stored.medical);
    }

    void unreadableDocumentsAreDroppedAlone()
    {
        const GuestProfile stored = fullGuest();
        QJsonObject o = JsonTest::encodeObject(stored);
        // A copy taken before the key is overwritten on the next line, so it still holds the two
        // good documents for the second half of the test.
        QJsonArray docs = o.value("documents"_L1).toArray();
        o.insert("documents"_L1, QJsonArray({u"passport.pdf"_s}));
        QVERIFY(JsonTest::decode<GuestProfile>(o)->documents.isEmpty());

        // The list becomes good, text, good, null. Dropping the bad entries one by one leaves the
        // two good ones in their old order; stopping at the first bad entry would lose the second
        // document.
        docs.insert(1, u"passport.pdf"_s);
        docs.append(QJsonValue::Null);
        o.insert("documents"_L1, docs);
        const GuestProfile g = JsonTest::decode<GuestProfile>(o).value();
        QCOMPARE(g.documents, stored.documents);
    }

    void groupMissingOneKeyKeepsTheRest()
    {
        QJsonObject o = JsonTest::encodeObject(fullGuest());
        QJsonObject allergies = o.value("allergies"_L1).toObject();
        // The same group would fail if it were decoded by itself in the strict way. Inside a guest
        // it is read leniently, so the peanut allergy is not lost because of one missing flag.
        allergies.remove("epiPenRequired"_L1);
        o.insert("allergies"_L1, allergies);
        const GuestProfile g = JsonTest::decode<GuestProfile>(o).value();
        QCOMPARE(g.allergies.foodAllergies, QStringList({u"peanut"_s}));
        QCOMPARE(g.allergies.epiPenRequired, false);
        QCOMPARE(g.allergies.severity, GuestAllergySeverity::none);
    }

    void notAnObjectFails()
    {
        QVERIFY(!GuestProfile::fromJSON(QJsonValue(QJsonArray())).ok());
        // Leniency ends at the guest as a whole: the 3 is no object and fails the entire array,
        // although {} alone is a valid guest made of defaults.
        QVERIFY(!decodeJSONArray<GuestProfile>(QByteArray("[{}, 3]")).ok());
        QCOMPARE(decodeJSONArray<GuestProfile>(QByteArray("[{}]"))->size(), 1);
    }

    void equalityAndHash()
    {
        const GuestProfile a = fullGuest();
        GuestProfile b = a;
        QCOMPARE(qHash(a), qHash(b));
        b.updatedAt = a.updatedAt.addSecs(1);
        QVERIFY(a != b);
        // Starts again from a before each change, so every inequality below rests on one
        // difference alone.
        b = a;
        // A change deep inside a document makes the guests differ, so comparing ids alone would
        // not be enough here.
        b.documents[0].isArchived = true;
        QVERIFY(a != b);
        b = a;
        b.photoData.reset();
        QVERIFY(a != b);
        QVERIFY(qHash(a) != qHash(b));
    }

    // --- documents -------------------------------------------------------------------------------

    void documentDisplayName_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("customName");
        QTest::addColumn<QString>("shown");
        // The category travels through the table as an int and is cast back in the test. Without a
        // name of its own, the document shows the raw text of its category.
        QTest::newRow("category text") << int(GuestDocumentCategory::driversLicense) << QString()
                                       << u"Driver's License"_s;
        QTest::newRow("own name") << int(GuestDocumentCategory::driversLicense) << u"Ship's licence copy"_s
                                  << u"Ship's licence copy"_s;
        // As with guest names, the name is not trimmed: one space counts as a name and hides the
        // category text.
        QTest::newRow("a space is a name") << int(GuestDocumentCategory::medical) << u" "_s << u" "_s;
        QTest::newRow("medical") << int(GuestDocumentCategory::medical) << QString() << u"Medical / Vaccination"_s;
    }
    void documentDisplayName()
    {
        QFETCH(int, category);
        QFETCH(QString, customName);
        QFETCH(QString, shown);
        GuestDocument d;
        d.category = GuestDocumentCategory(category);
        d.customName = customName;
        QCOMPARE(d.displayName(), shown);
    }

    void documentDaysUntilExpiry_data()
    {
        QTest::addColumn<int>("hoursFromNoon");
        QTest::addColumn<int>("days");
        // Days are whole spans of 24 hours counted from now, not changes of date, and are cut
        // towards zero. 30 hours give 1 and 23 give 0; -18 gives 0 and -54, which is -2.25 days,
        // gives -2. A document that ran out less than a day ago therefore still shows 0, so a
        // caller cannot read 0 as not yet expired.
        QTest::newRow("20:00 the same day") << 8 << 0;
        QTest::newRow("18:00 the next day") << 30 << 1;
        QTest::newRow("exactly one day") << 24 << 1;
        QTest::newRow("just under one day") << 23 << 0;
        QTest::newRow("18:00 the day before") << -18 << 0;
        QTest::newRow("exactly one day past") << -24 << -1;
        QTest::newRow("06:00 two days before") << -54 << -2;
    }
    void documentDaysUntilExpiry()
    {
        QFETCH(int, hoursFromNoon);
        QFETCH(int, days);
        Clock::Override clock(noon, QTimeZone("Europe/Lisbon"));
        GuestDocument d;
        // Without an expiry date there is no number at all. That differs from 0, which means less
        // than a day away on either side.
        QVERIFY(!d.daysUntilExpiry());
        d.expiryDate = noon.addSecs(hoursFromNoon * 3600);
        QCOMPARE(d.daysUntilExpiry(), std::optional<int>(days));
    }

    void documentAttachment()
    {
        GuestDocument d;
        QVERIFY(!d.hasAttachment());
        d.documentPath = u"A.pdf"_s;
        QVERIFY(d.hasAttachment());
        d.documentPath.clear();
        // The data is now set but holds no bytes, and it still counts as an attachment: the check
        // asks whether data is present, not how long it is. The path was cleared first so that it
        // cannot be the reason.
        d.documentData = QByteArray();
        QVERIFY(d.hasAttachment());
    }

    void documentReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("category");
        QTest::newRow("raw text") << QByteArray("{\"category\":\"Driver's License\"}")
                                  << int(GuestDocumentCategory::driversLicense);
        // The apostrophe is part of the raw text. Near matches, case names and other types all end
        // as other, and no error is raised.
        QTest::newRow("without the apostrophe")
            << QByteArray(R"({"category":"Drivers License"})") << int(GuestDocumentCategory::other);
        QTest::newRow("case name") << QByteArray(R"({"category":"driversLicense"})")
                                   << int(GuestDocumentCategory::other);
        QTest::newRow("not a text") << QByteArray(R"({"category":1})") << int(GuestDocumentCategory::other);
    }
    void documentReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, category);
        QCOMPARE(decodeJSON<GuestDocument>(json)->category, GuestDocumentCategory(category));
    }

    void documentWithOnlyAnId()
    {
        const QUuid id = QUuid::createUuid();
        QJsonObject o;
        o.insert("id"_L1, JsonValues::uuidText(id));
        // A text is no flag, so isArchived falls back to its default. The expected document
        // differs from a new one in its id alone, which must be read from the object.
        o.insert("isArchived"_L1, u"yes"_s);
        GuestDocument expected;
        expected.id = id;
        QCOMPARE(JsonTest::decode<GuestDocument>(o).value(), expected);
        QVERIFY(!GuestDocument::fromJSON(QJsonValue(u"doc"_s)).ok());
    }

    void documentKeys()
    {
        GuestDocument d;
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(d)),
            QStringList({u"id"_s, u"category"_s, u"customName"_s, u"issuingBody"_s, u"documentNumber"_s, u"notes"_s,
                u"documentPath"_s, u"documentName"_s, u"isArchived"_s}));
        // Sets the three optional values, which raises the nine keys above to 12.
        d.issueDate = noon;
        d.expiryDate = noon.addYears(1);
        d.documentData = QByteArray("bytes");
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(d)).size(), 12);
        QCOMPARE(JsonTest::roundTrip(d).value(), d);
        QCOMPARE(icon(GuestDocumentCategory::waiver), u"signature"_s);
    }
};

QTEST_GUILESS_MAIN(TestGuestProfile)
#include "tst_guest_profile.moc"
