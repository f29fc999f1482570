#include "features/auth/AuthView.h"

#include "app/ShellStyle.h"
#include "cloud/SupabaseClient.h"
#include "features/auth/AuthStyle.h"
#include "features/auth/ForgotPasswordView.h"
#include "features/auth/PasteableTextField.h"
#include "features/auth/SignInErrorText.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoroTask>

using namespace Qt::Literals::StringLiterals;

namespace {
QFrame *divider(double alpha, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: %1; border: none;"_s.arg(ShellStyle::css(ShellStyle::white(alpha))));
    return line;
}
} // namespace

// Runs one submission to its end. It holds the store and the client, not the sheet: closing the
// sheet does not stop it, and a sign-in that then succeeds still makes the application signed in.
class AuthSubmission {
public:
    static QCoro::Task<> run(
        QPointer<AuthView> view, AppViewModel &vm, SupabaseClient &sb, QString email, QString password, bool signUp)
    {
        std::exception_ptr failure;
        try {
            if (signUp)
                co_await sb.signUp(email, password);
            co_await sb.signIn(email, password);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (view) {
                view->setError(signInErrorText(failure));
                view->setLoading(false);
                emit view->submissionFinished();
            }
            co_return;
        }
        if (!sb.sessionStore().accessToken()) {
            if (view) {
                view->setError(u"Sign in failed — no token returned. Please try again."_s);
                view->setLoading(false);
                emit view->submissionFinished();
            }
            co_return;
        }
        finishSignIn(vm, sb);
        if (view) {
            view->setLoading(false);
            emit view->submissionFinished();
        }
    }

    static void finishSignIn(AppViewModel &vm, SupabaseClient &sb)
    {
        vm.setAuthenticated(true);
        vm.reloadForUser();
        vm.startPeriodicSync();
        sb.startAutoRefresh();
        // One full run, not awaited: the store hands it to the sync engine.
        vm.syncNow();
    }
};

AuthView::AuthView(AppViewModel &vm, bool allowSignUp, SupabaseClient *sb, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_allowSignUp(allowSignUp), m_sb(sb ? *sb : SupabaseClient::shared())
{
    setObjectName(u"authView"_s);
    setWindowTitle(u"Sign In"_s);
    setMinimumSize(500, 600);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *backdrop = new GradientBackground(AuthStyle::sheetTop(), AuthStyle::sheetBottom(), this);
    outer->addWidget(backdrop);

    auto *column = new QVBoxLayout(backdrop);
    column->setContentsMargins(40, 0, 40, 24);
    column->setSpacing(0);
    column->addStretch(1);

    // Title block.
    auto *title = new QVBoxLayout;
    title->setSpacing(12);
    QLabel *helm = ShellStyle::symbolLabel(u"helm"_s, 52, ShellStyle::white(0.85), backdrop, QFont::Thin);
    helm->setAlignment(Qt::AlignCenter);
    title->addWidget(helm);
    QFont brandFont = ShellStyle::font(14, QFont::Medium);
    brandFont.setFamily(u"DejaVu Sans Mono"_s);
    brandFont.setStyleHint(QFont::Monospace);
    brandFont.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    QLabel *brand = AuthStyle::label(u"CORVANTA"_s, 14, QFont::Medium, ShellStyle::white(0.5), backdrop);
    brand->setFont(brandFont);
    brand->setAlignment(Qt::AlignCenter);
    title->addWidget(brand);
    QLabel *name = AuthStyle::label(u"Derod Idazava"_s, 28, QFont::Light, ShellStyle::white(0.9), backdrop);
    name->setAlignment(Qt::AlignCenter);
    title->addWidget(name);
    column->addLayout(title);
    column->addSpacing(48);

    // The card.
    auto *card = new QFrame(backdrop);
    card->setObjectName(u"authCard"_s);
    card->setFixedWidth(380);
    card->setStyleSheet(u"QFrame#authCard { background: %1; border: 1px solid %2; border-radius: 14px; }"_s.arg(
        ShellStyle::css(ShellStyle::white(0.05)), ShellStyle::css(ShellStyle::white(0.10))));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(1, 1, 1, 1);
    cardLayout->setSpacing(0);

    auto *header = new QFrame(card);
    header->setObjectName(u"authHeader"_s);
    header->setStyleSheet(u"QFrame#authHeader { background: %1; border: none; border-top-left-radius: 13px; "
                          "border-top-right-radius: 13px; }"_s.arg(ShellStyle::css(ShellStyle::white(0.05))));
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    if (m_allowSignUp) {
        const auto makeTab = [&](const QString &text, bool signUp) {
            auto *tab = new QPushButton(text, header);
            tab->setObjectName(signUp ? u"signUpTab"_s : u"signInTab"_s);
            tab->setFlat(true);
            tab->setAutoDefault(false);
            tab->setCursor(Qt::PointingHandCursor);
            tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            connect(tab, &QPushButton::clicked, this, [this, signUp] { setSignUp(signUp); });
            headerLayout->addWidget(tab, 1);
            return tab;
        };
        m_signInTab = makeTab(u"Sign In"_s, false);
        m_signUpTab = makeTab(u"Sign Up"_s, true);
    } else {
        QLabel *fixed = AuthStyle::label(u"Sign In"_s, 15, QFont::DemiBold, ShellStyle::white(0.9), header);
        fixed->setObjectName(u"signInTitle"_s);
        fixed->setAlignment(Qt::AlignCenter);
        fixed->setContentsMargins(0, 14, 0, 14);
        headerLayout->addWidget(fixed, 1);
    }
    cardLayout->addWidget(header);
    cardLayout->addWidget(divider(0.1, card));

    auto *form = new QVBoxLayout;
    form->setContentsMargins(24, 24, 24, 24);
    form->setSpacing(16);
    m_email = new QLineEdit(card);
    m_email->setObjectName(u"emailField"_s);
    m_email->setPlaceholderText(u"Email address"_s);
    m_email->setFrame(false);
    m_email->setFont(ShellStyle::font(14));
    m_email->setStyleSheet(u"QLineEdit { background: transparent; border: none; padding: 0; color: white; }"_s);
    {
        QPalette p = m_email->palette();
        p.setColor(QPalette::PlaceholderText, ShellStyle::white(0.35));
        m_email->setPalette(p);
    }
    form->addWidget(AuthStyle::inputRow(u"envelope"_s, m_email, card));
    m_password = new PasteableSecureField(u"Password"_s, card);
    m_password->setObjectName(u"passwordField"_s);
    m_password->setDarkScheme(true);
    form->addWidget(AuthStyle::inputRow(u"lock"_s, m_password, card));
    m_confirm = new PasteableSecureField(u"Confirm password"_s, card);
    m_confirm->setObjectName(u"confirmField"_s);
    m_confirm->setDarkScheme(true);
    m_confirmRow = AuthStyle::inputRow(u"lock.fill"_s, m_confirm, card);
    form->addWidget(m_confirmRow);

    m_errorBox = new QFrame(card);
    m_errorBox->setObjectName(u"authErrorBox"_s);
    m_errorBox->setStyleSheet(u"QFrame#authErrorBox { background: rgba(255,59,48,0.10); border-radius: 8px; }"_s);
    auto *errorLayout = new QHBoxLayout(m_errorBox);
    errorLayout->setContentsMargins(10, 10, 10, 10);
    errorLayout->setSpacing(6);
    errorLayout->addWidget(
        ShellStyle::symbolLabel(u"exclamationmark.circle.fill"_s, 13, QColor(255, 59, 48), m_errorBox), 0,
        Qt::AlignTop);
    m_errorLabel = AuthStyle::label(QString(), 12, QFont::Normal, QColor(255, 59, 48, 230), m_errorBox);
    m_errorLabel->setObjectName(u"authErrorText"_s);
    m_errorLabel->setWordWrap(true);
    errorLayout->addWidget(m_errorLabel, 1);
    form->addWidget(m_errorBox);

    m_primary = new AuthPrimaryButton(u"Sign In"_s, card);
    m_primary->setObjectName(u"authPrimaryButton"_s);
    connect(m_primary, &QPushButton::clicked, this, &AuthView::submit);
    form->addWidget(m_primary);

    m_forgotLink = AuthStyle::plainButton(u"Forgot password?"_s, 12, ShellStyle::white(0.45), card, true);
    m_forgotLink->setObjectName(u"forgotPasswordLink"_s);
    connect(m_forgotLink, &QPushButton::clicked, this, &AuthView::openForgotPassword);
    form->addWidget(m_forgotLink, 0, Qt::AlignHCenter);
    cardLayout->addLayout(form);

    column->addWidget(card, 0, Qt::AlignHCenter);
    column->addStretch(1);
    QLabel *footer = AuthStyle::label(u"Your data is stored securely in the cloud and syncs across devices."_s, 11,
        QFont::Normal, ShellStyle::white(0.3), backdrop);
    footer->setAlignment(Qt::AlignCenter);
    footer->setWordWrap(true);
    column->addWidget(footer);

    // The close button lies over the top-leading corner.
    m_close = new QPushButton(ShellStyle::symbolGlyph(u"xmark.circle.fill"_s), backdrop);
    m_close->setObjectName(u"authCloseButton"_s);
    m_close->setToolTip(u"Close"_s);
    m_close->setFont(ShellStyle::symbolFont(22));
    m_close->setFlat(true);
    m_close->setAutoDefault(false);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(u"QPushButton { color: %1; background: transparent; border: none; padding: 0; }"_s.arg(
        ShellStyle::css(ShellStyle::white(0.4))));
    m_close->setFixedSize(26, 26);
    m_close->move(20, 20);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    for (QLineEdit *field : {m_email, static_cast<QLineEdit *>(m_password), static_cast<QLineEdit *>(m_confirm)})
        connect(field, &QLineEdit::textChanged, this, &AuthView::refresh);
    refresh();
}

void AuthView::setSignUp(bool signUp)
{
    if (!m_allowSignUp)
        return;
    m_isSignUp = signUp;
    refresh();
}

void AuthView::setLoading(bool loading)
{
    m_isLoading = loading;
    refresh();
}

void AuthView::setError(const QString &message)
{
    m_errorMsg = message;
    m_showError = true;
    refresh();
}

void AuthView::refresh()
{
    m_confirmRow->setVisible(m_isSignUp);
    m_forgotLink->setVisible(!m_isSignUp);
    m_errorBox->setVisible(m_showError);
    m_errorLabel->setText(m_errorMsg);
    m_primary->setText(m_isSignUp ? u"Create Account"_s : u"Sign In"_s);
    m_primary->setLoading(m_isLoading);
    m_primary->setEnabled(!m_isLoading && !m_email->text().isEmpty() && !m_password->text().isEmpty());
    const auto styleTab = [](QPushButton *tab, bool selected) {
        if (!tab)
            return;
        tab->setFont(ShellStyle::font(13, selected ? QFont::DemiBold : QFont::Normal));
        tab->setStyleSheet(u"QPushButton { color: %1; background: %2; border: none; padding: 12px 0; }"_s.arg(
            ShellStyle::css(selected ? QColor(Qt::white) : ShellStyle::white(0.45)),
            selected ? ShellStyle::css(ShellStyle::white(0.08)) : u"transparent"_s));
    };
    styleTab(m_signInTab, !m_isSignUp);
    styleTab(m_signUpTab, m_isSignUp);
}

void AuthView::submit()
{
    if (!m_primary->isEnabled())
        return;
    m_showError = false;
    m_isLoading = true;
    refresh();
    const QString email = m_email->text();
    const QString password = m_password->text();
    if (m_isSignUp) {
        const QString confirm = m_confirm->text();
        if (password.normalized(QString::NormalizationForm_C) != confirm.normalized(QString::NormalizationForm_C)) {
            setError(u"Passwords don't match."_s);
            setLoading(false);
            emit submissionFinished();
            return;
        }
        if (perceivedLength(password) < 6) {
            setError(u"Password must be at least 6 characters."_s);
            setLoading(false);
            emit submissionFinished();
            return;
        }
    }
    AuthSubmission::run(QPointer<AuthView>(this), m_vm, m_sb, email, password, m_isSignUp);
}

void AuthView::finishSignIn()
{
    AuthSubmission::finishSignIn(m_vm, m_sb);
}

void AuthView::openForgotPassword()
{
    if (m_forgot)
        return;
    m_forgot = new ForgotPasswordView(&m_sb, this);
    m_forgot->setAttribute(Qt::WA_DeleteOnClose);
    m_forgot->setWindowModality(Qt::WindowModal);
    m_forgot->open();
}
