/*
 * Remembers, for each table, which record ids still have to be pushed and which deletions still
 * have to be sent, and keeps both in UserDefaults so that they outlive a restart. Marks and clears
 * change the sets in memory and then write the whole set back. Marking an id in one set takes it
 * out of the other. Loading replaces the sets in memory with those stored under the current user's
 * keys, and bytes that cannot be decoded are set aside before a save may replace them.
 */
#include "cloud/sync/SyncDirtyTracker.h"

#include "platform/UnreadableBlob.h"
#include "platform/UserDefaults.h"
#include "platform/UserKeyPrefix.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLoggingCategory>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcTracker, "sync")

std::unique_ptr<SyncDirtyTracker> &sharedInstance()
{
    static std::unique_ptr<SyncDirtyTracker> instance;
    return instance;
}

// Decodes {"table": ["id", ...], ...}; nothing when the data has any other shape.
std::optional<SyncDirtyTracker::Sets> decodeSets(const QByteArray &data, QString *reason)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        *reason = error.errorString();
        return std::nullopt;
    }
    if (!document.isObject()) {
        *reason = u"expected an object"_s;
        return std::nullopt;
    }
    // Returned only when everything was read: one bad element rejects all tables, not just its
    // own.
    SyncDirtyTracker::Sets sets;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isArray()) {
            *reason = it.key() + u": expected an array"_s;
            return std::nullopt;
        }
        QSet<QString> &ids = sets[it.key()];
        for (const QJsonValue &id : it.value().toArray()) {
            if (!id.isString()) {
                *reason = it.key() + u": expected texts"_s;
                return std::nullopt;
            }
            ids.insert(id.toString());
        }
    }
    return sets;
}

QByteArray encodeSets(const SyncDirtyTracker::Sets &sets)
{
    QJsonObject object;
    for (auto it = sets.begin(); it != sets.end(); ++it) {
        QStringList ids(it.value().begin(), it.value().end());
        ids.sort(); // the order carries no meaning; sorted, equal marks give equal bytes
        object.insert(it.key(), QJsonArray::fromStringList(ids));
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
} // namespace

// One stored entry: the bytes that could not be read at the last load, until they are kept.
struct SyncDirtyTracker::Store {
    // Points at m_dirty or m_deleted of the tracker that owns this store; the store does not own
    // the sets.
    Sets *sets;
    // The key is kept with the bytes because storage keys depend on the user and may differ by the
    // next save.
    std::optional<std::pair<QString, QByteArray>> unreadable;
};

SyncDirtyTracker::SyncDirtyTracker(UserDefaults *defaults)
    : m_defaults(defaults), m_dirtyStore(std::make_unique<Store>(Store {&m_dirty, std::nullopt})),
      m_deletedStore(std::make_unique<Store>(Store {&m_deleted, std::nullopt}))
{
    // Without this, the first mark after a start would save a set holding only itself over the
    // stored marks.
    load();
}

SyncDirtyTracker::~SyncDirtyTracker() = default;

SyncDirtyTracker &SyncDirtyTracker::shared()
{
    auto &instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<SyncDirtyTracker>();
    return *instance;
}

// Destroys the previous tracker, so references obtained from shared() before this call must not be
// used afterwards. After a null pointer, the next shared() creates a new default tracker.
void SyncDirtyTracker::setShared(std::unique_ptr<SyncDirtyTracker> tracker)
{
    sharedInstance() = std::move(tracker);
}

UserDefaults &SyncDirtyTracker::defaults() const
{
    return m_defaults ? *m_defaults : UserDefaults::standard();
}

// The one spelling used in both sets, lower-case and without braces. The sets compare texts
// exactly, so an upper-case id would not be found in what dirtyIDs returns.
QString SyncDirtyTracker::idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toLower();
}

// Worked out anew on each call. When the user part changes, load() has to run before the next
// mark, or the previous user's marks would be saved under the new key.
QString SyncDirtyTracker::storageKey() const
{
    return UserKeyPrefix::userPart(defaults()) + u"_dirtyTracker"_s;
}

QString SyncDirtyTracker::deletedStorageKey() const
{
    return UserKeyPrefix::userPart(defaults()) + u"_deletedTracker"_s;
}

// Tells whether there was anything to add, not whether the set changed: marking an id again still
// returns true and leads to a save.
bool SyncDirtyTracker::add(Sets &sets, const QString &table, const QList<QUuid> &ids)
{
    // Leaves before the subscript below, which would create an empty entry for the table.
    if (ids.isEmpty())
        return false;
    QSet<QString> &set = sets[table];
    for (const QUuid &id : ids)
        set.insert(idText(id));
    return true;
}

// Returns true once the table is known, even if none of the ids was in it. A set that becomes
// empty stays listed under its table.
bool SyncDirtyTracker::remove(Sets &sets, const QString &table, const QList<QUuid> &ids)
{
    const auto found = sets.find(table);
    if (ids.isEmpty() || found == sets.end())
        return false;
    for (const QUuid &id : ids)
        found->remove(idText(id));
    return true;
}

void SyncDirtyTracker::markDirty(const QString &table, const QList<QUuid> &ids)
{
    if (!add(m_dirty, table, ids))
        return;
    // Saved before the deletion mark is taken away: if the app stops in between, the id is stored
    // in both sets and not lost from both.
    saveFrom(*m_dirtyStore, storageKey());
    // Marked again after a deletion (restored under its old id): push it, do not delete it.
    const QSet<QString> deleted = deletedIds(table);
    if (std::any_of(ids.begin(), ids.end(), [&](const QUuid &id) { return deleted.contains(idText(id)); })) {
        remove(m_deleted, table, ids);
        saveFrom(*m_deletedStore, deletedStorageKey());
    }
}

void SyncDirtyTracker::clearDirty(const QString &table, const QList<QUuid> &ids)
{
    if (remove(m_dirty, table, ids))
        saveFrom(*m_dirtyStore, storageKey());
}

QSet<QString> SyncDirtyTracker::dirtyIDs(const QString &table) const
{
    return m_dirty.value(table);
}

void SyncDirtyTracker::markDeleted(const QString &table, const QList<QUuid> &ids)
{
    if (!add(m_deleted, table, ids))
        return;
    saveFrom(*m_deletedStore, deletedStorageKey());
    // A deleted record has nothing left to push.
    const QSet<QString> dirty = dirtyIDs(table);
    // The other set is written only when one of the ids is in it, which spares a second save for
    // an ordinary deletion.
    if (std::any_of(ids.begin(), ids.end(), [&](const QUuid &id) { return dirty.contains(idText(id)); })) {
        remove(m_dirty, table, ids);
        saveFrom(*m_dirtyStore, storageKey());
    }
}

void SyncDirtyTracker::clearDeleted(const QString &table, const QList<QUuid> &ids)
{
    if (remove(m_deleted, table, ids))
        saveFrom(*m_deletedStore, deletedStorageKey());
}

QSet<QString> SyncDirtyTracker::deletedIds(const QString &table) const
{
    // An unknown table gives an empty set and adds no entry.
    return m_deleted.value(table);
}

void SyncDirtyTracker::load()
{
    loadInto(*m_dirtyStore, storageKey());
    loadInto(*m_deletedStore, deletedStorageKey());
}

void SyncDirtyTracker::save()
{
    saveFrom(*m_dirtyStore, storageKey());
    saveFrom(*m_deletedStore, deletedStorageKey());
}

void SyncDirtyTracker::loadInto(Store &store, const QString &key)
{
    // Cleared before looking at the storage, so a key with no data leaves an empty set and not the
    // marks of an earlier load.
    store.sets->clear();
    store.unreadable.reset();
    const std::optional<QByteArray> data = defaults().data(key);
    if (!data)
        return;
    QString reason;
    if (std::optional<Sets> decoded = decodeSets(*data, &reason)) {
        *store.sets = std::move(*decoded);
        return;
    }
    // Start empty, but keep the bytes before the next save replaces them.
    if (!UnreadableBlob::keep(defaults(), key, *data, reason))
        store.unreadable = std::pair {key, *data};
}

void SyncDirtyTracker::saveFrom(Store &store, const QString &key)
{
    // Bytes that belong to a different key are not touched by this save, so they stay pending and
    // do not hold it up.
    if (store.unreadable && store.unreadable->first == key) {
        // A second attempt at what loadInto could not do. If it fails too, nothing is written: the
        // stored bytes stay, the marks live on in memory, and the next save tries again.
        if (!UnreadableBlob::keep(defaults(), key, store.unreadable->second, u"could not be decoded"_s)) {
            qCWarning(lcTracker).noquote()
                << "⚠️ sync marks not saved: the unreadable entry" << key << "could not be kept";
            return;
        }
        store.unreadable.reset();
    }
    defaults().setData(key, encodeSets(*store.sets));
}
