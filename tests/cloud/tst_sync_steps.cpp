#include "SyncDevices.h"

#include "cloud/rows/SBISMCheckDefinitionRow.h"
#include "cloud/rows/SBUserSettingsRow.h"
#include "cloud/rows/SBWorkOrderRow.h"
#include "cloud/rows/SBYardLogEntryRow.h"
#include "cloud/rows/SBYardPeriodRow.h"
#include "store/UserName.h"

#include <QtTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString email = u"purser@example.com"_s;
const QString password = u"correct horse battery"_s;
const QString definitionsTable = u"ism_check_definitions"_s;

QStringList idsOf(const QList<ISMCheckDefinition> &definitions)
{
    QStringList ids;
    for (const ISMCheckDefinition &d : definitions)
        ids.append(SyncDirtyTracker::idText(d.id));
    ids.sort();
    return ids;
}

// What the library's editing operations do to a device: the list saved and the change marked.
void edit(SyncDevice &device, const ISMCheckDefinition &definition)
{
    QList<ISMCheckDefinition> checks = device.library->checks();
    const auto found = std::find_if(checks.begin(), checks.end(), [&](const auto &d) { return d.id == definition.id; });
    if (found == checks.end())
        checks.append(definition);
    else
        *found = definition;
    device.library->setChecks(checks);
    device.library->save();
    device.tracker->markDirty(definitionsTable, {definition.id});
}

void remove(SyncDevice &device, const QUuid &id)
{
    QList<ISMCheckDefinition> checks = device.library->checks();
    checks.removeIf([&](const ISMCheckDefinition &d) { return d.id == id; });
    device.library->setChecks(checks);
    device.library->save();
    device.tracker->markDeleted(definitionsTable, {id});
}

ISMCheckDefinition custom(const QString &title)
{
    ISMCheckDefinition d;
    d.title = title;
    d.category = u"Custom"_s;
    d.icon = u"checkmark.shield"_s;
    d.intervalDays = 30;
    return d;
}

const ISMCheckDefinition *byTitle(const QList<ISMCheckDefinition> &list, const QString &title)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto &d) { return d.title == title; });
    return found == list.end() ? nullptr : &*found;
}
} // namespace

// The steps of a run that are not plain record tables, against corvanta-cloud: the ISM check
// definitions (the account's shared list, kept in a library of its own), the yard (pulled for the
// selected vessel only) and the user's settings row; and where a push puts the records it adds.
class TestSyncSteps : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void checkDefinitionsAreSharedWithoutLossOrDuplicates();
    void yardPeriodsOfTheSelectedVesselArePulled();
    void settingsOfAFreshInstallNeverOverwriteTheAccounts();
    void theSameSettingsAgreedAgainAreKeptAsTheyWere();
    void pushedRecordsKeepTheirOrder();
    void theNameGivenAtOnboardingNamesTheUserOnEveryDevice();

private:
    QList<SBISMCheckDefinitionRow> serverDefinitions();
    std::optional<SBUserSettingsRow> serverSettings();

    std::unique_ptr<SyncCloud> m_cloud;
    std::unique_ptr<SyncDevice> one;
    std::unique_ptr<SyncDevice> two;
};

void TestSyncSteps::initTestCase()
{
    m_cloud = std::make_unique<SyncCloud>();
    if (!m_cloud->start(email, password))
        QSKIP(qPrintable(m_cloud->why()));
    NotificationCenter::resetShared();
    one = std::make_unique<SyncDevice>();
    two = std::make_unique<SyncDevice>();
    QVERIFY(one->signIn(*m_cloud, email, password));
    QVERIFY(two->signIn(*m_cloud, email, password));
}

void TestSyncSteps::cleanup()
{
    one->downloadsDone();
    two->downloadsDone();
}

QList<SBISMCheckDefinitionRow> TestSyncSteps::serverDefinitions()
{
    auto rows = run(one->client->select<SBISMCheckDefinitionRow>(definitionsTable, u"account_id=eq."_s + one->account));
    return rows.value.value_or(QList<SBISMCheckDefinitionRow>());
}

std::optional<SBUserSettingsRow> TestSyncSteps::serverSettings()
{
    auto rows = run(one->client->select<SBUserSettingsRow>(u"user_settings"_s, u"user_id=eq."_s + one->userID()));
    if (!rows.value || rows.value->isEmpty())
        return std::nullopt;
    return rows.value->first();
}

void TestSyncSteps::checkDefinitionsAreSharedWithoutLossOrDuplicates()
{
    // The first device starts with the built-in checks (unmarked) and adds one before it has ever
    // synchronised: the account's list becomes all of them, not just the one that was marked.
    one->library->load();
    const qsizetype builtIns = one->library->checks().size();
    QVERIFY(builtIns > 0);
    const ISMCheckDefinition lifejackets = custom(u"Lifejacket lights"_s);
    edit(*one, lifejackets);
    one->syncNow();
    QCOMPARE(one->sync->syncError(), std::nullopt);
    QCOMPARE(serverDefinitions().size(), builtIns + 1);
    QCOMPARE(one->library->checks().size(), builtIns + 1);
    QVERIFY(!one->isDirty(definitionsTable, lifejackets.id));

    // A fresh install has built-in checks of its own (other ids): it takes the account's list
    // instead of adding a second set.
    two->library->load();
    two->syncNow();
    QCOMPARE(two->sync->syncError(), std::nullopt);
    QCOMPARE(idsOf(two->library->checks()), idsOf(one->library->checks()));
    QCOMPARE(serverDefinitions().size(), builtIns + 1);

    // Two removes the custom check while one, not yet aware of it, adds another and disables a
    // built-in one. What one added is not taken for something two deleted.
    remove(*two, lifejackets.id);
    const ISMCheckDefinition liferaft = custom(u"Liferaft lashings"_s);
    edit(*one, liferaft);
    ISMCheckDefinition fireDrill = one->library->checks().first();
    fireDrill.isEnabled = false;
    edit(*one, fireDrill);
    one->syncNow();
    two->syncNow();
    one->syncNow();
    for (SyncDevice *device : {one.get(), two.get()}) {
        const QList<ISMCheckDefinition> checks = device->library->checks();
        QVERIFY(!byTitle(checks, lifejackets.title));
        QVERIFY(byTitle(checks, liferaft.title));
        QVERIFY(!byTitle(checks, fireDrill.title)->isEnabled);
        QCOMPARE(checks.size(), builtIns + 1);
    }
    QCOMPARE(serverDefinitions().size(), builtIns + 1);
    QVERIFY(two->tracker->deletedIds(definitionsTable).isEmpty());
}

void TestSyncSteps::yardPeriodsOfTheSelectedVesselArePulled()
{
    Vessel hull;
    hull.name = u"Albatross"_s;
    Vessel other;
    other.name = u"Tern"_s;
    Vessel empty;
    empty.name = u"Petrel"_s;
    for (const Vessel &v : {hull, other, empty})
        one->store->addVessel(v);
    one->syncNow();

    // The yard screen writes its rows straight to the cloud; here they are written the same way.
    YardPeriod dated;
    dated.vesselID = hull.id;
    dated.name = u"Winter refit"_s;
    dated.startDate = QDateTime(QDate(2025, 1, 6), QTime(8, 0), Qt::UTC);
    YardPeriod undated;
    undated.vesselID = hull.id;
    undated.name = u"Haul-out, date to be fixed"_s;
    YardPeriod elsewhere;
    elsewhere.vesselID = other.id;
    elsewhere.name = u"Tern's refit"_s;
    WorkOrder order;
    order.vesselID = hull.id;
    order.yardPeriodID = dated.id;
    order.title = u"Shaft seals"_s;
    order.photoPaths = {u"seal.jpg"_s, u"../escape.jpg"_s};
    YardLogEntry entry;
    entry.vesselID = hull.id;
    entry.yardPeriodID = undated.id;
    entry.title = u"Surveyor aboard"_s;
    SupabaseClient &client = *one->client;
    for (const YardPeriod &p : {dated, undated, elsewhere})
        QVERIFY(!run(client.upsert(*toRow(p, one->userID(), one->account), u"yard_periods"_s)).error);
    QVERIFY(!run(client.upsert(*toRow(order, one->userID(), one->account), u"work_orders"_s)).error);
    QVERIFY(!run(client.upsert(*toRow(entry, one->userID(), one->account), u"yard_log_entries"_s)).error);
    const QByteArray photo("JPEG bytes of the seals");
    const QString object = one->account + u'/' + RowCoding::uuidText(order.id) + u"/seal.jpg"_s;
    QVERIFY(!run(client.uploadFile(u"yard_photos"_s, object, photo, u"image/jpeg"_s)).error);

    two->syncNow();
    two->store->setSelectedVesselID(hull.id);
    two->syncNow();
    QCOMPARE(two->sync->syncError(), std::nullopt);
    // Undated first, then the latest start; children joined to their periods; nothing of the
    // other vessel.
    const QList<YardPeriod> periods = two->store->yardPeriods();
    QCOMPARE(periods.size(), 2);
    QCOMPARE(periods[0].name, undated.name);
    QCOMPARE(periods[0].logEntries.size(), 1);
    QCOMPARE(periods[1].name, dated.name);
    QCOMPARE(periods[1].workOrders.size(), 1);
    QCOMPARE(periods[1].workOrders.first().title, order.title);
    // The yard screen's cache of the vessel holds the same; the photo is here, the unsafe name
    // was not asked for.
    const QString cacheKey = hull.id.toString(QUuid::WithoutBraces).toUpper() + u"_yard_periods"_s;
    const auto cached = YardPeriod::decodeCache(two->defaults->data(cacheKey).value_or(QByteArray()));
    QVERIFY(cached);
    QCOMPARE(cached->size(), 2);
    QCOMPARE(cached->at(0).name, undated.name);
    QCOMPARE(cached->at(1).workOrders.size(), 1);
    QCOMPARE(two->files->loadAttachmentFile(u"seal.jpg"_s, u"yard_photos"_s, two->userID()), std::optional(photo));

    // A vessel with no yard period: the list empties and so does that vessel's cache (a period
    // deleted elsewhere leaves this device too).
    two->store->setSelectedVesselID(empty.id);
    two->syncNow();
    QCOMPARE(two->sync->syncError(), std::nullopt);
    QVERIFY(two->store->yardPeriods().isEmpty());
    const auto emptyCache = YardPeriod::decodeCache(
        two->defaults->data(empty.id.toString(QUuid::WithoutBraces).toUpper() + u"_yard_periods"_s).value_or("{}"));
    QVERIFY(emptyCache && emptyCache->isEmpty());
    QVERIFY(two->defaults->data(cacheKey));
}

void TestSyncSteps::settingsOfAFreshInstallNeverOverwriteTheAccounts()
{
    // Kept per user on each machine; both devices are signed in as the same user.
    const QString weather = one->userID() + u"_weather_location"_s;
    const QString tide = one->userID() + u"_tide_station_id"_s;
    one->defaults->setString(weather, u"Antibes"_s);
    one->adapter->noteSettingsChanged();
    one->syncNow();
    QCOMPARE(serverSettings()->weatherLocation, std::optional(u"Antibes"_s));

    // A fresh install with a stale value of its own, never agreed with the cloud: it takes the
    // account's values and sends nothing over them.
    SyncDevice fresh;
    QVERIFY(fresh.signIn(*m_cloud, email, password));
    fresh.defaults->setString(weather, u"Stale harbour"_s);
    fresh.syncNow();
    QCOMPARE(fresh.sync->syncError(), std::nullopt);
    QCOMPARE(serverSettings()->weatherLocation, std::optional(u"Antibes"_s));
    QCOMPARE(fresh.defaults->string(weather), std::optional(u"Antibes"_s));

    // A change made here after the cloud's row goes up, and reaches the other devices; values
    // nobody changed stay.
    QTest::qWait(1100); // the stamps are whole seconds
    fresh.defaults->setString(tide, u"8724580"_s);
    fresh.adapter->noteSettingsChanged();
    fresh.syncNow();
    QCOMPARE(serverSettings()->tideStationId, std::optional(u"8724580"_s));
    one->syncNow();
    QCOMPARE(one->defaults->string(tide), std::optional(u"8724580"_s));
    QCOMPARE(one->defaults->string(weather), std::optional(u"Antibes"_s));
    QCOMPARE(serverSettings()->weatherLocation, std::optional(u"Antibes"_s));
    fresh.downloadsDone();
}

// The row both sides agreed on is kept for the next run; a run that agrees on the same row must
// find it the same, or it writes the settings again each time (and waits for the disk).
void TestSyncSteps::theSameSettingsAgreedAgainAreKeptAsTheyWere()
{
    Vessel vessel;
    vessel.name = u"Seeadler"_s;
    one->store->setVessels({vessel});
    one->store->setSelectedVesselID(vessel.id);
    one->adapter->noteSettingsChanged();
    one->syncNow();
    QCOMPARE(one->sync->syncError(), std::nullopt);
    QCOMPARE(serverSettings()->selectedVessel(), std::optional(vessel.id));
    const QString agreedKey = one->store->currentStorageUserKey() + u"_settings_agreed"_s;
    const std::optional<QByteArray> agreed = one->defaults->data(agreedKey);
    QVERIFY(agreed);

    one->syncNow();
    QCOMPARE(one->sync->syncError(), std::nullopt);
    QCOMPARE(one->defaults->data(agreedKey), agreed);
}

#include "tst_sync_steps.moc"

void TestSyncSteps::pushedRecordsKeepTheirOrder()
{
    // New records go up many to a request; the rows the server answers with must not reorder the
    // list, on this device or on the next one to pull them.
    const QUuid vessel = QUuid::createUuid();
    QList<MaintenanceTask> tasks;
    QStringList titles;
    for (int i = 0; i < 40; ++i) {
        MaintenanceTask task;
        task.vesselID = vessel;
        task.title = u"Task %1"_s.arg(i);
        tasks.append(task);
        titles.append(task.title);
    }
    one->store->setTasks(tasks);
    one->syncNow();
    QCOMPARE(one->sync->syncError(), std::nullopt);
    const auto titlesOf = [](const QList<MaintenanceTask> &list) {
        QStringList out;
        for (const MaintenanceTask &task : list)
            out.append(task.title);
        return out;
    };
    QCOMPARE(titlesOf(one->store->tasks()), titles);
    QVERIFY(one->tracker->dirtyIDs(u"maintenance_tasks"_s).isEmpty());
    two->syncNow();
    QCOMPARE(two->sync->syncError(), std::nullopt);
    QCOMPARE(titlesOf(two->store->tasks()), titles);
}

// A name typed at onboarding stays on the device that took it unless it becomes the display name,
// which the settings row carries: once the cloud has no display name either, it does, and the
// user's other device greets them by it. A display name set on a device is never replaced.
void TestSyncSteps::theNameGivenAtOnboardingNamesTheUserOnEveryDevice()
{
    one->syncNow();
    two->syncNow();
    QVERIFY(!serverSettings() || !serverSettings()->displayName || serverSettings()->displayName->isEmpty());
    UserDefaults &defaults = *one->defaults;
    defaults.setString(UserName::onboardingProfileKey(defaults, u"fullName"_s), u"Hélène D'Arcy"_s);
    one->syncNow(); // the cloud holds no name: the onboarding name becomes the display name
    QCOMPARE(one->store->displayName(), u"Hélène D'Arcy"_s);
    one->syncNow(); // and goes up
    QCOMPARE(one->sync->syncError(), std::nullopt);
    QCOMPARE(serverSettings()->displayName, std::optional(u"Hélène D'Arcy"_s));
    two->syncNow();
    QCOMPARE(two->store->displayName(), u"Hélène D'Arcy"_s);
    QCOMPARE(UserName::shown(*two->store), u"Hélène D'Arcy"_s);

    // Renamed on the second device: the first takes the new name, and its onboarding name does
    // not come back.
    QTest::qWait(1100); // the stamps are whole seconds
    two->store->setDisplayName(u"Hélène"_s);
    two->syncNow();
    one->syncNow();
    one->syncNow();
    QCOMPARE(one->store->displayName(), u"Hélène"_s);
    QCOMPARE(serverSettings()->displayName, std::optional(u"Hélène"_s));
}

QTEST_GUILESS_MAIN(TestSyncSteps)
