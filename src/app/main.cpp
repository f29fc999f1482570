#include "app/AboutWindow.h"
#include "app/AppearanceScheme.h"
#include "app/ApplicationServices.h"
#include "app/ContentView.h"
#include "app/CorvantaApp.h"
#include "app/LocalDataAlerts.h"
#include "app/MainWindow.h"
#include "app/ShellServices.h"
#include "app/ui/Style.h"
#include "cloud/AdminSettings.h"
#include "cloud/CloudConfig.h"
#include "cloud/ServiceEndpoints.h"
#include "cloud/SessionStore.h"
#include "features/Features.h"
#include "platform/AppPaths.h"
#include "platform/DesktopSearchService.h"
#include "platform/FreedMemory.h"
#include "platform/SessionBus.h"
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/LocalCacheDatabase.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QProcessEnvironment>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace {
// A signed-in look without a cloud, for pictures of the main layout: the local user has accepted
// the terms and owns one vessel. Only for a throw-away data folder.
void previewSignedIn(AppViewModel &store, UserDefaults &defaults)
{
    defaults.setBoolean(QStringLiteral("termsAccepted_local"), true);
    defaults.setBoolean(ContentView::featureTourKey, true);
    if (store.vessels().isEmpty())
        store.addVessel(Vessel(QStringLiteral("Sea Breeze"), QStringLiteral("Motor yacht"), 72, 1234.5));
    store.setAuthenticated(true);
}
// The links among the arguments that this application handles ("corvanta:" addresses); anything
// else is ignored with a note, so a stray argument never reaches the link handler.
QList<QUrl> linksAmong(const QStringList &arguments)
{
    QList<QUrl> links;
    for (const QString &argument : arguments) {
        const QUrl url(argument, QUrl::StrictMode);
        if (url.isValid() && url.scheme().compare(QStringLiteral("corvanta"), Qt::CaseInsensitive) == 0)
            links.append(url);
        else
            std::fprintf(stderr, "⚠️ ignored argument: not a corvanta: link\n");
    }
    return links;
}

// How long a process the desktop started for its search waits for the next search before it
// quits, as long as it has shown no window.
constexpr int searchServiceIdleMs = 30'000;

// The command line the application understands; --help lists it.
void declareOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Maintenance, logs and crew records for yachts and small fleets."));
    parser.addOption(
        {QStringLiteral("data-dir"), QStringLiteral("Keep the application's data in <dir>."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("quit-after"), QStringLiteral("Quit after <ms> milliseconds (for smoke tests)."),
        QStringLiteral("ms")});
    parser.addOption({QStringLiteral("screenshot"),
        QStringLiteral("Save a picture of the main window to <file> once it is shown, then quit."),
        QStringLiteral("file")});
    parser.addOption({QStringLiteral("screenshot-about"),
        QStringLiteral("With --screenshot: also save a picture of the About window to <file>."),
        QStringLiteral("file")});
    parser.addOption({QStringLiteral("splash"),
        QStringLiteral("Open behind the title card even with --screenshot or --quit-after.")});
    parser.addOption(
        {QStringLiteral("no-splash"), QStringLiteral("Open straight to the content, without the title card.")});
    parser.addOption({QStringLiteral("search-service"),
        QStringLiteral("Answer the desktop's search without opening a window until a result is chosen (the "
                       "desktop starts the application so); quits when no search has come for a while.")});
    parser.addOption({QStringLiteral("appearance"),
        QStringLiteral("Choose the window colours as View ▸ Appearance does: light, dark or system (kept)."),
        QStringLiteral("scheme")});
    parser.addOption({QStringLiteral("preview-signed-in"),
        QStringLiteral("Show the main layout as a signed-in user with one vessel, without a cloud (pictures and "
                       "tests only; writes into the data folder).")});
    // Read by CloudConfig; declared here so the parser accepts them and --help lists them.
    parser.addOption({QStringLiteral("cloud-url"),
        QStringLiteral("The cloud project's URL (default: the local corvanta-cloud)."), QStringLiteral("url")});
    parser.addOption({QStringLiteral("anon-key-file"),
        QStringLiteral("A file holding the cloud project's anonymous key."), QStringLiteral("file")});
    // Read by ServiceEndpoints: the back end, the weather and tide services, the chart tiles and the
    // gazetteer.
    for (const auto &[name, text, value] :
        {std::tuple {"backend-url",
             "The operator's back end: weather, invitation e-mails, the administrator panel (default: "
             "CORVANTA_BACKEND_URL, else the cloud URL).",
             "url"},
             std::tuple {"weather-url", "The public weather service's URL (default: the cloud's stand-in).", "url"},
             std::tuple {"weather-key-file", "A file holding the public weather service's key.", "file"},
             std::tuple {"tide-url", "The tide service's URL (default: the cloud's stand-in).", "url"},
             std::tuple {"tide-stations-url", "The tide station list's URL.", "url"},
             std::tuple {"tide-stations-page", "The page that lists the tide stations for people.", "url"},
             std::tuple {"tile-url", "The chart tile server's URL (default: the cloud's stand-in).", "url"},
             std::tuple {"imagery-tile-url", "The satellite imagery tile server's URL (default: the cloud's stand-in).",
                 "url"},
             std::tuple {"geocoder-url", "The place gazetteer's URL (default: the cloud's stand-in).", "url"}})
        parser.addOption({QString::fromLatin1(name), QString::fromLatin1(text), QString::fromLatin1(value)});
    parser.addOption({QStringLiteral("admin-email"),
        QStringLiteral("The application administrator's e-mail (default: CORVANTA_ADMIN_EMAIL; none when unset)."),
        QStringLiteral("email")});
    parser.addOption({QStringLiteral("admin-key-file"),
        QStringLiteral("A file holding the administrator back end's key (default: CORVANTA_ADMIN_KEY_FILE)."),
        QStringLiteral("file")});
    // Read by UpdateSettings and Analytics; declared here so the parser accepts them.
    parser.addOption({QStringLiteral("update-feed"),
        QStringLiteral("The update feed's URL (default: CORVANTA_UPDATE_FEED; no update checks when unset)."),
        QStringLiteral("url")});
    parser.addOption({QStringLiteral("update-public-key"),
        QStringLiteral(
            "The base64 Ed25519 key that updates must be signed with (default: CORVANTA_UPDATE_PUBLIC_KEY)."),
        QStringLiteral("key")});
    parser.addOption({QStringLiteral("analytics-endpoint"),
        QStringLiteral("Where usage signals are sent (default: CORVANTA_ANALYTICS_ENDPOINT; nothing is sent when "
                       "unset)."),
        QStringLiteral("url")});
    parser.addOption({QStringLiteral("analytics-app-id"),
        QStringLiteral("The application id the usage signals carry (default: CORVANTA_ANALYTICS_APP_ID)."),
        QStringLiteral("uuid")});
    parser.addPositionalArgument(QStringLiteral("url"),
        QStringLiteral("A corvanta:// link to open (a password-reset link from an e-mail)."), QStringLiteral("[url]"));
}

// --help and --version answer on the terminal before any window system is reached, so they work
// without a display (over SSH, in a packaging script). Anything else is left to the application.
void answerHelpOrVersion(int argc, char *argv[], QCommandLineParser &parser, const QCommandLineOption &help,
    const QCommandLineOption &version)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Qt's own options (-platform …) are unknown here: an error, but the known ones still read.
    parser.parse(arguments);
    if (!parser.isSet(help) && !parser.isSet(version))
        return;
    QCoreApplication terminal(argc, argv);
    if (parser.isSet(version))
        parser.showVersion();
    parser.showHelp();
}
} // namespace

int main(int argc, char *argv[])
{
    keepLargeBlocksOffTheHeap();
    mergeSmallBlocksWhenFreed();
    LocalCacheDatabase::configureLibrary();
    QCoreApplication::setApplicationName(QStringLiteral("Corvanta"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvanta"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANTA_VERSION));
    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    declareOptions(parser);
    answerHelpOrVersion(argc, argv, parser, help, version);

    QApplication app(argc, argv);
    // Every window's icon; the desktop entry names the same one in the icon theme.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/corvanta.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("corvanta"));
    ui::install(app);

    parser.process(app);

    AppPaths::configureDataDir(QApplication::arguments());

    // One running instance per data folder: a later launch hands its link over and exits. Pictures
    // and timed runs stay on their own so scripts and tests can run side by side.
    const bool automatedRun = parser.isSet(QStringLiteral("screenshot")) || parser.isSet(QStringLiteral("quit-after"));
    const bool searchService = parser.isSet(QStringLiteral("search-service")) && !automatedRun;
    const QStringList positional = parser.positionalArguments();
    std::unique_ptr<SingleInstance> instance;
    if (searchService) {
        // A running instance answers the desktop's search itself; it is not disturbed.
        instance = std::make_unique<SingleInstance>(SingleInstance::defaultPath(AppPaths::dataDir()));
        if (!instance->becomePrimary())
            return 0;
    } else if (!automatedRun) {
        instance = std::make_unique<SingleInstance>(SingleInstance::defaultPath(AppPaths::dataDir()));
        switch (instance->start(positional)) {
        case SingleInstance::Role::primary: break;
        case SingleInstance::Role::forwarded: return 0;
        case SingleInstance::Role::unreachable:
            std::fprintf(
                stderr, "❌ Corvanta is already running with %s but does not answer\n", qPrintable(AppPaths::dataDir()));
            return 1;
        }
    }
    // A damaged or unwritable defaults store does not stop the application: it is kept aside, a
    // fresh one takes its place and the window says so once it is up.
    std::optional<UserDefaults::OpenProblem> defaultsProblem;
    UserDefaults::setStandard(UserDefaults::openOrStartFresh(AppPaths::userDefaultsPath(), &defaultsProblem));
    // Settings are written from the window's thread, some during a sync, when the disk is busy with
    // the local copy's save: the window never waits for their commit.
    UserDefaults::standard().setWritesInBackground(true);
    if (parser.isSet(QStringLiteral("appearance"))) {
        const QString scheme = parser.value(QStringLiteral("appearance"));
        if (fromRawValue<AppearanceScheme>(scheme))
            UserDefaults::standard().setString(QString::fromLatin1(appearanceKey), scheme);
        else
            std::fprintf(stderr, "⚠️ ignored --appearance %s: not light, dark or system\n", qPrintable(scheme));
    }

    QStringList configProblems;
    CloudConfig::setCurrent(CloudConfig::fromSettings(
        QApplication::arguments(), QProcessEnvironment::systemEnvironment(), &configProblems));
    for (const QString &problem : configProblems)
        std::fprintf(stderr, "⚠️ %s\n", qPrintable(problem));
    setAdministratorEmailSetting(parser.isSet(QStringLiteral("admin-email"))
            ? parser.value(QStringLiteral("admin-email"))
            : QProcessEnvironment::systemEnvironment().value(QStringLiteral("CORVANTA_ADMIN_EMAIL")));
    const auto setting = [&parser](const QString &option, const QString &variable) {
        return parser.isSet(option) ? parser.value(option) : QProcessEnvironment::systemEnvironment().value(variable);
    };
    AdminSettings::setBackendURL(ServiceEndpoints::current().backendURL);
    const QString adminKeyFile = setting(QStringLiteral("admin-key-file"), QStringLiteral("CORVANTA_ADMIN_KEY_FILE"));
    if (!adminKeyFile.isEmpty() && !AdminSettings::loadAdminKeyFile(adminKeyFile))
        std::fprintf(stderr, "⚠️ could not read the administrator key file %s\n", qPrintable(adminKeyFile));

    // The window shows while the local copy is read, except for a picture, which is taken of the
    // records, and the preview, which adds its vessel to them.
    const bool picture
        = parser.isSet(QStringLiteral("screenshot")) || parser.isSet(QStringLiteral("preview-signed-in"));
    ApplicationServices services(!picture);
    CorvantaApp corvanta;
    corvanta.setFeatures(corvantaFeatures());
    // Pictures and smoke runs go straight to the content unless they ask for the card.
    const bool automated = parser.isSet(QStringLiteral("screenshot")) || parser.isSet(QStringLiteral("quit-after"));
    // A window brought up for a search result shows the record at once.
    corvanta.setShowsSplash(!searchService
        && (parser.isSet(QStringLiteral("splash")) || !(automated || parser.isSet(QStringLiteral("no-splash")))));
    if (parser.isSet(QStringLiteral("preview-signed-in")))
        previewSignedIn(AppViewModel::shared(), UserDefaults::standard());
    MainWindow &window = corvanta.mainWindow();
    if (defaultsProblem) {
        QObject::connect(&window, &MainWindow::firstShown, &window, [&window, problem = *defaultsProblem] {
            QTimer::singleShot(
                0, &window, [&window, problem] { LocalDataAlerts::defaultsProblemDialog(problem, &window)->open(); });
        });
    }
    // The running instance answers the desktop's search; started by the desktop for it, it
    // shows its window only once the user chooses a result or opens the application (and ends
    // when it cannot answer).
    if (!automatedRun) {
        window.answerDesktopSearch([searchService](bool registered, const QString &why) {
            if (registered)
                return;
            std::fprintf(stderr, "⚠️ the desktop's search cannot reach Corvanta: %s\n", qPrintable(why));
            if (searchService)
                QCoreApplication::exit(1);
        });
    }
    QTimer idle;
    if (searchService) {
        idle.setSingleShot(true);
        idle.setInterval(searchServiceIdleMs);
        QObject::connect(&idle, &QTimer::timeout, &app, &QApplication::quit);
        const QMetaObject::Connection restart = QObject::connect(
            window.desktopSearch(), &DesktopSearchService::asked, &idle, qOverload<>(&QTimer::start));
        QObject::connect(&window, &MainWindow::firstShown, &idle, [&idle, restart] {
            QObject::disconnect(restart);
            idle.stop();
        });
        idle.start();
    } else {
        // The secret store starts reading the stored session on its own thread, so that it is
        // known by the time the window asks for it. (The search alone never opens the keyring.)
        SessionStore::shared();
        window.show();
    }

    // Links reach the application once its window is up: this launch's own, then those that later
    // launches hand over.
    const QList<QUrl> links = linksAmong(positional);
    if (!links.isEmpty()) {
        QTimer::singleShot(0, &corvanta, [&corvanta, links] {
            for (const QUrl &link : links)
                corvanta.openURL(link);
        });
    }
    window.openTasksOnAlertClick(services.alerts());
    if (instance) {
        QObject::connect(instance.get(), &SingleInstance::argumentsReceived, &window,
            [&window](const QStringList &arguments) { window.bringUp(linksAmong(arguments)); });
    }

    if (parser.isSet(QStringLiteral("screenshot"))) {
        const QString file = parser.value(QStringLiteral("screenshot"));
        const QString aboutFile = parser.value(QStringLiteral("screenshot-about"));
        if (!aboutFile.isEmpty())
            corvanta.showAbout();
        QTimer::singleShot(800, &app, [&window, &corvanta, file, aboutFile] {
            if (!window.grab().save(file))
                std::fprintf(stderr, "❌ cannot write %s\n", qPrintable(file));
            if (!aboutFile.isEmpty() && corvanta.aboutWindow() && !corvanta.aboutWindow()->grab().save(aboutFile))
                std::fprintf(stderr, "❌ cannot write %s\n", qPrintable(aboutFile));
            QApplication::quit();
        });
    }
    if (parser.isSet(QStringLiteral("quit-after"))) {
        const int ms = parser.value(QStringLiteral("quit-after")).toInt();
        QTimer::singleShot(ms, &app, &QApplication::quit);
    }
    const int status = QApplication::exec();
    // Saves still on their way reach the disk before the window's objects go; what one of them
    // could not write (it is pending again) is tried once more.
    LocalCacheDatabase::shared().finishWrites();
    AppViewModel::shared().saveLocal();
    LocalCacheDatabase::shared().finishWrites();
    UserDefaults::standard().finishBackgroundWrites();
    // A session bus that never answered the connection holds Qt's bus thread, and the end of the
    // process would wait for it for ever: once everything is written, the process just ends.
    if (SessionBus::isStillConnecting()) {
        if (SessionStore *session = SessionStore::sharedIfMade())
            session->finishWrites();
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    return status;
}
