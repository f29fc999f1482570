#pragma once

#include "model/CrewMember.h"

#include <QAbstractListModel>
#include <QUuid>

#include <optional>

class AppViewModel;

// The crew list of the crew screen: the selected vessel's members passing the active filter and
// the search, in role order. It follows the store's crew collection; an edit that keeps the list's
// order changes only the rows it touched.
class CrewListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit CrewListModel(AppViewModel &vm, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const CrewMember &memberAt(int row) const { return m_members.at(row); }
    const QList<CrewMember> &members() const { return m_members; }
    int rowOf(const QUuid &id) const;

    bool activeOnly() const { return m_activeOnly; }
    void setActiveOnly(bool activeOnly);
    QString search() const { return m_search; }
    void setSearch(const QString &search);

    // Works the list out again (the crew, the vessel or the clock changed).
    void refresh();

signals:
    void listChanged();

private:
    AppViewModel &m_vm;
    QList<CrewMember> m_members;
    bool m_activeOnly = true;
    QString m_search;
};
