#pragma once

#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRawFont>
#include <QRectF>

#include <functional>
#include <optional>
#include <utility>

class QFont;
class QPaintDevice;
class QPainter;
class QPointF;
class QString;
class QTextLayout;
class QTextLine;

// Draws shaped text on a PDF page so that the page's text layer holds every character drawn and
// glyphs of colour bitmap fonts show.
//
// A viewer reads a glyph's text from the font's character map, which the glyphs that a font's
// contextual forms swap in are missing from (Inter's ":" between digits, "-" beside capitals):
// every text is drawn with each character's own glyph, at the place the shaper gave it.
//
// Emoji such as "✅" come from a colour bitmap font (Noto Color Emoji): the PDF engine embeds their
// glyphs, but the font has no outlines to draw them with, so every viewer shows a blank where they
// stand. Here each such glyph is drawn as a picture, rendered by the raster engine (which draws
// colour glyphs) at print resolution and placed where the glyph stands. Runs in other fonts are
// drawn as text, so the words beside an emoji stay selectable and searchable.
//
// One instance serves one document through one painter: each glyph is rendered once per font and
// size, and its one picture is reused, so the PDF holds it once however often it is drawn.
// One text shaped as a single unbroken line, trailing spaces counted as QFontMetricsF counts
// them: its glyph runs (drawn with PdfGlyphs::drawGlyphRun from the line's top-left corner), the
// line's ascent and its advance. Shaping is the dear part of drawing a text: writers that draw the
// same text many times shape it once with this and keep the result.
struct ShapedLine {
    QList<QGlyphRun> runs;
    double ascent = 0; // from the line's top to its baseline
    double width = 0;
    // How far the glyphs put back in place of the font's contextual forms moved the end of the
    // glyphs from `width` (0 but where a form of another width was put back: an "x" between
    // digits).
    double moved = 0;
};
// Without a direction the text takes the layout's own default.
ShapedLine shapeLine(const QString &text, const QFont &font, QPaintDevice *device,
    std::optional<Qt::LayoutDirection> direction = std::nullopt);

class PdfGlyphs {
public:
    explicit PdfGlyphs(QPainter &painter);

    // As QPainter::drawGlyphRun.
    void drawGlyphRun(const QPointF &origin, const QGlyphRun &run);
    // As QTextLine::draw (a line of `layout`) and QTextLayout::draw (plain text, no formats or
    // selections).
    void drawLine(const QTextLayout &layout, const QTextLine &line, const QPointF &position);
    void drawLayout(const QTextLayout &layout, const QPointF &position);
    // As QPainter::drawText, in the painter's font and pen, laid out as the painter lays it out.
    void drawText(const QPointF &baseline, const QString &text);
    void drawText(const QRectF &rect, int flags, const QString &text);

    // Every text drawn by any instance (a line at a time for laid-out texts; writers that draw
    // shaped lines hand theirs to observe()) is handed to `observer` as well, on the drawing
    // thread, so a check can hold a page's text layer against what was drawn; an empty observer
    // (the default) ends it.
    using TextObserver = std::function<void(const QString &text)>;
    static void setTextObserver(TextObserver observer);
    static void observe(const QString &text);

    // Whether glyphs of `font` have no outlines but colour bitmaps (what the PDF engine cannot draw).
    static bool hasColourBitmaps(const QRawFont &font);

    // Dots per inch of the glyph pictures: fine enough for print.
    static constexpr int pictureDpi = 300;

private:
    struct Picture {
        QImage image; // null for a glyph without ink
        QRectF box; // where it goes, from the glyph's origin, in device units
    };

    bool isColour(const QRawFont &font);
    const Picture &picture(const QRawFont &font, quint32 glyph);

    QPainter &m_painter;
    double m_scale; // picture pixels per device unit
    QHash<QRawFont, bool> m_colourFonts;
    QHash<std::pair<QRawFont, quint32>, Picture> m_pictures;
};
