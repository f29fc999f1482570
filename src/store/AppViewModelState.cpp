/*
 * Builds the store's in-memory state and links every change of a record to what must follow it.
 * The constructor fills in absent services, installs each collection with its signal and change
 * hook, and then loads the local copy. From then on an edit reaches trackChange() through its
 * collection, which marks, saves and, where the spec allows, schedules a push. Two flags steer
 * this path: m_loading silences it fully, and m_isReloading, raised by applyRemote(), lets alerts
 * and announcements through but stops marking and saving. Settings are written only while the
 * current user key is the loaded one.
 */
#include "store/AppViewModel.h"

#include "store/SyncDirtyTracker.h"
#include "store/TeamService.h"
#include "store/StoredFiles.h"
#include "store/UploadService.h"
#include "cloud/sync/SyncRunner.h"
#include "platform/AttachmentStore.h"
#include "platform/LocalNotifications.h"
#include "store/DueAlerts.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "platform/UserKeyPrefix.h"
#include "store/LocalCacheDatabase.h"

using namespace Qt::Literals::StringLiterals;

// The table name is also the key under which install() registers the collection and under which
// the tracker keeps its marks, so no two specs may share one. The last value is autoPush: true
// makes trackChange() schedule a push after each local change.
const AppViewModel::CollectionSpec AppViewModel::vesselsSpec {u"vessels"_s, u"_vessels"_s, true};
const AppViewModel::CollectionSpec AppViewModel::tasksSpec {u"maintenance_tasks"_s, u"_tasks"_s, true};
const AppViewModel::CollectionSpec AppViewModel::logsSpec {u"service_logs"_s, u"_logs"_s, true};
const AppViewModel::CollectionSpec AppViewModel::shipsLogSpec {u"ships_log"_s, u"_shipslog"_s, true};
const AppViewModel::CollectionSpec AppViewModel::vesselProfilesSpec {u"vessel_profiles"_s, u"_profiles"_s, true};
const AppViewModel::CollectionSpec AppViewModel::bunkeringRecordsSpec {u"bunkering_records"_s, u"_bunkering"_s, true};
const AppViewModel::CollectionSpec AppViewModel::equipmentSpec {u"equipment"_s, u"_equipment"_s, true};
const AppViewModel::CollectionSpec AppViewModel::subscriptionsSpec {
    u"subscription_accounts"_s, u"_subscriptions"_s, true};
const AppViewModel::CollectionSpec AppViewModel::documentsSpec {u"ship_documents"_s, u"_documents"_s, true};
const AppViewModel::CollectionSpec AppViewModel::contactsSpec {u"ship_contacts"_s, u"_contacts"_s, true};
const AppViewModel::CollectionSpec AppViewModel::voyagePlansSpec {u"voyage_plans"_s, u"_voyageplans"_s, true};
const AppViewModel::CollectionSpec AppViewModel::savedWaypointsSpec {u"saved_waypoints"_s, u"_saved_waypoints"_s, true};
const AppViewModel::CollectionSpec AppViewModel::ismRecordsSpec {u"ism_records"_s, u"_ism"_s, true};
const AppViewModel::CollectionSpec AppViewModel::marpolRecordsSpec {u"marpol_records"_s, u"_marpol"_s, true};
const AppViewModel::CollectionSpec AppViewModel::gmdssTestLogsSpec {u"gmdss_test_logs"_s, u"_gmdss"_s, true};
// Crew, guests and calendar events sync at once from their own operations.
const AppViewModel::CollectionSpec AppViewModel::crewMembersSpec {u"crew_members"_s, u"_crew"_s, false};
// With autoPush off, a change made through the list setter alone is marked and saved but schedules
// no push; the operations for these records call saveAndSyncNow() themselves.
const AppViewModel::CollectionSpec AppViewModel::guestProfilesSpec {u"guest_profiles"_s, u"_guests"_s, false};
const AppViewModel::CollectionSpec AppViewModel::calendarEventsSpec {
    u"calendar_events"_s, u"_calendar_events"_s, false};

namespace {
std::unique_ptr<AppViewModel> &sharedInstance()
{
    // Starts empty and is filled by shared() or setShared(), so merely reaching the holder builds
    // no store.
    static std::unique_ptr<AppViewModel> instance;
    return instance;
}

// The one table behind all three filter functions. Its order is the order allFilterOptions()
// returns, and its texts are matched exactly when read back, so changing a text makes a value
// stored under the old one unreadable.
constexpr std::array filterRows {
    std::pair {AppViewModel::FilterOption::all, "All tasks"},
    std::pair {AppViewModel::FilterOption::overdue, "Overdue"},
    std::pair {AppViewModel::FilterOption::dueSoon, "Due Soon"},
    std::pair {AppViewModel::FilterOption::onTrack, "On Track"},
};
} // namespace

QString AppViewModel::rawValue(FilterOption option)
{
    for (const auto &[value, raw] : filterRows) {
        if (value == option)
            return QString::fromUtf8(raw);
    }
    // Reached only by an option that has no row in the table; it yields a null string.
    return {};
}

std::optional<AppViewModel::FilterOption> AppViewModel::filterOptionFromRawValue(const QString &text)
{
    for (const auto &[value, raw] : filterRows) {
        // The comparison is case-sensitive: "Due Soon" gives dueSoon, while "due soon" gives no
        // option. The texts must stay plain ASCII, because they are read as Latin-1 here but as
        // UTF-8 in rawValue().
        if (text == QLatin1StringView(raw))
            return value;
    }
    return std::nullopt;
}

QList<AppViewModel::FilterOption> AppViewModel::allFilterOptions()
{
    QList<FilterOption> options;
    for (const auto &row : filterRows)
        options.append(row.first);
    return options;
}

// Defaults, cache, tracker and attachments fall back to the shared objects when a service is null;
// sync and notifications get placeholders in the body. The body's order matters: services first,
// then the helpers that use them, then the hooks, and the load only after those, so that loaded
// rows reach connected signals.
AppViewModel::AppViewModel(Services services, QObject *parent)
    : QObject(parent), m_defaults(services.defaults ? services.defaults : &UserDefaults::standard()),
      m_cache(services.cache ? services.cache : &LocalCacheDatabase::shared()),
      m_tracker(services.tracker ? services.tracker : &SyncDirtyTracker::shared()), m_sync(services.sync),
      m_notifications(services.notifications),
      m_attachments(services.attachments ? services.attachments : &AttachmentStore::shared()),
      m_vessels(vesselsSpec), m_tasks(tasksSpec), m_logs(logsSpec), m_shipsLog(shipsLogSpec),
      m_vesselProfiles(vesselProfilesSpec), m_bunkeringRecords(bunkeringRecordsSpec), m_equipment(equipmentSpec),
      m_subscriptions(subscriptionsSpec), m_documents(documentsSpec), m_contacts(contactsSpec),
      m_voyagePlans(voyagePlansSpec), m_savedWaypoints(savedWaypointsSpec), m_ismRecords(ismRecordsSpec),
      m_marpolRecords(marpolRecordsSpec), m_gmdssTestLogs(gmdssTestLogsSpec), m_crewMembers(crewMembersSpec),
      m_guestProfiles(guestProfilesSpec), m_calendarEvents(calendarEventsSpec)
{
    // After this m_sync is never null, so callers use it without a check. The placeholder belongs
    // to the store, while a runner passed in is held as a plain pointer and must outlive its use
    // here.
    if (!m_sync) {
        m_nullSync = std::make_unique<NullSyncRunner>();
        m_sync = m_nullSync.get();
    }
    static NullLocalNotifications noAlerts;
    if (!m_notifications)
        m_notifications = &noAlerts;
    m_team = new TeamService(*this);
    m_uploads = new UploadService(*this);
    // Takes the cache and the notifier by reference, so both pointers must have their fallbacks by
    // now.
    m_dueAlerts = std::make_unique<DueAlerts>(*this, *m_cache, *m_notifications);

    // Marks and records must share one copy, so that one save writes both.
    if (&m_tracker->cache() != m_cache)
        qWarning().noquote() << "⚠️ the sync marks live in another local copy than the records";

    install(m_vessels, &AppViewModel::vesselsChanged);
    install(m_tasks, &AppViewModel::tasksChanged);
    install(m_logs, &AppViewModel::logsChanged);
    install(m_shipsLog, &AppViewModel::shipsLogChanged);
    install(m_vesselProfiles, &AppViewModel::vesselProfilesChanged);
    install(m_bunkeringRecords, &AppViewModel::bunkeringRecordsChanged);
    install(m_equipment, &AppViewModel::equipmentChanged);
    install(m_subscriptions, &AppViewModel::subscriptionsChanged);
    install(m_documents, &AppViewModel::documentsChanged);
    install(m_contacts, &AppViewModel::contactsChanged);
    install(m_voyagePlans, &AppViewModel::voyagePlansChanged);
    install(m_savedWaypoints, &AppViewModel::savedWaypointsChanged);
    install(m_ismRecords, &AppViewModel::ismRecordsChanged);
    install(m_marpolRecords, &AppViewModel::marpolRecordsChanged);
    install(m_gmdssTestLogs, &AppViewModel::gmdssTestLogsChanged);
    install(m_crewMembers, &AppViewModel::crewMembersChanged);
    install(m_guestProfiles, &AppViewModel::guestProfilesChanged);
    install(m_calendarEvents, &AppViewModel::calendarEventsChanged);

    m_autoPushTimer.setSingleShot(true);
    connect(&m_autoPushTimer, &QTimer::timeout, this, [this] {
        // No retry: the marks stay and go with the next run.
        if (m_isReloading)
            return;
        qInfo().noquote() << "☁️ Auto-push after change";
        m_sync->requestPush();
    });
    // Single-shot as well: after a tick the timer stays idle until something starts it again.
    // Neither timer is started here.
    m_periodicTimer.setSingleShot(true);
    connect(&m_periodicTimer, &QTimer::timeout, this, &AppViewModel::periodicTick);

    // The settings values once kept for whoever was signed in belong to that user from now on.
    UserKeyPrefix::adoptPlainKeys(*m_defaults, userSettingNames());
    m_displayName = m_defaults->string(UserKeyPrefix::key(*m_defaults, displayNameKey)).value_or(QString());
    const std::optional<QString> token = m_defaults->string(u"sb_access_token"_s);
    const std::optional<QString> user = m_defaults->string(u"sb_user_id"_s);
    // Signed in needs both a stored token and a stored user id; if either is missing or empty, the
    // store starts signed out.
    m_isAuthenticated = token && !token->isEmpty() && user && !user->isEmpty();

    // Keeps the load from being taken for user edits: no marks, no saving, no stored selection.
    // The flag covers only the call itself, not work a background load does after the call
    // returns; for that trackChange() tests m_loading separately.
    m_isReloading = true;
    if (services.loadInBackground)
        loadLocalInBackground();
    else
        loadLocal();
    m_isReloading = false;

    m_notifications->requestAuthorization();
    // selectedVesselDidChange() posts this same notification, so choosing a vessel leads to
    // syncNow() through here. A request that arrives while signed out is dropped, not kept for
    // later.
    NotificationCenter::shared().observe(NotificationName::corvantaRequestSync, this, [this] {
        if (m_isAuthenticated)
            syncNow();
    });
}

AppViewModel::AppViewModel(QObject *parent) : AppViewModel(Services {}, parent)
{
}

// Defined here because destroying the unique_ptr members needs the complete types, which this
// file's includes provide.
AppViewModel::~AppViewModel() = default;

AppViewModel &AppViewModel::shared()
{
    auto &instance = sharedInstance();
    // The holder stays empty until the constructor has returned, so nothing run by the constructor
    // may call shared(): it would start building another store.
    if (!instance)
        instance = std::make_unique<AppViewModel>();
    return *instance;
}

void AppViewModel::setShared(std::unique_ptr<AppViewModel> store)
{
    // The previous store is destroyed here, which invalidates references obtained from shared()
    // before. Passing null empties the holder, and the next shared() builds a store with default
    // services.
    sharedInstance() = std::move(store);
}

void AppViewModel::setSyncRunner(SyncRunner *runner)
{
    // Null means going back to the placeholder, made on first need and then kept, so m_sync stays
    // valid to call. The runner is not owned: whoever destroys it must first set another one or
    // null.
    if (runner) {
        m_sync = runner;
    } else {
        if (!m_nullSync)
            m_nullSync = std::make_unique<NullSyncRunner>();
        m_sync = m_nullSync.get();
    }
}

// Each collection tells its views of every row it changes; the store adds the collection's own
// signal for screens that re-read the whole list, and the change hook below.
template <typename T>
void AppViewModel::install(RecordListModel<T> &collection, void (AppViewModel::*changed)())
{
    m_collections.append(&collection);
    // A second collection with the same table name would replace the first in this lookup, though
    // both would stay in m_collections.
    m_collectionsByTable.insert(collection.spec().table, &collection);
    connect(&collection, &RecordListModelBase::recordsChanged, this, changed);
    // The hook captures the collection by reference, so it must live as long as the hook does; the
    // collections passed in by the constructor are members of this store.
    collection.setChangeHook([this, &collection](const typename RecordListModel<T>::Change &change) {
        trackChange(collection, change);
    });
}

// Every file a record newly names goes to the pending uploads, whichever operation named it (a
// form, a completion's copies for the next occurrence, an import): the next run sends them before
// it pushes the rows. A file the record named before is not queued again; the operations that
// replace a file under the same name send it themselves.
template <typename T>
void AppViewModel::queueNewFiles(
    const RecordListModel<T> &collection, const QList<QUuid> &changed, const QHash<QUuid, const T *> &previous)
{
    if (!m_isAuthenticated)
        return;
    QList<StoredFile> files;
    for (const QUuid &id : changed) {
        // A record just added has no previous version and is compared with null. An id that is no
        // longer in the collection is skipped.
        if (const T *record = collection.find(id))
            files += StoredFiles::added(*record, previous.value(id, nullptr));
    }
    if (!files.isEmpty())
        m_uploads->queue(files, currentStorageUserKey());
}

// The change hook. While the local copy loads nothing happens. Pulled records (applyRemote) are
// neither marked nor written here (the sync run saves once at its end), but they move the alerts
// and are announced (recordsChangedIn, which the search index follows) like any other change.
// Everything else is marked for the sync engine — with the record's previous version as its base,
// when it is first marked — recorded as deleted where it went, written to the local copy together
// with its marks, and pushed after the delay; the files it newly names are queued for upload.
template <typename T>
void AppViewModel::trackChange(RecordListModel<T> &collection, const typename RecordListModel<T>::Change &change)
{
    if (m_loading)
        return;
    // Stands before the m_isReloading test because pulled tasks must move the alerts too.
    if constexpr (std::is_same_v<T, MaintenanceTask>)
        updateAlertsAfterTaskChange(change);
    if (!change.changed.isEmpty() || !change.removed.isEmpty())
        emit recordsChangedIn(collection.spec().table, change.changed, change.removed);
    if (m_isReloading)
        return;
    const CollectionSpec &spec = collection.spec();
    // Holds the marks back so that the saveLocal() below writes them with the records. Each path
    // from here on must reach setDeferred(false); an early return in between would leave the
    // tracker deferring.
    m_tracker->setDeferred(true);
    // Points into change.previousOfChanged, so the map must not outlive this call. Example: with
    // changed {A, B} and only A's old version supplied, A is marked with its old JSON as base, and
    // B, being new, is marked without one.
    QHash<QUuid, const T *> previous;
    for (const T &record : change.previousOfChanged)
        previous.insert(record.id, &record);
    for (const QUuid &id : change.changed) {
        const auto found = previous.constFind(id);
        if (found == previous.cend())
            m_tracker->markDirty(spec.table, {id});
        else
            m_tracker->markDirty(spec.table, id, storedJSON(**found));
    }
    m_tracker->markDeleted(spec.table, change.removed);
    if constexpr (NamesStoredFiles<T>)
        queueNewFiles(collection, change.changed, previous);
    saveLocal();
    m_tracker->setDeferred(false);
    if (spec.autoPush)
        scheduleAutoPush();
}

RecordListModelBase *AppViewModel::collection(const QString &table) const
{
    // Gives null for a table no collection was installed under, so callers must check the result.
    return m_collectionsByTable.value(table);
}

// Like the other list setters below, it emits nothing itself: the collection reports its changes
// through the signal and hook set by install(). Called inside applyRemote(), the same setter
// leaves the records unmarked.
void AppViewModel::setVessels(QList<Vessel> value)
{
    m_vessels.assign(std::move(value));
}

void AppViewModel::setTasks(QList<MaintenanceTask> value)
{
    m_tasks.assign(std::move(value));
}

void AppViewModel::setLogs(QList<ServiceLog> value)
{
    m_logs.assign(std::move(value));
}

void AppViewModel::setShipsLog(QList<ShipsLogEntry> value)
{
    m_shipsLog.assign(std::move(value));
}

void AppViewModel::setVesselProfiles(QList<VesselProfile> value)
{
    m_vesselProfiles.assign(std::move(value));
}

void AppViewModel::setBunkeringRecords(QList<BunkeringRecord> value)
{
    m_bunkeringRecords.assign(std::move(value));
}

void AppViewModel::setEquipment(QList<EquipmentItem> value)
{
    m_equipment.assign(std::move(value));
}

void AppViewModel::setSubscriptions(QList<SubscriptionAccount> value)
{
    m_subscriptions.assign(std::move(value));
}

void AppViewModel::setDocuments(QList<ShipDocument> value)
{
    m_documents.assign(std::move(value));
}

void AppViewModel::setContacts(QList<ShipContact> value)
{
    m_contacts.assign(std::move(value));
}

void AppViewModel::setVoyagePlans(QList<VoyagePlan> value)
{
    m_voyagePlans.assign(std::move(value));
}

void AppViewModel::setSavedWaypoints(QList<SavedWaypoint> value)
{
    m_savedWaypoints.assign(std::move(value));
}

void AppViewModel::setIsmRecords(QList<ISMRecord> value)
{
    m_ismRecords.assign(std::move(value));
}

void AppViewModel::setMarpolRecords(QList<MarpolRecord> value)
{
    m_marpolRecords.assign(std::move(value));
}

void AppViewModel::setGmdssTestLogs(QList<GMDSSTestLog> value)
{
    m_gmdssTestLogs.assign(std::move(value));
}

void AppViewModel::setCrewMembers(QList<CrewMember> value)
{
    m_crewMembers.assign(std::move(value));
}

void AppViewModel::setGuestProfiles(QList<GuestProfile> value)
{
    m_guestProfiles.assign(std::move(value));
}

void AppViewModel::setCalendarEvents(QList<CalendarEvent> value)
{
    m_calendarEvents.assign(std::move(value));
}

// Yard periods are a plain list, not an installed collection: setting them marks nothing, saves
// nothing and schedules no push, and the signal goes out even when the list is the same.
void AppViewModel::setYardPeriods(QList<YardPeriod> value)
{
    m_yardPeriods = std::move(value);
    emit yardPeriodsChanged();
}

void AppViewModel::resetCollections()
{
    // Covers the installed collections only; yard periods, account members and the selection stay
    // as they are. The const view keeps the loop from detaching the Qt list.
    for (RecordListModelBase *collection : std::as_const(m_collections))
        collection->clear();
}

void AppViewModel::setAccountID(const QString &value)
{
    m_accountID = value;
    emit accountIDChanged();
}

void AppViewModel::setAccountMembers(QList<AccountMember> value, Standing standing)
{
    m_accountMembers = std::move(value);
    // Members and standing are both set before the signal, so a listener never sees the new list
    // with the old standing.
    m_standing = standing;
    emit accountMembersChanged();
}

void AppViewModel::setDisplayName(const QString &value)
{
    m_displayName = value;
    // While the current user key differs from the one whose records are loaded, the name changes
    // in memory only, so it is not written under another user's key.
    if (currentStorageUserKey() == m_loadedUserKey)
        m_defaults->setString(UserKeyPrefix::key(*m_defaults, displayNameKey), value);
    emit displayNameChanged();
}

QStringList AppViewModel::userSettingNames()
{
    // The constructor passes these names to adoptPlainKeys(); a further setting kept per user has
    // to be listed here to be adopted as well.
    return {displayNameKey, u"weather_location"_s, u"tide_station_id"_s, u"tide_station_name"_s};
}

void AppViewModel::setSelectedVesselID(std::optional<QUuid> id)
{
    m_selectedVesselID = id;
    emit selectedVesselIDChanged();
    // Runs after the signal, so listeners see the new selection before it is stored and before a
    // sync is requested. The id is not checked against the loaded vessels.
    selectedVesselDidChange();
}

void AppViewModel::setSelectedFilter(FilterOption filter)
{
    m_selectedFilter = filter;
    emit selectedFilterChanged();
}

void AppViewModel::setSpotlightHighlightID(std::optional<QUuid> id)
{
    m_spotlightHighlightID = id;
    emit spotlightHighlightIDChanged();
}

void AppViewModel::setAuthenticated(bool value)
{
    m_isAuthenticated = value;
    emit isAuthenticatedChanged();
}

// Returns a copy, so changing it does not edit the store. No value can mean either that nothing is
// selected or that the selected id is not among the loaded vessels.
std::optional<Vessel> AppViewModel::selectedVessel() const
{
    if (!m_selectedVesselID)
        return std::nullopt;
    for (const Vessel &vessel : vessels()) {
        if (vessel.id == *m_selectedVesselID)
            return vessel;
    }
    return std::nullopt;
}

void AppViewModel::selectedVesselDidChange()
{
    if (m_isReloading)
        return;
    // The selection belongs to the user whose records are loaded; signed out, it stays in memory.
    if (currentStorageUserKey() != m_loadedUserKey)
        return;
    // For a user key "abc" the entry is "abc_selectedVesselID". savedSelectedVesselID() builds the
    // same key, so the two must change together. Clearing the selection removes the entry, which
    // then reads back as no selection.
    const QString key = currentStorageUserKey() + u"_selectedVesselID"_s;
    if (m_selectedVesselID)
        m_defaults->setString(key, JsonValues::uuidText(*m_selectedVesselID));
    else
        m_defaults->remove(key);
    if (m_isAuthenticated)
        NotificationCenter::shared().post(NotificationName::corvantaRequestSync);
}

std::optional<QUuid> AppViewModel::savedSelectedVesselID() const
{
    const std::optional<QString> text = m_defaults->string(currentStorageUserKey() + u"_selectedVesselID"_s);
    if (!text)
        return std::nullopt;
    return JsonValues::parseUuid(*text);
}

void AppViewModel::applyRemote(const std::function<void()> &work)
{
    // The old value is put back rather than false, so a nested call, or one made during a reload,
    // does not end the outer one's protection.
    const bool wasReloading = m_isReloading;
    m_isReloading = true;
    // Only what runs before work() returns is covered; anything it defers counts as a local edit.
    // Nothing is saved here either, so the caller must do that, as setGuestPhotoData() does with
    // saveLocal().
    work();
    m_isReloading = wasReloading;
}

// Queues the work for a later pass of the event loop on the store's thread. m_isReloading is
// raised only while the work runs, so edits made in the meantime are still marked. If the store is
// gone by then, the work is dropped.
void AppViewModel::applyRemoteLater(std::function<void()> work)
{
    QPointer<AppViewModel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, work = std::move(work)] {
            if (self)
                self->applyRemote(work);
        },
        Qt::QueuedConnection);
}
