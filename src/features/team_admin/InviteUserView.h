#pragma once

#include "model/TeamRole.h"

#include <QDialog>

class AppViewModel;
class QLineEdit;
namespace ui {
class Label;
class PillButton;
class SegmentedControl;
} // namespace ui

// The invitation sheet: e-mail, optional name and role. Sending asks the store to invite (the
// server records the invitation and refuses callers who may not manage the team), then closes; a
// refused invitation keeps the sheet open with its message, the entries as typed.
class InviteUserView : public QDialog {
    Q_OBJECT
public:
    static inline const QString failureMessage
        = QStringLiteral("Couldn't send the invite. Check the email and try again.");

    explicit InviteUserView(AppViewModel &store, QWidget *parent = nullptr);

    QLineEdit *emailField() const { return m_email; }
    QLineEdit *nameField() const { return m_name; }
    ui::SegmentedControl *rolePicker() const { return m_role; }
    ui::PillButton *sendButton() const { return m_send; }
    ui::Label *errorLabel() const { return m_error; }
    ui::Label *roleDescription() const { return m_description; }
    bool isSending() const { return m_sending; }
    TeamRole role() const;
    void setRole(TeamRole role);

    void send();

signals:
    // An invitation ended: true when it was recorded (the sheet then closes).
    void sendFinished(bool invited);

private:
    void refresh();
    void finish(bool invited);

    AppViewModel &m_store;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_name = nullptr;
    ui::SegmentedControl *m_role = nullptr;
    ui::Label *m_description = nullptr;
    ui::Label *m_error = nullptr;
    ui::PillButton *m_send = nullptr;
    bool m_sending = false;
};
