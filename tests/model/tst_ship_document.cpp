/*
 * Checks a ship document's expiry arithmetic, its display and CSV texts, and its lenient JSON
 * reading. A sample without expiry date or file bytes is the starting point of most tests, which
 * add the value under study to their own copy. Expiry is counted in whole calendar days between
 * the overridden clock and the stored date, in the clock's zone, and the status follows from that
 * count. JSON tests encode a document, damage one key and require the others to survive the
 * decoding.
 */
#include "model/ShipDocument.h"

#include "JsonTestSupport.h"

#include <QLocale>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestShipDocument : public QObject {
    Q_OBJECT

    static QDateTime now() { return QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC); }

    // Leaves the expiry date and file bytes unset on purpose: the tests for absent values use it
    // as it is. Separate calls give documents with different ids, which the equality test relies
    // on.
    static ShipDocument sample()
    {
        ShipDocument d;
        d.vesselID = QUuid::fromString(u"11111111-2222-3333-4444-555555555555"_s);
        d.title = u"Certificate of Registry"_s;
        d.category = DocumentCategory::registration;
        d.documentNumber = u"REG-42"_s;
        d.issuingAuthority = u"Flag State"_s;
        d.issueDate = QDateTime(QDate(2025, 1, 15), QTime(10, 0), Qt::UTC);
        d.notes = u"original aboard"_s;
        d.dateAdded = QDateTime(QDate(2025, 2, 1), QTime(8, 0), Qt::UTC);
        d.fileName = u"registry.pdf"_s;
        d.fileType = DocFileType::pdf;
        d.filePath = u"ABC.pdf"_s;
        return d;
    }

private slots:
    // QTest calls this once before the tests. The date texts are expected in US English, such as
    // "Jan 15, 2025", so the default locale must not come from the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Days are cut toward zero, so less than a day on either side of now counts as 0. Negative
    // counts are expired, 0 to 60 are expiring, and from 61 on the document is valid.
    void expiry_data()
    {
        QTest::addColumn<qint64>("offsetSeconds"); // expiry minus now
        QTest::addColumn<int>("days");
        QTest::addColumn<DocumentExpiryStatus>("status");

        const qint64 hour = 3600, day = 24 * hour;
        QTest::newRow("10 hours ahead") << 10 * hour << 0 << DocumentExpiryStatus::expiring;
        QTest::newRow("10 hours past: still 0 days") << -10 * hour << 0 << DocumentExpiryStatus::expiring;
        // 86399 seconds past is cut to 0 days, so the document still counts as expiring. One
        // second more makes -1 and turns it into expired.
        QTest::newRow("one second short of a day past") << -(day - 1) << 0 << DocumentExpiryStatus::expiring;
        QTest::newRow("a full day past") << -day << -1 << DocumentExpiryStatus::expired;
        QTest::newRow("30 hours past") << -30 * hour << -1 << DocumentExpiryStatus::expired;
        QTest::newRow("30 hours ahead") << 30 * hour << 1 << DocumentExpiryStatus::expiring;
        QTest::newRow("exactly 60 days") << 60 * day << 60 << DocumentExpiryStatus::expiring;
        // 61 * 86400 - 1 = 5270399 seconds is cut to 60 days, the last count inside the expiring
        // range.
        QTest::newRow("one second short of 61 days") << 61 * day - 1 << 60 << DocumentExpiryStatus::expiring;
        QTest::newRow("exactly 61 days") << 61 * day << 61 << DocumentExpiryStatus::valid;
    }
    void expiry()
    {
        QFETCH(qint64, offsetSeconds);
        QFETCH(int, days);
        QFETCH(DocumentExpiryStatus, status);
        // Fixes both the moment and the zone, since the count is made in calendar days of the
        // clock's zone.
        const Clock::Override clock(now(), QTimeZone("UTC"));
        ShipDocument d = sample();
        d.expiryDate = now().addSecs(offsetSeconds);
        QCOMPARE(d.daysUntilExpiry(), std::optional<int>(days));
        QCOMPARE(d.expiryStatus(), status);
    }

    void countsCalendarDaysInTheClockZone()
    {
        // New York moves to daylight time on 2026-03-08: noon to noon across the change is 23 hours,
        // one calendar day (in UTC it would be 0 whole days).
        const QTimeZone newYork("America/New_York");
        const QDateTime noonBefore(QDate(2026, 3, 7), QTime(12, 0), newYork);
        // The zone given here decides which calendar is used. With UTC the same two moments would
        // give a different count.
        const Clock::Override clock(noonBefore, newYork);
        ShipDocument d = sample();
        d.expiryDate = QDateTime(QDate(2026, 3, 8), QTime(12, 0), newYork);
        QCOMPARE(noonBefore.secsTo(*d.expiryDate), 23 * 3600);
        // Dividing 23 * 3600 = 82800 seconds by 86400 would give 0, so this result can only come
        // from calendar arithmetic.
        QCOMPARE(d.daysUntilExpiry(), std::optional<int>(1));
        // 02:00 UTC on Mar 8 is still Mar 7 in New York.
        d.expiryDate = QDateTime(QDate(2026, 3, 8), QTime(2, 0), Qt::UTC);
        QCOMPARE(d.expiryDateText(), u"Mar 7, 2026"_s);
    }

    void noExpiryDate()
    {
        const Clock::Override clock(now(), QTimeZone("UTC"));
        const ShipDocument d = sample();
        // A missing date has a status of its own, shown as "Unknown", so it is neither valid nor
        // expired. The day count is then absent, not 0, which would mean that the document expires
        // today.
        QCOMPARE(d.expiryStatus(), DocumentExpiryStatus::noExpiryDate);
        QCOMPARE(label(d.expiryStatus()), u"Unknown"_s);
        QVERIFY(!d.daysUntilExpiry());
        QCOMPARE(d.expiryDateText(), u"—"_s);
        QCOMPARE(d.issueDateText(), u"Jan 15, 2025"_s);
    }

    // Data rows quote each of the nine fields, while the header is written without quotes. Dates
    // use the ISO form here, unlike the display texts.
    void csvLine_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<qint64>("expiryOffsetDays"); // 0: no expiry date
        QTest::addColumn<QString>("expected");

        // The dash and "Unknown" fill the two expiry columns, so the row keeps its nine fields
        // when there is no date.
        QTest::newRow("no expiry date")
            << u"Certificate of Registry"_s << u"original aboard"_s << qint64(0)
            << u"\"Certificate of Registry\",\"Registration\",\"REG-42\",\"Flag State\",\"2025-01-15\",\"—\","
               "\"Unknown\",\"registry.pdf\",\"original aboard\""_s;
        // Three days before 2026-03-01 is 2026-02-26, as February 2026 has 28 days.
        QTest::newRow("expired") << u"Certificate of Registry"_s << u"original aboard"_s << qint64(-3)
                                 << u"\"Certificate of Registry\",\"Registration\",\"REG-42\",\"Flag State\","
                                    "\"2025-01-15\",\"2026-02-26\",\"Expired\",\"registry.pdf\","
                                    "\"original aboard\""_s;
        // 100 days after 2026-03-01 is 2026-06-09: 30 days reach the end of March, then 30 for
        // April, 31 for May and 9 in June.
        QTest::newRow("valid") << u"Certificate of Registry"_s << u"original aboard"_s << qint64(100)
                               << u"\"Certificate of Registry\",\"Registration\",\"REG-42\",\"Flag State\","
                                  "\"2025-01-15\",\"2026-06-09\",\"Valid\",\"registry.pdf\",\"original aboard\""_s;
        // A quote inside a field is doubled. Commas and line breaks need no change because the
        // surrounding quotes protect them, so one record may span several text lines.
        QTest::newRow("quote and comma in the title, comma and line break kept in the notes")
            << u"Permit \"B\", zone 2"_s << u"copy, scan\nin safe"_s << qint64(10)
            << u"\"Permit \"\"B\"\", zone 2\",\"Registration\",\"REG-42\",\"Flag State\",\"2025-01-15\","
               "\"2026-03-11\",\"Expiring Soon\",\"registry.pdf\",\"copy, scan\nin safe\""_s;
    }
    void csvLine()
    {
        QFETCH(QString, title);
        QFETCH(QString, notes);
        QFETCH(qint64, expiryOffsetDays);
        QFETCH(QString, expected);
        const Clock::Override clock(now(), QTimeZone("UTC"));
        ShipDocument d = sample();
        d.title = title;
        d.notes = notes;
        // The offset 0 is reserved for "no date", so a row cannot use it to ask for an expiry date
        // of today.
        if (expiryOffsetDays != 0)
            d.expiryDate = now().addDays(expiryOffsetDays);
        QCOMPARE(d.csvRow(), expected);
        QCOMPARE(ShipDocument::csvHeader(),
            u"Title,Category,Document #,Issuing Authority,Issue Date,Expiry Date,Status,File Name,Notes"_s);
    }

    // Either the bytes or a stored path is enough. For the bytes it is their presence that counts,
    // not their length.
    void attachment_data()
    {
        QTest::addColumn<bool>("hasBytes");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty bytes held") << true << QString() << true;
        QTest::newRow("stored file") << false << u"ABC.pdf"_s << true;
        QTest::newRow("neither") << false << QString() << false;
    }
    void attachment()
    {
        QFETCH(bool, hasBytes);
        QFETCH(QString, path);
        QFETCH(bool, expected);
        ShipDocument d;
        // Assigning an empty array still sets the optional, which is what separates held but empty
        // data from no data.
        if (hasBytes)
            d.fileData = QByteArray();
        d.filePath = path;
        QCOMPARE(d.hasAttachment(), expected);
    }

    void writesKeysInOrderAndRoundTrips()
    {
        ShipDocument d = sample();
        // The unset expiry date and file bytes are left out here, giving 12 keys. Setting both
        // below brings the count to 14.
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(d)),
            QStringList({u"id"_s, u"vesselID"_s, u"title"_s, u"category"_s, u"documentNumber"_s, u"issuingAuthority"_s,
                u"issueDate"_s, u"notes"_s, u"dateAdded"_s, u"fileName"_s, u"fileType"_s, u"filePath"_s}));
        d.expiryDate = now();
        // The length is passed because the data contains a zero byte: 8 characters, the zero and
        // 0xff make 10. Without it the array would end before the zero and the test would not
        // cover binary content.
        d.fileData = QByteArray("%PDF-1.4\0\xff", 10);
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(d)).size(), 14);
        const auto read = JsonTest::roundTrip(d);
        QVERIFY(read.ok());
        // Documents are equal by id alone, so comparing them directly would pass even if other
        // fields were lost. The encoded texts compare the contents.
        QCOMPARE(JsonTest::encode(read.value()), JsonTest::encode(d));
        QCOMPARE(read->fileData, d.fileData);
    }

    void emptyObjectGivesDefaults()
    {
        // With no stored date added the reader takes the clock's time, so the clock must be fixed
        // before decoding.
        const Clock::Override clock(now());
        const auto read = JsonTest::decode<ShipDocument>(QJsonObject());
        QVERIFY(read.ok());
        const ShipDocument &d = read.value();
        // Missing ids are generated separately. They must differ from each other as well as be
        // set.
        QVERIFY(!d.id.isNull() && !d.vesselID.isNull() && d.id != d.vesselID);
        QVERIFY(d.title.isEmpty() && d.documentNumber.isEmpty() && d.filePath.isEmpty());
        QCOMPARE(d.category, DocumentCategory::other);
        QCOMPARE(d.fileType, DocFileType::other);
        QVERIFY(!d.issueDate && !d.expiryDate && !d.fileData);
        QCOMPARE(d.dateAdded, now());
    }

    // Each row damages one key. Raw texts are matched exactly, so "registration" and "PDF" are
    // unknown and become other, while unreadable optional values become absent.
    void lenientReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement");
        QTest::newRow("category by case name") << u"category"_s << QJsonValue(u"registration"_s);
        QTest::newRow("file type in capitals") << u"fileType"_s << QJsonValue(u"PDF"_s);
        QTest::newRow("fileData not Base64") << u"fileData"_s << QJsonValue(u"***"_s);
        QTest::newRow("issue date null") << u"issueDate"_s << QJsonValue(QJsonValue::Null);
        QTest::newRow("title as number") << u"title"_s << QJsonValue(5);
    }
    void lenientReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        ShipDocument original = sample();
        // The bytes are set so that losing them in the Base64 row is visible, and so that the
        // other rows can show them kept.
        original.fileData = QByteArray("abc");
        QJsonObject o = JsonTest::encodeObject(original);
        o.insert(key, replacement);
        const auto read = JsonTest::decode<ShipDocument>(o);
        QVERIFY(read.ok());
        const ShipDocument &d = read.value();
        // This and the following comparisons expect the default when the row damaged that field
        // and the sample's value otherwise, so one body checks both the fallback and the untouched
        // keys.
        QCOMPARE(d.category, key == u"category"_s ? DocumentCategory::other : DocumentCategory::registration);
        QCOMPARE(d.fileType, key == u"fileType"_s ? DocFileType::other : DocFileType::pdf);
        QCOMPARE(d.fileData.has_value(), key != u"fileData"_s);
        QCOMPARE(d.issueDate.has_value(), key != u"issueDate"_s);
        QCOMPARE(d.title, key == u"title"_s ? QString() : original.title);
        QCOMPARE(d.id, original.id);
    }

    void equalByIdAlone()
    {
        const ShipDocument a = sample();
        ShipDocument b = a;
        b.title = u"Other"_s;
        QCOMPARE(a, b);
        // Two samples with the same contents are still different documents, because each has an id
        // of its own.
        QVERIFY(a != sample());
    }

    void categoryTable()
    {
        QCOMPARE(fromRawValue<DocumentCategory>(u"Insurance"), DocumentCategory::insurance);
        // The lookup is case-sensitive and gives no value for an unknown text. Replacing that with
        // other is left to the JSON reader.
        QVERIFY(!fromRawValue<DocumentCategory>(u"insurance"));
        QCOMPARE(colorName(DocumentCategory::maintenance), u"gray"_s);
        QCOMPARE(colorName(DocumentCategory::other), u"gray"_s);
        QCOMPARE(icon(DocumentCategory::customs), u"globe.americas.fill"_s);
        QCOMPARE(fromRawValue<DocFileType>(u"image"), DocFileType::image);
    }
};

// Starts the tests without a GUI. The generated moc code has to be included after the class
// definition it refers to.
QTEST_GUILESS_MAIN(TestShipDocument)
#include "tst_ship_document.moc"
