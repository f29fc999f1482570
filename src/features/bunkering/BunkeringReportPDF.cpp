#include "features/bunkering/BunkeringReportPDF.h"

#include "app/export/PDFTableExporter.h"
#include "app/export/PdfGlyphs.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double pageWidth = 841.89;
constexpr double pageHeight = 595.28;
constexpr double left = 36;
constexpr double rowHeight = 20;
constexpr double wrappedLineHeight = 9; // each further line of a wrapped cell
// 3 points before a text that starts at its column's left edge, 4 after one that ends at its right.
constexpr double cellInsets = 7;
constexpr double firstRowTop = 72;
constexpr double lastRowLimit = 499.28; // a row starting below this goes to the next page
// The title and the subtitle stand inside the 52-point navy band, the subtitle's descenders clear
// of the column band below it.
constexpr double titleTop = 13;
constexpr double subtitleTop = 35;

QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

const QColor navy = rgb(0.07, 0.13, 0.28);
const QColor blue = rgb(0.17, 0.5, 0.8);
const QColor shaded = rgb(0.94, 0.96, 0.99);
const QColor green = rgb(0.1, 0.5, 0.22);
const QColor outline = rgb(0.8, 0.85, 0.9);
const QColor subtitleGrey = QColor::fromRgbF(0.82f, 0.82f, 0.82f);
const QColor footerGrey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);

QFont font(double points, QFont::Weight weight = QFont::Normal, bool italic = false)
{
    QFont f(u"Inter"_s);
    f.setPointSizeF(points);
    f.setWeight(weight);
    f.setItalic(italic);
    return f;
}

struct Column {
    QString title;
    double width; // while the column's texts fit in it
    bool right;
    PDFTableExporter::Fit fit;
};

// The dates, amounts and invoice numbers are never cut; the names are where the page has no room.
const QList<Column> &columns()
{
    using enum PDFTableExporter::Fit;
    static const QList<Column> list {{u"Date"_s, 68, false, whole}, {u"Vessel"_s, 88, false, text},
        {u"Supplier"_s, 85, false, text}, {u"Port"_s, 72, false, text}, {u"Location"_s, 62, false, text},
        {u"Fuel"_s, 52, false, text}, {u"Qty (Gal)"_s, 62, true, whole}, {u"Price/Gal"_s, 62, true, whole},
        {u"Total"_s, 75, true, whole}, {u"Invoice"_s, 72, false, whole}};
    return list;
}

QString dash(const QString &text)
{
    return text.isEmpty() ? u"—"_s : text;
}

// Draws one line of text whose line box starts at `top` (top-down page coordinates).
void text(PdfGlyphs &glyphs, QPainter &painter, const QString &value, const QFont &f, const QColor &color, double x,
    double top)
{
    painter.setFont(f);
    painter.setPen(color);
    glyphs.drawText(QPointF(x, top + QFontMetricsF(f, painter.device()).ascent()), value);
}

// Texts in one font, each shaped once per report and drawn from its glyphs: most of a long
// report's texts repeat (the title band and column titles of every page; vessels, suppliers, ports,
// dates and prices in the rows), and shaping is the dearest part of drawing a text. Drawn through
// PdfGlyphs, so emoji still show as pictures.
class ShapedTexts {
public:
    // Laid out in the painter's direction, as QPainter::drawText lays out a text.
    ShapedTexts(const QFont &font, const QPainter &painter)
        : m_font(font), m_device(painter.device()), m_direction(painter.layoutDirection()),
          m_metrics(font, painter.device())
    {
    }

    double ascent() const { return m_metrics.ascent(); }
    // The text's width as the font measures it.
    double width(const QString &value) { return line(value).width; }

    // The text's lines at `width`, broken between words (anywhere in a word wider than that).
    QStringList wrapped(const QString &value, double width) const
    {
        QTextLayout layout(value, m_font, m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(m_direction);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine())
            l.setLineWidth(std::max(width, 1.0));
        layout.endLayout();
        QStringList lines;
        for (int i = 0; i < layout.lineCount(); ++i)
            lines.append(value.mid(layout.lineAt(i).textStart(), layout.lineAt(i).textLength()).trimmed());
        return lines;
    }

    // Draws one line of text whose line box starts at `top` (top-down page coordinates).
    void drawAt(PdfGlyphs &glyphs, double x, double top, const QString &value)
    {
        draw(glyphs, QPointF(x, top + ascent()), value);
    }

    // Draws the text with its baseline's left end at `baseline`, in the painter's pen.
    void draw(PdfGlyphs &glyphs, const QPointF &baseline, const QString &value)
    {
        const ShapedLine &shaped = line(value);
        PdfGlyphs::observe(value);
        const QPointF origin = baseline - QPointF(0, shaped.ascent);
        for (const QGlyphRun &run : shaped.runs)
            glyphs.drawGlyphRun(origin, run);
    }

private:
    const ShapedLine &line(const QString &value)
    {
        auto found = m_lines.constFind(value);
        if (found != m_lines.constEnd())
            return *found;
        return *m_lines.insert(value, shapeLine(value, m_font, m_device, m_direction));
    }

    QFont m_font;
    QPaintDevice *m_device;
    Qt::LayoutDirection m_direction;
    QFontMetricsF m_metrics;
    QHash<QString, ShapedLine> m_lines;
};

// The fuel pump in colour: drawn from the emoji font into an image, which every PDF viewer shows.
void pump(QPainter &painter, double x, double top, double points)
{
    static const QImage image = [] {
        QImage picture(96, 96, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        QFont emoji(u"Noto Color Emoji"_s);
        emoji.setPixelSize(72);
        p.setFont(emoji);
        p.drawText(QRectF(0, 0, 96, 96), Qt::AlignCenter, u"⛽"_s);
        return picture;
    }();
    const double side = points * 1.25;
    painter.drawImage(QRectF(x, top - side * 0.1, side, side), image);
}

} // namespace

namespace BunkeringReportPDF {

double rowHeightOf(int lines)
{
    return rowHeight + wrappedLineHeight * (std::max(lines, 1) - 1);
}

Layout layout(const QList<int> &rowLines)
{
    Layout result;
    int page = 0;
    double y = firstRowTop;
    for (const int lines : rowLines) {
        const double height = rowHeightOf(lines);
        // A row goes on while it starts above the limit and ends where a one-line row there would.
        if (y > lastRowLimit || (y > firstRowTop && y + height > lastRowLimit + rowHeight)) {
            ++page;
            y = firstRowTop;
        }
        result.rows.append({page, y});
        y += height;
    }
    if (rowLines.isEmpty()) {
        result.summaryTop = 86;
    } else {
        result.summaryTop = y + 14;
        if (result.summaryTop > lastRowLimit) {
            ++page;
            result.summaryTop = 36;
            result.summaryPageHasHeader = false;
        }
    }
    result.summaryPage = page;
    result.pages = page + 1;
    return result;
}

Layout layout(qsizetype count)
{
    return layout(QList<int>(count, 1));
}

QByteArray draw(const QList<BunkeringRecord> &records, const BunkeringTotals &totals, const QDateTime &renderedAt)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setCreator(QString());
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point, QString(),
                                         QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        return {};
    PdfGlyphs glyphs(painter); // emoji in the records' texts as pictures

    const QLocale locale;
    const QTimeZone zone = QTimeZone::systemTimeZone(); // looked up once, not once a row
    const QString gallons = LocaleFormat::number(totals.gallons, 1);
    const QString cost = totals.cost.text();
    const QString generated = locale.toString(renderedAt.toLocalTime().date(), QLocale::LongFormat);

    ShapedTexts titleTexts(font(15, QFont::Bold), painter);
    ShapedTexts subtitleTexts(font(7.5), painter);
    ShapedTexts columnTexts(font(7.5, QFont::Bold), painter);
    // The cells' two fonts, measured once.
    const QFont cell75 = font(7.5);
    const QFont boldCell = font(7.5, QFont::Bold);
    const QFontMetricsF cellMetrics(cell75, &writer);
    const QFontMetricsF boldMetrics(boldCell, &writer);
    ShapedTexts cellTexts(cell75, painter);
    ShapedTexts boldTexts(boldCell, painter);
    constexpr qsizetype totalColumn = 8;
    const auto textsOf = [&](qsizetype c) -> ShapedTexts & { return c == totalColumn ? boldTexts : cellTexts; };

    QList<QStringList> rows;
    rows.reserve(records.size());
    for (const BunkeringRecord &record : records) {
        rows.append({Formatting::mediumDate(record.date, locale, zone), dash(record.vesselName),
            dash(record.supplierName), dash(record.port), dash(record.location), rawValue(record.fuelType),
            LocaleFormat::number(record.quantityGallons, 1), BunkeringValues::unitPrice(record),
            record.formattedTotal(), dash(record.invoiceNumber)});
    }

    // Each column as wide as its title and widest text, as far as the page has room.
    const qsizetype columnCount = columns().size();
    QList<PDFTableExporter::Column> given;
    QList<double> needs;
    for (const Column &column : columns()) {
        given.append({column.title, column.width, column.fit});
        needs.append(columnTexts.width(column.title));
    }
    for (const QStringList &cells : std::as_const(rows))
        for (qsizetype c = 0; c < columnCount; ++c)
            needs[c] = std::max(needs[c], textsOf(c).width(cells[c]));
    for (double &need : needs)
        need += cellInsets;
    const QList<double> widths = PDFTableExporter::columnWidths(given, needs, pageWidth - 2 * left);
    QList<double> lefts;
    double tableWidth = 0;
    for (const double width : widths) {
        lefts.append(left + tableWidth);
        tableWidth += width;
    }

    // The lines of each cell: a name cut where its column is narrower than it, a date, amount or
    // invoice number wrapped there.
    QList<QList<QStringList>> shown;
    QList<int> rowLines;
    shown.reserve(rows.size());
    rowLines.reserve(rows.size());
    for (const QStringList &cells : std::as_const(rows)) {
        QList<QStringList> lines;
        int count = 1;
        for (qsizetype c = 0; c < columnCount; ++c) {
            ShapedTexts &texts = textsOf(c);
            const double room = widths[c] - cellInsets;
            if (texts.width(cells[c]) <= room)
                lines.append({cells[c]});
            else if (columns()[c].fit == PDFTableExporter::Fit::text)
                lines.append({PDFTableExporter::truncate(
                    cells[c], room, [&texts](const QString &part) { return texts.width(part); })});
            else
                lines.append(texts.wrapped(cells[c], room));
            count = std::max(count, int(lines.last().size()));
        }
        shown.append(lines);
        rowLines.append(count);
    }

    auto header = [&](int page) {
        painter.fillRect(QRectF(0, 0, pageWidth, 52), navy);
        pump(painter, left, titleTop, 15);
        painter.setPen(Qt::white);
        titleTexts.drawAt(glyphs, left + 24, titleTop, u"Fuel Bunkering Report"_s);
        painter.setPen(subtitleGrey);
        subtitleTexts.drawAt(glyphs, left, subtitleTop,
            u"Generated: %1   |   Records: %2   |   Total: %3 Gal   |   Cost: %4   |   Page %5"_s.arg(generated)
                .arg(totals.records)
                .arg(gallons, cost)
                .arg(page));
        painter.fillRect(QRectF(left, 52, tableWidth, 20), blue);
        painter.setPen(Qt::white);
        for (qsizetype c = 0; c < columnCount; ++c)
            columnTexts.drawAt(glyphs, lefts[c] + 3, 57, columns()[c].title);
    };

    const Layout plan = layout(rowLines);
    int page = 0;
    header(1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto [rowPage, top] = plan.rows[i];
        if (rowPage != page) {
            writer.newPage();
            page = rowPage;
            header(page + 1);
        }
        const QRectF box(left, top, tableWidth, rowHeightOf(rowLines[i]));
        painter.fillRect(box, i % 2 == 0 ? shaded : QColor(Qt::white));
        painter.setPen(QPen(outline, 0.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        for (qsizetype c = 0; c < columnCount; ++c) {
            const bool total = c == totalColumn;
            const QFontMetricsF &metrics = total ? boldMetrics : cellMetrics;
            ShapedTexts &texts = textsOf(c);
            painter.setPen(total ? green : QColor(Qt::black));
            const QStringList &lines = shown[i][c];
            for (qsizetype l = 0; l < lines.size(); ++l) {
                double x = lefts[c] + 3;
                if (columns()[c].right) // the line's own width, so it ends at the column's edge
                    x = lefts[c] + widths[c] - 4 - texts.width(lines[l]);
                texts.draw(glyphs, QPointF(x, top + 5 + wrappedLineHeight * double(l) + metrics.ascent()), lines[l]);
            }
        }
    }

    if (plan.summaryPage != page)
        writer.newPage();
    const double b = plan.summaryTop;
    painter.fillRect(QRectF(left, b, 320, 46), blue);
    text(glyphs, painter, u"SUMMARY"_s, font(9, QFont::Bold), Qt::white, 44, b + 8);
    text(glyphs, painter,
        u"Total Records: %1     Total Quantity: %2 Gallons"_s.arg(LocaleFormat::count(totals.records), gallons),
        font(8), Qt::white, 44, b + 22);
    text(glyphs, painter, u"Total Fuel Cost: "_s + cost, font(8), Qt::white, 44, b + 34);
    text(glyphs, painter, u"Confidential — Fuel Bunkering Report"_s, font(8, QFont::Normal, true), footerGrey, left,
        pageHeight - 48);
    painter.end();
    return bytes;
}

} // namespace BunkeringReportPDF
