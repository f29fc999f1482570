#pragma once

#include "model/AccountMember.h"

#include <QAbstractListModel>

// The member cards of the team sheet, in the order shown (TeamRules::shownMembers). The store
// replaces its member list as a whole; this model works out which rows went, came or changed, so
// the view redraws only those.
class TeamMembersModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { MemberRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const AccountMember &at(int row) const { return m_rows.at(row); }
    // Takes the store's members (in its order).
    void setMembers(const QList<AccountMember> &members);

private:
    QList<AccountMember> m_rows;
};
