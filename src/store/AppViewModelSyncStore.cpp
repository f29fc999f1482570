#include "store/AppViewModelSyncStore.h"

#include "cloud/SupabaseStorage.h"
#include "model/AwayWork.h"
#include "model/JsonCoding.h"
#include "model/JsonWriter.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/ISMCheckLibrary.h"
#include "store/LocalCacheDatabase.h"
#include "store/SyncDirtyTracker.h"
#include "store/TeamService.h"
#include "store/UploadService.h"
#include "store/UserName.h"
#include "store/YardCloud.h"
#include "store/YardPeriodStore.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QJsonDocument>
#include <QPointer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
// Each under the signed-in user's prefix (UserKeyPrefix): one user's settings never travel in
// another's row.
const QString weatherLocationKey = u"weather_location"_s;
const QString tideStationIDKey = u"tide_station_id"_s;
const QString tideStationNameKey = u"tide_station_name"_s;

bool sameSettings(const SBUserSettingsRow &a, const SBUserSettingsRow &b)
{
    return a.selectedVessel() == b.selectedVessel() && a.weatherLocation == b.weatherLocation
        && a.tideStationId == b.tideStationId && a.tideStationName == b.tideStationName
        && a.onboardingComplete == b.onboardingComplete && a.displayName == b.displayName;
}

// `periods` with the times of conversion that `kept` holds, where `kept` holds as many periods and
// entries, each in its place: a pulled period and each of its entries carry the time they were
// converted, new on every run.
QList<YardPeriod> withKeptConversionTimes(QList<YardPeriod> periods, const QList<YardPeriod> &kept)
{
    if (periods.size() != kept.size())
        return periods;
    const auto carry = [](auto &to, const auto &from) {
        if (to.size() != from.size())
            return;
        for (qsizetype i = 0; i < to.size(); ++i)
            to[i].updatedAt = from[i].updatedAt;
    };
    for (qsizetype i = 0; i < periods.size(); ++i) {
        periods[i].updatedAt = kept[i].updatedAt;
        carry(periods[i].workOrders, kept[i].workOrders);
        carry(periods[i].punchList, kept[i].punchList);
        carry(periods[i].logEntries, kept[i].logEntries);
    }
    return periods;
}
} // namespace

namespace {
// A store collection as the engine sees it: pulled records go in with the change hooks off.
template <typename T>
class StoreCollection final : public SyncCollection<T> {
public:
    StoreCollection(AppViewModel &store, RecordListModel<T> &model) : m_store(store), m_model(model) { }
    const QList<T> &records() const override { return m_model.items(); }
    const T *find(const QUuid &id) const override { return m_model.find(id); }
    qsizetype rowOf(const QUuid &id) const override { return m_model.rowOf(id); }
    bool holdsEachIdOnce() const override { return m_model.holdsEachIdOnce(); }
    void applyPulled(QList<T> records) override
    {
        m_store.applyRemote([&] { m_model.assign(std::move(records)); });
    }
    void applyPulledChanges(PulledRecords<T> pulled) override
    {
        m_store.applyRemote(
            [&] { m_model.assignChanges(pulled.order, std::move(pulled.fresh), std::move(pulled.freshIndex)); });
    }

private:
    AppViewModel &m_store;
    RecordListModel<T> &m_model;
};

// The ISM check library as the engine sees it.
class CheckLibraryCollection final : public SyncCollection<ISMCheckDefinition> {
public:
    explicit CheckLibraryCollection(ISMCheckLibrary &library) : m_library(library) { }
    const QList<ISMCheckDefinition> &records() const override
    {
        m_snapshot = m_library.checks();
        return m_snapshot;
    }
    const ISMCheckDefinition *find(const QUuid &id) const override
    {
        records();
        const auto found = std::find_if(
            m_snapshot.begin(), m_snapshot.end(), [&](const ISMCheckDefinition &d) { return d.id == id; });
        return found == m_snapshot.end() ? nullptr : &*found;
    }
    void applyPulled(QList<ISMCheckDefinition> records) override
    {
        m_library.setChecks(std::move(records));
        m_library.save();
    }

private:
    ISMCheckLibrary &m_library;
    mutable QList<ISMCheckDefinition> m_snapshot;
};

template <typename T>
void addCollection(QHash<QString, std::shared_ptr<SyncCollectionBase>> &collections, AppViewModel &store)
{
    RecordListModel<T> &model = store.collection<T>();
    collections.insert(model.spec().table, std::make_shared<StoreCollection<T>>(store, model));
}
} // namespace

AppViewModelSyncStore::AppViewModelSyncStore(
    AppViewModel &store, SyncDirtyTracker &tracker, ISMCheckLibrary &library, QObject *parent)
    : QObject(parent), m_store(store), m_tracker(tracker), m_library(library)
{
    // A selection or name the user sets is a settings change; one applied from the cloud is not.
    auto noteUnlessPulled = [this] {
        if (!m_store.isReloading())
            noteSettingsChanged();
    };
    connect(&m_store, &AppViewModel::selectedVesselIDChanged, this, noteUnlessPulled);
    connect(&m_store, &AppViewModel::displayNameChanged, this, noteUnlessPulled);
    // The check library is the user's own, like the collections: a change of user reads that
    // user's list, and the previous user's is neither shown nor saved under the new key.
    connect(&m_store, &AppViewModel::reloadedForUser, &m_library, [this] {
        if (m_library.storageKey() != m_library.loadedKey())
            m_library.load();
    });

    addCollection<Vessel>(m_collections, m_store);
    addCollection<VesselProfile>(m_collections, m_store);
    addCollection<MaintenanceTask>(m_collections, m_store);
    addCollection<ServiceLog>(m_collections, m_store);
    addCollection<ShipsLogEntry>(m_collections, m_store);
    addCollection<BunkeringRecord>(m_collections, m_store);
    addCollection<ShipDocument>(m_collections, m_store);
    addCollection<ShipContact>(m_collections, m_store);
    addCollection<EquipmentItem>(m_collections, m_store);
    addCollection<VoyagePlan>(m_collections, m_store);
    addCollection<SavedWaypoint>(m_collections, m_store);
    addCollection<CrewMember>(m_collections, m_store);
    addCollection<GuestProfile>(m_collections, m_store);
    addCollection<CalendarEvent>(m_collections, m_store);
    addCollection<ISMRecord>(m_collections, m_store);
    addCollection<MarpolRecord>(m_collections, m_store);
    addCollection<GMDSSTestLog>(m_collections, m_store);
    addCollection<SubscriptionAccount>(m_collections, m_store);
    m_collections.insert(u"ism_check_definitions"_s, std::make_shared<CheckLibraryCollection>(m_library));
}

void AppViewModelSyncStore::noteSettingsChanged()
{
    m_store.defaults().setString(
        settingsKey(u"settings_changed_at"_s), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
}

QString AppViewModelSyncStore::settingsKey(const QString &name) const
{
    return m_store.currentStorageUserKey() + u'_' + name;
}

QString AppViewModelSyncStore::userSettingKey(const QString &userID, const QString &name)
{
    return userID + u'_' + name;
}

QString AppViewModelSyncStore::accountID() const
{
    return m_store.accountID();
}

QCoro::Task<> AppViewModelSyncStore::resolveAccount()
{
    if (m_resolver)
        co_await m_resolver();
    else
        co_await m_store.team().resolveAccountAndMembership();
}

QCoro::Task<SyncStore::Membership> AppViewModelSyncStore::refreshMembership()
{
    // A store whose account a test resolves has no member list to read.
    if (m_resolver)
        co_return Membership::member;
    const std::optional<MemberStanding> standing = co_await m_store.team().refreshMembership();
    if (!standing)
        co_return Membership::unread;
    co_return *standing == MemberStanding::ended ? Membership::ended : Membership::member;
}

QCoro::Task<> AppViewModelSyncStore::retryPendingWork()
{
    co_await m_store.uploads().retryPendingUploads();
    co_await flushYardDeletions(m_store);
    co_await pushPendingYardPeriods();
}

bool AppViewModelSyncStore::isLoadingLocal() const
{
    return m_store.isLoadingLocal();
}

QString AppViewModelSyncStore::userKey() const
{
    return m_store.currentStorageUserKey();
}

SyncCollectionBase *AppViewModelSyncStore::collection(const QString &table)
{
    return m_collections.value(table).get();
}

QSet<QString> AppViewModelSyncStore::dirtyIDs(const QString &table) const
{
    return m_tracker.dirtyIDs(table);
}

void AppViewModelSyncStore::clearDirty(const QString &table, const QList<QUuid> &ids)
{
    m_tracker.clearDirty(table, ids);
}

QSet<QString> AppViewModelSyncStore::deletedIDs(const QString &table) const
{
    return m_tracker.deletedIds(table);
}

void AppViewModelSyncStore::clearDeleted(const QString &table, const QList<QUuid> &ids)
{
    m_tracker.clearDeleted(table, ids);
}

std::optional<QByteArray> AppViewModelSyncStore::base(const QString &table, const QUuid &id) const
{
    return m_tracker.base(table, id);
}

void AppViewModelSyncStore::setBase(const QString &table, const QUuid &id, const QByteArray &base)
{
    m_tracker.setBase(table, id, base);
}

void AppViewModelSyncStore::markDirty(const QString &table, const QUuid &id, std::optional<QByteArray> base)
{
    m_tracker.markDirty(table, id, std::move(base));
}

QHash<QString, QString> AppViewModelSyncStore::pulledStamps(const QString &table) const
{
    return m_tracker.stagedStamps(table).over(m_tracker.cache().stamps(m_tracker.userPart(), table));
}

std::function<std::optional<QHash<QString, QString>>()> AppViewModelSyncStore::pulledStampsReader(
    const QString &table) const
{
    auto read = m_tracker.cache().stampsReader(m_tracker.userPart(), table);
    if (!read)
        return {};
    // The stamps not written yet (waiting for their records' save, or on their way with it) go over
    // the stored ones where they are read; as a rule there are none.
    SyncDirtyTracker::StagedStamps staged = m_tracker.stagedStamps(table);
    if (staged.isEmpty())
        return read;
    return [read = std::move(read), staged = std::move(staged)]() -> std::optional<QHash<QString, QString>> {
        std::optional<QHash<QString, QString>> stored = read();
        if (!stored)
            return std::nullopt;
        return staged.over(std::move(*stored));
    };
}

void AppViewModelSyncStore::writePulledStamps(const QString &table, QList<RowStamp> stamps, bool replaceAll)
{
    // A collection's stamps are written with the store's next save of its records (the end of the
    // run); the check library keeps its own file and saves at once, and its stamps go to the copy's
    // writer now. They queue behind what the writer has (a first pull's save takes seconds at fleet
    // size) and are read from memory until written: the window never waits for them.
    if (m_store.savesSyncMarks() && m_store.collection(table)) {
        m_tracker.stageStamps(table, stamps, replaceAll);
        return;
    }
    if (stamps.isEmpty() && !replaceAll)
        return;
    LocalCacheDatabase::Save save;
    save.stamps = {LocalCacheDatabase::StampWrite {m_tracker.userPart(), table, replaceAll, std::move(stamps)}};
    const quint64 saving = m_tracker.stampsSaving(save.stamps);
    // A failed write leaves the table's rows without stamps: the next run fetches them again.
    // The tracker lives as long as the store that uses it.
    m_tracker.cache().applyLater(std::move(save), [store = QPointer(&m_store), tracker = &m_tracker, saving](bool) {
        if (store)
            tracker->stampsSaveEnded(saving);
    });
}

std::optional<QUuid> AppViewModelSyncStore::selectedVesselID() const
{
    return m_store.selectedVesselID();
}

void AppViewModelSyncStore::applySelectedVessel(std::optional<QUuid> id)
{
    m_store.applyRemote([&] { m_store.setSelectedVesselID(id); });
}

void AppViewModelSyncStore::setYardPeriods(QList<YardPeriod> periods)
{
    m_store.setYardPeriods(std::move(periods));
}

QCoro::Task<> AppViewModelSyncStore::writeYardCache(QUuid vesselID, QList<YardPeriod> periods)
{
    const QString key = YardCache::cacheKey(vesselID);
    const std::optional<QByteArray> stored = m_store.defaults().data(key);
    // What to write, worked out on the thread pool: the entry of a vessel in a long refit is
    // megabytes, and decoding it and encoding the periods twice held the window on every run.
    struct Encoded {
        std::optional<QByteArray> json; // nothing: nothing to write
        bool storedReads = false;
    };
    QFuture<std::shared_ptr<AwayWork::DoneAway<Encoded>>> encoding
        = AwayWork::runAway([stored, periods = std::move(periods)] {
              Encoded encoded;
              const std::optional<QList<YardPeriod>> kept
                  = stored ? YardPeriod::decodeCache(*stored).toOptional() : std::optional<QList<YardPeriod>>();
              encoded.storedReads = kept.has_value();
              // A run that pulled the periods as they are kept writes nothing. The times of
              // conversion alone are no change.
              if (kept && YardPeriod::encodeCache(withKeptConversionTimes(periods, *kept)) == stored)
                  return encoded;
              encoded.json = YardPeriod::encodeCache(periods);
              return encoded;
          });
    const std::shared_ptr<AwayWork::DoneAway<Encoded>> done = co_await encoding;
    const Encoded encoded = done->take();
    if (!encoded.json)
        co_return;
    // The yard screen saved the vessel's periods meanwhile: its edit is newer than this pull, and
    // the next run caches what the cloud then holds.
    if (m_store.defaults().data(key) != stored)
        co_return;
    // Bytes that could not be read are kept aside before anything replaces them; the ones just
    // read are known to read.
    YardCache::writeEncoded(m_store.defaults(), vesselID, *encoded.json, encoded.storedReads ? *stored : QByteArray());
}

QList<YardPeriod> AppViewModelSyncStore::pendingYardPeriods(const QUuid &vesselID)
{
    return YardCache::pendingPeriods(m_store.defaults(), m_store.currentStorageUserKey(), vesselID);
}

QCoro::Task<> AppViewModelSyncStore::pushPendingYardPeriods()
{
    // Periods whose push failed (or never ran, offline) go out again, each at its cached state.
    const QString userKey = m_store.currentStorageUserKey();
    const QList<YardCache::PendingMark> marks = YardCache::pendingMarks(m_store.defaults(), userKey);
    for (const YardCache::PendingMark &mark : marks) {
        const QList<YardPeriod> periods = YardCache::pendingPeriods(m_store.defaults(), userKey, mark.vesselID);
        const auto it = std::find_if(
            periods.begin(), periods.end(), [&](const YardPeriod &period) { return period.id == mark.periodID; });
        if (it == periods.end()) {
            YardCache::removePendingMark(m_store.defaults(), userKey, mark); // nothing left to send
            continue;
        }
        const YardPeriod period = *it;
        if (co_await pushYardPeriodRows(m_store, period)) {
            // Only when the cache still holds what was sent: a later edit keeps its own mark.
            const QList<YardPeriod> now = YardCache::pendingPeriods(m_store.defaults(), userKey, mark.vesselID);
            if (std::any_of(now.begin(), now.end(), [&](const YardPeriod &p) { return p == period; }))
                YardCache::removePendingMark(m_store.defaults(), userKey, mark);
        }
    }
}

SBUserSettingsRow AppViewModelSyncStore::makeUserSettingsRow(const QString &userID) const
{
    const UserDefaults &defaults = m_store.defaults();
    SBUserSettingsRow row;
    row.userId = userID;
    row.selectedVesselId = SBUserSettingsRow::vesselIdText(m_store.selectedVesselID());
    row.weatherLocation = defaults.string(userSettingKey(userID, weatherLocationKey));
    row.tideStationId = defaults.string(userSettingKey(userID, tideStationIDKey));
    row.tideStationName = defaults.string(userSettingKey(userID, tideStationNameKey));
    row.onboardingComplete = defaults.boolean(u"onboardingComplete_"_s + userID);
    row.displayName = defaults.string(userSettingKey(userID, AppViewModel::displayNameKey));
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty())
        row.appVersion = version;
    row.updatedAt = QDateTime::currentDateTimeUtc();
    return row;
}

void AppViewModelSyncStore::applyUserSettingsRow(const SBUserSettingsRow &row)
{
    if (const std::optional<QUuid> vessel = row.selectedVessel()) {
        const QList<Vessel> &vessels = m_store.vessels();
        if (std::any_of(vessels.begin(), vessels.end(), [&](const Vessel &v) { return v.id == *vessel; }))
            applySelectedVessel(vessel);
    }
    UserDefaults &defaults = m_store.defaults();
    if (row.displayName && !row.displayName->isEmpty())
        m_store.applyRemote([&] { m_store.setDisplayName(*row.displayName); });
    // The run that pulled the row is the signed-in user's (it stops at a change of user), and the
    // keys take that user's id as this machine stores it, whatever case the row spells it in.
    const QString user = m_store.currentStorageUserKey();
    if (row.weatherLocation) {
        defaults.setString(userSettingKey(user, weatherLocationKey), *row.weatherLocation);
        NotificationCenter::shared().post(
            NotificationName::corvantaWeatherLocationChanged, {{u"location"_s, *row.weatherLocation}});
    }
    if (row.tideStationId)
        defaults.setString(userSettingKey(user, tideStationIDKey), *row.tideStationId);
    if (row.tideStationName)
        defaults.setString(userSettingKey(user, tideStationNameKey), *row.tideStationName);
    defaults.setBoolean(u"onboardingComplete_"_s + row.userId, row.onboardingComplete);
}

std::optional<QDateTime> AppViewModelSyncStore::settingsChangedLocallyAt(const QString &userID) const
{
    const UserDefaults &defaults = m_store.defaults();
    std::optional<QDateTime> stamp;
    if (const std::optional<QString> text = defaults.string(settingsKey(u"settings_changed_at"_s)))
        stamp = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (stamp && !stamp->isValid())
        stamp.reset();

    const std::optional<QByteArray> agreedJSON = defaults.data(settingsKey(u"settings_agreed"_s));
    if (!agreedJSON)
        return stamp; // never agreed on this device: only an edit made here counts
    const auto agreed = SBUserSettingsRow::fromJSON(QJsonDocument::fromJson(*agreedJSON).object());
    if (!agreed)
        return stamp;
    if (sameSettings(makeUserSettingsRow(userID), *agreed))
        return std::nullopt;
    // Changed since the last agreement: when the edit's time is unknown (a value written by a
    // screen that does not report), the change is taken as made now.
    if (stamp && *stamp > agreed->updatedAt)
        return stamp;
    return QDateTime::currentDateTimeUtc();
}

void AppViewModelSyncStore::settingsAgreed(const QString &userID, const SBUserSettingsRow &row)
{
    Q_UNUSED(userID);
    if (const std::optional<QByteArray> json = encodeJSON(row, JsonCoding::cloud()))
        m_store.defaults().setData(settingsKey(u"settings_agreed"_s), *json);
    // Where neither this device nor the cloud holds a display name, the name this device took at
    // onboarding becomes it, and the next run carries it to the user's other devices. Filled only
    // once the cloud's row is known, so a name set on another device is never overwritten.
    if (!row.displayName || row.displayName->trimmed().isEmpty())
        UserName::fillDisplayName(m_store);
}

std::optional<SBUserSettingsRow> AppViewModelSyncStore::agreedSettings(const QString &userID) const
{
    Q_UNUSED(userID);
    const std::optional<QByteArray> json = m_store.defaults().data(settingsKey(u"settings_agreed"_s));
    if (!json)
        return std::nullopt;
    auto row = SBUserSettingsRow::fromJSON(QJsonDocument::fromJson(*json).object(), JsonCoding::cloud());
    if (!row)
        return std::nullopt;
    return std::move(row).value();
}

AttachmentStore &AppViewModelSyncStore::attachments() const
{
    return m_store.attachments();
}

void AppViewModelSyncStore::vesselPhotosDownloaded()
{
    m_store.bumpVesselPhotoCacheVersion();
}

namespace {
// One guest's photo: fetched from its stored path and put into the guest as bytes, without a
// change mark. A failed download changes nothing; the next run tries again.
QCoro::Task<> fetchGuestPhoto(QPointer<AppViewModel> store, SupabaseStorage *storage, QUuid guestID, QString path,
    std::function<void(const QUuid &)> done)
{
    QByteArray bytes;
    bool fetched = false;
    try {
        bytes = co_await storage->download(path);
        fetched = true;
    } catch (const std::exception &) {
    }
    if (store) {
        // Only while the guest still names that photo and has none of its own by now.
        const QList<GuestProfile> &guests = store->guestProfiles();
        const auto guest
            = std::find_if(guests.begin(), guests.end(), [&](const GuestProfile &g) { return g.id == guestID; });
        if (fetched && guest != guests.end() && guest->photoPath == path && !guest->photoData)
            store->setGuestPhotoData(guestID, bytes);
    }
    done(guestID);
}
} // namespace

void AppViewModelSyncStore::downloadMissingGuestPhotos()
{
    if (!m_store.isAuthenticated())
        return;
    QPointer<AppViewModelSyncStore> self(this);
    for (const GuestProfile &guest : m_store.guestProfiles()) {
        if (guest.photoData || guest.photoPath.isEmpty() || m_guestPhotosInFlight.contains(guest.id))
            continue;
        SupabaseStorage *storage = m_guestPhotos ? m_guestPhotos : &SupabaseStorage::shared();
        m_guestPhotosInFlight.insert(guest.id);
        fetchGuestPhoto(&m_store, storage, guest.id, guest.photoPath, [self](const QUuid &id) {
            if (self)
                self->m_guestPhotosInFlight.remove(id);
        });
    }
}

void AppViewModelSyncStore::saveLargePull()
{
    // Written at the run's end, a first pull of a fleet went on being written for ten seconds and
    // more after it, beside the next run, and what it wrote stayed in memory until then. Written
    // after the step that pulled it, it is on the disk while the run goes on.
    if (m_tracker.stagedStampCount() >= LocalCacheDatabase::largeSaveStamps)
        m_store.saveLocal();
}

void AppViewModelSyncStore::saveLocal()
{
    m_store.saveLocal();
}
