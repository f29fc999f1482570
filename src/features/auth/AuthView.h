#pragma once

#include "features/auth/ForgotPasswordView.h"

#include <QDialog>
#include <QPointer>

class AppViewModel;
class AuthPrimaryButton;
class PasteableSecureField;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class SupabaseClient;

// The sign-in sheet: e-mail and password against the cloud account and, when its presenter allows
// it, the sign-up mode with a confirmation field. A successful submission leaves the cloud client
// holding the session and makes the application signed in (store reloaded for the user, periodic
// sync, token refresh, one full sync). It never closes itself after signing in: the presenter
// does, once the store says signed in. Closing it does not cancel a submission under way.
class AuthView : public QDialog {
    Q_OBJECT
public:
    // `sb` null: the shared cloud client.
    AuthView(AppViewModel &vm, bool allowSignUp, SupabaseClient *sb = nullptr, QWidget *parent = nullptr);

    bool allowSignUp() const { return m_allowSignUp; }
    bool isSignUp() const { return m_isSignUp; }
    void setSignUp(bool signUp);
    bool isLoading() const { return m_isLoading; }
    bool showError() const { return m_showError; }
    QString errorMsg() const { return m_errorMsg; }
    ForgotPasswordView *forgotPasswordSheet() const { return m_forgot; }

    // The primary button's action: starts the submission and returns at once.
    void submit();

signals:
    // A submission ended (with or without success).
    void submissionFinished();

private:
    void setLoading(bool loading);
    void setError(const QString &message);
    void refresh();
    void openForgotPassword();
    void finishSignIn();

    AppViewModel &m_vm;
    bool m_allowSignUp;
    SupabaseClient &m_sb;
    bool m_isSignUp = false;
    bool m_isLoading = false;
    QString m_errorMsg;
    bool m_showError = false;

    QLineEdit *m_email;
    PasteableSecureField *m_password;
    PasteableSecureField *m_confirm;
    QWidget *m_confirmRow;
    QWidget *m_errorBox;
    QLabel *m_errorLabel;
    AuthPrimaryButton *m_primary;
    QPushButton *m_forgotLink;
    QPushButton *m_signInTab = nullptr;
    QPushButton *m_signUpTab = nullptr;
    QPushButton *m_close;
    QPointer<ForgotPasswordView> m_forgot;

    friend class AuthSubmission;
};
