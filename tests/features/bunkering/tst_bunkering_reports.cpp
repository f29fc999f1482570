/*
 * Tests the bunkering exports from end to end: the CSV text and its file name, the choice of
 * records, the multi-page report PDF, the single-record PDF and the detail sheet. Each test builds
 * records through a BunkeringFixture, changes the fields it cares about and compares the result
 * with literal text or positions. PDF checks work on the drawn bytes: pageCount scans them
 * directly, while pageTexts goes through an external tool, and tests that need the text skip or
 * leave out those checks when it is absent. Export through the views is caught by a presenter
 * installed in ExportFile, which cleanup must remove again.
 */
#include "app/export/ExportFile.h"
#include "features/bunkering/BunkeringDetail.h"
#include "features/bunkering/BunkeringDetailView.h"
#include "features/bunkering/BunkeringExport.h"
#include "features/bunkering/BunkeringRecordPDF.h"
#include "features/bunkering/BunkeringReportPDF.h"
#include "features/bunkering/BunkeringValues.h"
#include "features/bunkering/FuelBunkeringView.h"
#include "features/bunkering/support/BunkeringFixture.h"
#include "app/support/PdfPages.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts page objects by searching the raw bytes. The character after "Page" is part of each
// pattern so that the page tree's "/Type /Pages" is not counted, and the three patterns cover the
// different white space a writer may put there. It relies on the page dictionaries standing
// uncompressed in the file.
int pageCount(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "));
}

// The text of each page, read back with poppler; empty when it is not installed.
QStringList pageTexts(const QByteArray &pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        return {};
    // The directory and the PDF in it are removed when the function returns, so the text has to be
    // collected before then.
    QTemporaryDir dir;
    QFile file(dir.filePath(u"report.pdf"_s));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(pdf);
    // Closing flushes the buffered bytes to disk; pdftotext opens the file by name and would
    // otherwise read an incomplete PDF.
    file.close();
    QStringList pages;
    // One run per page keeps the texts apart. pdftotext counts pages from 1 while the list counts
    // from 0, so the text of page 2 is at index 1. The final "-" sends the text to standard
    // output.
    for (int page = 1; page <= pageCount(pdf); ++page) {
        QProcess proc;
        proc.start(pdftotext, {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page),
                                  file.fileName(), u"-"_s});
        proc.waitForFinished(60000);
        pages << QString::fromUtf8(proc.readAllStandardOutput());
    }
    return pages;
}

} // namespace

// Qt Test runs the private slots as test functions, feeds a slot from its "_data" twin when there
// is one, and calls init and cleanup around every function and every data row.
class TestBunkeringReports : public QObject {
    Q_OBJECT
private slots:
    // The expected figures are written in US English form, and oneFigureReadsOneWay changes the
    // process-wide default locale, so it is set anew before each test.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The presenters installed below capture local variables of their test by reference; left in
    // place, they would refer to variables that no longer exist.
    void cleanup() { ExportFile::setPresenter({}); }

    void csvReport()
    {
        BunkeringFixture fx;
        // No total is set here, so the expected cost is quantity times price: 1000 × 0.85 =
        // 850.00.
        BunkeringRecord a = fx.record(u"Nice"_s, 5, 1000, 0.85);
        a.date = QDateTime(QDate(2025, 1, 5), QTime(12, 0), Qt::UTC);
        a.supplierName = u"Say \"Fuel\""_s;
        a.notes = u"a, b\nc"_s;
        a.vesselIMO = u"=SUM(A1)"_s;
        BunkeringRecord b = fx.record(u"Genoa"_s, 6, 10, 1, u"EUR"_s);
        b.date = QDateTime(QDate(2025, 1, 6), QTime(12, 0), Qt::UTC);
        // A charged total takes precedence over the product: 10 gallons at 1.000 would give 10.00,
        // but the row and the EUR sum show 12.50.
        b.totalCharge = 12.5;
        b.fuelType = FuelType::lng;
        b.currency = u"EUR"_s;
        // Every field is quoted, inner quotes are doubled and the line break in the notes stays
        // inside its quotes. Gallons are summed over all records (1000 + 10 = 1010.0), while costs
        // get one line per currency and are never added together.
        const QString expected = BunkeringRecord::csvHeader() + u"\n"_s
            + u"\"2025-01-05\",\"Aurora\",\"=SUM(A1)\",\"Say \"\"Fuel\"\"\",\"\",\"Nice\",\"\",\"Diesel\",\"1000.0\","
              "\"0.850\",\"USD\",\"850.00\",\"\",\"a, b\nc\"\n"_s
            + u"\"2025-01-06\",\"Aurora\",\"\",\"\",\"\",\"Genoa\",\"\",\"LNG\",\"10.0\",\"1.000\",\"EUR\",\"12.50\",\"\",\"\"\n"_s
            + u"\n\"SUMMARY\"\n\"Total Records\",\"2\"\n\"Total Quantity (Gallons)\",\"1010.0\"\n"
              "\"Total Cost (USD)\",\"850.00\"\n\"Total Cost (EUR)\",\"12.50\"\n"_s;
        QCOMPARE(BunkeringExport::csv({a, b}), expected);
        // With no records the summary still appears, with a USD line of 0.00.
        QCOMPARE(BunkeringExport::csv({}),
            BunkeringRecord::csvHeader()
                + u"\n\n\"SUMMARY\"\n\"Total Records\",\"0\"\n\"Total Quantity (Gallons)\",\"0.0\"\n"
                  "\"Total Cost (USD)\",\"0.00\"\n"_s);
        // The name is stamped in local time: 14:05:09 local is handed over as UTC and must come
        // back as 140509 in any time zone.
        QCOMPARE(BunkeringExport::fileName(BunkeringExport::Format::csv,
                     QDateTime(QDate(2025, 3, 3), QTime(14, 5, 9)).toUTC()),
            u"BunkeringReport_20250303_140509.csv"_s);
    }

    void subset()
    {
        BunkeringFixture fx;
        const QDateTime end(QDate(2026, 5, 10), QTime(12, 0), Qt::UTC);
        BunkeringRecord atEnd = fx.record(u"End"_s, 10);
        atEnd.date = end;
        BunkeringRecord after = fx.record(u"After"_s, 10);
        // One second past the end is enough to be left out, while a record exactly at the end is
        // kept.
        after.date = end.addSecs(1);
        BunkeringRecord lng = fx.record(u"Lng"_s, 3);
        lng.fuelType = FuelType::lng;
        const ExportDateRange range {QDateTime(QDate(2026, 5, 1), QTime(0, 0), Qt::UTC), end};
        const auto ports = [](const QList<BunkeringRecord> &records) {
            QStringList list;
            for (const BunkeringRecord &r : records)
                list << r.port;
            return list;
        };
        // No fuel type means no fuel filter, and the records keep the order they were given in.
        QCOMPARE(ports(BunkeringExport::subset({after, atEnd, lng}, range, std::nullopt)),
            (QStringList {u"End"_s, u"Lng"_s}));
        QCOMPARE(ports(BunkeringExport::subset({after, atEnd, lng}, range, u"LNG"_s)), (QStringList {u"Lng"_s}));

        // The register's search narrows what the export reads; the file is the CSV of that.
        fx.store->setBunkeringRecords({atEnd, lng});
        FuelBunkeringView view(*fx.store);
        view.setSearchText(u"lng"_s);
        QString written;
        QTemporaryDir dir;
        // Takes the place of the file prompt and answers at once with a path. The file is read
        // back straight after done, so the export has to write it within that call. A failed
        // QVERIFY here leaves only the lambda; written then stays empty and the comparison below
        // fails too.
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            QVERIFY(name.startsWith(u"BunkeringReport_"_s));
            done(dir.filePath(name));
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            written = QString::fromUtf8(file.readAll());
        });
        view.runExport(BunkeringExport::Format::csv, range, std::nullopt);
        QCOMPARE(written, BunkeringExport::csv({lng}));
    }

    void pagination_data()
    {
        // Rows start at 72 and are 20 points high, and the summary stands 14 points below the last
        // one. So 20 records put it at 72 + 20 × 20 + 14 = 486, and none at 86.
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("summaryPage");
        QTest::addColumn<double>("summaryTop");
        QTest::addColumn<bool>("summaryHeader");
        QTest::newRow("none") << 0 << 1 << 0 << 86.0 << true;
        QTest::newRow("20") << 20 << 1 << 0 << 486.0 << true;
        // After 21 rows the summary would start at 506; it moves to a second page instead, where
        // it stands alone at 36 without the header.
        QTest::newRow("21") << 21 << 2 << 1 << 36.0 << false;
        QTest::newRow("22") << 22 << 2 << 1 << 36.0 << false;
        // The 23rd row no longer fits on the first page. It opens the second at 72 under a
        // repeated header, and the summary follows at 72 + 20 + 14 = 106.
        QTest::newRow("23") << 23 << 2 << 1 << 106.0 << true;
    }
    void pagination()
    {
        QFETCH(int, records);
        QFETCH(int, pages);
        QFETCH(int, summaryPage);
        QFETCH(double, summaryTop);
        QFETCH(bool, summaryHeader);
        const BunkeringReportPDF::Layout layout = BunkeringReportPDF::layout(records);
        QCOMPARE(layout.pages, pages);
        QCOMPARE(layout.summaryPage, summaryPage);
        QCOMPARE(layout.summaryTop, summaryTop);
        QCOMPARE(layout.summaryPageHasHeader, summaryHeader);
        // The pair holds the page index, counted from 0, and the top of the row on that page.
        if (records == 23)
            QCOMPARE(layout.rows.last(), (QPair<int, double>(1, 72)));

        BunkeringFixture fx;
        QList<BunkeringRecord> list;
        for (int i = 0; i < records; ++i)
            list << fx.record(u"Port %1"_s.arg(i), 1 + i % 28);
        const QByteArray pdf = BunkeringReportPDF::draw(list, QDateTime(QDate(2026, 6, 1), QTime(12, 0)));
        QCOMPARE(pageCount(pdf), pages);
        const QStringList texts = pageTexts(pdf);
        // A plain return rather than a skip: the layout and page count have been checked by now,
        // and the row should still count as passed.
        if (texts.isEmpty())
            return;
        QVERIFY(texts.last().contains(u"Confidential"_s)); // the footer
        QVERIFY(texts.last().contains(u"Total Records: %1"_s.arg(records)));
        QVERIFY(texts.first().contains(u"Page 1"_s));
        // The page number belongs to the header, so a second page holding only the summary does
        // not show "Page 2".
        if (pages == 2)
            QCOMPARE(texts.last().contains(u"Page 2"_s), summaryHeader);
    }

    void cells()
    {
        BunkeringFixture fx;
        // Without a charged total the cell shows 100 × 3.456 = 345.60; the next record has the
        // same figures but shows its own 350.40.
        BunkeringRecord computed = fx.record(QString(), 1, 100, 3.456);
        BunkeringRecord invoiced = fx.record(u"Nice"_s, 2, 100, 3.456, u"EUR"_s);
        invoiced.totalCharge = 350.4;
        // These totals deliberately differ from the two rows, which add up to 200 gallons. Finding
        // 12,345.7 on the page shows that this form of draw prints the totals it is given and does
        // not add up the rows.
        BunkeringTotals totals;
        totals.records = 2;
        totals.gallons = 12345.67;
        totals.cost.add(u"USD"_s, 9876.5);
        const QStringList texts = pageTexts(BunkeringReportPDF::draw({computed, invoiced}, totals, QDateTime::currentDateTime()));
        if (texts.isEmpty())
            QSKIP("pdftotext is not installed");
        QVERIFY(texts[0].contains(u"345.60"_s));
        QVERIFY(texts[0].contains(u"350.40"_s));
        QVERIFY(texts[0].contains(u"100.0"_s));
        QVERIFY(texts[0].contains(u"3.4560"_s));
        QVERIFY(texts[0].contains(u"Total: 12,345.7 Gal"_s));
        QVERIFY(texts[0].contains(u"Cost: $9,876.50"_s));
        QVERIFY(texts[0].contains(u"Total Fuel Cost: $9,876.50"_s));
    }

    // A record's price and total read the same on the register and the report page, and on the
    // record's own sheet and page: the price with the four decimals fuel is priced in.
    void oneFigureReadsOneWay_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("total");
        QTest::newRow("English") << u"en_US"_s << u"€1.8595"_s << u"€2,295.00"_s;
        // German swaps the decimal and grouping signs and puts the euro sign last, after a
        // no-break space.
        QTest::newRow("German") << u"de_DE"_s << u"1,8595\u00a0€"_s << u"2.295,00\u00a0€"_s;
    }
    void oneFigureReadsOneWay()
    {
        QFETCH(QString, locale);
        QFETCH(QString, price);
        QFETCH(QString, total);
        // The locale has to be set before any text is formatted; init puts the US one back before
        // the next row.
        QLocale::setDefault(QLocale(locale));
        BunkeringFixture fx;
        BunkeringRecord record = fx.record(u"Nice"_s, 2, 1234.5, 1.8595, u"EUR"_s);
        // 1234.5 × 1.8595 would be 2295.55, so a place that multiplied instead of using the
        // charged total would fail.
        record.totalCharge = 2295;
        fx.store->setBunkeringRecords({record});
        QCOMPARE(BunkeringValues::unitPrice(record), price); // the register's cells
        QCOMPARE(record.formattedTotal(), total);
        BunkeringDetailView sheet(*fx.store, record);
        QCOMPARE(sheet.shownValue(u"Fuel"_s, u"Unit price"_s), price + u" / gal"_s);
        QCOMPARE(sheet.shownValue(u"Fuel"_s, u"Total charged"_s), total);

        const QStringList recordPage = pageTexts(BunkeringRecordPDF::render(record, u"Aurora"_s, Clock::now()));
        if (recordPage.isEmpty())
            QSKIP("pdftotext is not installed");
        const QStringList reportPage
            = pageTexts(BunkeringReportPDF::draw({record}, BunkeringTotals::of({record}), Clock::now()));
        // The pages' text comes back with plain blanks where no-break spaces were drawn.
        const auto plain = [](QString text) { return text.replace(QChar(0x00a0), u' '); };
        QVERIFY2(plain(recordPage.first()).contains(plain(price)), qPrintable(recordPage.first()));
        QVERIFY2(plain(reportPage.first()).contains(plain(price)), qPrintable(reportPage.first()));
        for (const QString &page : {recordPage.first(), reportPage.first()})
            QVERIFY2(plain(page).contains(plain(total)), qPrintable(page));
    }

    // Columns take the width their texts need while the page has room: a vessel name longer than
    // its column's given width and a long invoice number print whole; with no room left, names are
    // cut and the invoice number wraps.
    void nothingCutWhileThereIsRoom()
    {
        BunkeringFixture fx;
        BunkeringRecord record = fx.record(u"Antibes"_s, 1, 800, 3.7);
        record.vesselName = u"Seventeen chars!!"_s;
        record.invoiceNumber = u"INV-2026-000123456789-PORT"_s;
        QStringList texts = pageTexts(BunkeringReportPDF::draw({record}, QDateTime::currentDateTime()));
        if (texts.isEmpty())
            QSKIP("pdftotext is not installed");
        QVERIFY2(texts[0].contains(record.vesselName), qPrintable(texts[0]));
        QVERIFY2(texts[0].contains(record.invoiceNumber), qPrintable(texts[0]));

        // The supplier text of some 126 characters and the invoice number of 124 together use up
        // the page's width, which forces the cutting and wrapping.
        record.supplierName = QString(u"Riviera Marine Fuels "_s).repeated(6);
        record.invoiceNumber = u"INV-"_s + QString(u"0123456789"_s).repeated(12);
        texts = pageTexts(BunkeringReportPDF::draw({record}, QDateTime::currentDateTime()));
        QVERIFY2(texts[0].contains(u"Riviera…"_s), qPrintable(texts[0]));
        QString joined = texts[0];
        // Wrapping puts line breaks into the extracted text. The number has no white space of its
        // own, so with all of it removed the pieces must join up again.
        joined.remove(QRegularExpression(u"\\s"_s));
        QVERIFY2(joined.contains(record.invoiceNumber), qPrintable(texts[0]));
    }

    void wrappedRowsPaginate()
    {
        // A page holds 22 one-line rows of 20 points; a three-line row (38 points) in the place of
        // the 22nd would end below it, so it starts the next page.
        QList<int> lines(21, 1);
        // Here each list entry is a row's line count. Row 22 starts at 72 + 21 × 20 = 492 and ends
        // at 512, which still fits.
        QCOMPARE(BunkeringReportPDF::layout(lines + QList<int> {1}).rows.last(), (QPair<int, double>(0, 492)));
        // Starting at 492, this row would reach 530.
        lines << 3;
        const BunkeringReportPDF::Layout layout = BunkeringReportPDF::layout(lines);
        QCOMPARE(layout.rows.last(), (QPair<int, double>(1, 72)));
    }

    // The subtitle stands inside the navy title band (52 points), below the title and clear of the
    // column band under it.
    void subtitleInsideTheTitleBand()
    {
        BunkeringFixture fx;
        const QByteArray pdf = BunkeringReportPDF::draw({fx.record(u"Antibes"_s, 1, 800, 3.7)}, QDateTime::currentDateTime());
        QTemporaryDir dir;
        const QString path = dir.filePath(u"report.pdf"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();
        const QRectF subtitle = wordBox(path, u"Generated:"_s);
        const QRectF title = wordBox(path, u"Bunkering"_s);
        if (subtitle.isNull())
            QSKIP("pdftotext is not installed");
        // Positions are measured downwards from the top of the page, so a smaller bottom value
        // means higher up.
        QVERIFY2(subtitle.bottom() <= 52, qPrintable(QString::number(subtitle.bottom())));
        QVERIFY2(title.bottom() <= subtitle.top(), qPrintable(u"%1 %2"_s.arg(title.bottom()).arg(subtitle.top())));
    }

    void detailTexts()
    {
        BunkeringFixture fx;
        BunkeringRecord record = fx.record(QString(), 1, 120.46, 3.5, u"EUR"_s);
        // With the record's own copy of the name gone, the sheet has to find the name through the
        // store.
        record.vesselName.clear();
        record.fuelType = FuelType::vlsfo;
        BunkeringDetailView sheet(*fx.store, record);
        QCOMPARE(sheet.shownValue(u"Vessel"_s, u"Name"_s), u"Aurora"_s); // the vessel's current name
        QCOMPARE(sheet.shownValue(u"Location"_s, u"Port"_s), u"—"_s);
        QCOMPARE(sheet.shownValue(u"Fuel"_s, u"Type"_s), u"VLSFO"_s);
        // The sheet keeps both decimals of the quantity, while quantityText below rounds it to
        // one.
        QCOMPARE(sheet.shownValue(u"Fuel"_s, u"Quantity"_s), u"120.46 US gal"_s);
        QCOMPARE(sheet.shownValue(u"Fuel"_s, u"Unit price"_s), u"€3.5000 / gal"_s);
        // Sections without any content, here supplier and notes, are left out, whereas an empty
        // port inside Location still shows a dash.
        QCOMPARE(sheet.shownSections(), (QStringList {u"Vessel"_s, u"Location"_s, u"Fuel"_s}));
        QCOMPARE(BunkeringDetail::quantityText(record), u"120.5 gal"_s);

        record.invoiceNumber = u"INV-9"_s;
        record.notes = u"note"_s;
        record.vesselID = QUuid::createUuid(); // no such vessel
        const QList<BunkeringDetail::Section> sections
            = BunkeringDetail::sections(record, QString(), BunkeringDetail::Place::sheet);
        // An empty vessel name gives a dash rather than an empty row.
        QCOMPARE(sections[0].rows[0].second, u"—"_s);
        // Supplier and Notes now have content and follow the three sections above, at indexes 3
        // and 4. Supplier lists only its filled row.
        QCOMPARE(sections[3].title, u"Supplier"_s);
        QCOMPARE(sections[3].rows, (QList<QPair<QString, QString>> {{u"Invoice #"_s, u"INV-9"_s}}));
        QCOMPARE(sections[4].title, u"Notes"_s);
        // A record without a currency is shown in dollars.
        record.currency.clear();
        QCOMPARE(BunkeringDetail::unitPriceText(record), u"$3.5000 / gal"_s);
    }

    void onePage()
    {
        BunkeringFixture fx;
        BunkeringRecord record = fx.record(u"Monaco"_s, 1);
        record.date = QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);
        QCOMPARE(BunkeringDetail::fileName(record, u"Sea Breeze"_s), u"Bunkering Sea Breeze—Monaco 2024-06-01.pdf"_s);
        record.port.clear();
        // Without a port the dash before it goes as well. An empty vessel name is not closed up,
        // so two blanks remain in the name after it.
        QCOMPARE(BunkeringDetail::fileName(record, u"Sea Breeze"_s), u"Bunkering Sea Breeze 2024-06-01.pdf"_s);
        QCOMPARE(BunkeringDetail::fileName(record, QString()), u"Bunkering  2024-06-01.pdf"_s);

        const QDateTime at(QDate(2026, 6, 1), QTime(12, 0));
        QCOMPARE(pageCount(BunkeringRecordPDF::render(record, u"Aurora"_s, at)), 1);
        // Notes that pass the bottom margin go on over another page; nothing is cut.
        record.notes = QString(u"Fuel delivered by barge alongside, samples retained and sealed. "_s).repeated(120)
            + u"LAST WORDS"_s;
        const QByteArray longPDF = BunkeringRecordPDF::render(record, u"Aurora"_s, at);
        // The notes run to more than 7,600 characters; the closing words must turn up on the last
        // page, which shows that the text flowed on to its end.
        QVERIFY(pageCount(longPDF) >= 2);
        const QStringList texts = pageTexts(longPDF);
        if (!texts.isEmpty())
            QVERIFY(texts.last().contains(u"LAST WORDS"_s));

        // The detail's Export proposes the vessel's current name and writes the page.
        fx.store->setBunkeringRecords({record});
        BunkeringDetailView sheet(*fx.store, record);
        QTemporaryDir dir;
        QString proposed;
        // The file is saved under a fixed name of the test's own, so the proposed name is recorded
        // separately. The port is still empty, which is why the expected name has none.
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            proposed = name;
            done(dir.filePath(u"page.pdf"_s));
        });
        sheet.exportPDF();
        QCOMPARE(proposed, u"Bunkering Aurora 2024-06-01.pdf"_s);
        // Retries while the event loop runs, so the file may also appear some time after exportPDF
        // has returned.
        QTRY_VERIFY(QFile::exists(dir.filePath(u"page.pdf"_s)));
    }
};

// Supplies main with the application object that the widgets in these tests need. The moc include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestBunkeringReports)
#include "tst_bunkering_reports.moc"
