#include "features/vessels/VesselProfileView.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "features/vessels/HourMetersSection.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

VesselSettingsView::VesselSettingsView(AppViewModel &store, QWidget *parent) : QWidget(parent), m_store(store)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(24, 16, 24, 16);
    row->setSpacing(12);
    row->addWidget(new ui::SymbolLabel(u"ferry.fill"_s, 18, ui::ColorRole::accent, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Vessel Profile"_s, ui::Text::screenTitle, ui::ColorRole::text, header));
    m_name = new ui::Label(QString(), ui::Text::body, ui::ColorRole::secondaryText, header);
    m_name->setTextFormat(Qt::PlainText);
    titles->addWidget(m_name);
    row->addLayout(titles);
    row->addStretch();
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(24, 20, 24, 24);
    m_meters = new HourMetersSection(store, content);
    m_meters->setMaximumWidth(720);
    sections->addWidget(m_meters);
    sections->addStretch();
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    connect(&store, &AppViewModel::vesselsChanged, this, &VesselSettingsView::refresh);
    connect(&store, &AppViewModel::selectedVesselIDChanged, this, &VesselSettingsView::refresh);
    refresh();
}

void VesselSettingsView::refresh()
{
    const std::optional<Vessel> vessel = m_store.selectedVessel();
    m_name->setText(vessel ? vessel->name : QString());
}
