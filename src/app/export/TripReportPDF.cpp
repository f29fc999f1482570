#include "app/export/TripReportPDF.h"

#include "app/export/ExportFile.h"
#include "app/export/PdfGlyphs.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTimeZone>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double pageHeight = 792;
constexpr double left = 48;
constexpr double bandWidth = 516;
constexpr double bottom = 48; // content stops here; the footer sits below
constexpr double continuedTop = 744;
constexpr int wrapFlags = Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop;

const QColor navy = QColor::fromRgbF(0.10f, 0.23f, 0.36f);
const QColor grey = QColor::fromRgbF(0.45f, 0.50f, 0.55f);
const QColor stripe = QColor::fromRgbF(0.95f, 0.97f, 0.99f);

QFont pdfFont(double points, bool bold = false)
{
    QFont font(u"Inter"_s);
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

QString dash(const QString &text)
{
    return text.isEmpty() ? u"—"_s : text;
}

QString fixed(std::optional<double> value, int decimals, const QString &unit)
{
    return value ? LocaleFormat::number(*value, decimals) + unit : u"—"_s;
}

// A distance, fuel or hours under way as every screen shows them (their stored decimals).
QString measured(std::optional<double> value, const QString &unit)
{
    return value ? LocaleFormat::measure(*value) + unit : u"—"_s;
}

// Draws on pages whose coordinates run upwards from the bottom-left corner, as the layout is
// given; a text drawn at (x, y) has the bottom of its first line there.
class Page {
public:
    Page(QPdfWriter &writer, QPainter &painter, QString footer)
        : m_writer(writer), m_painter(painter), m_glyphs(painter), m_footer(std::move(footer))
    {
    }

    QPainter &painter() { return m_painter; }
    PdfGlyphs &glyphs() { return m_glyphs; }

    double height(const QString &text, const QFont &font, double width) const
    {
        const QFontMetricsF metrics(font, &m_writer);
        return std::max(metrics.height(), metrics.boundingRect(QRectF(0, 0, width, 1e6), wrapFlags, text).height());
    }

    // A text wrapped to `width`; returns its height.
    double text(const QString &value, const QFont &font, const QColor &color, double x, double y, double width = 0)
    {
        const QFontMetricsF metrics(font, &m_writer);
        m_painter.setFont(font);
        m_painter.setPen(color);
        if (width <= 0) {
            m_glyphs.drawText(QPointF(x, pageHeight - y - metrics.descent()), value);
            return metrics.height();
        }
        const double h = height(value, font, width);
        m_glyphs.drawText(QRectF(x, pageHeight - y - metrics.height(), width, h), wrapFlags, value);
        return h;
    }

    void fill(double x, double y, double width, double h, const QColor &color)
    {
        m_painter.fillRect(QRectF(x, pageHeight - y - h, width, h), color);
    }

    void band(double bottomY, const QString &title)
    {
        fill(left, bottomY, bandWidth, 20, navy);
        text(title, pdfFont(11, true), Qt::white, 56, bottomY + 4);
    }

    void footer() { text(m_footer, pdfFont(7), grey, left, 34); }

    // Room for `needed` points below `y`, or a new page; returns the y to go on from.
    double ensure(double y, double needed)
    {
        if (y - needed >= bottom)
            return y;
        footer();
        m_writer.newPage();
        return continuedTop;
    }

private:
    QPdfWriter &m_writer;
    QPainter &m_painter;
    PdfGlyphs m_glyphs;
    QString m_footer;
};

// A table row of wrapped cells at the given x positions (each cell runs to the next one, the last
// to the band's end); stripes behind even rows. Returns the y below the row.
double tableRow(Page &page, double y, int index, const QList<QPair<double, QString>> &cells)
{
    const QFont font = pdfFont(10);
    double rowHeight = 16;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const double end = i + 1 < cells.size() ? cells[i + 1].first - 8 : left + bandWidth - 8;
        rowHeight = std::max(rowHeight, page.height(cells[i].second, font, end - cells[i].first) + 4);
    }
    y = page.ensure(y, rowHeight);
    if (index % 2 == 0)
        page.fill(left, y - rowHeight, bandWidth, rowHeight, stripe);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const double end = i + 1 < cells.size() ? cells[i + 1].first - 8 : left + bandWidth - 8;
        page.text(cells[i].second, font, Qt::black, cells[i].first, y - 12, end - cells[i].first);
    }
    return y - rowHeight;
}

} // namespace

namespace TripReportPDF {

QString fileName(const ShipsLogEntry &entry)
{
    QStringList ports;
    if (!entry.departurePort.isEmpty())
        ports << entry.departurePort;
    if (!entry.arrivalPort.isEmpty())
        ports << entry.arrivalPort;
    const QString route = ports.isEmpty() ? u"Report"_s : ports.join(u" to "_s);
    QString name = u"Trip "_s + route + u' ' + entry.date.toLocalTime().toString(u"yyyy-MM-dd"_s) + u".pdf"_s;
    for (QChar &c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            c = u'-';
    }
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name;
}

void draw(QPdfWriter &writer, QPainter &painter, const ShipsLogEntry &entry, const QString &vesselName,
    const QDateTime &renderedAt)
{
    const QLocale locale;
    const QDateTime when = entry.date.toLocalTime();
    Page page(writer, painter,
        u"Generated by Corvanta · "_s + Formatting::mediumDate(renderedAt) + u' '
            + LocaleFormat::timeText(renderedAt.toLocalTime().time(), locale));

    // Title block: the values wrap downwards from their first line, and whatever follows a value
    // that wrapped moves down by the lines it added (`flow`).
    const auto extra = [&](double height, const QFont &font) {
        return std::max(0.0, height - QFontMetricsF(font, &writer).height());
    };
    page.text(u"Trip Report"_s, pdfFont(22, true), navy, left, 722);
    double flow = extra(page.text(vesselName, pdfFont(13), grey, left, 701, bandWidth), pdfFont(13));
    flow += extra(page.text(dash(entry.departurePort) + u"  →  "_s + dash(entry.arrivalPort), pdfFont(15, true),
                      Qt::black, left, 671 - flow, bandWidth),
        pdfFont(15, true));
    page.text(locale.toString(when.date(), QLocale::LongFormat) + u' ' + LocaleFormat::timeText(when.time(), locale),
        pdfFont(11), grey, left, 653 - flow);

    page.band(616 - flow, u"VOYAGE SUMMARY"_s);
    const QString wind = entry.windSpeedKnots
        ? LocaleFormat::number(*entry.windSpeedKnots, 0) + u" kts "_s + entry.windDirection
        : u"—"_s;
    const QList<QPair<QString, QString>> summary {{u"Distance"_s, measured(entry.distanceNM, u" nm"_s)},
        {u"Hours Underway"_s, measured(entry.hoursUnderway, u" hrs"_s)},
        {u"Fuel Used"_s, measured(entry.fuelUsedGallons, u" gal"_s)},
        {u"Engine Hours"_s, LocaleFormat::hours(entry.engineHours)}, {u"Weather"_s, rawValue(entry.weather)},
        {u"Sea State"_s, rawValue(entry.seaState)}, {u"Wind"_s, wind},
        {u"Waves"_s, fixed(entry.waveHeightFeet, 1, u" ft"_s)}, {u"Captain"_s, dash(entry.skipper)}};
    // Nine rows 18 points apart from y = 596; a value that wraps pushes the rows below it down.
    double y = 596 - flow;
    for (const auto &[label, value] : summary) {
        const double h = page.height(value, pdfFont(11), left + bandWidth - 208);
        page.text(label, pdfFont(10, true), grey, 56, y);
        page.text(value, pdfFont(11), Qt::black, 208, y, left + bandWidth - 208);
        y -= 18 + extra(h, pdfFont(11));
    }
    y -= 16; // the roster's band: at 418 when nothing above wrapped

    page.band(y, u"CREW DUTY ROSTER"_s);
    if (entry.crewRoster.isEmpty()) {
        page.text(u"No crew recorded for this passage."_s, pdfFont(10), grey, 56, y - 20);
        y -= 38;
    } else {
        const QFont heading = pdfFont(9, true);
        page.text(u"ROLE"_s, heading, grey, 56, y - 20);
        page.text(u"NAME"_s, heading, grey, 188, y - 20);
        page.text(u"WATCH"_s, heading, grey, 408, y - 20);
        y -= 26;
        for (qsizetype i = 0; i < entry.crewRoster.size(); ++i) {
            const CrewDutyEntry &row = entry.crewRoster[i];
            y = tableRow(page, y, int(i), {{56, rawValue(row.role)}, {188, row.name}, {408, dash(row.watch)}});
        }
        y -= 10;
    }

    y = page.ensure(y, 48);
    page.band(y - 20, u"GUEST PASSENGER MANIFEST"_s);
    y -= 28;
    if (entry.guests.isEmpty()) {
        page.text(u"No guests recorded for this passage."_s, pdfFont(10), grey, 56, y - 12);
        y -= 20;
    } else {
        const QFont heading = pdfFont(9, true);
        page.text(u"NAME"_s, heading, grey, 56, y - 12);
        page.text(u"NOTE"_s, heading, grey, 308, y - 12);
        y -= 18;
        for (qsizetype i = 0; i < entry.guests.size(); ++i) {
            const GuestManifestEntry &guest = entry.guests[i];
            y = tableRow(page, y, int(i), {{56, guest.name}, {308, dash(guest.note)}});
        }
    }

    if (!entry.notes.isEmpty()) {
        y -= 12;
        y = page.ensure(y, 48);
        page.band(y - 20, u"NOTES"_s);
        y -= 28;
        // The notes go on over further pages, a laid-out line at a time: each paragraph is laid
        // out once, breaking at word boundaries (anywhere within a word wider than the column).
        const QFont font = pdfFont(10);
        const QFontMetricsF metrics(font, &writer);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (const QString &paragraph : entry.notes.split(u'\n')) {
            QTextLayout layout(paragraph, font, &writer);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
                line.setLineWidth(500);
            layout.endLayout();
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QTextLine line = layout.lineAt(i);
                const double lineHeight = std::max(line.height(), metrics.height());
                y = page.ensure(y, lineHeight);
                page.glyphs().drawText(
                    QPointF(56, pageHeight - y + line.ascent()), paragraph.mid(line.textStart(), line.textLength()));
                y -= lineHeight;
            }
        }
    }
    page.footer();
}

QByteArray render(const QList<Report> &reports, const QDateTime &renderedAt)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72); // one device unit is one point
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    writer.setCreator(QString());
    QPainter painter(&writer);
    for (qsizetype i = 0; i < reports.size(); ++i) {
        if (i > 0)
            writer.newPage();
        draw(writer, painter, reports[i].entry, reports[i].vesselName, renderedAt);
    }
    painter.end();
    return bytes;
}

void saveWithPanel(const ShipsLogEntry &entry, const QString &vesselName, QWidget *parent)
{
    ExportFile::askForDestination(parent, fileName(entry), ExportFile::pdfFilter(), [parent, entry, vesselName](const QString &path) {
        ExportFile::runInBackground(
            parent, [=] { return ExportFile::writeAtomically(path, render({{entry, vesselName}})); },
            [parent, path](const std::optional<QString> &error) {
                if (error)
                    ExportFile::showWriteError(parent, path, *error);
            });
    });
}

} // namespace TripReportPDF
