/*
 * Builds the reset-link dialog and carries one request from button to result. submit marks the
 * dialog as loading and starts ForgotSubmission::run, which awaits the client and writes the
 * outcome back into the view's private state. refresh then redraws from that state, so a handler
 * changes the fields first and calls refresh afterwards.
 */
#include "features/auth/ForgotPasswordView.h"

#include "app/ui/FormRow.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "cloud/SupabaseClient.h"
#include "features/auth/AuthControls.h"
#include "features/auth/AuthPrimaryButton.h"
#include "features/auth/DarkPasswordSheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

class ForgotSubmission {
public:
    // A coroutine parameter lives in the coroutine's frame, so the pointer and the address are
    // taken by value and outlast submit; sb is a reference and must stay alive until the request
    // ends.
    static QCoro::Task<> run(QPointer<ForgotPasswordView> view, SupabaseClient &sb, QString email)
    {
        bool ok = true;
        try {
            co_await sb.sendPasswordReset(email);
        } catch (...) {
            ok = false;
        }
        // The dialog may be closed and deleted during the await. The QPointer is then null and the
        // result is dropped.
        if (!view)
            co_return;
        if (ok)
            view->m_sent = true;
        else
            view->m_errorMsg = u"Could not send reset email. Check the address and try again."_s;
        view->m_isLoading = false;
        view->refresh();
        // Emitted last, so a listener already finds the loading flag cleared and the result in
        // place.
        emit view->submissionFinished();
    }
};

ForgotPasswordView::ForgotPasswordView(SupabaseClient *sb, QWidget *parent)
    : QDialog(parent), m_sb(sb ? *sb : SupabaseClient::shared())
{
    setObjectName(u"forgotPasswordView"_s);
    setWindowTitle(u"Reset Password"_s);
    setFixedSize(460, 420);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_sheet = new DarkPasswordSheet(
        u"envelope.badge"_s, 0.8, u"Reset Password"_s, u"Enter your email and we'll send you a reset link"_s, 28, this);
    m_sheet->setFormWidth(380);
    outer->addWidget(m_sheet);

    QVBoxLayout *form = m_sheet->form();
    m_email = new QLineEdit;
    m_email->setObjectName(u"emailField"_s);
    m_email->setPlaceholderText(u"Email address"_s);
    ui::setTextStyle(m_email, ui::Text::callout);
    form->addWidget(authInputRow(u"envelope"_s, m_email));
    m_error = new ui::Label(QString(), ui::Text::subheadline, ui::Tint::red);
    m_error->setObjectName(u"errorText"_s);
    m_error->setWordWrap(true);
    form->addWidget(m_error);
    m_primary = new AuthPrimaryButton(u"Send Reset Link"_s);
    m_primary->setObjectName(u"primaryButton"_s);
    connect(m_primary, &QPushButton::clicked, this, &ForgotPasswordView::submit);
    form->addWidget(m_primary);
    QPushButton *cancel = authTextButton(u"Cancel"_s, ui::Text::body);
    cancel->setObjectName(u"cancelButton"_s);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    form->addWidget(cancel, 0, Qt::AlignHCenter);
    form->addStretch(1);

    m_sheet->setSuccessPage(u"Reset link sent!"_s, QString());
    connect(m_sheet->doneButton(), &QPushButton::clicked, this, &QDialog::accept);
    connect(m_email, &QLineEdit::textChanged, this, &ForgotPasswordView::refresh);
    // Comes after all widgets exist, since refresh uses the error label, the button, the field and
    // the sheet.
    refresh();
}

void ForgotPasswordView::refresh()
{
    m_error->setText(m_errorMsg);
    m_error->setVisible(!m_errorMsg.isEmpty());
    m_primary->setLoading(m_isLoading);
    m_primary->setEnabled(!m_isLoading && !m_email->text().isEmpty());
    if (m_sent) {
        m_sheet->successText()->setText(
            u"Check your email at "_s + m_email->text() + u" and follow the link to reset your password."_s);
        m_sheet->showSuccess();
    }
}

void ForgotPasswordView::submit()
{
    // submit is public, so it can be called without a click; the button's state, kept by refresh,
    // rules out an empty address and a second request during loading.
    if (!m_primary->isEnabled())
        return;
    // Set before run starts: run clears the flag itself, and setting it afterwards could leave the
    // dialog loading for good.
    m_isLoading = true;
    m_errorMsg.clear();
    refresh();
    ForgotSubmission::run(QPointer<ForgotPasswordView>(this), m_sb, m_email->text());
}
