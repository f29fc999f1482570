#pragma once

#include "features/vessels/ProfileForms.h"
#include "model/VesselProfile.h"

#include <QHash>
#include <QWidget>

class AppViewModel;
class HourMetersSection;
class QListWidget;
class QStackedWidget;
namespace ui {
class Label;
class PillButton;
class SymbolLabel;
} // namespace ui

// The selected vessel's profile: a sidebar of sections beside the chosen one. The text sections
// edit a working copy of the stored profile; "Save changes" (shown while there are unsaved edits,
// to those who may change vessels) stores it. A change of the selected vessel loads its profile
// and drops unsaved edits. The hour meters apply at once and keep no working copy.
class VesselSettingsView : public QWidget {
    Q_OBJECT
public:
    explicit VesselSettingsView(AppViewModel &store, QWidget *parent = nullptr);

    const VesselProfile &profile() const { return m_profile; }
    bool isDirty() const { return m_dirty; }
    ProfileSection selectedSection() const { return m_section; }
    void selectSection(ProfileSection section);
    ProfileForm *form(ProfileSection section) const { return m_forms.value(section); }
    HourMetersSection *hourMeters() const { return m_meters; }
    ui::PillButton *saveButton() const { return m_save; }

    void save();

private:
    void load();
    void setDirty(bool dirty);
    void refreshHeader();

    AppViewModel &m_store;
    VesselProfile m_profile;
    bool m_dirty = false;
    ProfileSection m_section = ProfileSection::registration;
    ui::Label *m_name = nullptr;
    ui::Label *m_sidebarName = nullptr;
    QListWidget *m_sections = nullptr;
    ui::SymbolLabel *m_sectionSymbol = nullptr;
    ui::Label *m_sectionTitle = nullptr;
    ui::PillButton *m_save = nullptr;
    QStackedWidget *m_content = nullptr;
    QHash<ProfileSection, ProfileForm *> m_forms;
    QHash<ProfileSection, QWidget *> m_pages;
    HourMetersSection *m_meters = nullptr;
};
