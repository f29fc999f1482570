#pragma once

#include "app/widgets/RecordColumns.h"
#include "model/ShipsLogEntry.h"
#include "store/RecordListModel.h"

#include <QSortFilterProxyModel>
#include <QStringMatcher>
#include <QUuid>

#include <functional>

#include <optional>

// The ship's log collection as a table: one row per passage, one column per cell text (the log's
// own columns unless others are given). Rows follow the collection one at a time; a changed
// passage repaints its whole row.
class ShipsLogColumns : public RecordColumns {
    Q_OBJECT
public:
    using Cells = std::function<QStringList(const ShipsLogEntry &)>;
    explicit ShipsLogColumns(RecordListModel<ShipsLogEntry> &log, QObject *parent = nullptr);
    ShipsLogColumns(RecordListModel<ShipsLogEntry> &log, QStringList titles, Cells cells, QObject *parent = nullptr);

    const ShipsLogEntry &entryAt(int sourceRow) const { return m_log.at(sourceRow); }

    // The sorts above ask for two indexes at every comparison: checked against the log itself
    // rather than through the model's virtual row and column counts.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;

private:
    RecordListModel<ShipsLogEntry> &m_log;
    int m_columnCount;
};

// The whole log newest first; passages of the same moment keep their stored order. Kept apart from
// the filter so that a new search or vessel only filters the sorted rows instead of sorting again.
class ShipsLogNewestFirst : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ShipsLogNewestFirst(ShipsLogColumns &columns, QObject *parent = nullptr);

    // The columns row shown at `row`. The filters above ask for every row on each pass, so the
    // whole order is read from the proxy's mapping once after it changes and kept as a list.
    int columnsRow(int row) const
    {
        if (m_orderStale)
            readOrder();
        return m_order.at(row);
    }

    // What the filter and the totals above read of every passage, by row of the columns: kept
    // beside the sort keys, so that a pass over the whole log reads these few figures, close
    // together, rather than each passage where it lies.
    struct Facts {
        QUuid vessel;
        double distance = 0; // nautical miles, 0 without a figure
        double fuelGallons = 0; // 0 without a figure
    };
    const Facts &factsAt(int columnsRow) const { return m_facts.at(columnsRow); }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    static qint64 sortKey(const ShipsLogEntry &entry);
    void readKeys(int first, int last);
    void readAllKeys();
    void readOrder() const;

    ShipsLogColumns &m_columns;
    // Each passage's instant as a number, by row of the columns: the sort compares these rather
    // than the dates themselves. Kept row for row with the columns.
    QList<qint64> m_keys;
    QList<Facts> m_facts; // row for row with the keys
    mutable QList<int> m_order;
    mutable bool m_orderStale = true;
};

// The passages the log shows: those of one vessel, newest first (passages of the same moment keep
// their stored order), narrowed by a search text found in the departure or arrival port, the notes
// or the captain, ignoring case. No vessel shows nothing; a search of one space filters.
class ShipsLogFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ShipsLogFilter(ShipsLogColumns &columns, QObject *parent = nullptr);

    void setVessel(std::optional<QUuid> vesselID);
    void setSearchText(const QString &text);
    const QString &searchText() const { return m_search; }

    const ShipsLogEntry &entryAt(int row) const;
    const ShipsLogNewestFirst::Facts &factsAt(int row) const;
    static bool matches(const ShipsLogEntry &entry, const QString &search);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool matchesSearch(const ShipsLogEntry &entry) const;

    ShipsLogColumns &m_columns;
    ShipsLogNewestFirst m_newestFirst;
    std::optional<QUuid> m_vessel;
    QString m_search;
    QStringMatcher m_searchMatcher; // m_search, ignoring case, prepared once for every row
};

// The figures of the totals bar over the shown passages.
struct ShipsLogTotals {
    int passages = 0;
    double distance = 0; // nautical miles, over passages that have one
    double fuelGallons = 0; // gallons, over passages that have a figure

    static ShipsLogTotals of(const ShipsLogFilter &shown);
    // Whole nautical miles and gallons in the user's locale ("1.235 nm") when above 0, else "—".
    QString distanceText() const;
    QString fuelText() const;
};
