/*
 * Turns the checker's alert flag into a message box over one window. Raising the flag opens a box
 * built from the checker's latest version, and closing the box lowers the flag again, so the same
 * version can be raised later. attachUpdateChecker() recognises an earlier attachment by its
 * object name among the window's direct children.
 */
#include "features/updater/UpdateCheckerModifier.h"

#include "features/updater/UpdateChecker.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

UpdateCheckerModifier::UpdateCheckerModifier(UpdateChecker &checker, QWidget &window)
    : QObject(&window), checker(checker), m_window(window)
{
    setObjectName(u"updateCheckerModifier"_s);
    connect(&checker, &UpdateChecker::showUpdateAlertChanged, this, &UpdateCheckerModifier::present);
    // The flag may have gone up before this window was attached, and the signal is not repeated
    // for it.
    if (checker.showUpdateAlert())
        present(true);
}

QString UpdateCheckerModifier::message() const
{
    const std::optional<AppVersion> &version = checker.latestVersion();
    if (!version)
        return {};
    return u"Version "_s + version->version + u" is available (you have "_s + UpdateChecker::currentVersion() + u")."_s
        + u"\n\n"_s + version->releaseNotes;
}

void UpdateCheckerModifier::present(bool show)
{
    if (!show) {
        if (m_alert)
            m_alert->close();
        return;
    }
    if (m_alert) {
        disconnect(m_alert, nullptr, this, nullptr); // replacing it must not lower the flag
        m_alert->close();
    }
    auto *box = new QMessageBox(&m_window);
    box->setObjectName(u"updateAvailableAlert"_s);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Information);
    box->setWindowTitle(u"Update Available"_s);
    box->setText(u"Update Available"_s);
    box->setInformativeText(message());
    box->setTextFormat(Qt::PlainText); // the notes come from the update feed
    QPushButton *download = box->addButton(u"Download Update"_s, QMessageBox::AcceptRole);
    const std::optional<AppVersion> &version = checker.latestVersion();
    // Enter chooses "Later" for an ordinary version, so a stray key press starts no download; a
    // mandatory one has "Download Update" as its default.
    if (!version || !version->mandatory)
        box->setDefaultButton(box->addButton(u"Later"_s, QMessageBox::RejectRole));
    else
        box->setDefaultButton(download);
    // Any way of closing it lowers the flag; only "Download Update" starts the download.
    connect(box, &QMessageBox::finished, this, [this, box, download] {
        // The choice is read before the flag is lowered, because lowering it calls present(false)
        // straight away, which closes the box.
        const bool downloadChosen = box->clickedButton() == download;
        checker.setShowUpdateAlert(false);
        if (downloadChosen)
            checker.openDownload();
    });
    m_alert = box;
    box->open();
}

UpdateCheckerModifier &attachUpdateChecker(QWidget &window)
{
    return attachUpdateChecker(window, UpdateChecker::shared());
}

// When the window already has an attachment, that one is returned and `checker` is not used. The
// window owns the object, so the reference is valid as long as the window is.
UpdateCheckerModifier &attachUpdateChecker(QWidget &window, UpdateChecker &checker)
{
    if (auto *existing
        = window.findChild<UpdateCheckerModifier *>(u"updateCheckerModifier"_s, Qt::FindDirectChildrenOnly))
        return *existing;
    return *new UpdateCheckerModifier(checker, window);
}
