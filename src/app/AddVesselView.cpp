#include "app/AddVesselView.h"

#include "app/RightsAlert.h"
#include "app/ui/Label.h"
#include "model/Clock.h"
#include "store/AppViewModel.h"
#include "store/VesselRights.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

std::optional<double> AddVesselView::readNumber(const QString &text)
{
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

Vessel AddVesselView::vesselFromForm(
    const QString &name, const QString &type, const QString &length, const QString &hours)
{
    const std::optional<double> reading = readNumber(hours);
    Vessel vessel(name, type, readNumber(length).value_or(0), reading.value_or(0));
    // Hours typed here are a reading taken now: the dashboard counts their age from it.
    if (reading)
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
    m_length = new QLineEdit(this);
    m_length->setPlaceholderText(u"Length (ft)"_s);
    m_length->setFixedWidth(110);
    m_hours = new QLineEdit(this);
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
}

void AddVesselView::addVessel()
{
    if (m_name->text().isEmpty())
        return;
    if (!VesselRights::canChange(m_store)) {
        RightsAlert::show(this, u"add vessels"_s);
        return;
    }
    m_store.addVessel(vesselFromForm(m_name->text(), m_type->text(), m_length->text(), m_hours->text()));
    accept();
}
