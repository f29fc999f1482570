#pragma once

#include <QHash>
#include <QList>
#include <QUuid>

// The row of each id among `records`; of an id held twice, the first. How a collection indexes its
// records by id, and how a first pull's records are indexed before they are handed to one.
template <typename T>
QHash<QUuid, qsizetype> rowsById(const QList<T> &records)
{
    QHash<QUuid, qsizetype> rows;
    rows.reserve(records.size());
    for (qsizetype row = records.size() - 1; row >= 0; --row)
        rows.insert(records[row].id, row);
    return rows;
}
