#pragma once

#include "platform/Updater.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QAction;
class QProgressDialog;
class QWidget;
class UpdateChecker;
class UserDefaults;

// The application's update wrapper: created once at start-up, it turns automatic checks on, gives
// the check interval its one-hour default, starts the updater and mirrors whether a check can
// start now (the "Check for Updates…" item follows it).
//
// It is also the updater's user interface: a newer version raises the update notice (the shared
// UpdateChecker), "Download Update" fetches and verifies it, and a check the user asked for ends
// with a message either way. Background checks that fail or find nothing stay quiet.
class AppUpdater : public QObject {
    Q_OBJECT
public:
    AppUpdater(UpdateSettings settings, UserDefaults &defaults, QString updatesDir, UpdateChecker &checker,
        QObject *parent = nullptr);
    ~AppUpdater() override;

    // The application's updater once the update feature made it; null before.
    static AppUpdater *shared();
    static void setShared(AppUpdater *updater);

    Updater &controller() { return *m_controller; }
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }

    // Connects a "Check for Updates…" item and puts the update notice over its window.
    void attach(QAction &item, QWidget &window);
    // The menu command: a check the user asked for.
    void checkForUpdates();

    // The message box or progress window currently shown (for tests); null when none.
    QWidget *statusWindow() const;

signals:
    void canCheckForUpdatesChanged(bool canCheck);

private:
    void onCheckFinished(const Updater::CheckResult &result);
    void onInstallFinished(const Updater::InstallResult &result);
    void download(const AppVersion &version);
    void showMessage(bool warning, const QString &title, const QString &text);

    UpdateChecker &m_checker;
    std::unique_ptr<Updater> m_controller;
    bool m_canCheckForUpdates = true;
    std::optional<OfferedUpdate> m_offered;
    QString m_announcedVersion;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_status;
};
