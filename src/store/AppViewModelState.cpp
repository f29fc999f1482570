#include "store/AppViewModel.h"

#include "cloud/sync/SyncDirtyTracker.h"
#include "cloud/sync/SyncRunner.h"
#include "platform/AttachmentStore.h"
#include "platform/LocalNotifications.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "store/LocalCacheDatabase.h"

using namespace Qt::Literals::StringLiterals;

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
const AppViewModel::CollectionSpec AppViewModel::guestProfilesSpec {u"guest_profiles"_s, u"_guests"_s, false};
const AppViewModel::CollectionSpec AppViewModel::calendarEventsSpec {
    u"calendar_events"_s, u"_calendar_events"_s, false};

namespace {
std::unique_ptr<AppViewModel> &sharedInstance()
{
    static std::unique_ptr<AppViewModel> instance;
    return instance;
}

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
    return {};
}

std::optional<AppViewModel::FilterOption> AppViewModel::filterOptionFromRawValue(const QString &text)
{
    for (const auto &[value, raw] : filterRows) {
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

AppViewModel::AppViewModel(Services services, QObject *parent)
    : QObject(parent), m_defaults(services.defaults ? services.defaults : &UserDefaults::standard()),
      m_cache(services.cache ? services.cache : &LocalCacheDatabase::shared()),
      m_tracker(services.tracker ? services.tracker : &SyncDirtyTracker::shared()), m_sync(services.sync),
      m_notifications(services.notifications),
      m_attachments(services.attachments ? services.attachments : &AttachmentStore::shared())
{
    if (!m_sync) {
        m_nullSync = std::make_unique<NullSyncRunner>();
        m_sync = m_nullSync.get();
    }
    static NullLocalNotifications noAlerts;
    if (!m_notifications)
        m_notifications = &noAlerts;

    m_autoPushTimer.setSingleShot(true);
    connect(&m_autoPushTimer, &QTimer::timeout, this, [this] {
        // No retry: the marks stay and go with the next run.
        if (m_isReloading)
            return;
        qInfo().noquote() << "☁️ Auto-push after change";
        m_sync->requestPush();
    });
    m_periodicTimer.setSingleShot(true);
    connect(&m_periodicTimer, &QTimer::timeout, this, &AppViewModel::periodicTick);

    m_displayName = m_defaults->string(u"user_display_name"_s).value_or(QString());
    const std::optional<QString> token = m_defaults->string(u"sb_access_token"_s);
    const std::optional<QString> user = m_defaults->string(u"sb_user_id"_s);
    m_isAuthenticated = token && !token->isEmpty() && user && !user->isEmpty();

    m_isReloading = true;
    loadLocal();
    m_isReloading = false;

    m_notifications->requestAuthorization();
    NotificationCenter::shared().observe(NotificationName::corvantaRequestSync, this, [this] {
        if (m_isAuthenticated)
            syncNow();
    });
}

AppViewModel::AppViewModel(QObject *parent) : AppViewModel(Services {}, parent)
{
}

AppViewModel::~AppViewModel() = default;

AppViewModel &AppViewModel::shared()
{
    auto &instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<AppViewModel>();
    return *instance;
}

void AppViewModel::setShared(std::unique_ptr<AppViewModel> store)
{
    sharedInstance() = std::move(store);
}

void AppViewModel::setSyncRunner(SyncRunner *runner)
{
    if (runner) {
        m_sync = runner;
    } else {
        if (!m_nullSync)
            m_nullSync = std::make_unique<NullSyncRunner>();
        m_sync = m_nullSync.get();
    }
}

// The change hook: publish, then (unless pulled data is being applied) mark what changed, record
// what was removed, save the local copy and schedule the push.
template <typename T>
void AppViewModel::assignCollection(SyncedCollection<T> &collection, QList<T> value, const CollectionSpec &spec,
    void (AppViewModel::*changed)(), typename SyncedCollection<T>::Change *changeOut)
{
    typename SyncedCollection<T>::Change change = collection.assign(std::move(value));
    emit(this->*changed)();
    if (changeOut)
        *changeOut = change;
    if (m_isReloading)
        return;
    m_tracker->markDirty(spec.table, change.changed);
    m_tracker->markDeleted(spec.table, change.removed);
    saveLocal();
    if (spec.autoPush)
        scheduleAutoPush();
}

void AppViewModel::setVessels(QList<Vessel> value)
{
    assignCollection(m_vessels, std::move(value), vesselsSpec, &AppViewModel::vesselsChanged);
}

void AppViewModel::setTasks(QList<MaintenanceTask> value)
{
    SyncedCollection<MaintenanceTask>::Change change;
    assignCollection(m_tasks, std::move(value), tasksSpec, &AppViewModel::tasksChanged, &change);
    if (!m_isReloading)
        updateAlertsAfterTaskChange(change);
}

void AppViewModel::setLogs(QList<ServiceLog> value)
{
    assignCollection(m_logs, std::move(value), logsSpec, &AppViewModel::logsChanged);
}

void AppViewModel::setShipsLog(QList<ShipsLogEntry> value)
{
    assignCollection(m_shipsLog, std::move(value), shipsLogSpec, &AppViewModel::shipsLogChanged);
}

void AppViewModel::setVesselProfiles(QList<VesselProfile> value)
{
    assignCollection(m_vesselProfiles, std::move(value), vesselProfilesSpec, &AppViewModel::vesselProfilesChanged);
}

void AppViewModel::setBunkeringRecords(QList<BunkeringRecord> value)
{
    assignCollection(
        m_bunkeringRecords, std::move(value), bunkeringRecordsSpec, &AppViewModel::bunkeringRecordsChanged);
}

void AppViewModel::setEquipment(QList<EquipmentItem> value)
{
    assignCollection(m_equipment, std::move(value), equipmentSpec, &AppViewModel::equipmentChanged);
}

void AppViewModel::setSubscriptions(QList<SubscriptionAccount> value)
{
    assignCollection(m_subscriptions, std::move(value), subscriptionsSpec, &AppViewModel::subscriptionsChanged);
}

void AppViewModel::setDocuments(QList<ShipDocument> value)
{
    assignCollection(m_documents, std::move(value), documentsSpec, &AppViewModel::documentsChanged);
}

void AppViewModel::setContacts(QList<ShipContact> value)
{
    assignCollection(m_contacts, std::move(value), contactsSpec, &AppViewModel::contactsChanged);
}

void AppViewModel::setVoyagePlans(QList<VoyagePlan> value)
{
    assignCollection(m_voyagePlans, std::move(value), voyagePlansSpec, &AppViewModel::voyagePlansChanged);
}

void AppViewModel::setSavedWaypoints(QList<SavedWaypoint> value)
{
    assignCollection(m_savedWaypoints, std::move(value), savedWaypointsSpec, &AppViewModel::savedWaypointsChanged);
}

void AppViewModel::setIsmRecords(QList<ISMRecord> value)
{
    assignCollection(m_ismRecords, std::move(value), ismRecordsSpec, &AppViewModel::ismRecordsChanged);
}

void AppViewModel::setMarpolRecords(QList<MarpolRecord> value)
{
    assignCollection(m_marpolRecords, std::move(value), marpolRecordsSpec, &AppViewModel::marpolRecordsChanged);
}

void AppViewModel::setGmdssTestLogs(QList<GMDSSTestLog> value)
{
    assignCollection(m_gmdssTestLogs, std::move(value), gmdssTestLogsSpec, &AppViewModel::gmdssTestLogsChanged);
}

void AppViewModel::setCrewMembers(QList<CrewMember> value)
{
    assignCollection(m_crewMembers, std::move(value), crewMembersSpec, &AppViewModel::crewMembersChanged);
}

void AppViewModel::setGuestProfiles(QList<GuestProfile> value)
{
    assignCollection(m_guestProfiles, std::move(value), guestProfilesSpec, &AppViewModel::guestProfilesChanged);
}

void AppViewModel::setCalendarEvents(QList<CalendarEvent> value)
{
    assignCollection(m_calendarEvents, std::move(value), calendarEventsSpec, &AppViewModel::calendarEventsChanged);
}

void AppViewModel::setYardPeriods(QList<YardPeriod> value)
{
    m_yardPeriods = std::move(value);
    emit yardPeriodsChanged();
}

void AppViewModel::resetCollections()
{
    m_vessels.reset();
    m_tasks.reset();
    m_logs.reset();
    m_shipsLog.reset();
    m_vesselProfiles.reset();
    m_bunkeringRecords.reset();
    m_equipment.reset();
    m_subscriptions.reset();
    m_documents.reset();
    m_contacts.reset();
    m_voyagePlans.reset();
    m_savedWaypoints.reset();
    m_ismRecords.reset();
    m_marpolRecords.reset();
    m_gmdssTestLogs.reset();
    m_crewMembers.reset();
    m_guestProfiles.reset();
    m_calendarEvents.reset();
    for (auto signal :
        {&AppViewModel::vesselsChanged, &AppViewModel::tasksChanged, &AppViewModel::logsChanged,
            &AppViewModel::shipsLogChanged, &AppViewModel::vesselProfilesChanged,
            &AppViewModel::bunkeringRecordsChanged, &AppViewModel::equipmentChanged,
            &AppViewModel::subscriptionsChanged, &AppViewModel::documentsChanged, &AppViewModel::contactsChanged,
            &AppViewModel::voyagePlansChanged, &AppViewModel::savedWaypointsChanged, &AppViewModel::ismRecordsChanged,
            &AppViewModel::marpolRecordsChanged, &AppViewModel::gmdssTestLogsChanged, &AppViewModel::crewMembersChanged,
            &AppViewModel::guestProfilesChanged, &AppViewModel::calendarEventsChanged})
        emit(this->*signal)();
}

void AppViewModel::setAccountID(const QString &value)
{
    m_accountID = value;
    emit accountIDChanged();
}

void AppViewModel::setAccountMembers(QList<AccountMember> value)
{
    m_accountMembers = std::move(value);
    emit accountMembersChanged();
}

void AppViewModel::setDisplayName(const QString &value)
{
    m_displayName = value;
    m_defaults->setString(u"user_display_name"_s, value);
    emit displayNameChanged();
}

void AppViewModel::setSelectedVesselID(std::optional<QUuid> id)
{
    m_selectedVesselID = id;
    emit selectedVesselIDChanged();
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
    const bool wasReloading = m_isReloading;
    m_isReloading = true;
    work();
    m_isReloading = wasReloading;
}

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
