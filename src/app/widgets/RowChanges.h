#pragma once

#include <QAbstractItemModel>

// Connects `slot` of `receiver` to every change of `model`'s rows as a whole: rows inserted or
// removed, a reset and a new layout (a sort or filter). What a screen's counts and empty state
// follow; a change inside a row is not among them.
template <typename Receiver, typename Slot>
void onRowsChanged(const QAbstractItemModel *model, const Receiver *receiver, Slot slot)
{
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        QObject::connect(model, signal, receiver, slot);
    QObject::connect(model, &QAbstractItemModel::modelReset, receiver, slot);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, receiver, slot);
}
