/*
 * Puts each screen into a chosen state on a fresh AuthFixture and grabs it as a PNG file. The
 * images are compared with nothing; the checks ask whether each file could be written. The folder
 * is settled once in initTestCase, before the two drawing tests, and both build file names from
 * it. No replies are queued on the fake transport, since the one submitted form is stopped by its
 * own check of the two passwords.
 */
#include "AuthTestSupport.h"
#include "app/support/Pictures.h"
#include "features/auth/AuthView.h"
#include "features/auth/ChangePasswordView.h"
#include "features/auth/FeatureTourView.h"
#include "features/auth/ForgotPasswordView.h"
#include "features/auth/OnboardingView.h"
#include "features/auth/SetNewPasswordView.h"
#include "features/auth/TermsAcceptanceView.h"
#include "features/auth/WelcomeView.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Draws the sign-in and onboarding screens into the folder named by
// CORVANTA_PICTURES_DIR, for a person to look at; skipped when it is not set.
class TestAuthPictures : public QObject {
    Q_OBJECT

    QString m_folder;

    // A default QSize is -1 by -1 and so not valid, which means a call without a size keeps the
    // widget as large as it was. A name used twice overwrites the earlier file.
    void save(QWidget &widget, const QString &name, QSize size = {})
    {
        if (size.isValid())
            widget.resize(size);
        widget.show();
        // Lets the pending show and layout events run, so the grab sees the widget as it now
        // stands.
        QCoreApplication::processEvents();
        QVERIFY2(widget.grab().save(m_folder + u'/' + name), qPrintable(name));
    }

private slots:
    void initTestCase()
    {
        // An unset variable reads as an empty string, so unset and set to nothing are both
        // skipped.
        m_folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (m_folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(m_folder);
        preparePictures();
    }

    void signIn()
    {
        AuthFixture f;
        WelcomeView welcome(*f.store, f.client);
        save(welcome, u"welcome.png"_s, {900, 640});

        AuthView signIn(*f.store, true, f.client);
        save(signIn, u"sign-in.png"_s, {500, 640});
        signIn.setSignUp(true);
        signIn.findChild<QLineEdit *>(u"emailField"_s)->setText(u"captain@corvanta.test"_s);
        signIn.findChild<QLineEdit *>(u"passwordField"_s)->setText(u"secret-one"_s);
        signIn.findChild<QLineEdit *>(u"confirmField"_s)->setText(u"secret-two"_s);
        signIn.submit(); // the passwords differ: the error box shows
        save(signIn, u"sign-up-error.png"_s);

        ForgotPasswordView forgot(f.client);
        save(forgot, u"forgot-password.png"_s);
        SetNewPasswordView setNew(
            u"token"_s, [] {}, f.client);
        save(setNew, u"set-new-password.png"_s, {SetNewPasswordView::width, SetNewPasswordView::height});
        ChangePasswordView change([] {}, f.client);
        save(change, u"change-password.png"_s);
    }

    void gates()
    {
        AuthFixture f;
        TermsAcceptanceView terms([] {}, [] {});
        save(terms, u"terms.png"_s, {900, 720});

        OnboardingView onboarding(
            *f.store, [](bool) {}, [](bool) {});
        save(onboarding, u"onboarding-welcome.png"_s, {900, 640});
        onboarding.goNext();
        save(onboarding, u"onboarding-vessel-empty.png"_s);
        onboarding.findChild<QLineEdit *>(u"vesselNameField"_s)->setText(u"Sea Breeze"_s);
        save(onboarding, u"onboarding-vessel.png"_s);
        onboarding.goNext();
        onboarding.findChild<QLineEdit *>(u"fullNameField"_s)->setText(u"Tomas Varga"_s);
        save(onboarding, u"onboarding-about-you.png"_s);
        onboarding.goNext();
        save(onboarding, u"onboarding-details.png"_s);

        FeatureTourView tour(*f.defaults, [] {});
        save(tour, u"feature-tour.png"_s, {900, 640});
        // The opening step was saved above without a number, so the loop advances first and then
        // writes the names ending in 2, 3 and 4.
        for (int step = 2; step <= 4; ++step) {
            tour.advance();
            save(tour, u"feature-tour-%1.png"_s.arg(step));
        }
        // The name field as the step opens: focused, its placeholder still there.
        OnboardingView focused(
            *f.store, [](bool) {}, [](bool) {});
        focused.goNext();
        save(focused, u"onboarding-vessel-focused.png"_s, {900, 640});
        focused.findChild<QLineEdit *>(u"vesselNameField"_s)->setFocus();
        focused.activateWindow();
        QCoreApplication::processEvents();
        // Writes over the file that save() made under the same name a few lines up, so the picture
        // that stays is the one taken after the field was given the focus.
        QVERIFY(focused.grab().save(m_folder + u"/onboarding-vessel-focused.png"_s));
    }
};

QTEST_MAIN(TestAuthPictures)
#include "tst_auth_pictures.moc"
