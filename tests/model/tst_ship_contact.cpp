/*
 * Checks how a vessel's contact and the compliance documents attached to it derive their display
 * texts, expiry state, equality and JSON forms. Two fixtures, a filled document and a contact
 * holding it, feed the JSON and equality tests, which encode them, alter single keys and decode
 * the result. Reading follows two policies: a contact replaces a bad key with a default, while a
 * document with a bad required key is refused and dropped from its contact's list. Tests that
 * depend on the current time install a clock override before they build or read an object.
 */
#include "model/ShipContact.h"

#include "JsonTestSupport.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// QTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that suffix. The static functions before the slots are plain
// helpers and do not run on their own.
class TestShipContact : public QObject {
    Q_OBJECT

    static QDateTime now() { return QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC); }

    // Sets the three optional values, issue date, expiry date and file bytes, so that an encoded
    // copy carries the full 12 keys. Tests that need an absent value reset it on their own copy.
    static VendorComplianceDocument document()
    {
        VendorComplianceDocument d;
        d.docType = VendorComplianceDocType::insuranceCertificate;
        d.customName = u"Liability 2026"_s;
        d.issueDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        d.expiryDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC);
        d.issuingBody = u"Insurer"_s;
        d.documentNumber = u"POL-1"_s;
        d.notes = u"n"_s;
        d.documentData = QByteArray("bytes");
        d.documentPath = u"D.pdf"_s;
        d.documentName = u"policy.pdf"_s;
        return d;
    }

    static ShipContact contact()
    {
        ShipContact c = ShipContact::newForVessel(QUuid::fromString(u"11111111-2222-3333-4444-555555555555"_s));
        c.firstName = u"Ana"_s;
        c.lastName = u"Reyes"_s;
        c.company = u"Reyes Marine"_s;
        c.role = ContactRole::mechanic;
        c.phone = u"+1 555 0101"_s;
        c.vhfChannel = u"16"_s;
        // Set by hand because several tests build this contact without a clock override, where the
        // date stamped by newForVessel would be the real time.
        c.dateAdded = now();
        c.complianceDocuments = {document()};
        c.isAuthorizedDealer = true;
        return c;
    }

private slots:
    void newContactForVessel()
    {
        // Must be in place before newForVessel runs, which stamps the date added from the clock.
        // With the real time the exact comparison below would fail.
        const Clock::Override clock(now());
        const QUuid vessel = QUuid::createUuid();
        const ShipContact c = ShipContact::newForVessel(vessel);
        QCOMPARE(c.vesselID, vessel);
        QVERIFY(!c.id.isNull());
        QCOMPARE(c.role, ContactRole::other);
        QCOMPARE(c.dateAdded, now());
        QVERIFY(!c.isFavorite && !c.isAuthorizedDealer && c.complianceDocuments.isEmpty());
    }

    // The rows fix the fallback order of the display name: personal names first, then the company,
    // then a placeholder text.
    void names_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("initials");

        // The company is given but must not show, since one personal name is enough. The name
        // keeps its lower case while the initial is raised to "A".
        QTest::newRow("lower-case first name only")
            << u"ana"_s << QString() << u"Reyes Marine"_s << u"ana"_s << u"ana"_s << u"A"_s;
        QTest::newRow("last name only") << QString() << u"reyes"_s << QString() << u"reyes"_s << u"reyes"_s << u"R"_s;
        QTest::newRow("both names") << u"Ana"_s << u"Reyes"_s << u"X"_s << u"Ana Reyes"_s << u"Ana Reyes"_s << u"AR"_s;
        // The full name stays empty because it never borrows the company. The company gives one
        // initial, "A" and not "AM", although it has two words.
        QTest::newRow("company only, lower case")
            << QString() << QString() << u"acme marine"_s << QString() << u"acme marine"_s << u"A"_s;
        // The placeholder is for display alone: the initials stay empty instead of becoming "UC".
        QTest::newRow("nothing") << QString() << QString() << QString() << QString() << u"Unnamed Contact"_s
                                 << QString();
        // Upper-casing has to work on Unicode letters. A conversion limited to ASCII would leave
        // the initial as a small é.
        QTest::newRow("accented letter") << u"élodie"_s << QString() << QString() << u"élodie"_s << u"élodie"_s
                                         << u"É"_s;
    }
    void names()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, company);
        ShipContact c;
        c.firstName = first;
        c.lastName = last;
        c.company = company;
        QTEST(c.fullName(), "fullName");
        QTEST(c.displayName(), "displayName");
        QTEST(c.initials(), "initials");
    }

    void phoneAndEmergency()
    {
        ShipContact c;
        c.satPhone = u"+881 600"_s;
        // A satellite number alone does not count as a phone, whereas the mobile number set next
        // does.
        QVERIFY(!c.hasPhone());
        c.mobile = u"+1 555"_s;
        QVERIFY(c.hasPhone());

        // Collected in the order of allCases, so the comparison checks the order of the roles as
        // well as which ones are emergencies.
        QList<ContactRole> emergency;
        for (ContactRole role : allCases<ContactRole>())
            if (isEmergency(role))
                emergency.append(role);
        QCOMPARE(emergency, QList<ContactRole>({ContactRole::coastGuard, ContactRole::towing, ContactRole::emergency}));
        QCOMPARE(icon(ContactRole::captain), u"helm"_s);
        QCOMPARE(fromRawValue<ContactRole>(u"Ship's Agent"), ContactRole::agent);
    }

    // The window is 0 to 30 whole days, with part days cut toward zero. One second short of 31
    // days counts as 30 and is inside, 31 days is outside; 10 hours past counts as 0 and is
    // inside, 25 hours past counts as -1 and is outside.
    void expiringSoon_data()
    {
        QTest::addColumn<qint64>("offsetSeconds"); // expiry minus now; 0 with hasDate false: no date
        QTest::addColumn<bool>("hasDate");
        QTest::addColumn<bool>("expected");
        // Typed as qint64 so that the products match the column type. QTest rejects a row value of
        // another type, which is also why the last row spells out qint64(0).
        const qint64 hour = 3600, day = 24 * hour;
        QTest::newRow("30 days") << 30 * day << true << true;
        QTest::newRow("one second short of 31 days") << 31 * day - 1 << true << true;
        QTest::newRow("31 days") << 31 * day << true << false;
        QTest::newRow("10 hours past counts 0") << -10 * hour << true << true;
        QTest::newRow("more than a day past") << -(day + hour) << true << false;
        QTest::newRow("no expiry date") << qint64(0) << false << false;
    }
    void expiringSoon()
    {
        QFETCH(qint64, offsetSeconds);
        QFETCH(bool, hasDate);
        // The zone is fixed along with the time, so that the day count does not depend on the zone
        // of the machine running the test.
        const Clock::Override clock(now(), QTimeZone("UTC"));
        VendorComplianceDocument d;
        // In the row without a date the optional stays unset, and such a document must not be
        // reported as expiring.
        if (hasDate)
            d.expiryDate = now().addSecs(offsetSeconds);
        QTEST(d.isExpiringSoon(), "expected");
    }

    void documentDisplayName()
    {
        VendorComplianceDocument d;
        d.docType = VendorComplianceDocType::taxForm;
        // With no custom name the label of the document type stands in. A custom name then
        // replaces it entirely.
        QCOMPARE(d.displayName(), u"W-9 / Tax Form"_s);
        d.customName = u"W-9 2026"_s;
        QCOMPARE(d.displayName(), u"W-9 2026"_s);
        QCOMPARE(rawValue(VendorComplianceDocType::authorizedDealerStatus), u"authorizedDealerStatus"_s);
    }

    void contactKeysInOrderAndRoundTrip()
    {
        ShipContact c = contact();
        // Emptied to show that a list without elements is still written, as "[]", and that its key
        // is not left out.
        c.complianceDocuments.clear();
        const QByteArray json = JsonTest::encode(c);
        QCOMPARE(JsonTest::keysInOrder(json),
            QStringList({u"id"_s, u"vesselID"_s, u"firstName"_s, u"lastName"_s, u"company"_s, u"role"_s, u"phone"_s,
                u"mobile"_s, u"email"_s, u"vhfChannel"_s, u"satPhone"_s, u"address"_s, u"port"_s, u"country"_s,
                u"website"_s, u"notes"_s, u"isFavorite"_s, u"dateAdded"_s, u"complianceDocuments"_s,
                u"isAuthorizedDealer"_s}));
        QVERIFY(json.contains("\"complianceDocuments\":[]"));

        const ShipContact full = contact();
        const auto read = JsonTest::roundTrip(full);
        QVERIFY(read.ok());
        // The encoded texts are compared because contact equality ignores fields such as the
        // phone, so comparing the contacts themselves could miss a lost value.
        QCOMPARE(JsonTest::encode(read.value()), JsonTest::encode(full));
        QCOMPARE(read->complianceDocuments, full.complianceDocuments);
    }

    void documentKeysLeaveOutAbsentValues()
    {
        // A new document has no issue date, expiry date or file bytes, and these three keys are
        // left out instead of written as null. That gives 9 keys here and 9 + 3 = 12 for the
        // filled fixture.
        VendorComplianceDocument d;
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(d)),
            QStringList({u"id"_s, u"docType"_s, u"customName"_s, u"issuingBody"_s, u"documentNumber"_s, u"notes"_s,
                u"documentPath"_s, u"documentName"_s, u"isArchived"_s}));
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(document())).size(), 12);
    }

    // The optional keys may be missing or null, but a value of the wrong form still fails the
    // document. The other keys must be present with a usable value, and docType takes its raw
    // text, not its label.
    void documentStrictReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: removed
        QTest::addColumn<bool>("reads");
        QTest::newRow("missing isArchived") << u"isArchived"_s << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("docType given by its label") << u"docType"_s << QJsonValue(u"Insurance Certificate"_s) << false;
        QTest::newRow("null customName") << u"customName"_s << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("missing expiry date") << u"expiryDate"_s << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("null issue date") << u"issueDate"_s << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("null bytes") << u"documentData"_s << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("expiry date as text") << u"expiryDate"_s << QJsonValue(u"2027-01-01"_s) << false;
        QTest::newRow("bytes not Base64") << u"documentData"_s << QJsonValue(u"%%"_s) << false;
    }
    void documentStrictReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, reads);
        // Starts from a complete document, so the replaced key is the one possible cause of a
        // failure and the reported error must name it.
        QJsonObject o = JsonTest::encodeObject(document());
        o = JsonTest::replaced(o, key, replacement);
        const auto read = JsonTest::decode<VendorComplianceDocument>(o);
        QCOMPARE(read.ok(), reads);
        if (!reads)
            QCOMPARE(read.error().key, key);
    }

    void contactLenientReading()
    {
        // Needed because the unreadable date added below falls back to the clock.
        const Clock::Override clock(now());
        const ShipContact original = contact();
        QJsonObject o = JsonTest::encodeObject(original);
        o.insert(u"role"_s, u"Marina"_s);
        // A number is not turned into text: the phone becomes empty, not "5551234".
        o.insert(u"phone"_s, 5551234);
        o.remove(u"isAuthorizedDealer"_s);
        o.insert(u"dateAdded"_s, u"yesterday"_s);
        const auto read = JsonTest::decode<ShipContact>(o);
        QVERIFY(read.ok());
        QCOMPARE(read->role, ContactRole::other);
        QVERIFY(read->phone.isEmpty());
        QVERIFY(!read->isAuthorizedDealer);
        QCOMPARE(read->dateAdded, now());
        QCOMPARE(read->firstName, u"Ana"_s);
        QCOMPARE(read->complianceDocuments.size(), 1);
        // Leniency applies to single keys. A value that is not an object at all fails the whole
        // contact.
        QVERIFY(!ShipContact::fromJSON(QJsonValue(QJsonArray())).ok());
    }

    void badComplianceDocumentCostsOnlyItself()
    {
        VendorComplianceDocument second = document();
        second.customName = u"Second"_s;
        QJsonObject bad = JsonTest::encodeObject(document());
        // One missing required key makes this document unreadable. It sits between two good ones,
        // so the survivors must close up in order, with "Second" moving from index 2 to 1.
        bad.remove(u"isArchived"_s);
        QJsonObject o = JsonTest::encodeObject(contact());
        o.insert(u"complianceDocuments"_s,
            QJsonArray {JsonTest::encodeObject(document()), bad, JsonTest::encodeObject(second)});
        const auto read = JsonTest::decode<ShipContact>(o);
        QVERIFY(read.ok());
        QCOMPARE(read->complianceDocuments.size(), 2);
        QCOMPARE(read->complianceDocuments.at(1).customName, u"Second"_s);
        QCOMPARE(read->firstName, u"Ana"_s);
    }

    void complianceColumnText()
    {
        ShipContact c = contact();
        // A second element without dates, to show that absent optional values also survive the
        // column text.
        VendorComplianceDocument noDates = document();
        noDates.issueDate.reset();
        noDates.expiryDate.reset();
        c.complianceDocuments.append(noDates);
        const std::optional<QByteArray> text = c.complianceDocumentsJSON();
        QVERIFY(text);
        // File bytes never travel in the column; dates are seconds since 2001 with the field names as keys
        // (2027-01-01: 26 years with 6 leap days = 9496 days = 820454400 s).
        QVERIFY(!text->contains("documentData"));
        QVERIFY(text->contains("\"docType\":\"insuranceCertificate\""));
        QVERIFY(text->contains("\"expiryDate\":820454400"));
        const auto read = ShipContact::complianceDocumentsFromJSON(*text);
        QVERIFY(read.ok());
        QCOMPARE(read->size(), 2);
        // The column leaves out the file bytes, so what comes back equals the stored document with
        // its bytes removed, not the original.
        VendorComplianceDocument expected = c.complianceDocuments.at(0);
        expected.documentData.reset();
        QCOMPARE(read->at(0), expected);
        QVERIFY(c.complianceDocuments.at(0).documentData); // the contact keeps its bytes

        QCOMPARE(ShipContact().complianceDocumentsJSON(), std::optional<QByteArray>("[]"));
        // Text that is not a list is reported as an error, so the caller can tell it from a
        // contact that has no documents.
        QVERIFY(!ShipContact::complianceDocumentsFromJSON("{}").ok());
        QVERIFY(!ShipContact::complianceDocumentsFromJSON("not json").ok());
    }

    void equality()
    {
        const ShipContact a = contact();
        ShipContact b = a;
        // Contacts stay equal after a phone change, so equality cannot be used to detect edits.
        // Equal contacts must also hash alike, or hashed containers would miss them.
        b.phone = u"other"_s;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));

        const VendorComplianceDocument d = document();
        // Documents compare by content. Changing one byte through this copy detaches the shared
        // data, so e holds "Bytes" while d keeps "bytes".
        VendorComplianceDocument e = d;
        QCOMPARE(qHash(d), qHash(e));
        (*e.documentData)[0] = 'B';
        QVERIFY(d != e);
        e = d;
        e.expiryDate.reset();
        QVERIFY(d != e);
    }
};

// Runs the tests with a core application and no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestShipContact)
#include "tst_ship_contact.moc"
