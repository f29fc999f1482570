#pragma once

#include "cloud/rows/RowCoding.h"
#include "cloud/sync/SyncStore.h"
#include "model/JsonWriter.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <type_traits>

// How pulled rows and local work come together.
//
// The pulled rows are the account's truth for every record this device has no unpushed work on.
// A record that is still dirty (its push failed or was never made, or the user edited it while the
// run waited on the network) stays as this device holds it, in its pulled place or, when the
// server has no row for it yet, after the pulled records. A row whose record was deleted here and
// whose delete has not been confirmed stays out. Fields the row has no column for keep their local
// values (the conversions take the local record).
namespace SyncMerge {

inline QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toLower();
}

// The row conversion, given the local record of the same id when there is one; nothing when the
// row cannot become a record.
template <typename Record, typename Row>
std::optional<Record> convert(const Row &row, const Record *existing)
{
    if constexpr (requires { fromRow(row, existing); }) {
        auto record = fromRow(row, existing);
        if constexpr (std::is_same_v<decltype(record), std::optional<Record>>)
            return record;
        else
            return std::optional<Record>(std::move(record));
    } else {
        return std::optional<Record>(fromRow(row));
    }
}

template <typename Record, typename Row>
QList<Record> merge(
    const QList<Row> &rows, const QList<Record> &local, const QSet<QString> &dirty, const QSet<QString> &deleted)
{
    QHash<QString, qsizetype> localIndex;
    localIndex.reserve(local.size());
    for (qsizetype i = local.size() - 1; i >= 0; --i)
        localIndex.insert(idText(local[i].id), i); // of duplicates, the first in order is used

    QList<Record> result;
    result.reserve(rows.size() + dirty.size());
    QSet<QString> placed;
    for (const Row &row : rows) {
        const QString key = RowCoding::idKey(row.id);
        if (deleted.contains(key))
            continue;
        const auto found = localIndex.constFind(key);
        const Record *existing = found == localIndex.cend() ? nullptr : &local[*found];
        if (existing && dirty.contains(key)) {
            if (!placed.contains(key))
                result.append(*existing);
            placed.insert(key);
            continue;
        }
        if (std::optional<Record> record = convert<Record>(row, existing)) {
            placed.insert(key);
            result.append(std::move(*record));
        } else if (existing) {
            placed.insert(key);
            result.append(*existing); // unreadable row: keep what this device has
        }
    }
    for (const Record &record : local) {
        const QString key = idText(record.id);
        if (!placed.contains(key) && dirty.contains(key)) {
            placed.insert(key);
            result.append(record);
        }
    }
    return result;
}

// The merge against the store as it stands now: call right before applyPulled(), with no await
// between, so that an edit cannot slip in between the two.
template <typename Record, typename Row>
QList<Record> merge(const QList<Row> &rows, const SyncStore &store, const QString &table)
{
    return merge<Record, Row>(rows, store.read<Record>(), store.dirtyIDs(table), store.deletedIDs(table));
}

// Clears the dirty marks of the pushed records that the store still holds exactly as they were
// pushed. A record edited while its push was on the way keeps its mark and goes again next run.
template <typename Record>
void clearPushed(SyncStore &store, const QString &table, const QList<Record> &pushed)
{
    if (pushed.isEmpty())
        return;
    QHash<QUuid, const Record *> current;
    const QList<Record> now = store.read<Record>();
    for (const Record &record : now)
        current.insert(record.id, &record);
    QList<QUuid> clear;
    for (const Record &record : pushed) {
        const auto found = current.constFind(record.id);
        if (found == current.cend())
            continue; // deleted meanwhile: its deletion mark speaks for it
        if (encodeJSON(**found).value_or(QByteArray()) == encodeJSON(record).value_or(QByteArray()))
            clear.append(record.id);
    }
    store.clearDirty(table, clear);
}

} // namespace SyncMerge
