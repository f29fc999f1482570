#include "features/auth/UpdateFeature.h"

#include "app/MenuBar.h"
#include "features/auth/AppUpdater.h"
#include "features/auth/UpdateChecker.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

void registerUpdateChecking()
{
    if (AppUpdater::shared())
        return;
    QStringList problems;
    UpdateSettings settings = UpdateSettings::fromSettings(
        QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment(), &problems);
    for (const QString &problem : problems)
        std::fprintf(stderr, "⚠️ %s\n", qPrintable(problem));
    // Held by the application for its whole run.
    auto *updater = new AppUpdater(std::move(settings), UserDefaults::standard(),
        QDir(AppPaths::dataDir()).filePath(u"updates"_s), UpdateChecker::shared(), QCoreApplication::instance());
    AppUpdater::setShared(updater);
    MenuBar::setUpdateCommandInstaller([](QAction &item, QWidget &window) {
        if (AppUpdater *shared = AppUpdater::shared())
            shared->attach(item, window);
    });
}
