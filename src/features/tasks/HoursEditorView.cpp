#include "features/tasks/HoursEditorView.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "features/tasks/HoursEditorRow.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

struct MeterRow {
    HourSource meter;
    const char *icon;
    const char *label;
    const char *subtitle;
};
constexpr MeterRow meterRows[] = {
    {HourSource::engine, "engine.combustion", "Engine 1", "Primary propulsion"},
    {HourSource::engine2, "engine.combustion", "Engine 2", "Second engine"},
    {HourSource::engine3, "engine.combustion", "Engine 3", "Third engine"},
    {HourSource::generator1, "bolt.fill", "Generator 1", "Primary generator"},
    {HourSource::generator2, "bolt.circle.fill", "Generator 2", "Secondary generator"},
    {HourSource::hydraulic, "arrow.left.arrow.right", "Hydraulic system", "Hydraulic hours"},
};

ui::Ink meterInk(HourSource meter)
{
    switch (meter) {
    case HourSource::engine: return Tint::meterBlue;
    case HourSource::engine2: return ui::Ink(Tint::meterBlue).withAlpha(0.7);
    case HourSource::engine3: return ui::Ink(Tint::meterBlue).withAlpha(0.5);
    case HourSource::generator1: return Tint::orange;
    case HourSource::generator2: return Tint::purple;
    case HourSource::hydraulic: return Tint::teal;
    }
    return Tint::meterBlue;
}

double reading(const std::optional<Vessel> &vessel, HourSource meter)
{
    return vessel ? vessel->hours(meter) : 0.0;
}

} // namespace

HoursEditorView::HoursEditorView(AppViewModel &vm, QWidget *parent) : QDialog(parent), m_vm(vm)
{
    setObjectName(u"hoursEditor"_s);
    setWindowTitle(u"Update hours"_s);
    setFixedWidth(sheetWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 20);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Update hours"_s, Text::sheetTitle, ColorRole::text, this));
    m_vesselName = new ui::Label(QString(), Text::body, ColorRole::secondaryText, this);
    m_vesselName->setObjectName(u"vesselName"_s);
    m_vesselName->setTextFormat(Qt::PlainText);
    titles->addWidget(m_vesselName);
    header->addLayout(titles);
    header->addStretch();
    auto *done = new ui::PillButton(u"Done"_s, ColorRole::accent, ui::Fill::solid, this);
    done->setTextStyle(Text::body);
    done->setRadius(ui::Metrics::radiusBadge);
    done->setPadding(14, 4);
    m_done = done;
    m_done->setObjectName(u"doneButton"_s);
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    header->addWidget(m_done);
    column->addLayout(header);

    column->addWidget(new ui::Divider(this));

    auto *rowsBox = new QVBoxLayout;
    rowsBox->setContentsMargins(24, 24, 24, 24);
    rowsBox->setSpacing(14);
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    bool first = true;
    for (const MeterRow &meter : meterRows) {
        if (!first) {
            rowsBox->addWidget(new ui::Divider(this));
        }
        first = false;
        const HourSource source = meter.meter;
        auto *row = new HoursEditorRow(
            QString::fromUtf8(meter.icon), meterInk(source), QString::fromUtf8(meter.label),
            QString::fromUtf8(meter.subtitle), reading(vessel, source), [this, source] { commit(source); }, this);
        m_rows.append(row);
        rowsBox->addWidget(row);
    }
    column->addLayout(rowsBox);

    connect(&m_vm, &AppViewModel::vesselsChanged, this, &HoursEditorView::refresh);
    connect(&m_vm, &AppViewModel::selectedVesselIDChanged, this, &HoursEditorView::refresh);
    refresh();
}

void HoursEditorView::commit(HourSource meter)
{
    HoursEditorRow *row = m_rows.value(static_cast<qsizetype>(meter));
    if (!row)
        return;
    const std::optional<double> value = row->input()->value();
    if (!value) {
        row->input()->sayWhy();
        return;
    }
    switch (meter) {
    case HourSource::engine: m_vm.setEngineHours(*value); break;
    case HourSource::engine2: m_vm.setEngine2Hours(*value); break;
    case HourSource::engine3: m_vm.setEngine3Hours(*value); break;
    case HourSource::generator1: m_vm.setGenerator1Hours(*value); break;
    case HourSource::generator2: m_vm.setGenerator2Hours(*value); break;
    case HourSource::hydraulic: m_vm.setHydraulicHours(*value); break;
    }
    row->input()->clear();
}

void HoursEditorView::refresh()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    m_vesselName->setText(vessel ? vessel->name : QString());
    for (const MeterRow &meter : meterRows)
        m_rows[static_cast<qsizetype>(meter.meter)]->setCurrent(reading(vessel, meter.meter));
}
