// Bunkering, ship document, contact and equipment rows.

#include "cloud/rows/SBBunkeringRow.h"
#include "cloud/rows/SBContactRow.h"
#include "cloud/rows/SBDocumentRow.h"
#include "cloud/rows/SBEquipmentRow.h"
#include "model/Clock.h"
#include "model/JsonWriter.h"
#include "tst_rows_support.h"

#include <QJsonArray>
#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);
const QDateTime earlier(QDate(2025, 11, 2), QTime(8, 30, 0), Qt::UTC);
const QDateTime later(QDate(2027, 6, 30), QTime(23, 59, 59), Qt::UTC);
// The list column tests spell this id out in lower case and compare the surviving element with it,
// so both must change together.
const QUuid vessel(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s);

// vesselIMO and supplierContact have no column. They are filled so that roundTrip can tell a value
// kept from the local record from one that was lost.
BunkeringRecord sampleBunkering()
{
    BunkeringRecord b;
    b.vesselID = vessel;
    b.vesselName = u"Sea Lark"_s;
    b.vesselIMO = u"IMO 9074729"_s;
    b.supplierName = u"Harbour Fuels"_s;
    b.supplierContact = u"+44 1234"_s;
    b.date = earlier;
    b.port = u"Antibes"_s;
    b.location = u"Quai 3"_s;
    b.fuelType = FuelType::mgo;
    b.quantityGallons = 1200.5;
    b.pricePerGallon = 3.875;
    // Quantity times price would be 1200.5 * 3.875 = 4651.9375. The round trip expects the stored
    // zero back, not a total worked out from the other two.
    b.totalCharge = 0;
    b.currency = u"EUR"_s;
    b.invoiceNumber = u"INV-7"_s;
    b.notes = u"Ölprobe genommen"_s;
    return b;
}

ShipDocument sampleDocument()
{
    ShipDocument d;
    d.vesselID = vessel;
    d.title = u"Hull insurance"_s;
    d.category = DocumentCategory::insurance;
    d.documentNumber = u"P-1"_s;
    d.issuingAuthority = u"Lloyd's"_s;
    d.issueDate = earlier;
    d.expiryDate = later;
    d.notes = u"renew in May"_s;
    // 30 October 2025, which differs from `now`. As dateAdded has no column, a reader without a
    // local record falls back to the clock, and equal times would hide that.
    d.dateAdded = earlier.addDays(-3);
    d.fileName = u"policy.pdf"_s;
    d.fileType = DocFileType::pdf;
    d.filePath = u"AB12.pdf"_s;
    return d;
}

VendorComplianceDocument sampleCompliance()
{
    VendorComplianceDocument c;
    c.docType = VendorComplianceDocType::insuranceCertificate;
    c.customName = u"Liability"_s;
    // Inside the JSON text dates are numbers and keep their fraction of a second.
    c.issueDate = earlier.addMSecs(250);
    c.issuingBody = u"Underwriter"_s;
    c.documentNumber = u"L-9"_s;
    c.notes = u"n"_s;
    c.documentPath = u"c1.pdf"_s;
    c.documentName = u"liability.pdf"_s;
    return c;
}

// satPhone, address, website, isFavorite and dateAdded have no column and come back only from a
// local contact. The single compliance document is needed by tests that index element 0.
ShipContact sampleContact()
{
    ShipContact c = ShipContact::newForVessel(vessel);
    c.firstName = u"Ana"_s;
    c.lastName = u"Ruiz"_s;
    c.company = u"Ruiz Marine"_s;
    c.role = ContactRole::agent;
    c.phone = u"1"_s;
    c.mobile = u"2"_s;
    c.email = u"ana@example.org"_s;
    c.vhfChannel = u"16"_s;
    c.satPhone = u"+881"_s;
    c.address = u"Dock road 1"_s;
    c.port = u"Palma"_s;
    c.country = u"ES"_s;
    c.website = u"https://example.org"_s;
    c.notes = u"agent"_s;
    // True on purpose: without a local contact the flag falls back to false, and the difference
    // shows that it was not in the row.
    c.isFavorite = true;
    c.dateAdded = earlier;
    c.complianceDocuments = {sampleCompliance()};
    c.isAuthorizedDealer = true;
    return c;
}

// purchaseDate and dateAdded have no column. Without a local item the first comes back unset and
// the second as the current time.
EquipmentItem sampleEquipment()
{
    EquipmentItem e;
    e.vesselID = vessel;
    e.component = u"Watermaker"_s;
    e.make = u"Aqua"_s;
    e.model = u"A-40"_s;
    e.serialNumber = u"SN1"_s;
    e.system = EquipmentSystem::plumbing;
    e.isCritical = true;
    e.yearInstalled = u"2019"_s;
    e.location = u"Engine room"_s;
    e.notes = u"membranes 2024"_s;
    e.purchaseDate = earlier.addYears(-1);
    e.warrantyStart = earlier;
    e.warrantyExpiry = later;
    e.warrantyNotes = u"parts only"_s;
    e.dateAdded = earlier;
    // Two ids, so that the order can be checked. They are new on each call, so a test must keep
    // one item and compare against that, not call this function again.
    e.documentIDs = {QUuid::createUuid(), QUuid::createUuid()};
    return e;
}
} // namespace

// Four record types share these tests because their rows follow the same pattern: toRow can fail
// and returns a result to check, while fromRow gives a record even from damaged columns. Tests
// that alter a column encode a good row to a JSON object, change one key and pull it back through
// the row type.
class TestRowsRegisters : public QObject {
    Q_OBJECT

private slots:
    void columns()
    {
        Clock::Override clock(now);
        RowTest::checkColumnTable(toRow(sampleBunkering(), u"u"_s, u"a"_s).value());

        // This row and the two below start from full samples and then have optional columns
        // emptied, so the column table is checked against a row that holds nothing there.
        auto document = toRow(sampleDocument(), u"u"_s, u"a"_s).value();
        document.issueDate.reset();
        document.expiryDate.reset();
        document.fileName.reset();
        document.fileType.reset();
        document.filePath.reset();
        RowTest::checkColumnTable(document);

        auto contact = toRow(sampleContact(), u"u"_s, u"a"_s).value();
        contact.complianceDocumentsJson.reset();
        contact.isAuthorizedDealer.reset();
        RowTest::checkColumnTable(contact);

        auto item = toRow(sampleEquipment(), u"u"_s, u"a"_s).value();
        item.warrantyStart.reset();
        item.warrantyExpiry.reset();
        item.warrantyNotes.reset();
        item.documentIdsJson.reset();
        RowTest::checkColumnTable(item);
    }

    // record -> row -> JSON -> row -> record: every synced field survives; the fields without a
    // column come from the local record when there is one, else they take their defaults.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("withExisting");
        // roundTrip picks its branch by these names and treats an unknown one as equipment, so a
        // new kind needs its own branch there. Four kinds, each with and without a local record,
        // make eight cases.
        for (const char *kind : {"bunkering", "document", "contact", "equipment"}) {
            QTest::addRow("%s, local record kept", kind) << QString::fromLatin1(kind) << true;
            QTest::addRow("%s, new on this device", kind) << QString::fromLatin1(kind) << false;
        }
    }
    void roundTrip()
    {
        QFETCH(QString, kind);
        QFETCH(bool, withExisting);
        // Has to cover fromRow as well as toRow: without a local record dateAdded is filled from
        // the clock during reading.
        Clock::Override clock(now);
        if (kind == u"bunkering") {
            const BunkeringRecord b = sampleBunkering();
            const auto row = toRow(b, u"u"_s, u"a"_s);
            QVERIFY(row);
            // Ids go out in upper case without braces, whereas QUuid writes lower case.
            QCOMPARE(row->id, b.id.toString(QUuid::WithoutBraces).toUpper());
            QCOMPARE(row->updatedAt, now);
            const auto back = fromRow(RowTest::throughJSON(row.value()), withExisting ? &b : nullptr);
            // Starts as the full record and loses only what the row cannot carry, so with a local
            // record the comparison demands every field back.
            BunkeringRecord expected = b;
            if (!withExisting) {
                expected.vesselIMO.clear();
                expected.supplierContact.clear();
            }
            QCOMPARE(RowTest::form(back), RowTest::form(expected));
        } else if (kind == u"document") {
            ShipDocument d = sampleDocument();
            d.fileData = QByteArray("%PDF");
            const auto row = toRow(d, u"u"_s, u"a"_s);
            QVERIFY(row);
            // In Base64 the bytes %PDF begin with JVBER, so this search would find the file
            // content if it had been written into the row that way.
            QVERIFY(!RowTest::encode(row.value()).contains("JVBER")); // no bytes in the row
            const auto back = fromRow(RowTest::throughJSON(row.value()), withExisting ? &d : nullptr);
            ShipDocument expected = d;
            if (!withExisting) {
                // The day the document was added is unknown on a new device, so the time of
                // reading stands in for it.
                expected.dateAdded = now;
                expected.fileData.reset();
            }
            QCOMPARE(RowTest::form(back), RowTest::form(expected));
        } else if (kind == u"contact") {
            ShipContact c = sampleContact();
            // Added to the list element and not to the sample, because the bytes must be absent
            // from the JSON text yet return when the local contact is passed to fromRow.
            c.complianceDocuments[0].documentData = QByteArray("bytes");
            const auto row = toRow(c, u"u"_s, u"a"_s);
            QVERIFY(row);
            QVERIFY(!row->complianceDocumentsJson->contains(u"documentData"_s));
            QVERIFY(c.complianceDocuments[0].documentData); // the contact passed in keeps its bytes
            const auto back = fromRow(RowTest::throughJSON(row.value()), withExisting ? &c : nullptr);
            ShipContact expected = c;
            if (!withExisting) {
                expected.satPhone.clear();
                expected.address.clear();
                expected.website.clear();
                expected.isFavorite = false;
                expected.dateAdded = now;
                // Only the bytes go. The rest of the compliance document, including the fraction
                // in its issue date, travels inside the JSON text.
                expected.complianceDocuments[0].documentData.reset();
            }
            QCOMPARE(RowTest::form(back), RowTest::form(expected));
        } else {
            const EquipmentItem e = sampleEquipment();
            const auto row = toRow(e, u"u"_s, u"a"_s);
            QVERIFY(row);
            const auto back = fromRow(RowTest::throughJSON(row.value()), withExisting ? &e : nullptr);
            EquipmentItem expected = e;
            if (!withExisting) {
                // Unlike dateAdded, an unknown purchase date stays unset and is not replaced by
                // the current time.
                expected.purchaseDate.reset();
                expected.dateAdded = now;
            }
            QCOMPARE(RowTest::form(back), RowTest::form(expected));
        }
    }

    // Texts that match no case exactly take the row's fallback.
    void unknownTexts_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The fallback for fuel is Diesel and not Other, so a misspelt fuel reads as Diesel.
        QTest::newRow("fuel, lower case") << u"fuel_type"_s << u"diesel"_s << u"Diesel"_s;
        QTest::newRow("fuel, unknown") << u"fuel_type"_s << u"Kerosene"_s << u"Diesel"_s;
        // Other is a fuel of its own and must survive; only texts that match nothing become
        // Diesel.
        QTest::newRow("fuel, exact") << u"fuel_type"_s << u"Other"_s << u"Other"_s;
        // The start of a known text is not enough: Safety does not select Safety Certificate, just
        // as Deck below does not select Deck / Rigging.
        QTest::newRow("category, short") << u"category"_s << u"Safety"_s << u"Other"_s;
        QTest::newRow("category, exact") << u"category"_s << u"Safety Certificate"_s << u"Safety Certificate"_s;
        // File types are written in lower case, unlike the other texts here, so the fallback is
        // also the lower-case `other`.
        QTest::newRow("file type, upper case") << u"file_type"_s << u"PDF"_s << u"other"_s;
        QTest::newRow("file type, exact") << u"file_type"_s << u"image"_s << u"image"_s;
        QTest::newRow("role, lower case") << u"role"_s << u"ship's agent"_s << u"Other"_s;
        QTest::newRow("role, unknown") << u"role"_s << u"Broker"_s << u"Other"_s;
        QTest::newRow("role, exact") << u"role"_s << u"Ship's Agent"_s << u"Ship's Agent"_s;
        QTest::newRow("system, first word") << u"system"_s << u"Deck"_s << u"Other"_s;
        QTest::newRow("system, lower case") << u"system"_s << u"hvac"_s << u"Other"_s;
        QTest::newRow("system, exact") << u"system"_s << u"Deck / Rigging"_s << u"Deck / Rigging"_s;
    }
    void unknownTexts()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Clock::Override clock(now);
        // The result is kept as raw text so that enums of different types can share one expected
        // column and one comparison.
        QString got;
        if (column == u"fuel_type") {
            got = rawValue(RowTest::pulledWith<SBBunkeringRow>(sampleBunkering(), column, text).fuelType);
        } else if (column == u"category" || column == u"file_type") {
            const ShipDocument d = RowTest::pulledWith<SBDocumentRow>(sampleDocument(), column, text);
            got = column == u"category" ? rawValue(d.category) : rawValue(d.fileType);
        } else if (column == u"role") {
            got = rawValue(RowTest::pulledWith<SBContactRow>(sampleContact(), column, text).role);
        } else {
            // Reached for every column name not handled above, so a new column of another record
            // type needs a branch before this one.
            got = rawValue(RowTest::pulledWith<SBEquipmentRow>(sampleEquipment(), column, text).system);
        }
        QCOMPARE(got, expected);
    }

    // Cleared values are sent so that the upsert clears them on the server.
    void clearedValuesAreSent()
    {
        Clock::Override clock(now);
        ShipDocument d = sampleDocument();
        d.expiryDate.reset();
        d.fileName.clear();
        d.filePath.clear();
        // Set although the file is gone: file_type must still be sent as null, so a leftover type
        // does not reach the server without its file.
        d.fileType = DocFileType::image;
        const QJsonObject doc = RowTest::encodeObject(toRow(d, u"u"_s, u"a"_s).value());
        for (const char *column : {"expiry_date", "file_name", "file_type", "file_path"})
            QVERIFY2(doc.contains(QLatin1String(column)) && doc.value(QLatin1String(column)).isNull(), column);
        // Back: no file, and an image without a name reads as `other`.
        const ShipDocument back = fromRow(RowTest::pulled<SBDocumentRow>(doc));
        QVERIFY(back.fileName.isEmpty() && back.filePath.isEmpty());
        QCOMPARE(back.fileType, DocFileType::other);

        EquipmentItem e = sampleEquipment();
        e.warrantyNotes.clear();
        e.documentIDs.clear();
        e.warrantyExpiry.reset();
        const QJsonObject item = RowTest::encodeObject(toRow(e, u"u"_s, u"a"_s).value());
        // QJsonObject::value gives an undefined value for a missing key, and isNull is false for
        // that, so this also proves that the key is present.
        QVERIFY(item.value(u"warranty_notes"_s).isNull());
        QVERIFY(item.value(u"warranty_expiry"_s).isNull());
        QCOMPARE(item.value(u"document_ids_json"_s).toString(), u"[]"_s);

        ShipContact c = sampleContact();
        c.complianceDocuments.clear();
        // A false flag is a value and must be sent as false. If it were sent as null or left out,
        // a dealer could not be told apart from one with nothing recorded.
        c.isAuthorizedDealer = false;
        const QJsonObject contact = RowTest::encodeObject(toRow(c, u"u"_s, u"a"_s).value());
        QCOMPARE(contact.value(u"compliance_documents_json"_s).toString(), u"[]"_s);
        QCOMPARE(contact.value(u"is_authorized_dealer"_s), QJsonValue(false));
    }

    void linkedDocumentsAreUpperCaseTextInOrder()
    {
        EquipmentItem e = sampleEquipment();
        // The column holds JSON as text inside the row, so it is parsed on its own before the ids
        // can be compared by position.
        const QJsonArray ids = QJsonDocument::fromJson(toRow(e, u"u"_s, u"a"_s)->documentIdsJson->toUtf8()).array();
        QCOMPARE(ids.size(), 2);
        QCOMPARE(ids.at(0).toString(), e.documentIDs.at(0).toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(ids.at(1).toString(), e.documentIDs.at(1).toString(QUuid::WithoutBraces).toUpper());
    }

    // One bad element of a list column costs only itself; a column that is no array gives none.
    void listColumnsWithBadElements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expectedCount");
        const QString good = u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s; // lower case is accepted
        QTest::newRow("one id is no UUID") << u"[\"none\",\"%1\"]"_s.arg(good) << 1;
        QTest::newRow("one id is a number") << u"[7,\"%1\"]"_s.arg(good) << 1;
        // Holds a valid id, but inside an object. The reader takes ids from an array only and does
        // not search other shapes.
        QTest::newRow("an object") << u"{\"a\":\"%1\"}"_s.arg(good) << 0;
        QTest::newRow("a number") << u"12"_s << 0;
        // The closing bracket is missing, so the whole text fails to parse and even its complete
        // id is lost.
        QTest::newRow("not JSON") << u"[\"%1\""_s.arg(good) << 0;
        QTest::newRow("empty text") << QString() << 0;
    }
    void listColumnsWithBadElements()
    {
        QFETCH(QString, text);
        QFETCH(int, expectedCount);
        // Encodes a good row and replaces only the list column, so nothing else in the row can
        // affect the result.
        QJsonObject o = RowTest::encodeObject(toRow(sampleEquipment(), u"u"_s, u"a"_s).value());
        o.insert(u"document_ids_json"_s, text);
        const EquipmentItem e = fromRow(RowTest::pulled<SBEquipmentRow>(o));
        QCOMPARE(e.documentIDs.size(), expectedCount);
        // No element exists to look at when none is expected. Otherwise the survivor must be the
        // good id, not a replacement made for the bad one.
        if (expectedCount)
            QCOMPARE(e.documentIDs.first(), vessel);
    }

    void complianceDocumentsReadElementByElement()
    {
        QJsonObject o = RowTest::encodeObject(toRow(sampleContact(), u"u"_s, u"a"_s).value());
        QJsonArray documents
            = QJsonDocument::fromJson(o.value(u"compliance_documents_json"_s).toString().toUtf8()).array();
        // A copy of the good document without its path. Appended behind the original, it makes a
        // list of two from which one must survive.
        QJsonObject broken = documents.at(0).toObject();
        broken.remove(u"documentPath"_s);
        documents.append(broken);
        o.insert(
            u"compliance_documents_json"_s, QString::fromUtf8(QJsonDocument(documents).toJson(QJsonDocument::Compact)));
        // The document without its path is dropped, the good one kept.
        const ShipContact c = fromRow(RowTest::pulled<SBContactRow>(o));
        QCOMPARE(c.complianceDocuments.size(), 1);
        QCOMPARE(c.complianceDocuments.first().documentPath, u"c1.pdf"_s);

        o.insert(u"compliance_documents_json"_s, u"not json"_s);
        QVERIFY(fromRow(RowTest::pulled<SBContactRow>(o)).complianceDocuments.isEmpty());
        // Missing keys are a different case from unreadable text. The sample is an authorized
        // dealer, so the false below shows the default for a missing column.
        o.remove(u"compliance_documents_json"_s);
        o.remove(u"is_authorized_dealer"_s);
        const ShipContact bare = fromRow(RowTest::pulled<SBContactRow>(o));
        QVERIFY(bare.complianceDocuments.isEmpty());
        QVERIFY(!bare.isAuthorizedDealer);
    }

    // A document file replaced on another device: the bytes held here belong to the old file.
    void fileBytesKeptOnlyForTheSameFile()
    {
        // Local path AB12.pdf, pulled path CD34.pdf: the bytes are dropped, but dateAdded still
        // comes from the local record. A changed file does not stop the rest of the merge.
        ShipDocument local = sampleDocument();
        local.fileData = QByteArray("old");
        QJsonObject o = RowTest::encodeObject(toRow(local, u"u"_s, u"a"_s).value());
        o.insert(u"file_path"_s, u"CD34.pdf"_s);
        const ShipDocument back = fromRow(RowTest::pulled<SBDocumentRow>(o), &local);
        QVERIFY(!back.fileData);
        QCOMPARE(back.dateAdded, local.dateAdded);
    }

    // JSON has no number for NaN or infinity, so such an amount cannot reach the server as it is.
    void unwritableAmountIsNotPushed_data()
    {
        QTest::addColumn<double>("amount");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << -std::numeric_limits<double>::infinity();
    }
    void unwritableAmountIsNotPushed()
    {
        QFETCH(double, amount);
        BunkeringRecord b = sampleBunkering();
        b.quantityGallons = amount;
        const auto row = toRow(b, u"u"_s, u"a"_s);
        // The conversion must fail as a whole instead of sending the record with a changed amount,
        // and the message has to name the column at fault.
        QVERIFY(!row);
        QVERIFY(row.error().message().contains(u"quantity_gallons"_s));
    }

    // Whole seconds out, fractions and offsets in; ids upper case out, either case in.
    void timestampsAndIds()
    {
        Clock::Override clock(now);
        BunkeringRecord b = sampleBunkering();
        // 08:30:00.640 goes out as 08:30:00Z: the fraction is cut off, since rounding would give
        // 08:30:01.
        b.date = earlier.addMSecs(640);
        QJsonObject o = RowTest::encodeObject(toRow(b, u"u"_s, u"a"_s).value());
        QCOMPARE(o.value(u"date"_s).toString(), u"2025-11-02T08:30:00Z"_s);
        QCOMPARE(o.value(u"vessel_id"_s).toString(), u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s);
        // 09:30:00.640 at one hour ahead of UTC is 08:30:00.640 UTC, the same instant as b.date,
        // so both the offset and the fraction must be honoured.
        o.insert(u"date"_s, u"2025-11-02T09:30:00.640+01:00"_s);
        o.insert(u"id"_s, b.id.toString(QUuid::WithoutBraces).toLower());
        const BunkeringRecord back = fromRow(RowTest::pulled<SBBunkeringRow>(o));
        QCOMPARE(back.date, b.date);
        QCOMPARE(back.id, b.id);
        o.insert(u"id"_s, u"none"_s);
        const SBBunkeringRow bad = RowTest::pulled<SBBunkeringRow>(o);
        // An unreadable id is replaced by a new one at each reading, so two reads of the same row
        // differ. A caller that needs a stable id must keep the first result.
        QVERIFY(fromRow(bad).id != fromRow(bad).id);
    }
};

QTEST_GUILESS_MAIN(TestRowsRegisters)
#include "tst_rows_registers.moc"
