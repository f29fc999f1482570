/*
 * Lays service records out as a report (title block, summary table, one card per record) and
 * writes it as a Letter PDF. exportPDF opens a writer on a memory buffer and gives draw a
 * PdfCanvas; draw decides where everything goes and reaches the page through the Canvas interface.
 * Positions are points with y growing upward, so moving down subtracts, and PdfCanvas turns them
 * over for the painter. Pages starts new pages and counts them, but after next() the caller must
 * reset its own cursor. Text is measured through the same canvas that draws it, so planned line
 * breaks match the drawn ones.
 */
#include "app/export/ServiceHistoryDetailedPDFExporter.h"

#include "app/export/ExportFile.h"
#include "app/export/PDFTableExporter.h"
#include "app/export/PdfGlyphs.h"
#include "app/ui/Typography.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

#include <QBuffer>
#include <QCache>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

using Exporter = ServiceHistoryDetailedPDFExporter;
using Font = Exporter::Font;

const QColor black = Qt::black;
const QColor darkGray = QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3);
const QColor gray = QColor::fromRgbF(0.5, 0.5, 0.5);
const QColor lightGray = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);

// A grey of the given level, from 0 for black to 1 for white; the report's backgrounds use 0.92 to
// 0.98.
QColor white(double level)
{
    return QColor::fromRgbF(float(level), float(level), float(level));
}

// The summary's columns: each as wide as its texts need while the page has room (the table
// writer's widths), the date, hours and cost never cut.
struct Column {
    const char *heading;
    double width;
    Qt::Alignment alignment;
    PDFTableExporter::Fit fit;
};
constexpr PDFTableExporter::Fit freeText = PDFTableExporter::Fit::text;
constexpr PDFTableExporter::Fit whole = PDFTableExporter::Fit::whole;
// The order must match the texts that cellsOf in draw() returns for a record, because headings,
// widths and cells are paired by index. The widths add up to 516 points.
constexpr Column columns[] = {{"Date", 70, Qt::AlignLeft, whole}, {"Task", 180, Qt::AlignLeft, freeText},
    {"Category", 90, Qt::AlignLeft, freeText}, {"Eng Hrs", 50, Qt::AlignRight, whole},
    {"Cost", 60, Qt::AlignRight, whole}, {"Equipment", 66, Qt::AlignLeft, freeText}};
constexpr double cellInsets = 8; // 4 on each side

QString dateText(const QDateTime &date)
{
    return Formatting::mediumDate(date, QLocale(), Clock::timeZone());
}

// A record's cost as every screen and page shows money; "—" without one.
QString costText(const std::optional<double> &cost)
{
    return cost ? LocaleFormat::money(*cost) : u"—"_s;
}

// The text on one line: its line breaks as spaces.
QString flattened(QString text)
{
    // The pair "\r\n" goes first, so that such a line break becomes one space and not two.
    return text.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
}

// `text` on one line `width` wide: whole when it fits, else its longest start that fits with a
// final "…" (cut between user-perceived characters); line breaks become spaces.
QString oneLine(Exporter::Canvas &canvas, QString text, Font font, double width)
{
    text = flattened(std::move(text));
    const auto fits = [&](const QString &candidate) { return canvas.lines(candidate, font, width).size() <= 1; };
    if (fits(text))
        return text;
    // The places where the text may be cut: 0, then the end of each grapheme, so an accented
    // letter or a joined emoji is never split. The finder returns -1 past the end, which stops the
    // loop.
    QList<qsizetype> bounds {0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        bounds.append(at);
    qsizetype low = 0;
    qsizetype high = bounds.size() - 1;
    // Binary search for the last cut that still fits with its "…". The middle is rounded up
    // because `low = middle` must make progress: with low 3 and high 4 it tries 4, where rounding
    // down would try 3 for ever. If no cut fits, low stays 0 and the result is "…" alone.
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(text.left(bounds[middle]).trimmed() + u"…"_s))
            low = middle;
        else
            high = middle - 1;
    }
    return text.left(bounds[low]).trimmed() + u"…"_s;
}

// The page cursor and page count of one drawing.
class Pages {
public:
    Pages(Exporter::Canvas &canvas, QString vesselName) : m_canvas(canvas), m_vesselName(std::move(vesselName)) { }

    // Starts at 1 because the first page is already there when drawing begins; next() is not
    // called for it, so it carries no running header.
    int count = 1;

    // Begins a page and draws its running header at once. The canvas must turn the page first, or
    // the header would land on the page being left. The vessel name is cut so that it ends at
    // least 8 points before the 60-point box of the page number.
    void next()
    {
        m_canvas.newPage();
        ++count;
        const double top = Exporter::pageHeight - 18;
        const double pageNumberLeft = Exporter::pageWidth - Exporter::margin - 60;
        m_canvas.text(oneLine(m_canvas, u"Service History — "_s + m_vesselName, Font::runningHeader,
                          pageNumberLeft - 8 - Exporter::margin),
            Font::runningHeader, gray, Exporter::margin, top, 0);
        m_canvas.text(u"Page "_s + QString::number(count), Font::pageNumber, gray, pageNumberLeft, top, 60,
            Qt::AlignRight);
        m_canvas.rule(Exporter::margin, Exporter::pageWidth - Exporter::margin,
            Exporter::pageHeight - Exporter::margin + 10, lightGray, 0.5);
    }

private:
    Exporter::Canvas &m_canvas;
    QString m_vesselName;
};

double height(const QList<std::pair<QString, double>> &lines)
{
    double total = 0;
    for (const auto &line : lines)
        total += line.second;
    return total;
}

// The height of the text unwrapped, as width 0 turns wrapping off; line breaks within the text
// still add their lines.
double lineHeight(Exporter::Canvas &canvas, const QString &text, Font font)
{
    return height(canvas.lines(text, font, 0));
}

} // namespace

// The largest centred part of the image with the photo box's proportions, so the photo fills its
// box undistorted. For a box twice as wide as high, a 3000 by 1000 image loses its sides and gives
// {500, 0, 2000, 1000}, while a 1000 by 1000 one loses top and bottom and gives {0, 250, 1000,
// 500}. The height is taken as at least 1 in the ratio, which avoids a division by zero.
QRectF ServiceHistoryDetailedPDFExporter::cropRect(const QSizeF &imageSize)
{
    const double w = imageSize.width();
    const double h = imageSize.height();
    const double aspect = w / std::max(1.0, h);
    const double box = photoBox.width() / photoBox.height();
    if (aspect > box) {
        const double width = h * box;
        return {(w - width) / 2, 0, width, h};
    }
    const double band = w / box;
    return {0, (h - band) / 2, w, band};
}

QString ServiceHistoryDetailedPDFExporter::exportLine(const QDateTime &exportedAt, qsizetype count)
{
    const QLocale locale;
    // Moved to the clock's time zone first, so that the date and the time of day printed beside it
    // belong to the same zone, also close to midnight.
    const QDateTime local = exportedAt.toTimeZone(Clock::timeZone());
    return u"Exported "_s + Formatting::mediumDate(local, locale, Clock::timeZone()) + u" at "_s
        + LocaleFormat::timeText(local.time(), locale) + u"  ·  "_s
        + LocaleFormat::counted(count, u"service record", {}, locale);
}

// Works down the page with one cursor: a part is drawn at it, then its height and a gap are
// subtracted, and a part that would pass bottomLimit goes to a new page at continuationTop.
// Returns the number of pages, which is 1 for an empty list.
int ServiceHistoryDetailedPDFExporter::draw(
    Canvas &canvas, const QString &vesselName, const QDateTime &exportedAt, const QList<Entry> &entries)
{
    Pages pages(canvas, vesselName);
    const double right = pageWidth - margin;

    // Title block.
    double cursor = 744;
    canvas.text(u"Service History"_s, Font::title, black, margin, cursor, 0);
    cursor -= lineHeight(canvas, u"Service History"_s, Font::title) + 4;
    const QString vesselLine = oneLine(canvas, vesselName, Font::vesselLine, right - margin);
    canvas.text(vesselLine, Font::vesselLine, darkGray, margin, cursor, 0);
    cursor -= lineHeight(canvas, vesselLine, Font::vesselLine) + 4;
    const QString stamp = exportLine(exportedAt, entries.size());
    canvas.text(stamp, Font::exportLine, gray, margin, cursor, 0);
    cursor -= lineHeight(canvas, stamp, Font::exportLine) + 16;
    canvas.rule(margin, right, cursor, lightGray, 0.75);
    cursor -= 16;

    if (entries.isEmpty()) {
        canvas.text(u"No service records to display."_s, Font::emptyMessage, gray, margin, cursor, 0);
        return pages.count;
    }

    // Summary table.
    canvas.text(u"Summary"_s, Font::heading, black, margin, cursor, 0);
    cursor -= lineHeight(canvas, u"Summary"_s, Font::heading) + 8;
    if (cursor - 28 < bottomLimit) {
        pages.next();
        cursor = continuationTop;
    }
    const auto cellsOf = [](const Entry &entry) {
        return std::array {dateText(entry.date), entry.taskTitle, entry.category,
            LocaleFormat::hours(entry.engineHours), costText(entry.cost), entry.equipment.value_or(u"—"_s)};
    };
    // A column needs the widest of its heading and its cells, each measured in the font it is
    // drawn in, plus the insets: a widest text of 52 points needs 60. Cells are measured flattened
    // because oneLine() flattens them before drawing. All records are measured before the first
    // row is drawn, so the widths hold for the whole table.
    QList<PDFTableExporter::Column> given;
    QList<double> needs;
    for (const Column &column : columns) {
        given.append({QString::fromUtf8(column.heading), column.width, column.fit});
        needs.append(canvas.width(given.last().header, Font::columnHeading) + cellInsets);
    }
    for (const Entry &entry : entries) {
        const auto cells = cellsOf(entry);
        for (qsizetype c = 0; c < needs.size(); ++c)
            needs[c] = std::max(needs[c], canvas.width(flattened(cells[c]), Font::cell) + cellInsets);
    }
    const QList<double> widths = PDFTableExporter::columnWidths(given, needs, right - margin);

    // With y growing upward, a rectangle's y is its lower edge: this band reaches from cursor - 16
    // up to cursor. The fills, frames and photo boxes below are given in the same way.
    canvas.fill(QRectF(margin, cursor - 16, right - margin, 16), white(0.93));
    double x = margin;
    for (qsizetype c = 0; c < widths.size(); ++c) {
        canvas.text(given[c].header, Font::columnHeading, darkGray, x + 4, cursor - 4, widths[c] - cellInsets,
            columns[c].alignment);
        x += widths[c];
    }
    canvas.rule(margin, right, cursor - 16, lightGray, 0.5);
    double row = cursor - 16;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries[i];
        if (row - 22 < bottomLimit) {
            pages.next();
            row = continuationTop;
        }
        // The shading goes by the record's index, not by its place on the page, so the stripes
        // keep alternating across a page break. The fill comes before the cells, which it would
        // otherwise cover.
        if (i % 2 == 1)
            canvas.fill(QRectF(margin, row - 18, right - margin, 18), white(0.97));
        const auto cells = cellsOf(entry);
        x = margin;
        for (qsizetype c = 0; c < widths.size(); ++c) {
            // One line per cell: a text the page has no room for is cut with "…", so it never runs
            // into the next row.
            const QString text = oneLine(canvas, cells[c], Font::cell, widths[c] - cellInsets);
            canvas.text(text, Font::cell, black, x + 4, row - 3, widths[c] - cellInsets, columns[c].alignment);
            x += widths[c];
        }
        row -= 18;
    }
    cursor = row - 12;
    canvas.rule(margin, right, cursor, lightGray, 0.5);
    cursor -= 20;
    if (cursor - 40 < bottomLimit) {
        pages.next();
        cursor = continuationTop;
    }

    // One card per record.
    canvas.text(u"Detailed Records"_s, Font::heading, black, margin, cursor, 0);
    cursor -= lineHeight(canvas, u"Detailed Records"_s, Font::heading);
    // The width between x 60 and x 552, the edges that the card's texts and its dividing rule keep
    // to.
    const double innerWidth = 492;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries[i];
        double top = cursor - 14;
        const bool placeholder = entry.notes.isEmpty();
        const QString notes = placeholder ? u"(no technician notes recorded)"_s : entry.notes;
        const auto noteLines = canvas.lines(notes, Font::notes, innerWidth);
        const double h = height(noteLines);
        // Rounds up, as an odd last photo takes a row of its own: three photos make (3 + 1) / 2 =
        // 2 rows, and a block of 2 * 130 + 8 + 34 = 302 points.
        const qsizetype photoRows = (entry.photos.size() + 1) / 2;
        const double photoBlock = photoRows > 0 ? double(photoRows) * 130 + double(photoRows - 1) * 8 + 34 : 0;
        // The title and the four values wrap in their boxes; the rows below them move down by the
        // lines they add.
        const auto extraLines = [](const QList<std::pair<QString, double>> &lines) {
            // The first line's height is already part of the card's fixed distances, so what
            // counts is the lines after it: three lines of 12 points add 24, a single line adds
            // nothing.
            return lines.size() > 1 ? height(lines) - lines.first().second : 0.0;
        };
        const auto titleLines
            = canvas.lines(QString::number(i + 1) + u". "_s + entry.taskTitle, Font::cardTitle, 392);
        const QStringList values {entry.category, LocaleFormat::hours(entry.engineHours) + u" hrs"_s,
            costText(entry.cost), entry.equipment.value_or(u"—"_s)};
        QList<QList<std::pair<QString, double>>> valueLines;
        double valuesExtra = 0;
        for (const QString &value : values) {
            valueLines.append(canvas.lines(value, Font::value, 117));
            // The four values stand side by side, so the one with the most added height decides
            // how far the rows below move; the sum would leave a gap.
            valuesExtra = std::max(valuesExtra, extraLines(valueLines.last()));
        }
        const double titleExtra = extraLines(titleLines);
        const double cardHeight = h + 82 + titleExtra + valuesExtra + photoBlock + 12;
        // A card that fits a page starts on a new page when it does not fit here; a taller one
        // starts here when its head fits, and continues below.
        const double headHeight
            = 82 + titleExtra + valuesExtra + (noteLines.isEmpty() ? 0 : noteLines.first().second);
        const bool fitsPage = cardHeight <= continuationTop - bottomLimit;
        if ((fitsPage && top - cardHeight < bottomLimit) || (!fitsPage && top - headHeight < bottomLimit)) {
            pages.next();
            top = continuationTop;
        }

        // The card's frame is drawn per page as its parts are placed: `frameTop` is where the
        // current piece of the card began on this page.
        double frameTop = top;
        double y = top;
        // Drawing is put off until the piece's bottom edge is known, because the frame's fill has
        // to lie under the texts and photos. The steps run after y has moved on, so each must
        // capture its position by value; capturing y by reference would draw everything at the
        // last position.
        QList<std::function<void()>> pieceDrawing;
        // Paints the background and border of the piece from frameTop down to `bottom`, then runs
        // the waiting steps in the order they were added. The list is emptied so that a card going
        // on to another page doesn't draw them again there.
        const auto closeFrame = [&](double bottom) {
            const QRectF frame(margin, bottom, right - margin, frameTop - bottom);
            canvas.fill(frame, white(0.98), 4);
            canvas.outline(frame, lightGray, 0.5, 4);
            for (const auto &draw : pieceDrawing)
                draw();
            pieceDrawing.clear();
        };
        // The frame has to be closed before the page turns, since the waiting steps hold positions
        // on the old page. Afterwards y starts 12 points below the new frame's top, the same inset
        // as in the card's first piece. Code that calls this must read y again.
        const auto breakCard = [&](double bottom) {
            closeFrame(bottom);
            pages.next();
            frameTop = continuationTop;
            y = continuationTop - 12;
        };

        // Head: title, date, the four fields, the notes heading.
        y = top - 12;
        {
            const double titleY = y;
            const QString date = dateText(entry.date);
            // The title wraps within 392 points from x 60, so it ends at 452, where the date's
            // 100-point box begins; however long the title is, the two do not overlap. Further
            // title lines go down by their own heights while the date stays level with the first.
            pieceDrawing << [&canvas, titleLines, date, titleY] {
                double lineTop = titleY;
                for (const auto &[line, size] : titleLines) {
                    canvas.text(line, Font::cardTitle, black, 60, lineTop, 392);
                    lineTop -= size;
                }
                canvas.text(date, Font::cardDate, darkGray, 452, titleY, 100, Qt::AlignRight);
            };
        }
        y -= 24 + titleExtra;
        {
            const double fieldY = y;
            const QStringList labels {u"CATEGORY"_s, u"ENGINE HOURS"_s, u"COST"_s, u"EQUIPMENT"_s};
            // Four columns 123 points apart and 117 wide leave 6 points between neighbours: they
            // start at 60, 183, 306 and 429, and the last ends at 546. The values were wrapped to
            // the same 117, so the lines drawn are those already counted in valuesExtra.
            pieceDrawing << [&canvas, labels, valueLines, fieldY] {
                for (int k = 0; k < 4; ++k) {
                    canvas.text(labels[k], Font::label, gray, 60 + k * 123, fieldY, 117);
                    double lineTop = fieldY - 9;
                    for (const auto &[line, size] : valueLines[k]) {
                        canvas.text(line, Font::value, black, 60 + k * 123, lineTop, 117);
                        lineTop -= size;
                    }
                }
            };
        }
        y -= 28 + valuesExtra;
        {
            const double ruleY = y;
            pieceDrawing << [&canvas, ruleY] { canvas.rule(60, 552, ruleY, white(0.85), 0.5); };
        }
        y -= 10;
        {
            const double labelY = y;
            pieceDrawing << [&canvas, labelY] { canvas.text(u"TECHNICIAN NOTES"_s, Font::label, gray, 60, labelY, 0); };
        }
        y -= 12;
        // The notes, line by line, continuing on the next page at a line boundary.
        const QColor notesColor = placeholder ? gray : black;
        for (const auto &line : noteLines) {
            if (y - line.second < bottomLimit)
                breakCard(y - 6);
            // Taken after the possible break, which moves y to the top of the next page; taken
            // before it, the line would be drawn at its old height on the new page.
            const double lineY = y;
            const QString text = line.first;
            pieceDrawing <<
                [&canvas, text, notesColor, lineY] { canvas.text(text, Font::notes, notesColor, 60, lineY, 0); };
            y -= line.second;
        }
        // The photos, two a row, continuing on the next page between rows.
        if (!entry.photos.isEmpty()) {
            y -= 8;
            // Asks for room for the label (14) and the first row (130) together, so that the
            // "PHOTOS" label is not left alone at the foot of a page.
            if (y - 14 - 130 < bottomLimit)
                breakCard(y);
            const double labelY = y;
            const QString label = u"PHOTOS ("_s + QString::number(entry.photos.size()) + u")"_s;
            pieceDrawing << [&canvas, label, labelY] { canvas.text(label, Font::label, gray, 60, labelY, 0); };
            y -= 14;
            for (qsizetype k = 0; k < entry.photos.size(); k += 2) {
                if (k > 0) {
                    y -= 8;
                    if (y - 130 < bottomLimit)
                        breakCard(y);
                }
                // The right end is limited to the number of photos: with three, the second row
                // starts at k = 2 and holds photo 2 alone. Even indexes go to the left box at x
                // 60, odd ones to the right box at x 310.
                for (qsizetype p = k; p < std::min(k + 2, entry.photos.size()); ++p) {
                    const QRectF box(p % 2 == 0 ? 60 : 310, y - 130, photoBox.width(), photoBox.height());
                    const QByteArray bytes = entry.photos[p];
                    pieceDrawing << [&canvas, bytes, box] {
                        // Runs when the piece is closed, so photos are read as their page is
                        // finished. An image whose size can't be read, or is empty, gets a grey
                        // box with a message, which keeps the layout and the photo count in the
                        // label true.
                        const QSizeF size = canvas.imageSize(bytes);
                        if (size.isEmpty()) {
                            canvas.fill(box, white(0.92));
                            canvas.outline(box, lightGray, 0.5);
                            canvas.text(u"(unreadable image)"_s, Font::unreadable, gray, box.left(),
                                box.top() + box.height() / 2, box.width(), Qt::AlignHCenter);
                            return;
                        }
                        canvas.image(bytes, cropRect(size), box);
                        canvas.outline(box, lightGray, 0.5);
                    };
                }
                y -= 130;
            }
        }
        const double bottom = y - 12;
        closeFrame(bottom);
        // The next card starts 14 points below this edge, on whatever page the card ended.
        cursor = bottom;
    }
    return pages.count;
}

namespace {

// Draws on a PDF page through QPainter, turning the report's y-up points into the page's y-down.
// A photo as one report draws it: its file's bytes, the part shown and the size decoded at.
struct PictureKey {
    QByteArray bytes;
    QRect crop;
    QSize pixels;
    friend bool operator==(const PictureKey &, const PictureKey &) = default;
};

// Covers the same fields as the comparison, as the cache needs: equal keys must have equal hashes.
// The photo's bytes count by content, so separate copies of one photo find the same entry.
size_t qHash(const PictureKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.bytes, key.crop.x(), key.crop.y(), key.crop.width(), key.crop.height(),
        key.pixels.width(), key.pixels.height());
}

class PdfCanvas : public Exporter::Canvas {
public:
    PdfCanvas(QPdfWriter &writer, QPainter &painter) : m_writer(writer), m_painter(painter), m_glyphs(painter) { }

    // The 10 given to the text style is replaced by setPointSizeF, which takes sizes such as 8.5
    // and 9.5. The return after the switch serves a value outside the listed ones.
    static QFont fontFor(Font font)
    {
        const auto make = [](double size, QFont::Weight weight) {
            QFont f = ui::font(ui::TextStyle {10, weight});
            f.setPointSizeF(size);
            return f;
        };
        switch (font) {
        case Font::title: return make(18, QFont::Bold);
        case Font::vesselLine: return make(13, QFont::Medium);
        case Font::exportLine: return make(9, QFont::Normal);
        case Font::heading: return make(12, QFont::Bold);
        case Font::columnHeading: return make(8, QFont::DemiBold);
        case Font::cell:
        case Font::unreadable: return make(8.5, QFont::Normal);
        case Font::cardTitle: return make(10, QFont::Bold);
        case Font::cardDate:
        case Font::notes:
        case Font::emptyMessage: return make(10, QFont::Normal);
        case Font::label: return make(7, QFont::DemiBold);
        case Font::value: return make(9.5, QFont::Medium);
        case Font::runningHeader: return make(8, QFont::DemiBold);
        case Font::pageNumber: return make(8, QFont::Normal);
        }
        return make(10, QFont::Normal);
    }

    double width(const QString &text, Font font) override
    {
        return QFontMetricsF(fontFor(font), &m_writer).horizontalAdvance(text);
    }

    QList<std::pair<QString, double>> lines(const QString &text, Font font, double width) override
    {
        QList<std::pair<QString, double>> out;
        // Line breaks in the text are kept; each paragraph wraps at word boundaries.
        QString laid = text;
        // QTextLayout breaks a line at a line separator, not at "\n", so the breaks are swapped
        // before the layout and the separators removed from the lines returned.
        laid.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(laid, fontFor(font), &m_writer);
        QTextOption option;
        option.setWrapMode(width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the line's range and height are read, as it decides how
            // much text the line takes. Without wrapping, a very large width stands in for no
            // limit.
            line.setLineWidth(width > 0 ? width : 1e6);
            out.append({laid.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator), line.height()});
        }
        layout.endLayout();
        // Keeps the result from being empty, so that a caller adding up heights still gets the
        // height of one line.
        if (out.isEmpty())
            out.append({QString(), QFontMetricsF(fontFor(font), &m_writer).height()});
        return out;
    }

    void text(const QString &text, Font font, const QColor &color, double x, double top, double width,
        Qt::Alignment alignment) override
    {
        m_painter.setFont(fontFor(font));
        m_painter.setPen(color);
        const QFontMetricsF metrics(m_painter.font(), &m_writer);
        // Width 0 asks for the text's own width, with 2 points to spare so that rounding doesn't
        // make the box too narrow. The box hangs down from `top`, as the page's y grows downward
        // once flipped.
        const double w = width > 0 ? width : metrics.horizontalAdvance(text) + 2;
        m_glyphs.drawText(
            QRectF(x, flip(top), w, metrics.height() + 2), int(alignment | Qt::AlignTop) | Qt::TextSingleLine, text);
    }

    void fill(const QRectF &rect, const QColor &color, double radius) override
    {
        const QRectF r = page(rect);
        if (radius > 0) {
            QPainterPath path;
            path.addRoundedRect(r, radius, radius);
            m_painter.fillPath(path, color);
        } else {
            m_painter.fillRect(r, color);
        }
    }

    void outline(const QRectF &rect, const QColor &color, double width, double radius) override
    {
        m_painter.setPen(QPen(color, width));
        // The rectangle calls below fill with the painter's brush as well as stroking the edge;
        // without this a brush left set would paint over what the outline surrounds.
        m_painter.setBrush(Qt::NoBrush);
        if (radius > 0)
            m_painter.drawRoundedRect(page(rect), radius, radius);
        else
            m_painter.drawRect(page(rect));
    }

    void rule(double x1, double x2, double y, const QColor &color, double width) override
    {
        m_painter.setPen(QPen(color, width));
        m_painter.drawLine(QPointF(x1, flip(y)), QPointF(x2, flip(y)));
    }

    void image(const QByteArray &bytes, const QRectF &source, const QRectF &box) override
    {
        // The source rectangle is measured from the image's bottom in the report's terms; an
        // image's rows run from the top, and the crop is centred, so it is the same band.
        // Only the cropped part is decoded, at twice the box's size in points at most: enough
        // for print, and a photo from a phone costs a fraction of its full decoding and weight.
        const QRect crop = source.toAlignedRect();
        const QSize pixels = (box.size() * 2).toSize();
        // The same photo on many records (a task's photos carried into each of its services) is
        // decoded once and drawn as the same picture, which the PDF then holds once.
        PictureKey key {bytes, crop, pixels};
        // The cache keeps ownership of the picture, so the pointer is used at once and not stored:
        // a later insert may delete it.
        if (const QImage *decoded = m_pictures.object(key)) {
            m_painter.drawImage(page(box), *decoded);
            return;
        }
        // QBuffer takes a pointer to an array that is not const; the copy shares its data with
        // `bytes`, so the photo is not duplicated.
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setClipRect(crop);
        // Clipping comes before scaling in the reader, so the scaled size applies to the crop,
        // which already has the box's proportions. A crop no wider than the target keeps its own
        // pixels, since enlarging it would add size without detail.
        if (crop.width() > pixels.width())
            reader.setScaledSize(pixels);
        QImage picture = reader.read();
        // The second way decodes the whole image and cuts the crop from it, without scaling. If
        // that fails too, nothing is drawn or cached, and the caller's outline stands round an
        // empty box.
        if (picture.isNull()) {
            if (!picture.loadFromData(bytes))
                return;
            picture = picture.copy(crop);
        }
        // Drawn before it goes to the cache, because the cache takes the picture over and may
        // delete it at once if it costs more than the cache holds. The cost is in kilobytes, at
        // least 1: 400 by 260 pixels of 4 bytes are 416000 bytes and cost 406.
        m_painter.drawImage(page(box), picture);
        const qsizetype kilobytes = std::max<qsizetype>(1, picture.sizeInBytes() / 1024);
        m_pictures.insert(std::move(key), new QImage(std::move(picture)), kilobytes);
    }

    QSizeF imageSize(const QByteArray &bytes) override
    {
        // The header is enough; the picture is decoded when it is drawn.
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        const QSize size = QImageReader(&buffer).size();
        if (size.isValid())
            return QSizeF(size);
        QImage picture;
        // Failure gives a default QSizeF, which counts as empty; draw() tests for that to show its
        // message in place of the photo.
        return picture.loadFromData(bytes) ? QSizeF(picture.size()) : QSizeF();
    }

    void newPage() override { m_writer.newPage(); }

private:
    static double flip(double y) { return Exporter::pageHeight - y; }
    static QRectF page(const QRectF &rect)
    {
        // The report's upper edge, y plus height, becomes the top on the page. On a page 792 high,
        // a rectangle at y 100 with height 20 has its upper edge at 120 and lands at 792 - 120 =
        // 672.
        return {rect.left(), flip(rect.top() + rect.height()), rect.width(), rect.height()};
    }

    QPdfWriter &m_writer;
    QPainter &m_painter;
    PdfGlyphs m_glyphs; // emoji in the records' texts as pictures
    QCache<PictureKey, QImage> m_pictures {64 * 1024}; // decoded photos, up to 64 MB
};

} // namespace

// Makes the whole PDF in memory and then hands it to writeAtomically, so a failure to start the
// writer or painter leaves `path` untouched. Returns the text of an error, or whatever
// writeAtomically reports.
std::optional<QString> ServiceHistoryDetailedPDFExporter::exportPDF(
    const QString &vesselName, const QDateTime &exportedAt, const QList<Entry> &entries, const QString &path)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly))
            return u"The PDF could not be made."_s;
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one painter unit is one point, which lets the layout's numbers and
        // the font metrics be used without scaling.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setCreator(QString());
        QPainter painter;
        if (!painter.begin(&writer))
            return u"The PDF could not be made."_s;
        painter.setRenderHint(QPainter::Antialiasing);
        PdfCanvas canvas(writer, painter);
        draw(canvas, vesselName, exportedAt, entries);
        // Ending the painter completes the PDF in the buffer; `bytes` must not be written out
        // before this. The enclosing block also closes the writer and the buffer first.
        painter.end();
    }
    return ExportFile::writeAtomically(path, bytes);
}
