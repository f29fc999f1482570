#pragma once

#include "model/ShipContact.h"

#include <QDialog>
#include <QPointer>
#include <QUuid>

#include <optional>

class AppViewModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
namespace ui {
class PillButton;
} // namespace ui

// The sheet that adds a contact to the selected vessel's address book or edits one: names,
// company and role, the ways to reach the contact, its location, favourite and authorised-dealer
// marks, notes and, for a stored contact, its compliance documents.
//
// A new contact takes the vessel selected when the sheet opens; an edit keeps its own vessel, id
// and date added, and writes onto the contact as it is stored when saved, so documents attached
// or deleted meanwhile stay as they are.
class AddContactView : public QDialog {
    Q_OBJECT
public:
    AddContactView(AppViewModel &vm, std::optional<ShipContact> editing = std::nullopt, QWidget *parent = nullptr);

    bool isEditing() const { return m_editing.has_value(); }
    // A first name or a company with something besides blanks.
    bool canSave() const;
    // Builds the contact and hands it to the store, then closes. Does nothing while it cannot
    // save, and for a new contact when no vessel was selected as the sheet opened.
    void save();
    ShipContact builtContact() const;
    // The stored contact of an edit (the one given when the store has none).
    ShipContact currentContact() const;

    QLineEdit *field(const QString &label) const;
    QComboBox *rolePicker() const { return m_role; }
    QCheckBox *favoriteSwitch() const { return m_favorite; }
    QCheckBox *dealerSwitch() const { return m_dealer; }
    QPlainTextEdit *notesEditor() const { return m_notes; }
    ui::PillButton *saveButton() const { return m_save; }
    // The compliance document form for the stored contact (an edit only).
    void presentAddDocument();
    QDialog *documentSheet() const { return m_sheet; }

    // Unicode spaces and tabs off both ends; line breaks stay.
    static QString blankTrimmed(const QString &text);

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    void load();
    void refreshDocuments();
    void refreshFavorite();

    AppViewModel &m_vm;
    std::optional<ShipContact> m_editing;
    std::optional<QUuid> m_vessel;
    QList<QLineEdit *> m_fields;
    QComboBox *m_role = nullptr;
    QCheckBox *m_favorite = nullptr;
    QCheckBox *m_dealer = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QVBoxLayout *m_documents = nullptr;
    ui::PillButton *m_save = nullptr;
    QPointer<QDialog> m_sheet;
};
