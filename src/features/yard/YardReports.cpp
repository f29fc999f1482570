#include "features/yard/YardReports.h"

#include "app/export/ExportFile.h"
#include "app/ui/Badge.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Style.h"
#include "features/yard/YardSupport.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/YardPeriodOrdering.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {
ui::Label *plainLabel(const QString &text, const ui::TextStyle &style, const ui::Ink &ink = ColorRole::text)
{
    auto *label = new ui::Label(text, style, ink);
    label->setTextFormat(Qt::PlainText);
    return label;
}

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

QString cellAmount(std::optional<double> amount)
{
    return amount ? Yard::formatGroupedAmount(*amount) : u"—"_s;
}
} // namespace

// --- figures -------------------------------------------------------------------------------------

YardAnalytics YardAnalytics::of(const YardPeriod &period, const QDateTime &now)
{
    YardAnalytics a;
    if (period.startDate && period.endDate)
        a.daysInYard = wholeDaysBetween(*period.startDate, *period.endDate, QTimeZone::systemTimeZone());
    for (const WorkOrder &order : period.workOrders) {
        if (order.status == WorkOrderStatus::approved)
            ++a.approvedCount;
        if (order.isOpen() && order.priority == WorkOrderPriority::critical)
            a.criticalOpenOrders.append(order);
    }
    for (const WorkOrder &order : period.workOrders) {
        if (order.isOpen() && order.completionDate && *order.completionDate < now)
            a.pastCompletionOrders.append(order);
    }
    for (const PunchListItem &item : period.punchList) {
        if (item.isResolved)
            ++a.resolvedCount;
    }
    if (!period.workOrders.isEmpty())
        a.workCompletionPercent = double(a.approvedCount) / double(period.workOrders.size()) * 100;
    if (!period.punchList.isEmpty())
        a.punchClearancePercent = double(a.resolvedCount) / double(period.punchList.size()) * 100;
    return a;
}

QString YardAnalytics::budgetVarianceText(const YardPeriod &period)
{
    const Yard::CurrencyTotals quoted = Yard::quotedTotals(period.workOrders);
    const Yard::CurrencyTotals actual = Yard::actualTotals(period.workOrders);
    if (!Yard::singleCurrency(quoted, actual))
        return u"—"_s;
    const double v = (actual.isEmpty() ? 0 : actual.first().amount) - (quoted.isEmpty() ? 0 : quoted.first().amount);
    if (v == 0)
        return u"—"_s;
    return QString::asprintf("%+.0f", v);
}

YardWorkOrdersTable YardWorkOrdersTable::of(const YardPeriod &period, const QDate &exported)
{
    YardWorkOrdersTable table;
    table.title = periodTitle(period) + u" — Work Orders"_s;
    table.subtitle = placeText(period) + u"  ·  Exported "_s + Formatting::mediumDate(QDateTime(exported, QTime(12, 0)));
    // 700 points of columns; the landscape page has 720 between its margins.
    table.columns = {{u"Work Order"_s, 160}, {u"Trade"_s, 80}, {u"Contractor"_s, 110}, {u"Status"_s, 70},
        {u"Priority"_s, 55}, {u"Quoted"_s, 65}, {u"Actual"_s, 65}, {u"Notes"_s, 95}};
    table.rows.reserve(period.workOrders.size());
    for (const WorkOrder &order : period.workOrders) {
        table.rows.append({order.title, rawValue(order.trade), order.contractor, rawValue(order.status),
            rawValue(order.priority), cellAmount(order.quotedCost), cellAmount(order.actualCost), order.notes});
    }
    return table;
}

// --- Reports tab ---------------------------------------------------------------------------------

YardReportsTab::YardReportsTab(AppViewModel &vm, const YardPeriod &period, QWidget *parent)
    : YardTab(vm, period, {}, parent)
{
    setObjectName(u"yardReportsTab"_s);
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    refresh();
}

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
        old->widget()->hide();
        old->widget()->deleteLater();
        delete old;
    }
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    const YardPeriod &p = m_period;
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
    connect(full, &QPushButton::clicked, this, [this] { openFullReport(); });
    header->addWidget(full);
    column->addLayout(header);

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
    if (a.daysInYard)
        metrics->addWidget(metric(QString::number(*a.daysInYard), u"Days in Yard"_s,
                               Formatting::mediumDate(p.startDate), ui::Tint::blue),
            1);
    const QString variance = YardAnalytics::budgetVarianceText(p);
    metrics->addWidget(
        metric(variance, u"Budget Variance"_s, u"vs quoted"_s, variance.startsWith(u'+') ? ui::Tint::red : ui::Tint::green),
        1);
    metrics->addWidget(metric(QString::asprintf("%.0f%%", a.workCompletionPercent), u"Work Completion"_s,
                           u"%1 of %2 approved"_s.arg(a.approvedCount).arg(p.workOrders.size()),
                           a.workCompletionPercent > 80 ? ui::Tint::green : ui::Tint::orange),
        1);
    metrics->addWidget(metric(QString::asprintf("%.0f%%", a.punchClearancePercent), u"Punch Clearance"_s,
                           u"%1 of %2 resolved"_s.arg(a.resolvedCount).arg(p.punchList.size()),
                           a.punchClearancePercent > 80 ? ui::Tint::green : ui::Tint::orange),
        1);
    column->addLayout(metrics);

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
        for (const WorkOrder &order : a.criticalOpenOrders)
            row(order.title, u"Critical priority — "_s + rawValue(order.trade), ui::Tint::red);
        for (const WorkOrder &order : a.pastCompletionOrders)
            row(order.title,
                u"Past completion date — "_s + (order.contractor.isEmpty() ? rawValue(order.trade) : order.contractor),
                ui::Tint::orange);
        column->addWidget(attention, 0, Qt::AlignLeft);
    }

    if (!p.workOrders.isEmpty()) {
        column->addWidget(caption(u"WORK ORDERS BY TRADE"_s));
        for (const auto &[trade, orders] : Yard::workOrdersByTrade(p.workOrders)) {
            ui::Card *rowCard = panel(ColorRole::window, ui::Ink(ColorRole::secondaryText).withAlpha(0.1));
            auto *line = new QHBoxLayout(rowCard);
            line->setContentsMargins(12, 10, 12, 10);
            line->setSpacing(12);
            line->addWidget(new ui::SymbolLabel(icon(trade), 14, ColorRole::accent, rowCard));
            int open = 0;
            for (const WorkOrder &order : orders)
                open += order.isOpen() ? 1 : 0;
            auto *names = new QVBoxLayout;
            names->setSpacing(1);
            names->addWidget(plainLabel(rawValue(trade), Text::body.medium()));
            names->addWidget(plainLabel(
                u"%1 orders · %2 open"_s.arg(orders.size()).arg(open), Text::caption, ColorRole::secondaryText));
            line->addLayout(names, 1);
            const Yard::CurrencyTotals q = Yard::quotedTotals(orders);
            const Yard::CurrencyTotals act = Yard::actualTotals(orders);
            auto *figures = new QVBoxLayout;
            figures->setSpacing(1);
            if (!act.isEmpty()) {
                auto *label = plainLabel(Yard::totalsText(act, true) + u" actual"_s, Text::subheadline.medium());
                label->setAlignment(Qt::AlignRight);
                figures->addWidget(label);
            }
            if (!q.isEmpty()) {
                auto *label = plainLabel(Yard::totalsText(q, true) + u" quoted"_s, Text::caption, ColorRole::secondaryText);
                label->setAlignment(Qt::AlignRight);
                figures->addWidget(label);
            }
            line->addLayout(figures);
            column->addWidget(rowCard);
        }

        column->addWidget(caption(u"SPEND BY CONTRACTOR"_s));
        auto groups = Yard::workOrdersByContractor(p.workOrders);
        sortContractorGroupsBySpend(groups);
        for (const auto &[contractor, orders] : std::as_const(groups)) {
            ui::Card *rowCard = panel(ColorRole::window, ui::Ink(ColorRole::secondaryText).withAlpha(0.1));
            auto *line = new QHBoxLayout(rowCard);
            line->setContentsMargins(12, 8, 12, 8);
            line->addWidget(new ui::SymbolLabel(u"person.fill"_s, 12, ColorRole::secondaryText, rowCard));
            line->addWidget(plainLabel(contractor, Text::body));
            line->addWidget(plainLabel(u"(%1 orders)"_s.arg(orders.size()), Text::caption, ColorRole::secondaryText));
            line->addStretch(1);
            // The spend per currency: an order's actual cost, else its quote.
            Yard::CurrencyTotals spend;
            for (const WorkOrder &order : orders) {
                if (order.actualCost)
                    Yard::addAmount(spend, order.currency, *order.actualCost);
                else if (order.quotedCost)
                    Yard::addAmount(spend, order.currency, *order.quotedCost);
            }
            if (!spend.isEmpty())
                line->addWidget(plainLabel(Yard::totalsText(spend, true), Text::body.semibold()));
            column->addWidget(rowCard);
        }

        column->addWidget(caption(u"WORK ORDER STATUS"_s));
        auto *tiles = new QHBoxLayout;
        tiles->setSpacing(8);
        for (WorkOrderStatus status : allCases<WorkOrderStatus>()) {
            const auto count = std::count_if(
                p.workOrders.cbegin(), p.workOrders.cend(), [&](const WorkOrder &o) { return o.status == status; });
            if (count == 0)
                continue;
            ui::Card *tile = panel(ui::Ink(tileTint(status)).withAlpha(0.08));
            auto *box = new QVBoxLayout(tile);
            box->setContentsMargins(10, 10, 10, 10);
            box->setSpacing(4);
            auto *number = plainLabel(QString::number(count), Text::title2.withWeight(QFont::Bold), tileTint(status));
            number->setAlignment(Qt::AlignHCenter);
            auto *name = plainLabel(rawValue(status), Text::caption, ColorRole::secondaryText);
            name->setAlignment(Qt::AlignHCenter);
            box->addWidget(number);
            box->addWidget(name);
            tiles->addWidget(tile, 1);
        }
        column->addLayout(tiles);
    }
    column->addStretch(1);
    layout()->addWidget(content);
}

// --- Full report ---------------------------------------------------------------------------------

YardFullReportSheet::YardFullReportSheet(const YardPeriod &period, QWidget *parent) : QDialog(parent), m_period(period)
{
    setObjectName(u"yardFullReportSheet"_s);
    setWindowTitle(u"Full Yard Report"_s);
    setFixedSize(640, 700);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 20);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(plainLabel(u"Full Yard Report"_s, Text::title3));
    titles->addWidget(plainLabel(period.name.isEmpty() ? period.yardName : period.name, Text::footnote, ColorRole::secondaryText));
    header->addLayout(titles, 1);
    m_export = new ui::PillButton(u"Export PDF"_s, ColorRole::text, ui::Fill::bordered, this);
    m_export->setObjectName(u"yardExportPDF"_s);
    m_export->setSymbol(u"square.and.arrow.up"_s);
    connect(m_export, &QPushButton::clicked, this, [this] { exportPDF(); });
    header->addWidget(m_export);
    auto *done = new ui::PillButton(u"Done"_s, ColorRole::accent, ui::Fill::plain, this);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    header->addWidget(done);
    column->addLayout(header);
    column->addWidget(new ui::Divider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    auto *items = new QVBoxLayout(body);
    items->setContentsMargins(24, 24, 24, 24);
    items->setSpacing(20);
    const YardPeriod &p = m_period;

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new ui::SymbolLabel(Yard::statusIcon(p.status), 22, Yard::statusTint(p.status), body));
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(plainLabel(periodTitle(p), Text::title2.withWeight(QFont::Bold)));
    names->addWidget(plainLabel(placeText(p), Text::subheadline, ColorRole::secondaryText));
    top->addLayout(names, 1);
    top->addWidget(new ui::Badge(rawValue(p.status), Yard::statusTint(p.status), body));
    items->addLayout(top);
    if (p.startDate && p.endDate)
        items->addWidget(plainLabel(Formatting::mediumDate(*p.startDate) + u" — "_s + Formatting::mediumDate(*p.endDate),
            Text::subheadline, ColorRole::secondaryText));
    if (!p.notes.isEmpty()) {
        auto *notes = plainLabel(p.notes, Text::subheadline, ColorRole::secondaryText);
        notes->setWordWrap(true);
        items->addWidget(notes);
    }

    const auto section = [&](const QString &title) { items->addWidget(caption(title)); };
    section(u"FINANCIAL SUMMARY"_s);
    const Yard::CurrencyTotals quoted = Yard::quotedTotals(p.workOrders);
    const Yard::CurrencyTotals actual = Yard::actualTotals(p.workOrders);
    const auto stat = [&](const QString &label, const QString &value, ui::Tint tint) {
        ui::Card *card = panel(ui::Ink(tint).withAlpha(0.06));
        auto *box = new QVBoxLayout(card);
        box->setContentsMargins(12, 12, 12, 12);
        box->setSpacing(4);
        box->addWidget(plainLabel(label, Text::footnote, ColorRole::secondaryText));
        auto *shown = plainLabel(value, Text::title2.withWeight(QFont::Bold), value == u"—"_s ? ui::Ink(ColorRole::secondaryText) : ui::Ink(tint));
        shown->setWordWrap(true);
        box->addWidget(shown);
        return card;
    };
    auto *stats = new QHBoxLayout;
    stats->setSpacing(12);
    stats->addWidget(stat(u"Estimated"_s,
                         p.estimatedCost && *p.estimatedCost > 0
                             ? p.currency + u' ' + Yard::formatGroupedAmount(*p.estimatedCost)
                             : u"—"_s,
                         ui::Tint::blue),
        1);
    stats->addWidget(stat(u"Total Quoted"_s, Yard::totalsText(quoted, true), ui::Tint::teal), 1);
    const bool over = Yard::singleCurrency(quoted, actual) && !actual.isEmpty()
        && actual.first().amount > (quoted.isEmpty() ? 0 : quoted.first().amount);
    stats->addWidget(stat(u"Total Actual"_s, Yard::totalsText(actual, true), over ? ui::Tint::red : ui::Tint::green), 1);
    items->addLayout(stats);

    if (!p.workOrders.isEmpty()) {
        section(u"WORK ORDERS (%1)"_s.arg(p.workOrders.size()));
        QList<WorkOrder> orders = p.workOrders;
        std::stable_sort(orders.begin(), orders.end(),
            [](const WorkOrder &a, const WorkOrder &b) { return rawValue(a.trade) < rawValue(b.trade); });
        for (const WorkOrder &order : std::as_const(orders)) {
            ui::Card *card = panel(ColorRole::window, ui::Ink(ColorRole::secondaryText).withAlpha(0.1));
            auto *box = new QVBoxLayout(card);
            box->setContentsMargins(12, 12, 12, 12);
            box->setSpacing(6);
            auto *line = new QHBoxLayout;
            line->addWidget(new ui::SymbolLabel(icon(order.trade), 11, ColorRole::accent, card));
            line->addWidget(plainLabel(order.title, Text::body.semibold()), 1);
            line->addWidget(new ui::Badge(rawValue(order.status), Yard::workOrderStatusTint(order.status), card));
            box->addLayout(line);
            QStringList facts;
            if (!order.contractor.isEmpty())
                facts.append(order.contractor);
            if (order.quotedCost)
                facts.append(u"Quoted: "_s + QString::asprintf("%.0f", *order.quotedCost));
            if (order.actualCost)
                facts.append(u"Actual: "_s + QString::asprintf("%.0f", *order.actualCost));
            if (!facts.isEmpty())
                box->addWidget(plainLabel(facts.join(u"    "_s), Text::footnote, ColorRole::secondaryText));
            if (!order.description.isEmpty()) {
                auto *description = plainLabel(order.description, Text::footnote, ColorRole::secondaryText);
                description->setWordWrap(true);
                box->addWidget(description);
            }
            items->addWidget(card);
        }
    }
    if (!p.punchList.isEmpty()) {
        section(u"PUNCH LIST (%1 items · %2 open)"_s.arg(p.punchList.size()).arg(p.openPunchItemCount()));
        for (const PunchListItem &item : p.punchList) {
            auto *line = new QHBoxLayout;
            line->setSpacing(10);
            line->addWidget(new ui::SymbolLabel(item.isResolved ? u"checkmark.circle.fill"_s : u"circle"_s, 14,
                item.isResolved ? ui::Tint::green : ui::Tint::orange, body));
            line->addWidget(plainLabel(item.title, Text::subheadline, item.isResolved ? ColorRole::secondaryText : ColorRole::text), 1);
            line->addWidget(plainLabel(rawValue(item.priority), Text::caption2, ColorRole::secondaryText));
            items->addLayout(line);
        }
    }
    if (!p.logEntries.isEmpty()) {
        section(u"DAILY LOG (%1 entries)"_s.arg(p.logEntries.size()));
        QList<YardLogEntry> entries = p.logEntries;
        sortYardLogEntriesByTimestamp(entries, [](const QDateTime &a, const QDateTime &b) { return a < b; });
        for (const YardLogEntry &entry : std::as_const(entries)) {
            auto *line = new QHBoxLayout;
            line->setSpacing(10);
            line->addWidget(new ui::SymbolLabel(Yard::logCategoryIcon(entry.category), 12, Yard::logCategoryTint(entry.category), body));
            line->addWidget(plainLabel(entry.title, Text::subheadline.medium()), 1);
            line->addWidget(plainLabel(QLocale().toString(entry.timestamp.toLocalTime(), QLocale::ShortFormat),
                Text::caption, ColorRole::secondaryText));
            items->addLayout(line);
        }
    }
    auto *footer = plainLabel(u"Report generated "_s + QLocale().toString(Clock::now().toLocalTime(), QLocale::LongFormat),
        Text::caption, ColorRole::secondaryText);
    footer->setAlignment(Qt::AlignHCenter);
    items->addWidget(footer);
    items->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

void YardFullReportSheet::exportPDF()
{
    const QString name = m_period.name.isEmpty() ? m_period.yardName : m_period.name;
    ExportFile::askForDestination(this, name + u" — Full Report.pdf"_s, ExportFile::pdfFilter(),
        [this](const QString &path) { writePDF(path); });
}

void YardFullReportSheet::writePDF(const QString &path)
{
    const YardWorkOrdersTable table = YardWorkOrdersTable::of(m_period, Clock::now().toLocalTime().date());
    ExportFile::writePDFTable(this, path, table.title, table.subtitle, table.columns, table.rows,
        [this](const QString &written, const QString &error) { emit pdfWritten(written, error); });
}

// --- Punch list report ---------------------------------------------------------------------------

PunchListReportSheet::PunchListReportSheet(const YardPeriod &period, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"punchListReportSheet"_s);
    setWindowTitle(u"Punch List Report"_s);
    setFixedSize(600, 640);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 20, 16);
    auto *titles = new QVBoxLayout;
    titles->addWidget(plainLabel(u"Punch List Report"_s, Text::title3));
    titles->addWidget(plainLabel(Yard::displayName(period), Text::footnote, ColorRole::secondaryText));
    header->addLayout(titles, 1);
    auto *done = new ui::PillButton(u"Done"_s, ColorRole::accent, ui::Fill::plain, this);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    header->addWidget(done);
    column->addLayout(header);
    column->addWidget(new ui::Divider(this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *items = new QVBoxLayout(body);
    items->setContentsMargins(24, 20, 24, 20);
    items->setSpacing(12);

    const QList<PunchListItem> open = Yard::punchItems(period.punchList, false);
    QList<PunchListItem> resolved;
    for (const PunchListItem &item : period.punchList) {
        if (item.isResolved)
            resolved.append(item);
    }
    const qsizetype total = period.punchList.size();
    auto *totals = new QHBoxLayout;
    const auto figure = [&](const QString &value, const QString &label) {
        auto *box = new QVBoxLayout;
        box->addWidget(plainLabel(value, Text::title2.withWeight(QFont::Bold)));
        box->addWidget(plainLabel(label, Text::caption, ColorRole::secondaryText));
        totals->addLayout(box, 1);
    };
    figure(QString::number(total), u"Total Items"_s);
    figure(QString::number(open.size()), u"Open"_s);
    figure(QString::number(resolved.size()), u"Resolved"_s);
    figure(total == 0 ? u"—"_s : QString::number(int(double(resolved.size()) / double(total) * 100)) + u'%',
        u"Completion"_s);
    items->addLayout(totals);

    const auto countsText = [](const QList<PunchListItem> &group) {
        const auto openCount = std::count_if(group.cbegin(), group.cend(), [](const PunchListItem &i) { return !i.isResolved; });
        return u"%1 open / %2 total"_s.arg(openCount).arg(group.size());
    };
    items->addWidget(caption(u"BY TRADE"_s));
    for (WorkOrderTrade trade : allCases<WorkOrderTrade>()) {
        QList<PunchListItem> ofTrade;
        for (const PunchListItem &item : period.punchList) {
            if (item.trade == trade)
                ofTrade.append(item);
        }
        if (ofTrade.isEmpty())
            continue;
        auto *line = new QHBoxLayout;
        line->addWidget(new ui::SymbolLabel(icon(trade), 12, ColorRole::accent, body));
        line->addWidget(plainLabel(rawValue(trade), Text::body), 1);
        line->addWidget(plainLabel(countsText(ofTrade), Text::footnote, ColorRole::secondaryText));
        items->addLayout(line);
    }
    items->addWidget(caption(u"BY ASSIGNEE"_s));
    auto groups = Yard::punchItemsByAssignee(period.punchList);
    sortPunchListGroupsByName(groups);
    for (const auto &[name, group] : std::as_const(groups)) {
        auto *line = new QHBoxLayout;
        line->addWidget(new ui::SymbolLabel(u"person.fill"_s, 12, ColorRole::secondaryText, body));
        line->addWidget(plainLabel(name, Text::body), 1);
        line->addWidget(plainLabel(countsText(group), Text::footnote, ColorRole::secondaryText));
        items->addLayout(line);
    }
    const auto itemRows = [&](const QString &title, const QList<PunchListItem> &list) {
        if (list.isEmpty())
            return;
        items->addWidget(caption(title));
        for (const PunchListItem &item : list) {
            auto *box = new QVBoxLayout;
            box->setSpacing(2);
            auto *line = new QHBoxLayout;
            line->addWidget(plainLabel(item.title, Text::body.medium()), 1);
            line->addWidget(new ui::Badge(rawValue(item.priority), Yard::priorityTint(item.priority), body));
            box->addLayout(line);
            if (item.isResolved && item.resolvedDate) {
                QString resolution = u"Resolved "_s + Formatting::mediumDate(item.resolvedDate);
                if (!item.assignedTo.isEmpty())
                    resolution += u" by "_s + item.assignedTo;
                box->addWidget(plainLabel(resolution, Text::footnote, ui::Tint::green));
            }
            items->addLayout(box);
        }
    };
    itemRows(u"OPEN ITEMS"_s, open);
    itemRows(u"RESOLVED ITEMS"_s, resolved);
    items->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}
