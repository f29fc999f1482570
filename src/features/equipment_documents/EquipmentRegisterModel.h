#pragma once

#include "model/EquipmentItem.h"

#include <QList>
#include <QSortFilterProxyModel>
#include <QString>
#include <QUuid>

#include <optional>

template <typename T>
class RecordListModel;

// The equipment register's rows: the store's equipment collection narrowed to the selected
// vessel, the critical-only switch, one system and the search text, sorted by one column.
//
// Sorting is stable, so items with equal keys keep their stored order; keys compare in the plain
// text order (code points after canonical composition, capitals before small letters), the empty
// text first. The search is a case-insensitive containment in component, make, model, serial
// number and the system's name, the text used exactly as typed.
class EquipmentRegisterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum class SortColumn { component, make, model, serial, system };

    explicit EquipmentRegisterModel(RecordListModel<EquipmentItem> &items, QObject *parent = nullptr);

    void setVessel(std::optional<QUuid> vesselID);
    std::optional<QUuid> vessel() const { return m_vessel; }
    void setSearch(const QString &search);
    QString search() const { return m_search; }
    void setSystem(std::optional<EquipmentSystem> system);
    std::optional<EquipmentSystem> system() const { return m_system; }
    void setCriticalOnly(bool criticalOnly);
    bool criticalOnly() const { return m_criticalOnly; }
    // True while the search, a system or critical-only narrows the list.
    bool isFiltering() const;

    SortColumn sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_ascending; }
    // A tap on a column header: another column sorts by it ascending, the current one turns round.
    void toggleSort(SortColumn column);

    const EquipmentItem &itemAt(int row) const;
    // The row of an item; -1 when it is not shown.
    int rowOf(const QUuid &id) const;
    // The rows shown, in their order.
    QList<EquipmentItem> shownItems() const;
    // Every item of the vessel and the critical ones among them, whatever the filters.
    int vesselCount() const;
    int vesselCriticalCount() const;

    static bool matchesSearch(const EquipmentItem &item, const QString &search);
    // The key the column sorts by.
    static QString sortKey(const EquipmentItem &item, SortColumn column);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void refilter();
    void resort();

    RecordListModel<EquipmentItem> &m_items;
    std::optional<QUuid> m_vessel;
    QString m_search;
    std::optional<EquipmentSystem> m_system;
    bool m_criticalOnly = false;
    SortColumn m_sortColumn = SortColumn::system;
    bool m_ascending = true;
};

// The plain text order of sort keys: negative, zero or positive as `a` sorts before, with or after `b`.
int comparePlain(const QString &a, const QString &b);
