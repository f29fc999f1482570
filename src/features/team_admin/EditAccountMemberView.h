#pragma once

#include "model/AccountMember.h"

#include <QDialog>
#include <QMap>

#include <optional>

class AppViewModel;
class QCheckBox;
class QLineEdit;
namespace ui {
class Label;
class PillButton;
class SegmentedControl;
} // namespace ui

// The member editor: name, role, whether the member may sign in and per-module overrides that
// narrow the role. Saving waits for the server: the sheet closes when the member was written and
// stays open with the server's reason when it was refused. The fields it does not edit (the
// owner mark, the linked user, the invited address, the "Admin" module's override) go back as
// they were.
class EditAccountMemberView : public QDialog {
    Q_OBJECT
public:
    // Every module but "Admin", in the keys' order.
    static const QList<AppTabPermissionKey> &overridableKeys();

    // `roleEditable` false keeps the role picker disabled (one's own card).
    EditAccountMemberView(
        AppViewModel &store, const AccountMember &member, bool roleEditable, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    ui::SegmentedControl *rolePicker() const { return m_role; }
    QCheckBox *activeBox() const { return m_active; }
    ui::SegmentedControl *overridePicker(AppTabPermissionKey key) const { return m_overridePickers.value(key); }
    ui::Label *emailLabel() const { return m_email; }
    ui::Label *errorLabel() const { return m_error; }
    ui::PillButton *saveButton() const { return m_save; }
    bool isSaving() const { return m_saving; }

    void setRole(TeamRole role);
    void setOverride(AppTabPermissionKey key, ModuleAccess access);
    // The member as it opened, with the sheet's fields.
    AccountMember edited() const;
    // What a save sends: the fields changed in the sheet, laid over the member as the account's
    // list holds it now; none when the member has left the list meanwhile.
    std::optional<AccountMember> toSave() const;
    // Sends toSave(); a member who has left the list closes the sheet and nothing is sent (the
    // update would add the membership again).
    void save();

signals:
    void saveFinished(bool saved);

private:
    void finish(bool saved, const QString &error);

    AppViewModel &m_store;
    AccountMember m_member;
    QMap<AppTabPermissionKey, ModuleAccess> m_overrides;
    QLineEdit *m_name = nullptr;
    ui::SegmentedControl *m_role = nullptr;
    QCheckBox *m_active = nullptr;
    QMap<AppTabPermissionKey, ui::SegmentedControl *> m_overridePickers;
    ui::Label *m_email = nullptr;
    ui::Label *m_error = nullptr;
    ui::PillButton *m_save = nullptr;
    bool m_saving = false;
};
