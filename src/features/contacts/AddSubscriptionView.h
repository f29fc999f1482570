#pragma once

#include "model/SubscriptionAccount.h"

#include <QDateTime>
#include <QDialog>
#include <QUuid>

#include <optional>

class AppViewModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
namespace ui {
class Label;
class NumberField;
class PillButton;
} // namespace ui

// The sheet that records a service subscription or account, or edits one: who provides it, the
// vessel it serves (or all), how to sign in (never a password), its cost per billing cycle in its
// currency (read as the user's locale writes it), the renewal date and notes. A cost left as shown
// saves the stored value.
class AddSubscriptionView : public QDialog {
    Q_OBJECT
public:
    AddSubscriptionView(
        AppViewModel &vm, std::optional<SubscriptionAccount> editing = std::nullopt, QWidget *parent = nullptr);

    bool isEditing() const { return m_editing.has_value(); }
    bool canSave() const;
    void save();
    SubscriptionAccount builtAccount() const;

    // "All vessels (no specific boat)", the vessel's name, or "—" for a vessel that is gone.
    QString vesselLabel() const;
    void setVessel(std::optional<QUuid> vessel);

    QLineEdit *field(const QString &label) const;
    QComboBox *categoryPicker() const { return m_category; }
    QComboBox *cyclePicker() const { return m_cycle; }
    QToolButton *vesselMenu() const { return m_vesselMenu; }
    QCheckBox *renewalSwitch() const { return m_hasRenewal; }
    QDateEdit *renewalPicker() const { return m_renewal; }
    QPlainTextEdit *mfaNotesEditor() const { return m_mfaNotes; }
    QPlainTextEdit *notesEditor() const { return m_notes; }
    ui::PillButton *saveButton() const { return m_save; }

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    void load();
    void refreshVesselMenu();

    AppViewModel &m_vm;
    std::optional<SubscriptionAccount> m_editing;
    std::optional<QUuid> m_vessel;
    QDateTime m_renewalValue;
    QList<QLineEdit *> m_fields;
    ui::NumberField *m_cost = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_cycle = nullptr;
    QToolButton *m_vesselMenu = nullptr;
    QCheckBox *m_hasRenewal = nullptr;
    QDateEdit *m_renewal = nullptr;
    ui::Label *m_notTracked = nullptr;
    QPlainTextEdit *m_mfaNotes = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    ui::PillButton *m_save = nullptr;
};
