#include "features/auth/SetNewPasswordView.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "cloud/SupabaseClient.h"
#include "features/auth/AuthControls.h"
#include "features/auth/AuthPrimaryButton.h"
#include "features/auth/DarkPasswordSheet.h"
#include "features/auth/PasteableTextField.h"
#include "features/auth/SignInErrorText.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

class NewPasswordSubmission {
public:
    static QCoro::Task<> run(QPointer<SetNewPasswordView> view, SupabaseClient &sb, QString token, QString password)
    {
        bool ok = true;
        try {
            co_await sb.updatePassword(token, password);
        } catch (...) {
            ok = false;
        }
        if (!view)
            co_return;
        if (ok)
            view->m_success = true;
        else
            view->m_errorMsg = u"Could not update password. The reset link may have expired — request a new one."_s;
        view->m_isLoading = false;
        view->refresh();
        emit view->submissionFinished();
    }
};

SetNewPasswordView::SetNewPasswordView(
    QString recoveryToken, std::function<void()> onDone, SupabaseClient *sb, QWidget *parent)
    : QWidget(parent), m_recoveryToken(std::move(recoveryToken)), m_onDone(std::move(onDone)),
      m_sb(sb ? *sb : SupabaseClient::shared())
{
    setObjectName(u"setNewPasswordView"_s);
    setFixedSize(width, height);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_sheet = new DarkPasswordSheet(u"lock.rotation"_s, 0.85, u"Set a New Password"_s,
        u"Choose a new password for your Corvanta account."_s, 26, this);
    outer->addWidget(m_sheet);

    QVBoxLayout *form = m_sheet->form();
    m_newPwd = new PasteableSecureField(u"New password"_s);
    m_newPwd->setObjectName(u"newPasswordField"_s);
    m_newPwd->setDarkScheme(true);
    form->addWidget(authInputRow(u"lock"_s, m_newPwd));
    m_confirm = new PasteableSecureField(u"Confirm new password"_s);
    m_confirm->setObjectName(u"confirmField"_s);
    m_confirm->setDarkScheme(true);
    form->addWidget(authInputRow(u"lock"_s, m_confirm));
    m_error = new ui::Label(QString(), ui::Text::subheadline, ui::Tint::red);
    m_error->setObjectName(u"errorText"_s);
    m_error->setWordWrap(true);
    form->addWidget(m_error);
    m_primary = new AuthPrimaryButton(u"Update Password"_s);
    m_primary->setObjectName(u"primaryButton"_s);
    connect(m_primary, &QPushButton::clicked, this, &SetNewPasswordView::submit);
    form->addWidget(m_primary);
    QPushButton *cancel = authTextButton(u"Cancel"_s, ui::Text::body);
    cancel->setObjectName(u"cancelButton"_s);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_onDone)
            m_onDone();
    });
    form->addWidget(cancel, 0, Qt::AlignHCenter);
    form->addStretch(1);

    m_sheet->setSuccessPage(u"Password updated!"_s, u"You can now sign in with your new password."_s);
    connect(m_sheet->doneButton(), &QPushButton::clicked, this, [this] {
        if (m_onDone)
            m_onDone();
    });
    connect(m_newPwd, &QLineEdit::textChanged, this, &SetNewPasswordView::refresh);
    connect(m_confirm, &QLineEdit::textChanged, this, &SetNewPasswordView::refresh);
    refresh();
}

void SetNewPasswordView::refresh()
{
    m_error->setText(m_errorMsg);
    m_error->setVisible(!m_errorMsg.isEmpty());
    m_primary->setLoading(m_isLoading);
    m_primary->setEnabled(!m_isLoading && !m_newPwd->text().isEmpty() && !m_confirm->text().isEmpty());
    if (m_success)
        m_sheet->showSuccess();
}

void SetNewPasswordView::submit()
{
    if (!m_primary->isEnabled())
        return;
    const QString password = m_newPwd->text();
    m_errorMsg = newPasswordProblem(
        password, m_confirm->text(), u"Passwords don't match."_s, u"Password must be at least 8 characters."_s);
    if (!m_errorMsg.isEmpty()) {
        refresh();
        return;
    }
    m_isLoading = true;
    refresh();
    NewPasswordSubmission::run(QPointer<SetNewPasswordView>(this), m_sb, m_recoveryToken, password);
}
