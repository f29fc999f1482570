#include "app/export/PDFTableExporter.h"

#include "app/export/PdfAppend.h"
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
#include <QThreadPool>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <numeric>
#include <vector>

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
    // Below the combining marks every character stands alone, but for a carriage return before a
    // line feed.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x0300 && c != u'\r'; })) {
        bounds.resize(text.size() + 1);
        std::iota(bounds.begin(), bounds.end(), qsizetype(0));
        return bounds;
    }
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
// top-left corner of its line. A text shaped in parts (see TextShaper::wordBreaks) holds its parts
// instead of runs, one after the other on one baseline; they belong to the TextShaper that made
// them.
struct ShapedText {
    QString text;
    QList<QGlyphRun> runs;
    QList<const ShapedText *> parts;
    double ascent = 0;
    double width = 0;
    bool moved = false; // whether the glyphs put back for the font's forms end elsewhere than `width`
    bool isBlank() const { return runs.isEmpty() && parts.isEmpty(); }
};

// Each glyph run of a shaped text with the offset of its part from the text's line: `run(run,
// offset)`, where the run's glyph i stands at offset + run.positions()[i].
template <typename Run>
void forEachRun(const ShapedText &shaped, const Run &run)
{
    if (shaped.parts.isEmpty()) {
        for (const QGlyphRun &r : shaped.runs)
            run(r, QPointF());
        return;
    }
    double x = 0;
    for (const ShapedText *part : shaped.parts) {
        const QPointF offset(x, shaped.ascent - part->ascent);
        for (const QGlyphRun &r : part->runs)
            run(r, offset);
        x += part->width;
    }
}

template <std::size_t size>
std::array<double, size> filledWithNaN()
{
    std::array<double, size> values;
    values.fill(std::numeric_limits<double>::quiet_NaN());
    return values;
}

// A cell as it is drawn: its first line and, for a whole text wrapped in its column, the lines
// under it.
struct CellLines {
    ShapedText first;
    QList<ShapedText> more;
};

// The lines of a cell where a TextShaper keeps them: valid until it makes the next cell.
struct CellView {
    const ShapedText *first;
    const QList<ShapedText> *more;
    int count() const { return 1 + int(more->size()); }
};

// What kerning and shaping can add to a text beyond its characters' own widths added up.
double kerningAllowance(double width)
{
    return 1 + width / 50;
}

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
        : m_font(device ? QFont(font, device) : font), m_device(device), m_metrics(font, device),
          m_ellipsis(m_metrics.horizontalAdvance(ellipsis)), m_tab(m_metrics.horizontalAdvance(u"\t"_s)),
          m_raw(QRawFont::fromFont(font)), m_knownForms(m_raw.familyName() == fontFamily)
    {
        m_commonInFont.fill(-1);
    }
    double descent() const { return m_metrics.descent(); }

    ShapedText fit(const QString &text, double limit)
    {
        if (text.isEmpty())
            return {};
        if (bound(text) <= limit)
            return shaped(text);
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
            guess[k]
                = guess[k - 1] + characterWidth(QStringView(text).sliced(bounds[k - 1], bounds[k] - bounds[k - 1]));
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

    // A width the text's line does not pass: its characters' own widths added up (a tab as the
    // full distance to a tab stop), with what kerning can add to them. Texts whose characters do
    // not add up so (joining scripts) are measured whole.
    double bound(const QString &text)
    {
        double sum = 0;
        bool checked = false; // whether the text's scripts were found to add up
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c < commonCharacters) {
                sum += c == u'\t' ? m_tab : commonWidth(c);
                continue;
            }
            if (!checked) {
                if (!growsCharacterByCharacter(text))
                    return measured(text);
                checked = true;
            }
            const qsizetype length
                = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
            sum += characterWidth(QStringView(text).sliced(i, length));
            i += length - 1;
        }
        return sum > 0 ? sum + kerningAllowance(sum) : 0;
    }

    // A table cell as it is drawn in a column `limit` points wide (insets taken off): a text that
    // surely fits as it is shaped, else made once per column and text in one export: a text
    // column's text cut to fit, a whole column's text whole, wrapped at word boundaries (or
    // anywhere in a word wider than the column) where it is wider.
    // A wrapped text column's cell holds at most `mostLines` lines (about a page): the last one
    // kept ends with "…" when the text goes on.
    CellView cell(qsizetype column, const QString &text, double limit, PDFTableExporter::Fit fitting,
        int mostLines = std::numeric_limits<int>::max())
    {
        static const CellLines none;
        if (text.isEmpty())
            return {&none.first, &none.more};
        if (bound(text) <= limit)
            return {&shaped(text), &none.more};
        const auto key = std::pair {column, text};
        auto found = m_cells.constFind(key);
        if (found == m_cells.constEnd()) {
            CellLines made;
            switch (fitting) {
            case PDFTableExporter::Fit::text: made = {fit(text, limit), {}}; break;
            case PDFTableExporter::Fit::whole: made = whole(text, limit); break;
            case PDFTableExporter::Fit::wrap: made = wrapped(text, limit, mostLines); break;
            }
            found = m_cells.insert(key, std::move(made));
        }
        return {&found->first, &found->more};
    }

private:
    CellLines wrapped(const QString &text, double limit, int mostLines)
    {
        CellLines lines = whole(text, limit);
        if (lines.more.size() < mostLines)
            return lines;
        // The rest of the text after the last line kept, cut there with "…".
        lines.more.resize(std::max(mostLines - 1, 0));
        QString kept = lines.first.text;
        for (const ShapedText &line : std::as_const(lines.more))
            kept += line.text;
        const QString simplified = QString(text).replace(u'\n', u' ');
        qsizetype at = 0;
        for (const QChar c : std::as_const(kept)) { // where the kept lines end in the text
            while (at < simplified.size() && simplified[at] != c)
                ++at;
            ++at;
        }
        const ShapedText last = fit(simplified.mid(at).trimmed() + ellipsis, limit);
        if (mostLines <= 1)
            lines.first = last;
        else
            lines.more.append(last);
        return lines;
    }

    CellLines whole(const QString &text, double limit)
    {
        const ShapedText &line = shaped(text);
        if (line.width <= limit)
            return {line, {}};
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QList<ShapedText> lines;
        for (const QString &paragraph : text.split(u'\n')) {
            QTextLayout layout(paragraph, m_font, m_device);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine())
                l.setLineWidth(std::max(limit, 1.0));
            layout.endLayout();
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QTextLine l = layout.lineAt(i);
                lines.append(shaped(paragraph.mid(l.textStart(), l.textLength()).trimmed()));
            }
        }
        if (lines.isEmpty())
            return {};
        CellLines result {lines.takeFirst(), std::move(lines)};
        return result;
    }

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
            case QChar::Script_Katakana: continue;
            default: return false;
            }
        }
        return true;
    }

    // Whether a part of the text is known to be wider than `limit` (and so is the whole text). The
    // part measured is the first whose guessed width is clearly over it; a text that may fit is
    // shaped whole instead.
    template <typename Width>
    static bool tooWide(const QVarLengthArray<double, 128> &guess, double limit, const Width &width)
    {
        const qsizetype count = guess.size() - 1;
        const double clearly = limit + kerningAllowance(limit); // beyond what kerning over a cell's text adds up to
        const auto over = std::upper_bound(guess.cbegin(), guess.cend(), clearly);
        return over < guess.cbegin() + count && width(over - guess.cbegin()) > limit;
    }

    double commonWidth(char16_t c)
    {
        double &width = m_commonWidths[c];
        if (std::isnan(width))
            width = m_metrics.horizontalAdvance(QChar(c));
        return width;
    }

    // A character's width on its own.
    double characterWidth(QStringView character)
    {
        if (character.size() == 1) {
            const char16_t c = character.front().unicode();
            if (c < commonCharacters)
                return commonWidth(c);
            auto found = m_characterWidths.constFind(c);
            if (found == m_characterWidths.constEnd())
                found = m_characterWidths.insert(c, m_metrics.horizontalAdvance(character.front()));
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
        if (found != m_widths.constEnd())
            return *found;
        const WordBreaks breaks = wordBreaks(text);
        double width = 0;
        if (breaks.isEmpty()) {
            width = m_metrics.horizontalAdvance(text);
        } else {
            for (qsizetype w = 0; w <= breaks.size(); ++w)
                width += measured(word(text, breaks, w));
        }
        return *m_widths.insert(text, width);
    }

    // One unbroken line of the whole text, trailing spaces counted as the metrics count them. A
    // text that parts is put together from its parts, each shaped once; it is not kept itself (a
    // table's texts seldom repeat whole where they differ by a number), so what is returned for it
    // is valid until the next text is shaped.
    const ShapedText &shaped(const QString &text)
    {
        const WordBreaks breaks = wordBreaks(text);
        if (breaks.isEmpty())
            return part(text, &text);
        ShapedText &made = m_composed;
        made.text = text;
        made.parts.clear();
        made.ascent = 0;
        made.width = 0;
        for (qsizetype w = 0; w <= breaks.size(); ++w) {
            const qsizetype from = w == 0 ? 0 : breaks[w - 1];
            const qsizetype to = w == breaks.size() ? text.size() : breaks[w];
            const ShapedText &word = part(QStringView(text).sliced(from, to - from));
            // The glyphs after a form put back move with it, those of the next part as well.
            if (word.moved && w < breaks.size())
                return part(text, &text);
            made.parts.append(&word);
            made.ascent = std::max(made.ascent, word.ascent);
            made.width += word.width;
        }
        return made;
    }

    // Where a text can be shaped in parts that shape exactly as the whole text does: after a run of
    // spaces between two characters of the font that neither its kerning nor its contextual forms
    // reach across. The interface font's reach across a space only to turn an "x" beside a figure
    // into a multiplication sign; other fonts are trusted only between two letters. A character
    // the font lacks comes from a fallback font, which moves the space beside it, so no text is
    // parted there. Cells repeat their words far more often than their whole texts (a task title
    // with a job number after it parts into its words and the number), and shaping is the dearest
    // step, so each word is shaped once. Control characters stay in the first part (a tab's width
    // depends on where it stands, which the first part keeps); right-to-left text and letters that
    // join are shaped whole.
    using WordBreaks = QVarLengthArray<qsizetype, 16>; // offsets of the words after the first
    WordBreaks wordBreaks(const QString &text)
    {
        WordBreaks breaks;
        bool checked = false; // whether the text's scripts were found to allow it
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            const QChar c = text[i];
            if (c.unicode() < 0x20) {
                breaks.clear();
                continue;
            }
            if (c.unicode() >= 0x0590 && !checked) {
                if (!growsCharacterByCharacter(text) || hasRightToLeft(text))
                    return {};
                checked = true;
            }
            if (c != u' ' || i == 0)
                continue;
            qsizetype next = i + 1;
            while (next < size && text[next] == u' ')
                ++next;
            if (next < size && partsBetween(text[i - 1], text[next]))
                breaks.append(next);
            i = next - 1;
        }
        return breaks;
    }
    bool partsBetween(QChar before, QChar after)
    {
        if (!inFont(before) || !inFont(after))
            return false;
        const auto xLike = [](QChar c) { return c == u'x' || c == u'X' || c == u'\u00D7'; };
        const auto cased = [](QChar c) { return c.isLower() || c.isUpper() || c.isTitleCase(); };
        if (xLike(before) || xLike(after))
            return cased(before) && cased(after);
        if (before.isLetter() && after.isLetter())
            return true;
        // Signs, figures and letters of the interface font's own blocks.
        const auto known = [](QChar c) {
            const char16_t u = c.unicode();
            return (u < 0x0590 || (u >= 0x2010 && u < 0x2200)) && (c.isLetterOrNumber() || c.isPunct() || c.isSymbol());
        };
        return m_knownForms && known(before) && known(after);
    }
    // Whether the font itself has a glyph for the character (not a fallback font).
    bool inFont(QChar c)
    {
        const char16_t u = c.unicode();
        if (u < commonCharacters) {
            signed char &has = m_commonInFont[u];
            if (has < 0)
                has = m_raw.supportsCharacter(c) ? 1 : 0;
            return has == 1;
        }
        auto found = m_inFont.constFind(u);
        if (found == m_inFont.constEnd())
            found = m_inFont.insert(u, m_raw.supportsCharacter(c));
        return *found;
    }
    static bool hasRightToLeft(const QString &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            }
            switch (QChar::direction(c)) {
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirAN:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirRLI:
            case QChar::DirLRE:
            case QChar::DirLRO:
            case QChar::DirLRI:
            case QChar::DirFSI:
            case QChar::DirPDF:
            case QChar::DirPDI: return true;
            default: break;
            }
        }
        return false;
    }
    static QString word(const QString &text, const WordBreaks &breaks, qsizetype index)
    {
        const qsizetype from = index == 0 ? 0 : breaks[index - 1];
        const qsizetype to = index == breaks.size() ? text.size() : breaks[index];
        return text.sliced(from, to - from);
    }

    // A text (or a part of one) shaped whole, kept by its text; `whole` is the text itself when
    // the caller has it.
    const ShapedText &part(QStringView text, const QString *whole = nullptr)
    {
        const auto found = m_shaped.constFind(text);
        if (found != m_shaped.constEnd())
            return **found;
        const QString owned = whole ? *whole : text.toString();
        ShapedLine line = shapeLine(owned, m_font, m_device);
        const ShapedText &made = m_store.emplace_back(
            ShapedText {owned, std::move(line.runs), {}, line.ascent, line.width, line.moved != 0});
        m_shaped.insert(QStringView(made.text), &made); // the key is the kept text's own
        return made;
    }

    // Characters below this are looked up in a table rather than a hash: nearly every character
    // of a table is among them, and each is looked up once per cell.
    static constexpr char16_t commonCharacters = 0x0590;

    // Already taken to the device's resolution: each layout would otherwise make a font of its own
    // from it and look up its font engine again.
    QFont m_font;
    QPaintDevice *m_device;
    QFontMetricsF m_metrics;
    double m_ellipsis;
    double m_tab; // a tab at the start of a line: the widest it is anywhere
    QRawFont m_raw; // the font itself, without its fallbacks
    bool m_knownForms; // whether it is the interface font, whose forms across spaces are known
    std::array<double, commonCharacters> m_commonWidths = filledWithNaN<commonCharacters>();
    std::array<signed char, commonCharacters> m_commonInFont; // -1 until looked up
    QHash<char16_t, bool> m_inFont;
    QHash<char16_t, double> m_characterWidths;
    QHash<QString, double> m_clusterWidths;
    QHash<QString, double> m_widths;
    std::deque<ShapedText> m_store; // every text shaped whole; never moved
    QHash<QStringView, const ShapedText *> m_shaped;
    ShapedText m_composed; // the last text put together from parts
    QHash<std::pair<qsizetype, QString>, CellLines> m_cells;
};

// The glyph runs of a shaped text from its line's top-left corner; a text's parts' glyphs of one
// font gathered into one run where they follow each other.
QList<QGlyphRun> gathered(const ShapedText &shaped)
{
    if (shaped.parts.isEmpty())
        return shaped.runs;
    QList<QGlyphRun> runs;
    QList<quint32> indexes;
    QList<QPointF> positions;
    QGlyphRun current;
    const auto flush = [&] {
        if (indexes.isEmpty())
            return;
        current.setGlyphIndexes(indexes);
        current.setPositions(positions);
        runs.append(current);
        indexes.clear();
        positions.clear();
    };
    forEachRun(shaped, [&](const QGlyphRun &run, const QPointF &offset) {
        if (!indexes.isEmpty() && (run.rawFont() != current.rawFont() || run.flags() != current.flags()))
            flush();
        if (indexes.isEmpty())
            current = run;
        indexes.append(run.glyphIndexes());
        for (const QPointF &position : run.positions())
            positions.append(position + offset);
    });
    flush();
    return runs;
}

// Draws a shaped text whose line box has its lower-left corner at (x, bottom), in page
// coordinates from the top-left corner. Emoji glyphs are drawn as pictures (see PdfGlyphs).
void drawShaped(QPainter &p, PdfGlyphs &glyphs, const TextShaper &shaper, const QColor &color, double x, double bottom,
    const ShapedText &shaped)
{
    if (shaped.isBlank())
        return;
    PdfGlyphs::observe(shaped.text);
    p.setPen(color);
    const QPointF origin(x, bottom - shaper.descent() - shaped.ascent);
    for (const QGlyphRun &run : gathered(shaped))
        glyphs.drawGlyphRun(origin, run);
}

// The texts of a page's table rows, all in one colour, gathered into one glyph run per font and
// drawn together: the PDF engine pays for every run drawn (a text object, its font and colour
// each time), and a table drawn cell by cell or row by row pays it again and again. The glyphs and
// their places are the cells' own, and cells never overlap, so the page shows the same.
//
// Spaces are left out: they draw nothing, and the engine writes every glyph it is given to the
// page. Readers of the text layer see a space in the gap between two words, as in any PDF whose
// words are placed one by one.
class CellGlyphs {
public:
    void add(const TextShaper &shaper, double x, double bottom, const ShapedText &shaped)
    {
        PdfGlyphs::observe(shaped.text);
        const QPointF origin(x, bottom - shaper.descent() - shaped.ascent);
        forEachRun(shaped, [&](const QGlyphRun &run, const QPointF &offset) {
            const QRawFont font = run.rawFont();
            auto batch = std::find_if(m_batches.begin(), m_batches.begin() + m_used,
                [&](const Batch &b) { return b.flags == run.flags() && b.font == font; });
            if (batch == m_batches.begin() + m_used) {
                if (m_used == m_batches.size())
                    m_batches.append(Batch {});
                batch = m_batches.begin() + m_used++;
                if (batch->font != font) {
                    batch->font = font;
                    const QList<quint32> space = font.glyphIndexesForString(u" "_s);
                    batch->space = space.size() == 1 && space.first() != 0 ? space.first() : noGlyph;
                    batch->fine = QRawFont();
                    if (!PdfGlyphs::hasColourBitmaps(font)) {
                        batch->fine = font;
                        batch->fine.setPixelSize(font.pixelSize() * fixedSteps);
                    }
                }
                batch->flags = run.flags();
            }
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < indexes.size(); ++g) {
                if (indexes[g] == batch->space)
                    continue;
                batch->glyphs.append(indexes[g]);
                batch->positions.append(origin + (positions[g] + offset));
            }
        });
    }

    // The glyphs go to the engine in a font 64 times the size under a painter 64 times smaller,
    // each at the whole number of 64ths of a point that the engine would round its place down to:
    // the page shows them where it did, and the engine writes each glyph's step from the one
    // before as a whole number rather than a fraction of nine digits, which its compression of
    // every page goes through far sooner. Colour glyphs are drawn as pictures, at their size.
    void draw(QPainter &p, PdfGlyphs &glyphs, const QColor &color)
    {
        if (m_used == 0)
            return;
        p.setPen(color);
        for (qsizetype i = 0; i < m_used; ++i) {
            Batch &batch = m_batches[i];
            QGlyphRun run;
            run.setFlags(batch.flags);
            run.setGlyphIndexes(batch.glyphs);
            if (batch.fine.isValid()) {
                for (QPointF &place : batch.positions)
                    place = QPointF(std::trunc(place.x() * fixedSteps), std::trunc(place.y() * fixedSteps));
                run.setRawFont(batch.fine);
                run.setPositions(batch.positions);
                p.save();
                p.scale(1.0 / fixedSteps, 1.0 / fixedSteps);
                glyphs.drawGlyphRun(QPointF(), run);
                p.restore();
            } else {
                run.setRawFont(batch.font);
                run.setPositions(batch.positions);
                glyphs.drawGlyphRun(QPointF(), run);
            }
            batch.glyphs.clear();
            batch.positions.clear();
        }
        m_used = 0;
    }

private:
    static constexpr quint32 noGlyph = std::numeric_limits<quint32>::max();
    static constexpr double fixedSteps = 64; // the engine places glyphs in 64ths of a unit
    struct Batch {
        QRawFont font;
        QRawFont fine; // the font at fixedSteps times its size; none for colour glyphs
        quint32 space = noGlyph; // the font's space glyph
        QGlyphRun::GlyphRunFlags flags;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    QList<Batch> m_batches; // kept between pages, so their lists keep their room
    qsizetype m_used = 0;
};

} // namespace

double PDFTableExporter::Layout::tableTop(qsizetype index) const
{
    // On the first page the table follows the title block; later pages start it 46 points down.
    return index == 0 ? margin + titleBlockHeight : 46.0;
}

namespace {

// A layout's page geometry, before its rows are placed.
PDFTableExporter::Layout emptyLayout(bool landscape, bool hasPicture)
{
    using E = PDFTableExporter;
    E::Layout l;
    l.pageSize = landscape ? QSizeF(792, 612) : QSizeF(612, 792);
    l.titleBlockHeight = hasPicture ? 72 : 50;
    const double usable
        = l.pageSize.height() - 2 * E::margin - l.titleBlockHeight - E::headerRowHeight - E::footerSpace;
    l.rowsPerPage = std::max(1, int(std::floor(usable / E::bodyRowHeight)));
    return l;
}

// Widths between `floors` and `caps` in proportion to `weights` (as far as the bounds let them),
// `room` wide together; `room` lies between the floors' sum and the caps'.
QList<double> shared(const QList<double> &weights, const QList<double> &floors, const QList<double> &caps, double room)
{
    const auto widths = [&](double scale) {
        QList<double> result(weights.size());
        for (qsizetype i = 0; i < weights.size(); ++i)
            result[i] = std::clamp(scale * weights[i], floors[i], std::max(floors[i], caps[i]));
        return result;
    };
    const auto total = [&](double scale) {
        const QList<double> w = widths(scale);
        return std::accumulate(w.cbegin(), w.cend(), 0.0);
    };
    double low = 0;
    double high = 1;
    while (total(high) < room && high < 1e9)
        high *= 2;
    for (int step = 0; step < 60; ++step) {
        const double middle = (low + high) / 2;
        (total(middle) < room ? low : high) = middle;
    }
    return widths(low);
}

} // namespace

PDFTableExporter::Layout PDFTableExporter::layout(qsizetype rowCount, bool landscape, bool hasPicture)
{
    Layout l = emptyLayout(landscape, hasPicture);
    qsizetype first = 0;
    do {
        const qsizetype count = std::min<qsizetype>(l.rowsPerPage, rowCount - first);
        l.pages.append(PageSlice {first, count});
        first += count;
    } while (first < rowCount);
    return l;
}

PDFTableExporter::Layout PDFTableExporter::layout(const QList<int> &rowLines, bool landscape, bool hasPicture)
{
    Layout l = emptyLayout(landscape, hasPicture);
    const double capacity = l.rowsPerPage * bodyRowHeight;
    qsizetype first = 0;
    double used = 0;
    for (qsizetype i = 0; i < rowLines.size(); ++i) {
        const double height = rowHeight(rowLines[i]);
        if (i > first && used + height > capacity) {
            l.pages.append(PageSlice {first, i - first});
            first = i;
            used = 0;
        }
        used += height;
    }
    l.pages.append(PageSlice {first, rowLines.size() - first});
    return l;
}

QList<double> PDFTableExporter::columnWidths(const QList<Column> &columns, const QList<double> &needs, double room)
{
    const qsizetype count = columns.size();
    room = std::max(room, 0.0);
    QList<double> given(count);
    QList<double> need(count);
    double givenTotal = 0;
    for (qsizetype n = 0; n < count; ++n) {
        given[n] = std::max(columns[n].width, 0.0);
        need[n] = std::max(needs.value(n), 0.0);
        givenTotal += given[n];
    }
    if (givenTotal > room)
        for (double &width : given)
            width *= room / givenTotal;

    // As given, widened to the texts.
    QList<double> widths(count);
    double wide = 0;
    double needed = 0;
    for (qsizetype n = 0; n < count; ++n) {
        widths[n] = std::max(given[n], need[n]);
        wide += widths[n];
        needed += need[n];
    }
    if (wide <= room)
        return widths;
    // Every text still fits: the slack beside the texts gives way.
    if (needed <= room) {
        const double part = (wide - room) / (wide - needed);
        for (qsizetype n = 0; n < count; ++n)
            widths[n] -= (widths[n] - need[n]) * part;
        return widths;
    }

    QList<double> floors(count);
    double wholeNeed = 0;
    double textFloors = 0;
    double wholeFloors = 0;
    for (qsizetype n = 0; n < count; ++n) {
        floors[n] = std::min(need[n], minimumTextWidth);
        if (columns[n].fit == Fit::whole) { // wrapped text shares the room as text does
            wholeNeed += need[n];
            wholeFloors += floors[n];
        } else {
            textFloors += floors[n];
        }
    }
    if (wholeFloors + textFloors > room) {
        // Not even a few characters of each column fit: every column gets its part of the room.
        for (qsizetype n = 0; n < count; ++n)
            widths[n] = floors[n] * room / (wholeFloors + textFloors);
        return widths;
    }
    // The columns that share what is left: the text columns beside the whole ones where those fit,
    // else the whole columns beside the text columns at their floors.
    const bool wholeFits = wholeNeed + textFloors <= room;
    const bool sharingWhole = !wholeFits;
    QList<double> weights;
    QList<double> lows;
    QList<double> caps;
    double left = room;
    for (qsizetype n = 0; n < count; ++n) {
        if ((columns[n].fit == Fit::whole) == sharingWhole) {
            weights.append(std::max(given[n], 1.0));
            lows.append(floors[n]);
            caps.append(need[n]);
        } else {
            widths[n] = wholeFits ? need[n] : floors[n];
            left -= widths[n];
        }
    }
    const QList<double> parts = shared(weights, lows, caps, left);
    for (qsizetype n = 0, k = 0; n < count; ++n)
        if ((columns[n].fit == Fit::whole) == sharingWhole)
            widths[n] = parts[k++];
    return widths;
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

namespace {

// A long table's pages are painted on several threads at once, in runs of pages that each make a
// document of their own (with its own fonts and pictures, so nothing is shared between threads but
// the table itself); the runs' pages are then copied, unchanged, into one document. Painting costs
// by the character (shaping and writing each glyph), joining by the page: a run holds at least
// this many characters of the table's texts (some 500 rows of a register), below which another
// document costs more to set up and join than it saves. Beyond a few threads the parts that stay on
// one thread (measuring, joining) outweigh what more would save, and every run adds its own copy of
// the fonts to the file.
constexpr qsizetype charactersPerRun = 50'000;
constexpr int mostRuns = 8;

// One export's table as every painter of its pages sees it: the texts, and the widths and page
// breaks worked out for the whole table before any page is painted.
struct Table {
    const QString &title;
    const QString &subtitle;
    const QList<PDFTableExporter::Column> &columns;
    const QList<QStringList> &rows;
    const std::optional<QImage> &picture;
    bool landscape = false;
    QList<double> widths;
    QList<int> lines; // each row's number of lines
    int mostLines = std::numeric_limits<int>::max(); // of a wrapped text's cell
    PDFTableExporter::Layout geometry;
    int footerPageCount = 0; // the pages the footers count, those the caller appends included
};

// The most lines a wrapped text's cell takes: what one page holds, so that its row fits a page.
int mostCellLines(bool landscape, bool hasPicture)
{
    using E = PDFTableExporter;
    const double capacity = E::layout(1, landscape, hasPicture).rowsPerPage * E::bodyRowHeight;
    return std::max(1, 1 + int(std::floor((capacity - E::bodyRowHeight) / E::wrappedLineHeight)));
}

void setUpWriter(QPdfWriter &writer, bool landscape)
{
    writer.setResolution(72); // one device unit is one point
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    writer.setCreator(QString());
    writer.setTitle(QString());
}

// The table's pages [first, end) as a document of their own; nothing, with the reason in `error`,
// when it could not be made. What it draws with (fonts, shaped texts, glyph pictures) is made,
// used and dropped on the calling thread.
std::optional<QByteArray> paintPages(const Table &table, qsizetype first, qsizetype end, QString &error)
{
    using E = PDFTableExporter;
    const double W = table.geometry.pageSize.width();
    const double H = table.geometry.pageSize.height();
    const double margin = E::margin;
    const QList<double> &widths = table.widths;
    const qsizetype columnCount = table.columns.size();
    const auto limit = [&](qsizetype n) { return widths[n] - 2 * E::cellInset; };
    const double tableWidth = std::accumulate(widths.cbegin(), widths.cend(), 0.0);

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly)) {
            error = u"cannot open the in-memory PDF buffer"_s;
            return std::nullopt;
        }
        QPdfWriter writer(&buffer);
        setUpWriter(writer, table.landscape);
        QPainter p;
        if (!p.begin(&writer)) {
            error = u"cannot start the PDF document"_s;
            return std::nullopt;
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing);

        const Style style;
        PdfGlyphs glyphs(p);
        TextShaper titleS(style.title, &writer), subtitleS(style.subtitle, &writer), headerS(style.header, &writer),
            cellS(style.cell, &writer), footerS(style.footer, &writer);
        const QPen rulePen(style.rule, 0.5);
        CellGlyphs cellGlyphs;

        // Headers are cut once; cells once per column and text, however often they repeat.
        QList<ShapedText> headers;
        for (qsizetype n = 0; n < columnCount; ++n)
            headers.append(headerS.fit(table.columns[n].header, limit(n)));

        for (qsizetype i = first; i < end; ++i) {
            if (i > first)
                writer.newPage();
            const double y0 = table.geometry.tableTop(i); // top of the header band, from the page top
            if (i == 0) {
                drawShaped(p, glyphs, titleS, Qt::black, margin, 52, titleS.fit(table.title, W - 160));
                drawShaped(p, glyphs, subtitleS, style.grey, margin, 64, subtitleS.fit(table.subtitle, W - 160));
                if (table.picture.has_value() && !table.picture->isNull())
                    E::drawPicture(*table.picture, p, QRectF(W - 116, 36, 80, 60));
            }
            // Header band and its lower rule.
            p.fillRect(QRectF(margin, y0, tableWidth, E::headerRowHeight), style.headerFill);
            double x = margin;
            for (qsizetype n = 0; n < columnCount; ++n) {
                drawShaped(p, glyphs, headerS, Qt::white, x + E::cellInset, y0 + 13, headers[n]);
                x += widths[n];
            }
            const double headerBottom = y0 + E::headerRowHeight;
            p.setPen(rulePen);
            p.drawLine(QPointF(margin, headerBottom), QPointF(margin + tableWidth, headerBottom));

            const E::PageSlice slice = table.geometry.pages[i];
            double rowTop = headerBottom;
            for (qsizetype k = 0; k < slice.rowCount; ++k) {
                const qsizetype r = slice.firstRow + k;
                const QStringList &row = table.rows[r];
                const double height = E::rowHeight(table.lines[r]);
                if (k % 2 == 0)
                    p.fillRect(QRectF(margin, rowTop, tableWidth, height), style.zebraFill);
                // Every cell's first line sits where a one-line row has it; wrapped lines follow.
                const double firstBottom = rowTop + E::bodyRowHeight - 4;
                x = margin;
                for (qsizetype n = 0; n < columnCount; ++n) {
                    const QString text = n < row.size() ? row[n] : QString();
                    const CellView cell = cellS.cell(n, text, limit(n), table.columns[n].fit, table.mostLines);
                    cellGlyphs.add(cellS, x + E::cellInset, firstBottom, *cell.first);
                    for (qsizetype l = 0; l < cell.more->size(); ++l)
                        cellGlyphs.add(cellS, x + E::cellInset, firstBottom + E::wrappedLineHeight * double(l + 1),
                            cell.more->at(l));
                    x += widths[n];
                }
                rowTop += height;
                p.drawLine(QPointF(margin, rowTop), QPointF(margin + tableWidth, rowTop));
            }
            // The page's cells drawn together, over the rows' stripes and rules, which no text
            // reaches.
            cellGlyphs.draw(p, glyphs, Qt::black);
            drawShaped(p, glyphs, footerS, style.grey, margin, H - 32,
                footerS.fit(E::footerText(int(i + 1), table.footerPageCount), std::numeric_limits<double>::infinity()));
        }
        if (!p.end()) {
            error = u"cannot finish the PDF document"_s;
            return std::nullopt;
        }
    }

    return bytes;
}

// Runs work(0) … work(count - 1), each once, on the calling thread and on as many threads of the
// shared pool as are free at the start, and returns when all are done. The calling thread takes
// its share, so the work ends even when the pool has no thread to spare (exports themselves run on
// it), and nothing waits in the pool's queue.
void inParallel(int count, const std::function<void(int)> &work)
{
    struct Progress {
        std::atomic<int> next {0};
        int count = 0;
        int done = 0;
        std::mutex mutex;
        std::condition_variable finished;
    };
    // A pool thread may start only after every index was taken; it finds none left and never
    // touches `work`, which is gone by then.
    const auto progress = std::make_shared<Progress>();
    progress->count = count;
    const auto takeTurns = [progress, &work] {
        for (int i = progress->next++; i < progress->count; i = progress->next++) {
            work(i);
            const std::lock_guard lock(progress->mutex);
            if (++progress->done == progress->count)
                progress->finished.notify_all();
        }
    };
    for (int helper = 1; helper < count; ++helper)
        if (!QThreadPool::globalInstance()->tryStart(takeTurns))
            break;
    takeTurns();
    std::unique_lock lock(progress->mutex);
    progress->finished.wait(lock, [&] { return progress->done == progress->count; });
}

} // namespace

QList<QGlyphRun> PDFTableExporter::lineGlyphs(const QString &text, const QFont &font)
{
    QBuffer unused;
    QPdfWriter page(&unused);
    setUpWriter(page, false);
    TextShaper shaper(font, &page);
    return gathered(shaper.fit(text, std::numeric_limits<double>::infinity()));
}

bool PDFTableExporter::exportTable(const QString &title, const QString &subtitle, const QList<Column> &columns,
    const QList<QStringList> &rows, const QString &destination, bool landscape, const std::optional<QImage> &picture,
    QString *errorMessage, int followingPages)
{
    const bool hasPicture = picture.has_value() && !picture->isNull();
    Table table {title, subtitle, columns, rows, picture, landscape, {}, {}, std::numeric_limits<int>::max(), {}, 0};
    qsizetype characters = 0; // in the cells
    {
        // Measured on a writer of the pages' resolution, as the pages measure.
        QBuffer unused;
        QPdfWriter measuring(&unused);
        setUpWriter(measuring, landscape);
        const Style style;
        TextShaper headerS(style.header, &measuring), cellS(style.cell, &measuring);

        // Each column as wide as its widest text needs, as far as the page has room.
        const qsizetype columnCount = columns.size();
        QList<double> needs(columnCount);
        for (qsizetype n = 0; n < columnCount; ++n)
            needs[n] = headerS.bound(columns[n].header);
        for (const QStringList &row : rows) {
            for (qsizetype n = 0; n < std::min(columnCount, row.size()); ++n) {
                needs[n] = std::max(needs[n], cellS.bound(row[n]));
                characters += row[n].size();
            }
        }
        for (double &need : needs)
            need += 2 * cellInset;
        const double room = emptyLayout(landscape, hasPicture).pageSize.width() - 2 * margin;
        table.widths = columnWidths(columns, needs, room);

        // The rows' heights: a whole or wrapped column narrower than its texts wraps the wider ones.
        QList<qsizetype> wrapping;
        for (qsizetype n = 0; n < columnCount; ++n)
            if (columns[n].fit != Fit::text && table.widths[n] < needs[n])
                wrapping.append(n);
        table.lines = QList<int>(rows.size(), 1);
        table.mostLines = mostCellLines(landscape, hasPicture);
        for (qsizetype r = 0; r < rows.size() && !wrapping.isEmpty(); ++r)
            for (const qsizetype n : std::as_const(wrapping))
                table.lines[r] = std::max(table.lines[r],
                    cellS.cell(n, rows[r].value(n), table.widths[n] - 2 * cellInset, columns[n].fit, table.mostLines)
                        .count());
        table.geometry = wrapping.isEmpty() ? layout(rows.size(), landscape, hasPicture)
                                            : layout(table.lines, landscape, hasPicture);
    }
    const int pageCount = int(table.geometry.pages.size());
    table.footerPageCount = pageCount + std::max(followingPages, 0);

    // As many runs as the shared pool has threads (by default one per processor).
    const int threads = std::clamp(QThreadPool::globalInstance()->maxThreadCount(), 1, mostRuns);
    const int runs = int(std::clamp<qsizetype>(characters / charactersPerRun, 1, std::min(threads, pageCount)));
    std::vector<std::optional<QByteArray>> painted(runs);
    std::vector<QString> errors(runs);
    inParallel(runs, [&](int run) {
        painted[run]
            = paintPages(table, pageCount * qsizetype(run) / runs, pageCount * qsizetype(run + 1) / runs, errors[run]);
    });
    for (int run = 0; run < runs; ++run) {
        if (!painted[run]) {
            reportWriteError(errors[run], errorMessage);
            return false;
        }
    }
    QByteArray bytes = *painted.front();
    if (runs > 1) {
        PdfAppend joined(bytes);
        for (int run = 1; run < runs; ++run) {
            if (joined.appendPages(*painted[run]) == 0) {
                reportWriteError(u"cannot join the pages: "_s + joined.error(), errorMessage);
                return false;
            }
        }
        // Written as the runs were, object by object: the pages are many and their objects small.
        bytes = joined.save(PdfAppend::Objects::plain);
        if (bytes.isEmpty()) {
            reportWriteError(u"cannot join the pages: "_s + joined.error(), errorMessage);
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
