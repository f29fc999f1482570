#pragma once

#include "app/AppTab.h"
#include "model/Vessel.h"

#include <QHash>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class AppViewModel;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class SyncStatus;
class ViewOptionsStore;
namespace ui {
class Label;
class PillButton;
class SegmentedControl;
class Spinner;
} // namespace ui

// The preferences window: display name, coordinate format, each vessel's equipment, the team
// (for the owner), Sync Now and the modules hidden from the bars. The name, the format and the
// hidden modules are stored as they change; the equipment only by its save button.
class PreferencesView : public QWidget {
    Q_OBJECT
public:
    // The modules the window lets the user hide, in the order offered.
    static const QList<AppTab> &hideableModules();
    // The example line of the coordinate section for a stored format text.
    static QString coordinateExample(const QString &formatRaw);

    PreferencesView(AppViewModel &store, std::function<void()> onClose, ViewOptionsStore &viewOptions,
        SyncStatus &syncStatus, QWidget *parent = nullptr);

    // --- Read and driven by tests and the screenshots ------------------------------------------
    QLineEdit *displayNameField() const { return m_displayName; }
    QRadioButton *formatButton(int index) const;
    QString exampleText() const;
    QComboBox *vesselMenu() const { return m_vesselMenu; }
    std::optional<QUuid> configVesselID() const { return m_configVesselID; }
    int draftNumberOfEngines() const { return m_draftEngines; }
    bool draftHasGenerator() const { return m_draftHasGenerator; }
    int draftNumberOfGenerators() const { return m_draftGenerators; }
    bool draftHasHydraulic() const { return m_draftHasHydraulic; }
    ui::SegmentedControl *enginesControl() const { return m_engines; }
    ui::SegmentedControl *generatorsControl() const { return m_generators; }
    QCheckBox *generatorBox() const { return m_hasGenerator; }
    QCheckBox *hydraulicBox() const { return m_hasHydraulic; }
    QWidget *equipmentControls() const { return m_equipment; }
    ui::PillButton *saveEquipmentButton() const { return m_saveEquipment; }
    QWidget *generatorRow() const { return m_generatorRow; }
    bool vesselConfigSaved() const { return m_saved; }
    QWidget *usersSection() const { return m_usersSection; }
    ui::PillButton *syncButton() const { return m_syncButton; }
    ui::Label *lastSyncedLabel() const { return m_lastSynced; }
    ui::Label *syncErrorLabel() const { return m_syncError; }
    QCheckBox *moduleBox(AppTab tab) const { return m_moduleBoxes.value(tab); }

    void selectVessel(const QUuid &id);
    void setDraftNumberOfEngines(int count);
    void setDraftNumberOfGenerators(int count);
    void saveVesselConfig();
    void manageUsers();
    void syncNow();
    // The delay after which the "Saved" confirmation goes (2 s; shorter in tests).
    void setSavedDuration(int milliseconds) { m_savedDuration = milliseconds; }

private:
    QWidget *section(const QString &title, int spacing, QWidget *content);
    void refreshVesselMenu();
    void loadVesselConfig();
    void showDrafts();
    void refreshUsersSection();
    void refreshEquipmentRights();
    void refreshSync();
    void chooseFormat(const QString &raw);

    AppViewModel &m_store;
    std::function<void()> m_onClose;
    ViewOptionsStore &m_viewOptions;
    SyncStatus &m_syncStatus;

    QLineEdit *m_displayName = nullptr;
    QButtonGroup *m_formats = nullptr;
    ui::Label *m_example = nullptr;
    QComboBox *m_vesselMenu = nullptr;
    QWidget *m_equipment = nullptr;
    ui::SegmentedControl *m_engines = nullptr;
    QCheckBox *m_hasGenerator = nullptr;
    QWidget *m_generatorRow = nullptr;
    ui::SegmentedControl *m_generators = nullptr;
    QCheckBox *m_hasHydraulic = nullptr;
    ui::PillButton *m_saveEquipment = nullptr;
    QWidget *m_savedLabel = nullptr;
    QWidget *m_usersSection = nullptr;
    ui::PillButton *m_syncButton = nullptr;
    ui::Spinner *m_spinner = nullptr;
    ui::Label *m_lastSynced = nullptr;
    ui::Label *m_syncError = nullptr;
    QHash<AppTab, QCheckBox *> m_moduleBoxes;

    std::optional<QUuid> m_configVesselID;
    int m_draftEngines = 3;
    bool m_draftHasGenerator = true;
    int m_draftGenerators = 2;
    bool m_draftHasHydraulic = true;
    // The vessel as the drafts were loaded from it: what a save's changes are told from.
    std::optional<Vessel> m_configOpened;
    bool m_saved = false;
    int m_savedDuration = 2000;
};
