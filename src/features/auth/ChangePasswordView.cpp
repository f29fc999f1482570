/*
 * Builds a form page and a success page, and runs the password change as a coroutine that can
 * outlive the sheet. submit checks the input and marks the view as loading, then
 * ChangePasswordSubmission::run talks to the cloud client and writes the outcome into the view's
 * private fields. refresh is the one place that turns m_isLoading, m_errorMsg and m_success into
 * visible state, so a change to them has to be followed by a call to it. The sheet does not close
 * itself: its buttons call m_dismiss.
 */
#include "features/auth/ChangePasswordView.h"

#include "app/ui/Divider.h"
#include "app/ui/FormRow.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Spinner.h"
#include "cloud/SupabaseClient.h"
#include "features/auth/PasteableTextField.h"
#include "features/auth/SignInErrorText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// A friend of the view that holds the coroutine outside the object: run is static and reaches the
// widget only through a QPointer, so the sheet can be deleted while a request is pending.
class ChangePasswordSubmission {
public:
    // The two passwords are taken by value so that the coroutine frame owns them across each
    // co_await; references to submit's locals would dangle once submit returns. sb is a plain
    // reference and has to outlive the run.
    static QCoro::Task<> run(QPointer<ChangePasswordView> view, SupabaseClient &sb, QString current, QString newPwd)
    {
        bool ok = true;
        try {
            // Both an e-mail and an access token are needed. If either is absent, the throw lands
            // in the catch below, so a missing session ends with the same text as a rejected
            // password.
            const std::optional<QString> email = sb.sessionStore().userEmail();
            if (!email || !sb.sessionStore().accessToken())
                throw SBError::notAuthenticated();
            // The current password proves who is at the keyboard; the sign-in renews this
            // user's own session and keeps them signed in.
            co_await sb.signIn(*email, current);
            // Reached only when the sign-in did not throw, so a wrong current password leaves the
            // stored one unchanged.
            co_await sb.changePassword(newPwd);
        } catch (...) {
            // Everything is caught here because submit drops the returned task, and no caller
            // awaits it to receive an exception.
            ok = false;
        }
        // The QPointer turns null when the widget is destroyed, which can happen during either
        // co_await. The change itself still stands; only the reporting is dropped.
        if (!view)
            co_return;
        if (ok)
            view->m_success = true;
        else
            view->m_errorMsg = u"Failed to change password. Check your current password and try again."_s;
        // Cleared before refresh, which reads it: after a failure with all three fields still
        // filled, the primary button becomes usable again for another try.
        view->m_isLoading = false;
        view->refresh();
        // Emitted last, so receivers see the final state and the view is not touched after their
        // slots have run.
        emit view->submissionFinished();
    }
};

using ui::ColorRole;
namespace Text = ui::Text;

namespace {
ui::PillButton *sheetButton(const QString &text, bool prominent, QWidget *parent)
{
    auto *button = prominent ? new ui::PillButton(text, ColorRole::accent, ui::Fill::solid, parent)
                             : new ui::PillButton(text, ColorRole::text, ui::Fill::bordered, parent);
    button->setTextStyle(Text::body.medium());
    button->setRadius(ui::Metrics::radiusControl);
    button->setPadding(14, 5);
    return button;
}
} // namespace

// dismiss has to hold a callable: Close, Done and Cancel invoke it untested, and an empty
// std::function throws when called.
ChangePasswordView::ChangePasswordView(std::function<void()> dismiss, SupabaseClient *sb, QWidget *parent)
    : QWidget(parent), m_dismiss(std::move(dismiss)), m_sb(sb ? *sb : SupabaseClient::shared())
{
    setObjectName(u"changePasswordView"_s);
    setFixedWidth(420);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QFrame(this);
    header->setObjectName(u"changePasswordHeader"_s);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(18, 18, 18, 18);
    headerLayout->setSpacing(8);
    headerLayout->addWidget(new ui::SymbolLabel(u"lock.rotation"_s, 15, ColorRole::accentText, header));
    headerLayout->addWidget(new ui::Label(u"Change Password"_s, Text::headline, ColorRole::text, header));
    headerLayout->addStretch(1);
    auto *close
        = new ui::PillButton(QString(), ui::Ink(ColorRole::secondaryText).withAlpha(0.6), ui::Fill::plain, header);
    close->setSymbol(u"xmark.circle.fill"_s, 17);
    close->setPadding(2, 2);
    close->setObjectName(u"closeButton"_s);
    close->setToolTip(u"Close"_s);
    connect(close, &QPushButton::clicked, this, [this] { m_dismiss(); });
    headerLayout->addWidget(close);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    auto *bodyHost = new QWidget(this);
    m_body = new QStackedLayout(bodyHost);
    auto *formPage = new QWidget(bodyHost);
    auto *form = new QVBoxLayout(formPage);
    form->setContentsMargins(20, 20, 20, 20);
    form->setSpacing(16);
    // Adds one labelled password row to the form and returns its input. It captures the
    // constructor's locals by reference, so it must not be kept beyond the constructor.
    const auto field = [&](const QString &label, const QString &name) {
        auto *box = new QVBoxLayout;
        box->setSpacing(4);
        box->addWidget(new ui::Label(label, Text::footnote.medium(), ColorRole::secondaryText, formPage));
        auto *input = new PasteableSecureField(QString(), formPage);
        input->setObjectName(name);
        auto *frame = new ui::FieldFrame(QString(), input, formPage);
        frame->setObjectName(u"passwordFrame"_s);
        frame->setRadius(ui::Metrics::radiusBadge);
        frame->setMargins(8, 6);
        box->addWidget(frame);
        form->addLayout(box);
        return input;
    };
    m_current = field(u"Current Password"_s, u"currentPasswordField"_s);
    m_newPwd = field(u"New Password"_s, u"newPasswordField"_s);
    m_confirm = field(u"Confirm New Password"_s, u"confirmPasswordField"_s);
    m_error = new ui::Label(QString(), Text::subheadline, ui::Tint::red, formPage);
    m_error->setObjectName(u"errorText"_s);
    m_error->setWordWrap(true);
    form->addWidget(m_error);
    // The first page added to a QStackedLayout becomes the current one, so the form shows until
    // refresh switches to the success page.
    m_body->addWidget(formPage);

    m_successPage = new QWidget(bodyHost);
    auto *success = new QVBoxLayout(m_successPage);
    success->setContentsMargins(40, 40, 40, 40);
    success->setSpacing(12);
    success->addWidget(new ui::SymbolLabel(u"checkmark.circle.fill"_s, 44, ui::Tint::green, m_successPage));
    auto *done
        = new ui::Label(u"Password changed successfully!"_s, Text::title3.medium(), ColorRole::text, m_successPage);
    done->setAlignment(Qt::AlignCenter);
    success->addWidget(done);
    QPushButton *doneButton = sheetButton(u"Done"_s, true, m_successPage);
    doneButton->setObjectName(u"doneButton"_s);
    connect(doneButton, &QPushButton::clicked, this, [this] { m_dismiss(); });
    success->addWidget(doneButton, 0, Qt::AlignHCenter);
    m_body->addWidget(m_successPage);
    column->addWidget(bodyHost);

    m_footer = new QWidget(this);
    auto *footerColumn = new QVBoxLayout(m_footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(0);
    footerColumn->addWidget(new ui::Divider(m_footer));
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(18, 18, 18, 18);
    QPushButton *cancel = sheetButton(u"Cancel"_s, false, m_footer);
    cancel->setObjectName(u"cancelButton"_s);
    connect(cancel, &QPushButton::clicked, this, [this] { m_dismiss(); });
    footer->addWidget(cancel);
    footer->addStretch(1);
    m_primary = sheetButton(QString(), true, m_footer);
    m_primary->setObjectName(u"primaryButton"_s);
    m_primary->setDefault(true);
    // The button has no text of its own; the spinner and a label sit in this layout instead, and
    // refresh takes the button's width from it.
    auto *primaryLayout = new QHBoxLayout(m_primary);
    primaryLayout->setContentsMargins(14, 0, 14, 0);
    primaryLayout->setSpacing(6);
    m_spinner = new ui::Spinner(11, ColorRole::onAccent, m_primary);
    primaryLayout->addWidget(m_spinner);
    auto *primaryText = new ui::Label(u"Change Password"_s, Text::body.medium(), ColorRole::onAccent, m_primary);
    primaryText->setAttribute(Qt::WA_TransparentForMouseEvents);
    primaryLayout->addWidget(primaryText);
    connect(m_primary, &QPushButton::clicked, this, &ChangePasswordView::submit);
    footer->addWidget(m_primary);
    footerColumn->addLayout(footer);
    column->addWidget(m_footer);

    // Each edit re-evaluates whether the primary button is enabled. An error message survives
    // typing, because refresh only displays m_errorMsg and the next accepted submit call replaces
    // it.
    for (PasteableSecureField *input : {m_current, m_newPwd, m_confirm})
        connect(input, &QLineEdit::textChanged, this, &ChangePasswordView::refresh);
    refresh();
}

void ChangePasswordView::refresh()
{
    m_error->setText(m_errorMsg);
    m_error->setVisible(!m_errorMsg.isEmpty());
    m_spinner->setVisible(m_isLoading);
    // Must follow the spinner's setVisible, since a layout leaves hidden widgets out of its size
    // hint. With a label 110 wide and a spinner 11 wide, the width is 14 + 110 + 14 = 138 when
    // idle and 14 + 11 + 6 + 110 + 14 = 155 while loading.
    m_primary->setFixedSize(m_primary->layout()->sizeHint().width(), 28);
    m_primary->setEnabled(
        !m_isLoading && !m_current->text().isEmpty() && !m_newPwd->text().isEmpty() && !m_confirm->text().isEmpty());
    // A one-way switch: nothing here clears m_success or brings the form back.
    if (m_success) {
        m_body->setCurrentWidget(m_successPage);
        m_footer->hide();
    }
}

void ChangePasswordView::submit()
{
    // The button's enabled state doubles as the guard for direct calls: while a submission is
    // loading or a field is empty, refresh has disabled it and the call does nothing.
    if (!m_primary->isEnabled())
        return;
    const QString newPwd = m_newPwd->text();
    // An empty result means the new password is acceptable. Assigning it straight to m_errorMsg
    // also wipes the message of an earlier attempt, so the success path need not clear it.
    m_errorMsg = newPasswordProblem(
        newPwd, m_confirm->text(), u"New passwords don't match."_s, u"New password must be at least 8 characters."_s);
    if (!m_errorMsg.isEmpty()) {
        refresh();
        return;
    }
    // Set before the coroutine starts, because run executes at once up to its first suspension.
    // Without a session it finishes inside the call and resets the flag; setting the flag
    // afterwards would leave the sheet loading for good.
    m_isLoading = true;
    refresh();
    ChangePasswordSubmission::run(QPointer<ChangePasswordView>(this), m_sb, m_current->text(), newPwd);
}
