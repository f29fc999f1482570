/*
 * Drives the sign-in, password, terms, onboarding and tour screens without a server and checks
 * what they show, send and store. Most tests build an AuthFixture, queue replies on its fake
 * transport, fill fields by object name, submit and wait with settle until the view stops loading.
 * They then compare the shown text, the recorded requests and the defaults that session and store
 * share. Replies have to be queued before the submission that uses them. Checks a form makes
 * itself are read straight after submit(), together with an empty request list.
 */
#include "AuthTestSupport.h"
#include "CloudTestSupport.h"

#include "app/SheetNames.h"
#include "app/ui/NumberField.h"
#include "cloud/SBError.h"
#include "cloud/TransportError.h"
#include "cloud/UserSentences.h"
#include "features/auth/AuthFeature.h"
#include "features/auth/AuthPrimaryButton.h"
#include "features/auth/AuthView.h"
#include "features/auth/ChangePasswordView.h"
#include "features/auth/FeatureTourView.h"
#include "features/auth/ForgotPasswordView.h"
#include "features/auth/OnboardingView.h"
#include "features/auth/PasswordResetCoordinator.h"
#include "features/auth/PasswordResetSheet.h"
#include "features/auth/SetNewPasswordView.h"
#include "features/auth/SignInErrorText.h"
#include "features/auth/TermsAcceptanceView.h"
#include "features/auth/WelcomeView.h"
#include "model/Clock.h"
#include "platform/NotificationNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {
// Finds a descendant at any depth by type and name. A miss ends the whole run through qFatal, so
// the result is never null and callers use it unchecked.
template <typename W>
W *child(QWidget *parent, const QString &name)
{
    W *found = parent->findChild<W *>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

void type(QWidget *parent, const QString &name, const QString &text)
{
    auto *field = child<QLineEdit>(parent, name);
    field->setText(text);
}

// The description goes under both error_description and message, so the text is there whichever of
// the two keys the client reads.
QByteArray authError(const QString &description)
{
    return QJsonDocument(QJsonObject {{u"error"_s, u"invalid_grant"_s}, {u"error_description"_s, description},
                             {u"message"_s, description}})
        .toJson(QJsonDocument::Compact);
}
} // namespace

// A slot ending in _data fills the table for the slot it is named after, which then runs once for
// each row.
class TestAuthScreens : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every data row too, not just once for each test function.
    void init() { NotificationCenter::resetShared(); }

    // --- Sign-in -------------------------------------------------------------------------------
    void errorTexts_data();
    void errorTexts();
    void signInRepliesShowTheirTexts_data();
    void signInRepliesShowTheirTexts();
    void signInMakesTheApplicationSignedIn();
    void signUpModeChecksBeforeSending();
    void signInOnlyWithoutSignUp();
    void pasteOfNothingKeepsTheText();

    // --- Passwords -----------------------------------------------------------------------------
    void resetLinks_data();
    void resetLinks();
    void resetSheetFollowsTheCoordinator();
    void newPasswordChecks_data();
    void newPasswordChecks();
    void forgotPasswordFailureShowsFixedText();
    void changePasswordChecks_data();
    void changePasswordChecks();
    void changePasswordRefusedCurrentSendsNoChange();

    // --- Terms, onboarding, tour, welcome ------------------------------------------------------
    void termsNeedTheBoxTicked();
    void termsAndOnboardingGatesPerUser();
    void onboardingReadsNumbersAsTheLocaleWritesThem_data();
    void onboardingReadsNumbersAsTheLocaleWritesThem();
    void onboardingCreatesTheFirstVessel();
    void onboardingKeepsValuesAcrossSteps();
    void onboardingEndsWithTheChangePasswordSheet();
    void featureTourStoresItsEndOnce();
    void onboardingAndTourAnswerReturnAndEscape();
    void featureTourCardFitsItsText_data();
    void featureTourCardFitsItsText();
    void welcomeSheetClosesOnSignIn();
    void resetLinkClosesTheSheetsThatAskedForIt();
};

// The rows cover which part of a message decides the sentence and which rule wins when two could
// apply. The message itself is not what the user reads: "boom", for example, ends up as the
// general server sentence.
void TestAuthScreens::errorTexts_data()
{
    QTest::addColumn<int>("kind"); // 0 server error, 1 not signed in, 2 transport, 3 decoding
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    const QString wrong = u"Incorrect email or password. Please try again."_s;
    const QString unconfirmed = u"Email not confirmed. Ask your administrator to confirm your account."_s;
    const QString disabled = u"Sign up is disabled. Contact your administrator."_s;
    QTest::newRow("invalid login and more") << 0 << 400 << u"Invalid login credentials"_s << wrong;
    // The code sits in the middle of other text, so the rule has to look for it anywhere in the
    // message and not compare the whole.
    QTest::newRow("invalid_credentials inside") << 0 << 400 << u"code=invalid_credentials;"_s << wrong;
    const QString refused = UserSentences::signInRefused();
    // Matching minds the letter case: "invalid login" does not count as "Invalid login", so this
    // falls back to the general refusal instead of the wrong-password sentence.
    QTest::newRow("lower-case invalid login") << 0 << 400 << u"invalid login"_s << refused;
    QTest::newRow("not confirmed") << 0 << 400 << u"Email not confirmed"_s << unconfirmed;
    // This message contains both "not confirmed" and "signup". The unconfirmed sentence is due, so
    // that test has to come before the one for sign-up.
    QTest::newRow("not confirmed wins over signup") << 0 << 400 << u"Email not confirmed at signup"_s << unconfirmed;
    // The word is found between underscores, as part of a longer code.
    QTest::newRow("signup inside a code") << 0 << 422 << u"over_signup_limit"_s << disabled;
    QTest::newRow("signups not allowed") << 0 << 422 << u"Signups not allowed for this instance"_s << disabled;
    QTest::newRow("anything else") << 0 << 500 << u"boom"_s << u"The cloud server ran into a problem."_s;
    // Here the message is a whole JSON body. Its status is 422 like the two disabled sign-up rows,
    // so the status alone cannot choose the sentence; the content must.
    QTest::newRow("taken") << 0 << 422 << uR"({"error_code":"user_already_exists","message":"User already registered"})"_s
                           << u"An account with this e-mail address already exists."_s;
    // Kind 1 takes neither a status nor a message, so both columns hold fillers.
    QTest::newRow("not signed in") << 1 << 0 << QString()
                                   << u"You are not signed in. Sign in to keep your data in the cloud."_s;
    QTest::newRow("no reply") << 2 << 0 << u"Connection refused"_s << u"This computer is not connected to the internet."_s;
    QTest::newRow("unreadable reply") << 3 << 0 << u"Expected an object"_s
                                      << u"The cloud server’s answer could not be read."_s;
}

void TestAuthScreens::errorTexts()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    std::exception_ptr error;
    // signInErrorText takes an exception_ptr, which make_exception_ptr builds without a throw. The
    // default branch serves kind 3.
    switch (kind) {
    case 0: error = std::make_exception_ptr(SBError::serverError(status, message)); break;
    case 1: error = std::make_exception_ptr(SBError::notAuthenticated()); break;
    case 2: error = std::make_exception_ptr(TransportError(TransportError::Kind::other, message)); break;
    default: error = std::make_exception_ptr(CloudDecodingError(message)); break;
    }
    QCOMPARE(signInErrorText(error), shown);
}

void TestAuthScreens::signInRepliesShowTheirTexts_data()
{
    QTest::addColumn<int>("status"); // 0: no reply at all
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");
    QTest::newRow("wrong password") << 400 << authError(u"Invalid login credentials"_s)
                                    << u"Incorrect email or password. Please try again."_s;
    QTest::newRow("unconfirmed") << 400 << authError(u"Email not confirmed"_s)
                                 << u"Email not confirmed. Ask your administrator to confirm your account."_s;
    // A refusal that none of the special sentences fits still gives the user the general one, not
    // the server's own words.
    QTest::newRow("banned") << 400 << authError(u"User is banned"_s) << UserSentences::signInRefused();
    // With status 0 the body is no reply: the test passes it on as the text of a transport
    // failure.
    QTest::newRow("no connection") << 0 << QByteArray("Could not connect to the server.")
                                   << u"This computer is not connected to the internet."_s;
}

// Follows one form through a failed attempt and into the next: what is sent, what is shown, and
// when the error box leaves.
void TestAuthScreens::signInRepliesShowTheirTexts()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    AuthFixture f;
    // Exactly one outcome is queued, either a failure or a reply, and it has to be in place before
    // submit().
    if (status == 0)
        f.transport->fail(TransportError::Kind::other, QString::fromUtf8(body));
    else
        f.transport->reply(status, body);
    AuthView view(*f.store, false, f.client);
    type(&view, u"emailField"_s, u"Skipper@Example.com "_s);
    type(&view, u"passwordField"_s, u"abc"_s); // no length test when signing in
    view.submit();
    QVERIFY(settle([&] { return !view.isLoading(); }));
    QVERIFY(view.showError());
    QCOMPARE(view.errorMsg(), shown);
    QCOMPARE(child<QLabel>(&view, u"authErrorText"_s)->text(), shown);
    // A failed attempt must leave the application signed out.
    QVERIFY(!f.store->isAuthenticated());
    // Sent exactly as typed.
    QCOMPARE(f.transport->requests.size(), 1);
    const QJsonObject sent = QJsonDocument::fromJson(f.transport->requests.first().body).object();
    QCOMPARE(sent.value("email"_L1).toString(), u"Skipper@Example.com "_s);
    QCOMPARE(sent.value("password"_L1).toString(), u"abc"_s);
    // The box stays while the user edits, and goes when the next submission starts.
    type(&view, u"passwordField"_s, u"abcd"_s);
    QVERIFY(view.showError());
    // Holding the reply back keeps the second attempt under way, so the state in between can be
    // read: the old error gone, loading on, the button off. After release() the test asks that the
    // attempt ends, not how.
    f.transport->hold();
    view.submit();
    QVERIFY(!view.showError());
    QVERIFY(view.isLoading());
    QVERIFY(!child<QPushButton>(&view, u"authPrimaryButton"_s)->isEnabled());
    f.transport->release();
    QVERIFY(settle([&] { return !view.isLoading(); }));
}

void TestAuthScreens::signInMakesTheApplicationSignedIn()
{
    AuthFixture f;
    f.transport->reply(200, signInReply(u"user-a"_s, u"a@example.com"_s));
    QStringList order;
    // Both signals write into one list, so the list shows which came first.
    connect(f.store.get(), &AppViewModel::isAuthenticatedChanged, this, [&] { order << u"authenticated"_s; });
    connect(f.store.get(), &AppViewModel::vesselsChanged, this, [&] { order << u"reloaded"_s; });
    AuthView view(*f.store, false, f.client);
    auto *primary = child<QPushButton>(&view, u"authPrimaryButton"_s);
    // The button needs both fields: it is off with none filled, still off with the address alone,
    // and on once the password holds something.
    QVERIFY(!primary->isEnabled());
    type(&view, u"emailField"_s, u"a@example.com"_s);
    QVERIFY(!primary->isEnabled());
    type(&view, u"passwordField"_s, u"   "_s); // spaces count as filled in
    QVERIFY(primary->isEnabled());
    view.submit();
    QVERIFY(settle([&] { return !view.isLoading(); }));
    QVERIFY(!view.showError());
    QVERIFY(f.store->isAuthenticated());
    // The session wrote this id, and it is read here through the defaults the store uses.
    QCOMPARE(f.defaults->string(u"sb_user_id"_s), u"user-a"_s);
    // Comes before first(), which must not be called on an empty list.
    QVERIFY(!order.isEmpty());
    QCOMPARE(order.first(), u"authenticated"_s); // signed in before the reload
    QVERIFY(f.store->isPeriodicSyncRunning());
    QVERIFY(f.client->refreshTimer()); // the token refresh runs
}

void TestAuthScreens::signUpModeChecksBeforeSending()
{
    AuthFixture f;
    AuthView view(*f.store, true, f.client);
    // isVisible() is true only if the ancestors are shown as well, so without this the checks
    // below would fail for the wrong reason.
    view.show();
    // The row around the field is what is tested, so anything placed beside the field has to hide
    // with it.
    auto *confirmRow = child<QLineEdit>(&view, u"confirmField"_s)->parentWidget();
    auto *forgot = child<QPushButton>(&view, u"forgotPasswordLink"_s);
    QVERIFY(!confirmRow->isVisible());
    QVERIFY(forgot->isVisible());
    type(&view, u"emailField"_s, u"new@example.com"_s);
    type(&view, u"passwordField"_s, u"secret1"_s);
    child<QPushButton>(&view, u"signUpTab"_s)->click();
    QVERIFY(view.isSignUp());
    QVERIFY(confirmRow->isVisible());
    QVERIFY(!forgot->isVisible());
    QCOMPARE(child<QPushButton>(&view, u"authPrimaryButton"_s)->text(), u"Create Account"_s);
    QCOMPARE(child<QLineEdit>(&view, u"passwordField"_s)->text(), u"secret1"_s); // kept across the switch

    // An empty confirmation is a mismatch; a mismatch is reported before the length.
    view.submit();
    QCOMPARE(view.errorMsg(), u"Passwords don't match."_s);
    // Five characters each and different at the end, so both rules are broken and the mismatch has
    // to be the one reported.
    type(&view, u"passwordField"_s, u"abcde"_s);
    type(&view, u"confirmField"_s, u"abcdx"_s);
    view.submit();
    QCOMPARE(view.errorMsg(), u"Passwords don't match."_s);
    // Now the two agree at five characters, one below the minimum of six, and the length rule gets
    // its turn.
    type(&view, u"confirmField"_s, u"abcde"_s);
    view.submit();
    QCOMPARE(view.errorMsg(), u"Password must be at least 6 characters."_s);
    // These refusals are settled inside submit(), so there is no waiting, and nothing may have
    // reached the transport.
    QVERIFY(!view.isLoading());
    QVERIFY(f.transport->requests.isEmpty());

    // Six accented letters are six characters, whatever their Unicode form.
    const QString composed = u"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"_s;
    type(&view, u"passwordField"_s, composed);
    // The decomposed form writes each letter as an e and a combining accent, 12 code units against
    // 6. The form must still take the two as equal and count six characters, or it would report a
    // mismatch here.
    type(&view, u"confirmField"_s, composed.normalized(QString::NormalizationForm_D));
    // Two replies in the order they are used: the first answers the account's creation, the second
    // the password sign-in that follows it.
    f.transport->reply(200, "{}");
    f.transport->reply(200, signInReply(u"user-new"_s, u"new@example.com"_s));
    view.submit();
    QVERIFY(settle([&] { return !view.isLoading(); }));
    QVERIFY2(!view.showError(), qPrintable(view.errorMsg()));
    // At least two and not exactly two, so that further requests after the sign-in do no harm. The
    // check also guards at(0) and at(1) below.
    QCOMPARE(f.transport->requests.size() >= 2, true);
    QVERIFY(f.transport->requests.at(0).url.path().endsWith(u"/signup"_s));
    QVERIFY(f.transport->requests.at(1).url.query().contains(u"grant_type=password"_s));
    QVERIFY(f.store->isAuthenticated());

    // Back to sign-in: no confirmation, the link again.
    child<QPushButton>(&view, u"signInTab"_s)->click();
    QVERIFY(!confirmRow->isVisible());
    QVERIFY(forgot->isVisible());
}

void TestAuthScreens::signInOnlyWithoutSignUp()
{
    AuthFixture f;
    AuthView view(*f.store, false, f.client);
    QVERIFY(!view.findChild<QPushButton *>(u"signUpTab"_s));
    QCOMPARE(child<QLabel>(&view, u"signInTitle"_s)->text(), u"Sign In"_s);
    // A view built without sign-up ignores the switch, so the mode cannot be reached from code
    // either.
    view.setSignUp(true);
    QVERIFY(!view.isSignUp());
    // "Forgot password?" opens its sheet with nothing carried over.
    type(&view, u"emailField"_s, u"a@example.com"_s);
    view.show();
    child<QPushButton>(&view, u"forgotPasswordLink"_s)->click();
    QVERIFY(view.forgotPasswordSheet());
    // Both forms call their field "emailField", so the search starts at the sheet and not at the
    // view; otherwise it might find the address typed above.
    QVERIFY(child<QLineEdit>(view.forgotPasswordSheet(), u"emailField"_s)->text().isEmpty());
    QVERIFY(!child<QPushButton>(view.forgotPasswordSheet(), u"primaryButton"_s)->isEnabled());
}

void TestAuthScreens::pasteOfNothingKeepsTheText()
{
    AuthFixture f;
    AuthView view(*f.store, false, f.client);
    view.show();
    // The keys below are sent to a field with the focus, so the window has to be on the screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto *password = child<QLineEdit>(&view, u"passwordField"_s);
    password->setFocus();
    password->setText(u"abc"_s);
    // With everything selected, a paste that inserted an empty text would erase the password,
    // which is the case being ruled out.
    password->selectAll();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(password, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(password->text(), u"abc"_s);
    // Copy in a secure field leaves the clipboard alone.
    QGuiApplication::clipboard()->setText(u"before"_s);
    QTest::keyClick(password, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
    // Paste replaces the selection and the field's text follows at once.
    password->setSelection(1, 1);
    QGuiApplication::clipboard()->setText(u"Z"_s);
    QTest::keyClick(password, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(password->text(), u"aZc"_s);
}

// A link is taken when its scheme is corvanta, its host or path names reset-password, and its
// fragment holds the type recovery and an access token. The refused rows each break one of these
// conditions.
void TestAuthScreens::resetLinks_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("token");
    QTest::newRow("valid") << u"corvanta://reset-password#access_token=tok123&type=recovery"_s << true << u"tok123"_s;
    QTest::newRow("keys in either order, extra keys ignored")
        << u"corvanta://reset-password#type=recovery&expires_in=3600&access_token=tok&refresh_token=r&token_type=bearer"_s
        << true << u"tok"_s;
    // The host is "x" here, so the last part of the path has to be enough.
    QTest::newRow("path names it") << u"corvanta://x/reset-password#type=recovery&access_token=t"_s << true << u"t"_s;
    // Without the two slashes the address has no host at all, and "reset-password" is its path.
    QTest::newRow("no host") << u"corvanta:reset-password#type=recovery&access_token=t"_s << true << u"t"_s;
    // Splitting has to come before decoding. %2B is a plus and %3D an equals sign, so decoding
    // first would give "access_token=a+b=", with a second equals sign, and such a piece is refused
    // further down.
    QTest::newRow("percent-encoded token")
        << u"corvanta://reset-password#type=recovery&access_token=a%2Bb%3D"_s << true << u"a+b="_s;
    // A key with an empty value still counts as present, unlike the "missing token" row, where the
    // key itself is absent.
    QTest::newRow("empty token") << u"corvanta://reset-password#type=recovery&access_token="_s << true << QString();
    QTest::newRow("wrong type") << u"corvanta://reset-password#type=signup&access_token=t"_s << false << QString();
    // A repeated key takes its last value, so the type ends up as magiclink although recovery came
    // first.
    QTest::newRow("later type wins") << u"corvanta://reset-password#type=recovery&access_token=t&type=magiclink"_s
                                     << false << QString();
    QTest::newRow("missing token") << u"corvanta://reset-password#type=recovery"_s << false << QString();
    // The piece "access_token=a=b" does not split into one key and one value. It is passed over,
    // which leaves the link without a token.
    QTest::newRow("token piece with two =")
        << u"corvanta://reset-password#type=recovery&access_token=a=b"_s << false << QString();
    // The same pairs stand after a question mark here; the query is not read, just the fragment.
    QTest::newRow("no fragment") << u"corvanta://reset-password?type=recovery&access_token=t"_s << false << QString();
    QTest::newRow("error reply") << u"corvanta://reset-password#error=access_denied&error_code=otp_expired"_s << false
                                 << QString();
    QTest::newRow("other scheme") << u"https://reset-password#type=recovery&access_token=t"_s << false << QString();
    QTest::newRow("other host and path") << u"corvanta://open/vessel#type=recovery&access_token=t"_s << false
                                         << QString();
}

void TestAuthScreens::resetLinks()
{
    QFETCH(QString, url);
    QFETCH(bool, taken);
    QFETCH(QString, token);
    PasswordResetCoordinator coordinator;
    // An older token is set first so that a refused link can be seen to leave it in place. A taken
    // link must replace it, even with an empty one.
    coordinator.setRecoveryToken(u"earlier"_s);
    QCOMPARE(coordinator.handleURL(QUrl(url)), taken);
    QCOMPARE(coordinator.showResetSheet(), taken);
    QCOMPARE(coordinator.recoveryToken(), taken ? std::optional<QString>(token) : std::optional<QString>(u"earlier"_s));
}

// openURL works on the shared coordinator, which outlives this test. The Cancel at the end
// therefore matters twice: it is checked, and it leaves no token or open sheet behind.
void TestAuthScreens::resetSheetFollowsTheCoordinator()
{
    AuthFixture f;
    QWidget window;
    window.show();
    PasswordResetCoordinator &coordinator = PasswordResetCoordinator::shared();
    // An address that is no reset link must open nothing.
    PasswordResetSheet::openURL(QUrl(u"https://example.com/"_s), window, f.client);
    QVERIFY(!PasswordResetSheet::current());
    PasswordResetSheet::openURL(QUrl(u"corvanta://reset-password#type=recovery&access_token=one"_s), window, f.client);
    QVERIFY(PasswordResetSheet::current());
    // A second link while it is up replaces the token and rebuilds the sheet.
    PasswordResetSheet::openURL(QUrl(u"corvanta://reset-password#type=recovery&access_token=two"_s), window, f.client);
    QCOMPARE(coordinator.recoveryToken(), u"two"_s);
    auto *sheet = PasswordResetSheet::current();
    // One form and not two: the form for the first token has to be gone when the second is put in.
    QCOMPARE(sheet->findChildren<SetNewPasswordView *>().size(), 1);
    // Cancel has to clear both the flag and the token, or the used token would stay with the
    // coordinator.
    child<QPushButton>(sheet, u"cancelButton"_s)->click();
    QVERIFY(!coordinator.showResetSheet());
    QVERIFY(!coordinator.recoveryToken());
}

// Eight characters is the limit, so seven and eight are tried on either side of it. For the row
// that is sent, the test does not read the "shown" column.
void TestAuthScreens::newPasswordChecks_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("sent");
    QTest::newRow("different") << u"abcdefgh"_s << u"abcdefgX"_s << u"Passwords don't match."_s << false;
    // Three characters each and different, so both rules are broken; the mismatch is reported
    // first.
    QTest::newRow("different and short") << u"abc"_s << u"abd"_s << u"Passwords don't match."_s << false;
    QTest::newRow("seven") << u"abcdefg"_s << u"abcdefg"_s << u"Password must be at least 8 characters."_s << false;
    QTest::newRow("eight") << u"abcdefgh"_s << u"abcdefgh"_s << QString() << true;
}

void TestAuthScreens::newPasswordChecks()
{
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QString, shown);
    QFETCH(bool, sent);
    AuthFixture f;
    // Queued for all rows, but used just by the row that passes the form's own checks; the others
    // must not touch the transport.
    f.transport->reply(401, R"({"message":"Invalid token"})");
    SetNewPasswordView view(u"recovery-token"_s, {}, f.client);
    QVERIFY(!view.primaryButton()->isEnabled());
    QCOMPARE(view.primaryButton()->drawnOpacity(), 0.6);
    type(&view, u"newPasswordField"_s, password);
    type(&view, u"confirmField"_s, confirm);
    view.submit();
    if (!sent) {
        QCOMPARE(view.errorMsg(), shown);
        QVERIFY(f.transport->requests.isEmpty());
        return;
    }
    QVERIFY(settle([&] { return !view.isLoading(); }));
    QCOMPARE(f.transport->requests.size(), 1);
    QCOMPARE(f.transport->requests.first().method, QByteArray("PUT"));
    // Nobody is signed in here, so the request has to carry the token the view was given and not
    // one from the session.
    QCOMPARE(f.transport->requests.first().header("Authorization"), QByteArray("Bearer recovery-token"));
    // The refusal shows the one fixed text; the typed values stay for another try.
    QCOMPARE(view.errorMsg(), u"Could not update password. The reset link may have expired — request a new one."_s);
    QVERIFY(!view.success());
    QCOMPARE(child<QLineEdit>(&view, u"newPasswordField"_s)->text(), password);
}

// The leading blank in the address is followed all the way: it is sent as typed and shows up in
// the success text, which is why "at" is followed by two spaces there.
void TestAuthScreens::forgotPasswordFailureShowsFixedText()
{
    AuthFixture f;
    f.transport->reply(429, R"({"message":"slow down"})");
    ForgotPasswordView view(f.client);
    type(&view, u"emailField"_s, u" a@example.com"_s);
    view.submit();
    QVERIFY(settle([&] { return !view.isLoading(); }));
    QCOMPARE(view.errorMsg(), u"Could not send reset email. Check the address and try again."_s);
    QVERIFY(!view.sent());
    QCOMPARE(QJsonDocument::fromJson(f.transport->requests.first().body).object().value("email"_L1).toString(),
        u" a@example.com"_s);
    // The second reply is queued on the same view, so a failure must leave the form ready for
    // another try with the address still in it.
    f.transport->reply(200, "{}");
    view.submit();
    QVERIFY(settle([&] { return view.sent(); }));
    QVERIFY(view.findChild<QLabel *>(u"successText"_s)->text().contains(u"Check your email at  a@example.com and"_s));
}

void TestAuthScreens::changePasswordChecks_data()
{
    QTest::addColumn<QString>("newPwd");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one character differs") << u"abcdefgh"_s << u"abcdefgX"_s << u"New passwords don't match."_s;
    QTest::newRow("seven") << u"abcdefg"_s << u"abcdefg"_s << u"New password must be at least 8 characters."_s;
}

// Unlike the reset form, this one has three fields and words its refusals with "New". Both
// refusals come from the form itself, so they are read right after submit() with no request sent.
void TestAuthScreens::changePasswordChecks()
{
    QFETCH(QString, newPwd);
    QFETCH(QString, confirm);
    QFETCH(QString, shown);
    AuthFixture f;
    ChangePasswordView view([] {}, f.client);
    QVERIFY(!view.primaryButton()->isEnabled());
    type(&view, u"currentPasswordField"_s, u"current!"_s);
    type(&view, u"newPasswordField"_s, newPwd);
    QVERIFY(!view.primaryButton()->isEnabled()); // any empty field disables it
    type(&view, u"confirmPasswordField"_s, confirm);
    QVERIFY(view.primaryButton()->isEnabled());
    view.submit();
    QCOMPARE(view.errorMsg(), shown);
    QVERIFY(f.transport->requests.isEmpty());
}

void TestAuthScreens::changePasswordRefusedCurrentSendsNoChange()
{
    AuthFixture f;
    // Writing the session directly gives a signed-in client without a request, so the count at the
    // end starts from zero.
    f.session->write(SessionStore::accessTokenKey, tokenFor(u"user-a"_s));
    f.session->write(SessionStore::userIDKey, u"user-a"_s);
    f.session->write(SessionStore::userEmailKey, u"a@example.com"_s);
    // One reply is enough, because the view first checks the current password with a request of
    // its own and has to stop when that is refused.
    f.transport->reply(400, authError(u"Invalid login credentials"_s));
    ChangePasswordView view([] {}, f.client);
    type(&view, u"currentPasswordField"_s, u"wrong-one"_s);
    type(&view, u"newPasswordField"_s, u"brand-new-pw"_s);
    type(&view, u"confirmPasswordField"_s, u"brand-new-pw"_s);
    view.submit();
    QVERIFY(settle([&] { return !view.isLoading(); }));
    QCOMPARE(view.errorMsg(), u"Failed to change password. Check your current password and try again."_s);
    QCOMPARE(f.transport->requests.size(), 1); // the check only; no PUT
    QVERIFY(f.session->accessToken()); // still signed in
}

// Return stands for Accept and Escape for Decline. The keys are tried before and after the box is
// ticked, and the list records each callback in order.
void TestAuthScreens::termsNeedTheBoxTicked()
{
    QStringList actions;
    TermsAcceptanceView view([&] { actions << u"accept"_s; }, [&] { actions << u"decline"_s; });
    view.resize(800, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.activateWindow();
    view.setFocus();
    QVERIFY(!view.acceptButton()->isEnabled());
    QTest::keyClick(&view, Qt::Key_Return);
    // The button is off, so Return must not get round it.
    QVERIFY(actions.isEmpty());
    view.agreement()->setChecked(true);
    QVERIFY(view.acceptButton()->isEnabled());
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(actions, QStringList {u"accept"_s});
    QTest::keyClick(&view, Qt::Key_Escape);
    // The extra parentheses keep the comma inside the list from splitting the macro's arguments.
    // The line with one entry needs none.
    QCOMPARE(actions, (QStringList {u"accept"_s, u"decline"_s}));
    QCOMPARE(TermsAcceptanceView::sections().size(), 4);
}

// Walks one shell through the gates in the order welcome, terms, onboarding, main, with two users.
// Acceptance is stored under the user's id, so what one user agreed to must not count for the
// other.
void TestAuthScreens::termsAndOnboardingGatesPerUser()
{
    AuthFixture f;
    // Marks the tour as seen, so it plays no part in these checks.
    f.defaults->setBoolean(u"featureTour116Shown"_s, true);
    // Comes before contentView(), so the window is built on a shell that already knows the
    // authentication screens.
    AuthFeature().registerWith(*f.shell);
    auto view = f.contentView();
    QCOMPARE(view->shownGate(), ContentView::Gate::welcome);
    QVERIFY(view->findChild<WelcomeView *>());

    f.signIn(u"user-a"_s);
    QCOMPARE(view->shownGate(), ContentView::Gate::terms);
    auto *terms = view->findChild<TermsAcceptanceView *>();
    QVERIFY(terms);
    terms->agreement()->setChecked(true);
    terms->acceptButton()->click();
    QVERIFY(f.defaults->boolean(u"termsAccepted_user-a"_s));
    QVERIFY(f.defaults->contains(u"termsAcceptedAt_user-a"_s));
    // The "local" ending belongs to the case where nobody is signed in, so it must not turn up
    // here.
    QVERIFY(!f.defaults->contains(u"termsAccepted_local"_s));
    // No vessel and no completed onboarding: the wizard.
    QCOMPARE(view->shownGate(), ContentView::Gate::onboarding);
    QVERIFY(view->findChild<OnboardingView *>());

    // Another user on this machine is asked again; declining signs out at once.
    f.store->setAuthenticated(false);
    f.signIn(u"user-b"_s);
    QCOMPARE(view->shownGate(), ContentView::Gate::terms);
    QCoreApplication::processEvents();
    view->findChild<TermsAcceptanceView *>()->declineButton()->click();
    QVERIFY(!f.store->isAuthenticated());
    QCOMPARE(view->shownGate(), ContentView::Gate::welcome);
    // The fixture keeps a list of the calls made to it; declining has to ask for a sign-out and
    // must store no acceptance.
    QVERIFY(f.calls.contains(u"signOut"_s));
    QVERIFY(!f.defaults->contains(u"termsAccepted_user-b"_s));

    // The first user again, now with a vessel: straight to the main layout.
    f.defaults->setString(u"sb_user_id"_s, u"user-a"_s);
    f.addVessel();
    f.store->setAuthenticated(true);
    QCOMPARE(view->shownGate(), ContentView::Gate::main);
}

// Each row gives the typed length and hours under one locale and what the vessel should hold. In
// the refused rows the expected length is a filler, because the test returns before it looks at a
// vessel.
void TestAuthScreens::onboardingReadsNumbersAsTheLocaleWritesThem_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<double>("lengthFeet");
    QTest::addColumn<std::optional<double>>("engineHours"); // none: no reading taken
    QTest::addColumn<bool>("created"); // false: a field says why, and no vessel is made
    const std::optional<double> none;
    // German writes the comma for decimals and the point for groups, so "1.234,5" is 1234.5.
    QTest::newRow("German comma and grouping") << u"de_DE"_s << u"42,5"_s << u"1.234,5"_s << 42.5
                                               << std::optional(1234.5) << true;
    // The point is the grouping sign in German, but one digit after it makes no group of three, so
    // "65.5" has to be read as a decimal and not as 655.
    QTest::newRow("a point under German") << u"de_DE"_s << u"65.5"_s << u"350"_s << 65.5 << std::optional(350.0) << true;
    QTest::newRow("Swiss apostrophe") << u"de_CH"_s << u"65.5"_s << u"1'250.5"_s << 65.5 << std::optional(1250.5) << true;
    // The same grouping sign in its curly form, U+2019, which has to count like the straight one.
    QTest::newRow("Swiss typographic apostrophe")
        << u"de_CH"_s << u"65"_s << u"125\u2019000.50"_s << 65.0 << std::optional(125000.5) << true;
    // "1,250" could mean 1250 or 1.25, and a guess could be wrong a thousandfold, so the field
    // refuses it.
    QTest::newRow("Swiss comma, a thousand or one") << u"de_CH"_s << u"65"_s << u"1,250"_s << 0.0 << none << false;
    QTest::newRow("Polish space") << u"pl_PL"_s << u"65,5"_s << u"1 234,5"_s << 65.5 << std::optional(1234.5) << true;
    // U+00A0 has to group digits just as the plain space in the row above does.
    QTest::newRow("Polish no-break space")
        << u"pl_PL"_s << u"65"_s << u"12\u00a0345,75"_s << 65.0 << std::optional(12345.75) << true;
    QTest::newRow("English grouping") << u"en_US"_s << u"65.5"_s << u"1,234.5"_s << 65.5 << std::optional(1234.5) << true;
    // The comma groups digits in English, and "65,5" has no group of three after it. It is refused
    // and not read as 655 or 65.5.
    QTest::newRow("a comma under English") << u"en_US"_s << u"65,5"_s << u"350"_s << 0.0 << none << false;
    QTest::newRow("a unit") << u"de_DE"_s << u"65"_s << u"12 h"_s << 0.0 << none << false;
    // 1e2 is read as 100, and a negative reading is accepted as it stands.
    QTest::newRow("exponent and sign") << u"en_US"_s << u"1e2"_s << u"-3"_s << 100.0 << std::optional(-3.0) << true;
    // Empty hours are no mistake: the vessel is made, with no reading recorded.
    QTest::newRow("blanks around") << u"de_DE"_s << u" 65 "_s << QString() << 65.0 << none << true;
    // 1e400 lies beyond the largest double, about 1.8e308, so it has no finite value and is
    // refused.
    QTest::newRow("not finite") << u"en_US"_s << u"65"_s << u"1e400"_s << 0.0 << none << false;
}

void TestAuthScreens::onboardingReadsNumbersAsTheLocaleWritesThem()
{
    QFETCH(QString, locale);
    QFETCH(QString, length);
    QFETCH(QString, hours);
    QFETCH(double, lengthFeet);
    QFETCH(std::optional<double>, engineHours);
    QFETCH(bool, created);
    // Set before the view exists, so the fields are built under the row's locale.
    QLocale::setDefault(QLocale(locale));
    // A failed check returns from the test early, as does a refused row. The guard puts the
    // system's locale back on all these ways out, so later tests do not inherit it.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    AuthFixture f;
    OnboardingView view(*f.store, {}, {});
    view.goNext();
    type(&view, u"vesselNameField"_s, u"Aurora"_s);
    view.goNext();
    type(&view, u"fullNameField"_s, u"Lee"_s);
    view.goNext();
    type(&view, u"lengthField"_s, length);
    type(&view, u"engineHoursField"_s, hours);
    // A text that reads as no number is shown as such, and keeps the vessel from being made
    // without it.
    QCOMPARE(child<ui::NumberField>(&view, u"lengthField"_s)->isAcceptable()
            && child<ui::NumberField>(&view, u"engineHoursField"_s)->isAcceptable(),
        created);
    // This is the step that makes the vessel. If a field is refused the wizard stays at step 3,
    // and refusingField finds the one at fault.
    view.goNext();
    if (!created) {
        QVERIFY(f.store->vessels().isEmpty());
        QCOMPARE(view.step(), 3);
        QVERIFY(ui::NumberField::refusingField(&view));
        return;
    }
    const Vessel vessel = f.store->vessels().first();
    QCOMPARE(vessel.lengthFeet, lengthFeet);
    // With no hours typed the vessel holds 0, and the missing date is what tells "no reading" from
    // a reading of zero.
    QCOMPARE(vessel.engineHours, engineHours.value_or(0));
    QCOMPARE(vessel.engineHoursUpdatedAt.has_value(), engineHours.has_value());
}

// Goes through the whole wizard with nobody signed in, from step 0 to step 4, and checks what was
// made, what was stored and how often a sync was asked for.
void TestAuthScreens::onboardingCreatesTheFirstVessel()
{
    AuthFixture f;
    int syncRequests = 0;
    QObject observer;
    // Counts the sync requests: one is due when the vessel is made and a second when the wizard is
    // left.
    NotificationCenter::shared().observe(NotificationName::corvantaRequestSync, &observer, [&] { ++syncRequests; });
    bool showOnboarding = true;
    bool promptChangePassword = false;
    OnboardingView view(
        *f.store, [&](bool v) { showOnboarding = v; }, [&](bool v) { promptChangePassword = v; });
    // The view is never shown here, so isVisible() would be false for everything. isVisibleTo()
    // asks whether the button would show if the view did.
    QVERIFY(!view.backButton()->isVisibleTo(&view));
    view.goNext();
    QCOMPARE(view.step(), 1);
    // Blanks alone are no name, although blanks in the sign-in form's password field do count as
    // filled in.
    type(&view, u"vesselNameField"_s, u"   "_s);
    QVERIFY(!view.canProceed());
    QVERIFY(!view.forwardButton()->isEnabled());
    type(&view, u"vesselNameField"_s, u"  Sea Breeze \t"_s);
    view.goNext();
    QCOMPARE(view.step(), 2);
    QVERIFY(!view.canProceed());
    type(&view, u"fullNameField"_s, u" Ana Ruiz "_s);
    view.goNext();
    QCOMPARE(view.step(), 3);
    // The title repeats the name as typed, blanks and tab included, while the vessel made from it
    // gets the trimmed "Sea Breeze".
    QCOMPARE(child<QLabel>(&view, u"detailsTitle"_s)->text(), u"Tell us about   Sea Breeze \t"_s);
    child<QComboBox>(&view, u"vesselTypePicker"_s)->setCurrentText(u"Catamaran"_s);
    type(&view, u"lengthField"_s, u"65.5"_s);
    type(&view, u"engineHoursField"_s, u"350"_s);
    view.goNext();
    QCOMPARE(view.step(), 4);
    QVERIFY(!view.forwardButton()->isVisibleTo(&view));
    QVERIFY(!view.backButton()->isVisibleTo(&view));

    QCOMPARE(f.store->vessels().size(), 1);
    const Vessel vessel = f.store->vessels().first();
    QCOMPARE(vessel.name, u"Sea Breeze"_s);
    QCOMPARE(vessel.type, u"Catamaran"_s);
    QCOMPARE(vessel.lengthFeet, 65.5);
    QCOMPARE(vessel.engineHours, 350.0);
    // The test chooses no number of engines, so this is what the vessel gets without a choice.
    QCOMPARE(vessel.numberOfEngines, 3);
    QVERIFY(vessel.engineHoursUpdatedAt); // the typed hours are a reading of now
    QVERIFY(vessel.engineHoursUpdatedAt->secsTo(Clock::now()) < 60);
    QCOMPARE(f.store->selectedVesselID(), vessel.id);
    // Nobody signed in: the keys end in "local"; the flag is set before "Let's Go →".
    QVERIFY(f.defaults->boolean(u"onboardingComplete_local"_s));
    QCOMPARE(f.defaults->string(u"userProfile_local_fullName"_s), u"Ana Ruiz"_s);
    // The stored value has to be there and be empty. A key that was never written would give an
    // optional with nothing in it, which does not equal an empty string.
    QCOMPARE(f.defaults->string(u"userProfile_local_phone"_s), QString());
    // The role picker was not touched, so its first choice is what is stored.
    QCOMPARE(f.defaults->string(u"userProfile_local_role"_s), u"Captain"_s);
    QCOMPARE(child<QLabel>(&view, u"addedLine"_s)->text(), u"  Sea Breeze \t has been added to your fleet"_s);
    QCOMPARE(syncRequests, 1);

    view.letsGoButton()->click();
    // Leaving the wizard reports through both callbacks: the prompt for a new password goes on and
    // the wizard goes off.
    QVERIFY(promptChangePassword);
    QVERIFY(!showOnboarding);
    QCOMPARE(syncRequests, 2);
}

void TestAuthScreens::onboardingKeepsValuesAcrossSteps()
{
    AuthFixture f;
    OnboardingView view(*f.store, {}, {});
    view.goNext();
    type(&view, u"vesselNameField"_s, u"Aurora"_s);
    view.goNext();
    type(&view, u"fullNameField"_s, u"Lee"_s);
    view.goNext();
    // Typed at step 3 and then left by going back twice to step 1. Two steps forward reach step 3
    // again, where the text must be as it was, even though it is no valid length.
    type(&view, u"lengthField"_s, u"65 ft"_s);
    view.goBack();
    view.goBack();
    QCOMPARE(view.step(), 1);
    view.goNext();
    view.goNext();
    QCOMPARE(child<QLineEdit>(&view, u"fullNameField"_s)->text(), u"Lee"_s);
    QCOMPARE(child<QLineEdit>(&view, u"lengthField"_s)->text(), u"65 ft"_s);
    // The length with its unit is no number: the vessel waits for it.
    view.goNext();
    QVERIFY(f.store->vessels().isEmpty());
    // Once the unit is gone the same wizard goes on, so a refusal does not leave it stuck.
    type(&view, u"lengthField"_s, u"65"_s);
    view.goNext();
    QCOMPARE(f.store->vessels().first().lengthFeet, 65.0);
    QCOMPARE(f.store->vessels().first().type, u"Motor Yacht"_s);
}

void TestAuthScreens::onboardingEndsWithTheChangePasswordSheet()
{
    AuthFixture f;
    AuthFeature().registerWith(*f.shell);
    // With the tour and the terms already marked as done for this user, the wizard is the first
    // gate after the sign-in.
    f.defaults->setBoolean(u"featureTour116Shown"_s, true);
    f.defaults->setBoolean(u"termsAccepted_user-a"_s, true);
    // Built on a shell the sign-in screens registered with, at the window's default size.
    auto view = f.contentView();
    view->resize(1400, 900);
    view->show();
    f.signIn(u"user-a"_s);
    QCOMPARE(view->shownGate(), ContentView::Gate::onboarding);
    auto *wizard = view->findChild<OnboardingView *>();
    QVERIFY(wizard);
    wizard->goNext();
    type(wizard, u"vesselNameField"_s, u"Aurora"_s);
    wizard->goNext();
    type(wizard, u"fullNameField"_s, u"Lee"_s);
    wizard->goNext();
    // Length and hours stay empty, which is allowed, so this call makes the vessel and ends the
    // wizard.
    wizard->goNext();
    QVERIFY(f.defaults->boolean(u"onboardingComplete_user-a"_s));
    // Closing the wizard must both open the main layout and put the change-password sheet over it.
    wizard->letsGoButton()->click();
    QCOMPARE(view->shownGate(), ContentView::Gate::main);
    QVERIFY(view->isSheetShown(SheetName::changePassword));
    auto *sheet = view->findChild<QDialog *>(u"sheet:Change Password"_s);
    QVERIFY(sheet);
    auto *form = sheet->findChild<ChangePasswordView *>();
    QVERIFY(form);
    // The sheet is as tall as its form, and keeps its buttons inside when an error joins the form.
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QCOMPARE(sheet->height(), sheet->sizeHint().height());
    const auto buttonsInside = [&] {
        // A button counts as inside when its whole rectangle, moved into the sheet's coordinates,
        // lies within the sheet.
        for (const char *name : {"closeButton", "cancelButton", "primaryButton"}) {
            auto *button = child<QPushButton>(form, QString::fromLatin1(name));
            if (!sheet->rect().contains(QRect(button->mapTo(sheet, QPoint()), button->size())))
                return false;
        }
        return true;
    };
    QVERIFY(buttonsInside());
    type(form, u"currentPasswordField"_s, u"old"_s);
    type(form, u"newPasswordField"_s, u"harbour-lights-9"_s);
    // Differs from the new password in the last digit, so the form refuses it and shows its error
    // line, which makes the form taller.
    type(form, u"confirmPasswordField"_s, u"harbour-lights-8"_s);
    child<QPushButton>(form, u"primaryButton"_s)->click();
    QCOMPARE(form->errorMsg(), u"New passwords don't match."_s);
    // Tried repeatedly, because the sheet gets its new height when the layout events run and not
    // at the click.
    QTRY_VERIFY(buttonsInside());
    // Its close button closes the sheet; the user stays signed in.
    child<QPushButton>(form, u"closeButton"_s)->click();
    QVERIFY(!view->isSheetShown(SheetName::changePassword));
    QVERIFY(f.store->isAuthenticated());
    QCOMPARE(f.store->selectedVessel()->name, u"Aurora"_s);
}

void TestAuthScreens::featureTourStoresItsEndOnce()
{
    auto defaults = UserDefaults::inMemory();
    int closes = 0;
    FeatureTourView tour(*defaults, [&] { ++closes; });
    tour.advance();
    tour.advance();
    tour.advance();
    // The steps count from 0 to 3, so three calls reach the last one and this fourth must change
    // nothing.
    tour.advance(); // never past the last step
    QCOMPARE(tour.step(), 3);
    QVERIFY(!child<QPushButton>(&tour, u"tourNext"_s)->isVisibleTo(&tour));
    QVERIFY(child<QPushButton>(&tour, u"tourGo"_s)->isVisibleTo(&tour));
    // Reaching the last step is not the end: the flag is written when the tour is closed by its
    // button.
    QVERIFY(!defaults->boolean(u"featureTour116Shown"_s));
    child<QPushButton>(&tour, u"tourGo"_s)->click();
    QVERIFY(defaults->boolean(u"featureTour116Shown"_s));
    QCOMPARE(closes, 1);

    // Skip on the first step stores the same, and the content view then shows no tour.
    auto fresh = UserDefaults::inMemory();
    FeatureTourView first(*fresh, [] {});
    child<QPushButton>(&first, u"tourSkip"_s)->click();
    QVERIFY(fresh->boolean(u"featureTour116Shown"_s));
    AuthFixture f;
    AuthFeature().registerWith(*f.shell);
    auto shown = f.contentView();
    QVERIFY(shown->showFeatureTour());
    QVERIFY(shown->findChild<FeatureTourView *>());
    // Set after the first content view was built, so a second one is made to show that the flag
    // keeps the tour out.
    f.defaults->setBoolean(u"featureTour116Shown"_s, true);
    auto hidden = f.contentView();
    QVERIFY(!hidden->findChild<FeatureTourView *>());
}

// Return takes each onboarding step's button from wherever the focus is (the name field,
// the profile fields), and only while the button may be pressed; the tour goes on with Return
// and ends with Escape, as Skip does.
void TestAuthScreens::onboardingAndTourAnswerReturnAndEscape()
{
    AuthFixture f;
    bool showOnboarding = true;
    OnboardingView view(*f.store, [&](bool v) { showOnboarding = v; }, {});
    view.resize(800, 640);
    view.show();
    // The test follows the keyboard focus from step to step, which works in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(view.step(), 1);
    auto *name = child<QLineEdit>(&view, u"vesselNameField"_s);
    // The focus may move to the field a little after the step changes, so this waits for it.
    QTRY_VERIFY(name->hasFocus());
    QTest::keyClick(name, Qt::Key_Return); // nothing typed: Continue is off
    QCOMPARE(view.step(), 1);
    QTest::keyClicks(name, u"Aurora"_s);
    // Enter on the number pad is a key code of its own and has to work like Return.
    QTest::keyClick(name, Qt::Key_Enter);
    QCOMPARE(view.step(), 2);
    auto *fullName = child<QLineEdit>(&view, u"fullNameField"_s);
    QTRY_VERIFY(fullName->hasFocus());
    QTest::keyClicks(fullName, u"Tomas Varga"_s);
    QTest::keyClick(fullName, Qt::Key_Return);
    QCOMPARE(view.step(), 3);
    // The key goes to whatever holds the focus on the details step, since Return has to work from
    // any of its fields.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // Create My Vessel
    QCOMPARE(view.step(), 4);
    QCOMPARE(f.store->vessels().size(), 1);
    QCOMPARE(f.store->vessels().first().name, u"Aurora"_s);
    QTest::keyClick(&view, Qt::Key_Return); // Let's Go
    QVERIFY(!showOnboarding);

    auto defaults = UserDefaults::inMemory();
    int closes = 0;
    FeatureTourView tour(*defaults, [&] { ++closes; });
    tour.resize(900, 640);
    tour.show();
    QVERIFY(QTest::qWaitForWindowActive(&tour));
    QTRY_VERIFY(tour.hasFocus() || tour.isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(tour.step(), 1);
    // Escape at step 1 of the tour ends it early, with one close and the flag stored, so it is not
    // offered again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(closes, 1);
    QVERIFY(defaults->boolean(u"featureTour116Shown"_s));
}

// The narrower the window, the more lines the text wraps into, so the last row asks the most of
// the card's height.
void TestAuthScreens::featureTourCardFitsItsText_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("wide window") << QSize(1400, 900);
    QTest::newRow("first-run window") << QSize(1000, 700);
    QTest::newRow("narrow window") << QSize(640, 600);
}

// Every step's text shows whole: the card is as tall as its text needs at the width it gets,
// on the longest step too.
void TestAuthScreens::featureTourCardFitsItsText()
{
    QFETCH(QSize, window);
    auto defaults = UserDefaults::inMemory();
    FeatureTourView tour(*defaults, [] {});
    tour.resize(window);
    tour.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tour));
    auto *text = child<QLabel>(&tour, u"tourText"_s);
    auto *card = child<QWidget>(&tour, u"featureTourCard"_s);
    for (int step = 0; step < FeatureTourView::steps().size(); ++step) {
        // The first pass looks at the opening step, so there is no advance before it.
        if (step > 0)
            tour.advance();
        QCoreApplication::sendPostedEvents(); // the layouts settle
        QCOMPARE(text->text(), FeatureTourView::steps().at(step).text);
        // Goes into the failure message, as the step and the text's size are needed to tell which
        // case was cut off.
        const QString where = u"step %1: text %2×%3"_s.arg(step + 1).arg(text->width()).arg(text->height());
        // heightForWidth() is what the wrapped text needs at its present width; a smaller label
        // would cut lines off.
        QVERIFY2(text->height() >= text->heightForWidth(text->width()), qPrintable(where));
        // bottom() is the last row inside a rectangle, so it has to be strictly less than the
        // height: in a window 600 high, 599 still fits.
        QVERIFY2(card->geometry().bottom() < tour.height(), qPrintable(where));
        QVERIFY2(text->geometry().bottom() < card->height(), qPrintable(where));
    }
}

void TestAuthScreens::welcomeSheetClosesOnSignIn()
{
    AuthFixture f;
    WelcomeView welcome(*f.store, f.client);
    welcome.resize(1000, 700);
    welcome.show();
    QCOMPARE(welcome.signInButton()->size(), QSize(300, 50));
    welcome.signInButton()->click();
    QVERIFY(welcome.showSignIn());
    // The sheet opened from the welcome screen is for signing in, without the choice to create an
    // account.
    QVERIFY(!welcome.signInSheet()->allowSignUp());
    // Another change of the store leaves it open; signing in closes it.
    f.addVessel();
    QVERIFY(welcome.showSignIn());
    f.store->setAuthenticated(true);
    QVERIFY(!welcome.showSignIn());
}

// The link opened from the e-mail (handed over by a second launch) ends the request: the sheet
// that said the link was sent and the sign-in sheet under it close, the new-password sheet is the
// one open, and once it is done the welcome screen's Sign In opens a sign-in sheet again.
void TestAuthScreens::resetLinkClosesTheSheetsThatAskedForIt()
{
    AuthFixture f;
    QWidget window;
    window.resize(1000, 700);
    // The window owns the welcome screen as its child. There is no layout between them, so the
    // size is set by hand.
    auto *welcome = new WelcomeView(*f.store, f.client, &window);
    welcome->resize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(welcome->signInButton(), Qt::LeftButton);
    QVERIFY(welcome->showSignIn());
    // A QPointer turns null when its widget is destroyed, so the test can later see that both
    // sheets are gone and not merely hidden.
    const QPointer<AuthView> signIn = welcome->signInSheet();
    child<QPushButton>(signIn, u"forgotPasswordLink"_s)->click();
    const QPointer<ForgotPasswordView> forgot = signIn->forgotPasswordSheet();
    QVERIFY(forgot && forgot->isVisible());
    f.transport->reply(200, "{}");
    type(forgot, u"emailField"_s, u"a@example.com"_s);
    forgot->submit();
    QVERIFY(settle([&] { return forgot->sent(); }));

    // The sheets for the request are still open at this point, with the confirmation showing.
    QVERIFY(PasswordResetSheet::openURL(
        QUrl(u"corvanta://reset-password#type=recovery&access_token=link"_s), window, f.client));
    // Waits, since a closed sheet may be destroyed only when the event loop runs again.
    QTRY_VERIFY(!forgot);
    QTRY_VERIFY(!signIn);
    QVERIFY(!welcome->showSignIn());
    QDialog *reset = PasswordResetSheet::current();
    QVERIFY(reset && reset->isVisible());
    // The new sheet must be the modal one on top; an older sheet left in front would keep the user
    // from reaching it.
    QCOMPARE(QApplication::activeModalWidget(), reset);

    child<QPushButton>(reset, u"cancelButton"_s)->click();
    // Either outcome will do: the sheet is gone or it is hidden.
    QTRY_VERIFY(!PasswordResetSheet::current() || !PasswordResetSheet::current()->isVisible());
    // A real mouse click on purpose: a modal sheet left behind would block it, whereas click()
    // would go through.
    QTest::mouseClick(welcome->signInButton(), Qt::LeftButton);
    QVERIFY(welcome->showSignIn());
    QVERIFY(welcome->signInSheet()->isVisible());
}

QTEST_MAIN(TestAuthScreens)
#include "tst_auth_screens.moc"
