// The first-run path through the real window against a running corvanta-cloud: the feature
// tour, welcome, sign-in, terms, onboarding with a first vessel, the change-password sheet, the
// main layout; then, in a second process over the same data folder, the resumed session and
// signing out. Started one phase at a time by tests/e2e/first-run (CTest's e2e/first-run), which
// starts the server and names everything in the environment. A picture of every screen goes to
// CORVANTA_E2E_SHOTS.
#include "app/support/RealWindow.h"
#include "app/AboutWindow.h"
#include "app/AppNotificationNames.h"
#include "app/ApplicationServices.h"
#include "app/ContentView.h"
#include "app/CorvantaApp.h"
#include "app/MainLayout.h"
#include "app/MainWindow.h"
#include "app/SheetNames.h"
#include "cloud/CloudConfig.h"
#include "cloud/SupabaseClient.h"
#include "features/Features.h"
#include "features/auth/AuthView.h"
#include "features/auth/ChangePasswordView.h"
#include "features/auth/FeatureTourView.h"
#include "features/auth/OnboardingView.h"
#include "features/auth/PasswordResetSheet.h"
#include "features/auth/TermsAcceptanceView.h"
#include "features/auth/WelcomeView.h"
#include "platform/AppPaths.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

using RealWindow::find;
using RealWindow::setting;
using RealWindow::typeInto;
using RealWindow::waitFor;

// Drives the application's window as a user would, by clicking, typing and then polling until the
// store, the shown gate or a sheet reaches the expected state. initTestCase starts the application
// and keeps its window, which both test slots and the picture helper share. Qt Test calls the
// slots in the order declared, and each one skips itself unless its phase is asked for. The steps
// inside a slot build on one another, so a failed check ends that slot there. The picture counter
// runs on from one call to the next and keeps the files in screen order.
class TestFirstRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void firstRun();
    void resumeAndSignOut();

private:
    // Passing a sheet paints it over the window's picture; without one the window is saved alone.
    void shot(const QString &name, QDialog *sheet = nullptr);
    RealWindow::Application m_application;
    MainWindow *m_window = nullptr;
    QString m_shots;
    int m_count = 0;
};

void TestFirstRun::initTestCase()
{
    if (setting("CORVANTA_E2E_CLOUD_URL").isEmpty())
        QFAIL("started by tests/e2e/first-run, which names a running corvanta-cloud in the environment");
    m_shots = setting("CORVANTA_E2E_SHOTS");
    // The first phase takes exactly 20 pictures, numbered 01 to 20, so the second starts with
    // 21-resumed.png. Adding a picture to firstRun means raising this number too.
    if (setting("CORVANTA_E2E_PHASE") == u"resume"_s)
        m_count = 20; // the second start's pictures follow the first's
    QDir().mkpath(m_shots);
    m_application.start();
    // A failed check inside start() returns only from start(), so the failure has to be looked up
    // here before the window is used.
    if (QTest::currentTestFailed())
        return;
    m_window = m_application.window;
    QTest::qWait(300);
}

void TestFirstRun::shot(const QString &name, QDialog *sheet)
{
    // Waiting runs the event loop, so pending layout and painting finish before the grab.
    QTest::qWait(150);
    QPixmap picture = m_window->grab();
    if (sheet) {
        // A sheet hangs from the top of its window, over a dimmed window.
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QColor(0, 0, 0, 60));
        const QPixmap front = sheet->grab();
        painter.drawPixmap((picture.width() / picture.devicePixelRatio() - front.width()) / 2, 28, front);
    }
    // The counter goes up before it is formatted and is padded to two digits: from 0, the name
    // feature-tour gives 01-feature-tour.png.
    const QString file = QDir(m_shots).filePath(u"%1-%2.png"_s.arg(++m_count, 2, 10, QChar(u'0')).arg(name));
    // A failed save marks the test as failed but returns only from this helper; the calling slot
    // carries on.
    QVERIFY2(picture.save(file), qPrintable(file));
}

void TestFirstRun::firstRun()
{
    if (setting("CORVANTA_E2E_PHASE") != u"first"_s)
        QSKIP("the first-run phase is not asked for");
    ContentView *content = m_window->contentView();
    AppViewModel &store = AppViewModel::shared();

    // The tour lies over the welcome screen on a fresh installation.
    auto *tour = find<FeatureTourView>(content);
    QVERIFY(tour);
    shot(u"feature-tour"_s);
    // The button is looked up afresh for each press, so no pointer to it is kept from one page to
    // the next.
    for (int i = 0; i < 3; ++i)
        find<QPushButton>(tour, u"tourNext"_s)->click();
    shot(u"feature-tour-last"_s);
    find<QPushButton>(tour, u"tourGo"_s)->click();
    QVERIFY(waitFor([&] { return !find<FeatureTourView>(content); }));
    QVERIFY(UserDefaults::standard().boolean(u"featureTour116Shown"_s));

    // The welcome screen goes away once the user is signed in: held weakly.
    QPointer<WelcomeView> welcome = find<WelcomeView>(content);
    QVERIFY(welcome);
    shot(u"welcome"_s);
    welcome->signInButton()->click();
    // Read straight after the click with no polling, so the sheet has to exist by the time click()
    // returns.
    AuthView *signIn = welcome->signInSheet();
    QVERIFY(signIn);
    QVERIFY(QTest::qWaitForWindowExposed(signIn));
    shot(u"sign-in"_s, signIn);
    // The forgotten-password sheet over the sign-in sheet: the server takes the request.
    find<QPushButton>(signIn, u"forgotPasswordLink"_s)->click();
    ForgotPasswordView *forgot = signIn->forgotPasswordSheet();
    QVERIFY(forgot);
    QVERIFY(QTest::qWaitForWindowExposed(forgot));
    typeInto(forgot, u"emailField"_s, setting("CORVANTA_E2E_EMAIL"));
    shot(u"forgot-password"_s, forgot);
    find<QPushButton>(forgot, u"primaryButton"_s)->click();
    QVERIFY(waitFor([&] { return forgot->sent(); }));
    shot(u"forgot-password-sent"_s, forgot);
    find<QPushButton>(forgot, u"doneButton"_s)->click();
    // Once this holds, the forgot pointer must not be used again.
    QVERIFY(waitFor([&] { return !signIn->forgotPasswordSheet(); }));

    typeInto(signIn, u"emailField"_s, setting("CORVANTA_E2E_EMAIL"));
    typeInto(signIn, u"passwordField"_s, u"not-the-password"_s);
    QTest::keyClick(find<QLineEdit>(signIn, u"passwordField"_s), Qt::Key_Return);
    // Both halves matter: the error must be showing before its text is compared, and the refused
    // request must be over before the second attempt is sent.
    QVERIFY(waitFor([&] { return signIn->showError() && !signIn->isLoading(); }));
    QCOMPARE(signIn->errorMsg(), u"Incorrect email or password. Please try again."_s);
    shot(u"sign-in-error"_s, signIn);
    typeInto(signIn, u"passwordField"_s, setting("CORVANTA_E2E_PASSWORD"));
    QTest::keyClick(find<QLineEdit>(signIn, u"passwordField"_s), Qt::Key_Return);
    QVERIFY(waitFor([&] { return store.isAuthenticated(); }));
    // Either outcome will do: the welcome screen is already destroyed, which makes the QPointer
    // null, or it still exists with its sheet closed.
    QVERIFY(waitFor([&] { return !welcome || !welcome->showSignIn(); }));

    QVERIFY(waitFor([&] { return content->shownGate() == ContentView::Gate::terms; }));
    auto *terms = find<TermsAcceptanceView>(content);
    QVERIFY(terms);
    shot(u"terms"_s);
    terms->agreement()->setChecked(true);
    shot(u"terms-ticked"_s);
    terms->acceptButton()->click();

    QVERIFY(waitFor([&] { return content->shownGate() == ContentView::Gate::onboarding; }));
    auto *wizard = find<OnboardingView>(content);
    QVERIFY(wizard);
    shot(u"onboarding-welcome"_s);
    wizard->forwardButton()->click();
    typeInto(wizard, u"vesselNameField"_s, u"Sea Breeze"_s);
    shot(u"onboarding-vessel-name"_s);
    wizard->forwardButton()->click();
    typeInto(wizard, u"fullNameField"_s, u"Ana Ruiz"_s);
    typeInto(wizard, u"phoneField"_s, u"+1 (305) 555-0100"_s);
    shot(u"onboarding-about-you"_s);
    wizard->forwardButton()->click();
    // On a combo box that is not editable, setCurrentText picks the entry with this exact text and
    // changes nothing if there is none.
    find<QComboBox>(wizard, u"vesselTypePicker"_s)->setCurrentText(u"Catamaran"_s);
    typeInto(wizard, u"lengthField"_s, u"65.5"_s);
    typeInto(wizard, u"engineHoursField"_s, u"350"_s);
    shot(u"onboarding-vessel-details"_s);
    wizard->forwardButton()->click();
    // The four presses of forwardButton above have brought the wizard to step 4, its last page
    // here.
    QCOMPARE(wizard->step(), 4);
    shot(u"onboarding-complete"_s);
    wizard->letsGoButton()->click();

    // The change-password sheet opens over the main layout.
    QVERIFY(waitFor([&] { return content->isSheetShown(SheetName::changePassword); }));
    QVERIFY(waitFor([&] { return content->shownGate() == ContentView::Gate::main; }));
    QDialog *sheet = nullptr;
    // The content view can report the sheet as shown before the dialog is on screen, so this polls
    // for the dialog itself and keeps the pointer found by the last try.
    QVERIFY(waitFor([&] {
        sheet = content->findChild<QDialog *>(u"sheet:Change Password"_s);
        return sheet && sheet->isVisible();
    }));
    auto *change = sheet->findChild<ChangePasswordView *>();
    QVERIFY(change);
    shot(u"change-password"_s, sheet);
    typeInto(sheet, u"currentPasswordField"_s, u"wrong-current"_s);
    typeInto(sheet, u"newPasswordField"_s, u"harbour-lights-9"_s);
    typeInto(sheet, u"confirmPasswordField"_s, u"harbour-lights-9"_s);
    change->primaryButton()->click();
    QVERIFY(waitFor([&] { return !change->isLoading(); }));
    QCOMPARE(change->errorMsg(), u"Failed to change password. Check your current password and try again."_s);
    shot(u"change-password-refused"_s, sheet);
    // Only the current password is typed again; the new one and its confirmation still stand from
    // the refused attempt.
    typeInto(sheet, u"currentPasswordField"_s, setting("CORVANTA_E2E_PASSWORD"));
    change->primaryButton()->click();
    // From here the account's password is harbour-lights-9, no longer CORVANTA_E2E_PASSWORD. The
    // resume phase types no password, so it is unaffected.
    QVERIFY(waitFor([&] { return change->success(); }));
    shot(u"change-password-done"_s, sheet);
    find<QPushButton>(sheet, u"doneButton"_s)->click();
    QVERIFY(waitFor([&] { return !content->isSheetShown(SheetName::changePassword); }));

    // The main layout with the new vessel selected.
    QVERIFY(store.selectedVessel());
    QCOMPARE(store.selectedVessel()->name, u"Sea Breeze"_s);
    // A count of one shows that onboarding added the vessel once and that the account held no
    // other.
    QCOMPARE(store.vessels().size(), 1);
    QTest::qWait(2500); // the launch sync and the push settle
    shot(u"main"_s);
    content->selectTab(AppTab::pantry);
    shot(u"pantry"_s);
    content->selectTab(AppTab::home);

    // A reset link opened while signed in raises the new-password sheet.
    const QString token = SupabaseClient::shared().sessionStore().accessToken().value_or(QString());
    m_application.app->openURL(QUrl(u"corvanta://reset-password#access_token="_s + token + u"&type=recovery"_s));
    QDialog *reset = PasswordResetSheet::current();
    QVERIFY(reset);
    QVERIFY(QTest::qWaitForWindowExposed(reset));
    shot(u"reset-password"_s, reset);
    // Cancelling leaves the password as the change-password sheet set it.
    find<QPushButton>(reset, u"cancelButton"_s)->click();
    // The sheet may be gone or merely hidden; the null test comes first so that isVisible() is
    // never called on a missing sheet.
    QVERIFY(waitFor([&] { return !PasswordResetSheet::current() || !PasswordResetSheet::current()->isVisible(); }));
}

void TestFirstRun::resumeAndSignOut()
{
    if (setting("CORVANTA_E2E_PHASE") != u"resume"_s)
        QSKIP("the resume phase is not asked for");
    ContentView *content = m_window->contentView();
    AppViewModel &store = AppViewModel::shared();
    QVERIFY(!find<FeatureTourView>(content)); // finished once, never again
    // Nothing is typed in this phase, so reaching the main gate shows that the stored session was
    // enough.
    QVERIFY(waitFor([&] { return content->shownGate() == ContentView::Gate::main; }));
    QVERIFY(store.selectedVessel());
    QCOMPARE(store.selectedVessel()->name, u"Sea Breeze"_s);
    QTest::qWait(2500);
    shot(u"resumed"_s);

    // Sign-out is asked for by notification rather than through a button, so this covers the
    // observer's side and not the control that posts it.
    NotificationCenter::shared().post(AppNotificationName::signOutRequested);
    QVERIFY(waitFor([&] { return content->shownGate() == ContentView::Gate::welcome; }));
    // The welcome gate shows only what the window displays; this checks that the cloud client has
    // dropped its session as well.
    QVERIFY(!SupabaseClient::shared().isAuthenticated());
    shot(u"signed-out"_s);
}

// Supplies main(), which creates one TestFirstRun and runs its slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestFirstRun)
#include "tst_first_run.moc"
