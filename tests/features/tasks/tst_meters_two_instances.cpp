// Two installations of the application on one account edit different hour meters of one vessel
// between syncs, through the real window and the hours editor, and both meters survive. Each phase
// is one start of the application over one device's data folder; tests/e2e/two-devices (CTest's
// e2e/two-devices) runs the phases in order against a corvanta-cloud of its own and names
// everything in the environment.
//
//   join      sign in through the welcome screen; device A sets the vessel up in the onboarding
//             wizard, device B receives it from the account and goes straight to the main window
//   set       set the meters listed in CORVANTA_E2E_METERS ("row=value,..."); with the cloud out of
//             reach (an offline stretch) the readings stay dirty in the local copy
//   check     sync, then expect the readings of CORVANTA_E2E_EXPECT on the device and on the server
#include "app/support/RealWindow.h"
#include "app/AboutWindow.h"
#include "app/ApplicationServices.h"
#include "app/ContentView.h"
#include "app/CorvantaApp.h"
#include "app/MainWindow.h"
#include "app/SyncStatus.h"
#include "app/ui/NumberField.h"
#include "cloud/CloudConfig.h"
#include "cloud/SupabaseClient.h"
#include "features/Features.h"
#include "features/auth/AuthView.h"
#include "features/auth/ChangePasswordView.h"
#include "features/auth/FeatureTourView.h"
#include "features/auth/OnboardingView.h"
#include "features/auth/TermsAcceptanceView.h"
#include "features/auth/WelcomeView.h"
#include "features/tasks/HoursChip.h"
#include "features/tasks/HoursEditorRow.h"
#include "features/tasks/HoursEditorView.h"
#include "features/tasks/MainTaskView.h"
#include "model/HourSource.h"
#include "platform/AppPaths.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <qcoro/qcorotask.h>

using namespace Qt::Literals::StringLiterals;

using RealWindow::find;
using RealWindow::setting;
using RealWindow::typeInto;
using RealWindow::waitFor;

namespace {
// "0=350,1=1200": hours-editor row (engine 1-3, generator 1-2, hydraulic) to reading.
QList<std::pair<int, double>> readings(const QString &text)
{
    QList<std::pair<int, double>> result;
    for (const QString &pair : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(u'=');
        if (parts.size() == 2)
            result.append({parts[0].toInt(), parts[1].toDouble()});
    }
    return result;
}

// The vessel's meters in the order of the hours editor's rows.
QList<double> meters(const Vessel &vessel)
{
    return {vessel.engineHours, vessel.engine2Hours, vessel.engine3Hours, vessel.generator1Hours,
        vessel.generator2Hours, vessel.hydraulicHours};
}

QCoro::Task<QJsonValue> serverVessels()
{
    const QString table = u"vessels"_s;
    co_return co_await SupabaseClient::shared().selectJSON(table);
}
} // namespace

class TestMetersTwoInstances : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void join();
    void set();
    void check();

private:
    bool syncOnce();
    static std::optional<Vessel> vessel();

    RealWindow::Application m_application;
    MainWindow *m_window = nullptr;
    QString m_phase;
};

void TestMetersTwoInstances::initTestCase()
{
    if (setting("CORVANTA_E2E_CLOUD_URL").isEmpty())
        QFAIL("started by tests/e2e/two-devices, which names a running corvanta-cloud in the environment");
    m_phase = setting("CORVANTA_E2E_PHASE");
    // The tour is the first-run test's business.
    m_application.start([](UserDefaults &defaults) { defaults.setBoolean(u"featureTour116Shown"_s, true); });
    if (QTest::currentTestFailed())
        return;
    m_window = m_application.window;
}

// Waits out a run already under way, then runs one more and says whether it succeeded.
bool TestMetersTwoInstances::syncOnce()
{
    SyncStatus &status = SyncStatus::shared();
    if (!waitFor([&] { return !status.isSyncing(); }, 60000))
        return false;
    const std::optional<QDateTime> before = status.lastSyncDate();
    NotificationCenter::shared().post(NotificationName::corvantaRequestSync);
    waitFor([&] { return status.isSyncing(); }, 2000);
    if (!waitFor([&] { return !status.isSyncing(); }, 60000))
        return false;
    if (status.lastError())
        qWarning().noquote() << "sync failed:" << *status.lastError();
    return !status.lastError() && status.lastSyncDate() != before;
}

std::optional<Vessel> TestMetersTwoInstances::vessel()
{
    return AppViewModel::shared().selectedVessel();
}

void TestMetersTwoInstances::join()
{
    if (m_phase != u"join"_s)
        QSKIP("not this phase");
    ContentView *content = m_window->contentView();
    AppViewModel &store = AppViewModel::shared();
    auto *welcome = find<WelcomeView>(content);
    QVERIFY(welcome);
    welcome->signInButton()->click();
    AuthView *signIn = welcome->signInSheet();
    QVERIFY(signIn);
    QVERIFY(QTest::qWaitForWindowExposed(signIn));
    typeInto(signIn, u"emailField"_s, setting("CORVANTA_E2E_EMAIL"));
    typeInto(signIn, u"passwordField"_s, setting("CORVANTA_E2E_PASSWORD"));
    QTest::keyClick(find<QLineEdit>(signIn, u"passwordField"_s), Qt::Key_Return);
    QVERIFY(waitFor([&] { return store.isAuthenticated(); }));
    QVERIFY(waitFor([&] { return content->shownGate() == ContentView::Gate::terms; }));
    auto *terms = find<TermsAcceptanceView>(content);
    QVERIFY(terms);
    terms->agreement()->setChecked(true);
    terms->acceptButton()->click();

    if (setting("CORVANTA_E2E_DEVICE") == u"A"_s) {
        QVERIFY(waitFor([&] { return content->shownGate() == ContentView::Gate::onboarding; }));
        auto *wizard = find<OnboardingView>(content);
        QVERIFY(wizard);
        wizard->forwardButton()->click();
        typeInto(wizard, u"vesselNameField"_s, u"Sea Breeze"_s);
        wizard->forwardButton()->click();
        typeInto(wizard, u"fullNameField"_s, u"Ana Ruiz"_s);
        wizard->forwardButton()->click();
        find<QComboBox>(wizard, u"vesselTypePicker"_s)->setCurrentText(u"Catamaran"_s);
        typeInto(wizard, u"lengthField"_s, u"65.5"_s);
        typeInto(wizard, u"engineHoursField"_s, u"350"_s);
        wizard->forwardButton()->click();
        wizard->letsGoButton()->click();
        // Onboarding offers to change the password; not now.
        QDialog *sheet = nullptr;
        QVERIFY(waitFor([&] {
            sheet = content->findChild<QDialog *>(u"sheet:Change Password"_s);
            return sheet && sheet->isVisible();
        }));
        find<QPushButton>(sheet, u"cancelButton"_s)->click();
    }
    // Device B signs in to an account that has the vessel already: once the first sync brings it,
    // there is nothing to set up and the main window shows.
    QVERIFY(waitFor([&] { return content->shownGate() == ContentView::Gate::main; }, 30000));
    QVERIFY(waitFor([&] { return vessel().has_value(); }, 30000));
    QCOMPARE(vessel()->name, u"Sea Breeze"_s);
    QVERIFY(syncOnce());
}

void TestMetersTwoInstances::set()
{
    if (m_phase != u"set"_s)
        QSKIP("not this phase");
    ContentView *content = m_window->contentView();
    QVERIFY(waitFor([&] { return content->shownGate() == ContentView::Gate::main; }));
    QVERIFY(vessel());
    content->selectTab(AppTab::tasks);
    MainTaskView *tasks = nullptr;
    QVERIFY(waitFor([&] { return (tasks = find<MainTaskView>(m_window)) != nullptr; }));
    auto *strip = find<HoursChipStrip>(tasks);
    QVERIFY(strip);
    strip->click();
    auto *editor = qobject_cast<HoursEditorView *>(tasks->sheet(MainTaskView::Sheet::hoursEditor));
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    for (const auto &[row, reading] : readings(setting("CORVANTA_E2E_METERS"))) {
        HoursEditorRow *field = editor->rows().value(row);
        QVERIFY(field);
        field->input()->setFocus();
        QTest::keyClicks(field->input(), QString::number(reading));
        field->setButton()->click();
        QCOMPARE(meters(*vessel()).value(row), reading);
    }
    editor->doneButton()->click();
    // Online, the edit reaches the server now; offline the run fails and the edit waits, dirty, in
    // the local copy for the next start.
    const bool offline = setting("CORVANTA_E2E_OFFLINE") == u"1"_s;
    QCOMPARE(syncOnce(), !offline);
}

void TestMetersTwoInstances::check()
{
    if (m_phase != u"check"_s)
        QSKIP("not this phase");
    ContentView *content = m_window->contentView();
    QVERIFY(waitFor([&] { return content->shownGate() == ContentView::Gate::main; }));
    QVERIFY(syncOnce());
    QVERIFY(vessel());
    QList<double> expected = meters(*vessel());
    for (const auto &[row, reading] : readings(setting("CORVANTA_E2E_EXPECT")))
        expected[row] = reading;
    QCOMPARE(meters(*vessel()), expected);

    // The server holds the same readings.
    const QJsonValue rows = QCoro::waitFor(serverVessels());
    QCOMPARE(rows.toArray().size(), 1);
    const QJsonObject row = rows.toArray().first().toObject();
    const QList<double> server {row.value(u"engine_hours"_s).toDouble(), row.value(u"engine2_hours"_s).toDouble(),
        row.value(u"engine3_hours"_s).toDouble(), row.value(u"generator1_hours"_s).toDouble(),
        row.value(u"generator2_hours"_s).toDouble(), row.value(u"hydraulic_hours"_s).toDouble()};
    QCOMPARE(server, expected);
}

QTEST_MAIN(TestMetersTwoInstances)
#include "tst_meters_two_instances.moc"
