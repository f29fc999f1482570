#include "app/export/PDFTableExporter.h"
#include "app/export/PdfAppend.h"
#include "app/export/PdfGlyphs.h"

#include "PdfPages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

namespace {

using Slice = PDFTableExporter::PageSlice;

// Every character is 5 points wide, "…" 4: widths are easy to reason about.
double fakeWidth(const QString &text)
{
    double w = 0;
    for (const QChar c : text)
        w += c == u'\u2026' ? 4 : 5;
    return w;
}

QList<QStringList> makeRows(int count, int columns = 3)
{
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row.append(u"r%1c%2"_s.arg(i).arg(c));
        rows.append(row);
    }
    return rows;
}

// The number of pages of a PDF file, read from its page tree ("/Type /Pages ... /Count n").
int pdfPageCount(const QByteArray &pdf)
{
    static const QRegularExpression count(u"/Type\\s*/Pages\\b[^>]*?/Count\\s+(\\d+)"_s);
    const auto m = count.match(QString::fromLatin1(pdf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Every word poppler finds in a PDF file, page by page, with its box; empty when pdftotext is not
// installed or failed.
QString wordsWithBoxes(const QString &pdfPath)
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        return {};
    QProcess proc;
    proc.start(pdftotext, {u"-bbox"_s, pdfPath, u"-"_s});
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0)
        return {};
    static const QRegularExpression notWords(u"<head>.*</head>"_s, QRegularExpression::DotMatchesEverythingOption);
    return QString::fromUtf8(proc.readAllStandardOutput()).remove(notWords);
}

} // namespace

class TestPDFTableExporter : public QObject {
    Q_OBJECT
private slots:
    void pagination_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<int>("rowsPerPage");
        QTest::addColumn<QList<Slice>>("pages");
        QTest::newRow("no rows: one empty page") << 0 << true << false << 28 << QList<Slice> {{0, 0}};
        QTest::newRow("landscape 28 rows") << 28 << true << false << 28 << QList<Slice> {{0, 28}};
        QTest::newRow("landscape 29 rows") << 29 << true << false << 28 << QList<Slice> {{0, 28}, {28, 1}};
        QTest::newRow("landscape with picture") << 27 << true << true << 26 << QList<Slice> {{0, 26}, {26, 1}};
        QTest::newRow("portrait") << 39 << false << false << 39 << QList<Slice> {{0, 39}};
        QTest::newRow("portrait with picture 77 rows")
            << 77 << false << true << 38 << QList<Slice> {{0, 38}, {38, 38}, {76, 1}};
    }
    void pagination()
    {
        QFETCH(int, rows);
        QFETCH(bool, landscape);
        QFETCH(bool, picture);
        QFETCH(int, rowsPerPage);
        QFETCH(QList<Slice>, pages);
        const auto l = PDFTableExporter::layout(rows, landscape, picture);
        QCOMPARE(l.rowsPerPage, rowsPerPage);
        QCOMPARE(l.pages, pages);
        QCOMPARE(l.pageSize, landscape ? QSizeF(792, 612) : QSizeF(612, 792));
        QCOMPARE(l.tableTop(0), picture ? 108.0 : 86.0); // 36 + title block
        QCOMPARE(l.tableTop(1), 46.0);
    }

    // Rows of wrapped texts are taller: a page holds what its one-line rows would take up.
    void paginationOfWrappedRows_data()
    {
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QList<Slice>>("pages");
        QList<int> full(28, 1);
        QTest::newRow("28 one-line rows: one page") << full << QList<Slice> {{0, 28}};
        QList<int> late(26, 1);
        late << 3 << 1;
        QTest::newRow("a three-line row that would pass the page starts the next")
            << late << QList<Slice> {{0, 26}, {26, 2}};
        QList<int> early {3};
        early << QList<int>(25, 1);
        QTest::newRow("a three-line row takes the room of two and a bit") << early << QList<Slice> {{0, 26}};
        QTest::newRow("a row taller than a page stands alone")
            << QList<int> {1, 60, 1} << QList<Slice> {{0, 1}, {1, 1}, {2, 1}};
    }
    void paginationOfWrappedRows()
    {
        QFETCH(QList<int>, lines);
        QFETCH(QList<Slice>, pages);
        QCOMPARE(PDFTableExporter::layout(lines, true, false).pages, pages);
        QCOMPARE(PDFTableExporter::rowHeight(3), 16.0 + 2 * 11);
    }

    void columnWidths_data()
    {
        using Fit = PDFTableExporter::Fit;
        QTest::addColumn<QList<PDFTableExporter::Column>>("columns");
        QTest::addColumn<QList<double>>("needs");
        QTest::addColumn<double>("room");
        QTest::addColumn<QList<double>>("widths");
        QTest::newRow("texts that fit: as given") << QList<PDFTableExporter::Column> {{u"A"_s, 100}, {u"B"_s, 200}}
                                                  << QList<double> {50, 80} << 720.0 << QList<double> {100, 200};
        QTest::newRow("a wider text widens its column while the page has room")
            << QList<PDFTableExporter::Column> {{u"Date"_s, 60, Fit::whole}, {u"B"_s, 200}} << QList<double> {90, 80}
            << 720.0 << QList<double> {90, 200};
        QTest::newRow("the others' room beside their texts gives way")
            << QList<PDFTableExporter::Column> {{u"Date"_s, 60}, {u"B"_s, 200}} << QList<double> {120, 80} << 260.0
            << QList<double> {120, 140};
        QTest::newRow("no room: whole columns keep their texts, text columns share the rest")
            << QList<PDFTableExporter::Column> {{u"Date"_s, 60, Fit::whole}, {u"Title"_s, 200}, {u"Notes"_s, 100}}
            << QList<double> {90, 400, 300} << 390.0 << QList<double> {90, 200, 100};
        QTest::newRow("a text column that needs less than its share leaves it to the others")
            << QList<PDFTableExporter::Column> {{u"Date"_s, 60, Fit::whole}, {u"Status"_s, 100}, {u"Notes"_s, 100}}
            << QList<double> {90, 50, 500} << 300.0 << QList<double> {90, 50, 160};
        QTest::newRow("whole columns wider than the page share it beside a few characters of text")
            << QList<PDFTableExporter::Column> {{u"Serial"_s, 100, Fit::whole}, {u"Invoice"_s, 100, Fit::whole},
                   {u"Notes"_s, 100}}
            << QList<double> {300, 300, 200} << 400.0 << QList<double> {180, 180, PDFTableExporter::minimumTextWidth};
        QTest::newRow("given widths wider than the page are scaled to it")
            << QList<PDFTableExporter::Column> {{u"A"_s, 400}, {u"B"_s, 400}} << QList<double> {50, 50} << 400.0
            << QList<double> {200, 200};
    }
    void columnWidths()
    {
        QFETCH(QList<PDFTableExporter::Column>, columns);
        QFETCH(QList<double>, needs);
        QFETCH(double, room);
        QFETCH(QList<double>, widths);
        const QList<double> found = PDFTableExporter::columnWidths(columns, needs, room);
        QCOMPARE(found.size(), widths.size());
        for (qsizetype n = 0; n < widths.size(); ++n)
            QVERIFY2(std::abs(found[n] - widths[n]) < 0.01,
                qPrintable(u"column %1: %2, not %3"_s.arg(n).arg(found[n]).arg(widths[n])));
    }

    // Content wider than the page: the date and the identifier come out whole (the identifier on
    // two lines of its row), the notes are cut.
    void wholeColumnsWrapWhereThePageHasNoRoom()
    {
        using Fit = PDFTableExporter::Fit;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"wrapped.pdf"_s);
        const QString serial = u"SN-"_s + QString(u"0123456789-"_s).repeated(12) + u"END"_s;
        const QString notes = QString(u"Checked the belts and hoses and ordered a spare. "_s).repeated(8);
        const QList<PDFTableExporter::Column> columns {
            {u"Date"_s, 60, Fit::whole}, {u"Serial"_s, 200, Fit::whole}, {u"Notes"_s, 300}};
        QList<QStringList> rows;
        for (int i = 0; i < 30; ++i)
            rows << QStringList {u"19. Sept. 2026"_s, serial, notes};
        QVERIFY(PDFTableExporter::exportTable(u"Equipment"_s, QString(), columns, rows, path, true));
        const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess raw; // in drawing order: a wrapped cell's lines follow each other
        raw.start(pdftotext, {u"-raw"_s, path, u"-"_s});
        QVERIFY(raw.waitForFinished(60000));
        const QString text = QString::fromUtf8(raw.readAllStandardOutput());
        QString joined = text;
        joined.remove(QRegularExpression(u"\\s"_s));
        QCOMPARE(joined.count(serial), 30);
        QCOMPARE(text.count(u"19. Sept. 2026"_s), 30);
        QVERIFY2(text.contains(u"\u2026"_s), "the notes are not cut");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(pdfPageCount(file.readAll()), 2); // 30 two-line rows take more than a page
    }

    void footer() { QCOMPARE(PDFTableExporter::footerText(2, 3), u"Corvanta  \u00B7  Page 2 of 3"_s); }

    void truncation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exactly fits") << u"abcd"_s << 20.0 << u"abcd"_s;
        QTest::newRow("a little wider") << u"abcde"_s << 24.0 << u"abcd\u2026"_s;
        QTest::newRow("empty text") << QString() << 0.0 << QString();
        QTest::newRow("column of six points or less") << u"abc"_s << 0.0 << QString();
        QTest::newRow("only the ellipsis would fit") << u"abcdef"_s << 8.0 << QString();
        QTest::newRow("one character and ellipsis") << u"abcdef"_s << 9.0 << u"a\u2026"_s;
        QTest::newRow("negative limit") << u"abc"_s << -6.0 << QString();
    }
    void truncation()
    {
        QFETCH(QString, text);
        QFETCH(double, limit);
        QFETCH(QString, expected);
        const QString cut = PDFTableExporter::truncate(text, limit, fakeWidth);
        QCOMPARE(cut, expected);
        if (!cut.isEmpty() && cut != text)
            QVERIFY(fakeWidth(cut) <= limit); // a cut text, "…" included, fits its limit
    }

    void truncationNeverSplitsACharacter()
    {
        // "e" + combining acute, a flag (two surrogate pairs) and a family emoji (joined by ZWJ)
        // are one character each.
        const QString text = u"e\u0301\U0001F1EB\U0001F1F7\U0001F468\u200D\U0001F469\u200D\U0001F467xyz"_s;
        for (double limit = 0; limit < fakeWidth(text); limit += 1) {
            const QString cut = PDFTableExporter::truncate(text, limit, fakeWidth);
            if (cut.isEmpty())
                continue;
            QVERIFY(cut.endsWith(u'\u2026'));
            const QString kept = cut.chopped(1);
            QVERIFY2(kept == u"e\u0301"_s || kept == u"e\u0301\U0001F1EB\U0001F1F7"_s
                    || kept == u"e\u0301\U0001F1EB\U0001F1F7\U0001F468\u200D\U0001F469\u200D\U0001F467"_s
                    || kept.startsWith(u"e\u0301\U0001F1EB\U0001F1F7\U0001F468\u200D\U0001F469\u200D\U0001F467x"_s),
                qPrintable(kept));
        }
    }

    // The writer finds a cut from one shaping of the whole text; at every width it must be the cut
    // that truncate() finds by measuring each candidate on its own, whatever the text holds.
    void writerCutsAsTruncateDoes()
    {
        QFont font(u"Inter"_s);
        font.setPointSizeF(8.5);
        font.setKerning(true);
        const QStringList texts {u"Replace raw-water impeller on the port main engine"_s,
            u"AVATAR WAVE Tea To Ty Yo, VAT"_s, u"office affix fjord"_s,
            u"e\u0301\U0001F1EB\U0001F1F7 family \U0001F468\u200D\U0001F469\u200D\U0001F467 end"_s,
            u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD and English"_s, u"two\nlines\tand a tab   "_s,
            u"   leading spaces"_s, u"Zincs at 60 % — replace"_s, u"x"_s, QString(),
            // Texts whose characters measured one by one are far from the text's width: joined
            // Arabic letters, tab stops, a ligature and long kerned capitals.
            u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 \u0645\u0631\u062D\u0628\u0627"_s,
            u"a\tb\tc\td\te\tf\tg"_s, u"ffi office affluent ffl"_s, u"AVAVAVAVAVAVAVAVAVAVAVAVAVAVAVAV"_s,
            u"Pump 2 x 3 m -> port (job 1234)"_s};
        const QFontMetricsF metrics(font);
        for (const QString &text : texts) {
            for (double limit = -1; limit <= metrics.horizontalAdvance(text) + 1; limit += 0.25) {
                const QString expected = PDFTableExporter::truncate(text, font, limit);
                const QString cut = PDFTableExporter::fit(text, font, limit);
                QVERIFY2(cut == expected,
                    qPrintable(u"\"%1\" at %2: \"%3\", not \"%4\""_s.arg(text).arg(limit).arg(cut, expected)));
            }
        }
    }

    // The writer shapes a cell's text in parts, each part once however many cells hold it: the
    // glyphs and their places must be those of the text shaped whole, where the font's forms reach
    // across a space ("x" beside a figure), where a fallback font draws a word, after a tab.
    void textsShapedInPartsMatchTheWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("job number") << u"Replace raw-water impeller on the port main engine (job 1234)"_s;
        QTest::newRow("signs") << u"Zincs at 60 % — replace at next haul-out. (job 7544)"_s;
        QTest::newRow("times") << u"2 x 3 m, 4 X 5, 6 × 7, x 8 and 9 x"_s;
        QTest::newRow("forms of other widths") << u"Pump 2x3 m -> port, 0x1F (A->B) Max"_s;
        QTest::newRow("umlauts") << u"Größe Ölfilter, Überprüfung — 12 Stück (Nr. 9) für Äußeres"_s;
        QTest::newRow("capitals") << u"Tea To 1:30 (A) [B] 4-5 V. W. AVATAR - Y"_s;
        QTest::newRow("tab") << u"two\nlines\tand a tab, then spaces    (job 12)"_s;
        QTest::newRow("fallback font") << u"a \u0527 \u0527 b \u052A c"_s;
        QTest::newRow("emoji") << u"Crew \U0001F468\u200D\U0001F469\u200D\U0001F467 aboard \u2705 done"_s;
    }
    void textsShapedInPartsMatchTheWholeText()
    {
        QFETCH(QString, text);
        QFont font(u"Inter"_s);
        font.setPointSizeF(8.5);
        font.setKerning(true);
        QBuffer unused;
        QPdfWriter page(&unused);
        page.setResolution(72);
        const auto flat = [](const QList<QGlyphRun> &runs) {
            QList<std::pair<quint32, QPointF>> glyphs;
            for (const QGlyphRun &run : runs)
                for (qsizetype g = 0; g < run.glyphIndexes().size(); ++g)
                    glyphs.append({run.glyphIndexes()[g], run.positions()[g]});
            return glyphs;
        };
        const auto parted = flat(PDFTableExporter::lineGlyphs(text, font));
        QVERIFY(!parted.isEmpty());
        QCOMPARE(parted, flat(shapeLine(text, QFont(font, &page), &page).runs));
    }

    void pictureCrop_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QRectF>("crop");
        QTest::newRow("wider: sides cut evenly") << QSizeF(400, 150) << QRectF(100, 0, 200, 150);
        QTest::newRow("taller: top and bottom cut") << QSizeF(300, 600) << QRectF(0, 187.5, 300, 225);
        QTest::newRow("same shape: whole") << QSizeF(800, 600) << QRectF(0, 0, 800, 600);
    }
    void pictureCrop()
    {
        QFETCH(QSizeF, picture);
        QFETCH(QRectF, crop);
        QCOMPARE(PDFTableExporter::pictureCropRect(picture, QSizeF(80, 60)), crop);
    }

    void writesAPdfWithItsPages()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"table.pdf"_s);
        const QList<PDFTableExporter::Column> columns {{u"Date"_s, 90}, {u"Title"_s, 260}, {u"Notes"_s, 200}};
        QImage photo(300, 100, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QString error;
        QVERIFY(PDFTableExporter::exportTable(
            u"Service History"_s, u"All vessels"_s, columns, makeRows(77), path, false, photo, &error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(pdfPageCount(pdf), 3);

        // Replacing an existing file, with no rows: one page.
        QVERIFY(PDFTableExporter::exportTable(u"Empty"_s, QString(), columns, {}, path, true));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(pdfPageCount(file.readAll()), 1);
    }

    void rendersWithPoppler()
    {
        const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s);
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"table.pdf"_s);
        const QList<PDFTableExporter::Column> columns {{u"A"_s, 100}, {u"B"_s, 100}};
        QVERIFY(PDFTableExporter::exportTable(u"T"_s, u"S"_s, columns, makeRows(29, 2), path, true));
        QProcess proc;
        proc.start(pdftoppm, {u"-png"_s, u"-r"_s, u"36"_s, path, dir.filePath(u"page"_s)});
        QVERIFY(proc.waitForFinished(60000));
        QCOMPARE(proc.exitCode(), 0);
        const QStringList pngs = QDir(dir.path()).entryList({u"page*.png"_s});
        QCOMPARE(pngs.size(), 2);
        const QImage first(dir.filePath(pngs.first()));
        QCOMPARE(first.size(), QSize(396, 306)); // 792 x 612 points at half scale
        // The navy header band sits under the title block: 36 + 50 points down, 36 in.
        const QColor band = first.pixelColor(int((36 + 20) / 2), int((86 + 9) / 2));
        QVERIFY2(band.blue() > band.red() + 40 && band.red() < 60, qPrintable(band.name()));
    }

    // Each word stands in its cell at the cell font's size, in every row and column (the writer
    // hands the cells' glyphs to the engine at another scale).
    void cellTextStandsInItsCell()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"cells.pdf"_s);
        const QList<PDFTableExporter::Column> columns {{u"A"_s, 100}, {u"B"_s, 100}};
        QVERIFY(PDFTableExporter::exportTable(u"T"_s, u"S"_s, columns, makeRows(3, 2), path, true));
        const QRectF first = wordBox(path, u"r0c0"_s);
        if (first.isNull())
            QSKIP("pdftotext is not installed");
        // The first body row spans 104 to 120 points down, the second 120 to 136; a text starts 3
        // points into its column, the first 36 points in, the second 136.
        const auto inCell = [](const QRectF &box, double left, double rowTop) {
            return std::abs(box.left() - left) < 0.5 && box.top() >= rowTop && box.bottom() <= rowTop + 16
                && box.height() > 6 && box.height() < 14;
        };
        const auto show = [](const QRectF &box) {
            return qPrintable(u"%1 %2 %3 %4"_s.arg(box.left()).arg(box.top()).arg(box.width()).arg(box.height()));
        };
        QVERIFY2(inCell(first, 39, 104), show(first));
        const QRectF second = wordBox(path, u"r1c1"_s);
        QVERIFY2(inCell(second, 139, 120), show(second));
        QCOMPARE(second.height(), first.height());
    }

    // Emoji come from a colour bitmap font the PDF engine cannot draw: they must still show, in
    // colour, beside words that stay text, in every export of the process (the font's glyph cache
    // outlives a document). A repeated emoji is stored once.
    void emojiCellsShowInColour()
    {
        QTemporaryDir dir;
        const QList<PDFTableExporter::Column> columns {{u"Status"_s, 100}, {u"Alarm"_s, 100}};
        QList<QStringList> rows;
        for (int i = 0; i < 20; ++i)
            rows << QStringList {u"\u2705 Done"_s, u"\U0001F514 Open"_s}
                 << QStringList {u"\u274C NC"_s, u"\u26A0\uFE0F"_s};
        const auto pictures = [](const QString &file) {
            QFile pdf(file);
            return pdf.open(QIODevice::ReadOnly) ? pdf.readAll().count("/Subtype /Image") : -1;
        };

        int firstPictures = -1;
        for (const int rowCount : {2, 40, 2}) {
            const QString path = dir.filePath(u"emoji-%1.pdf"_s.arg(firstPictures < 0 ? 0 : rowCount));
            QVERIFY(PDFTableExporter::exportTable(u"Checks"_s, QString(), columns, rows.mid(0, rowCount), path, false));
            const QImage page = renderedFirstPage(path, 144);
            if (page.isNull())
                QSKIP("pdftoppm is not installed");
            // At two pixels a point: the first body row ends 120 points down, the second 136; each
            // cell's text starts 3 points into its column (36 and 136 points in).
            const auto emojiBox = [](double left, double rowBottom) {
                return QRect(int(left * 2), int((rowBottom - 16) * 2), 10 * 2, 16 * 2);
            };
            QVERIFY2(colouredPixels(page, emojiBox(39, 120)) > 20, "no tick shown");
            QVERIFY2(colouredPixels(page, emojiBox(139, 120)) > 20, "no bell shown");
            QVERIFY2(colouredPixels(page, emojiBox(39, 136)) > 20, "no cross shown");
            // The word beside it is drawn as text, in black, clear of the emoji.
            QCOMPARE(colouredPixels(page, QRect(50 * 2, 104 * 2, 30 * 2, 16 * 2)), 0);
            const QString text = extractedText(path);
            if (text.isNull())
                QSKIP("pdftotext is not installed");
            QVERIFY2(text.contains(u"Done"_s) && text.contains(u"Open"_s) && text.contains(u"NC"_s), qPrintable(text));
            QVERIFY2(wordLeft(path, u"Done"_s) > 48, qPrintable(QString::number(wordLeft(path, u"Done"_s))));

            if (firstPictures < 0)
                firstPictures = pictures(path);
            QVERIFY(firstPictures > 0);
            QCOMPARE(pictures(path), firstPictures); // twenty times the rows, no more pictures
        }
    }

    // The font draws some characters in other forms beside digits and capitals (a raised ")"
    // after "17"); searching and copying from the page must still find every character.
    void extractedTextKeepsEveryCharacter()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"text.pdf"_s);
        const QList<PDFTableExporter::Column> columns {{u"Task"_s, 220}, {u"Notes"_s, 220}};
        const QList<QStringList> rows {{u"Inspect anodes (job 17)"_s, u"Port side (ABC) 4-5"_s},
            {u"Change filters (job 9)"_s, u"[A] {B} 12:30 x/Y"_s}};
        QVERIFY(PDFTableExporter::exportTable(u"History"_s, QString(), columns, rows, path, true));
        const QString text = extractedText(path);
        if (text.isNull())
            QSKIP("pdftotext is not installed");
        for (const QStringList &row : rows) {
            for (const QString &cell : row)
                QVERIFY2(text.contains(cell), qPrintable(cell + u" not in: "_s + text));
        }
    }

    // A long table is painted in runs of pages on several threads and joined: the document must be
    // the one a single thread paints, page for page and word for word, wrapped rows, footers and
    // the pages the caller appends after it included.
    void longTablesPaintedOnSeveralThreadsAreOneDocument()
    {
        const QList<PDFTableExporter::Column> columns {{u"Date"_s, 70, PDFTableExporter::Fit::whole},
            {u"Receipt"_s, 90, PDFTableExporter::Fit::whole}, {u"Task"_s, 260}, {u"Notes"_s, 300}};
        QList<QStringList> rows;
        for (int i = 0; i < 2000; ++i) {
            // Every 50th receipt is too long for any column: it wraps, and its row is taller.
            const QString receipt = i % 50 == 0 ? u"RCPT-%1-"_s.arg(i) + QString(60, u'7') : u"R-%1"_s.arg(i);
            rows.append({u"Mar %1, 2026"_s.arg(i % 28 + 1), receipt,
                u"Replace raw-water impeller on the port main engine (job %1)"_s.arg(i),
                u"Checked belts and hoses; slight glazing on the alternator belt, order a spare (%1) \u2705"_s.arg(i)});
        }
        QTemporaryDir dir;
        QThreadPool *pool = QThreadPool::globalInstance();
        const int poolSize = pool->maxThreadCount();
        const auto write = [&](int threads, const QString &path) {
            pool->setMaxThreadCount(threads);
            const bool written = PDFTableExporter::exportTable(
                u"Service History"_s, u"All vessels"_s, columns, rows, path, true, std::nullopt, nullptr, 2);
            pool->setMaxThreadCount(poolSize);
            return written;
        };
        const QString alone = dir.filePath(u"alone.pdf"_s);
        const QString shared = dir.filePath(u"shared.pdf"_s);
        QVERIFY(write(1, alone));
        QVERIFY(write(4, shared));

        const auto read = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray one = read(alone);
        const QByteArray joined = read(shared);
        QVERIFY(joined.startsWith("%PDF-"));
        const int pages = pdfPageCount(one);
        QVERIFY2(pages >= 64, "too few pages for four runs of pages");
        QCOMPARE(PdfAppend(joined).pageCount(), pages);
        // Each run brought its own fonts.
        QCOMPARE(joined.count("/FontFile2"), 4 * one.count("/FontFile2"));

        const QString words = wordsWithBoxes(shared);
        if (words.isEmpty())
            QSKIP("pdftotext is not installed");
        QCOMPARE(words, wordsWithBoxes(alone));
        QVERIFY(words.contains(u">%1</word>"_s.arg(pages + 2)));
        QCOMPARE(words.count(u">Corvanta</word>"_s), pages);
        QVERIFY(words.contains(u">RCPT-1950-7777"_s));
    }

    void failedWriteIsReportedAndLeavesOldFile()
    {
        QTemporaryDir dir;
        const QList<PDFTableExporter::Column> columns {{u"A"_s, 100}};
        QString error;
        QVERIFY(!PDFTableExporter::exportTable(
            u"T"_s, QString(), columns, makeRows(3, 1), dir.filePath(u"missing/folder/t.pdf"_s), true, {}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(u"missing/folder/t.pdf"_s)));
    }
};

QTEST_MAIN(TestPDFTableExporter)
#include "tst_pdf_table_exporter.moc"
