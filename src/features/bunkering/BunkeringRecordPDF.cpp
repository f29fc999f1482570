#include "features/bunkering/BunkeringRecordPDF.h"

#include "app/export/ExportFile.h"
#include "app/export/PdfTextPages.h"
#include "features/bunkering/BunkeringDetail.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

#include <QBuffer>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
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
    PdfTextPages page(writer, painter, pageHeight, margin);
    const QLocale locale;

    page.line(u"Bunkering Record"_s, font(22, QFont::DemiBold), Qt::black, margin, 50);
    double y = page.wrapped(vesselName + u" · "_s + (record.port.isEmpty() ? u"—"_s : record.port) + u" · "_s
            + Formatting::mediumDate(record.date),
        font(12), secondary, margin, 82, contentWidth);
    y = page.wrapped(u"Exported "_s + Formatting::mediumDate(renderedAt) + u' '
            + LocaleFormat::timeText(renderedAt.toLocalTime().time(), locale),
        font(12), secondary, margin, std::max(y, 100.0), contentWidth);
    const double shift = std::max(0.0, y - 116); // room a wrapped title line took
    painter.setPen(QPen(separator, 0.5));
    painter.drawLine(QPointF(margin, 116 + shift), QPointF(margin + contentWidth, 116 + shift));

    const QList<QPair<QString, QString>> figures {{u"Quantity"_s, BunkeringDetail::quantityText(record)},
        {u"Unit price"_s, BunkeringDetail::unitPriceText(record, false)}, {u"Total"_s, record.formattedTotal()}};
    double figuresBottom = 148 + shift;
    for (qsizetype i = 0; i < figures.size(); ++i) {
        const double x = margin + contentWidth / 3 * double(i);
        page.line(figures[i].first.toUpper(), font(10, QFont::Medium), secondary, x, 134 + shift);
        figuresBottom = std::max(figuresBottom,
            page.wrapped(
                figures[i].second, font(18, QFont::DemiBold), Qt::black, x, 148 + shift, contentWidth / 3 - 8));
    }

    y = std::max(190 + shift, figuresBottom + 12);
    const QFont labelFont = font(10, QFont::Medium);
    const QFont valueFont = font(12);
    for (const BunkeringDetail::Section &section :
        BunkeringDetail::sections(record, vesselName, BunkeringDetail::Place::page)) {
        y = page.ensure(y, 36);
        page.line(section.title.toUpper(), font(11, QFont::DemiBold), Qt::black, margin, y);
        y += 18;
        for (const auto &[label, value] : section.rows) {
            if (label.isEmpty()) { // the notes
                y = page.wrapped(value, valueFont, Qt::black, margin, y, contentWidth, 4);
                continue;
            }
            const double top = page.ensure(y, 18);
            const double labelBottom = page.wrapped(label, labelFont, secondary, margin, top, valueX - margin - 8);
            y = page.wrapped(value, valueFont, Qt::black, valueX, top, margin + contentWidth - valueX);
            y = std::max({y, labelBottom, top + 18});
        }
        y += 6;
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
