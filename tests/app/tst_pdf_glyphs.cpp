/*
 * Draws text through PdfGlyphs into one-page PDFs and judges the written file from outside, as a
 * rendered picture and as extracted text. Most checks are fed by data rows that each carry a Draw
 * function, so one test body covers the different ways of drawing. writePage() sets up the page
 * for all of them at one unit a point, which lets expected places be given in points and scaled to
 * the rendered pixels. Where a helper returns nothing because its tool is absent, the test is
 * skipped.
 */
#include "app/export/PdfGlyphs.h"

#include "PdfPages.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

using Draw = std::function<void(PdfGlyphs &, QPainter &)>;

// The size is in pixels because a pixel is a point at the 72 units an inch that writePage() sets;
// a size in points would depend on the resolution of the device.
QFont textFont()
{
    QFont font(u"Inter"_s);
    font.setPixelSize(12);
    return font;
}

// A US-Letter page at one unit a point, drawn by `draw` in Inter 12 in black.
bool writePage(const QString &path, const Draw &draw)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    // Without margins the painter's origin is the corner of the paper, so a place drawn at is the
    // same place in the rendered page.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // Font and pen are set after begin(), which resets the painter's state. The rows read the font
    // back through p.font().
    painter.setFont(textFont());
    // Black text leaves the emoji as the only coloured pixels, which the count over the whole page
    // relies on.
    painter.setPen(Qt::black);
    PdfGlyphs glyphs(painter);
    draw(glyphs, painter);
    // The file is complete only once the painter has ended, so this must come before any tool
    // reads it.
    return painter.end();
}

} // namespace

class TestPdfGlyphs : public QObject {
    Q_OBJECT
private slots:
    // Every way of drawing puts the "❌" at the same place, 100 points in, its line's top 100
    // points down, in colour, and keeps the word after it as text.
    void emojiShowWhereverDrawn_data()
    {
        QTest::addColumn<Draw>("draw");
        QTest::addColumn<QRect>("emoji"); // points
        const QString text = u"\u274C Failed check"_s;
        // This overload takes a baseline, so the font's ascent is added to bring the top of the
        // line to 100.
        QTest::newRow("text at a baseline") << Draw([text](PdfGlyphs &g, QPainter &p) {
            g.drawText(QPointF(100, 100 + QFontMetricsF(p.font(), p.device()).ascent()), text);
        }) << QRect(100, 100, 14, 16);
        QTest::newRow("text wrapped in a box") << Draw([text](PdfGlyphs &g, QPainter &) {
            g.drawText(QRectF(100, 100, 60, 200), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        }) << QRect(100, 100, 14, 16);
        // The box ends at 114, so an emoji 14 points wide starts at 100. Its middle is 80 + 56 / 2
        // = 108, the middle of a 16-point line whose top is at 100.
        QTest::newRow("text right-aligned, centred in height") << Draw([](PdfGlyphs &g, QPainter &) {
            g.drawText(QRectF(0, 80, 114, 56), Qt::AlignRight | Qt::AlignVCenter, u"Failed \u274C"_s);
        }) << QRect(100, 100, 14, 16);
        QTest::newRow("laid-out text") << Draw([text](PdfGlyphs &g, QPainter &p) {
            QTextLayout layout(text, p.font(), p.device());
            layout.beginLayout();
            layout.createLine().setLineWidth(400);
            layout.endLayout();
            g.drawLayout(layout, QPointF(100, 100));
        }) << QRect(100, 100, 14, 16);
        // The second line of a layout: its own place in the layout counts, as QTextLine::draw's does.
        const auto twoLines = [](QTextLayout &layout) {
            // U+2028 breaks the line inside the layout, so the emoji opens the second line
            // whatever the widths.
            layout.setText(u"Failed check\u2028\u274C"_s);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
                line.setLineWidth(400);
            layout.endLayout();
        };
        QTest::newRow("second line drawn at its own top") << Draw([twoLines](PdfGlyphs &g, QPainter &p) {
            QTextLayout layout(QString(), p.font(), p.device());
            twoLines(layout);
            const QTextLine second = layout.lineAt(1);
            g.drawLine(layout, layout.lineAt(0), QPointF(100, 80));
            // The line's own y is added when it is drawn, so it is taken off here: with a y of 15
            // the point is 85, and 85 + 15 puts the top at 100.
            g.drawLine(layout, second, QPointF(100, 100 - second.y()));
        }) << QRect(100, 100, 14, 16);
        QTest::newRow("laid-out text on two lines") << Draw([twoLines](PdfGlyphs &g, QPainter &p) {
            QTextLayout layout(QString(), p.font(), p.device());
            twoLines(layout);
            // Moves the whole layout up by the second line's y, which puts the first line above
            // 100 and the emoji's line at it.
            g.drawLayout(layout, QPointF(100, 100 - layout.lineAt(1).y()));
        }) << QRect(100, 100, 14, 16);
    }

    void emojiShowWhereverDrawn()
    {
        QFETCH(Draw, draw);
        QFETCH(QRect, emoji);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"page.pdf"_s);
        QVERIFY(writePage(path, draw));
        const QImage page = renderedFirstPage(path, 144);
        if (page.isNull())
            QSKIP("pdftoppm is not installed");
        // 144 dots an inch make two pixels a point: the box at 100, 100 of 14 by 16 points becomes
        // 200, 200 of 28 by 32 pixels.
        const QRect pixels(emoji.topLeft() * 2, emoji.size() * 2);
        // A low bar among the box's 896 pixels: it asks for colour, not for a certain picture of
        // the emoji.
        QVERIFY2(colouredPixels(page, pixels) > 30, "no emoji where expected");
        QCOMPARE(colouredPixels(page, page.rect()), colouredPixels(page, pixels)); // and nowhere else
        const QString text = extractedText(path);
        if (text.isNull())
            QSKIP("pdftotext is not installed");
        // "Failed" is the one word that all rows draw, and a single word cannot be parted by the
        // wrapping.
        QVERIFY2(text.contains(u"Failed"_s), qPrintable(text));
    }

    // Inter's contextual forms (the raised ":" between digits, the dashes and brackets beside
    // capitals, "×" for an "x" between digits) are glyphs no viewer can read back: every way of
    // drawing puts each character's own glyph on the page, so the text layer holds what was drawn.
    void textLayerHoldsEveryCharacter_data()
    {
        QTest::addColumn<Draw>("draw");
        const QString text = u"11:30\u201314:45 2040N10/MA-0042 (A-B) [X] 1x2 A \u2192 B \u2014 Zo\u00E9"_s;
        QTest::newRow("text at a baseline")
            << Draw([text](PdfGlyphs &g, QPainter &) { g.drawText(QPointF(40, 100), text); });
        QTest::newRow("text in a box") << Draw([text](PdfGlyphs &g, QPainter &) {
            g.drawText(QRectF(40, 100, 500, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        });
        QTest::newRow("laid-out text") << Draw([text](PdfGlyphs &g, QPainter &p) {
            QTextLayout layout(text, p.font(), p.device());
            layout.beginLayout();
            layout.createLine().setLineWidth(500);
            layout.endLayout();
            g.drawLayout(layout, QPointF(40, 100));
        });
        QTest::newRow("shaped line") << Draw([text](PdfGlyphs &g, QPainter &p) {
            // All runs are drawn from the same point, as their glyph positions count from the
            // start of the line and not of the run.
            for (const QGlyphRun &run : shapeLine(text, p.font(), p.device()).runs)
                g.drawGlyphRun(QPointF(40, 100), run);
        });
        QTest::newRow("with an emoji: several runs") << Draw([text](PdfGlyphs &g, QPainter &) {
            // The emoji goes last so that the text before it can still be checked as the start of
            // what is extracted.
            g.drawText(QPointF(40, 100), text + u" \u2705"_s);
        });
    }

    void textLayerHoldsEveryCharacter()
    {
        QFETCH(Draw, draw);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"page.pdf"_s);
        QVERIFY(writePage(path, draw));
        const QString text = extractedText(path);
        if (text.isNull())
            QSKIP("pdftotext is not installed");
        // simplified() turns line ends and repeated spaces into single spaces, so a text broken
        // over lines in the box still compares equal.
        QVERIFY2(text.simplified().startsWith(u"11:30\u201314:45 2040N10/MA-0042 (A-B) [X] 1x2 A \u2192 B \u2014 Zo\u00E9"_s),
            qPrintable(text));
    }

    // Texts without emoji or contextual forms come out as the painter draws them: the glyphs are
    // laid out as the painter lays out a text at a point or in a box.
    void plainTextIsTheTextDrawn()
    {
        QTemporaryDir dir;
        const auto pageOf = [&](const QString &name, const Draw &draw) {
            const QString path = dir.filePath(name);
            return writePage(path, draw) ? renderedFirstPage(path, 72) : QImage();
        };
        const QString text = u"Caf\u00E9 \u2014 \u201Cready\u201D, \u00A9 2026"_s;
        const QImage painted = pageOf(u"painted.pdf"_s, [&](PdfGlyphs &, QPainter &p) {
            p.drawText(QPointF(50, 60), text);
            // The narrow box makes the text wrap, so line breaks, line spacing and the right edge
            // of each line are compared too.
            p.drawText(QRectF(50, 80, 80, 100), Qt::TextWordWrap | Qt::AlignRight, text);
        });
        if (painted.isNull())
            QSKIP("pdftoppm is not installed");
        const QImage throughGlyphs = pageOf(u"glyphs.pdf"_s, [&](PdfGlyphs &g, QPainter &) {
            g.drawText(QPointF(50, 60), text);
            g.drawText(QRectF(50, 80, 80, 100), Qt::TextWordWrap | Qt::AlignRight, text);
        });
        // The images are compared pixel by pixel, so even a small shift of a glyph that changes
        // its smoothed edges fails here.
        QCOMPARE(throughGlyphs, painted);
    }

    void colourBitmapFontsAreRecognised()
    {
        QFont emoji(u"Noto Color Emoji"_s);
        emoji.setPixelSize(12);
        const QRawFont colour = QRawFont::fromFont(emoji);
        // Qt puts another font in place of a missing one, so the family that was really found is
        // checked, not the one asked for.
        if (!colour.familyName().contains(u"Emoji"_s))
            QSKIP("Noto Color Emoji is not installed");
        QVERIFY(PdfGlyphs::hasColourBitmaps(colour));
        QVERIFY(!PdfGlyphs::hasColourBitmaps(QRawFont::fromFont(textFont())));
        // A default QRawFont is invalid and has no font tables to look in; the answer for it must
        // be a plain no.
        QVERIFY(!PdfGlyphs::hasColourBitmaps(QRawFont()));
    }
};

QTEST_MAIN(TestPdfGlyphs)
#include "tst_pdf_glyphs.moc"
