// The sign-in screens against a real corvanta-cloud: what the server answers is what the user
// reads, and what the screens send is what the server keeps.
#include "AuthTestSupport.h"
#include "CloudServerProcess.h"
#include "CloudTestSupport.h"

#include "features/auth/AuthView.h"
#include "features/auth/ChangePasswordView.h"
#include "features/auth/ForgotPasswordView.h"
#include "features/auth/OnboardingView.h"
#include "features/auth/PasswordResetCoordinator.h"
#include "features/auth/SetNewPasswordView.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString captain = u"captain@corvanta.test"_s;
const QString firstPassword = u"first-password-1"_s;

// Setting the text replaces what the field held, so a test can call this again on the same view
// with a corrected value. No key events are involved, and neither focus nor a shown window is
// needed.
void type(QWidget *parent, const QString &name, const QString &text)
{
    auto *field = parent->findChild<QLineEdit *>(name);
    QVERIFY2(field, qPrintable(name));
    field->setText(text);
}
} // namespace

// The server process and its accounts last for the whole run, while the shell, session and client
// are rebuilt before each test. Changes to the captain's password therefore reach the tests
// declared later, and Qt Test runs the slots in the order they are declared here.
class TestAuthCloud : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void signInShowsTheServersRefusalThenSignsIn();
    void signUpCreatesTheAccountAndSignsIn();
    void changePasswordChecksTheCurrentOne();
    void resetLinkSetsANewPassword();
    void forgotPasswordIsAccepted();
    void onboardingSendsTheProfile();

private:
    // Signs in through the client alone, with no view, and gives false when the client throws.
    bool signInDirectly(const QString &email, const QString &password);

    CloudServerProcess m_server;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<SessionStore> m_session;
    // Borrowed: the shared client slot owns the object, and init() sets a new one before each
    // test.
    SupabaseClient *m_client = nullptr;
    std::unique_ptr<ShellFixture> m_shell;
    // The password the captain's account has on the server now. A test that changes it must update
    // this once the server has accepted the change, or the next direct sign-in is refused.
    QString m_password = firstPassword;
};

void TestAuthCloud::initTestCase()
{
    // A skip inside initTestCase() skips all the tests of the class, so a machine that cannot
    // start the server reports the reason and no failures.
    if (!m_server.start(captain, firstPassword))
        QSKIP(qPrintable(m_server.why()));
}

void TestAuthCloud::cleanupTestCase()
{
    // The client was built with a bare pointer to m_session, so it is dropped while that member
    // still exists.
    SupabaseClient::setShared(nullptr);
}

// A fresh window state per test, with the shared client (the profile service uses it) on the
// test server and the store's defaults.
void TestAuthCloud::init()
{
    NotificationCenter::resetShared();
    m_shell = std::make_unique<ShellFixture>();
    m_session = SessionStore::inMemory(m_shell->defaults.get());
    auto client = std::make_unique<SupabaseClient>(
        CloudConfig {m_server.url(), m_server.anonKey()}, SupabaseClient::makeSession(), m_session.get());
    // Taken before the move below, which leaves `client` null.
    m_client = client.get();
    SupabaseClient::setShared(std::move(client));
}

bool TestAuthCloud::signInDirectly(const QString &email, const QString &password)
{
    // The lambda captures nothing and takes its values as parameters, because parameters are
    // copied into the coroutine's frame and stay valid across a suspension. run() waits for the
    // end and hands back a thrown error as a value.
    const VoidOutcome outcome = run([](SupabaseClient *c, QString e, QString p) -> QCoro::Task<> {
        co_await c->signIn(e, p);
    }(m_client, email, password));
    return !outcome.error;
}

void TestAuthCloud::signInShowsTheServersRefusalThenSignsIn()
{
    AuthView view(*m_shell->store, false, m_client);
    type(&view, u"emailField"_s, captain);
    type(&view, u"passwordField"_s, u"wrong-password"_s);
    view.submit();
    // The limit is 15 seconds, not settle's default of five, because a separate process has to
    // answer.
    QVERIFY(settle([&] { return !view.isLoading(); }, 15000));
    QCOMPARE(view.errorMsg(), u"Incorrect email or password. Please try again."_s);
    QVERIFY(!m_shell->store->isAuthenticated());

    type(&view, u"passwordField"_s, m_password);
    view.submit();
    QVERIFY(settle([&] { return !view.isLoading(); }, 15000));
    QVERIFY2(!view.showError(), qPrintable(view.errorMsg()));
    QVERIFY(m_shell->store->isAuthenticated());
    QVERIFY(m_session->accessToken());
    // Read through the shell's defaults and not the session, which shows that the sign-in reached
    // the place the store reads from.
    QVERIFY(!m_shell->defaults->string(u"sb_user_id"_s).value_or(QString()).isEmpty());
}

void TestAuthCloud::signUpCreatesTheAccountAndSignsIn()
{
    // The second argument allows sign-up; without it setSignUp(true) would have no effect.
    AuthView view(*m_shell->store, true, m_client);
    view.setSignUp(true);
    type(&view, u"emailField"_s, u"deckhand@corvanta.test"_s);
    type(&view, u"passwordField"_s, u"rope-and-knots"_s);
    type(&view, u"confirmField"_s, u"rope-and-knots"_s);
    view.submit();
    QVERIFY(settle([&] { return !view.isLoading(); }, 15000));
    QVERIFY2(!view.showError(), qPrintable(view.errorMsg()));
    QVERIFY(m_shell->store->isAuthenticated());
    QCOMPARE(m_session->userEmail(), u"deckhand@corvanta.test"_s);

    // The same address again: the server's refusal is shown in plain words.
    AuthView again(*m_shell->store, true, m_client);
    again.setSignUp(true);
    type(&again, u"emailField"_s, u"deckhand@corvanta.test"_s);
    type(&again, u"passwordField"_s, u"rope-and-knots"_s);
    type(&again, u"confirmField"_s, u"rope-and-knots"_s);
    again.submit();
    QVERIFY(settle([&] { return !again.isLoading(); }, 15000));
    QCOMPARE(again.errorMsg(), u"An account with this e-mail address already exists."_s);
}

void TestAuthCloud::changePasswordChecksTheCurrentOne()
{
    QVERIFY(signInDirectly(captain, m_password));
    ChangePasswordView view([] {}, m_client);
    type(&view, u"currentPasswordField"_s, u"not-my-password"_s);
    type(&view, u"newPasswordField"_s, u"second-password-2"_s);
    type(&view, u"confirmPasswordField"_s, u"second-password-2"_s);
    view.submit();
    QVERIFY(settle([&] { return !view.isLoading(); }, 15000));
    QCOMPARE(view.errorMsg(), u"Failed to change password. Check your current password and try again."_s);
    QVERIFY(m_session->accessToken()); // never signed out

    // Only the current password is typed again. The two new-password fields still hold their text
    // after the refusal, so this second submission is complete.
    type(&view, u"currentPasswordField"_s, m_password);
    view.submit();
    QVERIFY(settle([&] { return !view.isLoading(); }, 15000));
    QVERIFY2(view.success(), qPrintable(view.errorMsg()));
    QVERIFY(m_client->isAuthenticated());
    // The old password must stop working. m_password changes after this line because the check
    // still needs the old value.
    QVERIFY(!signInDirectly(captain, m_password));
    m_password = u"second-password-2"_s;
    QVERIFY(signInDirectly(captain, m_password));
}

void TestAuthCloud::resetLinkSetsANewPassword()
{
    QVERIFY(signInDirectly(captain, m_password));
    // Copied before the session is emptied below. It is the captain's ordinary access token, which
    // the link then carries in its fragment.
    const QString token = *m_session->accessToken();
    // Nothing stored here: the link alone carries the authority, and it signs nobody in.
    for (const QString &key : {SessionStore::accessTokenKey, SessionStore::refreshTokenKey, SessionStore::userIDKey})
        m_session->remove(key);
    PasswordResetCoordinator coordinator;
    QVERIFY(coordinator.handleURL(
        QUrl(u"corvanta://reset-password#access_token=%1&expires_in=3600&type=recovery"_s.arg(token))));
    SetNewPasswordView view(*coordinator.recoveryToken(), {}, m_client);
    type(&view, u"newPasswordField"_s, u"third-password-3"_s);
    type(&view, u"confirmField"_s, u"third-password-3"_s);
    view.submit();
    QVERIFY(settle([&] { return !view.isLoading(); }, 15000));
    QVERIFY2(view.success(), qPrintable(view.errorMsg()));
    // The password was changed with the link's token alone, so the client has to be as signed out
    // as before.
    QVERIFY(!m_client->isAuthenticated());
    m_password = u"third-password-3"_s;
    QVERIFY(signInDirectly(captain, m_password));

    // A token the server does not know gives the fixed text.
    SetNewPasswordView stale(u"not-a-token"_s, {}, m_client);
    type(&stale, u"newPasswordField"_s, u"fourth-password-4"_s);
    type(&stale, u"confirmField"_s, u"fourth-password-4"_s);
    stale.submit();
    QVERIFY(settle([&] { return !stale.isLoading(); }, 15000));
    QCOMPARE(stale.errorMsg(), u"Could not update password. The reset link may have expired — request a new one."_s);
}

void TestAuthCloud::forgotPasswordIsAccepted()
{
    ForgotPasswordView view(m_client);
    type(&view, u"emailField"_s, captain);
    view.submit();
    QVERIFY(settle([&] { return !view.isLoading(); }, 15000));
    QVERIFY2(view.sent(), qPrintable(view.errorMsg()));
}

void TestAuthCloud::onboardingSendsTheProfile()
{
    QVERIFY(signInDirectly(captain, m_password));
    const QString user = *m_session->userID();
    // The direct sign-in went through the client, so the store's own flag is set here.
    m_shell->store->setAuthenticated(true);
    OnboardingView view(*m_shell->store, {}, {});
    view.goNext();
    // The blanks around the name are deliberate: the row read back below must hold "Sea Breeze"
    // without them.
    type(&view, u"vesselNameField"_s, u" Sea Breeze "_s);
    view.goNext();
    type(&view, u"fullNameField"_s, u"Ana Ruiz"_s);
    view.findChild<QComboBox *>(u"rolePicker"_s)->setCurrentText(u"Owner"_s);
    view.goNext();
    type(&view, u"lengthField"_s, u"65.5"_s);
    view.goNext();
    QCOMPARE(view.step(), 4);
    QVERIFY(m_shell->defaults->boolean(u"onboardingComplete_"_s + user));
    QCOMPARE(m_shell->defaults->string(u"userProfile_%1_role"_s.arg(user)), u"Owner"_s);

    QJsonObject row;
    QVERIFY(settle(
        [&] {
            // Polls until the row has arrived. An error, a value that is no array and an empty
            // array all count as not yet, and the error is tested first because the value is
            // dereferenced after it. Each try finishes its request before settle looks at the time
            // again.
            const Outcome<QJsonValue> rows = run(m_client->selectJSON(u"user_profiles"_s));
            if (rows.error || !rows.value->isArray() || rows.value->toArray().isEmpty())
                return false;
            row = rows.value->toArray().first().toObject();
            return true;
        },
        15000));
    // Both sides are lowered, so a difference in the letter case of the id does not matter.
    QCOMPARE(row.value("user_id"_L1).toString().toLower(), user.toLower());
    QCOMPARE(row.value("full_name"_L1).toString(), u"Ana Ruiz"_s);
    QCOMPARE(row.value("primary_vessel"_L1).toString(), u"Sea Breeze"_s);
    QCOMPARE(row.value("vessel_size_ft"_L1).toDouble(), 65.5);
    QCOMPARE(row.value("role"_L1).toString(), u"Owner"_s);
    QVERIFY(row.value("phone"_L1).isNull()); // empty is sent as null
}

QTEST_MAIN(TestAuthCloud)
#include "tst_auth_cloud.moc"
