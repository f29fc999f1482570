#pragma once

#include "features/service_history/HistoryExport.h"
#include "features/service_history/HistoryFilters.h"
#include "model/EquipmentItem.h"
#include "model/ServiceLog.h"
#include "store/RecordListModel.h"

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QCollator>
#include <QUuid>

#include <limits>
#include <memory>
#include <optional>

// The service records as a table of nine columns, row for row the store's collection: every
// change of the collection reaches the views as the same rows changed, inserted or removed.
class ServiceLogTable : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { date, task, equipment, category, type, hours, cost, completedBy, notes, columnCount_ };
    enum Role { LogRole = Qt::UserRole + 1, SecondaryRole };

    ServiceLogTable(
        RecordListModel<ServiceLog> &logs, RecordListModel<EquipmentItem> &equipment, QObject *parent = nullptr);

    const ServiceLog &logAt(int row) const { return m_logs.at(row); }
    const QList<ServiceLog> &logs() const { return m_logs.items(); }
    // The equipment by id, made when first asked for (the first paint of the equipment column).
    const HistoryExport::EquipmentIndex &equipmentIndex() const;

    // Without QAbstractTableModel's calls to rowCount and columnCount.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void reindexEquipment();

    RecordListModel<ServiceLog> &m_logs;
    RecordListModel<EquipmentItem> &m_equipment;
    mutable std::optional<HistoryExport::EquipmentIndex> m_equipmentIndex;
};

// The selected vessel's records through the applied filters, in the order of the clicked column.
// The history screen compares texts plainly (case-sensitive) and keeps records that sort equal
// newest first; an equipment item's history compares them as people read them (the locale's
// order, case ignored, numbers by value) and keeps equal ones in the collection's order.
//
// It keeps its rows itself, the table's row of each shown row and the shown row of each table
// row: the rows of a vessel and filters, worked out at once or away, are taken in one step
// whatever their number, and a record added, changed or removed finds its place by a binary
// search among the shown.
class HistoryProxyModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    enum class Ordering { plainNewestFirst, localeCollectionOrder };

    explicit HistoryProxyModel(ServiceLogTable &table, QObject *parent = nullptr);
    void setOrdering(Ordering ordering);
    // Sorts the shown rows at once by `column` (-1: the table's order).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    void setVesselID(const std::optional<QUuid> &vesselID);
    void setFilters(const HistoryFilters &filters);
    const HistoryFilters &filters() const { return m_filters; }

    // Tables of at least this many records are filtered and sorted on the worker pool: a change of
    // the vessel or the filters shows once the rows are worked out there, the window going on
    // meanwhile. Smaller ones change at once, in the same turn.
    static constexpr int filteredAwayFrom = 20'000;
    // For tests: the table size from which filters are worked out away (filteredAwayFrom unless
    // set); 0 goes back to that.
    static void setFilteredAwayFrom(int rows);
    // True while the vessel's or the filters' rows are worked out away; filtered() follows.
    bool isFiltering() const { return m_awayPending; }

    const ServiceLog &logAt(int row) const;
    // The rows shown, in their order.
    QList<ServiceLog> logs() const;
    // The sum of the shown records' totals (parts included).
    double totalCost() const;
    // The selected vessel's records, whatever the filters: counted with the rows worked out,
    // else once for each state of the table.
    int vesselRecordCount() const;
    // The same when it is known without a count on this thread: none while the rows of a table
    // worked out away are on their way, which bring it.
    std::optional<int> knownVesselRecordCount() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

signals:
    // The rows worked out away are shown.
    void filtered();

private:
    // The rows of one vessel and set of filters in the order of one column: the shown table rows
    // in their order, each table row's place among them (-1: not shown), the shown records' total.
    struct Placement {
        int column = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
        Ordering ordering = Ordering::plainNewestFirst;
        QList<int> rows;
        QList<int> place;
        double totalCost = 0;
        std::optional<QUuid> vesselID;
        int vesselRecords = 0; // the vessel's records, shown or not
    };
    static Placement place(const QList<ServiceLog> &logs, const std::optional<QUuid> &vesselID,
        const HistoryFilterMatcher &matcher, int column, Qt::SortOrder order, Ordering ordering);
    void refilter();
    void placeAway();
    void take(Placement placement);
    // Shows `rows` (table rows in their order) in one layout change, the persistent indexes
    // following their records.
    void showRows(QList<int> rows, std::optional<QList<int>> shownAt = std::nullopt);
    bool accepts(int tableRow) const;
    // Whether table row `a` is shown before `b`: by the sorted column, then as the table orders.
    bool shownBefore(int a, int b) const;
    // The shown row a table row goes to among the shown (itself left out).
    int placeFor(int tableRow) const;
    void insertShown(int tableRow);
    void removeShown(int shownRow);
    void renumber(int fromShownRow);
    void tableRowsInserted(int first, int last);
    void tableRowsAboutToBeRemoved(int first, int last);
    void tableRowsRemoved(int first, int last);
    void tableDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void tableReset();

    ServiceLogTable &m_table;
    QList<int> m_rows; // shown row -> table row
    QList<int> m_shownAt; // table row -> shown row, -1 when not shown
    mutable std::optional<double> m_totalCost; // of the shown rows, until they change
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    quint64 m_tableChanges = 0; // changes of the table, so rows of an older table are dropped
    quint64 m_requests = 0; // refilters asked for, so only the newest rows are shown
    bool m_awayPending = false;
    bool m_awayScheduled = false;
    mutable std::optional<std::pair<quint64, int>> m_countedVesselRecords; // at a number of table changes
    Ordering m_ordering = Ordering::plainNewestFirst;
    QCollator m_collator;
    std::optional<QUuid> m_vesselID;
    HistoryFilters m_filters;
    HistoryFilterMatcher m_matcher;
};
