#include "app/export/PdfGlyphs.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QMap>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace {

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

// Glyphs of a run to put back, by their index in the run: each with the glyphs of the characters
// it stands for.
using GlyphSwaps = QMap<qsizetype, QList<quint32>>;

// Puts the swapped glyphs in place, each replacement at the place the shaper gave the glyph it
// replaces and the ones after it (a ligature's letters) by their advances. In a left-to-right run
// the glyphs after a replacement move by the difference in advance, so that nothing overlaps and
// no gap opens ("x" is narrower than the "×" Inter puts between digits). Returns how far that moved
// the run's end.
double putBack(QGlyphRun &run, const GlyphSwaps &swaps)
{
    if (swaps.isEmpty())
        return 0;
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const bool shift = !run.isRightToLeft();
    QList<quint32> laid;
    QList<QPointF> places;
    laid.reserve(glyphs.size());
    places.reserve(glyphs.size());
    double moved = 0;
    for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
        const QPointF at = positions[g] + QPointF(moved, 0);
        const auto swap = swaps.constFind(g);
        if (swap == swaps.constEnd()) {
            laid.append(glyphs[g]);
            places.append(at);
            continue;
        }
        const QList<QPointF> advances = font.advancesForGlyphIndexes(*swap);
        double x = 0;
        for (qsizetype k = 0; k < swap->size(); ++k) {
            laid.append(swap->at(k));
            places.append(at + QPointF(shift ? x : 0, 0));
            x += k < advances.size() ? advances[k].x() : 0;
        }
        if (shift) {
            const QList<QPointF> own = font.advancesForGlyphIndexes(QList<quint32> {glyphs[g]});
            moved += x - (own.isEmpty() ? 0 : own.front().x());
        }
    }
    run.setGlyphIndexes(laid);
    run.setPositions(places);
    return moved;
}

// A PDF viewer finds a glyph's text through the font's character map only, so a glyph that the
// shaper swapped in for a character has no text, and search and copy lose the character. Inter's
// contextual forms do this to the signs of times, dates and part numbers: ":" between digits or
// capitals, "-" "–" "—" "→" "×" "+" "@" and brackets beside digits or capitals, an "x" between
// digits; a font's ligatures ("fi") do it to letters. Each such glyph is put back to the glyphs of
// its characters, so that the text layer gets every character.
//
// Where the line is one run in one font with one glyph per UTF-16 unit (no ligature, surrogate,
// fallback font or right-to-left text: nearly every line), the glyphs pair with the characters in
// order.
bool useMappedGlyphs(QStringView text, QList<QGlyphRun> &runs, double &moved)
{
    if (runs.size() != 1 || runs.front().isRightToLeft())
        return false;
    QGlyphRun &run = runs.front();
    const QList<quint32> shaped = run.glyphIndexes();
    if (shaped.size() != text.size())
        return false;
    const QList<quint32> mapped = run.rawFont().glyphIndexesForString(text.toString());
    if (mapped.size() != shaped.size())
        return false;
    GlyphSwaps swaps;
    for (qsizetype i = 0; i < shaped.size(); ++i)
        if (shaped[i] != mapped[i] && mapped[i] != 0)
            swaps.insert(i, {mapped[i]});
    moved += putBack(run, swaps);
    return true;
}

// Any other line: each character's glyph is found through the layout (the glyphs it gives for
// that character alone); characters that share one glyph are a ligature. A single glyph that is
// not the mapped glyph of its character, or of each of a ligature's characters, is put back.
// Clusters of several glyphs (marks) are left as shaped.
void useMappedGlyphs(const QTextLine &line, QStringView text, QList<QGlyphRun> &runs, double &moved)
{
    struct Cluster {
        QRawFont font;
        QPointF position;
        quint32 glyph = 0;
        QString characters;
    };
    QList<Cluster> clusters;
    const int start = line.textStart();
    const int end = std::min<int>(start + line.textLength(), int(text.size()));
    for (int i = start; i < end;) {
        const int length = text[i].isHighSurrogate() && i + 1 < end && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView character = text.sliced(i, length);
        i += length;
        if (character.front().isSpace())
            continue;
        const QList<QGlyphRun> own = line.glyphRuns(i - length, length);
        if (own.size() != 1 || own.front().glyphIndexes().size() != 1)
            continue;
        const QGlyphRun &run = own.front();
        const Cluster cluster {run.rawFont(), run.positions().front(), run.glyphIndexes().front(), QString()};
        if (!clusters.isEmpty() && clusters.last().glyph == cluster.glyph
            && clusters.last().position == cluster.position && clusters.last().font == cluster.font) {
            clusters.last().characters += character;
            continue;
        }
        clusters.append(cluster);
        clusters.last().characters = character.toString();
    }
    for (QGlyphRun &run : runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        GlyphSwaps swaps;
        for (const Cluster &cluster : std::as_const(clusters)) {
            if (!(run.rawFont() == cluster.font))
                continue;
            const QList<quint32> mapped = cluster.font.glyphIndexesForString(cluster.characters);
            if (mapped.isEmpty() || mapped.contains(0u) || (mapped.size() == 1 && mapped.front() == cluster.glyph))
                continue;
            for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
                if (glyphs[g] == cluster.glyph && positions[g] == cluster.position) {
                    swaps.insert(g, mapped);
                    break;
                }
            }
        }
        moved += putBack(run, swaps);
    }
}

// The glyph runs of a laid-out line, each character drawn with its own glyph; `moved` gets how far
// that moved the glyphs' end.
QList<QGlyphRun> mappedRuns(const QTextLine &line, const QString &layoutText, double *moved = nullptr)
{
    QList<QGlyphRun> runs = line.glyphRuns();
    const qsizetype start = std::clamp<qsizetype>(line.textStart(), 0, layoutText.size());
    const qsizetype length = std::clamp<qsizetype>(line.textLength(), 0, layoutText.size() - start);
    const QStringView text = QStringView(layoutText).sliced(start, length);
    double shift = 0;
    if (!useMappedGlyphs(text, runs, shift))
        useMappedGlyphs(line, layoutText, runs, shift);
    if (moved)
        *moved = shift;
    return runs;
}

struct Observing {
    std::mutex mutex;
    PdfGlyphs::TextObserver observer;
    std::atomic<bool> on {false};
};

Observing &observing()
{
    static Observing instance;
    return instance;
}

} // namespace

void PdfGlyphs::setTextObserver(TextObserver observer)
{
    Observing &o = observing();
    const std::lock_guard lock(o.mutex);
    o.on = bool(observer);
    o.observer = std::move(observer);
}

void PdfGlyphs::observe(const QString &text)
{
    Observing &o = observing();
    if (!o.on.load(std::memory_order_relaxed))
        return;
    const std::lock_guard lock(o.mutex);
    if (o.observer)
        o.observer(text);
}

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
    ShapedLine shaped {{}, line.ascent(), line.horizontalAdvance()};
    shaped.runs = mappedRuns(line, text, &shaped.moved);
    return shaped;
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

void PdfGlyphs::drawLine(const QTextLayout &layout, const QTextLine &line, const QPointF &position)
{
    observe(layout.text().mid(line.textStart(), line.textLength()));
    for (const QGlyphRun &run : mappedRuns(line, layout.text()))
        drawGlyphRun(position, run);
}

void PdfGlyphs::drawLayout(const QTextLayout &layout, const QPointF &position)
{
    for (int i = 0; i < layout.lineCount(); ++i)
        drawLine(layout, layout.lineAt(i), position);
}

void PdfGlyphs::drawText(const QPointF &baseline, const QString &text)
{
    if (text.isEmpty())
        return;
    // Laid out as the painter lays out a text at a point: one line, from the point in the
    // painter's direction.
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
    if (line.isValid())
        drawLine(layout, line, baseline - QPointF(0, line.ascent()));
}

void PdfGlyphs::drawText(const QRectF &rect, int flags, const QString &text)
{
    if (text.isEmpty())
        return;
    // Laid out as the painter lays out a text in a box: lines a leading apart (each on a whole
    // unit), each aligned in the box's width, the block aligned in its height, clipped to the box
    // when it overflows.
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
    if (!wordWrap && !anywhere)
        option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const double leading = QFontMetricsF(m_painter.font(), m_painter.device()).leading();
    const double lineWidth = (wordWrap || anywhere) ? std::max(0.0, rect.width()) : double(0x01000000);
    double height = -leading;
    double width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        height += leading;
        height = std::ceil(height);
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();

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
        drawLine(layout, line, QPointF(left, top));
    }
    if (clip)
        m_painter.restore();
}
