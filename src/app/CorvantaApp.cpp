/*
 * Sets up the process-wide state at launch, then builds windows on demand and reacts when the
 * application gains or loses focus. The constructor fixes the default locale, seeds the appearance
 * setting, starts analytics and copies older settings, in that order, and last subscribes to state
 * changes. The main window is built by the first call that needs it, which may be an incoming
 * link. Settings, the cloud client and the store are shared singletons, so the handlers here reach
 * the same session as the windows.
 */
#include "app/CorvantaApp.h"

#include "app/AboutWindow.h"
#include "app/AppearanceScheme.h"
#include "app/MainWindow.h"
#include "app/Shell.h"
#include "cloud/SupabaseClient.h"
#include "platform/Analytics.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/TeamService.h"

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {
// Callers drop the returned task, so nobody could receive an exception; it has to be caught in
// here.
QCoro::Task<> refreshQuietly()
{
    try {
        co_await SupabaseClient::shared().refreshSession();
    } catch (...) {
        // The client ends the session itself when the server refuses the refresh.
    }
}
} // namespace

CorvantaApp::CorvantaApp(QObject *parent) : QObject(parent)
{
    QLocale::setDefault(displayLocale(QLocale::system()));
    UserDefaults &defaults = UserDefaults::standard();
    // The appearance setting exists from the start.
    if (!defaults.contains(QString::fromLatin1(appearanceKey)))
        defaults.setString(QString::fromLatin1(appearanceKey), u"system"_s);
    // The usage-analytics client, configured and told of the launch (it sends nothing unless an
    // endpoint is configured).
    Analytics &analytics = Analytics::shared();
    QStringList analyticsProblems;
    analytics.configure(Analytics::Configuration::fromSettings(
        QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment(), &analyticsProblems));
    for (const QString &problem : analyticsProblems)
        std::fprintf(stderr, "⚠️ %s\n", qPrintable(problem));
    analytics.initialize();
    analytics.signal(u"app.launched"_s);
    // The settings of an earlier installation are copied over once.
    const QString previousPath = QDir(AppPaths::dataDir()).filePath(previousBundleIdentifier + u".sqlite"_s);
    std::unique_ptr<UserDefaults> previous;
    // Once the flag is set the old store is not even opened; a null `previous` means there is
    // nothing to copy.
    if (!defaults.boolean(bundleIdentifier + u".bundleMigrated"_s) && QFileInfo::exists(previousPath))
        previous = UserDefaults::open(previousPath);
    migrateLegacyDefaults(defaults, previous.get());

    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &CorvantaApp::onApplicationStateChanged);
}

CorvantaApp::~CorvantaApp() = default;

// A process run under the "C" locale gets en_US formats; any other locale, such as de_DE, passes
// through unchanged.
QLocale CorvantaApp::displayLocale(const QLocale &system)
{
    if (system.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return system;
}

void CorvantaApp::openURL(const QUrl &url)
{
    mainWindow().shell()->openLink(url);
}

// The flag is set even when `previous` is null, so an old store that turns up after the first
// launch is not imported. Keys starting with "SU" stay behind, and the rest are written in a
// single call without checking whether `current` already holds them.
void CorvantaApp::migrateLegacyDefaults(UserDefaults &current, UserDefaults *previous)
{
    const QString flag = bundleIdentifier + u".bundleMigrated"_s;
    if (current.boolean(flag))
        return;
    if (previous) {
        QList<std::pair<QString, QVariant>> values;
        for (const QString &key : previous->keys()) {
            if (!key.startsWith(u"SU"_s))
                values.append({key, previous->value(key)});
        }
        current.setValues(values);
        std::printf("✅ Migrated UserDefaults from %s\n", qPrintable(previousBundleIdentifier));
    }
    current.setBoolean(flag, true);
}

MainWindow &CorvantaApp::mainWindow()
{
    if (!m_main) {
        // The splash choice and the features are read only here, so they must be set before the
        // first call; later changes don't reach the window.
        MainWindow::Parts parts = MainWindow::sharedParts();
        parts.showAbout = [this] { showAbout(); };
        parts.showSplash = m_showsSplash;
        parts.features = m_features;
        m_main = std::make_unique<MainWindow>(std::move(parts));
    }
    return *m_main;
}

void CorvantaApp::showAbout()
{
    if (!m_about) {
        m_about = new AboutWindow;
        // Closing destroys the window, so `m_about` must read as null afterwards for the next call
        // to build a new one.
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void CorvantaApp::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Back after a while, the member list is read again: rights changed meanwhile show at once.
    AppViewModel::shared().team().applicationActive(state == Qt::ApplicationActive);
    if (state != Qt::ApplicationActive)
        return;
    if (SupabaseClient::shared().isAuthenticated())
        refreshQuietly();
}
