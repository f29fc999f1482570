/*
 * Checks a feed for a newer release, then downloads that release and saves it once its signature
 * matches. Timed and manual checks both go through startCheck(), get() and readFeed();
 * installUpdate() uses the same get() and ends in saveVerified(). m_busy allows one check or
 * download at a time, and each finished check records its time and arms the timer for the next.
 * Results leave through signals, so callers get no return value. startUpdater() must run before
 * any check is scheduled.
 */
#include "platform/Updater.h"

#include "platform/AttachmentStore.h"
#include "platform/UserDefaults.h"
#include "platform/VersionCompare.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>

#include <sodium.h>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Qt applies this to a stretch without any data moving, not to the whole transfer, so a large
// download may take longer than 30 seconds.
constexpr int transferTimeoutMs = 30'000;
// These two properties carry the reason for an abort from the handlers in get() to replyProblem().
// The abort itself leaves only a general "cancelled" error on the reply.
constexpr const char *refusedRedirectProperty = "corvantaRefusedRedirect";
constexpr const char *tooLargeProperty = "corvantaTooLarge";

// Why a reply brought no usable body; empty when it did.
QString replyProblem(QNetworkReply &reply)
{
    // The two recorded reasons must be tested before reply.error(): both come with an abort, which
    // sets that error too and would hide the real cause.
    if (const QUrl refused = reply.property(refusedRedirectProperty).toUrl(); !refused.isEmpty())
        return u"A redirect to %1 was refused: updates travel over HTTPS only."_s.arg(refused.toDisplayString());
    if (reply.property(tooLargeProperty).toBool())
        return u"The reply from %1 was larger than allowed."_s.arg(reply.url().toDisplayString());
    if (reply.error() != QNetworkReply::NoError)
        return reply.errorString();
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt does not count every other status as an error; a 204, for instance, arrives without one
    // but has no body to use.
    if (status != 200)
        return u"%1 answered with HTTP status %2."_s.arg(reply.url().toDisplayString()).arg(status);
    return {};
}

// The name comes from a downloaded feed, so it is used only if it passes as a plain file name.
// Otherwise one is built from the version, with every character outside the listed set replaced:
// "2.0 beta/1" becomes "2.0_beta_1", which cannot name another folder.
QString releaseFileName(const OfferedUpdate &update)
{
    const QString name = update.downloadURL.fileName();
    if (!name.isEmpty() && AttachmentStore::isPlainFileName(name))
        return name;
    QString version = update.version.version;
    version.replace(QRegularExpression(u"[^0-9A-Za-z.+-]"_s), u"_"_s);
    return u"Corvanta-%1.update"_s.arg(version);
}

} // namespace

Updater::Updater(
    UpdateSettings settings, UserDefaults &defaults, QString updatesDir, QString currentVersion, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_defaults(defaults), m_updatesDir(std::move(updatesDir)),
      m_currentVersion(std::move(currentVersion))
{
    // sodium_init() returns 1 when the library was already initialised, so only a negative result
    // is a failure.
    if (sodium_init() < 0)
        m_settings.publicKey.clear(); // without the library nothing can be verified: stay off
    m_network.setTransferTimeout(transferTimeoutMs);
    m_schedule.setSingleShot(true);
    connect(&m_schedule, &QTimer::timeout, this, &Updater::checkForUpdatesInBackground);
}

Updater::~Updater() = default;

bool Updater::canCheckForUpdates() const
{
    return isConfigured() && !m_busy;
}

bool Updater::automaticallyChecksForUpdates() const
{
    return m_defaults.boolean(automaticChecksKey);
}

qint64 Updater::updateCheckInterval() const
{
    // A missing key is told apart from a stored 0: the first gives the default, the second is
    // raised to the shortest interval.
    if (!m_defaults.contains(checkIntervalKey))
        return defaultCheckInterval;
    return std::max(m_defaults.integer(checkIntervalKey), shortestCheckInterval);
}

void Updater::startUpdater()
{
    m_started = true;
    if (!isConfigured() || !automaticallyChecksForUpdates())
        return;
    const qint64 last = m_defaults.integer(lastCheckTimeKey);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // A last check that is unset or lies in the future, as after the clock was set back, counts as
    // due now. With last = 1000, an interval of 3600 and now = 2000, the check is due at 4600, in
    // 2600 seconds. An overdue check gives a negative delay, which the next line raises to the
    // first-check delay.
    const qint64 due = last > 0 && last <= now ? last + updateCheckInterval() : now;
    scheduleNextCheck(std::max(due - now, qint64(firstCheckDelayMs / 1000)));
}

void Updater::scheduleNextCheck(qint64 delaySeconds)
{
    // Also reached after every finished check, so when automatic checks have been turned off in
    // the meantime, a pending timer is stopped and the announced time cleared.
    if (!m_started || !isConfigured() || !automaticallyChecksForUpdates()) {
        m_schedule.stop();
        m_nextCheck = {};
        return;
    }
    // QTimer takes an int of milliseconds; a day is far below its limit and later checks re-arm.
    const qint64 seconds = std::clamp(delaySeconds, qint64(1), qint64(24 * 3600));
    m_nextCheck = QDateTime::currentDateTimeUtc().addSecs(seconds);
    m_schedule.start(int(seconds * 1000));
}

void Updater::recordCheck()
{
    // Runs after failed checks as well, so a feed that cannot be reached waits for the next
    // scheduled time instead of being asked again at once.
    m_defaults.setInteger(lastCheckTimeKey, QDateTime::currentSecsSinceEpoch());
    scheduleNextCheck(updateCheckInterval());
}

void Updater::checkForUpdates()
{
    startCheck(true);
}

void Updater::checkForUpdatesInBackground()
{
    startCheck(false);
}

void Updater::setBusy(bool busy)
{
    // The signal reports the combined answer, not m_busy, so it is compared before and after.
    // Setting the same state twice, or changing it while nothing is configured, emits nothing.
    const bool before = canCheckForUpdates();
    m_busy = busy;
    if (canCheckForUpdates() != before)
        emit canCheckForUpdatesChanged(canCheckForUpdates());
}

QNetworkReply *Updater::get(const QUrl &url, qint64 maximumBytes)
{
    QNetworkRequest request(url);
    // Under this policy Qt holds each redirect until redirectAllowed() is emitted, so every hop
    // passes the address rule before it is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Accept", "application/json, application/octet-stream, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, u"Corvanta/%1"_s.arg(m_currentVersion));
    QNetworkReply *reply = m_network.get(request);
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        if (isUpdateURLAllowed(target)) {
            emit reply->redirectAllowed();
        } else {
            reply->setProperty(refusedRedirectProperty, target);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maximumBytes](qint64 received, qint64 total) {
        // The announced total stops an oversized body early; it is -1 when the server gives no
        // length, and then the received count enforces the limit. A body of exactly maximumBytes
        // is accepted.
        if (received > maximumBytes || total > maximumBytes) {
            reply->setProperty(tooLargeProperty, true);
            reply->abort();
        }
    });
    return reply;
}

void Updater::startCheck(bool userInitiated)
{
    if (!isConfigured()) {
        CheckResult result;
        result.error = u"No update feed is configured."_s;
        result.userInitiated = userInitiated;
        emit checkFinished(result);
        return;
    }
    if (m_busy)
        return; // the running check or download reports for itself
    setBusy(true);
    QNetworkReply *reply = get(m_settings.feedURL, maximumFeedBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply, userInitiated] {
        // The reply is still emitting its signal, so it cannot be deleted directly. deleteLater()
        // waits for the event loop, and the body can still be read below.
        reply->deleteLater();
        const CheckResult result = readFeed(*reply, userInitiated);
        if (result.outcome == CheckOutcome::failed)
            std::fprintf(stderr, "⚠️ update check failed: %s\n", qPrintable(result.error));
        // Busy ends before checkFinished is emitted, so a slot that calls installUpdate() straight
        // away is not refused as busy.
        setBusy(false);
        recordCheck();
        emit checkFinished(result);
    });
}

// Each failing path sets only the error text and leaves the outcome at its initial value. The
// result carries an update only for the other two outcomes.
Updater::CheckResult Updater::readFeed(QNetworkReply &reply, bool userInitiated) const
{
    CheckResult result;
    result.userInitiated = userInitiated;
    if (const QString problem = replyProblem(reply); !problem.isEmpty()) {
        result.error = u"The update feed could not be fetched. %1"_s.arg(problem);
        return result;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        result.error = u"The update feed is not a JSON object."_s;
        return result;
    }
    const QJsonObject feed = document.object();
    const Result<AppVersion> record = AppVersion::fromJSON(feed);
    if (!record) {
        result.error = u"The update feed could not be read (%1)."_s.arg(record.error().message());
        return result;
    }
    OfferedUpdate update;
    update.version = *record;
    // A relative address is resolved against the feed: a feed at /u/feed.json offering "app-2.bin"
    // gives /u/app-2.bin.
    update.downloadURL = m_settings.feedURL.resolved(QUrl(record->downloadURL, QUrl::StrictMode));

    const std::optional<std::strong_ordering> order = compareVersions(record->version, m_currentVersion);
    if (!order) {
        result.error = u"The update feed offers version “%1”, which cannot be compared with %2."_s.arg(
            record->version, m_currentVersion);
        return result;
    }
    // An equal or older version ends here, before the signature and address checks, so a feed that
    // merely repeats the current release is not reported as a failure.
    if (*order != std::strong_ordering::greater) {
        result.outcome = CheckOutcome::upToDate;
        result.update = update;
        return result;
    }
    const QJsonValue signature = feed.value("signature"_L1);
    const auto decoded
        = QByteArray::fromBase64Encoding(signature.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Only the form is checked here: a string, strict base64 and the right length. Whether the
    // signature matches can be known only once the file is downloaded, in saveVerified().
    if (!signature.isString() || !decoded || decoded.decoded.size() != crypto_sign_BYTES) {
        result.error = u"Version %1 is offered without a valid signature; it is not offered for installation."_s.arg(
            record->version);
        return result;
    }
    // The raw text is checked because an empty address, once resolved, becomes the feed's own
    // address and would look usable.
    const QUrl given(record->downloadURL.trimmed(), QUrl::StrictMode);
    if (record->downloadURL.trimmed().isEmpty() || !given.isValid()) {
        result.error = u"Version %1 is offered without a download address."_s.arg(record->version);
        return result;
    }
    if (!isUpdateURLAllowed(update.downloadURL)) {
        result.error = u"Version %1 would be downloaded from %2; updates are downloaded over HTTPS only."_s.arg(
            record->version, update.downloadURL.toDisplayString());
        return result;
    }
    update.signature = decoded.decoded;
    result.outcome = CheckOutcome::updateAvailable;
    result.update = update;
    return result;
}

// The update comes from the caller and may be stale or built by hand, so the conditions are
// checked again here. The first one that fails supplies the reason, and an empty error text means
// go ahead.
void Updater::installUpdate(const OfferedUpdate &update)
{
    InstallResult refused;
    const std::optional<std::strong_ordering> order = compareVersions(update.version.version, m_currentVersion);
    if (!isConfigured())
        refused.error = u"No update feed is configured."_s;
    else if (m_busy)
        refused.error = u"An update check or download is already running."_s;
    else if (update.signature.size() != crypto_sign_BYTES)
        refused.error = u"The update has no valid signature; nothing was installed."_s;
    else if (!isUpdateURLAllowed(update.downloadURL))
        refused.error = u"Updates are downloaded over HTTPS only; nothing was installed."_s;
    else if (!order || *order != std::strong_ordering::greater)
        refused.error = u"Version %1 is not newer than %2; nothing was installed."_s.arg(
            update.version.version, m_currentVersion);
    if (!refused.error.isEmpty()) {
        emit installFinished(refused);
        return;
    }
    setBusy(true);
    QNetworkReply *reply = get(update.downloadURL, maximumDownloadBytes);
    connect(reply, &QNetworkReply::downloadProgress, this, &Updater::downloadProgress);
    // The update is captured by copy, since the caller's object may be gone when the download
    // finishes.
    connect(reply, &QNetworkReply::finished, this, [this, reply, update] {
        reply->deleteLater();
        const InstallResult result = saveVerified(*reply, update);
        if (!result.installed)
            std::fprintf(stderr, "❌ update not installed: %s\n", qPrintable(result.error));
        else
            std::printf(
                "✅ update %s verified and saved to %s\n", qPrintable(update.version.version), qPrintable(result.path));
        setBusy(false);
        emit installFinished(result);
    });
}

Updater::InstallResult Updater::saveVerified(QNetworkReply &reply, const OfferedUpdate &update) const
{
    InstallResult result;
    if (const QString problem = replyProblem(reply); !problem.isEmpty()) {
        result.error = u"The update could not be downloaded. %1"_s.arg(problem);
        return result;
    }
    const QByteArray bytes = reply.readAll();
    // The function takes no lengths for the signature and the key and reads a fixed number of
    // bytes from each. Both sizes must therefore be checked before this point; installUpdate()
    // does so for the signature. Verification comes before any disk access, so a file that fails
    // it is never written.
    const bool verified
        = crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(update.signature.constData()),
              reinterpret_cast<const unsigned char *>(bytes.constData()), quint64(bytes.size()),
              reinterpret_cast<const unsigned char *>(m_settings.publicKey.constData()))
        == 0;
    if (!verified) {
        result.error = u"The downloaded file's signature does not match; it was discarded and nothing was installed."_s;
        return result;
    }
    if (!QDir().mkpath(m_updatesDir)) {
        result.error = u"The folder %1 cannot be created."_s.arg(m_updatesDir);
        return result;
    }
    const QString path = QDir(m_updatesDir).filePath(releaseFileName(update));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place only on commit(). If any of the
    // three steps fails, an earlier file at this path stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        result.error = u"The update could not be saved to %1: %2"_s.arg(path, file.errorString());
        return result;
    }
    // Here "installed" means that the verified file is saved at `path`; this method does not run
    // or unpack it.
    result.installed = true;
    result.path = path;
    return result;
}
