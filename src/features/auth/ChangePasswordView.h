#pragma once

#include <QWidget>

#include <functional>

class PasteableSecureField;
class QLabel;
class QPushButton;
class QStackedLayout;
class QWidget;
class SupabaseClient;

// The change-password sheet of a signed-in user: the current password, then the new one twice
// (at least 8 characters). The current password is checked with a password sign-in for the
// signed-in e-mail before anything changes; the sheet never signs the user out. Any failure shows
// one fixed text.
class ChangePasswordView : public QWidget {
    Q_OBJECT
public:
    // `dismiss` closes the sheet; `sb` null: the shared cloud client.
    explicit ChangePasswordView(std::function<void()> dismiss, SupabaseClient *sb = nullptr, QWidget *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    bool success() const { return m_success; }
    QString errorMsg() const { return m_errorMsg; }
    QPushButton *primaryButton() const { return m_primary; }
    void submit();

signals:
    void submissionFinished();

private:
    void refresh();

    std::function<void()> m_dismiss;
    SupabaseClient &m_sb;
    bool m_isLoading = false;
    bool m_success = false;
    QString m_errorMsg;
    PasteableSecureField *m_current;
    PasteableSecureField *m_newPwd;
    PasteableSecureField *m_confirm;
    QLabel *m_error;
    QPushButton *m_primary;
    QWidget *m_spinner;
    QStackedLayout *m_body;
    QWidget *m_successPage;
    QWidget *m_footer;

    friend class ChangePasswordSubmission;
};
