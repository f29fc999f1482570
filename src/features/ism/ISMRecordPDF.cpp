/*
 * Draws one check record into a PDF held in memory and writes it to a file the user picks. The
 * page is laid out from top to bottom in points: a title block at fixed heights that shift when a
 * text wraps, then labelled fields, each starting where the one before ended, then the notes and
 * the corrective action. Dates and times on the page and in the file name are taken in the zone of
 * Clock::timeZone(), so both show the same day.
 */
#include "features/ism/ISMRecordPDF.h"

#include "app/export/ExportFile.h"
#include "app/export/PdfTextPages.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QWidget>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double pageHeight = 792;
constexpr double margin = 50;
// Letter paper is 612 points wide, so 512 is what remains between two margins of 50.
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

// A label and, 14 points lower, its value, wrapped; the next block starts 22 points below.
double field(PdfTextPages &page, const QString &label, const QString &value, double top)
{
    // 36 is the height of a label with a one-line value. The top that comes back replaces the one
    // asked for, so label and value stay together.
    top = page.ensure(top, 36);
    page.line(label.toUpper(), font(10, QFont::Medium), secondary, margin, top);
    const double below = page.wrapped(value, font(13), Qt::black, margin, top + 14, width);
    // A one-line value at top 190 puts the next field at 226. A value that ends at 250 puts it at
    // 256, with 6 points of air.
    return std::max(top + 36, below + 6);
}

} // namespace

namespace ISMRecordPDF {

QByteArray render(const ISMRecord &record, const QString &vesselName, const QDateTime &renderedAt)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, which is what the positions and font
    // sizes here count in. The empty page margins in the layout below put the origin at the
    // paper's corner, so the margin of 50 is applied by hand.
    writer.setResolution(72);
    writer.setCreator(QString());
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        return {};
    PdfTextPages page(writer, painter, pageHeight, margin);
    const QLocale locale;
    const QTimeZone zone = Clock::timeZone();

    page.line(u"ISM Check Record"_s, font(22, QFont::DemiBold), Qt::black, margin, 50);
    // The record's own texts wrap at the right margin; what follows a text that wrapped moves
    // down by the lines it added (`flow`).
    double flow = 0;
    // Draws at a fixed top plus the shift gathered so far, then adds whatever the text took beyond
    // one line. With a line height of 15, a text ending 45 below its top adds 30, and later parts
    // move down by 30. A single line adds nothing. The calls must run from top to bottom, since
    // each reads the shift left by those above it. The font is measured for the writer, so that
    // its height is in page units.
    const auto wrappedLine = [&](const QString &text, const QFont &f, const QColor &color, double top) {
        const double below = page.wrapped(text, f, color, margin, top + flow, width);
        flow += std::max(0.0, below - (top + flow) - QFontMetricsF(f, &writer).height());
    };
    wrappedLine(vesselName + u" · Exported "_s + Formatting::mediumDate(renderedAt, locale, zone) + u' '
            + LocaleFormat::timeText(renderedAt.toTimeZone(zone).time(), locale),
        font(12), secondary, 82);
    painter.setPen(QPen(separator, 0.5));
    painter.drawLine(QPointF(margin, 106 + flow), QPointF(margin + width, 106 + flow));
    wrappedLine(record.displayTitle(), font(16, QFont::DemiBold), Qt::black, 124);
    page.line(record.passed ? u"✓ Satisfactory"_s : u"✗ Non-Conformity"_s, font(13, QFont::DemiBold),
        record.passed ? green : red, margin, 146 + flow);
    wrappedLine(record.displayCategory(), font(12), secondary, 164);

    const QDateTime completed = record.completedDate.toTimeZone(zone);
    // From here on y carries the position and already includes the shift of the title block.
    double y = field(page, u"Completed"_s,
        locale.toString(completed.date(), QLocale::LongFormat) + u' '
            + LocaleFormat::timeText(completed.time(), locale),
        190 + flow);
    if (record.nextDueDate)
        y = field(page, u"Next due"_s, Formatting::longDate(*record.nextDueDate, locale, zone), y);
    y = field(page, u"Completed by"_s, record.completedBy.isEmpty() ? u"—"_s : record.completedBy, y);
    if (!record.crewPresent.isEmpty())
        y = field(page, u"Participants / crew present"_s, record.crewPresent, y);
    if (!record.location.isEmpty())
        y = field(page, u"Location"_s, record.location, y);

    // A passed check prints no corrective action, even when one is stored.
    const bool corrective = !record.passed && !record.correctiveAction.isEmpty();
    if (!record.notes.isEmpty()) {
        page.line(u"NOTES"_s, font(10, QFont::Medium), secondary, margin, y);
        y += 18;
        // The notes' box: the rest of the page, half of it when a corrective action is stored.
        double box = pageHeight - y - 50;
        if (!record.correctiveAction.isEmpty())
            box /= 2;
        const double top = y;
        const int pagesBefore = page.pages();
        y = page.wrapped(record.notes, font(12), Qt::black, margin, y, width, 4);
        // Short notes still fill their box: with y at 400 and an action stored, the box is (792 -
        // 400 - 50) / 2 = 171, so the action's heading starts at 571 + 8 = 579. Once the notes
        // have gone on to another page, the old top means nothing there and y stays where the text
        // ended.
        if (page.pages() == pagesBefore)
            y = std::max(y, top + box);
        y += 8;
    }
    if (corrective) {
        y = page.ensure(y, 36);
        page.line(u"CORRECTIVE ACTION"_s, font(10, QFont::Medium), red, margin, y);
        page.wrapped(record.correctiveAction, font(12), Qt::black, margin, y + 18, width, 4);
    }
    // Ending the painter writes the closing part of the PDF; before that the bytes are not a
    // complete document.
    painter.end();
    return bytes;
}

QString fileName(const ISMRecord &record, const QString &vesselName)
{
    QString title = record.displayTitle();
    // A slash in the title would read as a folder separator in the path: "Fire/Flood" becomes
    // "Fire-Flood".
    title.replace(u'/', u'-');
    return vesselName + u" — "_s + title + u" — "_s
        + record.completedDate.toTimeZone(Clock::timeZone()).date().toString(u"yyyy-MM-dd"_s) + u".pdf"_s;
}

void saveWithPanel(const ISMRecord &record, const QString &vesselName, QWidget *parent)
{
    // The callback keeps its own copies of the record and the name, so it does not depend on the
    // caller's references.
    ExportFile::askForDestination(parent, fileName(record, vesselName), ExportFile::pdfFilter(),
        [guard = QPointer(parent), record, vesselName](const QString &path) {
            // Rendered once the destination is known, so the export time on the page is that
            // moment. The write then needs only the path and the bytes.
            const QByteArray bytes = render(record, vesselName, Clock::now());
            ExportFile::runInBackground(
                guard, [path, bytes] { return ExportFile::writeAtomically(path, bytes); },
                [guard, path](const std::optional<QString> &error) {
                    // The parent may be gone by the time the write ends; its QPointer is then null
                    // and the message is dropped.
                    if (error && guard)
                        ExportFile::showWriteError(guard, path, *error);
                });
        });
}

} // namespace ISMRecordPDF
