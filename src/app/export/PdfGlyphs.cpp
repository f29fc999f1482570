#include "app/export/PdfGlyphs.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// Whether a text may hold a character that an emoji font serves. Beside ASCII digits (which the
// text fonts have) those are "©", "®" and code points from "‼" (U+203C) on; the dashes, quotes and
// "…" below it never are.
bool mayHoldEmoji(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x00A9 || u == 0x00AE || u >= 0x203C;
    });
}

// The smallest rectangle holding every pixel of `image` that is not fully transparent.
QRect inkBounds(const QImage &image)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool anyColourRun(const QList<QGlyphRun> &runs)
{
    return std::any_of(
        runs.cbegin(), runs.cend(), [](const QGlyphRun &run) { return PdfGlyphs::hasColourBitmaps(run.rawFont()); });
}

// A PDF viewer finds a glyph's text through the font's character map only, so a glyph that the
// shaper swapped in for a character (Inter's contextual forms: ")" raised after a digit, "(" before
// a capital) has no text, and search and copy lose the character. Where the line is one run in one
// font with one glyph per UTF-16 unit (no ligature, surrogate, fallback font or right-to-left text,
// as in table cells), each such glyph is put back to the character's own glyph at the place the
// shaper gave it: the line keeps its width and kerning, the text layer gets every character. Lines
// of several runs are left as shaped: the layout does not hand their runs over in text order.
void useMappedGlyphs(const QString &text, QList<QGlyphRun> &runs)
{
    if (runs.size() != 1 || runs.front().isRightToLeft())
        return;
    QGlyphRun &run = runs.front();
    QList<quint32> shaped = run.glyphIndexes();
    if (shaped.size() != text.size())
        return;
    const QList<quint32> mapped = run.rawFont().glyphIndexesForString(text);
    if (mapped.size() != shaped.size())
        return;
    bool changed = false;
    for (qsizetype i = 0; i < shaped.size(); ++i) {
        if (shaped[i] != mapped[i] && mapped[i] != 0) {
            shaped[i] = mapped[i];
            changed = true;
        }
    }
    if (changed)
        run.setGlyphIndexes(shaped);
}

} // namespace

ShapedLine shapeLine(
    const QString &text, const QFont &font, QPaintDevice *device, std::optional<Qt::LayoutDirection> direction)
{
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces); // measured as the font's metrics measure a text
    if (direction)
        option.setTextDirection(*direction);
    layout.setTextOption(option);
    layout.setCacheEnabled(true); // the glyphs are read after the layout
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setNumColumns(int(text.size()));
    layout.endLayout();
    if (!line.isValid())
        return {};
    QList<QGlyphRun> runs = layout.glyphRuns();
    useMappedGlyphs(text, runs);
    return ShapedLine {std::move(runs), line.ascent(), line.horizontalAdvance()};
}

PdfGlyphs::PdfGlyphs(QPainter &painter) : m_painter(painter)
{
    // Never coarser than the device itself.
    const int dpi = painter.device() && painter.device()->logicalDpiY() > 0 ? painter.device()->logicalDpiY() : 72;
    m_scale = std::max(1.0, double(pictureDpi) / dpi);
}

bool PdfGlyphs::hasColourBitmaps(const QRawFont &font)
{
    // CBLC locates the colour bitmaps of a CBDT font; sbix holds them in the other format.
    return font.isValid() && (!font.fontTable("CBLC").isEmpty() || !font.fontTable("sbix").isEmpty());
}

bool PdfGlyphs::isColour(const QRawFont &font)
{
    auto found = m_colourFonts.constFind(font);
    if (found == m_colourFonts.constEnd())
        found = m_colourFonts.insert(font, hasColourBitmaps(font));
    return *found;
}

const PdfGlyphs::Picture &PdfGlyphs::picture(const QRawFont &font, quint32 glyph)
{
    const auto key = std::pair {font, glyph};
    auto found = m_pictures.constFind(key);
    if (found != m_pictures.constEnd())
        return *found;

    // The glyph is drawn in the page's own font under a scaled painter; the raster engine scales
    // the glyph's bitmap for it. A copy of the font at a finer size would share the font file's
    // face with the page's font, after which that font no longer keeps the glyph's metrics and
    // decodes its bitmap again for every text shaped. For the same reason the picture's box is
    // taken from the ink drawn, not from the font's glyph metrics.
    const double em = std::max(1.0, font.pixelSize());
    const QPointF origin(em, 2 * em); // room on every side of the glyph
    QImage canvas((QSizeF(4 * em, 3 * em) * m_scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(m_scale, m_scale);
    QGlyphRun one;
    one.setRawFont(font);
    one.setGlyphIndexes({glyph});
    one.setPositions({origin});
    painter.drawGlyphRun(QPointF(), one);
    painter.end();

    Picture made;
    const QRect ink = inkBounds(canvas);
    if (!ink.isEmpty()) {
        made.image = canvas.copy(ink);
        made.box = QRectF(ink.x() / m_scale - origin.x(), ink.y() / m_scale - origin.y(), ink.width() / m_scale,
            ink.height() / m_scale);
    }
    return *m_pictures.insert(key, made);
}

void PdfGlyphs::drawGlyphRun(const QPointF &origin, const QGlyphRun &run)
{
    const QRawFont font = run.rawFont();
    if (!isColour(font)) {
        m_painter.drawGlyphRun(origin, run);
        return;
    }
    // Only the pictures: the PDF engine is never handed these glyphs. Embedding them (when the
    // document ends) loads them unscaled into the font's shared cache, after which every later
    // shaping on a PDF page gives an emoji the width of a space.
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
        const Picture &shown = picture(font, glyphs[i]);
        if (!shown.image.isNull())
            m_painter.drawImage(shown.box.translated(origin + positions[i]), shown.image);
    }
}

void PdfGlyphs::drawLine(const QTextLine &line, const QPointF &position)
{
    for (const QGlyphRun &run : line.glyphRuns())
        drawGlyphRun(position, run);
}

void PdfGlyphs::drawLayout(const QTextLayout &layout, const QPointF &position)
{
    for (const QGlyphRun &run : layout.glyphRuns())
        drawGlyphRun(position, run);
}

void PdfGlyphs::drawText(const QPointF &baseline, const QString &text)
{
    if (!mayHoldEmoji(text)) {
        m_painter.drawText(baseline, text);
        return;
    }
    QTextLayout layout(text, m_painter.font(), m_painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(m_painter.layoutDirection());
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setNumColumns(int(text.size()));
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (!line.isValid() || !anyColourRun(runs)) {
        m_painter.drawText(baseline, text);
        return;
    }
    const QPointF origin = baseline - QPointF(0, line.ascent());
    for (const QGlyphRun &run : runs)
        drawGlyphRun(origin, run);
}

void PdfGlyphs::drawText(const QRectF &rect, int flags, const QString &text)
{
    if (!mayHoldEmoji(text)) {
        m_painter.drawText(rect, flags, text);
        return;
    }
    // Laid out as the painter lays out a text in a box: lines a leading apart, each aligned in the
    // box's width, the block aligned in its height, clipped to the box when it overflows.
    QString laid = text;
    laid.replace(u'\n', (flags & Qt::TextSingleLine) ? QChar(u' ') : QChar(QChar::LineSeparator));
    QTextLayout layout(laid, m_painter.font(), m_painter.device());
    const bool wordWrap = flags & Qt::TextWordWrap;
    const bool anywhere = flags & Qt::TextWrapAnywhere;
    QTextOption option;
    option.setWrapMode(wordWrap ? (anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap)
                                : (anywhere ? QTextOption::WrapAnywhere : QTextOption::NoWrap));
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); // each line is placed below
    option.setTextDirection(m_painter.layoutDirection());
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const double leading = QFontMetricsF(m_painter.font(), m_painter.device()).leading();
    const double lineWidth = (wordWrap || anywhere) ? std::max(0.0, rect.width()) : 1e6;
    double height = -leading;
    double width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        height += leading;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    if (!anyColourRun(layout.glyphRuns())) {
        m_painter.drawText(rect, flags, text);
        return;
    }

    Qt::Alignment horizontal = Qt::Alignment::fromInt(flags & Qt::AlignHorizontal_Mask);
    if (!(horizontal & Qt::AlignAbsolute) && m_painter.layoutDirection() == Qt::RightToLeft) {
        if (horizontal & Qt::AlignLeft)
            horizontal = (horizontal & ~Qt::AlignLeft) | Qt::AlignRight;
        else if (horizontal & Qt::AlignRight)
            horizontal = (horizontal & ~Qt::AlignRight) | Qt::AlignLeft;
    }
    double top = rect.top();
    if (flags & Qt::AlignBottom)
        top = rect.bottom() - height;
    else if (flags & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - height) / 2;

    const bool clip = !(flags & Qt::TextDontClip) && (width > rect.width() || height > rect.height());
    if (clip) {
        m_painter.save();
        m_painter.setClipRect(rect, Qt::IntersectClip);
    }
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        double left = rect.left();
        if (horizontal & Qt::AlignRight)
            left = rect.right() - line.naturalTextWidth();
        else if (horizontal & Qt::AlignHCenter)
            left = rect.left() + (rect.width() - line.naturalTextWidth()) / 2;
        drawLine(line, QPointF(left, top));
    }
    if (clip)
        m_painter.restore();
}
