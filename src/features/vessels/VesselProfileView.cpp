#include "features/vessels/VesselProfileView.h"

#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "features/vessels/HourMetersSection.h"
#include "features/vessels/VesselRights.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

VesselSettingsView::VesselSettingsView(AppViewModel &store, QWidget *parent)
    : QWidget(parent), m_store(store), m_profile(QUuid::createUuid())
{
    setWindowTitle(u"Vessel profile"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 20, 14);
    headerRow->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Devovu Davuzoz"_s, ui::Text::screenTitle, ui::ColorRole::text, header));
    m_name = new ui::Label(QString(), ui::Text::body, ui::ColorRole::secondaryText, header);
    m_name->setTextFormat(Qt::PlainText);
    titles->addWidget(m_name);
    headerRow->addLayout(titles);
    headerRow->addStretch();
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    auto *split = new QHBoxLayout;
    split->setSpacing(0);
    auto *sidebar = new QWidget(this);
    sidebar->setMinimumWidth(180);
    sidebar->setMaximumWidth(200);
    auto *sidebarColumn = new QVBoxLayout(sidebar);
    sidebarColumn->setContentsMargins(0, 0, 0, 0);
    sidebarColumn->setSpacing(0);
    m_sidebarName = new ui::Label(QString(), ui::Text::headline, ui::ColorRole::text, sidebar);
    m_sidebarName->setTextFormat(Qt::PlainText);
    m_sidebarName->setContentsMargins(14, 16, 14, 10);
    sidebarColumn->addWidget(m_sidebarName);
    sidebarColumn->addWidget(new ui::Divider(sidebar));
    m_sections = new QListWidget(sidebar);
    m_sections->setFrameShape(QFrame::NoFrame);
    m_sections->setIconSize(QSize(14, 14));
    for (ProfileSection section : allCases<ProfileSection>()) {
        auto *item = new QListWidgetItem(
            ui::symbolIcon(QString::fromUtf8(enumRow(section).symbol), ui::ColorRole::secondaryText),
            rawValue(section));
        item->setData(Qt::UserRole, int(section));
        m_sections->addItem(item);
    }
    sidebarColumn->addWidget(m_sections, 1);
    split->addWidget(sidebar);
    split->addWidget(new ui::Divider(this, Qt::Vertical));

    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    auto *sectionHeader = new QWidget(this);
    auto *sectionRow = new QHBoxLayout(sectionHeader);
    sectionRow->setContentsMargins(20, 20, 20, 20);
    m_sectionSymbol = new ui::SymbolLabel(QString(), 16, ui::Tint::meterBlue, sectionHeader);
    sectionRow->addWidget(m_sectionSymbol);
    m_sectionTitle = new ui::Label(QString(), ui::Text::sheetTitle.semibold(), ui::ColorRole::text, sectionHeader);
    sectionRow->addWidget(m_sectionTitle);
    sectionRow->addStretch();
    m_save = new ui::PillButton(u"Save changes"_s, ui::ColorRole::accent, ui::Fill::solid, sectionHeader);
    connect(m_save, &QPushButton::clicked, this, &VesselSettingsView::save);
    sectionRow->addWidget(m_save);
    right->addWidget(sectionHeader);
    right->addWidget(new ui::Divider(this));

    m_content = new QStackedWidget(this);
    for (ProfileSection section : allCases<ProfileSection>()) {
        auto *scroll = new QScrollArea(m_content);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *page = new QWidget(scroll);
        auto *pageColumn = new QVBoxLayout(page);
        pageColumn->setContentsMargins(20, 20, 20, 20);
        if (section == ProfileSection::hours) {
            m_meters = new HourMetersSection(store, page);
            pageColumn->addWidget(m_meters);
            pageColumn->addStretch();
        } else if (section == ProfileSection::history) {
            pageColumn->addWidget(new ui::EmptyState(u"clock.arrow.2.circlepath"_s, u"Operating History"_s,
                u"The profile keeps its events; they cannot be edited on this screen yet."_s, page));
        } else {
            auto *form = new ProfileForm(section, m_profile, page);
            connect(form, &ProfileForm::edited, this, [this] { setDirty(true); });
            m_forms.insert(section, form);
            pageColumn->addWidget(form);
        }
        scroll->setWidget(page);
        m_pages.insert(section, scroll);
        m_content->addWidget(scroll);
    }
    right->addWidget(m_content, 1);
    split->addLayout(right, 1);
    column->addLayout(split, 1);

    connect(m_sections, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            selectSection(allCases<ProfileSection>().at(row));
    });
    connect(&store, &AppViewModel::selectedVesselIDChanged, this, &VesselSettingsView::load);
    connect(&store, &AppViewModel::vesselsChanged, this, &VesselSettingsView::refreshHeader);
    connect(&store, &AppViewModel::accountMembersChanged, this, &VesselSettingsView::refreshHeader);
    load();
    selectSection(ProfileSection::registration);
}

void VesselSettingsView::selectSection(ProfileSection section)
{
    m_section = section;
    const int row = int(allCases<ProfileSection>().indexOf(section));
    if (m_sections->currentRow() != row)
        m_sections->setCurrentRow(row);
    m_content->setCurrentWidget(m_pages.value(section));
    m_sectionSymbol->setSymbol(QString::fromUtf8(enumRow(section).symbol));
    m_sectionTitle->setText(rawValue(section));
}

void VesselSettingsView::load()
{
    const std::optional<Vessel> vessel = m_store.selectedVessel();
    m_profile = vessel ? m_store.vesselProfile(vessel->id) : VesselProfile(QUuid::createUuid());
    for (ProfileForm *form : std::as_const(m_forms))
        form->reload();
    setDirty(false);
    refreshHeader();
}

void VesselSettingsView::setDirty(bool dirty)
{
    m_dirty = dirty;
    refreshHeader();
}

void VesselSettingsView::refreshHeader()
{
    const std::optional<Vessel> vessel = m_store.selectedVessel();
    const QString name = vessel ? vessel->name : QString();
    m_name->setText(name);
    m_sidebarName->setText(name);
    m_save->setVisible(m_dirty && VesselRights::canChange(m_store));
}

void VesselSettingsView::save()
{
    if (!m_dirty || !VesselRights::canChange(m_store) || !m_store.selectedVessel())
        return;
    m_store.saveVesselProfile(m_profile);
    setDirty(false);
}
