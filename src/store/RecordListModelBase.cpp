#include "store/RecordListModelBase.h"

RecordListModelBase::RecordListModelBase(CollectionSpec spec, QObject *parent)
    : QAbstractListModel(parent), m_spec(std::move(spec))
{
}

int RecordListModelBase::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(count());
}

QHash<int, QByteArray> RecordListModelBase::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "recordId");
    names.insert(RecordRole, "record");
    return names;
}
