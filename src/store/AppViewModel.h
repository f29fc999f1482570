#pragma once

#include "model/AccountMember.h"
#include "model/BunkeringRecord.h"
#include "model/CalendarEvent.h"
#include "model/CrewMember.h"
#include "model/EquipmentItem.h"
#include "model/GMDSSTestLog.h"
#include "model/GuestProfile.h"
#include "model/ISMRecord.h"
#include "model/MaintenanceTask.h"
#include "model/MarpolRecord.h"
#include "model/SavedWaypoint.h"
#include "model/ServiceLog.h"
#include "model/ShipContact.h"
#include "model/ShipDocument.h"
#include "model/ShipsLogEntry.h"
#include "model/SubscriptionAccount.h"
#include "model/TaskTemplate.h"
#include "model/TeamRole.h"
#include "model/Vessel.h"
#include "model/VesselProfile.h"
#include "model/VoyagePlan.h"
#include "model/YardPeriod.h"
#include "store/MemberStanding.h"
#include "store/RecordListModel.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AttachmentStore;
class DueAlerts;
struct StoredDueAlerts;
class HttpTransport;
class LocalCacheDatabase;
class LocalNotifications;
class SyncDirtyTracker;
class SupabaseClient;
class SyncRunner;
class TeamService;
class UploadService;
class UserDefaults;
// The rows of one collection as read from the local copy (AppViewModelCache.cpp).
template <typename T>
struct StoredRows;

template <>
inline constexpr bool comparesAllFields<Vessel> = true;
template <>
inline constexpr bool comparesAllFields<MaintenanceTask> = true;
template <>
inline constexpr bool comparesAllFields<ServiceLog> = true;
template <>
inline constexpr bool comparesAllFields<ShipsLogEntry> = true;
template <>
inline constexpr bool comparesAllFields<VesselProfile> = true;
template <>
inline constexpr bool comparesAllFields<SubscriptionAccount> = true;
template <>
inline constexpr bool comparesAllFields<VoyagePlan> = true;
template <>
inline constexpr bool comparesAllFields<SavedWaypoint> = true;
template <>
inline constexpr bool comparesAllFields<MarpolRecord> = true;
template <>
inline constexpr bool comparesAllFields<GMDSSTestLog> = true;
template <>
inline constexpr bool comparesAllFields<CrewMember> = true;
template <>
inline constexpr bool comparesAllFields<GuestProfile> = true;
template <>
inline constexpr bool comparesAllFields<CalendarEvent> = true;

// A downloaded guest photo lives in memory beside its cloud copy (photoPath) and is not cached;
// a photo that has no cloud copy yet is kept until it has reached a file.
template <>
inline std::optional<QByteArray> storedJSON(const GuestProfile &guest)
{
    if (!guest.photoData || guest.photoPath.isEmpty())
        return encodeJSON(guest);
    GuestProfile copy = guest;
    copy.photoData.reset();
    return encodeJSON(copy);
}

// The one observable store of the application's records.
//
// Every screen reads its collections and calls its operations; the sync engine hands pulled
// records back through applyRemote(). Assigning a synchronised collection runs its change hook:
// the records that are new or changed are marked dirty for their cloud table, the ids that
// disappeared are recorded as deleted for it (deletions are recorded where they happen, never
// inferred later), the local copy is saved, and the delayed push is scheduled (not for crew,
// guests and calendar events, whose operations sync at once). Pulled records applied with the
// hooks suspended are neither marked, nor saved by the hook, nor pushed back. Edits made while a
// sync run is in progress are tracked as usual.
//
// Split by concern over several files: AppViewModelState.cpp (collections, hooks, selection),
// AppViewModelCache.cpp (local copy), AppViewModelSync.cpp (lifecycle, reload, sync triggers),
// AppViewModelTasks.cpp, AppViewModelRecords.cpp,
// AppViewModelPeople.cpp, AppViewModelFiles.cpp; the account and the rights in
// AppViewModelTeam.cpp. The team's member operations, the storage uploads and the due-date alerts
// are services of their own (team(), TeamService.h; uploads(), UploadService.h; dueAlerts(),
// DueAlerts.h), and so are completing a task
// (completeTask(store, ...), TaskCompletion.h), the documents attached to crew, guests and
// contacts (AttachedDocuments.h), the ship's documents with their files (ShipDocuments.h) and the
// yard rows written to the cloud (YardCloud.h).
//
// Never touched off the main thread.
class AppViewModel : public QObject {
    Q_OBJECT
public:
    enum class FilterOption { all, overdue, dueSoon, onTrack };
    static QString rawValue(FilterOption option);
    static std::optional<FilterOption> filterOptionFromRawValue(const QString &text);
    static QList<FilterOption> allFilterOptions();

    // The services the store uses; any left null is the application's shared one.
    struct Services {
        UserDefaults *defaults = nullptr;
        LocalCacheDatabase *cache = nullptr;
        SyncDirtyTracker *tracker = nullptr;
        SyncRunner *sync = nullptr;
        LocalNotifications *notifications = nullptr;
        AttachmentStore *attachments = nullptr;
        // The local copy read at construction on the thread pool rather than before the
        // constructor returns (the application, so that its window shows at once): see
        // isLoadingLocal().
        bool loadInBackground = false;
    };
    struct Timings {
        std::chrono::milliseconds autoPushDelay {3000};
        std::chrono::milliseconds periodicInterval {300'000};
        std::chrono::milliseconds launchFirstDelay {1500};
        std::chrono::milliseconds launchPollInterval {500};
        std::chrono::milliseconds launchSettleDelay {1000};
        int launchMaxPolls = 60;
    };

    // Creates the store: reads the display name and sign-in state, loads the local copy of the
    // user signed in now (or starts loading it, see Services::loadInBackground), asks for alert
    // permission and listens for sync requests.
    explicit AppViewModel(QObject *parent = nullptr);
    explicit AppViewModel(Services services, QObject *parent = nullptr);
    ~AppViewModel() override;

    static AppViewModel &shared();
    static void setShared(std::unique_ptr<AppViewModel> store);

    void setSyncRunner(SyncRunner *runner);
    void setTimings(const Timings &timings) { m_timings = timings; }
    const Timings &timings() const { return m_timings; }

    using CollectionSpec = ::CollectionSpec;
    static const CollectionSpec vesselsSpec, tasksSpec, logsSpec, shipsLogSpec, vesselProfilesSpec,
        bunkeringRecordsSpec, equipmentSpec, subscriptionsSpec, documentsSpec, contactsSpec, voyagePlansSpec,
        savedWaypointsSpec, ismRecordsSpec, marpolRecordsSpec, gmdssTestLogsSpec, crewMembersSpec, guestProfilesSpec,
        calendarEventsSpec;

    // --- State -------------------------------------------------------------------------------
    bool isReloading() const { return m_isReloading; }

    const QList<Vessel> &vessels() const { return m_vessels.items(); }
    const QList<MaintenanceTask> &tasks() const { return m_tasks.items(); }
    const QList<ServiceLog> &logs() const { return m_logs.items(); }
    const QList<ShipsLogEntry> &shipsLog() const { return m_shipsLog.items(); }
    const QList<VesselProfile> &vesselProfiles() const { return m_vesselProfiles.items(); }
    const QList<BunkeringRecord> &bunkeringRecords() const { return m_bunkeringRecords.items(); }
    const QList<EquipmentItem> &equipment() const { return m_equipment.items(); }
    const QList<SubscriptionAccount> &subscriptions() const { return m_subscriptions.items(); }
    const QList<ShipDocument> &documents() const { return m_documents.items(); }
    const QList<ShipContact> &contacts() const { return m_contacts.items(); }
    const QList<VoyagePlan> &voyagePlans() const { return m_voyagePlans.items(); }
    const QList<SavedWaypoint> &savedWaypoints() const { return m_savedWaypoints.items(); }
    const QList<ISMRecord> &ismRecords() const { return m_ismRecords.items(); }
    const QList<MarpolRecord> &marpolRecords() const { return m_marpolRecords.items(); }
    const QList<GMDSSTestLog> &gmdssTestLogs() const { return m_gmdssTestLogs.items(); }
    const QList<CrewMember> &crewMembers() const { return m_crewMembers.items(); }
    const QList<GuestProfile> &guestProfiles() const { return m_guestProfiles.items(); }
    const QList<CalendarEvent> &calendarEvents() const { return m_calendarEvents.items(); }
    const QList<YardPeriod> &yardPeriods() const { return m_yardPeriods; }

    // The list model of a collection: views show it (through proxies), and edits of one record go
    // through its add(), update(), modify() and remove(), which mark, save and push exactly that
    // record.
    template <typename T>
    RecordListModel<T> &collection();
    template <typename T>
    const RecordListModel<T> &collection() const
    {
        return const_cast<AppViewModel *>(this)->collection<T>();
    }
    // The collection of a cloud table; null for a table the store does not keep.
    RecordListModelBase *collection(const QString &table) const;
    // Every synchronised collection, in load order.
    const QList<RecordListModelBase *> &collections() const { return m_collections; }

    // Assigning a collection runs its change hook.
    void setVessels(QList<Vessel> value);
    void setTasks(QList<MaintenanceTask> value);
    void setLogs(QList<ServiceLog> value);
    void setShipsLog(QList<ShipsLogEntry> value);
    void setVesselProfiles(QList<VesselProfile> value);
    void setBunkeringRecords(QList<BunkeringRecord> value);
    void setEquipment(QList<EquipmentItem> value);
    void setSubscriptions(QList<SubscriptionAccount> value);
    void setDocuments(QList<ShipDocument> value);
    void setContacts(QList<ShipContact> value);
    void setVoyagePlans(QList<VoyagePlan> value);
    void setSavedWaypoints(QList<SavedWaypoint> value);
    void setIsmRecords(QList<ISMRecord> value);
    void setMarpolRecords(QList<MarpolRecord> value);
    void setGmdssTestLogs(QList<GMDSSTestLog> value);
    void setCrewMembers(QList<CrewMember> value);
    void setGuestProfiles(QList<GuestProfile> value);
    void setCalendarEvents(QList<CalendarEvent> value);
    void setYardPeriods(QList<YardPeriod> value); // no hook: not synced or cached by the store

    const QString &accountID() const { return m_accountID; }
    void setAccountID(const QString &value);
    const QList<AccountMember> &accountMembers() const { return m_accountMembers; }
    // The signed-in user's standing in the account (MemberStanding), as the member list last read
    // from the cloud tells it (TeamService::refreshMembership). No longer a member, currentMember()
    // is a view-only member of no module override, so that nothing is offered that changes a record.
    using Standing = MemberStanding;
    Standing standing() const { return m_standing; }
    // Why the user may only view records, for every standing but `member`.
    std::optional<QString> standingNotice() const;
    // Emits accountMembersChanged(), also for an unchanged list: the screens judge the rights again.
    void setAccountMembers(QList<AccountMember> value, Standing standing = Standing::member);
    const QString &displayName() const { return m_displayName; }
    // Also stored, for the user whose records are loaded, under "<user>_user_display_name".
    void setDisplayName(const QString &value);
    static inline const QString displayNameKey = QStringLiteral("user_display_name");
    // The values of the user's settings row kept on this machine, each under the user's prefix
    // (UserKeyPrefix): the display name, the weather place and the tide station.
    static QStringList userSettingNames();
    std::optional<QUuid> selectedVesselID() const { return m_selectedVesselID; }
    // Assigns the selection and runs selectedVesselDidChange().
    void setSelectedVesselID(std::optional<QUuid> id);
    FilterOption selectedFilter() const { return m_selectedFilter; }
    void setSelectedFilter(FilterOption filter);
    std::optional<QUuid> spotlightHighlightID() const { return m_spotlightHighlightID; }
    void setSpotlightHighlightID(std::optional<QUuid> id);
    bool isAuthenticated() const { return m_isAuthenticated; }
    void setAuthenticated(bool value);
    UserDefaults &defaults() const { return *m_defaults; }
    // Raised each time downloaded vessel photos were written; the views that show a vessel photo
    // read it where they load the file, so a new value makes them load it again.
    int vesselPhotoCacheVersion() const { return m_vesselPhotoCacheVersion; }
    void bumpVesselPhotoCacheVersion()
    {
        ++m_vesselPhotoCacheVersion;
        emit vesselPhotoCacheVersionChanged();
    }

    // --- Lifecycle (AppViewModelSync.cpp) -------------------------------------------------------
    void selectedVesselDidChange();
    std::optional<QUuid> savedSelectedVesselID() const;
    // Reads the signed-in user's local copy afresh (a sign-in, a change of account data), restores
    // the user's vessel selection, resolves the account and starts the launch sync.
    void reloadForUser();
    // The same for a session resumed at launch: the store read the user's copy when it was made, so
    // unless another user's copy was read since, the copy is not read a second time.
    void resumeForUser();
    // Runs `work` with the change hooks suspended (pulled records), restoring the flag it found.
    void applyRemote(const std::function<void()> &work);
    // Queues `work` on the event loop, then runs it as applyRemote() does, if the store still lives.
    void applyRemoteLater(std::function<void()> work);
    std::optional<Vessel> selectedVessel() const;
    void launchForceSync();
    // Who resolves the account after a reload (the team part installs it).
    void setAccountResolver(std::function<void()> resolver) { m_accountResolver = std::move(resolver); }

    // --- Sync triggers ------------------------------------------------------------------------
    void scheduleAutoPush();
    void startPeriodicSync();
    void stopPeriodicSync();
    // A full run; `onFinished` once it has ended (or was turned away by a run in progress).
    void syncNow(std::function<void()> onFinished = {});
    bool isAutoPushPending() const { return m_autoPushTimer.isActive(); }
    bool isPeriodicSyncRunning() const { return m_periodicRunning; }

    // --- Meters, snooze, alerts (AppViewModelTasks.cpp) ---------------------------------------
    double currentHours(HourSource source) const;
    void snoozeTask(const QUuid &taskID, int days);
    void unsnoozeTask(const QUuid &taskID);
    // The task's due-date alert, at the start of its due day (store/DueAlerts.h); a task that is
    // done or undated has none.
    void scheduleDueNotification(const MaintenanceTask &task);
    void removeDueNotifications(const QList<QUuid> &taskIDs);
    // The loaded user's pending alerts; loaded with the user's copy.
    DueAlerts &dueAlerts() const { return *m_dueAlerts; }

    // --- Task queries and vessels ---------------------------------------------------------------
    QList<MaintenanceTask> filteredTasks(FilterOption filter) const;
    QList<ServiceLog> selectedVesselLogs() const;
    QList<std::pair<QString, int>> tasksByCategory(TaskDueStatus status) const;
    int taskCount(TaskDueStatus status) const;
    void addVessel(Vessel vessel);
    void updateVessel(const Vessel &vessel);
    void setEngineHours(double hours);
    void setEngine2Hours(double hours);
    void setEngine3Hours(double hours);
    void setGenerator1Hours(double hours);
    void setGenerator2Hours(double hours);
    void setHydraulicHours(double hours);
    void deleteVessel(const QUuid &vesselID);

    // --- Task operations ------------------------------------------------------------------------
    void addTask(const MaintenanceTask &task);
    void addTasksFromTemplates(const QList<TaskTemplate> &templates, const QDateTime &startDate);
    void addServiceLog(const ServiceLog &log);
    void updateTask(const MaintenanceTask &task);
    void deleteTask(const QUuid &taskID);
    void migrateLegacyTaskPhotos();
    void updateServiceLog(const ServiceLog &log);

    // --- Vessel profile, ship's log, bunkering ------------------------------------------------
    VesselProfile vesselProfile(const QUuid &vesselID) const;
    void saveVesselProfile(const VesselProfile &profile);
    void addShipsLogEntry(const ShipsLogEntry &entry);
    void updateShipsLogEntry(const ShipsLogEntry &entry);
    void addBunkeringRecord(const BunkeringRecord &record);
    void updateBunkeringRecord(const BunkeringRecord &record);

    // --- Crew, guests, contacts, documents (AppViewModelPeople.cpp) ------------------------------
    // The documents attached to crew, guests and contacts: AttachedDocuments.h; the ship's
    // documents with their files: ShipDocuments.h.
    void addCrewMember(const CrewMember &member);
    void updateCrewMember(const CrewMember &member);
    void migrateLegacyCertAttachments();
    void addGuestProfile(const GuestProfile &guest);
    void updateGuestProfile(const GuestProfile &guest);
    void deleteGuestProfile(const QUuid &guestID);
    void migrateLegacyGuestPhotos();
    void setGuestPhotoData(const QUuid &guestID, const QByteArray &bytes);
    void addContact(const ShipContact &contact);
    void updateContact(const ShipContact &contact);
    void migrateLegacyShipDocuments();

    // --- Calendar, voyage, ISM, MARPOL, GMDSS, equipment, subscriptions ------------------------
    void addCalendarEvent(const CalendarEvent &event);
    void updateCalendarEvent(const CalendarEvent &event);
    void deleteCalendarEvent(const QUuid &eventID);
    void addVoyagePlan(const VoyagePlan &plan);
    void updateVoyagePlan(const VoyagePlan &plan);
    void addISMRecord(const ISMRecord &record);
    void addMarpolRecord(const MarpolRecord &record);
    void updateMarpolRecord(const MarpolRecord &record);
    void addGMDSSTestLog(const GMDSSTestLog &log);
    void updateGMDSSTestLog(const GMDSSTestLog &log);
    QList<EquipmentItem> equipmentForSelectedVessel() const;
    void addEquipment(const EquipmentItem &item);
    void updateEquipment(const EquipmentItem &item);
    void addSubscription(const SubscriptionAccount &subscription);
    void updateSubscription(const SubscriptionAccount &subscription);
    void setSubscriptionArchived(const QUuid &subscriptionID, bool archived);

    // --- Local copy (AppViewModelCache.cpp) -----------------------------------------------------
    // Writes what changed in every collection under the signed-in user's keys, in one transaction,
    // with the sync marks and pulled stamps that wait for it.
    void saveLocal();
    // Whether the sync marks and stamps live in this store's local copy, and so go with its saves.
    bool savesSyncMarks() const;
    void loadLocal();
    // True while the local copy read at construction is still on its way (Services::
    // loadInBackground). The vessels and their profiles are there from the start; the other
    // collections fill as their reads end, and localCopyLoaded() follows the last. Until then
    // nothing is marked or saved and no sync runs: screens wait for it (the shell shows that the
    // records are loading), so that no edit is made to a collection about to be replaced.
    bool isLoadingLocal() const { return m_loading; }
    void purgeLegacyCacheBlobs();
    // The signed-in user's id as stored under "sb_user_id", or "local".
    QString currentStorageUserKey() const;
    // The user key whose records the collections hold (the last load or reload); differs from
    // currentStorageUserKey() between a sign-out and the next reload.
    const QString &loadedUserKey() const { return m_loadedUserKey; }

    // --- Attachment files (AppViewModelFiles.cpp) -------------------------------------------------
    AttachmentStore &attachments() const { return *m_attachments; }
    void persistTaskPhotos(MaintenanceTask &task);
    void persistShipDocumentFile(ShipDocument &document);
    void persistGuestPhoto(GuestProfile &guest);
    void persistVesselPhoto(VesselProfile &profile);
    // Moves an attached document's bytes (a certificate, a guest or compliance document) to
    // "<id>.<extension of its name>" in `folder`; false when there were none or the write failed.
    template <typename Doc>
    bool moveDocumentBytes(Doc &document, const QString &folder);

    // What an attached-document operation asks the upload step to send before the sync run.
    struct UploadRequest {
        QString kind; // the attachment folder: "cert_attachments", "guest_documents", ...
        QUuid parentID;
        QUuid recordID;
        QString fileName;
    };
    // Runs an upload and then `then`; the uploads part installs it. Without one, `then` runs at once.
    void setUploader(std::function<void(const UploadRequest &, std::function<void()> then)> uploader)
    {
        m_uploader = std::move(uploader);
    }
    // Hands `request` to the uploader, which runs `then` when done; without one, `then` runs at once.
    void requestUpload(const UploadRequest &request, std::function<void()> then = [] {});
    // Saves the local copy and, when signed in, starts a full sync run at once: after `upload`,
    // when one is given. The operations of crew, guests and attached documents end with it.
    void saveAndSyncNow(std::optional<UploadRequest> upload = std::nullopt);

    // --- Account, team and rights (AppViewModelTeam.cpp) -----------------------------------------
    // The cloud client of the account, team, upload and yard operations. Installing one also
    // installs the account resolver run after each reload and the uploader of attached files;
    // without one these operations do nothing.
    void setCloudClient(SupabaseClient *client);
    SupabaseClient *cloudClient() const { return m_cloud; }
    // The account's membership and member operations (TeamService.cpp).
    TeamService &team() const { return *m_team; }

    std::optional<AccountMember> currentMember() const;
    std::optional<AccountMember> accountOwner() const;
    bool isModuleVisible(AppTabPermissionKey module) const;
    // What a screen may offer in a module: everything without a current member, else the member's
    // rights. The server decides in the end; these only hide what would be refused.
    bool canAdd(AppTabPermissionKey module) const;
    bool canEdit(AppTabPermissionKey module) const;
    bool canDelete(AppTabPermissionKey module) const;

    // --- Storage uploads (UploadService.cpp) ----------------------------------------------------
    UploadService &uploads() const { return *m_uploads; }
    // The first segment of object paths: the account id, or the user key while no account is known.
    QString storageObjectPrefix(const QString &userKey) const;

signals:
    void vesselsChanged();
    void tasksChanged();
    void logsChanged();
    void shipsLogChanged();
    void vesselProfilesChanged();
    void bunkeringRecordsChanged();
    void equipmentChanged();
    void subscriptionsChanged();
    void documentsChanged();
    void contactsChanged();
    void voyagePlansChanged();
    void savedWaypointsChanged();
    void ismRecordsChanged();
    void marpolRecordsChanged();
    void gmdssTestLogsChanged();
    void crewMembersChanged();
    void guestProfilesChanged();
    void calendarEventsChanged();
    void yardPeriodsChanged();
    void accountIDChanged();
    void accountMembersChanged();
    void displayNameChanged();
    void selectedVesselIDChanged();
    void selectedFilterChanged();
    void spotlightHighlightIDChanged();
    void isAuthenticatedChanged();
    // The collections now hold the signed-in user's local copy (after reloadForUser and
    // resumeForUser).
    void reloadedForUser();
    // Every collection of the local copy has been read (after each load).
    void localCopyLoaded();
    // After every change of a synchronised collection, pulled records included (none while the
    // local copy loads; localCopyLoaded() follows a load): the ids of the records of its `table`
    // that are new or changed, and of those it no longer holds.
    void recordsChangedIn(const QString &table, const QList<QUuid> &changed, const QList<QUuid> &removed);
    void vesselPhotoCacheVersionChanged();

private:
    template <typename T>
    void install(RecordListModel<T> &collection, void (AppViewModel::*changed)());
    template <typename T>
    void trackChange(RecordListModel<T> &collection, const typename RecordListModel<T>::Change &change);
    template <typename T>
    void queueNewFiles(
        const RecordListModel<T> &collection, const QList<QUuid> &changed, const QHash<QUuid, const T *> &previous);
    template <typename T>
    void loadCollection(RecordListModel<T> &collection);
    template <typename T>
    void takeStoredRows(
        RecordListModel<T> &collection, const QString &key, StoredRows<T> rows, QHash<QUuid, qsizetype> index);
    template <typename T>
    void loadCollectionAway(RecordListModel<T> &collection);
    void loadDueAlertsAway();
    void beginLoad();
    void finishLoad();
    void loadLocalInBackground();
    void awayReadEnded();
    bool takeWrite(RecordListModelBase &collection, const QString &userKey, LocalCacheDatabase::Save &save,
        QList<std::pair<RecordListModelBase *, RecordListModelBase::PendingRows>> &taken);
    void resetCollections();
    void runLegacyMigrations();
    void finishLoadingForUser(const QString &user);
    void updateAlertsAfterTaskChange(const RecordListModel<MaintenanceTask>::Change &change);
    void setMeter(HourSource source, double hours);
    void launchPoll(int phase, int polls);
    void periodicTick();

    UserDefaults *m_defaults;
    LocalCacheDatabase *m_cache;
    SyncDirtyTracker *m_tracker;
    SyncRunner *m_sync;
    LocalNotifications *m_notifications;
    AttachmentStore *m_attachments;
    std::unique_ptr<SyncRunner> m_nullSync;
    Timings m_timings;

    bool m_isReloading = false;
    // True while the local copy is being read: nothing is marked or written until every
    // collection has been loaded.
    bool m_loading = false;
    // Which load the reads on the thread pool belong to (a later load leaves theirs unused), and
    // how many of them are still on their way.
    int m_loadGeneration = 0;
    int m_awayReads = 0;
    // The kept due-date alerts read on the thread pool, for finishLoad().
    std::shared_ptr<const StoredDueAlerts> m_awayDueAlerts;
    RecordListModel<Vessel> m_vessels;
    RecordListModel<MaintenanceTask> m_tasks;
    RecordListModel<ServiceLog> m_logs;
    RecordListModel<ShipsLogEntry> m_shipsLog;
    RecordListModel<VesselProfile> m_vesselProfiles;
    RecordListModel<BunkeringRecord> m_bunkeringRecords;
    RecordListModel<EquipmentItem> m_equipment;
    RecordListModel<SubscriptionAccount> m_subscriptions;
    RecordListModel<ShipDocument> m_documents;
    RecordListModel<ShipContact> m_contacts;
    RecordListModel<VoyagePlan> m_voyagePlans;
    RecordListModel<SavedWaypoint> m_savedWaypoints;
    RecordListModel<ISMRecord> m_ismRecords;
    RecordListModel<MarpolRecord> m_marpolRecords;
    RecordListModel<GMDSSTestLog> m_gmdssTestLogs;
    RecordListModel<CrewMember> m_crewMembers;
    RecordListModel<GuestProfile> m_guestProfiles;
    RecordListModel<CalendarEvent> m_calendarEvents;
    QList<RecordListModelBase *> m_collections;
    QHash<QString, RecordListModelBase *> m_collectionsByTable;
    QList<YardPeriod> m_yardPeriods;
    QString m_accountID;
    QList<AccountMember> m_accountMembers;
    Standing m_standing = Standing::member;
    QString m_displayName;
    QString m_loadedUserKey;
    std::optional<QUuid> m_selectedVesselID;
    FilterOption m_selectedFilter = FilterOption::overdue;
    std::optional<QUuid> m_spotlightHighlightID;
    bool m_isAuthenticated = false;
    int m_vesselPhotoCacheVersion = 0;

    // Collection keys whose stored data could not be read and could not be kept aside: nothing
    // is written under them until it is.
    QSet<QString> m_blockedKeys;
    QTimer m_autoPushTimer;
    QTimer m_periodicTimer;
    bool m_periodicRunning = false;
    int m_periodicGeneration = 0;
    int m_launchGeneration = 0;
    std::function<void()> m_accountResolver;
    std::function<void(const UploadRequest &, std::function<void()>)> m_uploader;

    SupabaseClient *m_cloud = nullptr;
    TeamService *m_team = nullptr;
    UploadService *m_uploads = nullptr;
    // Last, so that it goes first: it writes its last rows while the store is whole.
    std::unique_ptr<DueAlerts> m_dueAlerts;
};

#define CORVANTA_STORE_COLLECTION(Type, member)                                                                        \
    template <>                                                                                                        \
    inline RecordListModel<Type> &AppViewModel::collection<Type>()                                                     \
    {                                                                                                                  \
        return member;                                                                                                 \
    }
CORVANTA_STORE_COLLECTION(Vessel, m_vessels)
CORVANTA_STORE_COLLECTION(MaintenanceTask, m_tasks)
CORVANTA_STORE_COLLECTION(ServiceLog, m_logs)
CORVANTA_STORE_COLLECTION(ShipsLogEntry, m_shipsLog)
CORVANTA_STORE_COLLECTION(VesselProfile, m_vesselProfiles)
CORVANTA_STORE_COLLECTION(BunkeringRecord, m_bunkeringRecords)
CORVANTA_STORE_COLLECTION(EquipmentItem, m_equipment)
CORVANTA_STORE_COLLECTION(SubscriptionAccount, m_subscriptions)
CORVANTA_STORE_COLLECTION(ShipDocument, m_documents)
CORVANTA_STORE_COLLECTION(ShipContact, m_contacts)
CORVANTA_STORE_COLLECTION(VoyagePlan, m_voyagePlans)
CORVANTA_STORE_COLLECTION(SavedWaypoint, m_savedWaypoints)
CORVANTA_STORE_COLLECTION(ISMRecord, m_ismRecords)
CORVANTA_STORE_COLLECTION(MarpolRecord, m_marpolRecords)
CORVANTA_STORE_COLLECTION(GMDSSTestLog, m_gmdssTestLogs)
CORVANTA_STORE_COLLECTION(CrewMember, m_crewMembers)
CORVANTA_STORE_COLLECTION(GuestProfile, m_guestProfiles)
CORVANTA_STORE_COLLECTION(CalendarEvent, m_calendarEvents)
#undef CORVANTA_STORE_COLLECTION

// Each collection's model is compiled once, in RecordListModels*.cpp, instead of in every file that
// uses it (the code of eighteen models took most of the store's build time, three times over).
extern template class RecordListModel<Vessel>;
extern template class RecordListModel<VesselProfile>;
extern template class RecordListModel<MaintenanceTask>;
extern template class RecordListModel<ServiceLog>;
extern template class RecordListModel<ShipsLogEntry>;
extern template class RecordListModel<BunkeringRecord>;
extern template class RecordListModel<SubscriptionAccount>;
extern template class RecordListModel<ShipDocument>;
extern template class RecordListModel<ShipContact>;
extern template class RecordListModel<EquipmentItem>;
extern template class RecordListModel<VoyagePlan>;
extern template class RecordListModel<SavedWaypoint>;
extern template class RecordListModel<CrewMember>;
extern template class RecordListModel<GuestProfile>;
extern template class RecordListModel<CalendarEvent>;
extern template class RecordListModel<ISMRecord>;
extern template class RecordListModel<MarpolRecord>;
extern template class RecordListModel<GMDSSTestLog>;
