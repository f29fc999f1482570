/*
 * Joins the platform updater, the state behind the update notice and the windows. A finished check
 * arrives in onCheckFinished(), which keeps the offer and raises the notice through the checker;
 * choosing the download there comes back through the action installed in the constructor to
 * download(), and the outcome ends in onInstallFinished(). The kept offer is what links a check to
 * a later download, since only a request matching it goes ahead. Messages and download progress
 * share one tracked status window, so a new one replaces the old.
 */
#include "features/updater/AppUpdater.h"

#include "features/updater/UpdateChecker.h"
#include "features/updater/UpdateCheckerModifier.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QMessageBox>
#include <QProgressDialog>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {
// Returns a reference to the pointer itself, so reading and setting go through one place. The slot
// does not own the updater.
AppUpdater *&sharedSlot()
{
    static AppUpdater *updater = nullptr;
    return updater;
}
} // namespace

AppUpdater *AppUpdater::shared()
{
    return sharedSlot();
}

void AppUpdater::setShared(AppUpdater *updater)
{
    sharedSlot() = updater;
}

AppUpdater::AppUpdater(
    UpdateSettings settings, UserDefaults &defaults, QString updatesDir, UpdateChecker &checker, QObject *parent)
    : QObject(parent), m_checker(checker)
{
    // Until the updater says otherwise, a check can start.
    m_canCheckForUpdates = true;
    // Automatic checks are switched on at every start.
    defaults.setBoolean(Updater::automaticChecksKey, true);
    // The interval gets its default once; a stored value is the user's and stays.
    if (!defaults.contains(Updater::checkIntervalKey))
        defaults.setInteger(Updater::checkIntervalKey, Updater::defaultCheckInterval);
    // The updater starts at once.
    m_controller = std::make_unique<Updater>(
        std::move(settings), defaults, std::move(updatesDir), UpdateChecker::currentVersion());
    // Both result handlers are connected before the start, so a result reported while starting is
    // not lost.
    connect(m_controller.get(), &Updater::checkFinished, this, &AppUpdater::onCheckFinished);
    connect(m_controller.get(), &Updater::installFinished, this, &AppUpdater::onInstallFinished);
    m_controller->startUpdater();
    // Mirror the updater's can-check state: its current value first, then every change.
    m_canCheckForUpdates = m_controller->canCheckForUpdates();
    // "Checking" is derived: no check can start although a feed is configured. Without a feed a
    // check cannot start either, but then nothing is running. This is updated before the
    // comparison below, which stops only repeated values of the mirrored flag.
    connect(m_controller.get(), &Updater::canCheckForUpdatesChanged, this, [this](bool canCheck) {
        m_checker.setIsChecking(!canCheck && m_controller->isConfigured());
        if (m_canCheckForUpdates == canCheck)
            return;
        m_canCheckForUpdates = canCheck;
        emit canCheckForUpdatesChanged(canCheck);
    });
    // The checker may outlive this wrapper (both belong to the application at shut-down).
    m_checker.setDownloadAction([self = QPointer(this)](const AppVersion &version) {
        // The guarded pointer turns null once this object is gone, and a later download request
        // then does nothing.
        if (self)
            self->download(version);
    });
}

AppUpdater::~AppUpdater()
{
    // Another updater may have taken the slot; only the one registered there clears it.
    if (shared() == this)
        setShared(nullptr);
}

void AppUpdater::attach(QAction &item, QWidget &window)
{
    // The window attached last becomes the parent of messages and progress. The guarded pointer
    // turns null when that window is destroyed.
    m_window = &window;
    // The signal connected below reports changes only, so the current state has to be set by hand
    // first.
    item.setEnabled(m_canCheckForUpdates);
    if (!m_controller->isConfigured()) {
        item.setToolTip(u"No update feed is configured."_s);
        item.setStatusTip(item.toolTip());
    }
    connect(this, &AppUpdater::canCheckForUpdatesChanged, &item, &QAction::setEnabled);
    connect(&item, &QAction::triggered, this, &AppUpdater::checkForUpdates);
    attachUpdateChecker(window, m_checker);
}

void AppUpdater::checkForUpdates()
{
    // The menu item is disabled in this state, but the method can also be called directly.
    if (!m_canCheckForUpdates)
        return;
    m_controller->checkForUpdates();
}

QWidget *AppUpdater::statusWindow() const
{
    return m_status;
}

void AppUpdater::showMessage(bool warning, const QString &title, const QString &text)
{
    // The old window may be the progress dialog as well as a message, so the outcome of a download
    // takes the place of its progress.
    if (m_status)
        m_status->close();
    auto *box = new QMessageBox(
        warning ? QMessageBox::Warning : QMessageBox::Information, title, text, QMessageBox::Ok, m_window);
    box->setObjectName(u"updateStatusMessage"_s);
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse); // the saved file's path can be copied
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (m_window)
        box->setWindowModality(Qt::WindowModal);
    m_status = box;
    // open() returns at once, so the updater's signal handlers are not held up until the user
    // answers.
    box->open();
}

void AppUpdater::onCheckFinished(const Updater::CheckResult &result)
{
    switch (result.outcome) {
    case Updater::CheckOutcome::updateAvailable: {
        m_offered = result.update;
        // For example, once 1.3 was announced, a scheduled check that finds 1.3 again stays quiet,
        // while a check by the user, a different version or a mandatory one raises the alert.
        const AppVersion &version = result.update->version;
        // A scheduled check does not raise the same version again once the user saw it.
        const bool seen = version.version == m_announcedVersion && !version.mandatory;
        m_checker.setUpdateAvailable(true);
        m_checker.setLatestVersion(version);
        if (result.userInitiated || !seen) {
            m_announcedVersion = version.version;
            m_checker.setShowUpdateAlert(true);
        }
        break;
    }
    case Updater::CheckOutcome::upToDate:
        m_checker.setUpdateAvailable(false);
        if (result.userInitiated)
            showMessage(false, u"You're up to date!"_s,
                u"Corvanta %1 is currently the newest version available."_s.arg(UpdateChecker::currentVersion()));
        break;
    case Updater::CheckOutcome::failed:
        if (result.userInitiated)
            showMessage(true, u"Update Error"_s, result.error);
        break;
    }
}

void AppUpdater::download(const AppVersion &version)
{
    // Only the release the feed offered with its signature can be fetched.
    if (!m_offered || !(m_offered->version == version)) {
        showMessage(true, u"Update Not Installed"_s,
            u"Version %1 was not offered with a signature; nothing was downloaded."_s.arg(version.version));
        return;
    }
    if (m_status)
        m_status->close();
    // The null button text leaves out a cancel button, and the range 0 to 0 shows a busy bar until
    // a total size is known.
    auto *progress = new QProgressDialog(u"Downloading Corvanta %1…"_s.arg(version.version), QString(), 0, 0, m_window);
    progress->setObjectName(u"updateDownloadProgress"_s);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setMinimumDuration(0);
    // With automatic closing and resetting off, the dialog stays up at 100 % until the final
    // message closes it.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    // The dialog is the connection's context, so the connection ends with it and the captured
    // pointer is not used afterwards.
    connect(m_controller.get(), &Updater::downloadProgress, progress, [progress](qint64 received, qint64 total) {
        if (total > 0) {
            // The dialog counts in int, so larger byte counts are capped: 3,000,000,000 becomes
            // 2,147,483,647 instead of overflowing.
            progress->setMaximum(int(std::min<qint64>(total, INT_MAX)));
            progress->setValue(int(std::min<qint64>(received, INT_MAX)));
        }
    });
    m_status = progress;
    progress->show();
    m_controller->installUpdate(*m_offered);
}

void AppUpdater::onInstallFinished(const Updater::InstallResult &result)
{
    // Only success withdraws the available state; after a failure the version remains marked as
    // available.
    if (result.installed) {
        m_checker.setUpdateAvailable(false);
        showMessage(false, u"Update Downloaded"_s,
            u"The update was downloaded and its signature verified. It is saved at:\n\n%1\n\n"
            "Quit Corvanta and replace the application with this file to finish the update."_s.arg(result.path));
    } else {
        showMessage(true, u"Update Not Installed"_s, result.error);
    }
}
