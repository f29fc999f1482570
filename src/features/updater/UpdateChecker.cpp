/*
 * Holds the state of the update notice and signals its changes to whoever displays it. Each setter
 * ignores an equal value, which keeps listeners that set a flag back from going round in circles,
 * and stores the new one before emitting, so a slot that reads the state sees it updated. A chosen
 * download passes through openDownload() to the installed action.
 */
#include "features/updater/UpdateChecker.h"

#include "cloud/CloudConfig.h"

#include <QCoreApplication>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

UpdateChecker &UpdateChecker::shared()
{
    // The application object becomes the parent, so it has to exist before the first call.
    static UpdateChecker *instance
        = new UpdateChecker(CloudConfig::current().projectURL + u"/api/version"_s, QCoreApplication::instance());
    return *instance;
}

UpdateChecker::UpdateChecker(QString versionURL, QObject *parent) : QObject(parent), versionURL(std::move(versionURL))
{
}

void UpdateChecker::setUpdateAvailable(bool available)
{
    if (m_updateAvailable == available)
        return;
    m_updateAvailable = available;
    emit updateAvailableChanged(available);
}

void UpdateChecker::setLatestVersion(std::optional<AppVersion> version)
{
    if (m_latestVersion == version)
        return;
    m_latestVersion = std::move(version);
    emit latestVersionChanged();
}

void UpdateChecker::setShowUpdateAlert(bool show)
{
    if (m_showUpdateAlert == show)
        return;
    m_showUpdateAlert = show;
    emit showUpdateAlertChanged(show);
}

void UpdateChecker::setIsChecking(bool checking)
{
    if (m_isChecking == checking)
        return;
    m_isChecking = checking;
    emit isCheckingChanged(checking);
}

void UpdateChecker::openDownload()
{
    if (!m_latestVersion)
        return;
    // Strict parsing rejects a malformed address instead of repairing it. The parsed value serves
    // only as this test; the action receives the whole version.
    const QUrl url(m_latestVersion->downloadURL, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return;
    if (m_download)
        m_download(*m_latestVersion);
}

QString UpdateChecker::currentVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? u"1.0"_s : version;
}
