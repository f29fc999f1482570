#include "platform/AppPaths.h"
#include "platform/SearchIndex.h"
#include "platform/UserDefaults.h"
#include "platform/support/DesktopShell.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// The desktop's search while the application is not running: the session bus starts the
// application from its activation file (tests/session-bus.conf.in lists the folder: this build's,
// or an installation's), and that process answers both shells from the data folder's index,
// without a window.
class TestDesktopSearchActivation : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    uint m_started = 0; // the process the bus started

    static QString busName() { return QString::fromLatin1(DesktopSearchService::busName); }

private slots:
    void initTestCase()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("no session bus");
        const QStringList startable = bus.interface()->activatableServiceNames().value();
        if (!startable.contains(busName()))
            QSKIP("this session bus cannot start the application");
        QVERIFY(!bus.interface()->isServiceRegistered(busName()).value());

        // The data folder as the application left it when it quit: Ann signed in, her entries
        // written.
        AppPaths::configureDataDir({u"tst"_s, u"--data-dir"_s, m_data.path()});
        {
            std::unique_ptr<UserDefaults> defaults = UserDefaults::open(AppPaths::userDefaultsPath());
            QVERIFY(defaults);
            QVERIFY(defaults->setString(u"sb_user_id"_s, u"ann"_s));
        }
        SearchIndex::Records records;
        Vessel aurora;
        aurora.name = u"Aurora"_s;
        records.vessels = {aurora};
        MaintenanceTask task;
        task.vesselID = aurora.id;
        task.title = u"Replace raw-water impeller"_s;
        task.category = TaskCategory::engine;
        records.tasks = {task};
        ShipContact contact = ShipContact::newForVessel(aurora.id);
        contact.firstName = u"Marco"_s;
        contact.port = u"Portofino"_s;
        records.contacts = {contact};
        {
            SearchIndex index(QDir(m_data.path()).filePath(u"search-index.sqlite"_s));
            index.reindexAll(u"ann"_s, records);
            QCOMPARE(index.count(), 2);
        }
        // What the bus gives the processes it starts.
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QDBusMessage environment = QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
            u"org.freedesktop.DBus"_s, u"UpdateActivationEnvironment"_s);
        // The data folder, and the test's own home: the application it starts writes nothing into
        // the home of whoever runs the tests.
        QMap<QString, QString> variables {{QString::fromLatin1(AppPaths::dataDirEnvironmentVariable), m_data.path()}};
        for (const char *home : {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            if (qEnvironmentVariableIsSet(home))
                variables.insert(QString::fromLatin1(home), qEnvironmentVariable(home));
        }
        environment << QVariant::fromValue(variables);
        QCOMPARE(bus.call(environment).type(), QDBusMessage::ReplyMessage);
    }

    void cleanupTestCase()
    {
        if (m_started == 0)
            return;
        ::kill(pid_t(m_started), SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDBusConnection::sessionBus().interface()->isServiceRegistered(busName()).value(), 10'000);
    }

    // The first search starts the application; it answers both shells from Ann's entries.
    void theFirstSearchStartsTheApplication()
    {
        const DesktopShell shell;
        const QStringList hits = shell.initialResults({u"impeller"_s});
        QCOMPARE(hits.size(), 1);
        m_started = QDBusConnection::sessionBus().interface()->servicePid(busName()).value();
        QVERIFY(m_started != 0 && m_started != uint(::getpid()));
        // Run against an installation (tests/app/install_desktop_search.cmake), the bus starts the
        // installed binary, not the build's.
        if (const QString binary = qEnvironmentVariable("CORVANTA_EXPECTED_SEARCH_BINARY"); !binary.isEmpty()) {
            QCOMPARE(QFileInfo(u"/proc/%1/exe"_s.arg(m_started)).canonicalFilePath(),
                QFileInfo(binary).canonicalFilePath());
        }
        const QList<QVariantMap> metas = shell.resultMetas(hits);
        QCOMPARE(metas.size(), 1);
        QCOMPARE(metas[0].value(u"name"_s).toString(), u"Replace raw-water impeller"_s);
        QCOMPARE(metas[0].value(u"description"_s).toString(), u"Engine \u00B7 Aurora"_s);
        const QList<KRunnerMatch> matches = shell.match(u"portofino"_s);
        QCOMPARE(matches.size(), 1);
        QCOMPARE(matches[0].text, u"Marco"_s);
        // The same process answers again: the bus starts no second one.
        QCOMPARE(QDBusConnection::sessionBus().interface()->servicePid(busName()).value(), m_started);
    }
};

QTEST_GUILESS_MAIN(TestDesktopSearchActivation)
#include "tst_desktop_search_activation.moc"
