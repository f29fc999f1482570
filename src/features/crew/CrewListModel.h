#pragma once

#include "model/CrewMember.h"

#include <QAbstractListModel>
#include <QHash>
#include <QUuid>

#include <optional>

class AppViewModel;

// The crew list of the crew screen: the selected vessel's members passing the active filter and
// the search, in role order. It follows the store's crew collection: a member edited in place that
// keeps its place (or stays off the list) is one changed row (or none), without the list being
// worked out again; anything else works it out again once the collection's operation has ended,
// and an edit that keeps the list's order changes only the rows it touched.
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
    // Takes the edited record of the collection's `sourceRow` into its row; false when the list
    // must be worked out again for it (it arrives, leaves or moves).
    bool takeInPlace(qsizetype sourceRow);

    AppViewModel &m_vm;
    QList<CrewMember> m_members;
    QHash<qsizetype, int> m_rowOfSource; // the list's row of each listed row of the collection
    bool m_edited = false; // rows of the collection changed in the running operation
    bool m_refreshDue = false; // ... in a way only working the list out again follows
    bool m_activeOnly = true;
    QString m_search;
};
