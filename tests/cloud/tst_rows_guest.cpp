/*
 * Checks how a GuestProfile becomes an SBGuestProfileRow and is read back, with and without a trip
 * through JSON. toRow needs a fixed clock because it stamps updatedAt; fromRow takes the row and,
 * if given, the local profile, which supplies the photo and document bytes that the row leaves
 * out. The remaining cases edit single columns of a good row and check what the reader falls back
 * to.
 */
#include "cloud/rows/SBGuestProfileRow.h"

#include "model/Clock.h"
#include "tst_rows_support.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);

// Has no photo or document bytes: roundTrip reads the row back without a local profile, so bytes
// set here would be lost and the comparison would fail.
GuestProfile fullGuest()
{
    GuestProfile g(QUuid(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s));
    g.id = QUuid(u"0f8fad5b-d9cb-469f-a165-70867728950e"_s);
    g.firstName = u"Mara"_s;
    g.lastName = u"Quist"_s;
    g.title = u"Dr"_s;
    g.nationality = u"NL"_s;
    g.dateOfBirth = QDateTime(QDate(1980, 2, 3), QTime(0, 0), Qt::UTC);
    g.phone = u"+31 6"_s;
    g.email = u"mara@example.org"_s;
    g.passportNumber = u"NX1"_s;
    g.passportCountry = u"NL"_s;
    g.passportExpiry = QDateTime(QDate(2031, 1, 1), QTime(0, 0), Qt::UTC);
    g.isVIP = true;
    g.partyGroup = u"Quist family"_s;
    g.photoPath = u"guests/mara.jpg"_s;
    GuestDocument passport;
    passport.id = QUuid(u"f47ac10b-58cc-4372-a567-0e02b2c3d479"_s);
    passport.category = GuestDocumentCategory::passport;
    // Document dates travel as numbers and keep their fraction.
    passport.expiryDate = QDateTime(QDate(2031, 1, 1), QTime(0, 0, 0, 250), Qt::UTC);
    passport.documentPath = u"guests/passport.pdf"_s;
    passport.documentName = u"passport.pdf"_s;
    g.documents = {passport};
    g.food.dietaryRestrictions = {GuestDietaryRestriction::glutenFree, GuestDietaryRestriction::halal};
    g.food.spiceLevel = GuestSpiceLevel::high;
    g.food.favoriteFoods = u"Oysters"_s;
    g.allergies.foodAllergies = {u"Peanuts"_s};
    g.allergies.severity = GuestAllergySeverity::severe;
    g.allergies.epiPenRequired = true;
    g.watersports.interests = {GuestWatersport::kitesurfing};
    g.watersports.swimAbility = GuestSwimAbility::strong;
    g.watersports.notes = u"Own board"_s;
    g.likes = u"Jazz"_s;
    g.dislikes = u"Early starts"_s;
    g.sundries.pillowType = u"Firm"_s;
    g.beverages.avoidsAlcohol = true;
    g.beverages.coffee = u"Flat white"_s;
    g.notes = u"Arrives by tender"_s;
    g.medical = u"Asthma"_s;
    g.createdAt = QDateTime(QDate(2025, 12, 1), QTime(8, 0), Qt::UTC);
    g.updatedAt = now;
    return g;
}

// The clock is fixed before toRow runs, so updatedAt equals `now`. Taking value() outright
// requires the conversion to succeed, so pass only guests that can be written.
SBGuestProfileRow rowOf(const GuestProfile &g)
{
    Clock::Override clock(now);
    return toRow(g, u"u"_s, u"a"_s).value();
}
} // namespace

class TestRowsGuest : public QObject {
    Q_OBJECT

private slots:
    void columns()
    {
        SBGuestProfileRow row;
        row.createdAt = now;
        row.updatedAt = now;
        RowTest::checkColumnTable(row);
    }

    void roundTrip_data()
    {
        QTest::addColumn<GuestProfile>("guest");
        QTest::newRow("every field set") << fullGuest();
        GuestProfile fresh(QUuid::createUuid());
        // A fixed whole second, because created_at travels as text such as 2025-12-01T08:00:00Z
        // and a fraction could make the comparison fail.
        fresh.createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("new guest") << fresh;
    }
    void roundTrip()
    {
        QFETCH(GuestProfile, guest);
        Clock::Override clock(now);
        const auto row = toRow(guest, u"user-1"_s, u"acct-1"_s);
        QVERIFY(row);
        const SBGuestProfileRow back = RowTest::throughJSON(row.value());
        // Comparing the rows first separates a fault in the JSON step from one in fromRow, which
        // the last comparison covers.
        QCOMPARE(back, row.value());
        // updatedAt becomes the time of the conversion.
        GuestProfile expected = guest;
        expected.updatedAt = now;
        QCOMPARE(fromRow(back), expected);
    }

    void bytesStayOnTheDevice()
    {
        GuestProfile g = fullGuest();
        g.photoData = QByteArray("jpeg", 4);
        g.documents[0].documentData = QByteArray("%PDF", 4);
        const SBGuestProfileRow row = rowOf(g);
        QVERIFY(!row.documentsJson->contains(u"documentData"_s));
        // toRow has to strip the bytes from its own copy; the caller's profile still needs them.
        QVERIFY(g.documents[0].documentData);
        const GuestProfile merged = fromRow(row, &g);
        QCOMPARE(merged.photoData, g.photoData);
        QCOMPARE(merged.documents[0].documentData, g.documents[0].documentData);
        // The row names guests/mara.jpg and this profile guests/old.jpg, so the local bytes show
        // another picture and must not be attached to the new path.
        GuestProfile oldPhoto = g;
        oldPhoto.photoPath = u"guests/old.jpg"_s;
        QVERIFY(!fromRow(row, &oldPhoto).photoData);
        QVERIFY(!fromRow(row).photoData);
    }

    void emptyTextsAndLists()
    {
        GuestProfile g = fullGuest();
        g.passportNumber.clear();
        g.passportCountry.clear();
        g.photoPath.clear();
        g.documents.clear();
        g.dateOfBirth.reset();
        // An empty text or unset date must appear as an explicit null, while an empty list is the
        // text [] and not null.
        const QJsonObject object = RowTest::encodeObject(rowOf(g));
        for (const QString &column : {u"passport_number"_s, u"passport_country"_s, u"photo_path"_s, u"date_of_birth"_s})
            QVERIFY2(object.contains(column) && object.value(column).isNull(), qPrintable(column));
        QCOMPARE(object.value(u"documents_json"_s), QJsonValue(u"[]"_s));
        QCOMPARE(object.value(u"created_at"_s), QJsonValue(u"2025-12-01T08:00:00Z"_s));

        // The opposite direction: columns without a value read as empty text or an empty list,
        // although the row was built from a guest that had them.
        SBGuestProfileRow row = rowOf(fullGuest());
        row.passportNumber.reset();
        row.photoPath.reset();
        row.documentsJson.reset();
        const GuestProfile read = fromRow(row);
        QCOMPARE(read.passportNumber, QString());
        QCOMPARE(read.photoPath, QString());
        QVERIFY(read.documents.isEmpty());
    }

    // Groups are read by themselves and key by key: one bad value costs only that value.
    void lenientPreferenceGroups()
    {
        // Three kinds of damage, one per group: a single unknown list entry and a wrongly cased
        // level, an object without keys, and text that does not parse. Sundries and beverages stay
        // untouched to show that the damage does not spread.
        SBGuestProfileRow row = rowOf(fullGuest());
        row.foodJson
            = u"{\"dietaryRestrictions\":[\"Gluten-Free\",\"Paleo\"],\"favoriteFoods\":\"Oysters\","
              "\"dislikedFoods\":\"\",\"cuisinePreferences\":\"\",\"spiceLevel\":\"medium\",\"notes\":\"n\"}"_s;
        row.allergiesJson = u"{}"_s;
        row.watersportsJson = u"not JSON"_s;
        const GuestProfile g = fromRow(row);
        QCOMPARE(g.food.dietaryRestrictions, QList<GuestDietaryRestriction> {GuestDietaryRestriction::glutenFree});
        QCOMPARE(g.food.spiceLevel, GuestSpiceLevel::medium); // lower-case text: the default
        QCOMPARE(g.food.favoriteFoods, u"Oysters"_s);
        QCOMPARE(g.food.notes, u"n"_s);
        QCOMPARE(g.allergies, GuestAllergyInfo {});
        // Pins the default itself. The comparison with a default-constructed group above would
        // still pass if that default changed.
        QCOMPARE(g.allergies.severity, GuestAllergySeverity::none);
        QCOMPARE(g.watersports, GuestWatersportsPrefs {});
        QCOMPARE(g.watersports.swimAbility, GuestSwimAbility::good);
        QCOMPARE(g.sundries, fullGuest().sundries);
        QCOMPARE(g.beverages, fullGuest().beverages);
    }

    void documentsKeyByKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        const QString good = u"{\"id\":\"F47AC10B-58CC-4372-A567-0E02B2C3D479\",\"category\":\"Visa\"}"_s;
        // Wrong in three ways: no id, an unknown category, and a date given as text where a number
        // is expected. The document still counts, with category `other`, no issue date and a newly
        // made id.
        const QString odd = u"{\"category\":\"Boarding pass\",\"issueDate\":\"2024-01-01T00:00:00Z\"}"_s;
        QTest::newRow("odd values stay in the list") << u"["_s + good + u","_s + odd + u"]"_s << 2;
        QTest::newRow("element not an object dropped") << u"["_s + good + u",3]"_s << 1;
        QTest::newRow("not JSON") << u"docs"_s << 0;
        // Valid JSON, but not an array, so it gives no documents, just like text that cannot be
        // parsed.
        QTest::newRow("an object") << u"{}"_s << 0;
    }
    void documentsKeyByKey()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        SBGuestProfileRow row = rowOf(fullGuest());
        row.documentsJson = text;
        const GuestProfile g = fromRow(row);
        QCOMPARE(g.documents.size(), count);
        // Only the odd-values case expects two documents, so this also keeps the index 1 within
        // the list for the other cases.
        if (count == 2) {
            QCOMPARE(g.documents[1].category, GuestDocumentCategory::other);
            QVERIFY(!g.documents[1].issueDate);
            QVERIFY(!g.documents[1].id.isNull());
        }
    }

    // toRow replaces updatedAt with the current time, but fromRow must hand over the time in the
    // row, here one from 2024.
    void updatedAtIsReadBack()
    {
        SBGuestProfileRow row = rowOf(fullGuest());
        row.updatedAt = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
        QCOMPARE(fromRow(row).updatedAt, row.updatedAt);
    }
};

// Starts a QCoreApplication without a GUI. The moc file is included below because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRowsGuest)
#include "tst_rows_guest.moc"
