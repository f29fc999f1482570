#pragma once

#include "model/AppVersion.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The in-window update notice: which newer version is known and whether its alert is up. One
// shared instance, created on first use and kept for the application's life.
//
// It fetches nothing itself; the updater fills `latestVersion` before it raises `showUpdateAlert`.
// "Download Update" never hands an address to the browser: it asks the installed download action
// (the updater's verified download) to fetch the version, so nothing unverified reaches the disk.
class UpdateChecker : public QObject {
    Q_OBJECT
public:
    static UpdateChecker &shared();
    explicit UpdateChecker(QString versionURL, QObject *parent = nullptr);

    // The back-end service's version endpoint ("<base>/api/version"), fixed at creation.
    const QString versionURL;

    bool updateAvailable() const { return m_updateAvailable; }
    const std::optional<AppVersion> &latestVersion() const { return m_latestVersion; }
    bool showUpdateAlert() const { return m_showUpdateAlert; }
    bool isChecking() const { return m_isChecking; }

    void setUpdateAvailable(bool available);
    void setLatestVersion(std::optional<AppVersion> version);
    void setShowUpdateAlert(bool show);
    void setIsChecking(bool checking);

    // What "Download Update" runs for a version; without one it does nothing.
    using DownloadAction = std::function<void(const AppVersion &version)>;
    void setDownloadAction(DownloadAction action) { m_download = std::move(action); }
    // The "Download Update" action: with a latest version whose downloadURL is an address, starts
    // its download; otherwise nothing.
    void openDownload();

    // The version the user runs: the application's version text, "1.0" when it has none.
    static QString currentVersion();

signals:
    void updateAvailableChanged(bool available);
    void latestVersionChanged();
    void showUpdateAlertChanged(bool show);
    void isCheckingChanged(bool checking);

private:
    bool m_updateAvailable = false;
    std::optional<AppVersion> m_latestVersion;
    bool m_showUpdateAlert = false;
    bool m_isChecking = false;
    DownloadAction m_download;
};
