#pragma once

#include "model/AppVersion.h"
#include "platform/UpdateSettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <optional>

class QNetworkReply;
class QNetworkRequest;
class UserDefaults;

// A release the update feed offers, ready to be fetched: its record, the address of its file and
// the Ed25519 signature of that file's bytes.
struct OfferedUpdate {
    AppVersion version;
    QUrl downloadURL;
    QByteArray signature;
};

// Looks for newer releases of the application and fetches them safely.
//
// The feed is one JSON document at the configured address: a version record (AppVersion's JSON
// form: "version", "buildNumber", "releaseDate", "releaseNotes", "downloadURL", "mandatory") plus
// "signature", the base64 Ed25519 signature of the release file. Checks run on a schedule (the
// interval and the automatic-check switch are stored in the defaults) and on demand.
//
// It never installs what it cannot verify: the feed and every download travel over HTTPS (plain
// HTTP only to a loopback address), redirects are held to the same rule, a release without a
// signature is not offered, and a file whose signature does not match the configured public key is
// dropped. A verified file is saved in the updates folder; nothing downloaded is ever run.
class Updater : public QObject {
    Q_OBJECT
public:
    // The updater's own settings; the "SU" prefix keeps them out of the one-time settings copy.
    static inline const QString automaticChecksKey = QStringLiteral("SUAutomaticChecks");
    static inline const QString checkIntervalKey = QStringLiteral("SUScheduledCheckInterval");
    static inline const QString lastCheckTimeKey = QStringLiteral("SULastCheckTime");
    static constexpr qint64 defaultCheckInterval = 3600;
    // A stored interval below this is read as this, so a bad value cannot hammer the feed.
    static constexpr qint64 shortestCheckInterval = 60;
    // The first scheduled check waits this long after start-up when one is already due.
    static constexpr int firstCheckDelayMs = 10'000;
    static constexpr qint64 maximumFeedBytes = 64 * 1024;
    static constexpr qint64 maximumDownloadBytes = 256 * 1024 * 1024;

    enum class CheckOutcome { updateAvailable, upToDate, failed };
    struct CheckResult {
        CheckOutcome outcome = CheckOutcome::failed;
        // The newer release (updateAvailable) or the feed's own release (upToDate).
        std::optional<OfferedUpdate> update;
        QString error;
        bool userInitiated = false;
    };
    struct InstallResult {
        bool installed = false;
        QString path;
        QString error;
    };

    Updater(UpdateSettings settings, UserDefaults &defaults, QString updatesDir, QString currentVersion,
        QObject *parent = nullptr);
    ~Updater() override;

    bool isConfigured() const { return m_settings.isComplete(); }
    // Configured, and no check or download is running.
    bool canCheckForUpdates() const;
    bool automaticallyChecksForUpdates() const;
    // Seconds between scheduled checks (the stored setting, never below shortestCheckInterval).
    qint64 updateCheckInterval() const;
    QString currentVersion() const { return m_currentVersion; }
    QString updatesDir() const { return m_updatesDir; }
    // When the next scheduled check runs; invalid when none is scheduled.
    QDateTime nextScheduledCheck() const { return m_nextCheck; }

    // Starts the schedule of background checks (when automatic checks are on).
    void startUpdater();
    void checkForUpdates();
    void checkForUpdatesInBackground();
    // Fetches the release, verifies its signature and saves it in the updates folder.
    void installUpdate(const OfferedUpdate &update);

signals:
    void canCheckForUpdatesChanged(bool canCheck);
    void checkFinished(const Updater::CheckResult &result);
    void downloadProgress(qint64 received, qint64 total);
    void installFinished(const Updater::InstallResult &result);

private:
    void startCheck(bool userInitiated);
    CheckResult readFeed(QNetworkReply &reply, bool userInitiated) const;
    InstallResult saveVerified(QNetworkReply &reply, const OfferedUpdate &update) const;
    QNetworkReply *get(const QUrl &url, qint64 maximumBytes);
    void setBusy(bool busy);
    void scheduleNextCheck(qint64 delaySeconds);
    void recordCheck();

    UpdateSettings m_settings;
    UserDefaults &m_defaults;
    QString m_updatesDir;
    QString m_currentVersion;
    QNetworkAccessManager m_network;
    QTimer m_schedule;
    QDateTime m_nextCheck;
    bool m_busy = false;
    bool m_started = false;
};
