/*
 * Builds the sign-in dialog and carries a submission from the form to a signed-in application. The
 * form's state is a few members (mode, loading, error); the setters change them and call
 * refresh(), which derives visibility, texts and the enabled state. submit() checks the input and
 * starts AuthSubmission::run, a coroutine apart from the dialog that reports back only while the
 * dialog still exists. submissionFinished is emitted at the end of an attempt, once loading is
 * off.
 */
#include "features/auth/AuthView.h"

#include "app/ui/Backdrop.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/FormRow.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Spinner.h"
#include "cloud/SupabaseClient.h"
#include "features/auth/AuthControls.h"
#include "features/auth/AuthPrimaryButton.h"
#include "features/auth/ForgotPasswordView.h"
#include "features/auth/PasteableTextField.h"
#include "features/auth/SignInErrorText.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoroTask>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {
QFrame *divider(double alpha, QWidget *parent)
{
    auto *line = new ui::Divider(parent);
    line->setInk(ui::Ink(ColorRole::onBrand).withAlpha(alpha));
    return line;
}

// The card's tab band: white at 5 % with the card's rounded top corners.
class CardHeader : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The card is 380 wide with 1-pixel margins, so the band is 378 wide and its radius 13 is the
    // card's 14 less that margin. The path runs up from the square bottom corner to (0, 13),
    // curves to (13, 0), goes along to (365, 0) and curves to (378, 13).
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        constexpr double radius = 13;
        QPainterPath path;
        path.moveTo(r.bottomLeft());
        path.lineTo(r.left(), r.top() + radius);
        path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
        path.lineTo(r.right() - radius, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
        path.lineTo(r.bottomRight());
        path.closeSubpath();
        painter.fillPath(path, ui::Ink(ColorRole::onBrand).withAlpha(0.05).in(ui::Theme::of(this)));
    }
};
} // namespace

// Runs one submission to its end. It holds the store and the client, not the sheet: closing the
// sheet does not stop it, and a sign-in that then succeeds still makes the application signed in.
class AuthSubmission {
public:
    // The texts are copies, so nothing is read from the dialog; vm and sb are references and must
    // outlive the run. view reads null once the dialog is gone, hence the test before each report.
    static QCoro::Task<> run(
        QPointer<AuthView> view, AppViewModel &vm, SupabaseClient &sb, QString email, QString password, bool signUp)
    {
        std::exception_ptr failure;
        try {
            // A new account is signed in straight away with the same credentials. If signUp
            // throws, signIn is not tried.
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
        // A signIn that returns without throwing is not enough: with no access token in the
        // session the attempt counts as failed and finishSignIn is not reached.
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
        // The view model is marked signed in and reloaded for the user before syncing is started,
        // so the sync calls come after the switch of user.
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
    // 500 less the two 40-pixel side margins leaves 420, enough for the 380-pixel card.
    setMinimumSize(500, 600);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *backdrop = new ui::Backdrop(ColorRole::brandBackdropTop, ColorRole::brandBackdropBottom, Qt::Vertical, this);
    outer->addWidget(backdrop);

    auto *column = new QVBoxLayout(backdrop);
    column->setContentsMargins(40, 0, 40, 24);
    column->setSpacing(0);
    // This stretch and the equal one after the card share the spare height, which keeps title and
    // card together in the middle.
    column->addStretch(1);

    // Title block.
    auto *title = new QVBoxLayout;
    title->setSpacing(12);
    title->addWidget(new ui::SymbolLabel(u"helm"_s, 52, ui::Ink(ColorRole::onBrand).withAlpha(0.85), backdrop));
    // The brand line is set in a monospaced design, apart from the interface font.
    QFont brandFont(u"DejaVu Sans Mono"_s);
    brandFont.setStyleHint(QFont::Monospace);
    brandFont.setPixelSize(14);
    brandFont.setWeight(QFont::Medium);
    brandFont.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    auto *brand = new ui::Label(u"CORVANTA"_s, Text::callout.medium(), ColorRole::onBrandTertiary, backdrop);
    brand->setCustomFont(brandFont);
    brand->setAlignment(Qt::AlignCenter);
    title->addWidget(brand);
    auto *name = new ui::Label(u"Yacht Management"_s, Text::count.light(), ColorRole::onBrand, backdrop);
    name->setAlignment(Qt::AlignCenter);
    title->addWidget(name);
    column->addLayout(title);
    column->addSpacing(48);

    // The card.
    auto *card = new ui::Card(backdrop);
    card->setObjectName(u"authCard"_s);
    card->setFixedWidth(380);
    card->setFill(ui::Ink(ColorRole::onBrand).withAlpha(0.05));
    card->setOutline(ui::Ink(ColorRole::onBrand).withAlpha(0.10), 1);
    card->setRadius(14);
    auto *cardLayout = new QVBoxLayout(card);
    // One pixel on each side keeps the header band off the card's outline.
    cardLayout->setContentsMargins(1, 1, 1, 1);
    cardLayout->setSpacing(0);

    auto *header = new CardHeader(card);
    header->setObjectName(u"authHeader"_s);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    // Without sign-up no tabs are made and the header is a fixed title; refresh() skips tabs that
    // are null.
    if (m_allowSignUp) {
        const auto makeTab = [&](const QString &text, bool signUp) {
            auto *tab = new ui::PillButton(text, ColorRole::onBrandTertiary, ui::Fill::plain, header);
            tab->setObjectName(signUp ? u"signUpTab"_s : u"signInTab"_s);
            tab->setTextStyle(Text::body);
            tab->setRadius(0);
            tab->setPadding(0, 12);
            tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            connect(tab, &QPushButton::clicked, this, [this, signUp] { setSignUp(signUp); });
            headerLayout->addWidget(tab, 1);
            return tab;
        };
        m_signInTab = makeTab(u"Sign In"_s, false);
        m_signUpTab = makeTab(u"Sign Up"_s, true);
    } else {
        auto *fixed = new ui::Label(u"Sign In"_s, Text::headline, ColorRole::onBrand, header);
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
    ui::setTextStyle(m_email, Text::callout);
    form->addWidget(authInputRow(u"envelope"_s, m_email, card));
    m_password = new PasteableSecureField(u"Password"_s, card);
    m_password->setObjectName(u"passwordField"_s);
    m_password->setDarkScheme(true);
    form->addWidget(authInputRow(u"lock"_s, m_password, card));
    m_confirm = new PasteableSecureField(u"Confirm password"_s, card);
    m_confirm->setObjectName(u"confirmField"_s);
    m_confirm->setDarkScheme(true);
    // The row is kept as well as the field, since refresh() has to hide the frame and symbol along
    // with it.
    m_confirmRow = authInputRow(u"lock.fill"_s, m_confirm, card);
    form->addWidget(m_confirmRow);

    auto *errorBox = new ui::Card(card);
    errorBox->setFill(ui::Ink(ui::Tint::red).withAlpha(0.10));
    errorBox->setOutline(std::nullopt);
    errorBox->setRadius(ui::Metrics::radiusCard);
    m_errorBox = errorBox;
    m_errorBox->setObjectName(u"authErrorBox"_s);
    auto *errorLayout = new QHBoxLayout(m_errorBox);
    errorLayout->setContentsMargins(10, 10, 10, 10);
    errorLayout->setSpacing(6);
    errorLayout->addWidget(
        new ui::SymbolLabel(u"exclamationmark.circle.fill"_s, 13, ui::Tint::red, m_errorBox), 0, Qt::AlignTop);
    m_errorLabel = new ui::Label(QString(), Text::subheadline, ui::Tint::red, m_errorBox);
    m_errorLabel->setObjectName(u"authErrorText"_s);
    m_errorLabel->setWordWrap(true);
    errorLayout->addWidget(m_errorLabel, 1);
    form->addWidget(m_errorBox);

    m_primary = new AuthPrimaryButton(u"Sign In"_s, card);
    m_primary->setObjectName(u"authPrimaryButton"_s);
    connect(m_primary, &QPushButton::clicked, this, &AuthView::submit);
    form->addWidget(m_primary);

    m_forgotLink = authTextButton(u"Forgot password?"_s, Text::subheadline, card, true);
    m_forgotLink->setObjectName(u"forgotPasswordLink"_s);
    connect(m_forgotLink, &QPushButton::clicked, this, &AuthView::openForgotPassword);
    form->addWidget(m_forgotLink, 0, Qt::AlignHCenter);
    cardLayout->addLayout(form);

    column->addWidget(card, 0, Qt::AlignHCenter);
    column->addStretch(1);
    auto *footer = new ui::Label(u"Your data is stored securely in the cloud and syncs across devices."_s,
        Text::footnote, ColorRole::onBrandTertiary, backdrop);
    footer->setAlignment(Qt::AlignCenter);
    footer->setWordWrap(true);
    column->addWidget(footer);

    // The close button lies over the top-leading corner.
    auto *close = new ui::PillButton(QString(), ui::Ink(ColorRole::onBrand).withAlpha(0.4), ui::Fill::plain, backdrop);
    close->setSymbol(u"xmark.circle.fill"_s, 22);
    close->setPadding(0, 0);
    m_close = close;
    m_close->setObjectName(u"authCloseButton"_s);
    m_close->setToolTip(u"Close"_s);
    m_close->setFixedSize(26, 26);
    // Placed by hand rather than by the layout, and created after the backdrop's other children,
    // so it stacks above them.
    m_close->move(20, 20);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // Connected only once the widgets exist, as refresh() uses them. The casts give the list one
    // element type.
    for (QLineEdit *field : {m_email, static_cast<QLineEdit *>(m_password), static_cast<QLineEdit *>(m_confirm)})
        connect(field, &QLineEdit::textChanged, this, &AuthView::refresh);
    // Sets the starting state: while the fields are empty the primary button is disabled.
    refresh();
}

void AuthView::setSignUp(bool signUp)
{
    // Keeps a dialog built without sign-up from being switched to it by code.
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

// Leaves loading as it is, so a failed attempt calls setLoading(false) afterwards to unlock the
// button.
void AuthView::setError(const QString &message)
{
    m_errorMsg = message;
    m_showError = true;
    refresh();
}

// Recomputes the widgets from the members and the field texts, so a handler sets the members first
// and then calls this.
void AuthView::refresh()
{
    m_confirmRow->setVisible(m_isSignUp);
    m_forgotLink->setVisible(!m_isSignUp);
    m_errorBox->setVisible(m_showError);
    m_errorLabel->setText(m_errorMsg);
    m_primary->setText(m_isSignUp ? u"Create Account"_s : u"Sign In"_s);
    m_primary->setLoading(m_isLoading);
    // The confirmation field is not part of the test: a mismatch is reported on submit, not by a
    // disabled button. While loading the button is off, which with the check in submit() blocks a
    // second submission.
    m_primary->setEnabled(!m_isLoading && !m_email->text().isEmpty() && !m_password->text().isEmpty());
    const auto styleTab = [](QPushButton *button, bool selected) {
        auto *tab = static_cast<ui::PillButton *>(button);
        if (!tab)
            return;
        tab->setTextStyle(selected ? Text::body.semibold() : Text::body);
        tab->setInk(selected ? ColorRole::onBrand : ColorRole::onBrandTertiary);
        // The chosen tab lies on white at 8 %.
        tab->setFill(selected ? ui::Fill::tinted : ui::Fill::plain);
        tab->setWash(0.08);
    };
    styleTab(m_signInTab, !m_isSignUp);
    styleTab(m_signUpTab, m_isSignUp);
}

void AuthView::submit()
{
    if (!m_primary->isEnabled())
        return;
    // The last attempt's error is hidden and the button locked before the input is checked, so the
    // early returns below have to turn loading off again.
    m_showError = false;
    m_isLoading = true;
    refresh();
    const QString email = m_email->text();
    const QString password = m_password->text();
    if (m_isSignUp) {
        const QString confirm = m_confirm->text();
        // Normalized only for the comparison: an é typed as one code point equals e plus a
        // combining accent. The password sent is the first field's text, unchanged.
        if (password.normalized(QString::NormalizationForm_C) != confirm.normalized(QString::NormalizationForm_C)) {
            setError(u"Passwords don't match."_s);
            setLoading(false);
            emit submissionFinished();
            return;
        }
        // Checked in sign-up mode only; when signing in, a password of any length is passed on.
        if (perceivedLength(password) < 6) {
            setError(u"Password must be at least 6 characters."_s);
            setLoading(false);
            emit submissionFinished();
            return;
        }
    }
    // Not awaited: a QCoro task starts at once and goes on after the returned object is dropped.
    // The texts were copied above, so later edits in the fields do not affect it.
    AuthSubmission::run(QPointer<AuthView>(this), m_vm, m_sb, email, password, m_isSignUp);
}

void AuthView::finishSignIn()
{
    // The same steps as after a successful submission, without a sign-in request first.
    AuthSubmission::finishSignIn(m_vm, m_sb);
}

void AuthView::openForgotPassword()
{
    // One sheet at a time. The sheet is deleted when it closes, so m_forgot has to read null
    // afterwards for the link to open another.
    if (m_forgot)
        return;
    m_forgot = new ForgotPasswordView(&m_sb, this);
    m_forgot->setAttribute(Qt::WA_DeleteOnClose);
    m_forgot->setWindowModality(Qt::WindowModal);
    // open() does not block: this method returns while the sheet is up, and window modality keeps
    // input from the dialog behind it.
    m_forgot->open();
}
