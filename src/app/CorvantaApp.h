#pragma once

#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>

#include <memory>

class AboutWindow;
class Feature;
class MainWindow;
class QUrl;
class UserDefaults;

// The application: what runs once per launch before any window exists (the appearance setting,
// the launch signal, the one-time copy of an earlier installation's settings), then the main
// window and, on request, the About window. Refreshes the session whenever the application
// becomes active while signed in, and reads the account's members again when it comes back after
// five minutes or more away (TeamService::applicationActive).
class CorvantaApp : public QObject {
    Q_OBJECT
public:
    // Build settings: this installation's identifier and the one it replaces.
    static inline const QString bundleIdentifier = QStringLiteral("app.corvanta.desktop");
    static inline const QString previousBundleIdentifier = QStringLiteral("app.corvanta.desktop.legacy");

    explicit CorvantaApp(QObject *parent = nullptr);
    ~CorvantaApp() override;

    // The features of the application's window (features/Features.h); set before the window is made.
    void setFeatures(QList<Feature *> features) { m_features = std::move(features); }
    // A URL handed to the application (a link opened from the browser or forwarded by a second
    // launch) goes to the link handlers the features registered with the window's shell; a URL
    // that none takes is ignored.
    void openURL(const QUrl &url);

    // Whether the main window opens behind the animated title card; set before the window is made.
    void setShowsSplash(bool shows) { m_showsSplash = shows; }
    MainWindow &mainWindow();
    void showAbout();
    AboutWindow *aboutWindow() const { return m_about; }

    // The locale screens and exports format for: the desktop's, except the C (POSIX) locale, which
    // is no user's choice but a machine without one (LANG=C.UTF-8): there, US English, the
    // application's own language, so that "$230" does not become "230$".
    static QLocale displayLocale(const QLocale &system);

    // Copies every key of `previous` that does not begin with "SU" into `current` once; the flag
    // "<bundle id>.bundleMigrated" marks it done. `previous` null: nothing to copy, flag still set.
    static void migrateLegacyDefaults(UserDefaults &current, UserDefaults *previous);

private:
    void onApplicationStateChanged(Qt::ApplicationState state);

    QList<Feature *> m_features;
    std::unique_ptr<MainWindow> m_main;
    QPointer<AboutWindow> m_about;
    bool m_showsSplash = false;
};
