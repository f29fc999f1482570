#include "features/auth/ChangePasswordView.h"

#include "app/ShellStyle.h"
#include "cloud/SupabaseClient.h"
#include "features/auth/AuthStyle.h"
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

class ChangePasswordSubmission {
public:
    static QCoro::Task<> run(QPointer<ChangePasswordView> view, SupabaseClient &sb, QString current, QString newPwd)
    {
        bool ok = true;
        try {
            const std::optional<QString> email = sb.sessionStore().userEmail();
            if (!email || !sb.sessionStore().accessToken())
                throw SBError::notAuthenticated();
            // The current password proves who is at the keyboard; the sign-in renews this
            // user's own session and keeps them signed in.
            co_await sb.signIn(*email, current);
            co_await sb.changePassword(newPwd);
        } catch (...) {
            ok = false;
        }
        if (!view)
            co_return;
        if (ok)
            view->m_success = true;
        else
            view->m_errorMsg = u"Failed to change password. Check your current password and try again."_s;
        view->m_isLoading = false;
        view->refresh();
        emit view->submissionFinished();
    }
};

namespace {
QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(u"color: rgba(128,128,128,0.3);"_s);
    return line;
}
} // namespace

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
    headerLayout->addWidget(ShellStyle::symbolLabel(u"lock.rotation"_s, 15, ShellStyle::accent(), header));
    auto *title = new QLabel(u"Change Password"_s, header);
    title->setFont(ShellStyle::font(15, QFont::DemiBold));
    headerLayout->addWidget(title);
    headerLayout->addStretch(1);
    auto *close = new QPushButton(ShellStyle::symbolGlyph(u"xmark.circle.fill"_s), header);
    close->setObjectName(u"closeButton"_s);
    close->setFont(ShellStyle::symbolFont(17));
    close->setFlat(true);
    close->setAutoDefault(false);
    close->setStyleSheet(u"QPushButton { color: rgba(128,128,128,0.6); background: transparent; border: none; }"_s);
    connect(close, &QPushButton::clicked, this, [this] { m_dismiss(); });
    headerLayout->addWidget(close);
    column->addWidget(header);
    column->addWidget(rule(this));

    auto *bodyHost = new QWidget(this);
    m_body = new QStackedLayout(bodyHost);
    auto *formPage = new QWidget(bodyHost);
    auto *form = new QVBoxLayout(formPage);
    form->setContentsMargins(20, 20, 20, 20);
    form->setSpacing(16);
    const auto field = [&](const QString &label, const QString &name) {
        auto *box = new QVBoxLayout;
        box->setSpacing(4);
        auto *caption = new QLabel(label, formPage);
        caption->setFont(ShellStyle::font(11, QFont::Medium));
        caption->setStyleSheet(u"color: %1;"_s.arg(ShellStyle::css(ShellStyle::secondary(this))));
        box->addWidget(caption);
        auto *frame = new QFrame(formPage);
        frame->setObjectName(u"passwordFrame"_s);
        frame->setStyleSheet(u"QFrame#passwordFrame { background: palette(base); border: 0.5px solid "
                             "rgba(128,128,128,0.3); border-radius: 5px; }"_s);
        auto *frameLayout = new QHBoxLayout(frame);
        frameLayout->setContentsMargins(8, 6, 8, 6);
        auto *input = new PasteableSecureField(QString(), frame);
        input->setObjectName(name);
        frameLayout->addWidget(input);
        box->addWidget(frame);
        form->addLayout(box);
        return input;
    };
    m_current = field(u"Current Password"_s, u"currentPasswordField"_s);
    m_newPwd = field(u"New Password"_s, u"newPasswordField"_s);
    m_confirm = field(u"Confirm New Password"_s, u"confirmPasswordField"_s);
    m_error = new QLabel(formPage);
    m_error->setObjectName(u"errorText"_s);
    m_error->setFont(ShellStyle::font(12));
    m_error->setStyleSheet(u"color: rgb(255,59,48);"_s);
    m_error->setWordWrap(true);
    form->addWidget(m_error);
    m_body->addWidget(formPage);

    m_successPage = new QWidget(bodyHost);
    auto *success = new QVBoxLayout(m_successPage);
    success->setContentsMargins(40, 40, 40, 40);
    success->setSpacing(12);
    QLabel *check = ShellStyle::symbolLabel(u"checkmark.circle.fill"_s, 44, QColor(52, 199, 89), m_successPage);
    check->setAlignment(Qt::AlignCenter);
    success->addWidget(check);
    auto *done = new QLabel(u"Password changed successfully!"_s, m_successPage);
    done->setFont(ShellStyle::font(16, QFont::Medium));
    done->setAlignment(Qt::AlignCenter);
    success->addWidget(done);
    QPushButton *doneButton = AuthStyle::prominentButton(u"Done"_s, m_successPage);
    doneButton->setObjectName(u"doneButton"_s);
    connect(doneButton, &QPushButton::clicked, this, [this] { m_dismiss(); });
    success->addWidget(doneButton, 0, Qt::AlignHCenter);
    m_body->addWidget(m_successPage);
    column->addWidget(bodyHost);

    m_footer = new QWidget(this);
    auto *footerColumn = new QVBoxLayout(m_footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(0);
    footerColumn->addWidget(rule(m_footer));
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(18, 18, 18, 18);
    auto *cancel = new QPushButton(u"Cancel"_s, m_footer);
    cancel->setObjectName(u"cancelButton"_s);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { m_dismiss(); });
    footer->addWidget(cancel);
    footer->addStretch(1);
    m_primary = AuthStyle::prominentButton(QString(), m_footer);
    m_primary->setObjectName(u"primaryButton"_s);
    m_primary->setDefault(true);
    auto *primaryLayout = new QHBoxLayout(m_primary);
    primaryLayout->setContentsMargins(14, 0, 14, 0);
    primaryLayout->setSpacing(6);
    m_spinner = new BusySpinner(11, Qt::white, m_primary);
    primaryLayout->addWidget(m_spinner);
    auto *primaryText = new QLabel(u"Change Password"_s, m_primary);
    primaryText->setFont(ShellStyle::font(13, QFont::Medium));
    primaryText->setStyleSheet(u"color: white; background: transparent;"_s);
    primaryText->setAttribute(Qt::WA_TransparentForMouseEvents);
    primaryLayout->addWidget(primaryText);
    connect(m_primary, &QPushButton::clicked, this, &ChangePasswordView::submit);
    footer->addWidget(m_primary);
    footerColumn->addLayout(footer);
    column->addWidget(m_footer);

    for (PasteableSecureField *input : {m_current, m_newPwd, m_confirm})
        connect(input, &QLineEdit::textChanged, this, &ChangePasswordView::refresh);
    refresh();
}

void ChangePasswordView::refresh()
{
    m_error->setText(m_errorMsg);
    m_error->setVisible(!m_errorMsg.isEmpty());
    m_spinner->setVisible(m_isLoading);
    m_primary->setFixedSize(m_primary->layout()->sizeHint().width(), 28);
    m_primary->setEnabled(
        !m_isLoading && !m_current->text().isEmpty() && !m_newPwd->text().isEmpty() && !m_confirm->text().isEmpty());
    if (m_success) {
        m_body->setCurrentWidget(m_successPage);
        m_footer->hide();
    }
}

void ChangePasswordView::submit()
{
    if (!m_primary->isEnabled())
        return;
    m_errorMsg.clear();
    const QString newPwd = m_newPwd->text();
    if (newPwd != m_confirm->text())
        m_errorMsg = u"New passwords don't match."_s;
    else if (perceivedLength(newPwd) < 8)
        m_errorMsg = u"New password must be at least 8 characters."_s;
    if (!m_errorMsg.isEmpty()) {
        refresh();
        return;
    }
    m_isLoading = true;
    refresh();
    ChangePasswordSubmission::run(QPointer<ChangePasswordView>(this), m_sb, m_current->text(), newPwd);
}
