/*
 * Puts the update command into a shell's menu and ties it to an updater: the one handed to the
 * feature, or else the application-wide one. That one is created on first need and found again
 * through the shared slot, so several windows share its settings and state.
 */
#include "features/updater/UpdaterFeature.h"

#include "app/MenuBar.h"
#include "app/Shell.h"
#include "features/updater/AppUpdater.h"
#include "features/updater/UpdateChecker.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {
AppUpdater &applicationUpdater()
{
    if (AppUpdater *shared = AppUpdater::shared())
        return *shared;
    QStringList problems;
    UpdateSettings settings = UpdateSettings::fromSettings(
        QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment(), &problems);
    // Problems with the start-up settings are only printed to standard error; the updater is still
    // created with the settings that resulted.
    for (const QString &problem : problems)
        std::fprintf(stderr, "⚠️ %s\n", qPrintable(problem));
    // Held by the application for its whole run.
    auto *updater = new AppUpdater(std::move(settings), UserDefaults::standard(),
        QDir(AppPaths::dataDir()).filePath(u"updates"_s), UpdateChecker::shared(), QCoreApplication::instance());
    AppUpdater::setShared(updater);
    return *updater;
}
} // namespace

void UpdaterFeature::registerWith(Shell &shell)
{
    AppUpdater &updater = m_updater ? *m_updater : applicationUpdater();
    auto *item = new QAction(u"Check for Updates…"_s);
    // If the shell does not accept the action, nothing is connected to the updater.
    if (!shell.registerAction(MenuBar::checkForUpdatesCommand, item, MenuBar::checkForUpdatesPlace))
        return;
    // The updater connects the item, keeps its enabled state and shows its notices over the window.
    if (QWidget *window = shell.window())
        updater.attach(*item, *window);
    else
        item->setEnabled(false);
}
