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

#include "model/CachedRowReading.h"
#include "model/JsonRowReader.h"
#include "platform/UnreadableBlob.h"
#include "platform/UserDefaults.h"
#include "platform/UserKeyPrefix.h"
#include "store/DueAlerts.h"
#include "store/LocalCacheDatabase.h"
#include "store/SyncDirtyTracker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QPointer>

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

QString AppViewModel::currentStorageUserKey() const
{
    return UserKeyPrefix::userPart(*m_defaults);
}

// Reads one collection of the signed-in user. Rows are decoded as the query hands them over; a
// row that does not decode is kept aside (with the others of its kind) before it leaves the table,
// and while that fails nothing is written under the key. The collection always ends up loaded
// under its key, so that the saves that follow write only what changes from here on.
template <typename T>
void AppViewModel::loadCollection(RecordListModel<T> &collection)
{
    const QString key = currentStorageUserKey() + collection.spec().suffix;
    QList<T> items;
    QList<qint64> slotOrder;
    QList<qint64> badSlots;
    QByteArray badBytes;
    QString firstReason;
    JsonRowTexts texts;
    const bool stored = m_cache->forEachRow(key, [&](qint64 slot, const QByteArray &json) {
        QString reason;
        if (std::optional<T> record = decodeRecord<T>(json, texts, &reason)) {
            items.append(std::move(*record));
            slotOrder.append(slot);
        } else {
            if (firstReason.isEmpty())
                firstReason = reason;
            badSlots.append(slot);
            badBytes += (badBytes.isEmpty() ? "[" : ",") + json;
        }
    });
    if (stored) {
        if (!badSlots.isEmpty()) {
            badBytes += ']';
            reportUnreadable(key, firstReason, badBytes.size());
            // The good records load; the bad rows leave the table only once they are kept aside.
            if (UnreadableBlob::keep(*m_defaults, key, badBytes, firstReason))
                m_cache->apply({LocalCacheDatabase::Write {key, false, badSlots, {}}});
            else
                m_blockedKeys.insert(key);
        }
        collection.setStored(std::move(items), std::move(slotOrder), key);
        return;
    }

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
    m_blockedKeys.clear();
    convertedKeys().clear();
    m_loadedUserKey = currentStorageUserKey();
    m_loading = true;
    for (RecordListModelBase *collection : std::as_const(m_collections))
        collection->clear();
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
    qInfo().noquote() << u"📂 ISM load: count=%1, key=%2_ism"_s.arg(ismRecords().size()).arg(currentStorageUserKey());
    loadCollection(m_marpolRecords);
    loadCollection(m_gmdssTestLogs);
    loadCollection(m_crewMembers);
    loadCollection(m_guestProfiles);
    loadCollection(m_calendarEvents);
    m_loading = false;
    // Before anything changes a task: the changes that follow move the alerts kept with this copy.
    m_dueAlerts->load(m_loadedUserKey);

    runLegacyMigrations();
    purgeLegacyCacheBlobs();

    if (!m_selectedVesselID) {
        m_selectedVesselID = vessels().isEmpty() ? std::nullopt : std::optional<QUuid>(vessels().first().id);
        emit selectedVesselIDChanged();
        selectedVesselDidChange();
    }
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
            if (saved)
                return;
            for (const auto &[collection, rows] : std::as_const(taken))
                collection->restoreWrite(rows);
            if (restoreAlerts)
                restoreAlerts();
            self->m_tracker->restoreUnsaved(std::move(marks));
            self->m_tracker->restoreStagedStamps(stamps);
        });
}
