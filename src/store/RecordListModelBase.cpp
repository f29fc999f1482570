/*
 * Implements the untyped half of the record list models: a flat list with two extra roles, whose
 * row count comes from the derived class.
 */
#include "store/RecordListModelBase.h"

#include <QDebug>

RecordListModelBase::RecordListModelBase(CollectionSpec spec, QObject *parent)
    : QAbstractListModel(parent), m_spec(std::move(spec))
{
}

int RecordListModelBase::rowCount(const QModelIndex &parent) const
{
    // Records have no children, so a valid parent yields 0 rows.
    return parent.isValid() ? 0 : int(count());
}

QHash<int, QByteArray> RecordListModelBase::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "recordId");
    names.insert(RecordRole, "record");
    return names;
}

void RecordListModelBase::warnUnencodable(const QString &key, int count)
{
    qWarning().noquote()
        << QStringLiteral("❌ %1: %2 record(s) could not be encoded; their stored rows are kept").arg(key).arg(count);
}
