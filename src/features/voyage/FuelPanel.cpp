#include "features/voyage/FuelPanel.h"

#include "app/ui/Badge.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/Typography.h"
#include "features/voyage/PlanNumberField.h"
#include "features/voyage/VoyageFigures.h"
#include "model/LocaleFormat.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

constexpr double litresPerGallon = 3.78541;

QVBoxLayout *sectionColumn(QHBoxLayout *row, QWidget *parent, const QString &title)
{
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(0);
    auto *heading = new ui::Label(title, Text::subheadline.semibold(), ColorRole::secondaryText, holder);
    column->addWidget(heading);
    column->addSpacing(8);
    row->addWidget(holder, 1);
    return column;
}

void addSpacedDivider(QVBoxLayout *column, QWidget *parent)
{
    column->addSpacing(6);
    column->addWidget(new ui::Divider(parent));
    column->addSpacing(6);
}

} // namespace

FuelPanel::FuelPanel(std::function<VoyagePlan &()> plan, QWidget *parent) : ui::Card(parent), m_plan(std::move(plan))
{
    setRadius(10);
    setFill(ColorRole::window);
    setOutline(ui::Ink(ColorRole::accent).withAlpha(0.18), 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);

    auto *headerCard = new ui::Card(this);
    headerCard->setFill(ColorRole::surface);
    headerCard->setOutline(std::nullopt);
    headerCard->setRadius(0);
    auto *header = new QHBoxLayout(headerCard);
    header->setContentsMargins(16, 10, 16, 10);
    header->setSpacing(8);
    header->addWidget(new ui::SymbolLabel(u"fuelpump.fill"_s, 13, ColorRole::accentText, headerCard));
    header->addWidget(
        new ui::Label(u"Fuel Configuration & Voyage Summary"_s, Text::body.semibold(), ColorRole::text, headerCard));
    header->addStretch(1);
    outer->addWidget(headerCard);
    outer->addWidget(new ui::Divider(this));

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    outer->addLayout(row);

    QVBoxLayout *fuel = sectionColumn(row, this, u"FUEL ONBOARD"_s);
    addInput(fuel, u"Fuel Onboard"_s, &VoyagePlan::fuelTankGallons, u"gal"_s, false);
    addInput(fuel, u"Bunker Tanks"_s, &VoyagePlan::bladderGallons, u"gal"_s, false);
    addInput(fuel, u"Contingency"_s, &VoyagePlan::contingencyPct, u"%"_s, true);
    addInput(fuel, u"Unusable"_s, &VoyagePlan::unusablePct, u"%"_s, true);
    addSpacedDivider(fuel, this);
    addSummary(fuel, u"Total Fuel"_s, false);
    addSummary(fuel, u"Unusable"_s, false);
    addSummary(fuel, u"Available"_s, true);
    fuel->addStretch(1);
    row->addWidget(new ui::Divider(this, Qt::Vertical));

    QVBoxLayout *rates = sectionColumn(row, this, u"DEFAULT BURN RATES"_s);
    rates->addWidget(
        new ui::Label(u"Pre-fills each leg — override per leg"_s, Text::subheadline, ColorRole::secondaryText, this));
    rates->addSpacing(8);
    addInput(rates, u"Engine Burn Rate"_s, &VoyagePlan::defaultEngineBurnGPH, u"GPH"_s, false);
    addInput(rates, u"Generator Burn"_s, &VoyagePlan::defaultGeneratorGPH, u"GPH"_s, false);
    addInput(rates, u"Fuel Price"_s, &VoyagePlan::fuelPricePerGallon, u"$/gal"_s, false);
    rates->addStretch(1);
    row->addWidget(new ui::Divider(this, Qt::Vertical));

    QVBoxLayout *totals = sectionColumn(row, this, u"VOYAGE TOTALS"_s);
    for (const QString &label : {u"Total Distance"_s, u"Total Hours"_s, u"Total Minutes"_s, u"Days Underway"_s})
        addSummary(totals, label, false);
    addSpacedDivider(totals, this);
    m_legRows = new QVBoxLayout;
    m_legRows->setSpacing(0);
    totals->addLayout(m_legRows);
    totals->addStretch(1);
    row->addWidget(new ui::Divider(this, Qt::Vertical));

    QVBoxLayout *budget = sectionColumn(row, this, u"FUEL BUDGET"_s);
    addSummary(budget, u"Eng Fuel Needed"_s, false);
    addSummary(budget, u"Gen Fuel Needed"_s, false);
    addSummary(budget, u"Total Needed"_s, true);
    addSummary(budget, u"Fuel Added"_s, false)->setInk(ui::Tint::blue);
    addSummary(budget, u"Reserve"_s, false)->setInk(ui::Tint::orange);
    addSummary(budget, u"Surplus/Deficit"_s, true);
    addSummary(budget, u"Est. Cost"_s, false);
    addSpacedDivider(budget, this);
    m_verdict = new ui::Badge(QString(), ui::Tint::green, this);
    m_verdict->setTextStyle(Text::subheadline.bold());
    m_verdict->setSymbol(u"checkmark.circle.fill"_s, 14);
    m_verdict->setPadding(8, 8);
    m_verdict->setRadius(6);
    m_verdict->setWash(0.10);
    budget->addWidget(m_verdict, 0, Qt::AlignLeft);
    budget->addStretch(1);

    refresh();
}

PlanNumberField *FuelPanel::addInput(
    QVBoxLayout *column, const QString &label, double VoyagePlan::*member, const QString &unit, bool percent)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    auto *name = new ui::Label(label, Text::callout, ColorRole::secondaryText, this);
    line->addWidget(name, 1);
    auto *field = new PlanNumberField([this, member] { return m_plan().*member; },
        [this, member, label](double value) {
            VoyagePlan &plan = m_plan();
            const double before = plan.*member;
            plan.*member = value;
            // A new default fills the legs that have no rate of their own yet.
            if (value != before && label == u"Engine Burn Rate"_s)
                VoyageFigures::prefillEngineBurn(plan, value);
            if (value != before && label == u"Generator Burn"_s)
                VoyageFigures::prefillGeneratorBurn(plan, value);
        },
        percent ? 100 : 1, this);
    field->setFixedWidth(74);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setAccessibleName(label);
    ui::setTextStyle(field, Text::callout.medium());
    connect(field, &PlanNumberField::edited, this, [this] {
        refresh();
        emit changed();
    });
    line->addWidget(field);
    auto *unitLabel = new ui::Label(unit, Text::body, ColorRole::secondaryText, this);
    unitLabel->setFixedWidth(percent ? 30 : 44);
    unitLabel->setAlignment(percent ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    line->addWidget(unitLabel);
    column->addLayout(line);
    column->addSpacing(5);
    m_fields.insert(label, field);
    return field;
}

ui::Label *FuelPanel::addSummary(QVBoxLayout *column, const QString &label, bool emphasised)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    auto *name = new ui::Label(label, Text::callout, ColorRole::secondaryText, this);
    name->setFixedWidth(130);
    line->addWidget(name);
    auto *value
        = new ui::Label(QString(), emphasised ? Text::callout.semibold() : Text::callout, ColorRole::text, this);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(value, 1);
    column->addLayout(line);
    column->addSpacing(4);
    m_values.insert(label, value);
    return value;
}

void FuelPanel::setEditable(bool editable)
{
    for (PlanNumberField *field : std::as_const(m_fields))
        field->setReadOnly(!editable);
}

void FuelPanel::discardTyped()
{
    for (PlanNumberField *field : std::as_const(m_fields))
        field->discardTyped();
}

void FuelPanel::refresh()
{
    const VoyagePlan &plan = m_plan();
    for (PlanNumberField *field : std::as_const(m_fields))
        field->refresh();
    const VoyageFigures::FuelBudget b = VoyageFigures::fuelBudget(plan);
    const auto set = [this](const QString &key, const QString &text) { m_values.value(key)->setText(text); };
    const auto figure = [](double value, int decimals) { return LocaleFormat::number(value, decimals); };
    set(u"Total Fuel"_s,
        VoyageFigures::gallons(b.totalFuel) + u" / "_s + figure(b.totalFuel * litresPerGallon, 1) + u" L"_s);
    set(u"Unusable"_s, VoyageFigures::gallons(b.unusable));
    set(u"Available"_s, VoyageFigures::gallons(b.available));
    set(u"Total Distance"_s, figure(plan.totalDistanceNM(), 1) + u" NM"_s);
    set(u"Total Hours"_s, figure(plan.totalHours(), 1) + u" hrs"_s);
    set(u"Total Minutes"_s, VoyageFigures::totalMinutesText(plan));
    set(u"Days Underway"_s, figure(plan.totalHours() / 24, 2) + u" days"_s);
    set(u"Eng Fuel Needed"_s, VoyageFigures::gallons(plan.totalEngineFuel()));
    set(u"Gen Fuel Needed"_s, VoyageFigures::gallons(plan.totalGeneratorFuel()));
    set(u"Total Needed"_s, VoyageFigures::gallons(b.needed));
    set(u"Fuel Added"_s, VoyageFigures::gallons(b.fuelAdded));
    set(u"Reserve"_s, VoyageFigures::gallons(b.reserve));
    set(u"Surplus/Deficit"_s, VoyageFigures::gallons(b.surplus));
    set(u"Est. Cost"_s, VoyageFigures::money(b.cost));
    const bool go = b.go();
    m_values.value(u"Total Needed"_s)->setInk(go ? ui::Ink(ColorRole::text) : ui::Ink(ui::Tint::red));
    m_values.value(u"Surplus/Deficit"_s)->setInk(go ? ui::Tint::green : ui::Tint::red);
    m_verdict->setText(go ? u"FUEL: GO"_s : u"FUEL: NO-GO"_s);
    m_verdict->setSymbol(go ? u"checkmark.circle.fill"_s : u"xmark.octagon.fill"_s, 14);
    m_verdict->setInk(go ? ui::Tint::green : ui::Tint::red);

    for (QWidget *line : std::as_const(m_legLines))
        delete line;
    m_legLines.clear();
    for (const VoyageFigures::LegSummary &summary : VoyageFigures::legSummaries(plan)) {
        auto *line = new QWidget(this);
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 4);
        layout->setSpacing(6);
        auto *name = new ui::Label(summary.label, Text::callout, ColorRole::secondaryText, line);
        name->setFixedWidth(130);
        layout->addWidget(name);
        auto *value = new ui::Label(summary.value, Text::callout, ColorRole::text, line);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setObjectName(summary.label);
        layout->addWidget(value, 1);
        m_legRows->addWidget(line);
        m_legLines << line;
    }
}

QString FuelPanel::value(const QString &label) const
{
    if (const ui::Label *summary = m_values.value(label))
        return summary->text();
    for (const QWidget *line : m_legLines)
        if (const auto *value = line->findChild<ui::Label *>(label))
            return value->text();
    return {};
}

QColor FuelPanel::valueColor(const QString &label) const
{
    const ui::Label *summary = m_values.value(label);
    return summary ? summary->textColor() : QColor();
}

PlanNumberField *FuelPanel::field(const QString &label) const
{
    return m_fields.value(label);
}

QString FuelPanel::verdict() const
{
    return m_verdict->text();
}

QStringList FuelPanel::legLines() const
{
    QStringList lines;
    for (const QWidget *line : m_legLines) {
        const auto labels = line->findChildren<ui::Label *>();
        lines << labels.value(0)->text() + u": "_s + labels.value(1)->text();
    }
    return lines;
}
