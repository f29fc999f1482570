/*
 * Turns a whole new member list into row-level removals, inserts and changes, matching members by
 * id. Views are told of each step through the model signals, and a reordering of surviving rows
 * falls back to a full reset.
 */
#include "features/team_admin/TeamMembersModel.h"

#include "features/team_admin/TeamRules.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

QVariant TeamMembersModel::data(const QModelIndex &index, int role) const
{
    // A valid index never has a negative row, so only the upper bound is tested.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const AccountMember &member = m_rows.at(index.row());
    if (role == Qt::DisplayRole)
        return TeamRules::memberLabel(member, u"Unnamed User"_s);
    if (role == MemberRole)
        return member.id;
    return {};
}

void TeamMembersModel::setMembers(const QList<AccountMember> &members)
{
    const QList<AccountMember> next = TeamRules::shownMembers(members);
    QSet<QUuid> nextIDs;
    for (const AccountMember &member : next)
        nextIDs.insert(member.id);

    // Rows that went, from the bottom up.
    for (qsizetype row = m_rows.size() - 1; row >= 0; --row) {
        if (!nextIDs.contains(m_rows.at(row).id)) {
            beginRemoveRows({}, int(row), int(row));
            m_rows.removeAt(row);
            endRemoveRows();
        }
    }
    // The rows that stay must keep their order for row-wise updates; otherwise start over.
    qsizetype kept = 0;
    // Counts the current rows found in the same order in `next`. Rows A, C against A, C, D give 2
    // and pass; against C, A they give 1 and force the reset.
    for (const AccountMember &member : next) {
        if (kept < m_rows.size() && m_rows.at(kept).id == member.id)
            ++kept;
    }
    if (kept != m_rows.size()) {
        beginResetModel();
        m_rows = next;
        endResetModel();
        return;
    }
    for (qsizetype row = 0; row < next.size(); ++row) {
        const AccountMember &member = next.at(row);
        if (row < m_rows.size() && m_rows.at(row).id == member.id) {
            if (!(m_rows.at(row) == member)) {
                m_rows[row] = member;
                emit dataChanged(index(int(row)), index(int(row)));
            }
            continue;
        }
        // The old rows are by now a subsequence of `next`, so a mismatch here means a new member.
        beginInsertRows({}, int(row), int(row));
        m_rows.insert(row, member);
        endInsertRows();
    }
}
