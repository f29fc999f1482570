/*
 * Keeps the dirty and deletion marks and the stamps of pulled rows in memory, and hands their
 * changes to the local copy. A mark change alters the sets first and then stages only its (table,
 * id) pair; takeUnsaved() turns the staged pairs into rows from the state the sets hold at that
 * moment. save() does this at once, or the store does it while flushing is deferred. Stamps take a
 * path of their own: staged by table, taken for a save, then still readable from memory until that
 * save ends. Rows carry m_user, so load() has to run after a change of user.
 */
#include "store/SyncDirtyTracker.h"

#include "platform/UnreadableBlob.h"
#include "platform/UserDefaults.h"
#include "platform/UserKeyPrefix.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcTracker, "sync")

std::unique_ptr<SyncDirtyTracker> &sharedInstance()
{
    // Built on the first call, so the holder exists before shared() or setShared() touches it,
    // whatever the start-up order.
    static std::unique_ptr<SyncDirtyTracker> instance;
    return instance;
}

// Decodes the older stored form {"table": ["id", ...], ...}; nothing when it has any other shape.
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
    SyncDirtyTracker::Sets sets;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isArray()) {
            *reason = it.key() + u": expected an array"_s;
            return std::nullopt;
        }
        // Made before the ids are read, so a table with an empty array still gets an entry, with
        // an empty set.
        QSet<QString> &ids = sets[it.key()];
        for (const QJsonValue &id : it.value().toArray()) {
            if (!id.isString()) {
                *reason = it.key() + u": expected texts"_s;
                return std::nullopt;
            }
            // Lower case as in idText(), otherwise lookups by UUID would miss ids stored in upper
            // case.
            ids.insert(id.toString().toLower());
        }
    }
    return sets;
}
} // namespace

SyncDirtyTracker::SyncDirtyTracker(UserDefaults *defaults, LocalCacheDatabase *cache)
    : m_defaults(defaults), m_cache(cache)
{
    load();
}

SyncDirtyTracker::~SyncDirtyTracker()
{
    save();
}

SyncDirtyTracker &SyncDirtyTracker::shared()
{
    auto &instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<SyncDirtyTracker>();
    return *instance;
}

void SyncDirtyTracker::setShared(std::unique_ptr<SyncDirtyTracker> tracker)
{
    // The tracker replaced here is destroyed, and its destructor queues the marks it has not
    // written yet.
    sharedInstance() = std::move(tracker);
}

UserDefaults &SyncDirtyTracker::defaults() const
{
    return m_defaults ? *m_defaults : UserDefaults::standard();
}

LocalCacheDatabase &SyncDirtyTracker::cache() const
{
    return m_cache ? *m_cache : LocalCacheDatabase::shared();
}

QString SyncDirtyTracker::userPart() const
{
    return UserKeyPrefix::userPart(defaults());
}

QString SyncDirtyTracker::idText(const QUuid &id)
{
    // The sets, the bases and the stored rows are all keyed by this text, so every lookup by UUID
    // must go through here.
    return id.toString(QUuid::WithoutBraces).toLower();
}

// Notes that the mark of an id changed, not how. An id marked dirty, cleared and then deleted
// before one write is staged once and gives one row, with the deleted kind. Callers may therefore
// stage before or after other changes of the same id.
void SyncDirtyTracker::stage(const QString &table, const QString &id)
{
    std::pair key {table, id};
    if (!m_unsavedSet.contains(key)) {
        // The set takes a copy first; the next line moves the key away.
        m_unsavedSet.insert(key);
        m_unsaved.append(std::move(key));
    }
}

void SyncDirtyTracker::flushIfNotDeferred()
{
    if (!m_deferred)
        save();
}

void SyncDirtyTracker::markDirty(const QString &table, const QList<QUuid> &ids)
{
    if (ids.isEmpty())
        return;
    // The reference stays valid through the loop, which adds no table to m_dirty. Adding one there
    // could rehash the table and leave it dangling.
    QSet<QString> &dirty = m_dirty[table];
    for (const QUuid &uuid : ids) {
        const QString id = idText(uuid);
        // remove() is true only when a deletion mark was there. The contains() test keeps
        // operator[] from adding an empty entry for the table.
        const bool wasDeleted = m_deleted.contains(table) && m_deleted[table].remove(id);
        // Already dirty and nothing taken from the deletions: the stored row is right as it is, so
        // the id is not staged again.
        if (dirty.contains(id) && !wasDeleted)
            continue;
        dirty.insert(id);
        stage(table, id);
    }
    // Once after the loop, so that a list of ids goes out as one write rather than one for each
    // id.
    flushIfNotDeferred();
}

void SyncDirtyTracker::markDirty(const QString &table, const QUuid &uuid, std::optional<QByteArray> base)
{
    const QString id = idText(uuid);
    QSet<QString> &dirty = m_dirty[table];
    const bool wasDeleted = m_deleted.contains(table) && m_deleted[table].remove(id);
    // The first base holds. If a record is marked with base A, edited to B and marked again with
    // base B, A stays, so the push still covers the change from A to B.
    if (dirty.contains(id) && !wasDeleted)
        return;
    dirty.insert(id);
    // Restored after a deletion: the server may not hold it any longer, so it goes whole.
    if (base && !wasDeleted)
        m_bases[table].insert(id, std::move(*base));
    stage(table, id);
    flushIfNotDeferred();
}

// The cleared ids are in neither set when the staged pairs are read, so their rows are given the
// kind none.
void SyncDirtyTracker::clearDirty(const QString &table, const QList<QUuid> &ids)
{
    const auto found = m_dirty.find(table);
    if (ids.isEmpty() || found == m_dirty.end())
        return;
    // Looked up once for the whole list; the loop adds no table to m_bases, so the pointer holds.
    QHash<QString, QByteArray> *bases = m_bases.contains(table) ? &m_bases[table] : nullptr;
    for (const QUuid &uuid : ids) {
        const QString id = idText(uuid);
        // An id that was not dirty has no row to change, so it is not staged.
        if (!found->remove(id))
            continue;
        if (bases)
            bases->remove(id);
        stage(table, id);
    }
    flushIfNotDeferred();
}

QSet<QString> SyncDirtyTracker::dirtyIDs(const QString &table) const
{
    // A copy of the set, cheap through Qt's implicit sharing; a caller can clear marks while it
    // walks the result.
    return m_dirty.value(table);
}

bool SyncDirtyTracker::isDirty(const QString &table, const QUuid &id) const
{
    const auto found = m_dirty.constFind(table);
    return found != m_dirty.cend() && found->contains(idText(id));
}

std::optional<QByteArray> SyncDirtyTracker::base(const QString &table, const QUuid &id) const
{
    const auto bases = m_bases.constFind(table);
    if (bases == m_bases.cend())
        return std::nullopt;
    const auto found = bases->constFind(idText(id));
    // An empty base is still a base: only a missing entry gives nothing.
    return found == bases->cend() ? std::nullopt : std::optional<QByteArray>(*found);
}

void SyncDirtyTracker::setBase(const QString &table, const QUuid &uuid, const QByteArray &base)
{
    const QString id = idText(uuid);
    // Bases exist for dirty ids only. One set for a clean record would outlive the mark it belongs
    // to and could be taken up by a later mark.
    if (!m_dirty.value(table).contains(id))
        return;
    m_bases[table].insert(id, base);
    stage(table, id);
    flushIfNotDeferred();
}

void SyncDirtyTracker::markDeleted(const QString &table, const QList<QUuid> &ids)
{
    if (ids.isEmpty())
        return;
    QSet<QString> &deleted = m_deleted[table];
    for (const QUuid &uuid : ids) {
        const QString id = idText(uuid);
        // A deleted record has nothing left to push.
        if (m_dirty.contains(table))
            m_dirty[table].remove(id);
        if (m_bases.contains(table))
            m_bases[table].remove(id);
        // Staged even when the id was marked deleted before; the row is then written again with
        // the same kind.
        deleted.insert(id);
        stage(table, id);
    }
    flushIfNotDeferred();
}

void SyncDirtyTracker::clearDeleted(const QString &table, const QList<QUuid> &ids)
{
    const auto found = m_deleted.find(table);
    if (ids.isEmpty() || found == m_deleted.end())
        return;
    for (const QUuid &uuid : ids) {
        const QString id = idText(uuid);
        if (found->remove(id))
            stage(table, id);
    }
    flushIfNotDeferred();
}

QSet<QString> SyncDirtyTracker::deletedIds(const QString &table) const
{
    return m_deleted.value(table);
}

// The order matters: save() labels rows with m_user, so it must run before the sets are emptied
// and before m_user changes. Marks read here are not staged, because their rows already exist.
void SyncDirtyTracker::load()
{
    // Changes of the previous user that did not reach the copy yet go first.
    save();
    m_dirty.clear();
    m_deleted.clear();
    m_bases.clear();
    // m_savingStamps is left alone: saves on their way still end under their number, and
    // stagedStamps() skips the entries of other users.
    m_stagedStamps.clear();
    m_user = userPart();
    for (LocalCacheDatabase::Mark &mark : cache().marks(m_user)) {
        if (mark.kind == LocalCacheDatabase::MarkKind::dirty) {
            m_dirty[mark.table].insert(mark.id);
            if (mark.base)
                m_bases[mark.table].insert(mark.id, std::move(*mark.base));
        } else if (mark.kind == LocalCacheDatabase::MarkKind::deleted) {
            m_deleted[mark.table].insert(mark.id);
        }
    }
    moveOlderMarks();
}

// Marks stored by an older version: one JSON object per kind in the user defaults. They join the
// marks read from the copy, and their entries go once the rows are written.
void SyncDirtyTracker::moveOlderMarks()
{
    const QString dirtyKey = m_user + u"_dirtyTracker"_s;
    const QString deletedKey = m_user + u"_deletedTracker"_s;
    QStringList moved;
    // Dirty marks come first, so an id found in both older entries ends up dirty: the deletion
    // pass sees it in m_dirty and skips it.
    for (const auto &[key, deleted] : {std::pair {dirtyKey, false}, std::pair {deletedKey, true}}) {
        const std::optional<QByteArray> data = defaults().data(key);
        if (!data)
            continue;
        QString reason;
        const std::optional<Sets> sets = decodeSets(*data, &reason);
        if (!sets) {
            // Kept aside before the entry goes; while that fails the entry stays.
            if (UnreadableBlob::keep(defaults(), key, *data, reason))
                moved.append(key);
            continue;
        }
        for (auto it = sets->cbegin(); it != sets->cend(); ++it) {
            for (const QString &id : it.value()) {
                // A mark already in memory wins over an older one of the other kind, which keeps
                // an id out of both sets at once. Dirty marks moved here have no base unless the
                // copy already gave the id one.
                if (deleted) {
                    if (!m_dirty.value(it.key()).contains(id)) {
                        m_deleted[it.key()].insert(id);
                        stage(it.key(), id);
                    }
                } else if (!m_deleted.value(it.key()).contains(id)) {
                    m_dirty[it.key()].insert(id);
                    stage(it.key(), id);
                }
            }
        }
        moved.append(key);
    }
    if (moved.isEmpty())
        return;
    save();
    if (!m_unsaved.isEmpty()) {
        qCWarning(lcTracker).noquote() << "⚠️ older sync marks could not be moved yet; they stay where they are";
        return;
    }
    for (const QString &key : moved)
        defaults().remove(key);
    qCInfo(lcTracker).noquote() << "🔁 sync marks moved to the local copy";
}

// Empties the staging, so the caller owns the changes from here on: it must write the rows or hand
// them back to restoreUnsaved().
QList<LocalCacheDatabase::Mark> SyncDirtyTracker::takeUnsaved()
{
    QList<LocalCacheDatabase::Mark> marks;
    marks.reserve(m_unsaved.size());
    for (const auto &[table, id] : std::as_const(m_unsaved)) {
        // The kind none stays when the id is in neither set, which is the state after clearDirty()
        // or clearDeleted().
        LocalCacheDatabase::Mark mark {m_user, table, id, LocalCacheDatabase::MarkKind::none, std::nullopt};
        if (m_dirty.value(table).contains(id)) {
            mark.kind = LocalCacheDatabase::MarkKind::dirty;
            const auto bases = m_bases.constFind(table);
            if (bases != m_bases.cend()) {
                const auto found = bases->constFind(id);
                if (found != bases->cend())
                    mark.base = *found;
            }
        } else if (m_deleted.value(table).contains(id)) {
            mark.kind = LocalCacheDatabase::MarkKind::deleted;
        }
        marks.append(std::move(mark));
    }
    m_unsaved.clear();
    m_unsavedSet.clear();
    return marks;
}

void SyncDirtyTracker::restoreUnsaved(QList<LocalCacheDatabase::Mark> marks)
{
    // Only the (table, id) pairs matter: their state is read afresh at the next write.
    for (const LocalCacheDatabase::Mark &mark : marks)
        stage(mark.table, mark.id);
}

void SyncDirtyTracker::stageStamps(
    const QString &table, const QList<LocalCacheDatabase::Stamp> &stamps, bool replaceAll)
{
    // An empty list with `replaceAll` still counts: it forgets every stamp of the table.
    if (stamps.isEmpty() && !replaceAll)
        return;
    m_stagedStamps[table].add(replaceAll, stamps);
}

// Example: [a=1] and then [b=2] gives [a=1, b=2], while a later [b=2] with replaceAll gives [b=2]
// alone, since that write would forget a=1 anyway. An earlier replaceAll stays set when more
// stamps are appended.
void SyncDirtyTracker::StagedStamps::add(bool laterReplaceAll, const QList<LocalCacheDatabase::Stamp> &later)
{
    if (laterReplaceAll) {
        replaceAll = true;
        stamps = later;
    } else if (stamps.isEmpty()) {
        stamps = later; // shared, not copied
    } else {
        stamps.append(later);
    }
}

// Example: stored {a: 1, b: 2} with the stamps [a empty, b=3, b=4] gives {b: 4}. With replaceAll
// set, the stored ones are dropped before the stamps are laid on.
QHash<QString, QString> SyncDirtyTracker::StagedStamps::over(QHash<QString, QString> stored) const
{
    if (replaceAll)
        stored.clear();
    for (const LocalCacheDatabase::Stamp &stamp : stamps) {
        if (stamp.updatedAt.isEmpty())
            stored.remove(stamp.id);
        else
            stored.insert(stamp.id, stamp.updatedAt);
    }
    return stored;
}

SyncDirtyTracker::StagedStamps SyncDirtyTracker::stagedStamps(const QString &table) const
{
    StagedStamps result;
    // QMap walks its keys in ascending order, so older saves are laid down first, newer ones over
    // them and the staged stamps last, as the writes will land.
    for (const QList<LocalCacheDatabase::StampWrite> &saving : m_savingStamps) {
        for (const LocalCacheDatabase::StampWrite &write : saving) {
            if (write.user == m_user && write.table == table)
                result.add(write.replaceAll, write.stamps);
        }
    }
    if (const auto staged = m_stagedStamps.constFind(table); staged != m_stagedStamps.cend())
        result.add(staged->replaceAll, staged->stamps);
    return result;
}

quint64 SyncDirtyTracker::stampsSaving(const QList<LocalCacheDatabase::StampWrite> &stamps)
{
    // A save without stamps gets a number too but no entry, so hasStampsSaving() ignores it and
    // stampsSaveEnded() has nothing to remove.
    ++m_lastSave;
    if (!stamps.isEmpty())
        m_savingStamps.insert(m_lastSave, stamps);
    return m_lastSave;
}

void SyncDirtyTracker::stampsSaveEnded(quint64 save)
{
    m_savingStamps.remove(save);
}

// Counts list entries, not distinct ids: an id stamped twice counts twice, and a bare replaceAll
// counts as none.
qsizetype SyncDirtyTracker::stagedStampCount() const
{
    qsizetype count = 0;
    for (const StagedStamps &staged : m_stagedStamps)
        count += staged.stamps.size();
    return count;
}

QList<LocalCacheDatabase::StampWrite> SyncDirtyTracker::takeStagedStamps(const QSet<QString> &keep)
{
    QList<LocalCacheDatabase::StampWrite> writes;
    for (auto it = m_stagedStamps.begin(); it != m_stagedStamps.end();) {
        if (keep.contains(it.key())) {
            ++it;
            continue;
        }
        // The list is moved out just before its entry is erased; erase() returns the next entry,
        // so the loop does not advance by itself.
        writes.append({m_user, it.key(), it->replaceAll, std::move(it->stamps)});
        it = m_stagedStamps.erase(it);
    }
    return writes;
}

// Expects at most one write for each table, as takeStagedStamps() gives. Example: a failed [a=1,
// b=1] under a staged [a=2] becomes [a=1, b=1, a=2], so a=2 holds and b=1 is not lost.
void SyncDirtyTracker::restoreStagedStamps(const QList<LocalCacheDatabase::StampWrite> &stamps)
{
    for (const LocalCacheDatabase::StampWrite &write : stamps) {
        if (write.user != m_user)
            continue; // another user's: their records are gone from memory as well
        StagedStamps &staged = m_stagedStamps[write.table];
        if (staged.replaceAll)
            continue; // staged since: it forgets the table's stamps first anyway
        // Under what was staged since: written first, so that a later stamp of an id holds.
        StagedStamps restored;
        restored.add(write.replaceAll, write.stamps);
        restored.add(false, staged.stamps);
        staged = std::move(restored);
    }
}

// A plain switch without nesting: one call with false ends the deferral however often it was
// switched on. A direct save() writes even while deferred.
void SyncDirtyTracker::setDeferred(bool deferred)
{
    m_deferred = deferred;
    if (!deferred)
        save();
}

void SyncDirtyTracker::save()
{
    if (m_unsaved.isEmpty())
        return;
    // The staging is empty from here on, so changes made while this write is queued are staged
    // anew and go with a later one.
    QList<LocalCacheDatabase::Mark> marks = takeUnsaved();
    // On the copy's writer thread, behind any save in hand: each commit waits for the disk, and
    // while a sync saves a pull the window would wait for that save and then for the disk.
    LocalCacheDatabase::Save queued;
    queued.marks = marks;
    // `alive` is tested before anything reached through `this`, as the tracker may be gone when
    // the write ends. The user is captured because m_user may have changed by then: restaged pairs
    // would be written under the new user's name, so they are put back only when it is still the
    // same.
    cache().applyLater(
        std::move(queued), [alive = std::weak_ptr<const int>(m_lifetime), this, user = m_user, marks](bool saved) {
            if (saved || alive.expired())
                return;
            qCWarning(lcTracker).noquote() << "⚠️ sync marks not saved; they are written with the next change";
            if (user == m_user)
                restoreUnsaved(marks);
        });
}
