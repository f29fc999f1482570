#include "features/crew/CrewListModel.h"

#include "features/crew/CrewRules.h"
#include "store/AppViewModel.h"

CrewListModel::CrewListModel(AppViewModel &vm, QObject *parent) : QAbstractListModel(parent), m_vm(vm)
{
    connect(&vm.collection<CrewMember>(), &RecordListModelBase::recordsChanged, this, [this] { refresh(); });
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, [this] { refresh(); });
    m_members = CrewRules::visibleCrew(vm.crewMembers(), vm.selectedVesselID(), m_activeOnly, m_search);
}

int CrewListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_members.size());
}

QVariant CrewListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_members.size())
        return {};
    const CrewMember &member = m_members.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return member.fullName();
    case IdRole: return member.id;
    default: return {};
    }
}

int CrewListModel::rowOf(const QUuid &id) const
{
    for (int row = 0; row < m_members.size(); ++row) {
        if (m_members.at(row).id == id)
            return row;
    }
    return -1;
}

void CrewListModel::setActiveOnly(bool activeOnly)
{
    if (m_activeOnly == activeOnly)
        return;
    m_activeOnly = activeOnly;
    refresh();
}

void CrewListModel::setSearch(const QString &search)
{
    if (m_search == search)
        return;
    m_search = search;
    refresh();
}

void CrewListModel::refresh()
{
    QList<CrewMember> next = CrewRules::visibleCrew(m_vm.crewMembers(), m_vm.selectedVesselID(), m_activeOnly, m_search);
    bool sameRows = next.size() == m_members.size();
    for (qsizetype row = 0; sameRows && row < next.size(); ++row)
        sameRows = next.at(row).id == m_members.at(row).id;
    if (sameRows) {
        // The same members in the same order: only the rows whose record changed are redrawn.
        for (int row = 0; row < next.size(); ++row) {
            if (next.at(row) != m_members.at(row)) {
                m_members[row] = next.at(row);
                emit dataChanged(index(row), index(row));
            }
        }
    } else {
        beginResetModel();
        m_members = std::move(next);
        endResetModel();
    }
    emit listChanged();
}
