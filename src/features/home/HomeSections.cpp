/*
 * Builds the home dashboard's sections and fills them from a `Context`, which carries the view
 * model, the moment `now` and the figures already worked out for tasks and fleet. Constructors lay
 * out the lasting widgets once, and the refresh methods then put the current values into them. The
 * stale notices and the document rows are instead built again, but only when the text they would
 * show differs from what was last shown. The task and fleet figures a section reads must be in the
 * context before its refresh is called, since totals here are summed from those rows and not from
 * the records.
 */
#include "features/home/HomeSections.h"

#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "features/home/HomeKit.h"
#include "features/home/HomeSummaryCards.h"
#include "features/home/HomeTable.h"
#include "features/home/VesselTaskRows.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace HomeKit;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace HomeSections {

namespace {

// Reorders the arguments into the cell's own order of text, ink and weight, so that the common
// cell needs nothing but its text.
HomeTable::Cell cell(const QString &text, bool semibold = false, const ui::Ink &ink = ColorRole::text)
{
    return {text, ink, semibold};
}

// A count in its colour when above 0, else in the text colour.
ui::Ink countInk(int value, Tint tint)
{
    return value > 0 ? ui::Ink(tint) : ui::Ink(ColorRole::text);
}

} // namespace

// --- Stale engine hours -----------------------------------------------------------------------------

StaleNotices::StaleNotices(AppViewModel &vm, QWidget *page) : m_vm(vm), m_page(page)
{
    m_layout = column(6, this);
    m_layout->setContentsMargins(20, 0, 20, 0);
    // Hidden until a refresh finds a stale vessel, so an empty section takes no room in the page.
    hide();
}

void StaleNotices::refresh(const Context &context)
{
    // The id goes into the key along with the message. Two vessels of the same name and the same
    // number of days would read alike, yet their buttons must select different vessels.
    const auto stale = HomeFigures::staleVessels(context.vm.vessels(), context.now);
    QStringList shown;
    for (const Vessel &vessel : stale)
        shown.append(vessel.id.toString() + HomeFigures::staleHoursMessage(vessel, context.now));
    // Visibility is settled before the early return below, so it follows the list on every call,
    // even when no notice has to be rebuilt.
    setVisible(!stale.isEmpty());
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Deleting a notice also takes its item out of `m_layout`. The list is cleared straight after,
    // so that no pointer to a deleted notice is left for the next refresh to delete again.
    qDeleteAll(m_notices);
    m_notices.clear();
    // Local names for the click handler to capture, which keeps `this` out of it. The view model
    // is captured by reference and must therefore outlive the buttons.
    AppViewModel &vm = m_vm;
    QWidget *page = m_page;
    for (const Vessel &vessel : stale) {
        auto *notice = frame(ui::Ink(Tint::orange).withAlpha(0.08), ui::Ink(Tint::orange).withAlpha(0.25), 8);
        notice->setObjectName(u"staleNotice"_s);
        auto *line = row(10, notice);
        line->setContentsMargins(14, 8, 14, 8);
        line->addWidget(new ui::SymbolLabel(u"gauge.with.needle"_s, 13, Tint::orange));
        auto *message = new ui::Label(HomeFigures::staleHoursMessage(vessel, context.now), Text::subheadline);
        // The message marks the vessel's name in bold and escapes it, so it has to be read as rich
        // text; as plain text the tags themselves would show.
        message->setTextFormat(Qt::RichText);
        line->addWidget(message, 1);
        auto *update = new ui::PillButton(u"Update"_s, Tint::orange, ui::Fill::solid);
        update->setTextStyle(Text::footnote.medium());
        update->setPadding(10, 4);
        // The id is copied because `stale` and its vessels are gone when this function returns,
        // while the click comes later.
        const QUuid id = vessel.id;
        // The vessel is selected before the tab is shown, so the tab opens with the selection
        // already in place.
        QObject::connect(update, &QPushButton::clicked, update, [&vm, page, id] {
            vm.setSelectedVesselID(id); // stores the selection and asks for a sync
            navigate(page, AppTab::updateHours);
        });
        line->addWidget(update);
        m_layout->addWidget(notice);
        notice->show(); // the section may be on screen already
        m_notices.append(notice);
    }
}

// --- Fleet tiles ------------------------------------------------------------------------------------

namespace {
// The fixed part of a tile, as plain C strings so that the table below can be a compile-time
// constant.
struct TileLook {
    const char *symbol;
    const char *label;
};
// The order is binding: a look's place here is the index that the refresh methods pass to `show`.
// Open maintenance, for example, is place 1 and fuel used is place 4, so moving an entry means
// changing those calls too.
constexpr std::array<TileLook, 6> tileLooks {TileLook {"helm", "Total Vessels"},
    TileLook {"wrench.and.screwdriver.fill", "Open Maintenance"}, TileLook {"map.fill", "Trips Logged"},
    TileLook {"location.north.fill", "Total NM"}, TileLook {"fuelpump.fill", "Fuel Used (gal)"},
    TileLook {"clock.fill", "Underway Hours"}};
} // namespace

FleetTiles::FleetTiles()
{
    auto *layout = row(12, this);
    layout->setContentsMargins(20, 0, 20, 0);
    for (size_t i = 0; i < tileLooks.size(); ++i) {
        // The looks and `m_tiles` are walked with the same index, so `m_tiles` needs a place for
        // each look.
        Tile &tile = m_tiles[i];
        tile.card = frame(ColorRole::accent, std::nullopt, 10);
        tile.card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Without a minimum width of its own a tile can shrink with the window, and its caption
        // wraps to make up for it.
        tile.card->setMinimumWidth(0);
        // The qualified name is needed here: the variable `column` hides the function of the same
        // name from its own initialiser onwards.
        auto *column = HomeKit::column(8, tile.card);
        column->setContentsMargins(8, 16, 8, 16);
        tile.symbol = new ui::SymbolLabel(QString::fromLatin1(tileLooks[i].symbol), 22, ColorRole::accent);
        tile.symbol->setAlignment(Qt::AlignCenter);
        column->addWidget(tile.symbol);
        // The value stays empty until the first refresh reaches this tile through `show`.
        tile.value = new ui::Label(QString(), Text::heroSmall.bold(), ColorRole::accent);
        tile.value->setObjectName(u"tileValue"_s);
        tile.value->setAlignment(Qt::AlignCenter);
        column->addWidget(tile.value);
        auto *caption
            = new ui::Label(QString::fromLatin1(tileLooks[i].label), Text::callout.medium(), ColorRole::secondaryText);
        caption->setAlignment(Qt::AlignCenter);
        caption->setWordWrap(true);
        column->addWidget(caption);
        layout->addWidget(tile.card);
    }
}

void FleetTiles::refreshFleet(const Context &context)
{
    // The sums come from the per-vessel rows, so the log is not walked again: two vessels with 3
    // and 5 trips give 8 on the tile. If the context was made without the ship's log rows, these
    // sums stay 0.
    HomeFigures::FleetTotals totals;
    // The vessel count is taken from the collection itself and so does not depend on the log rows
    // being there.
    totals.vessels = int(context.vm.vessels().size());
    for (const HomeFigures::VesselLogFigures &row : context.fleet.shipsLog) {
        totals.trips += row.trips;
        totals.distanceNM += row.distanceNM;
        totals.underwayHours += row.underwayHours;
        totals.fuelUsedGallons += row.fuelUsedGallons;
    }
    // Place 1 is left out on purpose: it depends on the tasks, and `refreshOpenTasks` fills it by
    // itself when they change.
    show(0, ColorRole::accent, LocaleFormat::number(double(totals.vessels), 0));
    show(2, Tint::blue, LocaleFormat::number(double(totals.trips), 0));
    show(3, Tint::teal, LocaleFormat::measure(totals.distanceNM));
    show(4, Tint::orange, LocaleFormat::measure(totals.fuelUsedGallons));
    show(5, Tint::purple, LocaleFormat::measure(totals.underwayHours));
}

void FleetTiles::refreshOpenTasks(const Context &context)
{
    // This counts the open tasks whose vessel is still in the fleet. The tasks card shows every
    // open task, so with 10 open tasks, one of them on a removed vessel, the tile reads 9 and the
    // card's counts add up to 10.
    const int open = context.tasks.openInFleet;
    show(1, open == 0 ? Tint::green : Tint::orange, LocaleFormat::number(double(open), 0));
}

void FleetTiles::show(size_t index, const ui::Ink &tint, const QString &value)
{
    Tile &tile = m_tiles[index];
    // The inks are touched only when the tint changes. When open tasks go from 0 to 1 the tile
    // turns from green to orange; from 1 to 2 only its text is set.
    if (tile.tint != tint) {
        tile.tint = tint;
        tile.card->setFill(tint.withAlpha(0.07));
        tile.card->setOutline(tint.withAlpha(0.20), 1);
        tile.symbol->setInk(tint);
        tile.value->setInk(tint);
    }
    tile.value->setText(value);
}

// --- Summary cards ----------------------------------------------------------------------------------

SummaryCards::SummaryCards(AppViewModel &vm, QWidget *page) : m_vm(vm), m_page(page)
{
    m_layout = row(12, this);
    m_layout->setContentsMargins(20, 0, 20, 0);
    m_today = new TodayOverviewCard(page);
    m_crewBoard = new CrewBoardCard;
    m_tasks = new TasksCard(page);
    // Equal stretch gives the cards equal shares of the width, and the top alignment leaves each
    // of these three at its own height instead of stretching it to the tallest.
    m_layout->addWidget(m_today, 1, Qt::AlignTop);
    m_layout->addWidget(m_crewBoard, 1, Qt::AlignTop);
    m_layout->addWidget(m_tasks, 1, Qt::AlignTop);
}

void SummaryCards::refreshVessel(const Context &context)
{
    const std::optional<Vessel> vessel = context.vm.selectedVessel();
    if (!vessel) {
        // No card at all while the selection names no vessel; the other three keep their order.
        delete m_vessel;
        // The pointer is cleared so that the test below builds a new card once a vessel is
        // selected again; left as it was, it would point at the deleted one.
        m_vessel = nullptr;
        return;
    }
    // The card is built when a selection first appears and is then kept: a switch from one vessel
    // to another only passes the new vessel to `showVessel`. Place 0 puts it in front of the other
    // three cards.
    if (!m_vessel) {
        m_vessel = new VesselCard(m_vm, m_page);
        m_layout->insertWidget(0, m_vessel, 1);
        m_vessel->show(); // the row may be on screen already
    }
    m_vessel->showVessel(*vessel);
}

void SummaryCards::refreshToday(const Context &context)
{
    // The task items come ready from the task figures, so this call judges no task again and only
    // joins them with today's events and notices.
    m_today->setItems(HomeFigures::todayItems(context.vm.calendarEvents(), context.crewBoardPosts,
        context.tasks.selectedVesselItems, context.now, Clock::timeZone()));
}

void SummaryCards::refreshCrewBoard(const Context &context)
{
    // The same `now` picks the posts and goes to the card, so both work from one moment.
    m_crewBoard->setPosts(HomeFigures::crewBoardCardPosts(context.crewBoardPosts, context.now), context.now);
}

void SummaryCards::refreshTasks(const Context &context)
{
    m_tasks->setCounts(context.tasks.fleet);
}

// --- Vessel statistics ------------------------------------------------------------------------------

VesselStatistics::VesselStatistics()
{
    QVBoxLayout *content = nullptr;
    auto *panel = panelFrame(ui::Ink(ColorRole::secondaryText).withAlpha(0.15), &content);
    auto *title = band();
    auto *titleRow = row(12, title);
    titleRow->setContentsMargins(16, 10, 16, 10);
    titleRow->addWidget(new ui::SymbolLabel(u"tablecells.fill"_s, 14, ColorRole::accentText));
    titleRow->addWidget(new ui::Label(u"Vessel Statistics"_s, Text::callout.semibold()));
    titleRow->addStretch(1);
    content->addWidget(title);
    content->addWidget(divider());
    // A width of 0 marks the column that takes the room left by the fixed ones. The cells of each
    // row in `refresh` must follow this column order, the totals row included.
    m_table = new HomeTable({{u"Vessel"_s, 0}, {u"Type"_s, 100}, {u"Eng Hours"_s, 100}, {u"Trips"_s, 70},
                                {u"NM Logged"_s, 100}, {u"Underway Hrs"_s, 100}, {u"Fuel Used (gal)"_s, 110}},
        {30, 36, 36, 0.5, 0.5});
    content->addWidget(m_table);
    auto *layout = row(0, this);
    layout->addWidget(accentBar(ColorRole::accent, panel));
}

void VesselStatistics::refresh(const Context &context)
{
    const QList<HomeFigures::VesselLogFigures> &rows = context.fleet.shipsLog;
    QList<HomeTable::Row> cells;
    HomeFigures::VesselLogFigures totals;
    // Each pass adds a vessel to the totals and makes its row of cells, so both come from the same
    // figures.
    for (const auto &r : rows) {
        totals.trips += r.trips;
        totals.distanceNM += r.distanceNM;
        totals.underwayHours += r.underwayHours;
        totals.fuelUsedGallons += r.fuelUsedGallons;
        totals.engineHours += r.engineHours;
        // Only the fuel cell changes colour: amber above 0, the text colour at 0.
        cells.append({cell(r.name, true), cell(r.type), cell(LocaleFormat::hours(r.engineHours) + u" hrs"_s),
            cell(LocaleFormat::number(double(r.trips), 0)), cell(LocaleFormat::measure(r.distanceNM) + u" NM"_s),
            cell(LocaleFormat::measure(r.underwayHours)),
            cell(LocaleFormat::measure(r.fuelUsedGallons), false,
                r.fuelUsedGallons > 0 ? ui::Ink(Tint::statusAmber) : ui::Ink(ColorRole::text))});
    }
    // The totals row appears from two vessels on; with a single vessel it would merely repeat the
    // row above it. Otherwise the optional stays empty and the table is given no totals.
    std::optional<HomeTable::Row> totalsRow;
    if (rows.size() >= 2) {
        // "Eng Hours" adds up the vessels' engine meters, as the column's label says.
        totalsRow = HomeTable::Row {cell(u"TOTAL ALL VESSELS"_s, true, ColorRole::accentText), cell(QString()),
            cell(LocaleFormat::hours(totals.engineHours) + u" hrs"_s, true),
            cell(LocaleFormat::number(double(totals.trips), 0), true),
            cell(LocaleFormat::measure(totals.distanceNM) + u" NM"_s, true),
            cell(LocaleFormat::measure(totals.underwayHours), true),
            cell(LocaleFormat::measure(totals.fuelUsedGallons), true)};
    }
    m_table->setRows(std::move(cells), std::move(totalsRow));
}

// --- Open maintenance and task status ---------------------------------------------------------------

MaintenanceRow::MaintenanceRow()
{
    QVBoxLayout *open = nullptr;
    auto *openPanel = panelFrame(ui::Ink(Tint::statusAmber).withAlpha(0.2), &open);
    openPanel->setObjectName(u"openMaintenance"_s);
    open->addWidget(panelHeader(u"🔧  Open Maintenance & Squawks"_s));
    // The message and the rows both stay in the panel for good; `refresh` shows the message only
    // while the fleet is empty.
    m_countsEmpty = panelEmptyMessage(u"No vessels added yet"_s);
    open->addWidget(m_countsEmpty);
    m_counts = new VesselTaskRows(VesselTaskRows::Kind::counts);
    open->addWidget(m_counts);
    // The two panels share a row and may need different heights; the stretch takes up the spare
    // room at the bottom so that the rows stay under the header.
    open->addStretch(1);

    QVBoxLayout *status = nullptr;
    auto *statusPanel = panelFrame(ui::Ink(Tint::statusAmber).withAlpha(0.2), &status);
    statusPanel->setObjectName(u"taskStatus"_s);
    status->addWidget(panelHeader(u"📊  Task Status"_s));
    auto *legend = new QWidget;
    auto *legendRow = row(10, legend);
    legendRow->setContentsMargins(14, 8, 14, 6);
    // The legend explains the colours of the bars below, so a change of colour here has to go
    // along with one in the bars.
    const std::array<std::pair<ui::Ink, QString>, 3> items {std::pair {ui::Ink(Tint::statusRed), u"Overdue"_s},
        std::pair {ui::Ink(Tint::statusAmber), u"Due Soon"_s}, std::pair {ui::Ink(ColorRole::accent), u"On Track"_s}};
    for (const auto &[colour, label] : items) {
        // A radius of 3.5 on a square of 7 makes the card a circle.
        auto *dot = frame(colour, std::nullopt, 3.5);
        dot->setFixedSize(7, 7);
        legendRow->addWidget(dot);
        legendRow->addWidget(new ui::Label(label, Text::caption, ColorRole::secondaryText));
    }
    legendRow->addStretch(1);
    status->addWidget(legend);
    status->addWidget(divider(0.4));
    m_barsEmpty = panelEmptyMessage(u"No vessels added yet"_s);
    status->addWidget(m_barsEmpty);
    m_bars = new VesselTaskRows(VesselTaskRows::Kind::bars);
    status->addWidget(m_bars);
    status->addStretch(1);

    auto *layout = row(12, this);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->addWidget(accentBar(Tint::statusAmber, openPanel), 1);
    // The status panel keeps a fixed width, bar included, and the stretch of 1 gives the open
    // maintenance panel whatever is left.
    auto *right = accentBar(Tint::statusAmber, statusPanel);
    right->setFixedWidth(280);
    layout->addWidget(right);
}

void MaintenanceRow::refresh(const Context &context)
{
    const auto &vessels = context.vm.vessels();
    QList<VesselTaskRows::Row> rows;
    // One row per vessel in the fleet's order. A vessel that has no entry in `byVessel` gets
    // default counts, all 0, so it is still listed.
    rows.reserve(vessels.size());
    for (const Vessel &vessel : vessels)
        rows.append({vessel.name, context.tasks.byVessel.value(vessel.id)});
    m_countsEmpty->setVisible(vessels.isEmpty());
    m_barsEmpty->setVisible(vessels.isEmpty());
    // The order matters: the first table gets a copy and the second takes the list over, after
    // which `rows` must not be read.
    m_counts->setRows(rows);
    m_bars->setRows(std::move(rows));
}

// --- Expiring documents -----------------------------------------------------------------------------

namespace {

// Builds one document's line: symbol, title over category, and at the right the date over the day
// count. Whatever is shown here must also be part of `rowText`, or a change to it would not bring
// about a rebuild.
QWidget *documentRow(const ShipDocument &document, const ui::Ink &colour)
{
    auto *host = new QWidget;
    auto *layout = row(10, host);
    layout->setContentsMargins(14, 5, 14, 5);
    auto *symbol = new ui::SymbolLabel(icon(document.category), 14, colour);
    symbol->setFixedWidth(18);
    layout->addWidget(symbol);
    // This column is made without a host and belongs to nothing until `addLayout` hands it to the
    // row; its labels get `host` as their parent at that point.
    auto *titles = column(1);
    // The title is typed by users, so it is shown as plain text and cut to the room there is. The
    // category below it is a fixed value and needs neither.
    titles->addWidget(oneLine(
        plainLabel(document.title.isEmpty() ? u"Untitled Document"_s : document.title, Text::callout.medium())));
    titles->addWidget(new ui::Label(rawValue(document.category), Text::callout, ColorRole::secondaryText));
    layout->addLayout(titles, 1);
    auto *expiry = column(1);
    auto *date = new ui::Label(document.expiryDateText(), Text::callout.medium(), colour);
    date->setAlignment(Qt::AlignRight);
    expiry->addWidget(date);
    // A document without an expiry yields no day count, and its second line is then left out.
    if (const auto days = document.daysUntilExpiry()) {
        auto *count = new ui::Label(HomeFigures::dayCountText(*days), Text::callout, colour);
        count->setAlignment(Qt::AlignRight);
        expiry->addWidget(count);
    }
    layout->addLayout(expiry);
    return host;
}

ui::Label *sectionCaption(const QString &text, const ui::Ink &colour)
{
    auto *label = new ui::Label(text, Text::callout.semibold(), colour);
    label->setContentsMargins(14, 8, 14, 4);
    return label;
}

ui::Label *overflowLine(const QString &text, const ui::Ink &colour, int bottom)
{
    auto *label = new ui::Label(text, Text::callout, colour);
    label->setContentsMargins(14, 0, 14, bottom);
    return label;
}

// What a document's row says, to tell whether the rows need building again.
QString rowText(const ShipDocument &document)
{
    // The day count is part of the text, so a row that goes from "3d left" to "2d left" is rebuilt
    // even though the document itself has not changed.
    const auto days = document.daysUntilExpiry();
    return document.id.toString() + document.title + rawValue(document.category) + document.expiryDateText()
        + (days ? HomeFigures::dayCountText(*days) : QString());
}

} // namespace

ExpiringDocuments::ExpiringDocuments()
{
    // The panel's column is kept in `m_content`, because each rebuild puts a new body under the
    // header that is added here.
    auto *panel = panelFrame(ui::Ink(Tint::statusRed).withAlpha(0.2), &m_content);
    m_content->addWidget(panelHeader(u"📄  Expiring Documents (next 90 days)"_s));
    auto *layout = row(0, this);
    layout->addWidget(accentBar(Tint::statusRed, panel));
}

void ExpiringDocuments::refresh(const Context &context)
{
    const auto &documents = context.vm.documents();
    // Both lists point into `documents` instead of holding copies, so they are used within this
    // call only and never stored.
    const auto expired = HomeFigures::expiredDocumentsIn(documents, context.now, Clock::timeZone());
    const auto expiring = HomeFigures::expiringDocumentsIn(documents, context.now, Clock::timeZone());
    // At most 3 expired and 5 expiring documents get a row. With 7 expired, three are listed and
    // the line below them reads "+ 4 more expired".
    const qsizetype expiredShown = std::min<qsizetype>(3, expired.size());
    const qsizetype expiringShown = std::min<qsizetype>(5, expiring.size());
    // The full counts open the key because the rows alone would miss a change further down: when
    // the expired go from 7 to 8, the three rows may stay the same while the overflow line must
    // not.
    QStringList shown {
        LocaleFormat::number(double(expired.size()), 0), LocaleFormat::number(double(expiring.size()), 0)};
    for (qsizetype i = 0; i < expiredShown; ++i)
        shown.append(rowText(*expired[i]));
    for (qsizetype i = 0; i < expiringShown; ++i)
        shown.append(rowText(*expiring[i]));
    // The first call always builds, as there is no body yet; later calls return here while the
    // text is unchanged, which spares the widgets a rebuild every time the clock moves on.
    if (m_body && shown == m_shown)
        return;
    m_shown = shown;
    // Deleting the body removes all rows, captions and lines in one step, since they are its
    // children. The header lives in the panel and stays.
    delete m_body;
    m_body = new QWidget;
    auto *body = column(0, m_body);
    // With neither kind present the body holds only the message, so the panel is never blank.
    if (expired.isEmpty() && expiring.isEmpty()) {
        body->addWidget(panelEmptyMessage(u"All documents are current ✓"_s));
    } else {
        if (!expired.isEmpty()) {
            body->addWidget(sectionCaption(u"EXPIRED"_s, Tint::statusRed));
            for (qsizetype i = 0; i < expiredShown; ++i)
                body->addWidget(documentRow(*expired[i], Tint::statusRed));
            if (expired.size() > 3)
                body->addWidget(overflowLine(
                    u"+ %1 more expired"_s.arg(LocaleFormat::count(expired.size() - 3)), Tint::statusRed, 6));
            body->addWidget(divider(0.4));
        }
        if (!expiring.isEmpty()) {
            body->addWidget(sectionCaption(u"EXPIRING SOON"_s, Tint::orange));
            for (qsizetype i = 0; i < expiringShown; ++i)
                body->addWidget(documentRow(*expiring[i], Tint::orange));
            if (expiring.size() > 5)
                body->addWidget(overflowLine(
                    u"+ %1 more expiring"_s.arg(LocaleFormat::count(expiring.size() - 5)), Tint::orange, 8));
        }
    }
    m_content->addWidget(m_body);
    m_body->show(); // the panel may be on screen already
}

// --- Fuel bunkering ---------------------------------------------------------------------------------

FuelBunkering::FuelBunkering()
{
    QVBoxLayout *content = nullptr;
    auto *panel = panelFrame(ui::Ink(ColorRole::secondaryText).withAlpha(0.15), &content);
    auto *header = new QWidget;
    auto *headerRow = row(8, header);
    headerRow->setContentsMargins(14, 12, 14, 12);
    headerRow->addWidget(new ui::SymbolLabel(u"fuelpump.fill"_s, 14, Tint::orange));
    headerRow->addWidget(new ui::Label(u"Fuel Bunkering"_s, Text::headline));
    headerRow->addStretch(1);
    content->addWidget(header);
    // The costs share the room left with the names: a fleet's total in several currencies is
    // never cut.
    m_table = new HomeTable(
        {{u"Vessel"_s, 0}, {u"Total Gal"_s, 100}, {u"Total Cost"_s, 0}, {u"Avg $/Gal"_s, 100}, {u"Records"_s, 80}},
        {28, 32, 32, 0.4, 0.4});
    content->addWidget(m_table);
    auto *layout = row(0, this);
    layout->addWidget(accentBar(Tint::purple, panel));
}

void FuelBunkering::refresh(const Context &context)
{
    const QList<HomeFigures::FuelFigures> &rows = context.fleet.fuel;
    QList<HomeTable::Row> cells;
    for (const auto &r : rows) {
        // The `false` tells `averagePriceText` that this is a vessel's row, where no gallons read
        // as 0; the totals row passes `true` and shows a dash in that case.
        cells.append({cell(r.name), cell(LocaleFormat::number(r.gallons, 0)), cell(HomeFigures::costText(r.costs)),
            cell(HomeFigures::averagePriceText(r, false)), cell(LocaleFormat::number(double(r.records), 0))});
    }
    std::optional<HomeTable::Row> totalsRow;
    if (rows.size() >= 2) {
        // Costs are totalled by currency and never added across currencies. A fleet that paid in
        // dollars and euros gets both amounts in the cost cell and a dash for the average.
        const auto totals = HomeFigures::fuelTotals(rows);
        totalsRow = HomeTable::Row {cell(u"ALL VESSELS"_s, true, ColorRole::accentText),
            cell(LocaleFormat::number(totals.gallons, 0), true), cell(HomeFigures::costText(totals.costs), true),
            cell(HomeFigures::averagePriceText(totals, true)),
            cell(LocaleFormat::number(double(totals.records), 0), true)};
    }
    m_table->setRows(std::move(cells), std::move(totalsRow));
}

// --- ISM safety status ------------------------------------------------------------------------------

ISMStatus::ISMStatus()
{
    auto *panel = frame(ColorRole::window, ui::Ink(ColorRole::secondaryText).withAlpha(0.15), 10);
    // The column is set up by hand because this panel pads its content by 16 and spaces it by 8,
    // where `panelFrame` provides a column with neither.
    auto *content = column(8, panel);
    content->setContentsMargins(16, 16, 16, 16);
    auto *header = new QWidget;
    auto *headerRow = row(8, header);
    headerRow->setContentsMargins(0, 0, 0, 12);
    headerRow->addWidget(new ui::SymbolLabel(u"shield.lefthalf.filled"_s, 14, ColorRole::accentText));
    headerRow->addWidget(new ui::Label(u"ISM Safety Status"_s, Text::headline));
    headerRow->addStretch(1);
    m_excluded = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText);
    headerRow->addWidget(m_excluded);
    content->addWidget(header);
    // The message and the table below it are both built once; `refresh` shows one or the other,
    // depending on whether a vessel uses ISM.
    m_message = new ui::Label(u"No vessels currently use ISM. Enable 'Use ISM' on a vessel's edit sheet to "
                              u"track safety checks."_s,
        Text::subheadline, ColorRole::secondaryText);
    m_message->setWordWrap(true);
    m_message->setContentsMargins(0, 8, 0, 8);
    content->addWidget(m_message);
    m_table = new HomeTable(
        {{u"Vessel"_s, 0}, {u"Overdue"_s, 80}, {u"Due Soon"_s, 80}, {u"Open NCs"_s, 80}, {u"Last 30d"_s, 80}},
        {28, 32, 32, 0.4, 0.4});
    content->addWidget(m_table);
    auto *layout = row(0, this);
    layout->addWidget(accentBar(Tint::statusGreen, panel));
}

void ISMStatus::refresh(const Context &context)
{
    const auto &vessels = context.vm.vessels();
    // The trailing underscore is needed because `using` is a keyword.
    qsizetype using_ = 0;
    for (const Vessel &vessel : vessels)
        using_ += vessel.useISM ? 1 : 0;
    // With 5 vessels of which 3 use ISM, the label reads "2 excluded". It is hidden when all of
    // them use it, and also for an empty fleet, where 0 is not below 0.
    m_excluded->setVisible(using_ < vessels.size());
    m_excluded->setText(u"%1 excluded"_s.arg(LocaleFormat::count(vessels.size() - using_)));
    m_message->setVisible(using_ == 0);
    m_table->setVisible(using_ > 0);
    // The rows are emptied as well as hidden, so the table keeps no vessels that have since
    // stopped using ISM.
    if (using_ == 0) {
        m_table->setRows({});
        return;
    }
    // These rows arrive sorted by urgency and are shown in that order, unlike the other tables
    // here, which follow the fleet's order.
    const QList<HomeFigures::VesselISMStats> &stats = context.fleet.ism;
    QList<HomeTable::Row> cells;
    HomeFigures::VesselISMStats totals;
    for (const auto &s : stats) {
        totals.overdue += s.overdue;
        totals.dueSoon += s.dueSoon;
        totals.openNCs += s.openNCs;
        totals.last30 += s.last30;
        cells.append({cell(s.name),
            cell(LocaleFormat::number(double(s.overdue), 0), false, countInk(s.overdue, Tint::statusRed)),
            cell(LocaleFormat::number(double(s.dueSoon), 0), false, countInk(s.dueSoon, Tint::statusAmber)),
            cell(LocaleFormat::number(double(s.openNCs), 0), false, countInk(s.openNCs, Tint::statusRed)),
            cell(LocaleFormat::number(double(s.last30), 0))});
    }
    std::optional<HomeTable::Row> totalsRow;
    // This counts the vessels that use ISM, not the fleet: five vessels with one of them on ISM
    // give a single row and no totals.
    if (stats.size() >= 2) {
        // The totals use the same colour rule as the rows, so one overdue check on one vessel also
        // turns the fleet's overdue figure red.
        totalsRow = HomeTable::Row {cell(u"ALL VESSELS"_s, true, ColorRole::accentText),
            cell(LocaleFormat::number(double(totals.overdue), 0), true, countInk(totals.overdue, Tint::statusRed)),
            cell(LocaleFormat::number(double(totals.dueSoon), 0), true, countInk(totals.dueSoon, Tint::statusAmber)),
            cell(LocaleFormat::number(double(totals.openNCs), 0), true, countInk(totals.openNCs, Tint::statusRed)),
            cell(LocaleFormat::number(double(totals.last30), 0), true)};
    }
    m_table->setRows(std::move(cells), std::move(totalsRow));
}

} // namespace HomeSections
