#include "features/vessels/HourMetersSection.h"

#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SectionHeader.h"
#include "app/widgets/DeleteConfirmation.h"
#include "features/vessels/ManageVesselsView.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"
#include "store/VesselRights.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
struct MeterRow {
    const char *label;
    const char *symbol;
    ui::Ink ink;
    double Vessel::*reading;
    void (AppViewModel::*setter)(double);
};

const MeterRow &meterRow(int meter)
{
    static const MeterRow rows[] = {
        {"Engine 1", "engine.combustion", ui::Tint::meterBlue, &Vessel::engineHours, &AppViewModel::setEngineHours},
        {"Engine 2", "engine.combustion", ui::Ink(ui::Tint::meterBlue).withAlpha(0.7), &Vessel::engine2Hours,
            &AppViewModel::setEngine2Hours},
        {"Engine 3", "engine.combustion", ui::Ink(ui::Tint::meterBlue).withAlpha(0.5), &Vessel::engine3Hours,
            &AppViewModel::setEngine3Hours},
        {"Generator 1", "bolt.fill", ui::Tint::orange, &Vessel::generator1Hours, &AppViewModel::setGenerator1Hours},
        {"Generator 2", "bolt.circle.fill", ui::Tint::purple, &Vessel::generator2Hours,
            &AppViewModel::setGenerator2Hours},
        {"Hydraulic", "arrow.left.arrow.right", ui::Tint::teal, &Vessel::hydraulicHours,
            &AppViewModel::setHydraulicHours},
    };
    return rows[meter];
}
} // namespace

HourMetersSection::HourMetersSection(AppViewModel &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new ui::SectionHeader(u"gauge"_s, u"Current readings"_s, this));
    column->addWidget(new ui::Label(u"Enter a new value and press Return or click Set to update."_s,
        ui::Text::subheadline, ui::ColorRole::secondaryText, this));
    for (int meter = 0; meter < meterCount; ++meter) {
        const MeterRow &row = meterRow(meter);
        if (meter > 0)
            column->addWidget(new ui::Divider(this));
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(14);
        auto *tile = new ui::Card(this);
        tile->setFill(row.ink.withAlpha(0.12));
        tile->setOutline(std::nullopt);
        tile->setRadius(7);
        tile->setFixedSize(36, 36);
        auto *tileLayout = new QVBoxLayout(tile);
        tileLayout->setContentsMargins(0, 0, 0, 0);
        tileLayout->addWidget(
            new ui::SymbolLabel(QString::fromUtf8(row.symbol), 16, row.ink, tile), 0, Qt::AlignCenter);
        line->addWidget(tile);
        auto *label
            = new ui::Label(QString::fromUtf8(row.label), ui::Text::callout.medium(), ui::ColorRole::text, this);
        label->setFixedWidth(130);
        line->addWidget(label);
        auto *reading = new ui::Label(QString(), ui::Text::body.semibold(), row.ink, this);
        reading->setFixedWidth(90);
        line->addWidget(reading);
        m_readings << reading;
        line->addStretch();
        auto *field = new ui::NumberField(this);
        field->setBounds(0, std::nullopt);
        field->setPlaceholderText(u"New value"_s);
        field->setFixedWidth(100);
        line->addWidget(field);
        m_fields << field;
        auto *setButton = new ui::PillButton(u"Set"_s, ui::ColorRole::text, ui::Fill::bordered, this);
        line->addWidget(setButton);
        m_setButtons << setButton;
        const Meter which = Meter(meter);
        connect(field, &QLineEdit::returnPressed, this, [this, which] { set(which); });
        connect(setButton, &QPushButton::clicked, this, [this, which] { set(which); });
        column->addLayout(line);
    }
    column->addWidget(new ui::SectionHeader(u"exclamationmark.triangle"_s, u"Danger zone"_s, this));
    m_delete = new ui::PillButton(u"Delete this vessel"_s, ui::Tint::red, ui::Fill::tinted, this);
    connect(m_delete, &QPushButton::clicked, this, &HourMetersSection::askToDelete);
    column->addWidget(m_delete, 0, Qt::AlignLeft);

    connect(&store, &AppViewModel::vesselsChanged, this, &HourMetersSection::refresh);
    connect(&store, &AppViewModel::selectedVesselIDChanged, this, &HourMetersSection::refresh);
    connect(&store, &AppViewModel::accountMembersChanged, this, &HourMetersSection::refresh);
    refresh();
}

void HourMetersSection::set(Meter meter)
{
    if (!VesselRights::canChange(m_store) || !m_store.selectedVessel())
        return;
    ui::NumberField *field = m_fields.at(meter);
    const std::optional<double> value = field->value();
    if (!value) {
        field->sayWhy();
        return;
    }
    (m_store.*meterRow(meter).setter)(*value);
    field->clear();
}

void HourMetersSection::askToDelete()
{
    const std::optional<Vessel> vessel = m_store.selectedVessel();
    if (!vessel || !VesselRights::canDelete(m_store) || m_store.vessels().size() <= 1)
        return;
    auto *alert = new QMessageBox(QMessageBox::Warning, u"Delete Vessel?"_s,
        ManageVesselsView::deleteMessage(vessel->name), QMessageBox::NoButton, this);
    alert->setObjectName(u"deleteVesselAlert"_s);
    alert->setTextFormat(Qt::PlainText);
    QPushButton *remove = alert->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
    addCancelAsDefault(alert);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<HourMetersSection> self(this);
    const QUuid id = vessel->id;
    connect(alert, &QMessageBox::buttonClicked, this, [self, remove, id](QAbstractButton *clicked) {
        if (self && clicked == remove)
            self->m_store.deleteVessel(id);
    });
    alert->open();
}

void HourMetersSection::refresh()
{
    const std::optional<Vessel> vessel = m_store.selectedVessel();
    const bool canChange = VesselRights::canChange(m_store);
    for (int meter = 0; meter < meterCount; ++meter) {
        const double hours = vessel ? (*vessel).*meterRow(meter).reading : 0;
        m_readings[meter]->setText(LocaleFormat::hours(hours) + u" hrs"_s);
        m_fields[meter]->setEnabled(canChange);
        m_setButtons[meter]->setEnabled(canChange);
    }
    m_delete->setVisible(VesselRights::canDelete(m_store));
    const bool only = m_store.vessels().size() <= 1;
    m_delete->setEnabled(!only);
    m_delete->setToolTip(only ? u"Cannot delete the only vessel"_s : QString());
}
