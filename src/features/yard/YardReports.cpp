/*
 * Turns a yard period into figures and lays them out as a Reports tab, a full report dialog that
 * the tab opens, and a punch list dialog. YardAnalytics::of() works out the tab's counts,
 * percentages and grouped rows in one call, and refresh() rebuilds the tab's content from them.
 * The two dialogs are laid out once, in their constructors, inside a YardReportFrame that has to
 * be finished after the last item is added. The full report also exports its work orders as a PDF
 * table, whose cells come from YardWorkOrdersTable::of(). The helpers at the top return widgets
 * without a parent, which get one when their layout belongs to a widget.
 */
#include "features/yard/YardReports.h"

#include "app/export/ExportFile.h"
#include "app/ui/Badge.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/ElidedLabel.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Style.h"
#include "features/yard/YardLabel.h"
#include "features/yard/YardReportFrame.h"
#include "features/yard/YardSupport.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "model/YardPeriodOrdering.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

// The fit asked for by the two amount columns of the work order table; the other columns leave it
// at its default.
constexpr auto whole = PDFTableExporter::Fit::whole;
using ui::ColorRole;
namespace Text = ui::Text;
using Yard::plainLabel;

namespace {
// The rounded card behind the tiles and rows. It has no parent yet, so the caller must put it in a
// layout that ends up on a widget, or it would stay unowned. Without an outline argument the card
// is given none. The larger tiles raise the radius to 10 afterwards.
ui::Card *panel(ui::Ink fill, std::optional<ui::Ink> outline = std::nullopt)
{
    auto *card = new ui::Card;
    card->setFill(fill);
    card->setOutline(outline, 0.5);
    card->setRadius(8);
    return card;
}

QWidget *caption(const QString &text)
{
    auto *label = plainLabel(text, Text::footnote.withWeight(QFont::Bold).spaced(1.5), ColorRole::secondaryText);
    return label;
}

// There is no default case, so a compiler that checks switches can point out a status added later.
// The return at the end serves a value that matches none of the cases.
ui::Tint tileTint(WorkOrderStatus status)
{
    switch (status) {
    case WorkOrderStatus::pending:
        return ui::Tint::orange;
    case WorkOrderStatus::inProgress:
        return ui::Tint::blue;
    case WorkOrderStatus::complete:
        return ui::Tint::teal;
    case WorkOrderStatus::approved:
        return ui::Tint::green;
    case WorkOrderStatus::cancelled:
        return ui::Tint::gray;
    }
    return ui::Tint::gray;
}

// An unnamed period gets a generic title here. The subtitles of the tab and the dialogs fall back
// on the yard's name instead, so the two fallbacks are not interchangeable.
QString periodTitle(const YardPeriod &p)
{
    return p.name.isEmpty() ? u"Yard Period"_s : p.name;
}

QString placeText(const YardPeriod &p)
{
    QString place = p.yardName;
    if (!p.location.isEmpty())
        place += u" · "_s + p.location;
    return place;
}

// A missing cost becomes a dash, while a stored cost of 0 is still written as an amount. The table
// so keeps "not known" apart from "costs nothing".
QString cellAmount(std::optional<double> amount, const QString &currency)
{
    return amount ? Yard::amount(*amount, currency) : u"—"_s;
}

// A section's heading in the report sheets: the spaced capitals, then a faint rule across the
// rest of the row.
QWidget *sectionTitle(const QString &text)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *title = caption(text);
    // caption() returns a label without a parent; it is given the row at once, as the rule below
    // is.
    title->setParent(row);
    line->addWidget(title);
    auto *rule = new ui::Divider(row);
    rule->setInk(ui::Ink(ColorRole::secondaryText).withAlpha(0.2));
    // The stretch of 1 gives the rule the width that the title leaves over.
    line->addWidget(rule, 1, Qt::AlignVCenter);
    return row;
}

// A title that reads as done: struck through, in the secondary colour.
ui::Label *struckLabel(const QString &text, const ui::TextStyle &style)
{
    ui::Label *label = plainLabel(text, style, ColorRole::secondaryText);
    // The strike goes on a copy of the style's own font, so size and weight match an unstruck
    // label of the same style.
    QFont font = ui::font(style);
    font.setStrikeOut(true);
    label->setCustomFont(font);
    return label;
}

// The line of a row panel of the report sheets: 12 points across and 8 down inside the panel.
QHBoxLayout *rowLine(QWidget *panel, int spacing, Qt::Alignment alignment = Qt::AlignVCenter)
{
    // The argument named panel hides the helper function of the same name inside this function.
    auto *line = new QHBoxLayout(panel);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(spacing);
    line->setAlignment(alignment);
    return line;
}

// "Mar 2, 2026, 8:00 AM": the abbreviated date with the short time, in the user's style and zone.
QString abbreviatedDateTime(const QDateTime &when)
{
    return Formatting::mediumDateShortTime(when, QLocale(), Clock::timeZone());
}
} // namespace

// --- figures -------------------------------------------------------------------------------------

YardAnalytics YardAnalytics::of(const YardPeriod &period, const QDateTime &now)
{
    YardAnalytics a;
    // Both dates are needed. With either one missing the value stays unset, and the tab leaves out
    // its "Days in Yard" tile.
    if (period.startDate && period.endDate)
        a.daysInYard = wholeDaysBetween(*period.startDate, *period.endDate, QTimeZone::systemTimeZone());
    for (const WorkOrder &order : period.workOrders) {
        // Only approved orders count towards completion; an order that is merely complete does
        // not. With 3 approved, 1 complete and 1 cancelled, the count is 3 and the percentage
        // below is 3 / 5 * 100 = 60, because cancelled orders stay in the divisor.
        if (order.status == WorkOrderStatus::approved)
            ++a.approvedCount;
        if (order.isOpen() && order.priority == WorkOrderPriority::critical)
            a.criticalOpenOrders.append(order);
    }
    for (const WorkOrder &order : period.workOrders) {
        // The test is strict and takes open orders only, so an order due at exactly this moment is
        // not late yet. An order without a completion date is never listed. A critical order that
        // is also late goes into both lists.
        if (order.isOpen() && order.completionDate && *order.completionDate < now)
            a.pastCompletionOrders.append(order);
    }
    for (const PunchListItem &item : period.punchList) {
        if (item.isResolved)
            ++a.resolvedCount;
    }
    // An empty list would make this 0 / 0, which is not a number, so the percentage is left at its
    // initial value. The punch list below is guarded in the same way.
    if (!period.workOrders.isEmpty())
        a.workCompletionPercent = double(a.approvedCount) / double(period.workOrders.size()) * 100;
    if (!period.punchList.isEmpty())
        a.punchClearancePercent = double(a.resolvedCount) / double(period.punchList.size()) * 100;

    for (const auto &[trade, orders] : Yard::workOrdersByTrade(period.workOrders)) {
        TradeRow row {trade, orders.size(), 0, QString(), QString(), false};
        // Counts the orders of the group that are still open, for the "3 orders · 1 open" line of
        // the row.
        for (const WorkOrder &order : orders)
            row.open += order.isOpen() ? 1 : 0;
        // Totals are kept per currency, since amounts in different currencies cannot be added up.
        // A list that above0() leaves empty produces no text, and the tab then shows no label for
        // it.
        const Yard::CurrencyTotals quoted = Yard::above0(Yard::quotedTotals(orders));
        const Yard::CurrencyTotals actual = Yard::above0(Yard::actualTotals(orders));
        if (!actual.isEmpty())
            row.actual = Yard::totalsText(actual) + u" actual"_s;
        if (!quoted.isEmpty())
            row.quoted = Yard::totalsText(quoted) + u" quoted"_s;
        // Each quoted currency is compared with the actual total in that same currency, and one
        // overrun marks the whole row. Quoted 1,000 USD and 500 EUR against actual 900 USD and 600
        // EUR sets the flag because of the euros. A currency that has actual costs but no quote is
        // not looked at, since the loop runs over the quotes.
        for (const Yard::CurrencyTotal &q : quoted)
            row.actualOverQuote = row.actualOverQuote || Yard::amountIn(actual, q.currency) > q.amount;
        a.tradeRows.append(row);
    }
    auto groups = Yard::workOrdersByContractor(period.workOrders);
    // The groups are sorted in place before the rows are made, so contractorRows already stands in
    // display order and the tab does not sort again.
    sortContractorGroupsBySpend(groups);
    for (const auto &[contractor, orders] : std::as_const(groups)) {
        Yard::CurrencyTotals spend;
        for (const WorkOrder &order : orders) {
            // Each order counts once: its actual cost if there is one, otherwise its quote,
            // otherwise nothing. Three orders in one currency, with actual 1,200 beside quoted
            // 1,000, quoted 500 alone, and no cost at all, add up to 1,700. The spend is therefore
            // a mix of paid and expected amounts.
            if (order.actualCost)
                Yard::addAmount(spend, order.currency, *order.actualCost);
            else if (order.quotedCost)
                Yard::addAmount(spend, order.currency, *order.quotedCost);
        }
        spend = Yard::above0(spend);
        // An empty spend text tells the tab to leave the amount out of the contractor's row.
        a.contractorRows.append({contractor, orders.size(), spend.isEmpty() ? QString() : Yard::totalsText(spend)});
    }
    return a;
}

// Red when the work orders' actual totals exceed the quoted ones, otherwise green. The "Total
// Actual" card of the full report makes the same comparison on the same unfiltered totals, so the
// two agree in colour.
ui::Tint YardAnalytics::budgetVarianceTint(const YardPeriod &period)
{
    const bool over
        = Yard::actualExceedsQuoted(Yard::actualTotals(period.workOrders), Yard::quotedTotals(period.workOrders));
    return over ? ui::Tint::red : ui::Tint::green;
}

QString YardAnalytics::budgetVarianceText(const YardPeriod &period)
{
    const std::optional<Yard::Variance> v = Yard::variance(period.workOrders);
    // No variance at all and a variance of exactly zero both read as a dash; any other value is
    // written with its currency.
    if (!v || v->amount == 0)
        return u"—"_s;
    return Yard::signedAmount(v->amount, v->currency, true);
}

// Makes the content of the exported table without touching a file or the clock: the caller passes
// the export date. Rows keep the order of the stored work orders, unlike the full report on
// screen, which sorts them by trade.
YardWorkOrdersTable YardWorkOrdersTable::of(const YardPeriod &period, const QDate &exported)
{
    YardWorkOrdersTable table;
    table.title = periodTitle(period) + u" — Work Orders"_s;
    // The date needs a time to become a QDateTime. Noon lies well away from both midnights, so
    // formatting it in a zone a few hours off still gives the same day.
    table.subtitle = placeText(period) + u"  ·  Exported "_s + Formatting::mediumDate(QDateTime(exported, QTime(12, 0)));
    // 700 points of columns; the landscape page has 720 between its margins.
    table.columns = {{u"Work Order"_s, 160}, {u"Trade"_s, 80}, {u"Contractor"_s, 110}, {u"Status"_s, 70},
        {u"Priority"_s, 55}, {u"Quoted"_s, 65, whole}, {u"Actual"_s, 65, whole}, {u"Notes"_s, 95}};
    table.rows.reserve(period.workOrders.size());
    for (const WorkOrder &order : period.workOrders) {
        // The cells must follow the order of the columns above: title, trade, contractor, status,
        // priority, quoted, actual, notes. A column added or moved there needs the same change
        // here, and the widths must still fit the page.
        table.rows.append({order.title, rawValue(order.trade), order.contractor, rawValue(order.status),
            rawValue(order.priority), cellAmount(order.quotedCost, order.currency),
            cellAmount(order.actualCost, order.currency), order.notes});
    }
    return table;
}

// --- Reports tab ---------------------------------------------------------------------------------

YardReportsTab::YardReportsTab(AppViewModel &vm, const YardPeriod &period, QWidget *parent)
    : YardTab(vm, period, {}, parent)
{
    setObjectName(u"yardReportsTab"_s);
    // The layout installs itself on the tab and is reached through layout() from then on. It holds
    // one item at most, the content widget, which refresh() relies on when it takes item 0.
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    refresh();
}

// Opens the report without blocking: open() returns at once, and the sheet is modal to its window.
// Since the sheet deletes itself on closing, the returned pointer must not be used after that.
QDialog *YardReportsTab::openFullReport()
{
    auto *sheet = new YardFullReportSheet(m_period, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

void YardReportsTab::refresh()
{
    // One content widget, replaced whole: the figures depend on everything in the period.
    if (QLayoutItem *old = layout()->takeAt(0)) {
        // takeAt() gives up the layout item but leaves its widget alive as a child of the tab.
        // Hiding it at once keeps the old content from showing beside the new one until the event
        // loop deletes it. The deletion is deferred because a refresh may start from a signal of a
        // widget inside that content. The item itself is deleted last, as it is what leads to the
        // widget.
        old->widget()->hide();
        old->widget()->deleteLater();
        delete old;
    }
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    const YardPeriod &p = m_period;
    // The clock is read once here, so every late order in this build is judged against the same
    // moment.
    const YardAnalytics a = YardAnalytics::of(p, Clock::now());

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(plainLabel(u"Advanced Reports"_s, Text::headline));
    titles->addWidget(plainLabel(
        u"Full analytics for "_s + (p.name.isEmpty() ? p.yardName : p.name), Text::footnote, ColorRole::secondaryText));
    header->addLayout(titles, 1);
    auto *full = new ui::PillButton(u"Full Report"_s, ColorRole::accent, ui::Fill::tinted, content);
    full->setObjectName(u"yardFullReport"_s);
    full->setSymbol(u"doc.richtext"_s);
    // The lambda drops the pointer that openFullReport() returns; the sheet looks after its own
    // lifetime.
    connect(full, &QPushButton::clicked, this, [this] { openFullReport(); });
    header->addWidget(full);
    column->addLayout(header);

    // Builds one figure tile: value, title and, unless it is empty, a subtitle. The tint colours
    // the value and, much weakened, the fill and the outline.
    const auto metric = [](const QString &value, const QString &title, const QString &subtitle, ui::Tint tint) {
        ui::Card *card = panel(ui::Ink(tint).withAlpha(0.06), ui::Ink(tint).withAlpha(0.15));
        card->setRadius(10);
        auto *box = new QVBoxLayout(card);
        box->setContentsMargins(12, 12, 12, 12);
        box->setSpacing(5);
        box->addWidget(plainLabel(value, Text::largeTitle, tint));
        box->addWidget(plainLabel(title, Text::footnote.medium()));
        if (!subtitle.isEmpty())
            box->addWidget(plainLabel(subtitle, Text::caption2, ColorRole::secondaryText));
        return card;
    };
    auto *metrics = new QHBoxLayout;
    metrics->setSpacing(12);
    // Without both dates this tile is left out, and the other three share the row equally through
    // their stretch of 1.
    if (a.daysInYard)
        metrics->addWidget(metric(LocaleFormat::count(*a.daysInYard), u"Days in Yard"_s,
                               Formatting::mediumDate(p.startDate), ui::Tint::blue),
            1);
    const QString variance = YardAnalytics::budgetVarianceText(p);
    metrics->addWidget(metric(variance, u"Budget Variance"_s, u"vs quoted"_s, YardAnalytics::budgetVarianceTint(p)), 1);
    // The tile turns green strictly above 80 percent: 4 of 5 approved is 80 and stays orange, 5 of
    // 6 is about 83 and is green. Punch clearance uses the same limit. An empty list shows the
    // percentage's initial value beside "0 of 0".
    metrics->addWidget(
        metric(LocaleFormat::number(a.workCompletionPercent, 0) + u'%', u"Work Completion"_s,
            u"%1 of %2 approved"_s.arg(LocaleFormat::count(a.approvedCount), LocaleFormat::count(p.workOrders.size())),
            a.workCompletionPercent > 80 ? ui::Tint::green : ui::Tint::orange),
        1);
    metrics->addWidget(
        metric(LocaleFormat::number(a.punchClearancePercent, 0) + u'%', u"Punch Clearance"_s,
            u"%1 of %2 resolved"_s.arg(LocaleFormat::count(a.resolvedCount), LocaleFormat::count(p.punchList.size())),
            a.punchClearancePercent > 80 ? ui::Tint::green : ui::Tint::orange),
        1);
    column->addLayout(metrics);

    // The card appears when either list has an entry, so the heading does not stand over nothing.
    if (!a.criticalOpenOrders.isEmpty() || !a.pastCompletionOrders.isEmpty()) {
        ui::Card *attention = panel(ui::Ink(ui::Tint::red).withAlpha(0.04), ui::Ink(ui::Tint::red).withAlpha(0.15));
        attention->setRadius(10);
        auto *box = new QVBoxLayout(attention);
        box->setContentsMargins(12, 12, 12, 12);
        box->setSpacing(8);
        auto *heading = new QHBoxLayout;
        heading->addWidget(new ui::SymbolLabel(u"exclamationmark.triangle.fill"_s, 12, ui::Tint::red, attention));
        heading->addWidget(plainLabel(u"Attention Required"_s, Text::subheadline.semibold(), ui::Tint::red));
        heading->addStretch(1);
        box->addLayout(heading);
        // Adds one line to the attention card. It captures box and attention by reference, which
        // holds because it is called only within this block.
        const auto row = [&](const QString &title, const QString &reason, ui::Tint tint) {
            auto *line = new QHBoxLayout;
            line->setSpacing(8);
            line->addWidget(new ui::SymbolLabel(u"circle.fill"_s, 7, tint, attention));
            auto *texts = new QVBoxLayout;
            texts->setSpacing(1);
            texts->addWidget(plainLabel(title, Text::subheadline.medium()));
            texts->addWidget(plainLabel(reason, Text::caption, ColorRole::secondaryText));
            line->addLayout(texts, 1);
            box->addLayout(line);
        };
        // Critical orders come first, then late ones. An order in both lists gets two lines, each
        // with its own reason.
        for (const WorkOrder &order : a.criticalOpenOrders)
            row(order.title, u"Critical priority — "_s + rawValue(order.trade), ui::Tint::red);
        for (const WorkOrder &order : a.pastCompletionOrders)
            row(order.title,
                u"Past completion date — "_s + (order.contractor.isEmpty() ? rawValue(order.trade) : order.contractor),
                ui::Tint::orange);
        // Aligned left, the card takes the width its content asks for instead of filling the
        // column.
        column->addWidget(attention, 0, Qt::AlignLeft);
    }

    // The trade, contractor and status sections all describe work orders, so one test covers the
    // three of them.
    if (!p.workOrders.isEmpty()) {
        column->addWidget(caption(u"WORK ORDERS BY TRADE"_s));
        for (const YardAnalytics::TradeRow &trade : a.tradeRows) {
            ui::Card *rowCard = panel(ColorRole::window, ui::Ink(ColorRole::secondaryText).withAlpha(0.1));
            auto *line = new QHBoxLayout(rowCard);
            line->setContentsMargins(12, 10, 12, 10);
            line->setSpacing(12);
            auto *badge = new ui::Card(rowCard);
            badge->setFill(ui::Ink(ColorRole::accent).withAlpha(0.08));
            badge->setOutline(std::nullopt);
            badge->setRadius(6);
            // A fixed square keeps the names of all rows starting at the same place, however wide
            // the trade's symbol is.
            badge->setFixedSize(28, 28);
            auto *badgeBox = new QHBoxLayout(badge);
            badgeBox->setContentsMargins(0, 0, 0, 0);
            badgeBox->addWidget(
                new ui::SymbolLabel(icon(trade.trade), 12, ColorRole::accent, badge), 0, Qt::AlignCenter);
            line->addWidget(badge);
            auto *names = new QVBoxLayout;
            names->setSpacing(1);
            names->addWidget(plainLabel(rawValue(trade.trade), Text::body.medium()));
            names->addWidget(plainLabel(
                LocaleFormat::counted(trade.count, u"order") + u" · "_s + LocaleFormat::count(trade.open) + u" open"_s,
                Text::caption, ColorRole::secondaryText));
            line->addLayout(names, 1);
            auto *figures = new QVBoxLayout;
            figures->setSpacing(1);
            // Either figure may be missing. With neither, the column of figures stays empty and
            // the names have the row to themselves.
            if (!trade.actual.isEmpty()) {
                // Both branches are wrapped in ui::Ink because a tint and a colour role are
                // different types, which the conditional operator could not bring together. The
                // label is red when some currency went over its quote.
                auto *label = plainLabel(trade.actual, Text::subheadline.medium(),
                    trade.actualOverQuote ? ui::Ink(ui::Tint::red) : ui::Ink(ColorRole::text));
                label->setAlignment(Qt::AlignRight);
                figures->addWidget(label);
            }
            if (!trade.quoted.isEmpty()) {
                auto *label = plainLabel(trade.quoted, Text::caption, ColorRole::secondaryText);
                label->setAlignment(Qt::AlignRight);
                figures->addWidget(label);
            }
            line->addLayout(figures);
            column->addWidget(rowCard);
        }

        column->addWidget(caption(u"SPEND BY CONTRACTOR"_s));
        for (const YardAnalytics::ContractorRow &contractor : a.contractorRows) {
            ui::Card *rowCard = panel(ColorRole::window, ui::Ink(ColorRole::secondaryText).withAlpha(0.1));
            auto *line = new QHBoxLayout(rowCard);
            line->setContentsMargins(12, 8, 12, 8);
            auto *symbol = new ui::SymbolLabel(u"person.fill"_s, 12, ColorRole::secondaryText, rowCard);
            // The fixed width lines up the contractors' names from row to row.
            symbol->setFixedWidth(20);
            line->addWidget(symbol);
            line->addWidget(plainLabel(contractor.contractor, Text::body));
            line->addWidget(plainLabel(u"("_s + LocaleFormat::counted(contractor.count, u"order") + u")"_s,
                Text::caption, ColorRole::secondaryText));
            line->addStretch(1);
            if (!contractor.spend.isEmpty())
                line->addWidget(plainLabel(contractor.spend, Text::body.semibold()));
            column->addWidget(rowCard);
        }

        column->addWidget(caption(u"WORK ORDER STATUS"_s));
        auto *tiles = new QHBoxLayout;
        tiles->setSpacing(8);
        // Tiles follow the order of allCases(), not the order in which statuses occur. A status
        // without orders gets no tile: with 3 pending and 1 approved there are two tiles, each
        // half the width.
        for (WorkOrderStatus status : allCases<WorkOrderStatus>()) {
            const auto count = std::count_if(
                p.workOrders.cbegin(), p.workOrders.cend(), [&](const WorkOrder &o) { return o.status == status; });
            if (count == 0)
                continue;
            ui::Card *tile = panel(ui::Ink(tileTint(status)).withAlpha(0.08));
            auto *box = new QVBoxLayout(tile);
            box->setContentsMargins(10, 10, 10, 10);
            box->setSpacing(4);
            auto *number
                = plainLabel(LocaleFormat::count(count), Text::title2.withWeight(QFont::Bold), tileTint(status));
            number->setAlignment(Qt::AlignHCenter);
            auto *name = plainLabel(rawValue(status), Text::caption, ColorRole::secondaryText);
            name->setAlignment(Qt::AlignHCenter);
            box->addWidget(number);
            box->addWidget(name);
            tiles->addWidget(tile, 1);
        }
        column->addLayout(tiles);
    }
    // The stretch takes up spare height, so a short report stays at the top of the tab.
    column->addStretch(1);
    layout()->addWidget(content);
}

// --- Full report ---------------------------------------------------------------------------------

YardFullReportSheet::YardFullReportSheet(const YardPeriod &period, QWidget *parent) : QDialog(parent), m_period(period)
{
    setObjectName(u"yardFullReportSheet"_s);
    setWindowTitle(u"Full Yard Report"_s);
    setFixedSize(640, 700);
    const QList<ui::Label *> titles {plainLabel(u"Full Yard Report"_s, Text::title3),
        plainLabel(period.name.isEmpty() ? period.yardName : period.name, Text::footnote, ColorRole::secondaryText)};
    // The frame is a local helper: the widgets belong to this sheet and outlive it. Passing a
    // callback is what makes the frame create the export button, so exportButton() is not null in
    // the next lines.
    YardReportFrame frame(this, titles, 24, 28, [this] { exportPDF(); });
    m_export = frame.exportButton();
    m_export->setObjectName(u"yardExportPDF"_s);
    QWidget *body = frame.body();
    QVBoxLayout *items = frame.items();
    // From here on the layout reads the sheet's own member, the same one that the export uses
    // later.
    const YardPeriod &p = m_period;

    auto *periodHeader = new QVBoxLayout;
    periodHeader->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new ui::SymbolLabel(Yard::statusIcon(p.status), 22, Yard::statusTint(p.status), body));
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(plainLabel(periodTitle(p), Text::title2.withWeight(QFont::Bold)));
    names->addWidget(plainLabel(placeText(p), Text::subheadline, ColorRole::secondaryText));
    top->addLayout(names, 1);
    auto *statusBadge = new ui::Badge(rawValue(p.status), Yard::statusTint(p.status), body);
    statusBadge->setTextStyle(Text::footnote.semibold());
    statusBadge->setPadding(10, 4);
    statusBadge->setWash(0.1);
    top->addWidget(statusBadge);
    periodHeader->addLayout(top);
    // The range is shown only when both ends are known; a single date is left out rather than
    // shown as an open range.
    if (p.startDate && p.endDate)
        periodHeader->addWidget(plainLabel(Formatting::mediumDate(*p.startDate) + u" — "_s
                + Formatting::mediumDate(*p.endDate),
            Text::subheadline, ColorRole::secondaryText));
    if (!p.notes.isEmpty()) {
        ui::Card *notesPanel = panel(ui::Ink(ColorRole::secondaryText).withAlpha(0.05));
        auto *notesBox = new QVBoxLayout(notesPanel);
        notesBox->setContentsMargins(10, 10, 10, 10);
        auto *notes = plainLabel(p.notes, Text::subheadline, ColorRole::secondaryText);
        notes->setWordWrap(true);
        notesBox->addWidget(notes);
        periodHeader->addWidget(notesPanel);
    }
    items->addLayout(periodHeader);

    const auto section = [&](const QString &title) { items->addWidget(sectionTitle(title)); };
    section(u"FINANCIAL SUMMARY"_s);
    auto *stats = new QHBoxLayout;
    stats->setSpacing(12);
    // There is a card for each entry even when it has no amount, so the row keeps its shape. A
    // missing value is a dash in the secondary colour instead of the card's tint.
    for (const YardSummaryCard &summary : summaryCards(p)) {
        ui::Card *card = panel(ui::Ink(summary.tint).withAlpha(0.06));
        auto *box = new QVBoxLayout(card);
        box->setContentsMargins(12, 12, 12, 12);
        box->setSpacing(4);
        box->addWidget(plainLabel(summary.label, Text::footnote, ColorRole::secondaryText));
        auto *shown = plainLabel(summary.value.value_or(u"—"_s), Text::sheetTitle.bold(),
            summary.value ? ui::Ink(summary.tint) : ui::Ink(ColorRole::secondaryText));
        shown->setWordWrap(true);
        box->addWidget(shown);
        stats->addWidget(card, 1);
    }
    items->addLayout(stats);

    if (!p.workOrders.isEmpty()) {
        section(u"WORK ORDERS (%1)"_s.arg(LocaleFormat::count(p.workOrders.size())));
        // Sorting works on a copy, so the period keeps its own order, which the exported table
        // follows. The key is the trade's text, compared as a plain string. The sort is stable:
        // two orders of the same trade stay in the order in which they were stored.
        QList<WorkOrder> orders = p.workOrders;
        std::stable_sort(orders.begin(), orders.end(),
            [](const WorkOrder &a, const WorkOrder &b) { return rawValue(a.trade) < rawValue(b.trade); });
        for (const WorkOrder &order : std::as_const(orders)) {
            ui::Card *card = panel(ColorRole::window, ui::Ink(ColorRole::secondaryText).withAlpha(0.1));
            auto *box = new QVBoxLayout(card);
            box->setContentsMargins(12, 12, 12, 12);
            box->setSpacing(6);
            auto *line = new QHBoxLayout;
            auto *symbol = new ui::SymbolLabel(icon(order.trade), 11, ColorRole::accent, card);
            symbol->setFixedWidth(18);
            symbol->setAlignment(Qt::AlignCenter);
            line->addWidget(symbol);
            // The title gives way first when the row is narrow: it is cut short, so the status
            // badge beside it stays readable.
            auto *title = new ui::ElidedLabel(order.title, Text::body.semibold(), ColorRole::text, card);
            line->addWidget(title, 1);
            auto *status = new ui::Badge(rawValue(order.status), Yard::workOrderStatusTint(order.status), card);
            status->setTextStyle(Text::caption.semibold());
            status->setPadding(6, 2);
            status->setWash(0.1);
            line->addWidget(status);
            box->addLayout(line);
            auto *facts = new QHBoxLayout;
            facts->setSpacing(12);
            if (!order.contractor.isEmpty())
                facts->addWidget(plainLabel(order.contractor, Text::footnote, ColorRole::secondaryText));
            if (order.quotedCost)
                facts->addWidget(plainLabel(u"Quoted: "_s + Yard::amount(*order.quotedCost, order.currency),
                    Text::footnote, ColorRole::secondaryText));
            if (order.actualCost)
                facts->addWidget(plainLabel(
                    u"Actual: "_s + Yard::amount(*order.actualCost, order.currency), Text::footnote.medium()));
            // Contractor, quote and actual cost are each optional. If none was added, the layout
            // has not been handed to box and so has no owner, which is why it is deleted by hand.
            if (facts->count() > 0) {
                facts->addStretch(1);
                box->addLayout(facts);
            } else {
                delete facts;
            }
            if (!order.description.isEmpty()) {
                // Two lines at most; the whole text is in the tooltip and the PDF.
                auto *description = plainLabel(order.description, Text::footnote, ColorRole::secondaryText);
                description->setWordWrap(true);
                // The cap is twice the line spacing of the label's own style: with a spacing of 15
                // pixels it is 30. It must use the same text style as the label, or it would cut
                // through a line.
                description->setMaximumHeight(2 * QFontMetrics(ui::font(Text::footnote)).lineSpacing());
                description->setToolTip(ui::plainToolTip(order.description));
                box->addWidget(description);
            }
            if (!order.notes.isEmpty()) {
                QString firstLine = order.notes.section(u'\n', 0, 0);
                if (firstLine.size() < order.notes.size())
                    firstLine += u'…';
                box->addWidget(new ui::ElidedLabel(firstLine, Text::caption, ColorRole::secondaryText, card));
            }
            items->addWidget(card);
        }
    }
    if (!p.punchList.isEmpty()) {
        section(u"PUNCH LIST ("_s + LocaleFormat::counted(p.punchList.size(), u"item") + u" · "_s
            + LocaleFormat::count(p.openPunchItemCount()) + u" open)"_s);
        // Punch items appear in their stored order, open and resolved mixed; the symbol and the
        // struck title tell them apart.
        for (const PunchListItem &item : p.punchList) {
            ui::Card *row = panel(ColorRole::window);
            QHBoxLayout *line = rowLine(row, 10);
            line->addWidget(new ui::SymbolLabel(item.isResolved ? u"checkmark.circle.fill"_s : u"circle"_s, 14,
                item.isResolved ? ui::Tint::green : ui::Tint::orange, row));
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            ui::Label *title = item.isResolved ? struckLabel(item.title, Text::subheadline)
                                               : plainLabel(item.title, Text::subheadline);
            title->setWordWrap(true);
            texts->addWidget(title);
            auto *facts = new QHBoxLayout;
            facts->setSpacing(8);
            if (!item.assignedTo.isEmpty())
                facts->addWidget(plainLabel(item.assignedTo, Text::caption, ColorRole::secondaryText));
            // Both conditions count: a date that is still present on an item no longer marked as
            // resolved is not shown.
            if (item.isResolved && item.resolvedDate)
                facts->addWidget(
                    plainLabel(u"Resolved "_s + Formatting::mediumDate(item.resolvedDate), Text::caption, ui::Tint::green));
            facts->addStretch(1);
            texts->addLayout(facts);
            line->addLayout(texts, 1);
            line->addWidget(plainLabel(rawValue(item.priority), Text::caption2, ColorRole::secondaryText));
            items->addWidget(row);
        }
    }
    if (!p.logEntries.isEmpty()) {
        section(u"DAILY LOG ("_s + LocaleFormat::counted(p.logEntries.size(), u"entry", u"entries") + u")"_s);
        QList<YardLogEntry> entries = p.logEntries;
        // A copy is sorted, with the earliest entry first, so the log reads forward in time and
        // the period's own list is left alone.
        sortYardLogEntriesByTimestamp(entries, [](const QDateTime &a, const QDateTime &b) { return a < b; });
        for (const YardLogEntry &entry : std::as_const(entries)) {
            // One tint per category colours both the symbol and the author's name, which ties the
            // two ends of the entry together.
            const ui::Tint tint = Yard::fullReportLogCategoryTint(entry.category);
            ui::Card *row = panel(ColorRole::window);
            QHBoxLayout *line = rowLine(row, 10, Qt::AlignTop);
            auto *symbol = new ui::SymbolLabel(Yard::logCategoryIcon(entry.category), 12, tint, row);
            symbol->setFixedWidth(18);
            symbol->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            line->addWidget(symbol, 0, Qt::AlignTop);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto *heading = new QHBoxLayout;
            auto *title = plainLabel(entry.title, Text::subheadline.medium());
            // Long titles wrap instead of pushing the time out of the row; the time is aligned to
            // the top, beside the first line.
            title->setWordWrap(true);
            heading->addWidget(title, 1);
            auto *when = plainLabel(abbreviatedDateTime(entry.timestamp), Text::caption.medium(), ColorRole::secondaryText);
            // Starts from the caption's font to keep its size and weight, then switches to the
            // system's fixed-width family so that the digits line up between entries. The style
            // hint guides the font matching if that family cannot be used.
            QFont mono = ui::font(Text::caption.medium());
            mono.setStyleHint(QFont::Monospace);
            mono.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
            when->setCustomFont(mono);
            heading->addWidget(when, 0, Qt::AlignTop);
            texts->addLayout(heading);
            if (!entry.notes.isEmpty()) {
                auto *notes = plainLabel(entry.notes, Text::footnote, ColorRole::secondaryText);
                notes->setWordWrap(true);
                texts->addWidget(notes);
            }
            if (!entry.author.isEmpty())
                texts->addWidget(plainLabel(entry.author, Text::caption, ui::Ink(tint).withAlpha(0.8)));
            line->addLayout(texts, 1);
            items->addWidget(row);
        }
    }
    // Date and time are both taken from one reading of the clock and in one zone. Two readings
    // around midnight could pair the old date with the new time.
    const QTimeZone zone = Clock::timeZone();
    const QDateTime generated = Clock::now();
    auto *footer = plainLabel(u"Report generated "_s + Formatting::longDate(generated, QLocale(), zone) + u" at "_s
            + LocaleFormat::timeText(generated.toTimeZone(zone).time()),
        Text::caption, ColorRole::secondaryText);
    footer->setAlignment(Qt::AlignHCenter);
    footer->setContentsMargins(0, 8, 0, 0);
    items->addWidget(footer);
    // This has to come after the footer: it adds the closing stretch, and an item added later
    // would land below that stretch.
    frame.finish();
}

// Gives the three amounts of the financial summary in display order. It reads nothing but the
// period passed in, and a value is unset when there is no amount to show.
QList<YardSummaryCard> YardFullReportSheet::summaryCards(const YardPeriod &period)
{
    // An unset result, rather than an empty string, lets the caller choose both the dash and its
    // colour.
    const auto text = [](const Yard::CurrencyTotals &totals) -> std::optional<QString> {
        const Yard::CurrencyTotals shown = Yard::above0(totals);
        if (shown.isEmpty())
            return std::nullopt;
        return Yard::totalsText(shown);
    };
    // The estimate is a single number in the period's currency. Putting it into a totals list lets
    // it go through the same filter and formatting as the two sums over the work orders.
    Yard::CurrencyTotals estimate;
    if (period.estimatedCost)
        Yard::addAmount(estimate, period.currency, *period.estimatedCost);
    const Yard::CurrencyTotals quoted = Yard::quotedTotals(period.workOrders);
    const Yard::CurrencyTotals actual = Yard::actualTotals(period.workOrders);
    return {
        {u"Estimated"_s, text(estimate), ui::Tint::blue},
        {u"Total Quoted"_s, text(quoted), ui::Tint::teal},
        {u"Total Actual"_s, text(actual), Yard::actualExceedsQuoted(actual, quoted) ? ui::Tint::red : ui::Tint::green},
    };
}

// Suggests a file name made from the period's name, or the yard's if it has none, and passes the
// chosen path on to writePDF().
void YardFullReportSheet::exportPDF()
{
    const QString name = m_period.name.isEmpty() ? m_period.yardName : m_period.name;
    ExportFile::askForDestination(this, name + u" — Full Report.pdf"_s, ExportFile::pdfFilter(),
        [this](const QString &path) { writePDF(path); });
}

void YardFullReportSheet::writePDF(const QString &path)
{
    // The table is made at the moment of writing, so the export date in its subtitle is the local
    // day on which the file is written, not the day the sheet was opened.
    const YardWorkOrdersTable table = YardWorkOrdersTable::of(m_period, Clock::now().toLocalTime().date());
    // The outcome is passed on as the pdfWritten signal, with the path and the error text, so a
    // listener learns of a failure from the second argument.
    ExportFile::writePDFTable(this, path, table.title, table.subtitle, table.columns, table.rows,
        [this](const QString &written, const QString &error) { emit pdfWritten(written, error); });
}

// --- Punch list report ---------------------------------------------------------------------------

PunchListReportSheet::PunchListReportSheet(const YardPeriod &period, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"punchListReportSheet"_s);
    setWindowTitle(u"Punch List Report"_s);
    setFixedSize(560, 620);
    const QList<ui::Label *> titles {plainLabel(u"Punch List Report"_s, Text::title3),
        plainLabel(period.name.isEmpty() ? period.yardName : period.name, Text::footnote, ColorRole::secondaryText)};
    // Without a callback the frame makes no export button; the header has just the titles and
    // "Done".
    YardReportFrame frame(this, titles, 20, 24);
    QVBoxLayout *items = frame.items();

    // The open items come from the shared helper, while the resolved ones are collected below in
    // their stored order. Both lists feed the totals as well as their own sections.
    const QList<PunchListItem> open = Yard::punchItemsBySeverity(period.punchList, false);
    QList<PunchListItem> resolved;
    for (const PunchListItem &item : period.punchList) {
        if (item.isResolved)
            resolved.append(item);
    }
    const qsizetype total = period.punchList.size();

    // The four totals, each a card in its colour sharing the row's width.
    auto *totals = new QHBoxLayout;
    totals->setSpacing(12);
    // Adds its card straight to the totals row, so the order of the four calls below is the order
    // on screen.
    const auto figure = [&](const QString &value, const QString &label, ui::Tint tint) {
        ui::Card *card = panel(ui::Ink(tint).withAlpha(0.06));
        auto *box = new QVBoxLayout(card);
        box->setContentsMargins(12, 12, 12, 12);
        box->setSpacing(4);
        box->addWidget(plainLabel(value, Text::heroSmall.withWeight(QFont::Bold), tint));
        box->addWidget(plainLabel(label, Text::footnote, ColorRole::secondaryText));
        totals->addWidget(card, 1);
    };
    figure(LocaleFormat::count(total), u"Total Items"_s, ui::Tint::blue);
    // With nothing open, the card turns gray instead of orange, so a cleared list does not call
    // for attention.
    figure(LocaleFormat::count(open.size()), u"Open"_s, open.isEmpty() ? ui::Tint::gray : ui::Tint::orange);
    figure(LocaleFormat::count(resolved.size()), u"Resolved"_s, ui::Tint::green);
    // An empty list gives a dash, as 0 / 0 has no percentage. Otherwise int() cuts off the
    // fraction: 2 of 3 resolved is 66.67 and shows "66%", and 199 of 200 shows "99%", so a nearly
    // finished list does not read as complete.
    figure(total == 0 ? u"—"_s : QString::number(int(double(resolved.size()) / double(total) * 100)) + u'%',
        u"Completion"_s, ui::Tint::indigo);
    items->addLayout(totals);

    // A section: its heading over its rows, 8 points apart; left out when it has no rows.
    const auto section = [&](const QString &title) {
        auto *rows = new QVBoxLayout;
        rows->setSpacing(8);
        rows->addWidget(caption(title));
        // The heading joins the sheet right away, before any row exists. Callers therefore check
        // that they have rows before they call this.
        items->addLayout(rows);
        return rows;
    };
    // Resolved items count in the second number only: a group of 5 with 2 open reads "2 open / 5
    // total".
    const auto countsText = [](const QList<PunchListItem> &group) {
        const auto openCount
            = std::count_if(group.cbegin(), group.cend(), [](const PunchListItem &i) { return !i.isResolved; });
        return u"%1 open / %2 total"_s.arg(LocaleFormat::count(openCount), LocaleFormat::count(group.size()));
    };
    // One row for a trade or an assignee. The target layout is an argument because the two
    // sections share this lambda but have separate row layouts.
    const auto groupRow = [&](QVBoxLayout *rows, const QString &symbol, const ui::Ink &symbolInk, const QString &name,
                              const QList<PunchListItem> &group) {
        ui::Card *row = panel(ColorRole::window);
        QHBoxLayout *line = rowLine(row, 8);
        auto *mark = new ui::SymbolLabel(symbol, 12, symbolInk, row);
        mark->setFixedWidth(20);
        mark->setAlignment(Qt::AlignCenter);
        line->addWidget(mark);
        line->addWidget(new ui::ElidedLabel(name, Text::body, ColorRole::text, row), 1);
        line->addWidget(plainLabel(countsText(group), Text::footnote, ColorRole::secondaryText));
        rows->addWidget(row);
    };

    if (!open.isEmpty()) {
        QVBoxLayout *rows = section(u"OPEN ITEMS"_s);
        for (const PunchListItem &item : open) {
            // The priority's tint is used for the outline, the dot and the badge, so the three
            // match within a row.
            const ui::Tint tint = Yard::priorityTint(item.priority);
            ui::Card *row = panel(ColorRole::window, ui::Ink(tint).withAlpha(0.2));
            QHBoxLayout *line = rowLine(row, 10);
            line->addWidget(new ui::SymbolLabel(u"circle.fill"_s, 8, tint, row));
            line->addWidget(new ui::ElidedLabel(item.title, Text::body, ColorRole::text, row), 1);
            if (!item.assignedTo.isEmpty())
                line->addWidget(plainLabel(item.assignedTo, Text::footnote, ColorRole::secondaryText));
            auto *badge = new ui::Badge(rawValue(item.priority), tint, row);
            badge->setTextStyle(Text::caption2.semibold());
            badge->setPadding(6, 2);
            badge->setWash(0.1);
            line->addWidget(badge);
            rows->addWidget(row);
        }
    }
    // Both groupings cover open and resolved items together, so they depend on the total and not
    // on the open list.
    if (total > 0) {
        QVBoxLayout *rows = section(u"BY TRADE"_s);
        for (WorkOrderTrade trade : allCases<WorkOrderTrade>()) {
            QList<PunchListItem> ofTrade;
            for (const PunchListItem &item : period.punchList) {
                if (item.trade == trade)
                    ofTrade.append(item);
            }
            // Trades appear in the order of allCases(), and one without items gets no row. The
            // list is scanned again for each trade, which keeps the stored order within a group.
            if (!ofTrade.isEmpty())
                groupRow(rows, icon(trade), ColorRole::accent, rawValue(trade), ofTrade);
        }
        // The pointer now refers to the second section's layout; rows added from here on go below
        // "BY ASSIGNEE".
        rows = section(u"BY ASSIGNEE"_s);
        auto groups = Yard::punchItemsByAssignee(period.punchList);
        // Sorted by name in place, so the rows do not depend on the order in which the grouping
        // returned them.
        sortPunchListGroupsByName(groups);
        for (const auto &[name, group] : std::as_const(groups))
            groupRow(rows, u"person.fill"_s, ColorRole::secondaryText, name, group);
    }
    if (!resolved.isEmpty()) {
        QVBoxLayout *rows = section(u"RESOLVED ITEMS"_s);
        for (const PunchListItem &item : std::as_const(resolved)) {
            ui::Card *row = panel(ui::Ink(ui::Tint::green).withAlpha(0.04));
            QHBoxLayout *line = rowLine(row, 10);
            line->addWidget(new ui::SymbolLabel(u"checkmark.circle.fill"_s, 14, ui::Tint::green, row));
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            ui::Label *title = struckLabel(item.title, Text::body);
            title->setWordWrap(true);
            texts->addWidget(title);
            // Without a date there is no resolution line at all, so the assignee's name is left
            // out too. The notes below are independent of it and can stand alone.
            if (item.resolvedDate) {
                QString resolution = u"Resolved "_s + Formatting::mediumDate(item.resolvedDate);
                if (!item.assignedTo.isEmpty())
                    resolution += u" by "_s + item.assignedTo;
                texts->addWidget(plainLabel(resolution, Text::caption, ui::Ink(ui::Tint::green).withAlpha(0.8)));
            }
            if (!item.resolvedNotes.isEmpty()) {
                auto *notes = plainLabel(item.resolvedNotes, Text::caption, ColorRole::secondaryText);
                notes->setWordWrap(true);
                texts->addWidget(notes);
            }
            line->addLayout(texts);
            // As wide as its content, not the column.
            rows->addWidget(row, 0, Qt::AlignLeft);
        }
    }
    // Joins the filled body to the sheet; until this call the scroll area is empty and not yet
    // part of the sheet's layout.
    frame.finish();
}
