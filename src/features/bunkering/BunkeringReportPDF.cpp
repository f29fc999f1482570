#include "features/bunkering/BunkeringReportPDF.h"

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
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double pageWidth = 841.89;
constexpr double pageHeight = 595.28;
constexpr double left = 36;
constexpr double tableWidth = 698;
constexpr double rowHeight = 20;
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
    double width;
    double x;
    bool right;
};

const QList<Column> &columns()
{
    static const QList<Column> list {{u"Date"_s, 68, 36, false}, {u"Vessel"_s, 88, 104, false},
        {u"Supplier"_s, 85, 192, false}, {u"Port"_s, 72, 277, false}, {u"Location"_s, 62, 349, false},
        {u"Fuel"_s, 52, 411, false}, {u"Qty (Gal)"_s, 62, 463, true}, {u"Price/Gal"_s, 62, 525, true},
        {u"Total"_s, 75, 587, true}, {u"Invoice"_s, 72, 662, false}};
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

    // Draws one line of text whose line box starts at `top` (top-down page coordinates).
    void drawAt(PdfGlyphs &glyphs, double x, double top, const QString &value)
    {
        draw(glyphs, QPointF(x, top + ascent()), value);
    }

    // Draws the text with its baseline's left end at `baseline`, in the painter's pen.
    void draw(PdfGlyphs &glyphs, const QPointF &baseline, const QString &value)
    {
        const ShapedLine &shaped = line(value);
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

QString fit(const QString &value, double columnWidth)
{
    int limit = int(columnWidth / 5.5);
    if (limit < 5)
        limit = 4;
    if (value.size() <= limit) // no more characters than code units
        return value;
    QList<qsizetype> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, value);
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary())
        bounds.append(at);
    if (bounds.size() <= limit)
        return value;
    return value.left(bounds[limit - 2]) + u"…"_s;
}

Layout layout(qsizetype count)
{
    Layout result;
    int page = 0;
    double y = firstRowTop;
    for (qsizetype i = 0; i < count; ++i) {
        if (y > lastRowLimit) {
            ++page;
            y = firstRowTop;
        }
        result.rows.append({page, y});
        y += rowHeight;
    }
    if (count == 0) {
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
        for (const Column &column : columns())
            columnTexts.drawAt(glyphs, column.x + 3, 57, column.title);
    };

    // The cells' two fonts, measured once.
    const QFont cell75 = font(7.5);
    const QFont boldCell = font(7.5, QFont::Bold);
    const QFontMetricsF cellMetrics(cell75, &writer);
    const QFontMetricsF boldMetrics(boldCell, &writer);
    ShapedTexts cellTexts(cell75, painter);
    ShapedTexts boldTexts(boldCell, painter);
    const Layout plan = layout(records.size());
    int page = 0;
    header(1);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const auto [rowPage, top] = plan.rows[i];
        if (rowPage != page) {
            writer.newPage();
            page = rowPage;
            header(page + 1);
        }
        const BunkeringRecord &record = records[i];
        const QRectF box(left, top, tableWidth, rowHeight);
        painter.fillRect(box, i % 2 == 0 ? shaded : QColor(Qt::white));
        painter.setPen(QPen(outline, 0.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        const QStringList cells {Formatting::mediumDate(record.date, locale, zone), dash(record.vesselName),
            dash(record.supplierName), dash(record.port), dash(record.location), rawValue(record.fuelType),
            LocaleFormat::number(record.quantityGallons, 1), BunkeringValues::unitPrice(record),
            record.formattedTotal(), dash(record.invoiceNumber)};
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const Column &column = columns()[c];
            const QString cell = fit(cells[c], column.width);
            const bool total = c == 8;
            const QFontMetricsF &metrics = total ? boldMetrics : cellMetrics;
            ShapedTexts &texts = total ? boldTexts : cellTexts;
            double x = column.x + 3;
            if (column.right) // the cell's own width, so it ends at the column's edge
                x = column.x + column.width - 4 - texts.width(cell);
            painter.setPen(total ? green : QColor(Qt::black));
            texts.draw(glyphs, QPointF(x, top + 5 + metrics.ascent()), cell);
        }
    }

    if (plan.summaryPage != page)
        writer.newPage();
    const double b = plan.summaryTop;
    painter.fillRect(QRectF(left, b, 320, 46), blue);
    text(glyphs, painter, u"SUMMARY"_s, font(9, QFont::Bold), Qt::white, 44, b + 8);
    text(glyphs, painter, u"Total Records: %1     Total Quantity: %2 Gallons"_s.arg(totals.records).arg(gallons),
        font(8), Qt::white, 44, b + 22);
    text(glyphs, painter, u"Total Fuel Cost: "_s + cost, font(8), Qt::white, 44, b + 34);
    text(glyphs, painter, u"Confidential — Fuel Bunkering Report"_s, font(8, QFont::Normal, true), footerGrey, left,
        pageHeight - 48);
    painter.end();
    return bytes;
}

} // namespace BunkeringReportPDF
