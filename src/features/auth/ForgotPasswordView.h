#pragma once

#include <QDialog>

class AuthPrimaryButton;
class DarkPasswordSheet;
class QLabel;
class QLineEdit;
class QPushButton;
class SupabaseClient;

// The forgotten-password sheet: asks the authentication service to e-mail a reset link to the
// typed address (sent exactly as typed). Any failure shows one fixed text; the server's own
// words are never shown.
class ForgotPasswordView : public QDialog {
    Q_OBJECT
public:
    // `sb` null: the shared cloud client.
    explicit ForgotPasswordView(SupabaseClient *sb = nullptr, QWidget *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    bool sent() const { return m_sent; }
    QString errorMsg() const { return m_errorMsg; }
    void submit();

signals:
    void submissionFinished();

private:
    void refresh();

    SupabaseClient &m_sb;
    bool m_isLoading = false;
    bool m_sent = false;
    QString m_errorMsg;
    DarkPasswordSheet *m_sheet;
    QLineEdit *m_email;
    QLabel *m_error;
    AuthPrimaryButton *m_primary;

    friend class ForgotSubmission;
};
