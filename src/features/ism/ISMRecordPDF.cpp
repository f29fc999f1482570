#include "features/ism/ISMRecordPDF.h"

#include "app/export/ExportFile.h"
#include "app/export/PdfGlyphs.h"
#include "model/Clock.h"
#include "model/Formatting.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double pageHeight = 792;
constexpr double margin = 50;
constexpr double width = 512;

const QColor secondary = QColor::fromRgbF(0.40f, 0.40f, 0.43f);
const QColor separator = QColor::fromRgbF(0.80f, 0.80f, 0.80f);
const QColor green = QColor::fromRgbF(0.16f, 0.60f, 0.25f);
const QColor red = QColor::fromRgbF(0.85f, 0.18f, 0.15f);

QFont font(double points, QFont::Weight weight = QFont::Normal)
{
    QFont f(u"Inter"_s);
    f.setPointSizeF(points);
    f.setWeight(weight);
    return f;
}

// Draws from the top down, wrapping to the text width and continuing on a new page at the bottom
// margin.
class Page {
public:
    Page(QPdfWriter &writer, QPainter &painter) : m_writer(writer), m_painter(painter), m_glyphs(painter) { }

    void line(const QString &text, const QFont &f, const QColor &color, double top)
    {
        m_painter.setFont(f);
        m_painter.setPen(color);
        m_glyphs.drawText(QPointF(margin, top + QFontMetricsF(f, &m_writer).ascent()), text);
    }

    // Wraps from `top`; returns the y below the last line (on the page it ended on).
    double wrapped(const QString &text, const QFont &f, const QColor &color, double top, double spacing = 0)
    {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString &paragraph : text.split(u'\n')) {
            QTextLayout layout(paragraph, f, &m_writer);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine())
                l.setLineWidth(width);
            layout.endLayout();
            if (layout.lineCount() == 0)
                top += QFontMetricsF(f, &m_writer).height() + spacing;
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QTextLine l = layout.lineAt(i);
                if (top + l.height() > pageHeight - margin) {
                    m_writer.newPage();
                    ++pages;
                    top = margin;
                }
                line(paragraph.mid(l.textStart(), l.textLength()), f, color, top);
                top += l.height() + spacing;
            }
        }
        return top;
    }

    // A label and, 14 points lower, its value, wrapped; the next block starts 22 points below.
    double field(const QString &label, const QString &value, double top)
    {
        if (top + 36 > pageHeight - margin) {
            m_writer.newPage();
            ++pages;
            top = margin;
        }
        line(label.toUpper(), font(10, QFont::Medium), secondary, top);
        const double below = wrapped(value, font(13), Qt::black, top + 14);
        return std::max(top + 36, below + 6);
    }

    int pages = 1;

private:
    QPdfWriter &m_writer;
    QPainter &m_painter;
    PdfGlyphs m_glyphs; // emoji as pictures
};

} // namespace

namespace ISMRecordPDF {

QByteArray render(const ISMRecord &record, const QString &vesselName, const QDateTime &renderedAt)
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
    Page page(writer, painter);
    const QLocale locale;
    const QTimeZone zone = Clock::timeZone();

    page.line(u"ISM Check Record"_s, font(22, QFont::DemiBold), Qt::black, 50);
    page.line(vesselName + u" · Exported "_s + Formatting::mediumDate(renderedAt, locale, zone) + u' '
            + locale.toString(renderedAt.toTimeZone(zone).time(), QLocale::ShortFormat),
        font(12), secondary, 82);
    painter.setPen(QPen(separator, 0.5));
    painter.drawLine(QPointF(margin, 106), QPointF(margin + width, 106));
    page.line(record.displayTitle(), font(16, QFont::DemiBold), Qt::black, 124);
    page.line(record.passed ? u"✓ Satisfactory"_s : u"✗ Non-Conformity"_s, font(13, QFont::DemiBold),
        record.passed ? green : red, 146);
    page.line(record.displayCategory(), font(12), secondary, 164);

    const QDateTime completed = record.completedDate.toTimeZone(zone);
    double y = page.field(u"Completed"_s,
        locale.toString(completed.date(), QLocale::LongFormat) + u' '
            + locale.toString(completed.time(), QLocale::ShortFormat),
        190);
    if (record.nextDueDate)
        y = page.field(u"Next due"_s, Formatting::longDate(*record.nextDueDate, locale, zone), y);
    y = page.field(u"Completed by"_s, record.completedBy.isEmpty() ? u"—"_s : record.completedBy, y);
    if (!record.crewPresent.isEmpty())
        y = page.field(u"Participants / crew present"_s, record.crewPresent, y);
    if (!record.location.isEmpty())
        y = page.field(u"Location"_s, record.location, y);

    const bool corrective = !record.passed && !record.correctiveAction.isEmpty();
    if (!record.notes.isEmpty()) {
        page.line(u"NOTES"_s, font(10, QFont::Medium), secondary, y);
        y += 18;
        // The notes' box: the rest of the page, half of it when a corrective action is stored.
        double box = pageHeight - y - 50;
        if (!record.correctiveAction.isEmpty())
            box /= 2;
        const double top = y;
        const int pagesBefore = page.pages;
        y = page.wrapped(record.notes, font(12), Qt::black, y, 4);
        if (page.pages == pagesBefore)
            y = std::max(y, top + box);
        y += 8;
    }
    if (corrective) {
        if (y + 36 > pageHeight - margin) {
            writer.newPage();
            y = margin;
        }
        page.line(u"CORRECTIVE ACTION"_s, font(10, QFont::Medium), red, y);
        page.wrapped(record.correctiveAction, font(12), Qt::black, y + 18, 4);
    }
    painter.end();
    return bytes;
}

QString fileName(const ISMRecord &record, const QString &vesselName)
{
    QString title = record.displayTitle();
    title.replace(u'/', u'-');
    return vesselName + u" — "_s + title + u" — "_s
        + record.completedDate.toTimeZone(Clock::timeZone()).date().toString(u"yyyy-MM-dd"_s) + u".pdf"_s;
}

void saveWithPanel(const ISMRecord &record, const QString &vesselName, QWidget *parent)
{
    ExportFile::askForDestination(parent, fileName(record, vesselName), ExportFile::pdfFilter(),
        [guard = QPointer(parent), record, vesselName](const QString &path) {
            const QByteArray bytes = render(record, vesselName, Clock::now());
            ExportFile::runInBackground(
                guard, [path, bytes] { return ExportFile::writeAtomically(path, bytes); },
                [guard, path](const std::optional<QString> &error) {
                    if (error && guard)
                        ExportFile::showWriteError(guard, path, *error);
                });
        });
}

} // namespace ISMRecordPDF
