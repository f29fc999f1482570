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

#include "platform/UnreadableBlob.h"
#include "platform/UserDefaults.h"
#include "platform/UserKeyPrefix.h"
#include "store/LocalCacheDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

using namespace Qt::Literals::StringLiterals;

namespace {
// Keys converted from the array form during the current load; their arrays go once the rows are in.
QSet<QString> &convertedKeys()
{
    static QSet<QString> keys;
    return keys;
}

template <typename T>
std::optional<T> decodeRecord(const QByteArray &json, QString *reason)
{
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

template <typename T>
void AppViewModel::loadCollection(
    SyncedCollection<T> &collection, const CollectionSpec &spec, void (AppViewModel::*changed)())
{
    const QString key = currentStorageUserKey() + spec.suffix;
    if (std::optional<QList<LocalCacheDatabase::Row>> rows = m_cache->rows(key)) {
        QList<T> items;
        QList<qint64> slotOrder;
        items.reserve(rows->size());
        slotOrder.reserve(rows->size());
        QList<qint64> badSlots;
        QByteArray badBytes;
        QString firstReason;
        for (const LocalCacheDatabase::Row &row : *rows) {
            QString reason;
            if (std::optional<T> record = decodeRecord<T>(row.json, &reason)) {
                items.append(std::move(*record));
                slotOrder.append(row.slot);
            } else {
                if (firstReason.isEmpty())
                    firstReason = reason;
                badSlots.append(row.slot);
                badBytes += (badBytes.isEmpty() ? "[" : ",") + row.json;
            }
        }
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
        emit(this->*changed)();
        return;
    }

    const std::optional<QByteArray> data = m_defaults->data(key);
    if (!data) {
        if (collection.items().isEmpty())
            collection.setStored({}, {}, key);
        return;
    }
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
    QList<T> items;
    QString firstReason;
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
    collection.reset();
    collection.assign(std::move(items));
    convertedKeys().insert(key);
    emit(this->*changed)();
}

void AppViewModel::loadLocal()
{
    m_blockedKeys.clear();
    convertedKeys().clear();
    loadCollection(m_vessels, vesselsSpec, &AppViewModel::vesselsChanged);
    loadCollection(m_tasks, tasksSpec, &AppViewModel::tasksChanged);
    migrateLegacyTaskPhotos();
    loadCollection(m_logs, logsSpec, &AppViewModel::logsChanged);
    loadCollection(m_shipsLog, shipsLogSpec, &AppViewModel::shipsLogChanged);
    loadCollection(m_vesselProfiles, vesselProfilesSpec, &AppViewModel::vesselProfilesChanged);
    loadCollection(m_bunkeringRecords, bunkeringRecordsSpec, &AppViewModel::bunkeringRecordsChanged);
    loadCollection(m_equipment, equipmentSpec, &AppViewModel::equipmentChanged);
    loadCollection(m_subscriptions, subscriptionsSpec, &AppViewModel::subscriptionsChanged);
    loadCollection(m_documents, documentsSpec, &AppViewModel::documentsChanged);
    migrateLegacyShipDocuments();
    loadCollection(m_contacts, contactsSpec, &AppViewModel::contactsChanged);
    loadCollection(m_voyagePlans, voyagePlansSpec, &AppViewModel::voyagePlansChanged);
    loadCollection(m_savedWaypoints, savedWaypointsSpec, &AppViewModel::savedWaypointsChanged);
    loadCollection(m_ismRecords, ismRecordsSpec, &AppViewModel::ismRecordsChanged);
    qInfo().noquote() << u"📂 ISM load: count=%1, key=%2_ism"_s.arg(ismRecords().size()).arg(currentStorageUserKey());
    loadCollection(m_marpolRecords, marpolRecordsSpec, &AppViewModel::marpolRecordsChanged);
    loadCollection(m_gmdssTestLogs, gmdssTestLogsSpec, &AppViewModel::gmdssTestLogsChanged);
    loadCollection(m_crewMembers, crewMembersSpec, &AppViewModel::crewMembersChanged);
    if (!crewMembers().isEmpty())
        migrateLegacyCertAttachments();
    loadCollection(m_guestProfiles, guestProfilesSpec, &AppViewModel::guestProfilesChanged);
    migrateLegacyGuestPhotos();
    loadCollection(m_calendarEvents, calendarEventsSpec, &AppViewModel::calendarEventsChanged);

    purgeLegacyCacheBlobs();

    if (!m_selectedVesselID) {
        m_selectedVesselID = vessels().isEmpty() ? std::nullopt : std::optional<QUuid>(vessels().first().id);
        emit selectedVesselIDChanged();
        selectedVesselDidChange();
    }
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

template <typename T>
void AppViewModel::appendWrite(SyncedCollection<T> &collection, const CollectionSpec &spec,
    QList<LocalCacheDatabase::Write> &writes, QList<std::function<void()>> &onWritten)
{
    const QString key = currentStorageUserKey() + spec.suffix;
    if (m_blockedKeys.contains(key)) {
        // Try again to keep the unreadable data; until then nothing is written over it.
        if (const std::optional<QByteArray> stored = m_defaults->data(key);
            !stored || !UnreadableBlob::keep(*m_defaults, key, *stored, u"could not be decoded"_s)) {
            qWarning().noquote() << "⚠️ not saved:" << key << "holds unreadable data that could not be kept";
            return;
        }
        m_blockedKeys.remove(key);
    }
    int unencodable = 0;
    std::optional<LocalCacheDatabase::Write> write = collection.pendingWrite(key, &unencodable);
    if (unencodable > 0)
        qWarning().noquote() << u"❌ %1: %2 record(s) could not be encoded; their stored rows are kept"_s.arg(key).arg(
            unencodable);
    if (!write)
        return;
    if (&spec == &ismRecordsSpec) {
        qsizetype bytes = 0;
        for (const auto &row : write->upserts)
            bytes += row.json.size();
        qInfo().noquote()
            << u"💾 ISM save: count=%1, key=%2, bytes=%3"_s.arg(collection.items().size()).arg(key).arg(bytes);
    }
    writes.append(std::move(*write));
    onWritten.append([&collection, key] { collection.markWritten(key); });
}

void AppViewModel::saveLocal()
{
    QList<LocalCacheDatabase::Write> writes;
    QList<std::function<void()>> onWritten;
    appendWrite(m_vessels, vesselsSpec, writes, onWritten);
    appendWrite(m_tasks, tasksSpec, writes, onWritten);
    appendWrite(m_logs, logsSpec, writes, onWritten);
    appendWrite(m_shipsLog, shipsLogSpec, writes, onWritten);
    appendWrite(m_vesselProfiles, vesselProfilesSpec, writes, onWritten);
    appendWrite(m_bunkeringRecords, bunkeringRecordsSpec, writes, onWritten);
    appendWrite(m_equipment, equipmentSpec, writes, onWritten);
    appendWrite(m_subscriptions, subscriptionsSpec, writes, onWritten);
    appendWrite(m_documents, documentsSpec, writes, onWritten);
    appendWrite(m_contacts, contactsSpec, writes, onWritten);
    appendWrite(m_voyagePlans, voyagePlansSpec, writes, onWritten);
    appendWrite(m_savedWaypoints, savedWaypointsSpec, writes, onWritten);
    appendWrite(m_ismRecords, ismRecordsSpec, writes, onWritten);
    appendWrite(m_marpolRecords, marpolRecordsSpec, writes, onWritten);
    appendWrite(m_gmdssTestLogs, gmdssTestLogsSpec, writes, onWritten);
    appendWrite(m_crewMembers, crewMembersSpec, writes, onWritten);
    appendWrite(m_guestProfiles, guestProfilesSpec, writes, onWritten);
    appendWrite(m_calendarEvents, calendarEventsSpec, writes, onWritten);
    if (writes.isEmpty())
        return;
    // On failure the pending rows stay pending and go with the next save.
    if (m_cache->apply(writes)) {
        for (const auto &written : onWritten)
            written();
    }
}
