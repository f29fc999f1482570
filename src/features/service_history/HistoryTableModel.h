#pragma once

#include "features/service_history/HistoryExport.h"
#include "features/service_history/HistoryFilters.h"
#include "model/EquipmentItem.h"
#include "model/ServiceLog.h"
#include "store/RecordListModel.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QSortFilterProxyModel>
#include <QUuid>

#include <cmath>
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
    // The record's ServiceLog::sortableCost, kept by row: a cost sort compares these rather than
    // summing two records' parts at every comparison.
    double sortableCostAt(int row) const
    {
        keepKeys();
        double &cost = m_costs[row];
        if (std::isnan(cost))
            cost = m_logs.at(row).sortableCost();
        return cost;
    }
    // Whether the record of `left` was completed before that of `right`, as their QDateTimes
    // compare: a date sort asks it at every comparison, so times of a fixed zone or offset (all
    // that the cloud and the local copy give), which compare by their instants, are compared by
    // their milliseconds since the epoch, kept by row.
    bool completedBefore(int left, int right) const
    {
        const qint64 a = completedKey(left);
        const qint64 b = completedKey(right);
        if (a != unkept && b != unkept)
            return a < b;
        return m_logs.at(left).completedDate < m_logs.at(right).completedDate;
    }
    // The equipment by id, made when first asked for (the first paint of the equipment column).
    const HistoryExport::EquipmentIndex &equipmentIndex() const;

    // Without QAbstractTableModel's calls to rowCount and columnCount: a sort asks for two
    // indexes at every comparison.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void reindexEquipment();
    // Forgets the keys of the rows (and sizes the lists to the collection): each is read again
    // when a comparison first asks for it. A fleet's table is sorted away from the window, so
    // most of its rows are never asked for there, and reading them all up front held the
    // window's first show of the screen.
    void forgetKeys(int first, int last);
    // Makes room for the keys, none read yet, when a comparison first asks for one.
    void keepKeys() const
    {
        if (m_keysKept)
            return;
        m_keysKept = true;
        m_costs = QList<double>(m_logs.count(), std::numeric_limits<double>::quiet_NaN());
        m_completed = QList<qint64>(m_logs.count(), unread);
    }
    qint64 completedKey(int row) const
    {
        keepKeys();
        qint64 &key = m_completed[row];
        if (key == unread) {
            const QDateTime &date = m_logs.at(row).completedDate;
            key = date.isValid() && date.timeSpec() != Qt::LocalTime ? date.toMSecsSinceEpoch() : unkept;
        }
        return key;
    }

    RecordListModel<ServiceLog> &m_logs;
    RecordListModel<EquipmentItem> &m_equipment;
    mutable std::optional<HistoryExport::EquipmentIndex> m_equipmentIndex;
    static constexpr qint64 unkept = std::numeric_limits<qint64>::min();
    static constexpr qint64 unread = unkept + 1;
    // sortableCostAt, row for row; NaN until read (the cost is never NaN).
    mutable QList<double> m_costs;
    // completedDate's milliseconds since the epoch; unkept for local time or none, unread until read.
    mutable QList<qint64> m_completed;
    mutable bool m_keysKept = false; // the lists are empty until then
};

// The selected vessel's records through the applied filters, in the order of the clicked column.
// The history screen compares texts plainly (case-sensitive) and keeps records that sort equal
// newest first; an equipment item's history compares them as people read them (the locale's
// order, case ignored, numbers by value) and keeps equal ones in the collection's order.
class HistoryProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum class Ordering { plainNewestFirst, localeCollectionOrder };

    explicit HistoryProxyModel(ServiceLogTable &table, QObject *parent = nullptr);
    void setOrdering(Ordering ordering);
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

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
    // The selected vessel's records, whatever the filters: counted with the rows worked out away,
    // else once for each state of the table.
    int vesselRecordCount() const;

signals:
    // The rows worked out away are shown.
    void filtered();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // The rows of one vessel and set of filters worked out away, in the order of one column: each
    // record's place among the shown (-1: not shown), by table row, and the shown records' total.
    // It answers filterAcceptsRow and lessThan only until the table changes.
    struct Placement {
        int column = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
        QList<int> place;
        double totalCost = 0;
        std::optional<QUuid> vesselID;
        int vesselRecords = 0; // the vessel's records, shown or not
    };
    static Placement place(const QList<ServiceLog> &logs, const std::optional<QUuid> &vesselID,
        const HistoryFilterMatcher &matcher, int column, Qt::SortOrder order, Ordering ordering);
    void refilter();
    void placeAway();
    void setPlacement(std::shared_ptr<const Placement> placement);
    // -1 or 1 when the placement orders the two rows (as lessThan answers), else 0.
    int placedOrder(const QModelIndex &left, const QModelIndex &right) const;

    ServiceLogTable &m_table;
    std::shared_ptr<const Placement> m_placement;
    // What filterAcceptsRow and lessThan read at every row and comparison: the placement's places
    // (null without one), and whether they are of the column and order the rows are sorted in.
    const int *m_placed = nullptr;
    bool m_placedSort = false;
    quint64 m_tableChanges = 0; // changes of the table, so a placement of an older table is dropped
    quint64 m_requests = 0; // refilters asked for, so only the newest placement is shown
    bool m_awayPending = false;
    bool m_awayScheduled = false;
    mutable std::optional<std::pair<quint64, int>> m_countedVesselRecords; // at a number of table changes
    Ordering m_ordering = Ordering::plainNewestFirst;
    QCollator m_collator;
    std::optional<QUuid> m_vesselID;
    HistoryFilters m_filters;
    HistoryFilterMatcher m_matcher;
};
