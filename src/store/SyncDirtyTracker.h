#pragma once

#include "model/JsonWriter.h"
#include "store/LocalCacheDatabase.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class UserDefaults;

// Remembers, per cloud table, which local records must be pushed (dirty marks) and which were
// deleted locally and must be deleted on the server (deletion marks).
//
// A dirty mark may carry a base: the record as it was when it was first marked, that is as this
// device last had it from (or gave it to) the server. The push sends only the columns that differ
// from the base, and a pulled row is merged into the dirty record field by field against it, so
// two devices that edit different fields of one record both keep their change. A record created
// here has no base; a base goes when its mark is cleared.
//
// Ids are held as lower-case canonical UUID texts. Marks are rows of the local copy (one per user,
// table and id, see LocalCacheDatabase), written with the records of the same save when the store
// defers the flush, at once otherwise. Marks of an older version, one JSON object per kind in the
// user defaults, are moved over once at load; unreadable ones are kept aside, never dropped. A
// record is never both dirty and deleted: marking one kind takes the id out of the other, so a
// record restored under its old id is pushed, not deleted. Used from the main thread only.
class SyncDirtyTracker {
public:
    using Sets = QHash<QString, QSet<QString>>;

    // `defaults` null: the standard defaults (the signed-in user and the older marks);
    // `cache` null: the application's local copy. Loads the marks of the user signed in now.
    explicit SyncDirtyTracker(UserDefaults *defaults = nullptr, LocalCacheDatabase *cache = nullptr);
    ~SyncDirtyTracker();
    SyncDirtyTracker(const SyncDirtyTracker &) = delete;
    SyncDirtyTracker &operator=(const SyncDirtyTracker &) = delete;

    // The application's tracker, made on first use.
    static SyncDirtyTracker &shared();
    // Replaces the shared tracker (nullptr: a fresh one is made at the next use).
    static void setShared(std::unique_ptr<SyncDirtyTracker> tracker);
    static void resetShared() { setShared(nullptr); }

    // Marks the ids dirty without a base (records created here, or whose server state is unknown).
    // An id that is dirty already keeps its base.
    void markDirty(const QString &table, const QList<QUuid> &ids);
    // Marks one record dirty; `base` is kept only when the record was not dirty yet.
    void markDirty(const QString &table, const QUuid &id, std::optional<QByteArray> base);
    // Removes the marks and their bases; nothing when the list is empty.
    void clearDirty(const QString &table, const QList<QUuid> &ids);
    QSet<QString> dirtyIDs(const QString &table) const;
    bool isDirty(const QString &table, const QUuid &id) const;
    // The base of a dirty record; nothing when it has none or is not dirty.
    std::optional<QByteArray> base(const QString &table, const QUuid &id) const;
    // Moves the base of a dirty record (after a pulled row was merged into it).
    void setBase(const QString &table, const QUuid &id, const QByteArray &base);

    // The same three for records deleted locally.
    void markDeleted(const QString &table, const QList<QUuid> &ids);
    void clearDeleted(const QString &table, const QList<QUuid> &ids);
    QSet<QString> deletedIds(const QString &table) const;

    // Marks the records of `newRecords` that are new or whose JSON form differs from the record
    // with the same id in `oldRecords`; the old record is the base. Removed records are not marked
    // here (see markDeleted). Records need `id` and toJSON(JsonWriter &).
    template <typename Record>
    void markChanged(const QString &table, const QList<Record> &oldRecords, const QList<Record> &newRecords);

    // Replaces the marks in memory with those stored for the user signed in now (after a change
    // of user); nothing is saved.
    void load();
    // Writes the mark changes not written yet.
    void save();

    // While deferred, mark changes wait for the store's next save (takeUnsaved), so that records
    // and their marks reach the local copy in one transaction. Undeferring writes what waits.
    void setDeferred(bool deferred);
    QList<LocalCacheDatabase::Mark> takeUnsaved();
    // Puts back marks whose write failed, before any newer change of the same ids.
    void restoreUnsaved(QList<LocalCacheDatabase::Mark> marks);

    // Stamps of pulled rows (an empty stamp removes one; `replaceAll` first forgets every stamp of
    // the table) wait for the store's save of the records they stand for, and are written in the
    // same transaction: a copy never keeps the stamp of a pulled row without the row, which the
    // next sync would then take for up to date. A change of user drops the staged ones with the
    // records they went with.
    void stageStamps(const QString &table, const QList<LocalCacheDatabase::Stamp> &stamps, bool replaceAll);
    // The stamps of one table not written yet: a plain value, to lay over the stored ones anywhere.
    // Kept as they came, a list rather than a table by id: a first pull stages hundreds of
    // thousands, and they are only ever written or laid over the stored ones in order.
    struct StagedStamps {
        bool replaceAll = false;
        QList<LocalCacheDatabase::Stamp> stamps; // in order: the last of an id holds; empty: removed
        bool isEmpty() const { return !replaceAll && stamps.isEmpty(); }
        // Lays `later` over these, as a write of them after these would.
        void add(bool laterReplaceAll, const QList<LocalCacheDatabase::Stamp> &later);
        // `stored`, the stamps of the table read from the copy, with these over them.
        QHash<QString, QString> over(QHash<QString, QString> stored) const;
    };
    // The signed-in user's stamps of `table` not written yet: those of saves on their way, and the
    // staged ones over them.
    StagedStamps stagedStamps(const QString &table) const;
    // How many stamps are staged, over every table.
    qsizetype stagedStampCount() const;
    // The staged stamps of every table but those in `keep`, for the store's save of their records.
    QList<LocalCacheDatabase::StampWrite> takeStagedStamps(const QSet<QString> &keep = {});
    // Puts back stamps whose records' save failed, under any staged since.
    void restoreStagedStamps(const QList<LocalCacheDatabase::StampWrite> &stamps);
    // A save of taken stamps is on its way: they are read from memory until it ends (whether it
    // wrote them or failed and they were restored). Returns the save's number.
    quint64 stampsSaving(const QList<LocalCacheDatabase::StampWrite> &stamps);
    void stampsSaveEnded(quint64 save);
    bool hasStampsSaving() const { return !m_savingStamps.isEmpty(); }

    const Sets &sets() const { return m_dirty; }
    const Sets &deletedSets() const { return m_deleted; }
    // The user part of the stored marks ("<user id>" or "local").
    QString userPart() const;
    LocalCacheDatabase &cache() const;

    // Lower-case canonical text of an id ("0f8fad5b-d9cb-469f-a165-70867728950e").
    static QString idText(const QUuid &id);

private:
    UserDefaults &defaults() const;
    void stage(const QString &table, const QString &id);
    void flushIfNotDeferred();
    void moveOlderMarks();

    UserDefaults *m_defaults;
    LocalCacheDatabase *m_cache;
    QString m_user;
    Sets m_dirty;
    Sets m_deleted;
    QHash<QString, QHash<QString, QByteArray>> m_bases;
    // (table, id) of marks changed since the last write, in order.
    QList<std::pair<QString, QString>> m_unsaved;
    QSet<std::pair<QString, QString>> m_unsavedSet;
    QHash<QString, StagedStamps> m_stagedStamps; // waiting for their records' save, by table
    // Stamps of saves on their way, by save, in the order queued (saves end in that order).
    QMap<quint64, QList<LocalCacheDatabase::StampWrite>> m_savingStamps;
    quint64 m_lastSave = 0;
    bool m_deferred = false;
    // Held by the writes queued behind the writer: their ends do nothing once the tracker is gone.
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

template <typename Record>
void SyncDirtyTracker::markChanged(
    const QString &table, const QList<Record> &oldRecords, const QList<Record> &newRecords)
{
    QHash<QUuid, const Record *> before;
    before.reserve(oldRecords.size());
    for (const Record &record : oldRecords)
        before.insert(record.id, &record);

    for (const Record &record : newRecords) {
        const auto found = before.constFind(record.id);
        if (found == before.cend()) {
            markDirty(table, {record.id});
            continue;
        }
        const std::optional<QByteArray> old = encodeJSON(**found);
        if (old.value_or(QByteArray()) != encodeJSON(record).value_or(QByteArray()))
            markDirty(table, record.id, old);
    }
}
