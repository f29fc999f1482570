/*
 * Turns the store's change signals into batched writes to the search index. A change is gathered
 * by noteChange as record ids per kind, or marks a full rebuild when it is too large or touches a
 * vessel's name; a single-shot timer then runs flush, which looks each id up in the store as it
 * stands at that moment. A finished load of the local copy skips the gathering and rebuilds
 * directly. Both ways of writing first ask indexedUser whose entries may be written, and drop what
 * was gathered when it names nobody.
 */
#include "store/SearchIndexFeed.h"

#include "store/AppViewModel.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// The kind of entry (SearchIndex::itemIdentifier) the records of a collection have; empty for a
// collection the index holds nothing of.
QString kindOf(const QString &table)
{
    if (table == AppViewModel::tasksSpec.table)
        return u"task"_s;
    if (table == AppViewModel::contactsSpec.table)
        return u"contact"_s;
    if (table == AppViewModel::equipmentSpec.table)
        return u"equipment"_s;
    if (table == AppViewModel::guestProfilesSpec.table)
        return u"guest"_s;
    return {};
}

// The entry of the record with `id` of the collection of `kind`; none when it is gone, or a task
// that is done.
std::optional<SearchIndex::Item> entryOf(
    const AppViewModel &store, const QString &kind, const QUuid &id, const QList<Vessel> &vessels)
{
    // Tasks differ from the other kinds: taskItem itself may return nothing, so a task that is
    // still stored can yield no entry.
    if (kind == u"task"_s) {
        const MaintenanceTask *task = store.collection<MaintenanceTask>().find(id);
        return task ? SearchIndex::taskItem(*task, vessels) : std::nullopt;
    }
    if (kind == u"contact"_s) {
        const ShipContact *contact = store.collection<ShipContact>().find(id);
        return contact ? std::optional(SearchIndex::contactItem(*contact, vessels)) : std::nullopt;
    }
    if (kind == u"equipment"_s) {
        const EquipmentItem *item = store.collection<EquipmentItem>().find(id);
        return item ? std::optional(SearchIndex::equipmentItem(*item, vessels)) : std::nullopt;
    }
    // Whatever is left is a guest, because the kinds passed in are keys of m_pending, which
    // noteChange fills from kindOf's non-empty results. A fifth kind added there needs its own
    // branch above this one.
    const GuestProfile *guest = store.collection<GuestProfile>().find(id);
    return guest ? std::optional(SearchIndex::guestItem(*guest, vessels)) : std::nullopt;
}
} // namespace

SearchIndexFeed::SearchIndexFeed(AppViewModel &store, SearchIndex &index, SignedInUser signedInUser, QObject *parent)
    : QObject(parent), m_store(store), m_index(index), m_signedInUser(std::move(signedInUser))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(batchDelay);
    connect(&m_timer, &QTimer::timeout, this, &SearchIndexFeed::flush);
    connect(&m_store, &AppViewModel::recordsChangedIn, this, &SearchIndexFeed::noteChange);
    connect(&m_store, &AppViewModel::localCopyLoaded, this, [this] { rebuild(true); });
    // A copy read before this feed was made is indexed now.
    if (!m_store.isLoadingLocal())
        rebuild(true);
}

std::optional<QString> SearchIndexFeed::indexedUser() const
{
    // All conditions must hold together: a non-empty signed-in user, no load in progress, and a
    // store copy loaded for that same user. During a switch of users the two keys differ, and
    // nothing is written until they agree.
    const std::optional<QString> user = m_signedInUser ? m_signedInUser() : std::nullopt;
    if (!user || user->isEmpty() || m_store.isLoadingLocal() || m_store.loadedUserKey() != *user)
        return std::nullopt;
    return user;
}

void SearchIndexFeed::noteChange(const QString &table, const QList<QUuid> &changed, const QList<QUuid> &removed)
{
    if (table == AppViewModel::vesselsSpec.table) {
        noteVessels(changed, removed);
        return;
    }
    const QString kind = kindOf(table);
    if (kind.isEmpty())
        return;
    if (!m_rebuildDue) {
        // The limit covers the whole batch, not one signal: with 1,500 pending, 500 more are still
        // gathered (2,000), while 501 drop the ids and mark a rebuild. Once that is marked,
        // further ids need no noting, since the rebuild reads every record anyway. The count adds
        // up notices, so a record changed twice counts as 2 although the set holds it once.
        if (m_pendingCount + changed.size() + removed.size() > mostWrittenAtOnce) {
            clearPending();
            m_rebuildDue = true;
        } else {
            // Changed and removed ids share one set, as flush decides between writing and removing
            // by what the store then holds.
            QSet<QUuid> &pending = m_pending[kind];
            for (const QUuid &id : changed)
                pending.insert(id);
            for (const QUuid &id : removed)
                pending.insert(id);
            m_pendingCount += changed.size() + removed.size();
        }
    }
    // A running timer is not restarted, so a steady stream of changes cannot postpone the write:
    // changes at 0 ms and 200 ms both go out when the timer started at 0 ms fires.
    if (!m_timer.isActive())
        m_timer.start();
}

void SearchIndexFeed::noteVessels(const QList<QUuid> &changed, const QList<QUuid> &removed)
{
    // Every entry names its record's vessel: a new name is written into all of them.
    bool renamed = false;
    for (const QUuid &id : changed) {
        const Vessel *vessel = m_store.collection<Vessel>().find(id);
        if (!vessel)
            continue;
        const auto known = m_vesselNames.find(id);
        // A vessel seen for the first time is merely remembered; a rebuild follows when a known
        // name differs from the stored one.
        if (known == m_vesselNames.end()) {
            m_vesselNames.insert(id, vessel->name);
        } else if (*known != vessel->name) {
            *known = vessel->name;
            renamed = true;
        }
    }
    // The removal stands before the || so that it runs for every id; the other way round,
    // short-circuiting would leave names behind once renamed is true.
    for (const QUuid &id : removed)
        renamed = m_vesselNames.remove(id) || renamed;
    if (!renamed)
        return;
    clearPending();
    m_rebuildDue = true;
    if (!m_timer.isActive())
        m_timer.start();
}

void SearchIndexFeed::flush()
{
    // A direct call may come while the timer runs; stopping it avoids a second, empty flush.
    m_timer.stop();
    const std::optional<QString> user = indexedUser();
    if (!user) {
        clearPending();
        return;
    }
    if (m_rebuildDue) {
        rebuild(false);
        return;
    }
    if (m_pendingCount == 0)
        return;
    const QList<Vessel> &vessels = m_store.vessels();
    QList<SearchIndex::Item> items;
    QStringList removed;
    for (auto kind = m_pending.cbegin(); kind != m_pending.cend(); ++kind) {
        for (const QUuid &id : *kind) {
            // Having no entry is what makes an identifier go to the removals, which covers deleted
            // records and completed tasks alike.
            if (std::optional<SearchIndex::Item> item = entryOf(m_store, kind.key(), id, vessels))
                items.append(std::move(*item));
            else
                removed.append(SearchIndex::itemIdentifier(kind.key(), id));
        }
    }
    clearPending();
    // An index emptied at a sign-out, or holding another user's entries, is left as it is.
    m_index.update(*user, items, removed);
}

void SearchIndexFeed::rebuild(bool claim)
{
    m_timer.stop();
    clearPending();
    const std::optional<QString> user = indexedUser();
    // Without claim the index must already belong to this user, so a late change cannot refill one
    // that was emptied or taken over; a load passes true and may change the owner.
    if (!user || (!claim && m_index.owner() != *user))
        return;
    m_index.replaceAllInSteps(
        *user, {m_store.tasks(), m_store.contacts(), m_store.equipment(), m_store.guestProfiles(), m_store.vessels()});
    // The names are noted along with the rebuild, so that later vessel changes are compared with
    // what the entries now carry.
    rememberVesselNames();
}

void SearchIndexFeed::clearPending()
{
    m_pending.clear();
    m_pendingCount = 0;
    m_rebuildDue = false;
}

void SearchIndexFeed::rememberVesselNames()
{
    m_vesselNames.clear();
    for (const Vessel &vessel : m_store.vessels())
        m_vesselNames.insert(vessel.id, vessel.name);
}
