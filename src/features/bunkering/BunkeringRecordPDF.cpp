#include "features/bunkering/BunkeringRecordPDF.h"

#include "app/export/ExportFile.h"
#include "app/export/PdfGlyphs.h"
#include "features/bunkering/BunkeringDetail.h"
#include "model/Clock.h"
#include "model/Formatting.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double pageHeight = 792;
constexpr double margin = 50;
constexpr double contentWidth = 512;
constexpr double valueX = 190;

const QColor secondary = QColor::fromRgbF(0.40f, 0.40f, 0.43f);
const QColor separator = QColor::fromRgbF(0.80f, 0.80f, 0.80f);

QFont font(double points, QFont::Weight weight = QFont::Normal)
{
    QFont f(u"Inter"_s);
    f.setPointSizeF(points);
    f.setWeight(weight);
    return f;
}

// Writes from the top of the page down, wrapping texts to a width and going on to a new page of
// the same size when the bottom margin is reached.
class Pages {
public:
    Pages(QPdfWriter &writer, QPainter &painter) : m_writer(writer), m_painter(painter), m_glyphs(painter) { }

    double y = margin;

    // One line, unwrapped, with its line box starting at `top`.
    void line(const QString &value, const QFont &f, const QColor &color, double x, double top)
    {
        m_painter.setFont(f);
        m_painter.setPen(color);
        m_glyphs.drawText(QPointF(x, top + QFontMetricsF(f, &m_writer).ascent()), value);
    }

    // A text wrapped to `width` from x at the current y, line by line over pages, `spacing`
    // added between lines; leaves y below its last line. Returns the lines drawn.
    int wrapped(const QString &value, const QFont &f, const QColor &color, double x, double width, double spacing = 0)
    {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        int count = 0;
        double top = y;
        for (const QString &paragraph : value.split(u'\n')) {
            QTextLayout layout(paragraph, f, &m_writer);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine())
                l.setLineWidth(width);
            layout.endLayout();
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QTextLine l = layout.lineAt(i);
                if (top + l.height() > pageHeight - margin) {
                    m_writer.newPage();
                    top = margin;
                }
                line(paragraph.mid(l.textStart(), l.textLength()), f, color, x, top);
                top += l.height() + spacing;
                ++count;
            }
        }
        y = top;
        return count;
    }

    // Room for `height` below y, else a new page.
    void ensure(double height)
    {
        if (y + height > pageHeight - margin) {
            m_writer.newPage();
            y = margin;
        }
    }

private:
    QPdfWriter &m_writer;
    QPainter &m_painter;
    PdfGlyphs m_glyphs; // emoji as pictures
};

} // namespace

namespace BunkeringRecordPDF {

QByteArray render(const BunkeringRecord &record, const QString &vesselName, const QDateTime &renderedAt)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setCreator(QString());
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        return {};
    Pages page(writer, painter);
    const QLocale locale;

    page.line(u"Bunkering Record"_s, font(22, QFont::DemiBold), Qt::black, margin, 50);
    page.y = 82;
    page.wrapped(vesselName + u" · "_s + (record.port.isEmpty() ? u"—"_s : record.port) + u" · "_s
            + Formatting::mediumDate(record.date),
        font(12), secondary, margin, contentWidth);
    page.y = std::max(page.y, 100.0);
    page.wrapped(u"Exported "_s + Formatting::mediumDate(renderedAt) + u' '
            + locale.toString(renderedAt.toLocalTime().time(), QLocale::ShortFormat),
        font(12), secondary, margin, contentWidth);
    const double shift = std::max(0.0, page.y - 116); // room a wrapped title line took
    painter.setPen(QPen(separator, 0.5));
    painter.drawLine(QPointF(margin, 116 + shift), QPointF(margin + contentWidth, 116 + shift));

    const QList<QPair<QString, QString>> figures {{u"Quantity"_s, BunkeringDetail::quantityText(record)},
        {u"Unit price"_s, BunkeringDetail::unitPriceText(record, false)}, {u"Total"_s, record.formattedTotal()}};
    double figuresBottom = 148 + shift;
    for (qsizetype i = 0; i < figures.size(); ++i) {
        const double x = margin + contentWidth / 3 * double(i);
        page.line(figures[i].first.toUpper(), font(10, QFont::Medium), secondary, x, 134 + shift);
        page.y = 148 + shift;
        page.wrapped(figures[i].second, font(18, QFont::DemiBold), Qt::black, x, contentWidth / 3 - 8);
        figuresBottom = std::max(figuresBottom, page.y);
    }

    page.y = std::max(190 + shift, figuresBottom + 12);
    const QFont labelFont = font(10, QFont::Medium);
    const QFont valueFont = font(12);
    for (const BunkeringDetail::Section &section :
        BunkeringDetail::sections(record, vesselName, BunkeringDetail::Place::page)) {
        page.ensure(36);
        page.line(section.title.toUpper(), font(11, QFont::DemiBold), Qt::black, margin, page.y);
        page.y += 18;
        for (const auto &[label, value] : section.rows) {
            if (label.isEmpty()) { // the notes
                page.wrapped(value, valueFont, Qt::black, margin, contentWidth, 4);
                continue;
            }
            page.ensure(18);
            const double top = page.y;
            page.wrapped(label, labelFont, secondary, margin, valueX - margin - 8);
            const double labelBottom = page.y;
            page.y = top;
            page.wrapped(value, valueFont, Qt::black, valueX, margin + contentWidth - valueX);
            page.y = std::max({page.y, labelBottom, top + 18});
        }
        page.y += 6;
    }
    painter.end();
    return bytes;
}

void saveWithPanel(const BunkeringRecord &record, const QString &vesselName, QWidget *parent)
{
    ExportFile::askForDestination(parent, BunkeringDetail::fileName(record, vesselName), ExportFile::pdfFilter(),
        [parent, record, vesselName](const QString &path) {
            const QByteArray bytes = render(record, vesselName, Clock::now());
            ExportFile::runInBackground(
                parent, [path, bytes] { return ExportFile::writeAtomically(path, bytes); },
                [parent, path](const std::optional<QString> &error) {
                    if (error)
                        ExportFile::showWriteError(parent, path, *error);
                });
        });
}

} // namespace BunkeringRecordPDF
