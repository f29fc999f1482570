#include "features/task_library/TaskReportPDF.h"

#include "app/export/ExportFile.h"
#include "app/export/PDFTableExporter.h"
#include "app/export/PdfGlyphs.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double pageWidth = 612;
constexpr double pageHeight = 792;
constexpr double rightEdge = 572; // where the bands end
constexpr double countX = 490; // the task count in the header band
constexpr double titleLineHeight = 11; // each further line of a wrapped title (9 points)
constexpr double notesLineHeight = 9.5; // each further line of wrapped notes (7.5 points)

QFont systemFont(double points, QFont::Weight weight = QFont::Normal)
{
    QFont font(u"Inter"_s);
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

QFont obliqueFont(double points)
{
    // Helvetica-Oblique where the machine has it (fontconfig also maps the name to a metric
    // twin); the system font otherwise.
    if (QFontDatabase::families().contains(u"Helvetica"_s, Qt::CaseInsensitive)) {
        QFont font(u"Helvetica"_s);
        font.setPointSizeF(points);
        font.setItalic(true);
        return font;
    }
    return systemFont(points);
}

QColor grey(double white, double alpha = 1.0)
{
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

QColor headerBlue()
{
    return QColor::fromRgbF(0.09f, 0.37f, 0.65f);
}

QColor labelColor()
{
    return QColor(0, 0, 0, 217); // the platform's label colour: black at 85 %
}

QColor secondaryLabelColor()
{
    return QColor(0, 0, 0, 128);
}

// A text whose nominal top is `top` points below the page top: its baseline sits one point size
// lower.
void drawLine(
    PdfGlyphs &glyphs, QPainter &p, const QString &text, const QFont &font, const QColor &color, double x, double top)
{
    p.setFont(font);
    p.setPen(color);
    glyphs.drawText(QPointF(x, top + font.pointSizeF()), text);
}

// The lines of `text` wrapped to `width` points in `font` as `device` measures it: at word
// boundaries, or anywhere in a word wider than the line; a line break in the text starts a line
// when `keepBreaks`, else reads as a space.
QStringList wrapped(QString text, const QFont &font, QPaintDevice *device, double width, bool keepBreaks)
{
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    text.replace(u'\n', keepBreaks ? QChar(QChar::LineSeparator) : QChar(u' '));
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();
    QStringList lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QString part = text.mid(line.textStart(), line.textLength());
        part.remove(QChar(QChar::LineSeparator));
        lines.append(part.trimmed());
    }
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

// A one-line text cut with "…" to `room` points as `device` measures it.
QString fitted(const QString &text, const QFont &font, QPaintDevice *device, double room)
{
    const QFontMetricsF metrics(font, device);
    return PDFTableExporter::truncate(text, room, [&](const QString &t) { return metrics.horizontalAdvance(t); });
}

QString triggerWord(TriggerType type)
{
    switch (type) {
    case TriggerType::date: return u"Date"_s;
    case TriggerType::engineHours: return u"Hours"_s;
    case TriggerType::both: return u"Both"_s;
    }
    return QString();
}

QString duePoint(const MaintenanceTask &task)
{
    if (task.dueDate)
        return Formatting::mediumDate(*task.dueDate, QLocale(), Clock::timeZone());
    if (task.dueAtEngineHours)
        return u"@ "_s + LocaleFormat::hours(*task.dueAtEngineHours) + u" hrs"_s;
    return u"—"_s;
}

// The platform's long date style (no weekday) with the short time style.
QString generatedStamp(const QDateTime &now)
{
    const QLocale locale;
    return Formatting::longDate(now, locale, Clock::timeZone()) + u", "_s
        + LocaleFormat::timeText(now.toTimeZone(Clock::timeZone()).time(), locale);
}

struct Column {
    double x;
    const char *heading;
};
// The band runs from 40 to 572 points: the status column starts where its longest word, "Due soon"
// in bold, still ends inside it.
constexpr Column columns[]
    = {{48, "Task"}, {270, "Trigger"}, {345, "Due / at hrs"}, {440, "Hr source"}, {512, "Status"}};

} // namespace

std::optional<QString> TaskReportDocument::writeTo(const QString &path) const
{
    if (!isValid())
        return error.isEmpty() ? u"The report could not be made."_s : error;
    return ExportFile::writeAtomically(path, data);
}

std::pair<QString, QColor> taskReportStatusStyle(TaskDueStatus status)
{
    switch (status) {
    case TaskDueStatus::overdue: return {u"Overdue"_s, QColor(255, 59, 48)};
    case TaskDueStatus::dueSoon: return {u"Due soon"_s, QColor(255, 149, 0)};
    case TaskDueStatus::onTrack:
    case TaskDueStatus::notDue: return {u"On track"_s, QColor(52, 199, 89)};
    case TaskDueStatus::completed: return {u"Done"_s, secondaryLabelColor()};
    }
    return {QString(), secondaryLabelColor()};
}

QMap<TaskCategory, QList<MaintenanceTask>> groupTasksByCategory(const QList<MaintenanceTask> &tasks)
{
    QMap<TaskCategory, QList<MaintenanceTask>> groups;
    for (const MaintenanceTask &task : tasks)
        groups[task.category].append(task);
    return groups;
}

void drawTaskReportFooter(QPainter &painter, const Vessel &vessel, const QString &title, int &pageCounter)
{
    const QFont font = systemFont(8);
    painter.setFont(font);
    painter.setPen(secondaryLabelColor());
    // A vessel name too long for the line is cut with "…"; the title and page number stay.
    const QString rest = u" · "_s + title + u" · Page "_s + QString::number(pageCounter + 1);
    const double room = std::max(0.0, rightEdge - 40 - QFontMetricsF(font, painter.device()).horizontalAdvance(rest));
    PdfGlyphs(painter).drawText(QPointF(40, pageHeight - 18), fitted(vessel.name, font, painter.device(), room) + rest);
    ++pageCounter;
}

TaskReportDocument drawTaskReportPDF(
    const Vessel &vessel, QList<MaintenanceTask> tasks, QString title, std::function<double(HourSource)> hours)
{
    TaskReportDocument document;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        document.error = u"The report's memory buffer could not be opened."_s;
        return document;
    }
    int pageCounter = 0;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one device unit is one point
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setCreator(u"Corvanta"_s);
        writer.setTitle(title);
        QPainter p;
        if (!p.begin(&writer)) {
            document.error = u"The PDF document could not be started."_s;
            return document;
        }
        p.setRenderHint(QPainter::TextAntialiasing);
        PdfGlyphs glyphs(p); // emoji in the tasks' texts as pictures

        auto nextPage = [&] {
            drawTaskReportFooter(p, vessel, title, pageCounter);
            writer.newPage();
        };

        // Header band of the first page.
        p.fillRect(QRectF(0, 0, pageWidth, 88), headerBlue());
        drawLine(glyphs, p, title.toUpper(), systemFont(20, QFont::Bold), Qt::white, 40, 26);
        // The vessel line ends before the task count beside it; a longer name is cut with "…".
        drawLine(glyphs, p,
            fitted(u"Maintenance task report  ·  "_s + vessel.name, systemFont(12), &writer, countX - 12 - 40),
            systemFont(12), grey(1, 0.72), 40, 54);
        drawLine(glyphs, p, u"Generated "_s + generatedStamp(Clock::now()), systemFont(9), grey(1, 0.5), 40, 72);
        const qsizetype count = tasks.size();
        drawLine(glyphs, p, LocaleFormat::counted(count, u"task"), systemFont(14, QFont::Bold), Qt::white, countX, 46);

        const QFont bandFont = systemFont(9, QFont::Bold);
        const QFont headingFont = systemFont(8, QFont::Bold);
        const QFont cellFont = systemFont(9);
        const QFont statusFont = systemFont(9, QFont::Bold);
        const QFont notesFont = systemFont(7.5);

        double d = 106;
        const QMap<TaskCategory, QList<MaintenanceTask>> groups = groupTasksByCategory(tasks);
        for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
            if (pageHeight - d < 130) {
                nextPage();
                d = 48;
            }
            p.fillRect(QRectF(40, d, 532, 18), grey(0.92));
            drawLine(glyphs, p,
                u"▸  "_s + rawValue(group.key()).toUpper() + u"  ("_s + LocaleFormat::count(group.value().size())
                    + u")"_s,
                bandFont, headerBlue(), 48, d + 4);
            d += 22;
            for (const Column &column : columns)
                drawLine(glyphs, p, QString::fromUtf8(column.heading), headingFont, grey(0.45), column.x, d);
            d += 14;
            p.setPen(QPen(grey(0.8), 0.5));
            p.drawLine(QPointF(40, d), QPointF(572, d));
            d += 4;

            int k = 0;
            for (const MaintenanceTask &task : group.value()) {
                // A title longer than its column goes on over further lines of its row.
                const QStringList title = wrapped(task.title, cellFont, &writer, columns[1].x - 5 - columns[0].x, false);
                const double rowHeight = 16 + titleLineHeight * double(title.size() - 1);
                if (pageHeight - d < 100 + (rowHeight - 16)) {
                    nextPage();
                    d = 48;
                }
                p.fillRect(QRectF(40, d, 532, rowHeight), k % 2 == 0 ? grey(0.975) : grey(1));
                const auto [word, colour] = taskReportStatusStyle(task.dueStatus(hours ? hours(task.hourSource) : 0));
                for (qsizetype l = 0; l < title.size(); ++l)
                    drawLine(glyphs, p, title[l], cellFont, labelColor(), columns[0].x, d + 4 + titleLineHeight * double(l));
                drawLine(
                    glyphs, p, triggerWord(task.triggerType), cellFont, secondaryLabelColor(), columns[1].x, d + 4);
                drawLine(glyphs, p, duePoint(task), cellFont, labelColor(), columns[2].x, d + 4);
                drawLine(glyphs, p, rawValue(task.hourSource), cellFont, secondaryLabelColor(), columns[3].x, d + 4);
                drawLine(glyphs, p, word, statusFont, colour, columns[4].x, d + 4);
                d += rowHeight;
                if (!task.notes.isEmpty()) {
                    // The notes in full, line after line, going on over further pages.
                    const QString arrow = u"  ↳ "_s;
                    const double indent = QFontMetricsF(notesFont, &writer).horizontalAdvance(arrow);
                    const QStringList notes = wrapped(task.notes, notesFont, &writer, rightEdge - 48 - indent, true);
                    for (qsizetype l = 0; l < notes.size(); ++l) {
                        if (pageHeight - d < 93) {
                            nextPage();
                            d = 48;
                        }
                        drawLine(glyphs, p, l == 0 ? arrow + notes[l] : notes[l], notesFont, grey(0.55),
                            l == 0 ? 48 : 48 + indent, d + 2);
                        d += l + 1 < notes.size() ? notesLineHeight : 13;
                    }
                }
                ++k;
            }
            d += 8;
        }
        if (tasks.isEmpty())
            drawLine(glyphs, p, u"No tasks in this category."_s, obliqueFont(11), secondaryLabelColor(), 40, 126);

        drawTaskReportFooter(p, vessel, title, pageCounter);
        if (!p.end()) {
            document.error = u"The PDF document could not be finished."_s;
            return document;
        }
    }
    buffer.close();
    document.data = bytes;
    document.pageCount = pageCounter;
    return document;
}
