#pragma once

#include "model/JsonWriter.h"
#include "store/LocalCacheDatabase.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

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

// One synchronised collection of the store: the records in their order plus what the local copy
// needs to write only what changed.
//
// assign() compares the new list with the old one the way the dirty tracker's contract asks
// (a record is changed when it is new or its JSON form differs from the old record with the same
// id), but encodes only the records that are not field-for-field equal to their old version. It
// also notes which stored rows to write or drop; takeWrite() hands them to the local copy. Records
// keep their slot while they are edited; a new order renumbers the collection and rewrites it.
template <typename T>
class SyncedCollection {
public:
    struct Change {
        QList<QUuid> changed; // new or with a different JSON form
        QList<QUuid> removed; // ids no record of the new list has
        QList<T> previousOfChanged; // the old version of each changed record that had one
    };

    const QList<T> &items() const { return m_items; }

    Change assign(QList<T> next)
    {
        Change change;
        const qsizetype oldCount = m_items.size();
        QList<qint64> slotOrder(next.size(), -1);

        // The usual edit keeps the order: walk both lists while the ids line up.
        qsizetype prefix = 0;
        const qsizetype common = std::min(oldCount, next.size());
        while (prefix < common && m_items[prefix].id == next[prefix].id) {
            compare(m_items[prefix], next[prefix], m_slots[prefix], change);
            slotOrder[prefix] = m_slots[prefix];
            ++prefix;
        }

        QList<bool> used(oldCount - prefix, false);
        if (prefix < oldCount || prefix < next.size()) {
            QHash<QUuid, QList<qsizetype>> byId;
            for (qsizetype j = prefix; j < oldCount; ++j)
                byId[m_items[j].id].append(j);
            for (qsizetype k = prefix; k < next.size(); ++k) {
                auto found = byId.find(next[k].id);
                if (found != byId.end() && !found->isEmpty()) {
                    const qsizetype j = found->takeFirst();
                    used[j - prefix] = true;
                    compare(m_items[j], next[k], m_slots[j], change);
                    slotOrder[k] = m_slots[j];
                } else {
                    change.changed.append(next[k].id);
                    slotOrder[k] = m_nextSlot++;
                    m_upserts.insert(slotOrder[k]);
                }
            }
            QSet<QUuid> remaining;
            bool anyRemoved = false;
            for (qsizetype j = prefix; j < oldCount; ++j) {
                if (!used[j - prefix]) {
                    anyRemoved = true;
                    m_deletes.insert(m_slots[j]);
                    m_upserts.remove(m_slots[j]);
                }
            }
            if (anyRemoved) {
                for (const T &record : next)
                    remaining.insert(record.id);
                QSet<QUuid> reported;
                for (qsizetype j = prefix; j < oldCount; ++j) {
                    const QUuid id = m_items[j].id;
                    if (!used[j - prefix] && !remaining.contains(id) && !reported.contains(id)) {
                        reported.insert(id);
                        change.removed.append(id);
                    }
                }
            }
            // Rows are read back in slot order: a new order needs new slotOrder throughout.
            for (qsizetype k = 1; k < slotOrder.size(); ++k) {
                if (slotOrder[k] <= slotOrder[k - 1]) {
                    renumber(slotOrder);
                    break;
                }
            }
        }
        m_items = std::move(next);
        m_slots = std::move(slotOrder);
        return change;
    }

    // Drops everything without noting any row to write (the collection of another user follows).
    void reset()
    {
        m_items.clear();
        m_slots.clear();
        m_upserts.clear();
        m_deletes.clear();
        m_replaceAll = false;
        m_storedKey.clear();
    }

    // Takes records just read from the local copy under `key`, with their slotOrder.
    void setStored(QList<T> items, QList<qint64> slotOrder, const QString &key)
    {
        reset();
        m_items = std::move(items);
        m_slots = std::move(slotOrder);
        m_nextSlot = m_slots.isEmpty() ? 1 : m_slots.last() + 1;
        m_storedKey = key;
    }

    // The rows to write so that the copy under `key` matches the records; nothing when it does.
    // Call markWritten() once the write has reached the copy.
    std::optional<LocalCacheDatabase::Write> pendingWrite(const QString &key, int *unencodable = nullptr) const
    {
        LocalCacheDatabase::Write write;
        write.key = key;
        write.replaceAll = m_replaceAll || key != m_storedKey;
        if (!write.replaceAll && m_upserts.isEmpty() && m_deletes.isEmpty())
            return std::nullopt;
        if (!write.replaceAll)
            write.deletes = QList<qint64>(m_deletes.begin(), m_deletes.end());
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (!write.replaceAll && !m_upserts.contains(m_slots[i]))
                continue;
            if (std::optional<QByteArray> json = storedJSON(m_items[i]))
                write.upserts.append({m_slots[i], std::move(*json)});
            else if (unencodable)
                ++*unencodable; // its previous row, if any, stays as it was
        }
        return write;
    }
    void markWritten(const QString &key)
    {
        m_upserts.clear();
        m_deletes.clear();
        m_replaceAll = false;
        m_storedKey = key;
    }
    bool hasPendingWrite(const QString &key) const
    {
        return m_replaceAll || key != m_storedKey || !m_upserts.isEmpty() || !m_deletes.isEmpty();
    }
    const QString &storedKey() const { return m_storedKey; }

private:
    void compare(const T &before, const T &after, qint64 slot, Change &change)
    {
        if constexpr (comparesAllFields<T>) {
            if (before == after)
                return;
        }
        // A record that cannot be encoded compares as empty, as the dirty tracker does.
        if (encodeJSON(before).value_or(QByteArray()) == encodeJSON(after).value_or(QByteArray()))
            return;
        change.changed.append(after.id);
        change.previousOfChanged.append(before);
        m_upserts.insert(slot);
    }

    void renumber(QList<qint64> &slotOrder)
    {
        for (qint64 &slot : slotOrder)
            slot = m_nextSlot++;
        m_upserts.clear();
        m_deletes.clear();
        m_replaceAll = true;
    }

    QList<T> m_items;
    QList<qint64> m_slots;
    qint64 m_nextSlot = 1;
    QSet<qint64> m_upserts;
    QSet<qint64> m_deletes;
    bool m_replaceAll = false;
    QString m_storedKey; // the collection key the stored rows belong to; empty: none yet
};
