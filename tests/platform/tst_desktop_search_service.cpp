#include "DesktopShell.h"

#include <QDBusConnection>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The user whose entries are indexed before each test, and who is signed in unless a test changes
// that.
const QString ann = u"ann"_s;

// One record of each kind on one vessel, each findable by one word no other record has.
struct Records {
    // Handed whole to the index in init(); the identifiers beside it are what the shells are
    // expected to return for these records.
    SearchIndex::Records lists;
    QString task, contact, equipment, guest; // identifiers

    // The vessel comes first because the other records take its id, which is also how its name
    // gets into their descriptions.
    Records()
    {
        Vessel aurora;
        aurora.name = u"Aurora"_s;
        lists.vessels = {aurora};
        MaintenanceTask impeller;
        impeller.vesselID = aurora.id;
        impeller.title = u"Replace raw-water impeller"_s;
        impeller.category = TaskCategory::engine;
        lists.tasks = {impeller};
        ShipContact mechanic = ShipContact::newForVessel(aurora.id);
        mechanic.firstName = u"Marco"_s;
        mechanic.lastName = u"Rossi"_s;
        mechanic.role = ContactRole::mechanic;
        mechanic.port = u"Portofino"_s;
        lists.contacts = {mechanic};
        EquipmentItem watermaker;
        watermaker.vesselID = aurora.id;
        watermaker.component = u"Watermaker"_s;
        watermaker.make = u"Spectra"_s;
        watermaker.model = u"Newport 400"_s;
        watermaker.serialNumber = u"SN-4471"_s;
        watermaker.system = EquipmentSystem::plumbing;
        lists.equipment = {watermaker};
        GuestProfile claire(aurora.id);
        claire.firstName = u"Claire"_s;
        claire.lastName = u"Dubois"_s;
        claire.nationality = u"French"_s;
        lists.guestProfiles = {claire};
        // Built with the index's own helper from the ids of the records above, so the expected
        // values follow its format instead of spelling it out.
        task = SearchIndex::itemIdentifier(u"task"_s, impeller.id);
        contact = SearchIndex::itemIdentifier(u"contact"_s, mechanic.id);
        equipment = SearchIndex::itemIdentifier(u"equipment"_s, watermaker.id);
        guest = SearchIndex::itemIdentifier(u"guest"_s, claire.id);
    }
};

// The lines "key=value" of one group of a desktop-entry style file.
QMap<QString, QString> group(const QString &file, const QString &name)
{
    // The variable must hold the source directory. If it is unset the path starts at /packaging/,
    // the open fails and the map comes back empty, so the comparisons with fixed texts fail rather
    // than pass unnoticed.
    QFile f(qEnvironmentVariable("CORVANTA_SOURCE_DIR") + u"/packaging/"_s + file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QMap<QString, QString> keys;
    bool inside = false;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // A line starting with a bracket either enters the wanted group or leaves it, so keys of
        // the same name in other groups are not picked up.
        if (line.startsWith(u'['))
            inside = line == u'[' + name + u']';
        else if (inside && line.contains(u'='))
            keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    return keys;
}

} // namespace

// Holds what the tests share. The directory and the records last for the whole run, while the
// index, the service and the signed-in user are set again before each test when there is a bus.
class TestDesktopSearchService : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared before the service that is built on it, so that the service is destroyed first.
    std::unique_ptr<SearchIndex> m_index;
    std::unique_ptr<DesktopSearchService> m_service;
    // The service asks for this through a lambda, so a test can change who is signed in without
    // building the service again. Empty means nobody.
    std::optional<QString> m_user;
    Records m_records;

private slots:
    // Without a session bus the tests that call the service skip; the files are checked still.
    void init()
    {
        // Returning here leaves the service null, which is the sign the tests look at before they
        // skip.
        if (!QDBusConnection::sessionBus().isConnected())
            return;
        // The file name is the same for every test, so the database is reopened rather than
        // created anew; indexing all records again follows at once.
        m_index = std::make_unique<SearchIndex>(m_dir.filePath(u"search.sqlite"_s));
        m_index->reindexAll(ann, m_records.lists);
        m_user = ann;
        m_service = std::make_unique<DesktopSearchService>(*m_index, [this] { return m_user; });
        QString why;
        QVERIFY2(DesktopShell::registerService(*m_service, QDBusConnection::sessionBus(), &why), qPrintable(why));
    }
    void cleanup()
    {
        // The service goes first because it was built on the index and must not outlive it.
        m_service.reset();
        m_index.reset();
    }

    // Each kind is found by the field the desktop's search is for, in both shells.
    void bothShellsFindEachKind_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("identifier");
        // The beginning of a word is enough: "impel" finds "impeller". The last row also shows
        // that case does not matter, as "french" finds "French".
        QTest::newRow("task title") << u"impel"_s << m_records.task;
        QTest::newRow("contact's port") << u"Portofino"_s << m_records.contact;
        QTest::newRow("equipment serial number") << u"SN-4471"_s << m_records.equipment;
        QTest::newRow("guest's nationality") << u"french"_s << m_records.guest;
    }
    void bothShellsFindEachKind()
    {
        if (!m_service)
            QSKIP("no session bus");
        QFETCH(QString, words);
        QFETCH(QString, identifier);
        const DesktopShell shell;
        // One shell sends the words as a list and the other sends the whole text, yet both must
        // give the same single hit.
        QCOMPARE(shell.initialResults(words.split(u' ')), QStringList {identifier});
        QCOMPARE(DesktopShell::ids(shell.match(words)), QStringList {identifier});
    }

    // GNOME's metas and KRunner's matches carry each entry's title and description as the index
    // built them; a hit gone since the search has no meta.
    void hitsCarryTheEntriesTexts()
    {
        if (!m_service)
            QSKIP("no session bus");
        const DesktopShell shell;
        // A well-formed identifier with a fresh id, so nothing in the index can answer to it.
        const QString gone = SearchIndex::itemIdentifier(u"task"_s, QUuid::createUuid());
        // Five identifiers are asked for, with the unknown one in the middle. Four metas come
        // back, and the loop below relies on their keeping the order of the request.
        const QList<QVariantMap> metas
            = shell.resultMetas({m_records.task, m_records.contact, gone, m_records.equipment, m_records.guest});
        const QList<QStringList> expected {
            {m_records.task, u"Replace raw-water impeller"_s, u"Engine \u00B7 Aurora"_s},
            {m_records.contact, u"Marco Rossi"_s, u"Mechanic / Technician \u00B7 Aurora"_s},
            {m_records.equipment, u"Watermaker Spectra Newport 400"_s, u"Plumbing / Bilge \u00B7 Aurora"_s},
            {m_records.guest, u"Claire Dubois"_s, u"Aurora"_s},
        };
        QCOMPARE(metas.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(metas[i].value(u"id"_s).toString(), expected[i][0]);
            QCOMPARE(metas[i].value(u"name"_s).toString(), expected[i][1]);
            QCOMPARE(metas[i].value(u"description"_s).toString(), expected[i][2]);
            QCOMPARE(metas[i].value(u"gicon"_s).toString(), u"corvanta"_s);
        }

        const QList<KRunnerMatch> matches = shell.match(u"aurora"_s);
        // None of the four titles holds this word; the records match through their vessel's name.
        // The vessel itself is not a hit, which is why the count is four and not five.
        QCOMPARE(matches.size(), 4);
        for (const KRunnerMatch &m : matches) {
            // Looked up by identifier because the order of these matches is not fixed by the test.
            const auto it
                = std::find_if(expected.begin(), expected.end(), [&](const QStringList &e) { return e[0] == m.id; });
            QVERIFY(it != expected.end());
            QCOMPARE(m.text, (*it)[1]);
            QCOMPARE(m.properties.value(u"subtext"_s).toString(), (*it)[2]);
            QCOMPARE(m.iconName, u"corvanta"_s);
            QCOMPARE(m.type, KRunnerMatch::possibleMatch);
            QVERIFY(m.relevance > 0 && m.relevance <= 1);
            // A hit offers no action buttons: choosing it opens it.
            QVERIFY(m.properties.contains(u"actions"_s));
            QVERIFY(m.properties.value(u"actions"_s).toStringList().isEmpty());
        }
        // Relevance falls from the first match to the last; just the two ends are compared.
        QVERIFY(matches[0].relevance > matches[3].relevance);
        QVERIFY(shell.actions().isEmpty());
    }

    // More words narrow the earlier hits; what they find outside those stays out.
    void subsearchNarrowsTheEarlierHits()
    {
        if (!m_service)
            QSKIP("no session bus");
        const DesktopShell shell;
        const QStringList earlier = shell.initialResults({u"aurora"_s});
        QCOMPARE(earlier.size(), 4);
        // The word "porto" is the start of the contact's port, so of the four earlier hits one is
        // left.
        QCOMPARE(shell.subsearchResults(earlier, {u"aurora"_s, u"porto"_s}), QStringList {m_records.contact});
        // The contact matches both words but was not among the earlier hits, and the task that was
        // does not match, so nothing remains.
        QCOMPARE(shell.subsearchResults({m_records.task}, {u"aurora"_s, u"porto"_s}), QStringList());
    }

    // The hit chosen in either shell comes out as its identifier, once; the rest is ignored.
    void choosingAHitNamesIt()
    {
        if (!m_service)
            QSKIP("no session bus");
        const DesktopShell shell;
        QSignalSpy activated(m_service.get(), &DesktopSearchService::resultActivated);
        QSignalSpy launched(m_service.get(), &DesktopSearchService::searchLaunched);
        // Four calls, of which two count: a named action and a malformed identifier produce no
        // signal.
        shell.activateResult(m_records.guest, {u"french"_s});
        shell.run(m_records.task);
        shell.run(m_records.task, u"someAction"_s);
        shell.activateResult(u"corvanta.task.nope"_s);
        QCOMPARE(activated.size(), 2);
        QCOMPARE(activated[0][0].toString(), m_records.guest);
        QCOMPARE(activated[1][0].toString(), m_records.task);
        // Choosing a hit must not also open the search; that signal belongs to the separate call
        // that follows.
        QCOMPARE(launched.size(), 0);
        shell.launchSearch({u"french"_s});
        QCOMPARE(launched.size(), 1);
    }

    // Only the user signed in now is answered, and only from that user's own entries.
    void nobodyElseIsAnswered_data()
    {
        QTest::addColumn<std::optional<QString>>("user");
        QTest::newRow("nobody signed in") << std::optional<QString>();
        QTest::newRow("another user signed in") << std::optional<QString>(u"bob"_s);
    }
    void nobodyElseIsAnswered()
    {
        if (!m_service)
            QSKIP("no session bus");
        QFETCH(std::optional<QString>, user);
        // The index still holds the first user's entries, so an empty answer comes from the check
        // of the user and not from missing data.
        m_user = user;
        const DesktopShell shell;
        QVERIFY(shell.initialResults({u"aurora"_s}).isEmpty());
        QVERIFY(shell.subsearchResults({m_records.task}, {u"impeller"_s}).isEmpty());
        // Identifiers learned while the first user was signed in must not reveal their texts
        // afterwards.
        QVERIFY(shell.resultMetas({m_records.task}).isEmpty());
        QVERIFY(shell.match(u"aurora"_s).isEmpty());
    }

    // One process answers the desktop's search: a second one cannot take the name, and the first
    // keeps answering.
    void theNameIsHeldByOneProcess()
    {
        if (!m_service)
            QSKIP("no session bus");
        // Shares the index and the user with the first service, so the bus name is what the two
        // compete for.
        DesktopSearchService second(*m_index, [this] { return m_user; });
        QString why;
        // A bus name belongs to a connection, and the shared connection already owns this one. The
        // second service therefore needs its own connection to stand for another process.
        QVERIFY(!DesktopShell::registerService(
            second, QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"second"_s), &why));
        // The reason for the failure has to tell which name was taken.
        QVERIFY(why.contains(QString::fromLatin1(DesktopSearchService::busName)));
        QDBusConnection::disconnectFromBus(u"second"_s);
        // Asked after the failed attempt, to show that it took nothing away from the first
        // service.
        QCOMPARE(DesktopShell().initialResults({u"impeller"_s}), QStringList {m_records.task});
    }

    // The files installed for the shells name the bus name and objects the service registers.
    void registrationFilesNameTheService()
    {
        // Reads files and constants only, so it needs no bus. A wrong name in these files would
        // leave the shells calling something the service does not register.
        const QMap<QString, QString> gnome = group(u"corvanta-search-provider.ini"_s, u"Shell Search Provider"_s);
        QCOMPARE(gnome.value(u"BusName"_s), QString::fromLatin1(DesktopSearchService::busName));
        QCOMPARE(gnome.value(u"ObjectPath"_s), QString::fromLatin1(DesktopSearchService::gnomeObjectPath));
        QCOMPARE(gnome.value(u"Version"_s), u"2"_s);
        QCOMPARE(gnome.value(u"DesktopId"_s), u"corvanta.desktop"_s);
        const QMap<QString, QString> krunner = group(u"corvanta-krunner.desktop"_s, u"Desktop Entry"_s);
        QCOMPARE(krunner.value(u"X-Plasma-API"_s), u"DBus"_s);
        QCOMPARE(krunner.value(u"X-Plasma-DBusRunner-Service"_s), QString::fromLatin1(DesktopSearchService::busName));
        QCOMPARE(
            krunner.value(u"X-Plasma-DBusRunner-Path"_s), QString::fromLatin1(DesktopSearchService::krunnerObjectPath));
        const QMap<QString, QString> activation
            = group(u"app.corvanta.desktop.Search.service.in"_s, u"D-BUS Service"_s);
        QCOMPARE(activation.value(u"Name"_s), QString::fromLatin1(DesktopSearchService::busName));
    }
};

QTEST_GUILESS_MAIN(TestDesktopSearchService)
#include "tst_desktop_search_service.moc"
