#pragma once

#include <QWidget>

#include <functional>

class AuthPrimaryButton;
class DarkPasswordSheet;
class PasteableSecureField;
class QLabel;
class SupabaseClient;

// The sheet a reset link opens: a new password typed twice, sent once with the link's recovery
// token. At least 8 characters; any failure of the request shows one fixed text. "Done" and
// "Cancel" both run `onDone`.
class SetNewPasswordView : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 460;
    static constexpr int height = 460;

    // `sb` null: the shared cloud client.
    SetNewPasswordView(
        QString recoveryToken, std::function<void()> onDone, SupabaseClient *sb = nullptr, QWidget *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    bool success() const { return m_success; }
    QString errorMsg() const { return m_errorMsg; }
    AuthPrimaryButton *primaryButton() const { return m_primary; }
    void submit();

signals:
    void submissionFinished();

private:
    void refresh();

    QString m_recoveryToken;
    std::function<void()> m_onDone;
    SupabaseClient &m_sb;
    bool m_isLoading = false;
    bool m_success = false;
    QString m_errorMsg;
    DarkPasswordSheet *m_sheet;
    PasteableSecureField *m_newPwd;
    PasteableSecureField *m_confirm;
    QLabel *m_error;
    AuthPrimaryButton *m_primary;

    friend class NewPasswordSubmission;
};
