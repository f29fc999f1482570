#include "app/MainWindow.h"
#include "cloud/CloudConfig.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanta"));
    QApplication::setOrganizationName(QStringLiteral("Corvanta"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANTA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Maintenance, logs and crew records for yachts and small fleets."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(
        {QStringLiteral("data-dir"), QStringLiteral("Keep the application's data in <dir>."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("quit-after"), QStringLiteral("Quit after <ms> milliseconds (for smoke tests)."),
        QStringLiteral("ms")});
    parser.addOption({QStringLiteral("screenshot"),
        QStringLiteral("Save a picture of the main window to <file> once it is shown, then quit."),
        QStringLiteral("file")});
    // Read by CloudConfig; declared here so the parser accepts them and --help lists them.
    parser.addOption({QStringLiteral("cloud-url"),
        QStringLiteral("The cloud project's URL (default: the local corvanta-cloud)."), QStringLiteral("url")});
    parser.addOption({QStringLiteral("anon-key-file"),
        QStringLiteral("A file holding the cloud project's anonymous key."), QStringLiteral("file")});
    parser.process(app);

    AppPaths::configureDataDir(QApplication::arguments());
    QString error;
    auto defaults = UserDefaults::open(AppPaths::userDefaultsPath(), &error);
    if (!defaults) {
        std::fprintf(stderr, "❌ cannot open %s: %s\n", qPrintable(AppPaths::userDefaultsPath()), qPrintable(error));
        return 1;
    }
    UserDefaults::setStandard(std::move(defaults));

    QStringList configProblems;
    CloudConfig::setCurrent(CloudConfig::fromSettings(
        QApplication::arguments(), QProcessEnvironment::systemEnvironment(), &configProblems));
    for (const QString &problem : configProblems)
        std::fprintf(stderr, "⚠️ %s\n", qPrintable(problem));

    MainWindow window;
    window.show();

    if (parser.isSet(QStringLiteral("screenshot"))) {
        const QString file = parser.value(QStringLiteral("screenshot"));
        QTimer::singleShot(800, &app, [&window, file] {
            if (!window.grab().save(file))
                std::fprintf(stderr, "❌ cannot write %s\n", qPrintable(file));
            QApplication::quit();
        });
    }
    if (parser.isSet(QStringLiteral("quit-after"))) {
        const int ms = parser.value(QStringLiteral("quit-after")).toInt();
        QTimer::singleShot(ms, &app, &QApplication::quit);
    }
    return QApplication::exec();
}
