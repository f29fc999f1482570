#include "features/service_history/ServiceLogPage.h"

#include "app/export/ExportFile.h"
#include "app/export/PdfGlyphs.h"
#include "app/ui/Typography.h"
#include "features/service_history/ServiceLogTexts.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"

#include <QBuffer>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor ink = Qt::black;
const QColor grey(0x6e, 0x6e, 0x73);
const QColor rule(0xc6, 0xc6, 0xc8);

QFont pageFont(int pixels, QFont::Weight weight = QFont::Normal)
{
    return ui::font(ui::TextStyle {pixels, weight});
}

// Texts placed down the page from a running top edge. A text wraps at the right margin; a line
// that would reach into the bottom margin starts the next page at the top margin.
class Flow {
public:
    Flow(QPainter &painter, QPagedPaintDevice &device) : m_painter(painter), m_device(device), m_glyphs(painter) { }

    double y = 0;
    int pages() const { return m_pages; }

    // Draws `text` at x from the current top; then moves down by `step` plus the extra lines.
    void text(
        const QString &text, const QFont &font, const QColor &color, double x, double step, double lineSpacing = 0)
    {
        const double width = ServiceLogPage::pageWidth - ServiceLogPage::margin - x;
        // Line breaks in the text stay line breaks.
        QString laid = text;
        laid.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(laid, font, &m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<QTextLine> lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << line;
        }
        layout.endLayout();
        const double lineHeight = lines.isEmpty() ? 0 : lines.first().height() + lineSpacing;
        m_painter.setPen(color);
        double top = y;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (top + lineHeight > ServiceLogPage::pageHeight - ServiceLogPage::margin
                && top > ServiceLogPage::margin) {
                newPage();
                top = ServiceLogPage::margin;
            }
            m_glyphs.drawLine(layout, lines[i], QPointF(x, top - lines[i].y()));
            if (i + 1 < lines.size())
                top += lineHeight;
        }
        y = top + step;
    }

    void newPage()
    {
        m_device.newPage();
        ++m_pages;
    }

private:
    QPainter &m_painter;
    QPagedPaintDevice &m_device;
    PdfGlyphs m_glyphs; // emoji as pictures
    int m_pages = 1;
};

QString joinNonEmpty(const QStringList &parts, const QString &separator)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept << part;
    }
    return kept.join(separator);
}

} // namespace

int ServiceLogPage::paint(const Content &content, QPagedPaintDevice &device)
{
    QPainter painter(&device);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ServiceLog &log = content.log;
    const QFont title = pageFont(22, QFont::DemiBold);
    const QFont subtitle = pageFont(12);
    const QFont taskTitle = pageFont(16, QFont::DemiBold);
    const QFont label = pageFont(10, QFont::Medium);
    const QFont value = pageFont(13);
    const QFont partRow = pageFont(12);
    const QFont notes = pageFont(12);

    Flow flow(painter, device);
    flow.y = 50;
    flow.text(u"Service Record"_s, title, ink, margin, 32);
    flow.text(content.vesselName + u" · Exported "_s + content.exportStamp, subtitle, grey, margin, 24);
    painter.setPen(QPen(rule, 0.5));
    painter.drawLine(QPointF(margin, flow.y), QPointF(pageWidth - margin, flow.y));
    flow.y += 18;
    flow.text(log.taskTitle, taskTitle, ink, margin, 22);
    const QLocale locale;
    const QDateTime completed = log.completedDate.toTimeZone(Clock::timeZone());
    flow.text(rawValue(log.category) + u" · Completed "_s + locale.toString(completed.date(), QLocale::LongFormat)
            + u" at "_s + LocaleFormat::timeText(completed.time(), locale),
        subtitle, grey, margin, 26);

    const auto labelled = [&](const QString &name, const QString &text) {
        flow.text(name.toUpper(), label, grey, margin, 14);
        flow.text(text, value, ink, margin, 22);
    };
    labelled(u"Engine hours at service"_s, LocaleFormat::hours(log.engineHoursAtService) + u" hrs"_s);
    labelled(u"Completed by"_s, log.completedBy.isEmpty() ? u"—"_s : log.completedBy);
    labelled(u"Cost"_s, content.costText);

    if (!log.partsUsed.isEmpty()) {
        flow.text(u"PARTS USED"_s, label, grey, margin, 18);
        for (const PartUsage &part : log.partsUsed) {
            QString row = u"• "_s + (part.name.isEmpty() ? u"Unnamed part"_s : part.name);
            if (!part.partNumber.isEmpty())
                row += u"  ("_s + part.partNumber + u")"_s;
            row += u"    "_s + ServiceLogTexts::quantityText(part.quantity) + u"    "_s
                + ServiceLogTexts::lineCostText(part);
            flow.text(row, partRow, ink, 56, 18);
        }
        flow.y += 6;
    }
    if (content.equipment) {
        const EquipmentItem &item = *content.equipment;
        flow.text(u"EQUIPMENT SERVICED"_s, label, grey, margin, 14);
        flow.text(
            joinNonEmpty(
                {item.component.isEmpty() ? u"Unnamed Component"_s : item.component, item.make, item.model}, u" · "_s),
            value, ink, margin, 22);
        if (!item.serialNumber.isEmpty())
            labelled(u"Serial number"_s, item.serialNumber);
    }
    if (!log.technicianNotes.isEmpty()) {
        flow.text(u"TECHNICIAN NOTES"_s, label, grey, margin, 18);
        flow.text(log.technicianNotes, notes, ink, margin, 0, 4);
    }
    return flow.pages();
}

QByteArray ServiceLogPage::render(const Content &content, int *pageCount)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setCreator(QString());
        const int pages = paint(content, writer);
        if (pageCount)
            *pageCount = pages;
    }
    return bytes;
}

std::optional<QString> ServiceLogPage::write(const Content &content, const QString &path)
{
    const QByteArray bytes = render(content);
    if (bytes.isEmpty())
        return u"The PDF could not be made."_s;
    return ExportFile::writeAtomically(path, bytes);
}
