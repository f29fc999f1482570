#pragma once

#include "model/JsonWriter.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class UserDefaults;

// Remembers, per cloud table, which local records must be pushed (dirty marks) and which were
// deleted locally and must be deleted on the server (deletion marks).
//
// Ids are held as lower-case canonical UUID texts. Marks survive restarts: each kind is one JSON
// object (table name -> array of ids) in the user defaults under a per-user key
// ("<user>_dirtyTracker", "<user>_deletedTracker"), worked out afresh at every load and save. A
// record is never both dirty and deleted: marking one kind takes the id out of the other, so a
// record restored under its old id is pushed, not deleted.
//
// Never loses marks it cannot read: stored data that does not decode is copied to
// "<key>.unreadable" before anything is written over it. Used from the main thread only.
class SyncDirtyTracker {
public:
    using Sets = QHash<QString, QSet<QString>>;

    // `defaults` null: the standard defaults, looked up at every use (a test may replace them).
    // Loads the marks of the user signed in now.
    explicit SyncDirtyTracker(UserDefaults *defaults = nullptr);
    ~SyncDirtyTracker();
    SyncDirtyTracker(const SyncDirtyTracker &) = delete;
    SyncDirtyTracker &operator=(const SyncDirtyTracker &) = delete;

    // The application's tracker, made on first use.
    static SyncDirtyTracker &shared();
    // Replaces the shared tracker (nullptr: a fresh one is made at the next use).
    static void setShared(std::unique_ptr<SyncDirtyTracker> tracker);
    static void resetShared() { setShared(nullptr); }

    // Adds the ids to the table's dirty set and saves; an empty list changes and writes nothing.
    void markDirty(const QString &table, const QList<QUuid> &ids);
    // Removes the ids from the table's dirty set and saves; nothing when the list is empty or the
    // table was never marked. A table whose marks are all cleared stays, with an empty set.
    void clearDirty(const QString &table, const QList<QUuid> &ids);
    QSet<QString> dirtyIDs(const QString &table) const;

    // The same three for records deleted locally.
    void markDeleted(const QString &table, const QList<QUuid> &ids);
    void clearDeleted(const QString &table, const QList<QUuid> &ids);
    QSet<QString> deletedIds(const QString &table) const;

    // Marks the records of `newRecords` that are new or whose JSON form differs from the record
    // with the same id in `oldRecords`. Removed records are not marked here (see markDeleted).
    // Records need `id` and toJSON(JsonWriter &); one that cannot be encoded compares as empty.
    template <typename Record>
    void markChanged(const QString &table, const QList<Record> &oldRecords, const QList<Record> &newRecords);

    // Replaces the marks in memory with those stored for the user signed in now (after a change
    // of user); nothing is saved.
    void load();
    // Writes the marks in memory under the keys of the user signed in now.
    void save();

    const Sets &sets() const { return m_dirty; }
    const Sets &deletedSets() const { return m_deleted; }
    QString storageKey() const;
    QString deletedStorageKey() const;

    // Lower-case canonical text of an id ("0f8fad5b-d9cb-469f-a165-70867728950e").
    static QString idText(const QUuid &id);

private:
    struct Store;
    UserDefaults &defaults() const;
    void loadInto(Store &store, const QString &key);
    void saveFrom(Store &store, const QString &key);
    static bool add(Sets &sets, const QString &table, const QList<QUuid> &ids);
    static bool remove(Sets &sets, const QString &table, const QList<QUuid> &ids);

    UserDefaults *m_defaults;
    Sets m_dirty;
    Sets m_deleted;
    std::unique_ptr<Store> m_dirtyStore;
    std::unique_ptr<Store> m_deletedStore;
};

template <typename Record>
void SyncDirtyTracker::markChanged(
    const QString &table, const QList<Record> &oldRecords, const QList<Record> &newRecords)
{
    QHash<QUuid, QByteArray> before;
    before.reserve(oldRecords.size());
    for (const Record &record : oldRecords)
        before.insert(record.id, encodeJSON(record).value_or(QByteArray()));

    QList<QUuid> changed;
    for (const Record &record : newRecords) {
        const auto found = before.constFind(record.id);
        if (found == before.cend() || *found != encodeJSON(record).value_or(QByteArray()))
            changed.append(record.id);
    }
    markDirty(table, changed);
}
