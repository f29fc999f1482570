#include "platform/AppPaths.h"
#include "platform/AttachmentStore.h"
#include "platform/SearchIndex.h"
#include "platform/UserDefaults.h"
#include "platform/support/DesktopShell.h"
#include "store/AppViewModel.h"
#include "store/LocalCacheDatabase.h"
#include "store/SyncDirtyTracker.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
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

        // The data folder as the application left it when it quit: Ann signed in, her records in
        // the local copy and their entries written.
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
        QVERIFY(keepCopy(m_data.path(), records));
        {
            SearchIndex index(QDir(m_data.path()).filePath(u"search-index.sqlite"_s));
            index.reindexAll(u"ann"_s, records);
            QCOMPARE(index.count(), 2);
        }
        setActivationDataDir(m_data.path());
    }

    void cleanupTestCase() { stopStarted(); }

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

    // A data folder whose index holds nothing (the application never indexed it, or the index was
    // lost): the process the bus starts builds it from the local copy, without a window.
    void theIndexIsBuiltFromTheLocalCopy()
    {
        stopStarted();
        QTemporaryDir data;
        SearchIndex::Records records;
        const Vessel aurora(u"Aurora"_s, u"Motor yacht"_s, 80, 1000);
        records.vessels = {aurora};
        MaintenanceTask task;
        task.vesselID = aurora.id;
        task.title = u"Grease the windlass"_s;
        records.tasks = {task};
        QVERIFY(keepCopy(data.path(), records));
        QVERIFY(!QFile::exists(QDir(data.path()).filePath(u"search-index.sqlite"_s)));
        setActivationDataDir(data.path());

        const DesktopShell shell;
        QTRY_COMPARE_WITH_TIMEOUT(shell.initialResults({u"windlass"_s}).size(), 1, 10'000);
        m_started = QDBusConnection::sessionBus().interface()->servicePid(busName()).value();
        QCOMPARE(shell.match(u"windlass"_s).value(0).text, u"Grease the windlass"_s);
        stopStarted();
    }

private:
    // Ann signed in to `dataDir`, with `records` in her local copy, as the application keeps them.
    static bool keepCopy(const QString &dataDir, const SearchIndex::Records &records)
    {
        AppPaths::configureDataDir({u"tst"_s, u"--data-dir"_s, dataDir});
        std::unique_ptr<UserDefaults> defaults = UserDefaults::open(AppPaths::userDefaultsPath());
        std::unique_ptr<LocalCacheDatabase> cache
            = LocalCacheDatabase::open(QDir(dataDir).filePath(u"local-cache.sqlite"_s));
        if (!defaults || !cache || !defaults->setString(u"sb_user_id"_s, u"ann"_s))
            return false;
        SyncDirtyTracker tracker(defaults.get(), cache.get());
        FolderAttachmentStore files(QDir(dataDir).filePath(u"files"_s));
        AppViewModel store({defaults.get(), cache.get(), &tracker, nullptr, nullptr, &files});
        store.applyRemote([&] {
            store.setVessels(records.vessels);
            store.setTasks(records.tasks);
            store.setContacts(records.contacts);
        });
        store.saveLocal();
        cache->finishWrites();
        return true;
    }

    void stopStarted()
    {
        if (m_started == 0)
            return;
        ::kill(pid_t(m_started), SIGTERM);
        m_started = 0;
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDBusConnection::sessionBus().interface()->isServiceRegistered(busName()).value(), 10'000);
    }

    // What the bus gives the processes it starts: the data folder, and the test's own home, so
    // that the application it starts writes nothing into the home of whoever runs the tests.
    static void setActivationDataDir(const QString &dataDir)
    {
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QDBusMessage environment = QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
            u"org.freedesktop.DBus"_s, u"UpdateActivationEnvironment"_s);
        QMap<QString, QString> variables {{QString::fromLatin1(AppPaths::dataDirEnvironmentVariable), dataDir}};
        for (const char *home : {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            if (qEnvironmentVariableIsSet(home))
                variables.insert(QString::fromLatin1(home), qEnvironmentVariable(home));
        }
        environment << QVariant::fromValue(variables);
        QCOMPARE(QDBusConnection::sessionBus().call(environment).type(), QDBusMessage::ReplyMessage);
    }
};

QTEST_GUILESS_MAIN(TestDesktopSearchActivation)
#include "tst_desktop_search_activation.moc"
