#include "app/AddVesselView.h"

#include "app/RightsAlert.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/widgets/SheetRights.h"
#include "model/Clock.h"
#include "store/AppViewModel.h"
#include "store/VesselRights.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

Vessel AddVesselView::vesselFromForm(
    const QString &name, const QString &type, std::optional<double> length, std::optional<double> hours)
{
    Vessel vessel(name, type, length.value_or(0), hours.value_or(0));
    // Hours typed here are a reading taken now: the dashboard counts their age from it.
    if (hours)
        vessel.engineHoursUpdatedAt = Clock::now();
    return vessel;
}

AddVesselView::AddVesselView(AppViewModel &store, QWidget *parent) : QDialog(parent), m_store(store)
{
    setWindowTitle(u"New vessel"_s);
    setFixedWidth(400);

    auto *title = new ui::Label(u"New vessel"_s, ui::Text::title2, ui::ColorRole::text, this);

    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(u"Vessel name"_s);
    m_type = new QLineEdit(u"Sailing yacht"_s, this);
    m_type->setPlaceholderText(u"Type (e.g. Motor cruiser)"_s);
    m_length = new ui::NumberField(this);
    m_length->setPlaceholderText(u"Length (ft)"_s);
    m_length->setFixedWidth(110);
    m_hours = new ui::NumberField(this);
    m_hours->setPlaceholderText(u"Current engine hours"_s);

    auto *cancel = new QPushButton(u"Cancel"_s, this);
    m_add = new QPushButton(u"Add vessel"_s, this);
    m_add->setDefault(true);
    m_add->setAutoDefault(true);
    cancel->setAutoDefault(false);
    m_add->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(title);
    layout->addWidget(m_name);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(m_type, 1);
    typeRow->addWidget(m_length);
    layout->addLayout(typeRow);
    layout->addWidget(m_hours);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_add);
    layout->addLayout(buttons);

    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) { m_add->setEnabled(!text.isEmpty()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject); // Escape also rejects
    connect(m_add, &QPushButton::clicked, this, &AddVesselView::addVessel);
    SheetRights::follow(m_add, m_store, [this] { return VesselRights::canChange(m_store); });
}

void AddVesselView::addVessel()
{
    if (m_name->text().isEmpty() || ui::NumberField::refusesSave(this))
        return;
    if (!VesselRights::canChange(m_store)) {
        RightsAlert::show(this, u"add vessels"_s);
        return;
    }
    m_store.addVessel(vesselFromForm(m_name->text(), m_type->text(), m_length->value(), m_hours->value()));
    accept();
}
