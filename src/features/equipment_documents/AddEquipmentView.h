#pragma once

#include "model/EquipmentItem.h"
#include "model/ShipDocument.h"

#include <QDialog>
#include <QList>
#include <QUuid>

#include <functional>
#include <optional>

class AppViewModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The sheet that adds an equipment item to the selected vessel's register or edits one: the
// component's details, the critical switch, notes, the warranty dates behind their switches, and
// the ship documents linked to the item.
//
// The sheet keeps its own copy of the values and writes one whole item to the store on Add or
// Save. A new item takes the vessel selected when the sheet opens; an edit keeps its own vessel,
// id, purchase date and date added, whatever is selected when it is saved.
class AddEquipmentView : public QDialog {
    Q_OBJECT
public:
    // `onViewHistory`, for an edit: what the Service History button runs before the sheet closes.
    AddEquipmentView(AppViewModel &vm, std::optional<EquipmentItem> editing = std::nullopt,
        std::function<void()> onViewHistory = {}, QWidget *parent = nullptr);

    bool isEditing() const { return m_editing.has_value(); }
    // A component with something besides blanks and tabs.
    bool canSave() const;
    // Builds the item and hands it to the store, then closes; does nothing while it cannot save
    // or, for a new item, when no vessel was selected as the sheet opened.
    void save();
    // The item the sheet would save now (without storing it).
    EquipmentItem builtItem() const;

    // The documents of the item's vessel (every vessel's when a new item has none), in store
    // order, and those among them that are linked.
    QList<ShipDocument> vesselDocuments() const;
    QList<ShipDocument> linkedDocuments() const;
    QList<ShipDocument> unlinkedDocuments() const;
    const QList<QUuid> &linkedDocumentIDs() const { return m_linkedIDs; }
    void linkDocument(const ShipDocument &document);
    void unlinkDocument(const ShipDocument &document);
    // Opens the document's file: PDFs and pictures go to the desktop, other files are offered
    // for saving; no bytes beep and log.
    void openLinkedDocument(const ShipDocument &document);

    // Spaces and tabs off both ends; line breaks stay.
    static QString blankTrimmed(const QString &text);
    static QString displayName(const ShipDocument &document);

    QLineEdit *componentField() const { return m_component; }
    QLineEdit *makeField() const { return m_make; }
    QComboBox *systemPicker() const { return m_system; }
    QCheckBox *criticalSwitch() const { return m_critical; }
    QCheckBox *warrantyStartSwitch() const { return m_hasStart; }
    QCheckBox *warrantyExpirySwitch() const { return m_hasExpiry; }
    QDateEdit *warrantyStartPicker() const { return m_start; }
    QDateEdit *warrantyExpiryPicker() const { return m_expiry; }
    ui::PillButton *saveButton() const { return m_save; }
    ui::PillButton *historyButton() const { return m_history; }
    QToolButton *linkMenuButton() const { return m_linkMenu; }

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    QWidget *labeledField(const QString &label, const QString &placeholder, QLineEdit **field);
    QWidget *dateColumn(const QString &label, QCheckBox **toggle, QDateEdit **picker, ui::Label **notSet,
        std::optional<QDateTime> *date);
    void load();
    void refreshSave();
    void refreshCritical();
    void refreshDocuments();
    std::optional<QUuid> documentsVessel() const;

    AppViewModel &m_vm;
    std::optional<EquipmentItem> m_editing;
    std::function<void()> m_onViewHistory;
    std::optional<QUuid> m_vessel;
    std::optional<QDateTime> m_warrantyStart;
    std::optional<QDateTime> m_warrantyExpiry;
    QList<QUuid> m_linkedIDs;

    QLineEdit *m_component = nullptr;
    QLineEdit *m_make = nullptr;
    QLineEdit *m_model = nullptr;
    QLineEdit *m_serial = nullptr;
    QLineEdit *m_year = nullptr;
    QLineEdit *m_location = nullptr;
    QComboBox *m_system = nullptr;
    QCheckBox *m_critical = nullptr;
    QWidget *m_criticalBox = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QCheckBox *m_hasStart = nullptr;
    QCheckBox *m_hasExpiry = nullptr;
    QDateEdit *m_start = nullptr;
    QDateEdit *m_expiry = nullptr;
    ui::Label *m_startNotSet = nullptr;
    ui::Label *m_expiryNotSet = nullptr;
    QPlainTextEdit *m_warrantyNotes = nullptr;
    QToolButton *m_linkMenu = nullptr;
    QVBoxLayout *m_documentRows = nullptr;
    ui::PillButton *m_save = nullptr;
    ui::PillButton *m_history = nullptr;
};
