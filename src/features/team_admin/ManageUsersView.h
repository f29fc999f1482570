#pragma once

#include "model/AccountMember.h"

#include <QDialog>

class AppViewModel;
class QListView;
class QMessageBox;
class TeamMembersModel;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The team sheet: the account's owner first, then every other active member with role, state
// badges and custom rule count; edit and remove for those who may manage the team (never on the
// owner, no remove on one's own card), and "Invite User". It reads and changes the members only
// through the store; each opening refreshes them from the cloud.
class ManageUsersView : public QDialog {
    Q_OBJECT
public:
    explicit ManageUsersView(AppViewModel &store, QWidget *parent = nullptr);

    QListView *list() const { return m_list; }
    TeamMembersModel *model() const { return m_model; }
    ui::PillButton *inviteButton() const { return m_invite; }
    ui::Label *errorLabel() const { return m_error; }

    // The card actions, as the card's buttons run them (ignored when the card does not offer them).
    void edit(const QUuid &memberID);
    QMessageBox *askToRemove(const QUuid &memberID);
    void remove(const QUuid &memberID);
    void invite();

    static QString removeMessage(const AccountMember &member);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    AppViewModel &m_store;
    TeamMembersModel *m_model = nullptr;
    QListView *m_list = nullptr;
    ui::PillButton *m_invite = nullptr;
    ui::Label *m_error = nullptr;
};
