/*
 * Keeps a filtered copy of the store's crew for a list view. While a store operation runs, its
 * signals either patch single rows through takeInPlace() or mark a refresh as due; recordsChanged
 * then settles it with listChanged() alone or a full refresh(). The setters and a change of vessel
 * go straight to refresh(), which resets the model only if the ids or their order differ.
 * m_rowOfSource maps collection rows to list rows and has to be rebuilt together with m_members.
 */
#include "features/crew/CrewListModel.h"

#include "features/crew/CrewRules.h"
#include "store/AppViewModel.h"
#include "store/RecordListModel.h"

CrewListModel::CrewListModel(AppViewModel &vm, QObject *parent) : QAbstractListModel(parent), m_vm(vm)
{
    RecordListModel<CrewMember> &crew = vm.collection<CrewMember>();
    connect(&crew, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &first, const QModelIndex &last) {
        m_edited = true;
        // The loop stops at the first row that cannot be patched, since refresh() reads all
        // records again anyway.
        for (int row = first.row(); row <= last.row() && !m_refreshDue; ++row)
            m_refreshDue = !takeInPlace(row);
    });
    // Source row numbers may have shifted, so m_rowOfSource cannot be used again until refresh()
    // has rebuilt it.
    const auto reordered = [this] { m_refreshDue = true; };
    connect(&crew, &QAbstractItemModel::rowsInserted, this, reordered);
    connect(&crew, &QAbstractItemModel::rowsRemoved, this, reordered);
    connect(&crew, &QAbstractItemModel::rowsMoved, this, reordered);
    connect(&crew, &QAbstractItemModel::layoutChanged, this, reordered);
    connect(&crew, &QAbstractItemModel::modelReset, this, reordered);
    connect(&crew, &RecordListModelBase::recordsChanged, this, [this] {
        const bool inPlace = m_edited && !m_refreshDue;
        // Cleared before the signals go out, so a change made by a listener starts with fresh
        // flags.
        m_edited = m_refreshDue = false;
        if (inPlace)
            emit listChanged();
        else
            refresh();
    });
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, [this] { refresh(); });
    const QList<CrewMember> &all = vm.crewMembers();
    // Filled without model signals, as no view can be attached during construction.
    for (const qsizetype row : CrewRules::visibleCrewRows(all, vm.selectedVesselID(), m_activeOnly, m_search)) {
        m_rowOfSource.insert(row, int(m_members.size()));
        m_members.append(all.at(row));
    }
}

int CrewListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent gives 0.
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

bool CrewListModel::takeInPlace(qsizetype sourceRow)
{
    const CrewMember &member = m_vm.crewMembers().at(sourceRow);
    const bool listed = CrewRules::isListed(member, m_vm.selectedVesselID(), m_activeOnly, m_search);
    const int row = m_rowOfSource.value(sourceRow, -1);
    // An unlisted record that stays unlisted needs nothing (true); one that now passes the filters
    // needs a new row (false).
    if (row < 0)
        return !listed;
    // Within a role the list keeps the collection's order, which an edit in place leaves as it is.
    if (!listed || member.role != m_members.at(row).role)
        return false;
    if (member != m_members.at(row)) {
        m_members[row] = member;
        emit dataChanged(index(row), index(row));
    }
    return true;
}

void CrewListModel::refresh()
{
    const QList<CrewMember> &all = m_vm.crewMembers();
    const QList<qsizetype> rows = CrewRules::visibleCrewRows(all, m_vm.selectedVesselID(), m_activeOnly, m_search);
    QList<CrewMember> next;
    next.reserve(rows.size());
    m_rowOfSource.clear();
    for (const qsizetype row : rows) {
        m_rowOfSource.insert(row, int(next.size()));
        next.append(all.at(row));
    }
    bool sameRows = next.size() == m_members.size();
    // The comparison is by id and position, so an edited record in an unchanged place still counts
    // as the same row.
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
    // Sent even if no row changed: listeners may show things worked out from the whole collection,
    // as the view's certificate alerts are.
    emit listChanged();
}
