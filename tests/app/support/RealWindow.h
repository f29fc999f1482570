#pragma once

// Driving the whole application through its real window, as the walk-through tests started by
// tests/e2e/first-run and tests/e2e/two-devices do: the environment those scripts set, waiting
// on the event loop, finding the visible widget of a type, typing into a named field, and starting
// the application over the data folder and cloud they name.

#include "app/AboutWindow.h"
#include "app/ApplicationServices.h"
#include "app/CorvantaApp.h"
#include "app/MainWindow.h"
#include "cloud/CloudConfig.h"
#include "features/Features.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace RealWindow {

inline QString setting(const char *name)
{
    return qEnvironmentVariable(name);
}

template <typename Predicate>
bool waitFor(Predicate done, int milliseconds = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QTest::qWait(20);
    return done();
}

// The first visible widget of type W below `root` (with that object name, when one is given).
template <typename W>
W *find(QWidget *root, const QString &name = {})
{
    for (W *w : root->findChildren<W *>(name)) {
        if (w->isVisible())
            return w;
    }
    return nullptr;
}

inline void typeInto(QWidget *root, const QString &name, const QString &text)
{
    auto *field = find<QLineEdit>(root, name);
    QVERIFY2(field, qPrintable(name));
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// The application as main() builds it, over the data folder in CORVANTA_E2E_DATA and the cloud in
// CORVANTA_E2E_CLOUD_URL / CORVANTA_E2E_ANON_KEY. Call start() from a test's initTestCase;
// `prepare` may set defaults before anything reads them.
struct Application {
    std::unique_ptr<ApplicationServices> services;
    std::unique_ptr<CorvantaApp> app;
    MainWindow *window = nullptr;

    void start(const std::function<void(UserDefaults &)> &prepare = {})
    {
        QApplication::setApplicationName(QStringLiteral("Corvanta"));
        QApplication::setOrganizationName(QStringLiteral("Corvanta"));
        AppPaths::configureDataDir({QStringLiteral("corvanta"), QStringLiteral("--data-dir"), setting("CORVANTA_E2E_DATA")});
        QString error;
        auto defaults = UserDefaults::open(AppPaths::userDefaultsPath(), &error);
        QVERIFY2(defaults, qPrintable(error));
        UserDefaults::setStandard(std::move(defaults));
        if (prepare)
            prepare(UserDefaults::standard());
        CloudConfig::setCurrent({setting("CORVANTA_E2E_CLOUD_URL"), setting("CORVANTA_E2E_ANON_KEY")});
        services = std::make_unique<ApplicationServices>();
        app = std::make_unique<CorvantaApp>();
        app->setFeatures(corvantaFeatures());
        window = &app->mainWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
};

} // namespace RealWindow
