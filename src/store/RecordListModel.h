#pragma once

#include "model/JsonWriter.h"
#include "model/RowsById.h"
#include "store/RecordListModelBase.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// Records whose operator== compares every field: equal records are known to have equal JSON forms
// without encoding them. Records that compare by id alone (documents, contacts, equipment,
// bunkering) or have no equality are compared by their JSON forms.
template <typename T>
inline constexpr bool comparesAllFields = false;

// The JSON text stored for a record in the local copy. Everything the record holds is kept: bytes
// still embedded in a record have not reached a file (a failed write leaves them there), so they
// must not be dropped. Record types with content that has another home specialise this.
template <typename T>
std::optional<QByteArray> storedJSON(const T &record)
{
    return encodeJSON(record);
}

// The records of one synchronised collection, as a Qt list model.
//
// It owns the records in their order, an index by id, and the bookkeeping of their rows in the
// local copy (one row per record under a slot that stays with the record while it is edited, so
// an edit writes one row). Every edit goes through it and tells views exactly which rows moved:
// add() inserts one row, update() and modify() change one row in place, remove() removes one, and
// assign() — a whole new list, as a pull or an import gives — works out the removals, moves,
// insertions and changed rows so that views keep their scroll position and selection.
//
// After each edit the change hook hears which records changed (with their previous versions) and
// which were removed; the store marks them for the sync engine, writes the local copy and
// schedules the push there. A one-record edit costs work proportional to that record, never to the
// collection. Main thread only.
template <typename T>
class RecordListModel final : public RecordListModelBase {
public:
    struct Change {
        QList<QUuid> changed; // new or with a different JSON form
        QList<QUuid> removed; // ids no record of the collection has any longer
        QList<T> previousOfChanged; // the old version of each changed record that had one
        bool reordered = false; // the order changed: the local copy needs writing even so
        bool isEmpty() const { return changed.isEmpty() && removed.isEmpty() && !reordered; }
    };
    using Hook = std::function<void(const Change &)>;

    explicit RecordListModel(CollectionSpec spec, QObject *parent = nullptr)
        : RecordListModelBase(std::move(spec), parent)
    {
    }

    void setChangeHook(Hook hook) { m_hook = std::move(hook); }

    // --- reading --------------------------------------------------------------------------------
    const QList<T> &items() const { return m_items; }
    const T &at(qsizetype row) const { return m_items.at(row); }
    const T *find(const QUuid &id) const
    {
        const auto found = m_index.constFind(id);
        return found == m_index.cend() ? nullptr : &m_items[*found];
    }
    qsizetype count() const override { return m_items.size(); }
    QUuid idAt(qsizetype row) const override { return m_items.at(row).id; }
    qsizetype rowOf(const QUuid &id) const override { return m_index.value(id, -1); }
    // Whether no two records share an id (the index then holds one entry per row).
    bool holdsEachIdOnce() const { return m_index.size() == m_items.size(); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_items.size())
            return {};
        const T &record = m_items[index.row()];
        switch (role) {
        case IdRole:
            return QVariant::fromValue(record.id);
        case RecordRole:
            return QVariant::fromValue(record);
        case Qt::DisplayRole:
            if constexpr (requires { QString(record.title); })
                return record.title;
            else if constexpr (requires { QString(record.name); })
                return record.name;
            else
                return record.id.toString(QUuid::WithoutBraces);
        default:
            return {};
        }
    }

    // --- edits ----------------------------------------------------------------------------------
    // Appends a record (at `row` when given).
    void add(T record, qsizetype row = -1)
    {
        if (row < 0 || row > m_items.size())
            row = m_items.size();
        const QUuid id = record.id;
        beginInsertRows({}, int(row), int(row));
        m_items.insert(row, std::move(record));
        const qint64 slot = row == m_slots.size() ? m_nextSlot++ : -1;
        m_slots.insert(row, slot);
        if (slot < 0)
            renumberSlots(); // a record inserted before others needs the later slotList moved
        else
            m_upserts.insert(slot);
        reindexFrom(row);
        endInsertRows();
        finish(Change {{id}, {}, {}});
    }

    // Replaces the record with the same id in place; false when there is none. Nothing happens
    // (no signal, no mark) when the record is unchanged.
    bool update(const T &record)
    {
        const qsizetype row = rowOf(record.id);
        if (row < 0)
            return false;
        replaceAt(row, record);
        return true;
    }

    // Edits the record with `id` in place through `edit(T &)`; false when there is none. An edit
    // the caller knows changes the record can skip comparing it with the record it replaces
    // (`compare` false): a comparison encodes both, photos and all.
    template <typename Edit>
    bool modify(const QUuid &id, Edit &&edit, bool compare = true)
    {
        const qsizetype row = rowOf(id);
        if (row < 0)
            return false;
        T copy = m_items[row];
        edit(copy);
        replaceAt(row, std::move(copy), compare);
        return true;
    }

    // Removes every record with `id`; false when there is none.
    bool remove(const QUuid &id)
    {
        bool any = false;
        for (qsizetype row = m_items.size() - 1; row >= 0; --row) {
            if (m_items[row].id != id)
                continue;
            beginRemoveRows({}, int(row), int(row));
            m_deletes.insert(m_slots[row]);
            m_upserts.remove(m_slots[row]);
            eraseFrom(m_items, row, 1);
            eraseFrom(m_slots, row, 1);
            any = true;
            endRemoveRows();
        }
        if (!any)
            return false;
        rebuildIndex();
        finish(Change {{}, {id}, {}});
        return true;
    }

    // Replaces the collection with `next`: records are matched by id (the first unmatched record
    // of an id with the first of the same id in `next`), changed ones compared the way the sync
    // engine compares them, and views told of each removed, moved, inserted and changed row.
    void assign(QList<T> next)
    {
        // Which old row each new record takes (-1: a new record).
        QList<qsizetype> source(next.size(), -1);
        QList<bool> used(m_items.size(), false);
        // With every id once in the old list (the rule; the index then holds one entry per row),
        // the two lists are walked side by side: where they agree, as they nearly everywhere do
        // after a pull, no lookup is needed, and elsewhere the index says where a record was.
        // Read through a const view: the caller usually keeps its own copy of the list (the merged
        // pull goes on to other readers), and a non-const read would copy every record.
        const bool uniqueIDs = holdsEachIdOnce() && matchInStep(std::as_const(next), source, used);
        if (!uniqueIDs) {
            std::fill(source.begin(), source.end(), -1);
            std::fill(used.begin(), used.end(), false);
            matchByID(std::as_const(next), source, used);
        }
        WholeList whole {next};
        applyMatched(whole, std::move(source), used, uniqueIDs);
    }

    // The same outcome as assign() of a list given as changes to the records as they stand:
    // `order` is the new list row by row, each either a record kept exactly as it is (its row now,
    // >= 0) or one of `fresh` (-1 - its place there), which replaces the record of its id or is
    // new. The kept records are neither copied nor compared, so a pull that changed a few records
    // of a long collection costs about what it changed. Where `fresh` is the whole new list in its
    // order, `freshIndex` may give its rows by id (the first row of an id held twice), made
    // elsewhere: the collection then takes it rather than indexing the records itself.
    void assignChanges(const QList<qsizetype> &order, QList<T> fresh, QHash<QUuid, qsizetype> freshIndex = {})
    {
        const qsizetype oldCount = m_items.size();
        QList<qsizetype> source(order.size(), -1);
        QList<bool> used(oldCount, false);
        // Written through their data: each write access to a list asks whether it must be copied
        // first, and a pull walks every row.
        qsizetype *sourceAt = source.data();
        bool *usedAt = used.data();
        // An id held twice, here or in the new list, is matched the way assign() matches it.
        bool plain = holdsEachIdOnce();
        for (qsizetype k = 0; plain && k < order.size(); ++k) {
            const qsizetype row = order[k];
            plain = row < oldCount && (row < 0 ? -1 - row < fresh.size() : !usedAt[row]);
            if (plain && row >= 0) {
                sourceAt[k] = row;
                usedAt[row] = true;
            }
        }
        for (qsizetype k = 0; plain && k < order.size(); ++k) {
            if (order[k] >= 0)
                continue;
            const auto found = m_index.constFind(std::as_const(fresh)[-1 - order[k]].id);
            if (found == m_index.cend())
                continue;
            plain = !usedAt[*found];
            sourceAt[k] = *found;
            usedAt[*found] = true;
        }
        if (!plain) {
            QList<T> next;
            next.reserve(order.size());
            for (const qsizetype row : order) {
                Q_ASSERT(row < oldCount && -1 - row < fresh.size());
                if (row >= 0 && row < oldCount)
                    next.append(m_items.at(row));
                else if (row < 0 && -1 - row < fresh.size())
                    next.append(fresh.at(-1 - row));
            }
            assign(std::move(next));
            return;
        }
        Changes changes {order, fresh, freshIndex};
        applyMatched(changes, std::move(source), used, true);
    }

    // --- the local copy -------------------------------------------------------------------------
    // Takes records just read from the local copy under `key`, with their slotList; no hook. `index`,
    // when given, is their rows by id as rowsById() makes them, made with them on another thread.
    void setStored(QList<T> items, QList<qint64> slotList, const QString &key, QHash<QUuid, qsizetype> index = {})
    {
        beginResetModel();
        m_items = std::move(items);
        m_slots = std::move(slotList);
        m_upserts.clear();
        m_deletes.clear();
        m_replaceAll = false;
        m_nextSlot = m_slots.isEmpty() ? 1 : m_slots.last() + 1;
        m_storedKey = key;
        ++m_loads;
        if (!m_items.isEmpty() && index.isEmpty())
            rebuildIndex();
        else
            m_index = std::move(index);
        endResetModel();
        emit recordsChanged();
    }

    void clear() override
    {
        beginResetModel();
        m_items.clear();
        m_slots.clear();
        m_index.clear();
        m_upserts.clear();
        m_deletes.clear();
        m_replaceAll = false;
        m_storedKey.clear();
        ++m_loads;
        endResetModel();
        emit recordsChanged();
    }

    std::optional<PendingWrite> pendingWrite(const QString &key) const override
    {
        PendingRows rows {key, m_loads, m_replaceAll || key != m_storedKey, {}, {}};
        if (!rows.replaceAll && m_upserts.isEmpty() && m_deletes.isEmpty())
            return std::nullopt;
        if (!rows.replaceAll) {
            rows.deletes = QList<qint64>(m_deletes.begin(), m_deletes.end());
            rows.upserts = QList<qint64>(m_upserts.begin(), m_upserts.end());
        }
        // A few rows to write: their records are copied now, so that edits go on in place. Many:
        // the model's lists are shared, not copied, and only an edit made while they are being
        // written copies them.
        std::function<LocalCacheDatabase::Write()> make;
        if ((rows.replaceAll ? m_items.size() : rows.upserts.size()) > sharedListFrom) {
            make = [rows, items = m_items, slotList = m_slots]() {
                return encodedWrite(rows, items, slotList, rows.replaceAll);
            };
        } else {
            QList<T> copies;
            QList<qint64> copySlots;
            if (rows.replaceAll) {
                copies = QList<T>(m_items.cbegin(), m_items.cend());
                copySlots = QList<qint64>(m_slots.cbegin(), m_slots.cend());
            }
            for (qint64 slot : rows.upserts) {
                if (const qsizetype row = rowOfSlotIn(m_slots, slot); row >= 0) {
                    copies.append(m_items[row]);
                    copySlots.append(slot);
                }
            }
            make = [rows, copies = std::move(copies), copySlots = std::move(copySlots)]() {
                return encodedWrite(rows, copies, copySlots, true);
            };
        }
        return PendingWrite {std::move(rows), std::move(make)};
    }
    std::optional<PendingWrite> takeWrite(const QString &key) override
    {
        std::optional<PendingWrite> write = pendingWrite(key);
        m_upserts.clear();
        m_deletes.clear();
        m_replaceAll = false;
        m_storedKey = key;
        return write;
    }
    void restoreWrite(const PendingRows &rows) override
    {
        if (rows.key != m_storedKey || rows.loaded != m_loads)
            return;
        m_replaceAll = m_replaceAll || rows.replaceAll;
        for (qint64 slot : rows.deletes)
            m_deletes.insert(slot);
        // A slot removed since is deleted, not written; slots are never given out twice.
        for (qint64 slot : rows.upserts) {
            if (!m_deletes.contains(slot))
                m_upserts.insert(slot);
        }
    }
    QString storedKey() const override { return m_storedKey; }

private:
    // The new list of assign(), whole: every record of it is compared with the one it replaces,
    // and it becomes the rows' list as it is.
    struct WholeList {
        QList<T> &list;
        static constexpr bool inPlace = false;
        qsizetype size() const { return list.size(); }
        bool kept(qsizetype) const { return false; }
        const T &at(qsizetype k) const { return std::as_const(list)[k]; }
    };
    // The new list of assignChanges(): kept rows stay where they are, fresh records go into place.
    struct Changes {
        const QList<qsizetype> &order;
        QList<T> &fresh;
        QHash<QUuid, qsizetype> &freshIndex;
        static constexpr bool inPlace = true;
        qsizetype size() const { return order.size(); }
        bool kept(qsizetype k) const { return order[k] >= 0; }
        const T &at(qsizetype k) const { return std::as_const(fresh)[-1 - order[k]]; }
        T take(qsizetype k) { return std::move(fresh[-1 - order[k]]); }
        // Whether the new list is `fresh` as it stands (a first pull into an empty collection).
        bool isFreshAsItIs() const
        {
            if (order.size() != fresh.size())
                return false;
            for (qsizetype k = 0; k < order.size(); ++k) {
                if (order[k] != -1 - k)
                    return false;
            }
            return true;
        }
    };

    // Makes the rows `next`, given the old row each of its records takes (`source`, -1: new) and
    // the old rows taken (`used`): removes, moves, changes and inserts rows, telling views of each.
    template <typename Next>
    void applyMatched(Next &next, QList<qsizetype> source, const QList<bool> &used, bool uniqueIDs)
    {
        Change change;
        const qsizetype oldCount = m_items.size();
        const qsizetype newCount = next.size();
        // Only read here: the old list may share its records with a copy elsewhere.
        const QList<T> &old = m_items;

        // 1. Removed rows, from the end.
        QList<qsizetype> oldRowNow; // where each kept old row stands after removal
        bool anyRemoved = false;
        for (qsizetype j = 0; j < oldCount; ++j)
            anyRemoved = anyRemoved || !used[j];
        if (anyRemoved) {
            if (uniqueIDs) {
                // An id of a row left over is in no record of the new list.
                for (qsizetype j = 0; j < oldCount; ++j) {
                    if (!used[j])
                        change.removed.append(old[j].id);
                }
            } else {
                // An old row left over whose id the new list still holds (it was there twice) is
                // not a removed record.
                QSet<QUuid> leftOver;
                for (qsizetype j = 0; j < oldCount; ++j) {
                    if (!used[j])
                        leftOver.insert(old[j].id);
                }
                QSet<QUuid> remaining;
                for (qsizetype k = 0; k < newCount; ++k) {
                    if (leftOver.contains(next.at(k).id))
                        remaining.insert(next.at(k).id);
                }
                QSet<QUuid> reported;
                for (qsizetype j = 0; j < oldCount; ++j) {
                    const QUuid id = old[j].id;
                    if (!used[j] && !remaining.contains(id) && !reported.contains(id)) {
                        reported.insert(id);
                        change.removed.append(id);
                    }
                }
            }
            oldRowNow.fill(-1, oldCount);
            qsizetype *rowNow = oldRowNow.data();
            qsizetype kept = 0;
            for (qsizetype j = 0; j < oldCount; ++j) {
                if (used[j])
                    rowNow[j] = kept++;
            }
            for (qsizetype end = oldCount - 1; end >= 0;) {
                if (used[end]) {
                    --end;
                    continue;
                }
                qsizetype begin = end;
                while (begin > 0 && !used[begin - 1])
                    --begin;
                beginRemoveRows({}, int(begin), int(end));
                for (qsizetype j = begin; j <= end; ++j) {
                    m_deletes.insert(m_slots[j]);
                    m_upserts.remove(m_slots[j]);
                }
                eraseFrom(m_items, begin, end - begin + 1);
                eraseFrom(m_slots, begin, end - begin + 1);
                endRemoveRows();
                end = begin - 1;
            }
            for (qsizetype &s : source) {
                if (s >= 0)
                    s = std::as_const(oldRowNow)[s];
            }
        }

        // Only read from here on.
        const QList<qsizetype> &sourceRow = source;

        // 2. Kept rows in their new order.
        QList<qsizetype> keptOrder; // current rows, in the order `next` wants them
        keptOrder.reserve(m_items.size());
        for (qsizetype s : sourceRow) {
            if (s >= 0)
                keptOrder.append(s);
        }
        bool moved = false;
        for (qsizetype i = 0; i < keptOrder.size() && !moved; ++i)
            moved = keptOrder[i] != i;
        if (moved) {
            emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
            const QModelIndexList before = persistentIndexList();
            QList<qsizetype> newRowOf(keptOrder.size());
            for (qsizetype i = 0; i < keptOrder.size(); ++i)
                newRowOf[keptOrder[i]] = i;
            QModelIndexList after;
            after.reserve(before.size());
            for (const QModelIndex &index : before)
                after.append(this->index(int(newRowOf[index.row()]), index.column()));
            QList<T> items;
            QList<qint64> slotList;
            items.reserve(keptOrder.size());
            slotList.reserve(keptOrder.size());
            for (qsizetype i : std::as_const(keptOrder)) {
                items.append(std::move(m_items[i]));
                slotList.append(m_slots[i]);
            }
            m_items = std::move(items);
            m_slots = std::move(slotList);
            changePersistentIndexList(before, after);
            emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        }

        // 3. Changed records, judged before any row goes in: the kept rows stand in `next`'s order,
        // the r-th of them is the r-th record of `next` that is not new. A record kept as it was
        // needs no judging.
        QList<qsizetype> changedRows; // rows of `next`
        QList<QUuid> changedIDs;
        qsizetype keptCount = 0;
        for (qsizetype k = 0; k < newCount; ++k) {
            if (sourceRow[k] < 0)
                continue;
            const qsizetype r = keptCount++;
            if (next.kept(k) || sameRecord(std::as_const(m_items)[r], next.at(k)))
                continue;
            changedIDs.append(next.at(k).id);
            m_upserts.insert(m_slots[r]);
            changedRows.append(k);
            if constexpr (Next::inPlace) {
                change.previousOfChanged.append(std::move(m_items[r]));
                m_items[r] = next.take(k);
            } else {
                change.previousOfChanged.append(std::as_const(m_items)[r]);
            }
        }

        // 4. New records, in order; each run of them in one insertion.
        bool indexed = false; // the index of the new rows came with them
        bool onlyAtTheEnd = true;
        for (qsizetype k = 0; k < keptCount && onlyAtTheEnd; ++k)
            onlyAtTheEnd = sourceRow[k] >= 0;
        if (keptCount < newCount) {
            if (onlyAtTheEnd) {
                // The usual pull: new records after the others.
                beginInsertRows({}, int(keptCount), int(newCount - 1));
                if constexpr (Next::inPlace) {
                    if (keptCount == 0 && next.isFreshAsItIs()) {
                        // Into an empty collection: the fresh records are the list, taken whole
                        // rather than moved one by one into a list that grows, and their index
                        // with them where it was made.
                        m_items = std::move(next.fresh);
                        if (!next.freshIndex.isEmpty() && next.freshIndex.size() <= m_items.size()) {
                            m_index = std::move(next.freshIndex);
                            indexed = true;
                        }
                    } else {
                        // Appended one by one, so that the list grows by its own steps: reserving
                        // the exact size would have the next pull that adds a record move it all
                        // again.
                        for (qsizetype i = keptCount; i < newCount; ++i)
                            m_items.append(next.take(i));
                    }
                } else {
                    // The rows take `next` as it is, a shared copy, rather than growing a list of
                    // every record that is replaced below.
                    m_items = next.list;
                }
                m_slots.resize(newCount, -1);
                // Written through the list's data: appended one by one, the ids of a first pull of
                // hundreds of thousands of records took most of its turn.
                change.changed.reserve(newCount - keptCount + changedIDs.size());
                const qsizetype listed = change.changed.size();
                change.changed.resize(listed + newCount - keptCount);
                QUuid *ids = change.changed.data() + listed;
                const T *added = m_items.constData() + keptCount;
                for (qsizetype i = 0; i < newCount - keptCount; ++i)
                    ids[i] = added[i].id;
                endInsertRows();
            } else {
                m_items.reserve(newCount);
                m_slots.reserve(newCount);
                for (qsizetype k = 0; k < newCount;) {
                    if (sourceRow[k] >= 0) {
                        ++k;
                        continue;
                    }
                    qsizetype end = k;
                    while (end + 1 < newCount && sourceRow[end + 1] < 0)
                        ++end;
                    beginInsertRows({}, int(k), int(end));
                    for (qsizetype i = k; i <= end; ++i) {
                        change.changed.append(next.at(i).id);
                        if constexpr (Next::inPlace)
                            m_items.insert(i, next.take(i));
                        else
                            m_items.insert(i, next.at(i));
                        m_slots.insert(i, -1);
                    }
                    endInsertRows();
                    k = end + 1;
                }
            }
        }
        change.changed.append(changedIDs);

        // 5. The new contents and their slots.
        const bool sameRows = !anyRemoved && !moved && newCount == oldCount;
        if constexpr (!Next::inPlace)
            m_items = std::move(next.list);
        change.reordered = moved || m_replaceAll;
        assignSlots();
        change.reordered = change.reordered || m_replaceAll;
        // Records only changed in place keep their rows, and the index by id stays right. After
        // removals and records added at the end (a pull), the kept entries only move up.
        if (!sameRows && !indexed) {
            if (uniqueIDs && !moved && onlyAtTheEnd)
                updateIndex(change.removed, oldRowNow, keptCount);
            else
                rebuildIndex();
        }
        for (qsizetype i = 0; i < changedRows.size();) {
            qsizetype end = i;
            while (end + 1 < changedRows.size() && changedRows[end + 1] == changedRows[end] + 1)
                ++end;
            emit dataChanged(index(int(changedRows[i])), index(int(changedRows[end])));
            i = end + 1;
        }
        finish(std::move(change));
    }

    // Removes `count` elements of `list` from `first`. Elements that move by copying their bytes
    // move on whichever side of the range is shorter: a list drops its first elements without
    // moving the rest, so the removed ones are brought to the front, past the ones before them.
    // After a pull that removed records here and there in a long list, each removal then moves a
    // quarter of the list on average rather than half of it.
    template <typename U>
    static void eraseFrom(QList<U> &list, qsizetype first, qsizetype count)
    {
        if constexpr (QTypeInfo<U>::isRelocatable) {
            static_assert(alignof(U) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
            if (first > 0 && first < list.size() - first - count) {
                U *items = list.data();
                const auto aside = std::make_unique_for_overwrite<std::byte[]>(count * sizeof(U));
                std::memcpy(aside.get(), static_cast<void *>(items + first), count * sizeof(U));
                std::memmove(static_cast<void *>(items + count), static_cast<void *>(items), first * sizeof(U));
                std::memcpy(static_cast<void *>(items), aside.get(), count * sizeof(U));
                first = 0;
            }
        }
        list.remove(first, count);
    }

    static bool sameRecord(const T &before, const T &after)
    {
        if constexpr (comparesAllFields<T>) {
            if (before == after)
                return true;
        }
        // A record that cannot be encoded compares as empty, as the dirty tracker does.
        return encodeJSON(before).value_or(QByteArray()) == encodeJSON(after).value_or(QByteArray());
    }

    void replaceAt(qsizetype row, T record, bool compare = true)
    {
        if (compare && sameRecord(m_items[row], record))
            return;
        Change change;
        change.changed.append(record.id);
        change.previousOfChanged.append(std::move(m_items[row]));
        m_items[row] = std::move(record);
        m_upserts.insert(m_slots[row]);
        emit dataChanged(index(int(row)), index(int(row)));
        finish(std::move(change));
    }

    void finish(Change change)
    {
        emit recordsChanged();
        if (m_hook && !change.isEmpty())
            m_hook(change);
    }

    // Rows are read back in slot order: slotList must rise along the list. Rows that kept their
    // record keep their slot; new rows take fresh ones, and a new order renumbers everything.
    void assignSlots()
    {
        // Read through a const view: a pull walks every row, and each write access to a list
        // asks whether it must be copied first.
        const QList<qint64> &slotList = m_slots;
        bool ordered = true;
        qint64 last = 0;
        for (qsizetype i = 0; i < slotList.size(); ++i) {
            if (slotList[i] < 0) {
                // A new row between kept ones takes a slot only when it fits in order.
                continue;
            }
            if (slotList[i] <= last) {
                ordered = false;
                break;
            }
            last = slotList[i];
        }
        if (ordered) {
            // New rows at the end take fresh slots; new rows anywhere else need a renumbering.
            qsizetype firstNew = -1;
            for (qsizetype i = 0; i < slotList.size(); ++i) {
                if (slotList[i] < 0) {
                    firstNew = i;
                    break;
                }
            }
            bool onlyAtEnd = firstNew < 0
                || std::all_of(slotList.begin() + firstNew, slotList.end(), [](qint64 s) { return s < 0; });
            if (onlyAtEnd && firstNew == 0) {
                // Every row is new (a first pull): the collection is written whole, which is the same
                // as writing each row, without noting each one.
                for (qint64 &slot : m_slots)
                    slot = m_nextSlot++;
                m_upserts.clear();
                m_deletes.clear();
                m_replaceAll = true;
                return;
            }
            if (onlyAtEnd) {
                for (qsizetype i = std::max<qsizetype>(firstNew, 0); firstNew >= 0 && i < m_slots.size(); ++i) {
                    m_slots[i] = m_nextSlot++;
                    m_upserts.insert(m_slots[i]);
                }
                return;
            }
        }
        renumberSlots();
    }

    void renumberSlots()
    {
        for (qint64 &slot : m_slots)
            slot = m_nextSlot++;
        m_upserts.clear();
        m_deletes.clear();
        m_replaceAll = true;
    }

    // Above this many rows a pending write shares the model's lists instead of copying records.
    static constexpr qsizetype sharedListFrom = 1000;

    // Records encoded into one batch of a large write.
    static constexpr qsizetype encodedBatch = 2000;

    // The write of `rows`, its upserts encoded from `items` (under `slotList`): every one of them,
    // or those under the slots the rows list. A few are encoded at once; many as they are written,
    // a batch at a time (Write::moreUpserts).
    static LocalCacheDatabase::Write encodedWrite(
        const PendingRows &rows, const QList<T> &items, const QList<qint64> &slotList, bool every)
    {
        LocalCacheDatabase::Write write {rows.key, rows.replaceAll, rows.deletes, {}};
        const qsizetype count = every ? items.size() : rows.upserts.size();
        // The place in `items` of the n-th record to write.
        const auto rowAt
            = [every, &rows, &slotList](qsizetype n) { return every ? n : rowOfSlotIn(slotList, rows.upserts[n]); };
        if (count <= encodedBatch) {
            int unencodable = 0;
            write.upserts.reserve(count);
            for (qsizetype n = 0; n < count; ++n)
                encodeInto(write.upserts, items, slotList, rowAt(n), unencodable);
            if (unencodable > 0)
                warnUnencodable(rows.key, unencodable);
            return write;
        }
        write.moreUpserts = [rows, items, slotList, every, count, next = qsizetype(0), unencodable = 0](
                                QList<LocalCacheDatabase::Row> &batch) mutable {
            if (next >= count) {
                if (unencodable > 0)
                    warnUnencodable(rows.key, std::exchange(unencodable, 0));
                return false;
            }
            const qsizetype end = std::min(count, next + encodedBatch);
            batch.reserve(end - next);
            for (; next < end; ++next)
                encodeInto(batch, items, slotList,
                    every ? next : rowOfSlotIn(slotList, std::as_const(rows.upserts)[next]), unencodable);
            return true;
        };
        return write;
    }
    static void encodeInto(QList<LocalCacheDatabase::Row> &into, const QList<T> &items, const QList<qint64> &slotList,
        qsizetype row, int &unencodable)
    {
        if (row < 0)
            return;
        if (std::optional<QByteArray> json = storedJSON(items[row]))
            into.append({slotList[row], std::move(*json)});
        else
            ++unencodable; // its previous row, if any, stays as it was
    }

    static qsizetype rowOfSlotIn(const QList<qint64> &slotList, qint64 slot)
    {
        // Slots rise along the list.
        const auto found = std::lower_bound(slotList.begin(), slotList.end(), slot);
        return found != slotList.end() && *found == slot ? found - slotList.begin() : -1;
    }

    // Matches `next` against the rows, walking both in step and looking an id up in the index only
    // where they differ. False when the index does not match the rows (then nothing is decided).
    bool matchInStep(const QList<T> &next, QList<qsizetype> &source, QList<bool> &used) const
    {
        const QList<T> &old = m_items;
        qsizetype expected = 0; // the old row that follows the last one matched
        for (qsizetype k = 0; k < next.size(); ++k) {
            const QUuid &id = next[k].id;
            qsizetype row = -1;
            if (expected < old.size() && old[expected].id == id) {
                row = expected;
            } else if (const auto found = m_index.constFind(id); found != m_index.cend()) {
                row = *found;
                if (row >= old.size() || old[row].id != id)
                    return false;
            }
            if (row < 0 || used[row])
                continue; // new, or an id the new list holds twice: its second record is new
            source[k] = row;
            used[row] = true;
            expected = std::max(expected, row + 1);
        }
        return true;
    }

    // Matches `next` against the rows by a table of ids built here: the first unmatched row of an
    // id goes with the first record of that id, later rows of an id (rare) in their order.
    void matchByID(const QList<T> &next, QList<qsizetype> &source, QList<bool> &used) const
    {
        const QList<T> &old = m_items;
        const qsizetype oldCount = old.size();
        qsizetype prefix = 0;
        const qsizetype common = std::min(oldCount, next.size());
        while (prefix < common && old[prefix].id == next[prefix].id) {
            source[prefix] = prefix;
            used[prefix] = true;
            ++prefix;
        }
        if (prefix == oldCount && prefix == next.size())
            return;
        QHash<QUuid, qsizetype> firstRow;
        QHash<QUuid, QList<qsizetype>> laterRows;
        firstRow.reserve(oldCount - prefix);
        for (qsizetype j = prefix; j < oldCount; ++j) {
            const QUuid &id = old[j].id;
            if (firstRow.contains(id))
                laterRows[id].append(j);
            else
                firstRow.insert(id, j);
        }
        for (qsizetype k = prefix; k < next.size(); ++k) {
            if (const auto found = firstRow.find(next[k].id); found != firstRow.end()) {
                source[k] = *found;
                firstRow.erase(found);
            } else if (const auto later = laterRows.find(next[k].id); later != laterRows.end() && !later->isEmpty()) {
                source[k] = later->takeFirst();
            } else {
                continue;
            }
            used[source[k]] = true;
        }
    }

    // The index after `removed` went (`oldRowNow`: each old row's new place, empty when none went)
    // and the rows from `firstNew` on were added. Entries are never erased while walking the table:
    // an erase may move a later entry into a place already walked.
    void updateIndex(const QList<QUuid> &removed, const QList<qsizetype> &oldRowNow, qsizetype firstNew)
    {
        for (const QUuid &id : removed)
            m_index.remove(id);
        if (!oldRowNow.isEmpty()) {
            for (auto it = m_index.begin(); it != m_index.end(); ++it)
                *it = oldRowNow[*it];
        }
        const QList<T> &items = m_items;
        // A first pull adds hundreds of thousands at once: room for them all (and some), rather
        // than growing the table step by step. (Only where it must grow: a reserve rehashes.)
        if (items.size() - firstNew > 1000 && m_index.capacity() < items.size())
            m_index.reserve(items.size() + items.size() / 8);
        for (qsizetype i = firstNew; i < items.size(); ++i) {
            if (!m_index.contains(items[i].id))
                m_index.insert(items[i].id, i); // of duplicates, the first in order is found
        }
    }

    void rebuildIndex()
    {
        // Read through a const view: the list may share its records with the caller's copy (a
        // pull's list), and reading must not copy every record.
        m_index = rowsById(std::as_const(m_items));
    }
    void reindexFrom(qsizetype row)
    {
        if (row == m_items.size() - 1 && !m_index.contains(m_items.at(row).id)) {
            m_index.insert(m_items.at(row).id, row);
            return;
        }
        rebuildIndex();
    }

    QList<T> m_items;
    QList<qint64> m_slots;
    QHash<QUuid, qsizetype> m_index;
    qint64 m_nextSlot = 1;
    QSet<qint64> m_upserts;
    QSet<qint64> m_deletes;
    bool m_replaceAll = false;
    QString m_storedKey; // the collection key the stored rows belong to; empty: none yet
    quint64 m_loads = 0; // loads and clears so far: slots taken before another load mean nothing
    Hook m_hook;
};
