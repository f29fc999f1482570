#include "features/voyage/VoyagePlanPDF.h"

#include "app/export/PdfGlyphs.h"
#include "features/voyage/VoyageFigures.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBoundaryFinder>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace VoyagePlanPDF {

namespace {

constexpr double pageW = 792;
constexpr double pageH = 612;
constexpr double margin = 36;
constexpr double footerTop = 44; // rows stop above the footer line
constexpr int overviewRowsFirst = int((263 - footerTop) / 16);
constexpr int overviewRowsMore = int((560 - 18 - footerTop) / 16);
constexpr int waypointRowsFirst = int((340 - footerTop) / 14);
constexpr int waypointRowsMore = int((560 - 16 - footerTop) / 14);

const QColor navy = QColor::fromRgbF(0.10f, 0.23f, 0.36f);
const QColor cardBg = QColor::fromRgbF(0.97f, 0.98f, 1.00f);
const QColor stripeBg = QColor::fromRgbF(0.96f, 0.98f, 1.00f);
const QColor lineColor = QColor::fromRgbF(0.78f, 0.85f, 0.92f);
const QColor textPrim = QColor::fromRgbF(0.08f, 0.08f, 0.08f);
const QColor textMuted = QColor::fromRgbF(0.40f, 0.40f, 0.40f);
const QColor goColor = QColor::fromRgbF(0.16f, 0.55f, 0.30f);
const QColor noGoColor = QColor::fromRgbF(0.78f, 0.20f, 0.20f);
const QColor blueAccent = QColor::fromRgbF(0.20f, 0.45f, 0.80f);
const QColor orangeAccent = QColor::fromRgbF(0.90f, 0.55f, 0.15f);

QFont font(double size, bool bold = false)
{
    QFont f;
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

// Widths in points, as the page is drawn (72 units to the inch), whatever the screen's resolution.
QFontMetricsF pointMetrics(const QFont &font)
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(2835); // 72 dots per inch
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return QFontMetricsF(font, &device);
}

int continuationPages(qsizetype rows, int first, int more)
{
    if (rows <= first)
        return 0;
    return int((rows - first + more - 1) / more);
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? u"—"_s : text;
}

struct Row {
    QString label;
    QString value;
    QColor color = textPrim;
    bool divider = false;
};

Row divider()
{
    return {QString(), QString(), textPrim, true};
}

// Draws in the page's own terms: points, origin at the lower-left corner, y up.
class Pages {
public:
    Pages(QPdfWriter &writer, QPainter &painter, QString footer, int total)
        : m_writer(writer), m_painter(painter), m_glyphs(painter), m_footer(std::move(footer)), m_total(total)
    {
    }

    void text(double x, double y, const QString &t, const QFont &f, const QColor &c)
    {
        m_painter.setFont(f);
        m_painter.setPen(c);
        m_glyphs.drawText(QPointF(x, pageH - y), t);
    }
    void textRight(double right, double y, const QString &t, const QFont &f, const QColor &c)
    {
        text(right - pointMetrics(f).horizontalAdvance(t), y, t, f, c);
    }
    void textCentred(double centre, double y, const QString &t, const QFont &f, const QColor &c)
    {
        text(centre - pointMetrics(f).horizontalAdvance(t) / 2, y, t, f, c);
    }
    void fill(double x, double y, double w, double h, const QColor &c)
    {
        m_painter.fillRect(QRectF(x, pageH - y - h, w, h), c);
    }
    void stroke(double x, double y, double w, double h, const QColor &c, double width)
    {
        m_painter.setPen(QPen(c, width));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(QRectF(x, pageH - y - h, w, h));
    }
    void line(double x1, double y1, double x2, double y2, const QColor &c, double width)
    {
        m_painter.setPen(QPen(c, width));
        m_painter.drawLine(QPointF(x1, pageH - y1), QPointF(x2, pageH - y2));
    }

    void card(const QString &title, const QList<Row> &rows, double x, double y, double w, double h)
    {
        fill(x, y, w, h, cardBg);
        stroke(x, y, w, h, lineColor, 0.8);
        fill(x, y + h - 18, w, 18, navy);
        text(x + 8, y + h - 14, title, font(9, true), Qt::white);
        double rowY = y + h - 32;
        const QFont label = font(8.5);
        const QFont value = font(9.5, true);
        for (const Row &row : rows) {
            if (row.divider) {
                line(x + 8, rowY + 7, x + w - 8, rowY + 7, lineColor, 0.5);
                rowY -= 8;
                continue;
            }
            text(x + 8, rowY, row.label, label, textMuted);
            const double room = w - 16 - pointMetrics(label).horizontalAdvance(row.label) - 6;
            textRight(x + w - 8, rowY, fitText(row.value, value, room), value, row.color);
            rowY -= 14;
        }
    }

    // A table header at `top` (its upper edge) and the rows under it.
    void table(double top, double rowHeight, const QList<std::pair<QString, double>> &columns,
        const QList<QStringList> &rows, bool firstBold)
    {
        fill(margin, top - rowHeight, 720, rowHeight, navy);
        double x = margin + 5;
        for (const auto &[title, width] : columns) {
            text(x, top - rowHeight + 4, fitText(title, font(8, true), width - 6), font(8, true), Qt::white);
            x += width;
        }
        for (qsizetype k = 0; k < rows.size(); ++k) {
            const double lower = top - rowHeight * (k + 2);
            if (k % 2 == 0)
                fill(margin, lower, 720, rowHeight, stripeBg);
            double cx = margin + 5;
            for (qsizetype c = 0; c < columns.size(); ++c) {
                const QFont f = c == 0 && firstBold ? font(9, true) : font(8.5);
                text(cx, lower + (rowHeight > 14 ? 4 : 3), fitText(rows[k].value(c), f, columns[c].second - 6), f,
                    textPrim);
                cx += columns[c].second;
            }
            line(margin, lower, margin + 720, lower, lineColor, 0.5);
        }
        stroke(margin, top - rowHeight * (rows.size() + 1), 720, rowHeight * (rows.size() + 1), lineColor, 0.5);
    }

    // The plan's and vessel's names are cut with "…" where the line would pass the margin; the
    // page number always shows.
    void finishPage()
    {
        const QString number = u"  ·  Page %1 of %2"_s.arg(m_number).arg(m_total);
        const double room = 720 - pointMetrics(font(7.5)).horizontalAdvance(number);
        text(margin, 30, fitText(m_footer, font(7.5), room) + number, font(7.5), textMuted);
    }
    void nextPage()
    {
        finishPage();
        m_writer.newPage();
        ++m_number;
    }

private:
    QPdfWriter &m_writer;
    QPainter &m_painter;
    PdfGlyphs m_glyphs; // emoji as pictures
    QString m_footer;
    int m_total;
    int m_number = 1;
};

} // namespace

QList<VoyageLeg> activeLegs(const VoyagePlan &plan)
{
    QList<VoyageLeg> legs;
    for (const VoyageLeg &leg : plan.legs)
        if (leg.legDistanceNM() > 0 || leg.fuelAdded > 0)
            legs << leg;
    return legs;
}

int pageCount(const VoyagePlan &plan)
{
    const QList<VoyageLeg> legs = activeLegs(plan);
    int pages = 1 + continuationPages(legs.size(), overviewRowsFirst, overviewRowsMore);
    for (const VoyageLeg &leg : legs) {
        pages += 1;
        if (leg.waypoints.size() >= 2)
            pages += continuationPages(leg.waypoints.size(), waypointRowsFirst, waypointRowsMore);
    }
    return pages;
}

QString fitText(const QString &text, const QFont &font, double maxWidth)
{
    if (maxWidth <= 0)
        return QString();
    const QFontMetricsF metrics = pointMetrics(font);
    if (metrics.horizontalAdvance(text) <= maxWidth)
        return text;
    const QString ellipsis = u"…"_s;
    const double room = maxWidth - metrics.horizontalAdvance(ellipsis);
    if (room <= 0 || text.isEmpty())
        return ellipsis;
    QList<qsizetype> ends; // the end of each user-perceived character
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends << at;
    qsizetype low = 0;
    qsizetype high = ends.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(ends[middle - 1])) <= room)
            low = middle;
        else
            high = middle - 1;
    }
    return low == 0 ? ellipsis : text.left(ends[low - 1]) + ellipsis;
}

QString formatDegreesMinutes(double value, bool isLatitude, const QLocale &locale)
{
    // Thousandths of a minute, rounded once, so 59.9996′ reads as the next whole degree.
    const qint64 thousandths = qint64(std::llround(std::abs(value) * 60000.0));
    const qint64 degrees = thousandths / 60000;
    const double minutes = double(thousandths % 60000) / 1000.0;
    const bool positive = !(value < 0);
    const QString hemisphere = isLatitude ? (positive ? u"N"_s : u"S"_s) : (positive ? u"E"_s : u"W"_s);
    return QString::number(degrees) + u"° "_s + LocaleFormat::fieldText(minutes, 3, locale) + u"′ "_s + hemisphere;
}

QByteArray render(const VoyagePlan &plan, const QString &vesselName, const QDateTime &exportedAt)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72); // one device unit is one point
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF()));
    writer.setCreator(QString());
    writer.setTitle(plan.planName);
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<VoyageLeg> legs = activeLegs(plan);
    Pages page(
        writer, painter, u"Corvanta  ·  "_s + plan.planName + u"  ·  "_s + vesselName, pageCount(plan));
    const VoyageFigures::FuelBudget b = VoyageFigures::fuelBudget(plan);
    const QLocale locale;
    const QTimeZone zone = Clock::timeZone();
    const auto figure = [&locale](double v, int decimals) { return LocaleFormat::number(v, decimals, locale); };
    const auto f1 = [&figure](double v, const char *unit) { return figure(v, 1) + QString::fromUtf8(unit); };

    // Summary.
    page.text(margin, 560, u"Voyage Plan"_s, font(18, true), navy);
    page.text(margin, 544, fitText(plan.planName, font(13), 420), font(13), textMuted);
    page.textRight(pageW - margin, 560,
        fitText(u"Vessel: "_s + vesselName + u"  ·  Exported: "_s
                + locale.toString(exportedAt.toTimeZone(zone), LocaleFormat::dateTimeFormat(locale)),
            font(9.5), 300),
        font(9.5), textMuted);
    page.fill(margin, 470, 720, 60, navy);
    const bool go = b.go();
    const QList<std::tuple<QString, QString, QColor>> chips {
        {u"TOTAL DISTANCE"_s, f1(plan.totalDistanceNM(), " NM"), Qt::white},
        {u"TOTAL HOURS"_s, f1(plan.totalHours(), " hrs"), Qt::white},
        {u"TOTAL FUEL"_s, f1(b.needed, " gal"), Qt::white},
        {u"ESTIMATED COST"_s, VoyageFigures::money(b.cost, 2, locale), Qt::white},
        {u"FUEL STATUS"_s, go ? u"✓ GO"_s : u"✗ NO-GO"_s,
            go ? QColor::fromRgbF(0.60f, 0.95f, 0.65f) : QColor::fromRgbF(1.0f, 0.55f, 0.55f)}};
    for (int i = 0; i < 5; ++i) {
        const double x = margin + 144 * i;
        if (i > 0)
            page.line(x, 478, x, 522, QColor(255, 255, 255, 51), 0.5);
        const auto &[title, value, color] = chips[i];
        page.textCentred(x + 72, 512, title, font(8, true), QColor::fromRgbF(0.85f, 0.85f, 0.85f));
        page.textCentred(x + 72, 484, fitText(value, font(11, true), 136), font(11, true), color);
    }
    int routed = 0;
    for (const VoyageLeg &leg : legs)
        routed += leg.waypoints.size() >= 2 ? 1 : 0;
    page.card(u"FUEL ONBOARD"_s,
        {{u"Fuel Onboard"_s, f1(plan.fuelTankGallons, " gal")}, {u"Bunker Tanks"_s, f1(plan.bladderGallons, " gal")},
            {u"Contingency %"_s, f1(plan.contingencyPct * 100, "%")},
            {u"Unusable %"_s, f1(plan.unusablePct * 100, "%")}, divider(), {u"Total Fuel"_s, f1(b.totalFuel, " gal")},
            {u"Unusable"_s, f1(b.unusable, " gal")}, {u"Available"_s, f1(b.available, " gal"), navy}},
        36, 311, 174, 145);
    page.card(u"BURN RATES"_s,
        {{u"Engine Burn"_s, f1(plan.defaultEngineBurnGPH, " GPH")},
            {u"Generator Burn"_s, f1(plan.defaultGeneratorGPH, " GPH")},
            {u"Fuel Price"_s, VoyageFigures::money(plan.fuelPricePerGallon, 4, locale) + u"/gal"_s}, divider(),
            {u"Active Legs"_s, LocaleFormat::count(legs.size(), locale)},
            {u"Waypoint Legs"_s, LocaleFormat::count(routed, locale)}},
        218, 311, 174, 145);
    const double hours = plan.totalHours();
    page.card(u"VOYAGE TOTALS"_s,
        {{u"Total Distance"_s, f1(plan.totalDistanceNM(), " NM")}, {u"Total Hours"_s, f1(hours, " hrs")},
            {u"Total Minutes"_s, VoyageFigures::totalMinutesText(plan)},
            {u"Days Underway"_s, figure(hours / 24, 2) + u" days"_s}, divider(),
            {u"Avg Speed"_s, hours > 0 ? f1(plan.totalDistanceNM() / hours, " kts") : u"—"_s}},
        400, 311, 174, 145);
    page.card(u"FUEL BUDGET"_s,
        {{u"Eng Fuel Needed"_s, f1(plan.totalEngineFuel(), " gal")},
            {u"Gen Fuel Needed"_s, f1(plan.totalGeneratorFuel(), " gal")},
            {u"Total Needed"_s, f1(b.needed, " gal"), go ? textPrim : noGoColor},
            {u"Fuel Added"_s, f1(b.fuelAdded, " gal"), blueAccent}, {u"Reserve"_s, f1(b.reserve, " gal"), orangeAccent},
            divider(), {u"Surplus / Deficit"_s, f1(b.surplus, " gal"), go ? goColor : noGoColor}},
        582, 311, 174, 145);

    const QList<std::pair<QString, double>> overviewColumns {{u"#"_s, 38}, {u"From"_s, 108}, {u"→ To"_s, 108},
        {u"Depart"_s, 93}, {u"Arrival"_s, 93}, {u"Dist NM"_s, 55}, {u"Hours"_s, 48}, {u"Fuel gal"_s, 55},
        {u"Route"_s, 122}};
    QList<QStringList> overview;
    for (const VoyageLeg &leg : legs) {
        const double h = leg.legHours();
        const auto when = [&](const std::optional<QDateTime> &d) {
            return d ? VoyageFigures::dayMonthTime(*d, zone, locale) : u"—"_s;
        };
        overview << QStringList {u"Leg %1"_s.arg(leg.legNumber), orDash(leg.fromPort), orDash(leg.toPort),
            when(leg.departDate),
            when(leg.departDate ? std::optional(leg.departDate->addSecs(qint64(h * 3600))) : std::nullopt),
            figure(leg.legDistanceNM(), 1), figure(h, 1), figure(leg.fuelConsumed(), 1),
            leg.waypoints.size() < 2 ? u"Direct"_s
                                     : u"Waypoints ×%1"_s.arg(LocaleFormat::count(leg.waypoints.size(), locale))};
    }
    page.text(margin, 285, u"LEG OVERVIEW"_s, font(9, true), navy);
    page.table(279, 16, overviewColumns, overview.mid(0, overviewRowsFirst), true);
    for (qsizetype from = overviewRowsFirst; from < overview.size(); from += overviewRowsMore) {
        page.nextPage();
        page.text(margin, 566, u"LEG OVERVIEW (continued)"_s, font(9, true), navy);
        page.table(560, 16, overviewColumns, overview.mid(from, overviewRowsMore), true);
    }

    // One page per active leg.
    const QList<std::pair<QString, double>> waypointColumns {
        {u"#"_s, 48}, {u"Name"_s, 200}, {u"Latitude"_s, 110}, {u"Longitude"_s, 110}, {u"Notes"_s, 252}};
    for (const VoyageLeg &leg : legs) {
        page.nextPage();
        const double h = leg.legHours();
        page.fill(margin, 530, 720, 46, navy);
        page.text(50, 556, u"LEG %1"_s.arg(leg.legNumber), font(13, true), QColor::fromRgbF(0.85f, 0.85f, 0.85f));
        page.text(50, 536, fitText(orDash(leg.fromPort) + u"  →  "_s + orDash(leg.toPort), font(16, true), 480),
            font(16, true), Qt::white);
        page.textRight(
            pageW - margin - 14, 546, f1(leg.legDistanceNM(), " NM  ·  ") + f1(h, " hrs"), font(13, true), Qt::white);
        // "Mon Jun 1, 2026 at 08:00": the weekday, the medium date and the 24-hour time.
        const auto moment = [&](const QDateTime &when) {
            const QDateTime local = when.toTimeZone(zone);
            return locale.toString(local, u"ddd"_s) + u' ' + Formatting::mediumDate(when, locale, zone) + u" at "_s
                + locale.toString(local, u"HH:mm"_s);
        };
        QList<Row> timing;
        if (leg.departDate) {
            timing << Row {u"Departure"_s, moment(*leg.departDate)}
                   << Row {u"Arrival (est.)"_s, moment(leg.departDate->addSecs(qint64(h * 3600)))};
        } else {
            timing << Row {u"Departure"_s, u"Not scheduled"_s} << Row {u"Arrival"_s, u"—"_s};
        }
        timing << divider() << Row {u"Distance"_s, f1(leg.legDistanceNM(), " NM")}
               << Row {u"Cruise Speed"_s, f1(leg.speedKnots, " kts")} << Row {u"Hours Underway"_s, f1(h, " hrs")};
        page.card(u"TIMING & DISTANCE"_s, timing, 36, 386, 355, 130);
        page.card(u"FUEL FOR THIS LEG"_s,
            {{u"Engine Burn"_s, f1(leg.engineBurnGPH, " GPH")}, {u"Generator Burn"_s, f1(leg.generatorGPH, " GPH")},
                divider(), {u"Engine Fuel"_s, f1(leg.engineBurnGPH * h, " gal")},
                {u"Generator Fuel"_s, f1(leg.generatorGPH * h, " gal")},
                {u"Total Fuel Needed"_s, f1(leg.fuelConsumed(), " gal"), navy},
                {u"Fuel Added (this leg)"_s, leg.fuelAdded > 0 ? f1(leg.fuelAdded, " gal") : u"—"_s,
                    leg.fuelAdded > 0 ? blueAccent : textMuted}},
            401, 386, 355, 130);
        if (leg.waypoints.size() < 2) {
            page.text(margin, 360, u"ROUTE"_s, font(9, true), navy);
            page.text(margin, 342,
                u"Direct route — distance entered manually as %1 NM."_s.arg(figure(leg.distanceNM, 1)), font(9),
                textMuted);
            continue;
        }
        QList<QStringList> rows;
        for (qsizetype i = 0; i < leg.waypoints.size(); ++i) {
            const Waypoint &w = leg.waypoints[i];
            rows << QStringList {u"WP %1"_s.arg(i + 1), orDash(w.name), formatDegreesMinutes(w.latitude, true, locale),
                formatDegreesMinutes(w.longitude, false, locale), orDash(w.notes.simplified())};
        }
        page.text(margin, 360, u"WAYPOINTS  (%1)"_s.arg(LocaleFormat::count(rows.size(), locale)), font(9, true), navy);
        page.table(354, 14, waypointColumns, rows.mid(0, waypointRowsFirst), false);
        for (qsizetype from = waypointRowsFirst; from < rows.size(); from += waypointRowsMore) {
            page.nextPage();
            page.text(margin, 566, u"LEG %1 WAYPOINTS (continued)"_s.arg(leg.legNumber), font(9, true), navy);
            page.table(560, 14, waypointColumns, rows.mid(from, waypointRowsMore), false);
        }
    }
    page.finishPage();
    painter.end();
    return bytes;
}

} // namespace VoyagePlanPDF
