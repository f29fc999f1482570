#include "app/export/PDFTableExporter.h"

#include "app/export/PdfGlyphs.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// The interface font stands in for the platform's system font; fontconfig falls back to an
// emoji font for characters Inter lacks.
const QString fontFamily = u"Inter"_s;
const QString ellipsis = u"\u2026"_s;

QFont makeFont(double pointSize, QFont::Weight weight)
{
    QFont font(fontFamily);
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    font.setKerning(true);
    return font;
}

QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

// Offsets of the user-perceived character boundaries of `text`, 0 first and text.size() last.
QList<qsizetype> graphemeBoundaries(const QString &text)
{
    QList<qsizetype> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype pos = 0; pos != -1; pos = finder.toNextBoundary())
        bounds.append(pos);
    if (bounds.isEmpty() || bounds.last() != text.size())
        bounds.append(text.size());
    return bounds;
}

void reportWriteError(const QString &description, QString *errorMessage)
{
    const QString line = u"PDFTableExporter write error: "_s + description;
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
    if (errorMessage)
        *errorMessage = description;
}

// The measures and paints of one export, made once and shared by every page.
struct Style {
    QFont title = makeFont(15, QFont::Bold);
    QFont subtitle = makeFont(8, QFont::Normal);
    QFont header = makeFont(8, QFont::Bold);
    QFont cell = makeFont(8.5, QFont::Normal);
    QFont footer = makeFont(7, QFont::Normal);
    QColor headerFill = rgb(0.10, 0.23, 0.36);
    QColor zebraFill = rgb(0.95, 0.97, 0.99);
    QColor rule = rgb(0.80, 0.86, 0.92);
    QColor grey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
};

// A text as it is drawn: cut to its space ("…" included) and shaped, its glyphs placed from the
// top-left corner of its line.
struct ShapedText {
    QString text;
    QList<QGlyphRun> runs;
    double ascent = 0;
    double width = 0;
};

// Cuts and shapes texts in one font on one device, for one export.
//
// The cut must be exactly the one PDFTableExporter::truncate finds, which measures each kept part
// on its own (without the kerning or shaping towards the character after it). Shaping is by far the
// dearest step, so it is spent only where it decides something:
// - each character's own width, measured once per export, gives a close guess of where the cut
//   falls and whether the whole text can fit at all;
// - only the kept parts next to that guess are measured, and their widths are remembered by text,
//   so rows whose texts begin alike (a task title with a job number after it) share them;
// - a text too wide for its space is never shaped whole once a part of it is known to be too wide;
// - every text drawn (a whole text, or a kept part with its "…") is shaped once and drawn from its
//   glyphs, whichever rows and columns show it.
// The guess and the search from it rest on a longer kept part never being narrower than a shorter
// one; texts in joining scripts, where it can be, are searched exactly as truncate() searches.
class TextShaper {
public:
    TextShaper(const QFont &font, QPaintDevice *device)
        : m_font(font), m_device(device), m_metrics(font, device), m_ellipsis(m_metrics.horizontalAdvance(ellipsis))
    {
    }
    double descent() const { return m_metrics.descent(); }

    ShapedText fit(const QString &text, double limit)
    {
        if (text.isEmpty())
            return {};
        const QList<qsizetype> bounds = graphemeBoundaries(text);
        const qsizetype count = bounds.size() - 1; // user-perceived characters
        const auto width = [&](qsizetype k) { return k == count ? measured(text) : measured(text.left(bounds[k])); };
        const double reduced = limit - m_ellipsis;
        const auto fits = [&](qsizetype k) { return reduced >= width(k); };

        if (!growsCharacterByCharacter(text)) {
            // Letters that change shape with their neighbours: a longer part may be narrower, so
            // the cut is searched exactly as truncate() searches it, and measured as it measures.
            if (limit >= width(count))
                return shaped(text);
            qsizetype low = 0;
            qsizetype high = count;
            while (low < high) {
                const qsizetype middle = (low + high + 1) / 2;
                if (fits(middle))
                    low = middle;
                else
                    high = middle - 1;
            }
            return low > 0 ? shaped(text.left(bounds[low]) + ellipsis) : ShapedText {};
        }

        QVarLengthArray<double, 128> guess(count + 1); // guessed widths of the first k characters
        guess[0] = 0;
        for (qsizetype k = 1; k <= count; ++k)
            guess[k] = guess[k - 1] + characterWidth(QStringView(text).sliced(bounds[k - 1], bounds[k] - bounds[k - 1]));
        if (!tooWide(guess, limit, width)) {
            const ShapedText &whole = shaped(text);
            if (limit >= whole.width)
                return whole;
        }
        // The kept part is the longest that fits (0: none); the whole text is known not to. The
        // search starts at the guess and widens its steps until it has the cut between two
        // measured parts, as a rule the two beside the guess.
        const qsizetype start = std::upper_bound(guess.cbegin(), guess.cbegin() + count, reduced) - guess.cbegin() - 1;
        qsizetype low = 0;
        qsizetype high = count;
        if (start <= 0 || fits(start)) {
            low = std::max<qsizetype>(start, 0);
            for (qsizetype step = 1; low + step < high; step *= 2) {
                if (!fits(low + step)) {
                    high = low + step;
                    break;
                }
                low += step;
            }
        } else {
            high = start;
            for (qsizetype step = 1; high - step > low; step *= 2) {
                if (fits(high - step)) {
                    low = high - step;
                    break;
                }
                high -= step;
            }
        }
        while (high - low > 1) {
            const qsizetype middle = (low + high) / 2;
            (fits(middle) ? low : high) = middle;
        }
        return low > 0 ? shaped(text.left(bounds[low]) + ellipsis) : ShapedText {};
    }

    // The cut text of a table cell, shaped once per column and text in one export.
    const ShapedText &cell(qsizetype column, const QString &text, double limit)
    {
        const auto key = std::pair {column, text};
        auto found = m_cells.constFind(key);
        if (found == m_cells.constEnd())
            found = m_cells.insert(key, fit(text, limit));
        return *found;
    }

private:
    // Whether each character added to a part of the text makes it wider: true of the scripts whose
    // letters keep their shape whatever follows (kerning and ligatures shift a part's width by less
    // than a character's), not of joining scripts such as Arabic, whose letters take narrower forms
    // when another is joined to them.
    static bool growsCharacterByCharacter(const QString &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            if (c < 0x0590)
                continue; // Latin, Greek, Cyrillic, Armenian and the common signs
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            }
            switch (QChar::script(c)) {
            case QChar::Script_Common: // emoji among them
            case QChar::Script_Inherited:
            case QChar::Script_Latin:
            case QChar::Script_Greek:
            case QChar::Script_Cyrillic:
            case QChar::Script_Hebrew:
            case QChar::Script_Han:
            case QChar::Script_Hiragana:
            case QChar::Script_Katakana:
                continue;
            default:
                return false;
            }
        }
        return true;
    }

    // Whether a part of the text is known to be wider than `limit` (and so is the whole text). The
    // part measured is the first whose guessed width is clearly over it; a text that may fit is
    // shaped whole instead.
    template<typename Width>
    static bool tooWide(const QVarLengthArray<double, 128> &guess, double limit, const Width &width)
    {
        const qsizetype count = guess.size() - 1;
        const double clearly = limit + 1 + limit / 50; // beyond what kerning over a cell's text adds up to
        const auto over = std::upper_bound(guess.cbegin(), guess.cend(), clearly);
        return over < guess.cbegin() + count && width(over - guess.cbegin()) > limit;
    }

    // A character's width on its own.
    double characterWidth(QStringView character)
    {
        if (character.size() == 1) {
            auto found = m_characterWidths.constFind(character.front().unicode());
            if (found == m_characterWidths.constEnd())
                found = m_characterWidths.insert(character.front().unicode(), m_metrics.horizontalAdvance(character.front()));
            return *found;
        }
        const QString key = character.toString();
        auto found = m_clusterWidths.constFind(key);
        if (found == m_clusterWidths.constEnd())
            found = m_clusterWidths.insert(key, m_metrics.horizontalAdvance(key));
        return *found;
    }

    // A text's width as truncate() measures it.
    double measured(const QString &text)
    {
        auto found = m_widths.constFind(text);
        if (found == m_widths.constEnd())
            found = m_widths.insert(text, m_metrics.horizontalAdvance(text));
        return *found;
    }

    // One unbroken line of the whole text, trailing spaces counted as the metrics count them.
    const ShapedText &shaped(const QString &text)
    {
        auto found = m_shaped.constFind(text);
        if (found != m_shaped.constEnd())
            return *found;
        ShapedLine line = shapeLine(text, m_font, m_device);
        const ShapedText made {text, std::move(line.runs), line.ascent, line.width};
        return *m_shaped.insert(text, made);
    }

    QFont m_font;
    QPaintDevice *m_device;
    QFontMetricsF m_metrics;
    double m_ellipsis;
    QHash<char16_t, double> m_characterWidths;
    QHash<QString, double> m_clusterWidths;
    QHash<QString, double> m_widths;
    QHash<QString, ShapedText> m_shaped;
    QHash<std::pair<qsizetype, QString>, ShapedText> m_cells;
};

// Draws a shaped text whose line box has its lower-left corner at (x, bottom), in page
// coordinates from the top-left corner. Emoji glyphs are drawn as pictures (see PdfGlyphs).
void drawShaped(QPainter &p, PdfGlyphs &glyphs, const TextShaper &shaper, const QColor &color, double x, double bottom,
    const ShapedText &shaped)
{
    if (shaped.runs.isEmpty())
        return;
    p.setPen(color);
    const QPointF origin(x, bottom - shaper.descent() - shaped.ascent);
    for (const QGlyphRun &run : shaped.runs)
        glyphs.drawGlyphRun(origin, run);
}

// The texts of one table row, all in one colour, gathered into one glyph run per font and drawn
// together: the PDF engine's cost is largely per run drawn (a text object, its font and colour
// each time), and a row drawn cell by cell pays it once for every cell. The glyphs and their
// places are the cells' own, and cells never overlap, so the page shows the same.
class RowGlyphs {
public:
    void add(const TextShaper &shaper, double x, double bottom, const ShapedText &shaped)
    {
        const QPointF origin(x, bottom - shaper.descent() - shaped.ascent);
        for (const QGlyphRun &run : shaped.runs) {
            const QRawFont font = run.rawFont();
            auto batch = std::find_if(m_batches.begin(), m_batches.begin() + m_used,
                [&](const Batch &b) { return b.flags == run.flags() && b.font == font; });
            if (batch == m_batches.begin() + m_used) {
                if (m_used == m_batches.size())
                    m_batches.append(Batch {});
                batch = m_batches.begin() + m_used++;
                batch->font = font;
                batch->flags = run.flags();
            }
            batch->glyphs.append(run.glyphIndexes());
            for (const QPointF &position : run.positions())
                batch->positions.append(origin + position);
        }
    }

    void draw(QPainter &p, PdfGlyphs &glyphs, const QColor &color)
    {
        if (m_used == 0)
            return;
        p.setPen(color);
        for (qsizetype i = 0; i < m_used; ++i) {
            Batch &batch = m_batches[i];
            QGlyphRun run;
            run.setRawFont(batch.font);
            run.setFlags(batch.flags);
            run.setGlyphIndexes(batch.glyphs);
            run.setPositions(batch.positions);
            glyphs.drawGlyphRun(QPointF(), run);
            batch.glyphs.clear();
            batch.positions.clear();
        }
        m_used = 0;
    }

private:
    struct Batch {
        QRawFont font;
        QGlyphRun::GlyphRunFlags flags;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    QList<Batch> m_batches; // kept between rows, so their lists keep their room
    qsizetype m_used = 0;
};

} // namespace

double PDFTableExporter::Layout::tableTop(qsizetype index) const
{
    // On the first page the table follows the title block; later pages start it 46 points down.
    return index == 0 ? margin + titleBlockHeight : 46.0;
}

PDFTableExporter::Layout PDFTableExporter::layout(qsizetype rowCount, bool landscape, bool hasPicture)
{
    Layout l;
    l.pageSize = landscape ? QSizeF(792, 612) : QSizeF(612, 792);
    l.titleBlockHeight = hasPicture ? 72 : 50;
    const double usable = l.pageSize.height() - 2 * margin - l.titleBlockHeight - headerRowHeight - footerSpace;
    l.rowsPerPage = std::max(1, int(std::floor(usable / bodyRowHeight)));
    qsizetype first = 0;
    do {
        const qsizetype count = std::min<qsizetype>(l.rowsPerPage, rowCount - first);
        l.pages.append(PageSlice {first, count});
        first += count;
    } while (first < rowCount);
    return l;
}

QString PDFTableExporter::footerText(int pageNumber, int pageCount)
{
    return u"Corvanta  \u00B7  Page %1 of %2"_s.arg(pageNumber).arg(pageCount);
}

QString PDFTableExporter::truncate(
    const QString &text, double limit, const std::function<double(const QString &)> &width)
{
    if (limit >= width(text))
        return text;
    const double reduced = limit - width(ellipsis);
    if (text.isEmpty())
        return QString();
    const QList<qsizetype> bounds = graphemeBoundaries(text);
    qsizetype low = 0;
    qsizetype high = bounds.size() - 1; // number of user-perceived characters
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (reduced >= width(text.left(bounds[mid])))
            low = mid;
        else
            high = mid - 1;
    }
    if (low > 0)
        return text.left(bounds[low]) + ellipsis;
    return QString();
}

QString PDFTableExporter::fit(const QString &text, const QFont &font, double limit)
{
    return TextShaper(font, nullptr).fit(text, limit).text;
}

QString PDFTableExporter::truncate(const QString &text, const QFont &font, double limit)
{
    const QFontMetricsF metrics(font);
    return truncate(text, limit, [&metrics](const QString &t) { return metrics.horizontalAdvance(t); });
}

QRectF PDFTableExporter::pictureCropRect(const QSizeF &pictureSize, const QSizeF &boxSize)
{
    const double pw = pictureSize.width();
    const double ph = pictureSize.height();
    if (pw <= 0 || ph <= 0 || boxSize.width() <= 0 || boxSize.height() <= 0)
        return QRectF(QPointF(0, 0), pictureSize);
    const double a = boxSize.width() / boxSize.height();
    const double p = pw / ph;
    if (p > a) {
        const double w = ph * a;
        return QRectF((pw - w) / 2, 0, w, ph);
    }
    if (p < a) {
        const double h = pw / a;
        return QRectF(0, (ph - h) / 2, pw, h);
    }
    return QRectF(0, 0, pw, ph);
}

void PDFTableExporter::drawPicture(const QImage &picture, QPainter &painter, const QRectF &target)
{
    if (picture.isNull())
        return;
    QPainterPath rounded;
    rounded.addRoundedRect(target, 4, 4);
    painter.save();
    painter.setClipPath(rounded);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setOpacity(1.0);
    painter.drawImage(target, picture, pictureCropRect(picture.size(), target.size()));
    painter.restore();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor outline = QColor::fromRgbF(2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f);
    outline.setAlphaF(0.6f);
    painter.setPen(QPen(outline, 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rounded);
    painter.restore();
}

bool PDFTableExporter::exportTable(const QString &title, const QString &subtitle, const QList<Column> &columns,
    const QList<QStringList> &rows, const QString &destination, bool landscape, const std::optional<QImage> &picture,
    QString *errorMessage, int followingPages)
{
    const bool hasPicture = picture.has_value() && !picture->isNull();
    const Layout geometry = layout(rows.size(), landscape, hasPicture);
    const double W = geometry.pageSize.width();
    const double H = geometry.pageSize.height();
    const int pageCount = int(geometry.pages.size());

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly)) {
            reportWriteError(u"cannot open the in-memory PDF buffer"_s, errorMessage);
            return false;
        }
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one device unit is one point
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
            landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setCreator(QString());
        writer.setTitle(QString());

        QPainter p;
        if (!p.begin(&writer)) {
            reportWriteError(u"cannot start the PDF document"_s, errorMessage);
            return false;
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing);

        const Style style;
        PdfGlyphs glyphs(p);
        TextShaper titleS(style.title, &writer), subtitleS(style.subtitle, &writer), headerS(style.header, &writer),
            cellS(style.cell, &writer), footerS(style.footer, &writer);

        double tableWidth = 0;
        for (const Column &c : columns)
            tableWidth += c.width;
        const QPen rulePen(style.rule, 0.5);
        RowGlyphs rowGlyphs;

        // Headers are cut once; cells once per column and text, however often they repeat.
        QList<ShapedText> headers;
        for (const Column &c : columns)
            headers.append(headerS.fit(c.header, c.width - 2 * cellInset));

        for (int i = 0; i < pageCount; ++i) {
            if (i > 0)
                writer.newPage();
            const double y0 = geometry.tableTop(i); // top of the header band, from the page top
            if (i == 0) {
                drawShaped(p, glyphs, titleS, Qt::black, margin, 52, titleS.fit(title, W - 160));
                drawShaped(p, glyphs, subtitleS, style.grey, margin, 64, subtitleS.fit(subtitle, W - 160));
                if (hasPicture)
                    drawPicture(*picture, p, QRectF(W - 116, 36, 80, 60));
            }
            // Header band and its lower rule.
            p.fillRect(QRectF(margin, y0, tableWidth, headerRowHeight), style.headerFill);
            double x = margin;
            for (qsizetype n = 0; n < columns.size(); ++n) {
                drawShaped(p, glyphs, headerS, Qt::white, x + cellInset, y0 + 13, headers[n]);
                x += columns[n].width;
            }
            const double headerBottom = y0 + headerRowHeight;
            p.setPen(rulePen);
            p.drawLine(QPointF(margin, headerBottom), QPointF(margin + tableWidth, headerBottom));

            const PageSlice slice = geometry.pages[i];
            for (qsizetype k = 0; k < slice.rowCount; ++k) {
                const QStringList &row = rows[slice.firstRow + k];
                const double rowBottom = headerBottom + bodyRowHeight * double(k + 1);
                if (k % 2 == 0)
                    p.fillRect(QRectF(margin, rowBottom - bodyRowHeight, tableWidth, bodyRowHeight), style.zebraFill);
                x = margin;
                for (qsizetype n = 0; n < columns.size(); ++n) {
                    const QString text = n < row.size() ? row[n] : QString();
                    rowGlyphs.add(cellS, x + cellInset, rowBottom - 4, cellS.cell(n, text, columns[n].width - 2 * cellInset));
                    x += columns[n].width;
                }
                rowGlyphs.draw(p, glyphs, Qt::black);
                p.setPen(rulePen);
                p.drawLine(QPointF(margin, rowBottom), QPointF(margin + tableWidth, rowBottom));
            }
            drawShaped(p, glyphs, footerS, style.grey, margin, H - 32,
                footerS.fit(footerText(i + 1, pageCount + std::max(followingPages, 0)),
                    std::numeric_limits<double>::infinity()));
        }
        if (!p.end()) {
            reportWriteError(u"cannot finish the PDF document"_s, errorMessage);
            return false;
        }
    }

    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly)) {
        reportWriteError(file.errorString(), errorMessage);
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        reportWriteError(reason, errorMessage);
        return false;
    }
    if (!file.commit()) {
        reportWriteError(file.errorString(), errorMessage);
        return false;
    }
    return true;
}
