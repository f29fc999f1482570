// The local copy of the store's collections.
//
// Each collection is kept as one row per record in the LocalCacheDatabase under the key
// "<storage user key><suffix>" (see LocalCacheDatabase.h for why rows). A save writes only the
// rows of records that changed since the last save and drops the rows of removed records, so an
// edit costs one small transaction whatever the size of the collection. The older form, one JSON
// array per collection in the user defaults under the same key, is still read: it is converted to
// rows at load, once the legacy file migrations have moved any embedded content to files, and the
// array is removed only after its rows were written.
//
// Nothing stored is ever dropped because it could not be read: unreadable bytes are first kept
// under "<key>.unreadable", and while that is impossible nothing is written under the key.

#include "store/AppViewModel.h"

#include "model/AwayWork.h"
#include "model/CachedRowReading.h"
#include "model/JsonRowReader.h"
#include "model/RowsById.h"
#include "platform/FreedMemory.h"
#include "platform/UnreadableBlob.h"
#include "platform/UserDefaults.h"
#include "platform/UserKeyPrefix.h"
#include "store/DueAlerts.h"
#include "store/LocalCacheDatabase.h"
#include "store/SyncDirtyTracker.h"

#include <QFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <tuple>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {
// Keys converted from the array form during the current load; their arrays go once the rows are in.
QSet<QString> &convertedKeys()
{
    static QSet<QString> keys;
    return keys;
}

template <typename T>
std::optional<T> decodeRecord(const QByteArray &json, JsonRowTexts &texts, QString *reason)
{
    // The records kept by the thousand are read straight from their text; a row that path
    // declines, and every other record, is read the general way.
    if constexpr (requires { readCachedRow(QByteArrayView(), texts, std::type_identity<T>()); }) {
        if (std::optional<T> record = readCachedRow(json, texts, std::type_identity<T>()))
            return record;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        *reason = error.errorString();
        return std::nullopt;
    }
    if (!document.isObject()) {
        *reason = u"expected an object"_s;
        return std::nullopt;
    }
    Result<T> record = T::fromJSON(QJsonValue(document.object()));
    if (!record) {
        *reason = record.error().message();
        return std::nullopt;
    }
    return std::move(record).value();
}

void reportUnreadable(const QString &key, const QString &reason, qsizetype size)
{
    qWarning().noquote() << u"❌ decode failed for %1: %2"_s.arg(key, reason);
    qWarning().noquote() << u"   raw size: %1 bytes"_s.arg(size);
}
} // namespace

template <typename T>
struct StoredRows {
    QList<T> items;
    QList<qint64> slotList;
    // The rows that do not decode: their slots, their texts joined by commas, the first reason.
    QList<qint64> badSlots;
    QByteArray badBytes;
    QString firstReason;

    void read(qint64 slot, const QByteArray &json, JsonRowTexts &texts)
    {
        QString reason;
        if (std::optional<T> record = decodeRecord<T>(json, texts, &reason)) {
            items.append(std::move(*record));
            slotList.append(slot);
            return;
        }
        if (firstReason.isEmpty())
            firstReason = reason;
        badSlots.append(slot);
        badBytes += (badBytes.isEmpty() ? "" : ",") + json;
    }
    // The rows of `next`, whose slots follow these, appended.
    void append(StoredRows &&next)
    {
        if (items.isEmpty()) {
            items = std::move(next.items);
            slotList = std::move(next.slotList);
        } else {
            items.reserve(items.size() + next.items.size());
            for (T &record : next.items)
                items.append(std::move(record));
            slotList.append(next.slotList);
        }
        badSlots.append(next.badSlots);
        if (!next.badBytes.isEmpty())
            badBytes += (badBytes.isEmpty() ? "" : ",") + next.badBytes;
        if (firstReason.isEmpty())
            firstReason = next.firstReason;
    }
};

namespace {
// One collection read on the thread pool, in parts of slot ranges read side by side, each over a
// connection of its own. The part that ends last joins them and indexes the records by id there.
template <typename T>
struct AwayRead {
    QString key;
    QString path;
    QList<StoredRows<T>> parts;
    QHash<QUuid, qsizetype> index;
    std::atomic<int> remaining {0};
    std::atomic<bool> failed {false};
    bool stored = true;
};

// Rows a part reads at least: fewer would not pay for a connection and a thread.
constexpr qint64 rowsPerPart = 20'000;

template <typename T>
void readPart(const std::shared_ptr<AwayRead<T>> &read,
    const std::shared_ptr<QPromise<std::shared_ptr<AwayRead<T>>>> &done, LocalCacheDatabase::RowsReader &reader,
    qsizetype part, qint64 from, qint64 to)
{
    JsonRowTexts texts;
    StoredRows<T> &rows = read->parts[part];
    if (!reader.forEachRow(
            read->key, from, to, [&](qint64 slot, const QByteArray &json) { rows.read(slot, json, texts); }))
        read->failed = true;
    if (--read->remaining > 0)
        return;
    if (!read->failed) {
        for (qsizetype i = 1; i < read->parts.size(); ++i)
            read->parts[0].append(std::move(read->parts[i]));
        read->parts.resize(1);
        read->index = rowsById(read->parts[0].items);
    }
    done->addResult(read);
    done->finish();
}

// Reads the collection under `key` of the copy at `path` on the thread pool: its extent first, then
// its rows in as many parts as its size calls for, up to one per thread of the pool.
template <typename T>
QFuture<std::shared_ptr<AwayRead<T>>> readAway(const QString &path, const QString &key)
{
    auto read = std::make_shared<AwayRead<T>>();
    read->key = key;
    read->path = path;
    auto done = std::make_shared<QPromise<std::shared_ptr<AwayRead<T>>>>();
    QFuture<std::shared_ptr<AwayRead<T>>> future = done->future();
    done->start();
    AwayWork::pool().start([read, done] {
        LocalCacheDatabase::RowsReader reader(read->path);
        const std::optional<LocalCacheDatabase::RowsReader::Extent> extent = reader.extent(read->key);
        if (!extent || !extent->stored) {
            read->failed = !extent;
            read->stored = extent && extent->stored;
            done->addResult(read);
            done->finish();
            return;
        }
        const qint64 span = std::max<qint64>(0, extent->last - extent->first + 1);
        const qsizetype parts = qsizetype(
            std::clamp<qint64>(span / rowsPerPart, 1, std::max(1, AwayWork::pool().maxThreadCount())));
        read->parts.resize(parts);
        read->remaining = int(parts);
        const auto bounds = [first = extent->first, span, parts](qsizetype part) {
            return std::pair(first + span * part / parts, first + span * (part + 1) / parts - 1);
        };
        for (qsizetype part = 1; part < parts; ++part) {
            AwayWork::pool().start([read, done, part, range = bounds(part)] {
                LocalCacheDatabase::RowsReader own(read->path);
                readPart(read, done, own, part, range.first, range.second);
            });
        }
        const auto [from, to] = bounds(0);
        readPart(read, done, reader, 0, from, to);
    });
    return future;
}
} // namespace

QString AppViewModel::currentStorageUserKey() const
{
    return UserKeyPrefix::userPart(*m_defaults);
}

// The rows read of a collection stored under `key` become its records (`index`: their rows by id,
// when made with them). The rows that did not decode leave the table only once they are kept aside.
template <typename T>
void AppViewModel::takeStoredRows(
    RecordListModel<T> &collection, const QString &key, StoredRows<T> rows, QHash<QUuid, qsizetype> index)
{
    if (!rows.badSlots.isEmpty()) {
        const QByteArray badBytes = '[' + rows.badBytes + ']';
        reportUnreadable(key, rows.firstReason, badBytes.size());
        if (UnreadableBlob::keep(*m_defaults, key, badBytes, rows.firstReason))
            m_cache->apply({LocalCacheDatabase::Write {key, false, rows.badSlots, {}}});
        else
            m_blockedKeys.insert(key);
    }
    collection.setStored(std::move(rows.items), std::move(rows.slotList), key, std::move(index));
}

// Reads one collection of the signed-in user. Rows are decoded as the query hands them over; a
// row that does not decode is kept aside (with the others of its kind) before it leaves the table,
// and while that fails nothing is written under the key. The collection always ends up loaded
// under its key, so that the saves that follow write only what changes from here on.
template <typename T>
void AppViewModel::loadCollection(RecordListModel<T> &collection)
{
    const QString key = currentStorageUserKey() + collection.spec().suffix;
    StoredRows<T> rows;
    JsonRowTexts texts;
    const bool stored
        = m_cache->forEachRow(key, [&](qint64 slot, const QByteArray &json) { rows.read(slot, json, texts); });
    if (stored) {
        takeStoredRows(collection, key, std::move(rows), {});
        return;
    }
    QList<T> items;
    QString firstReason;

    // Nothing stored under the key in rows: an empty collection, or the older array form in the
    // user defaults, which becomes rows at the save that ends the load.
    collection.setStored({}, {}, key);
    const std::optional<QByteArray> data = m_defaults->data(key);
    if (!data)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        const QString reason = error.error != QJsonParseError::NoError ? error.errorString() : u"expected an array"_s;
        reportUnreadable(key, reason, data->size());
        if (!UnreadableBlob::keep(*m_defaults, key, *data, reason))
            m_blockedKeys.insert(key);
        return;
    }
    // One bad element costs only that element; the whole array is kept aside first.
    const QJsonArray array = document.array();
    items.reserve(array.size());
    for (const QJsonValue &element : array) {
        Result<T> record = T::fromJSON(element);
        if (record)
            items.append(std::move(record).value());
        else if (firstReason.isEmpty())
            firstReason = record.error().message();
    }
    if (!firstReason.isEmpty()) {
        reportUnreadable(key, firstReason, data->size());
        if (!UnreadableBlob::keep(*m_defaults, key, *data, firstReason))
            m_blockedKeys.insert(key);
    }
    collection.assign(std::move(items));
    convertedKeys().insert(key);
}

// Reads every collection of the signed-in user, then runs the one-time migrations of older stored
// forms, then writes what they changed. No save can happen before every collection is loaded:
// a collection not read yet would be written out empty.
void AppViewModel::loadLocal()
{
    beginLoad();
    loadCollection(m_vessels);
    loadCollection(m_tasks);
    loadCollection(m_logs);
    loadCollection(m_shipsLog);
    loadCollection(m_vesselProfiles);
    loadCollection(m_bunkeringRecords);
    loadCollection(m_equipment);
    loadCollection(m_subscriptions);
    loadCollection(m_documents);
    loadCollection(m_contacts);
    loadCollection(m_voyagePlans);
    loadCollection(m_savedWaypoints);
    loadCollection(m_ismRecords);
    loadCollection(m_marpolRecords);
    loadCollection(m_gmdssTestLogs);
    loadCollection(m_crewMembers);
    loadCollection(m_guestProfiles);
    loadCollection(m_calendarEvents);
    finishLoad();
}

// The same load with the reading and decoding on the thread pool, for a store made before its
// window: the vessels and their profiles (a few rows, which the window's shell shows) are read at
// once, every other collection on the pool, the large ones in parts side by side. A collection
// whose read there fails, or that is not stored in rows, is read again here, where a damaged copy
// and the older stored form are handled.
void AppViewModel::loadLocalInBackground()
{
    const QString path = m_cache->readerPath();
    if (path.isEmpty()) {
        loadLocal();
        return;
    }
    // The reads see what is written: nothing may wait in the writer's queue.
    m_cache->finishWrites();
    beginLoad();
    loadCollection(m_vessels);
    loadCollection(m_vesselProfiles);
    // Held until every read is on its way: one that ends at once does not end the load.
    m_awayReads = 1;
    // The largest first, so that the pool starts on them first.
    loadCollectionAway(m_logs);
    loadCollectionAway(m_tasks);
    loadCollectionAway(m_ismRecords);
    loadCollectionAway(m_shipsLog);
    loadCollectionAway(m_guestProfiles);
    loadCollectionAway(m_equipment);
    loadCollectionAway(m_bunkeringRecords);
    loadCollectionAway(m_calendarEvents);
    loadCollectionAway(m_crewMembers);
    loadCollectionAway(m_documents);
    loadCollectionAway(m_marpolRecords);
    loadCollectionAway(m_gmdssTestLogs);
    loadCollectionAway(m_contacts);
    loadCollectionAway(m_savedWaypoints);
    loadCollectionAway(m_voyagePlans);
    loadCollectionAway(m_subscriptions);
    loadDueAlertsAway();
    awayReadEnded();
}

void AppViewModel::loadDueAlertsAway()
{
    const QString path = m_cache->readerPath();
    const QString key = currentStorageUserKey();
    const int generation = m_loadGeneration;
    ++m_awayReads;
    QFuture<std::shared_ptr<AwayWork::DoneAway<StoredDueAlerts>>> reading
        = AwayWork::runAway([path, key] { return DueAlerts::readStored(path, key); });
    reading.then(this, [this, generation](std::shared_ptr<AwayWork::DoneAway<StoredDueAlerts>> read) {
        if (generation != m_loadGeneration) {
            AwayWork::releaseAway(std::move(read)); // a later load took over
            return;
        }
        m_awayDueAlerts = std::make_shared<const StoredDueAlerts>(read->take());
        awayReadEnded();
    });
}

void AppViewModel::awayReadEnded()
{
    if (--m_awayReads == 0)
        finishLoad();
}

template <typename T>
void AppViewModel::loadCollectionAway(RecordListModel<T> &collection)
{
    const QString key = currentStorageUserKey() + collection.spec().suffix;
    const int generation = m_loadGeneration;
    ++m_awayReads;
    QFuture<std::shared_ptr<AwayRead<T>>> reading = readAway<T>(m_cache->readerPath(), key);
    reading.then(this, [this, generation, &collection](std::shared_ptr<AwayRead<T>> read) {
        if (generation != m_loadGeneration) {
            AwayWork::releaseAway(std::move(read)); // a later load took over
            return;
        }
        if (read->failed || !read->stored)
            loadCollection(collection);
        else
            takeStoredRows(collection, read->key, std::move(read->parts[0]), std::move(read->index));
        AwayWork::releaseAway(std::move(read));
        awayReadEnded();
    });
}

void AppViewModel::beginLoad()
{
    ++m_loadGeneration;
    m_awayReads = 0;
    m_awayDueAlerts.reset();
    m_blockedKeys.clear();
    convertedKeys().clear();
    m_loadedUserKey = currentStorageUserKey();
    m_loading = true;
    for (RecordListModelBase *collection : std::as_const(m_collections))
        collection->clear();
}

void AppViewModel::finishLoad()
{
    m_loading = false;
    qInfo().noquote() << u"📂 ISM load: count=%1, key=%2_ism"_s.arg(ismRecords().size()).arg(m_loadedUserKey);
    // Before anything changes a task: the changes that follow move the alerts kept with this copy.
    m_dueAlerts->load(m_loadedUserKey, std::exchange(m_awayDueAlerts, nullptr));

    // What the load itself changes (content moved out of records as they were stored, the first
    // vessel selected until the session's own choice is restored) is no edit: nothing to mark, push,
    // or write back over the user's saved selection. A load on the thread pool ends on a later turn,
    // when the reload that began it has long ended.
    applyRemote([this] {
        runLegacyMigrations();
        purgeLegacyCacheBlobs();
        if (!m_selectedVesselID) {
            m_selectedVesselID = vessels().isEmpty() ? std::nullopt : std::optional<QUuid>(vessels().first().id);
            emit selectedVesselIDChanged();
            selectedVesselDidChange();
        }
    });
    emit localCopyLoaded();
}

// Content that older versions embedded in records moves to files; each migration changes only its
// own collection, and one save writes them all.
void AppViewModel::runLegacyMigrations()
{
    migrateLegacyTaskPhotos();
    migrateLegacyShipDocuments();
    if (!crewMembers().isEmpty())
        migrateLegacyCertAttachments();
    migrateLegacyGuestPhotos();
    saveLocal();
}

// The array form read at this load becomes rows; the array is removed once the rows are written.
// Runs after the migrations, so content still embedded in the arrays has reached its files (or,
// where a write failed, is still held by its record and goes into its row).
void AppViewModel::purgeLegacyCacheBlobs()
{
    if (convertedKeys().isEmpty())
        return;
    saveLocal();
    for (const QString &key : std::as_const(convertedKeys())) {
        if (m_blockedKeys.contains(key) || !m_cache->hasCollection(key))
            continue;
        const qsizetype size = m_defaults->data(key).value_or(QByteArray()).size();
        if (m_defaults->remove(key))
            qInfo().noquote() << u"🧹 converted %1 (%2 bytes) to per-record rows"_s.arg(key).arg(size);
    }
    convertedKeys().clear();
}

bool AppViewModel::takeWrite(RecordListModelBase &collection, const QString &userKey, LocalCacheDatabase::Save &save,
    QList<std::pair<RecordListModelBase *, RecordListModelBase::PendingRows>> &taken)
{
    const QString key = userKey + collection.spec().suffix;
    if (collection.storedKey() != key) {
        // Never loaded for this user: writing it would replace the stored rows with what happens
        // to be in memory.
        qCritical().noquote() << u"❌ not saved: %1 was not loaded (refusing to overwrite the stored copy)"_s.arg(key);
        return false;
    }
    if (m_blockedKeys.contains(key)) {
        // Try again to keep the unreadable data; until then nothing is written over it.
        if (const std::optional<QByteArray> stored = m_defaults->data(key);
            !stored || !UnreadableBlob::keep(*m_defaults, key, *stored, u"could not be decoded"_s)) {
            qWarning().noquote() << "⚠️ not saved:" << key << "holds unreadable data that could not be kept";
            return false;
        }
        m_blockedKeys.remove(key);
    }
    if (std::optional<RecordListModelBase::PendingWrite> write = collection.takeWrite(key)) {
        save.writes.append(std::move(write->make));
        taken.append({&collection, std::move(write->rows)});
    }
    return true;
}

bool AppViewModel::savesSyncMarks() const
{
    return &m_tracker->cache() == m_cache;
}

void AppViewModel::saveLocal()
{
    if (m_loading) {
        qCritical().noquote() << "❌ not saved: the local copy is still loading";
        return;
    }
    LocalCacheDatabase::Save save;
    QList<std::pair<RecordListModelBase *, RecordListModelBase::PendingRows>> taken;
    QSet<QString> unwritten; // tables whose records cannot be written now: their stamps wait
    // Read once: a save follows every edit, and the key is a read of the defaults.
    const QString userKey = currentStorageUserKey();
    for (RecordListModelBase *collection : std::as_const(m_collections)) {
        if (!takeWrite(*collection, userKey, save, taken))
            unwritten.insert(collection->spec().table);
    }
    // The alerts the records moved are written with them.
    std::function<void()> restoreAlerts;
    if (std::optional<DueAlerts::PendingWrite> alerts = m_dueAlerts->takeWrite()) {
        save.writes.append(std::move(alerts->make));
        restoreAlerts = std::move(alerts->restore);
    }
    // Marks and the stamps of pulled records go in the same transaction as their records when they
    // all live in this copy.
    if (savesSyncMarks()) {
        save.marks = m_tracker->takeUnsaved();
        save.stamps = m_tracker->takeStagedStamps(unwritten);
    }
    if (save.isEmpty())
        return;
    // The sync reads the stamps from memory until they are written.
    const quint64 stampsSaving = m_tracker->stampsSaving(save.stamps);
    QList<LocalCacheDatabase::Mark> marks = save.marks;
    QList<LocalCacheDatabase::StampWrite> stamps = save.stamps;
    // The records are encoded and written on the copy's writer thread. On failure the rows, marks
    // and stamps are pending again and go with the next save.
    m_cache->applyLater(std::move(save),
        [self = QPointer(this), taken = std::move(taken), marks = std::move(marks), stamps = std::move(stamps),
            stampsSaving, restoreAlerts = std::move(restoreAlerts)](bool saved) mutable {
            if (!self)
                return;
            self->m_tracker->stampsSaveEnded(stampsSaving);
            if (saved) {
                // Freed away from the window: the stamps of a first pull are hundreds of thousands
                // of texts, and freeing them here held it for a quarter of a second. The save of a
                // large pull ends well after the run (seconds at fleet size), and what it and the
                // writer held is only free then: the heap gives it back after that.
                const bool large = LocalCacheDatabase::stampCount(stamps) >= LocalCacheDatabase::largeSaveStamps;
                AwayWork::pool().start(
                    [held = std::make_tuple(std::move(taken), std::move(marks), std::move(stamps)), large]() mutable {
                        { [[maybe_unused]] const auto gone = std::move(held); }
                        if (large)
                            giveBackFreedMemory();
                    });
                return;
            }
            for (const auto &[collection, rows] : std::as_const(taken))
                collection->restoreWrite(rows);
            if (restoreAlerts)
                restoreAlerts();
            self->m_tracker->restoreUnsaved(std::move(marks));
            self->m_tracker->restoreStagedStamps(stamps);
        });
}
