#pragma once

#include "app/widgets/RecordColumns.h"
#include "model/ShipsLogEntry.h"
#include "store/RecordListModel.h"

#include <QSortFilterProxyModel>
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

private:
    RecordListModel<ShipsLogEntry> &m_log;
};

// The whole log newest first; passages of the same moment keep their stored order. Kept apart from
// the filter so that a new search or vessel only filters the sorted rows instead of sorting again.
class ShipsLogNewestFirst : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ShipsLogNewestFirst(ShipsLogColumns &columns, QObject *parent = nullptr);

    int columnsRow(int row) const { return mapToSource(index(row, 0)).row(); }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    ShipsLogColumns &m_columns;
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
    static bool matches(const ShipsLogEntry &entry, const QString &search);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    ShipsLogColumns &m_columns;
    ShipsLogNewestFirst m_newestFirst;
    std::optional<QUuid> m_vessel;
    QString m_search;
};

// The figures of the totals bar over the shown passages.
struct ShipsLogTotals {
    int passages = 0;
    double distance = 0; // nautical miles, over passages that have one
    double fuelGallons = 0; // gallons, over passages that have a figure

    static ShipsLogTotals of(const ShipsLogFilter &shown);
    // "%.0f nm" / "%.0f gal" when above 0, else "—".
    QString distanceText() const;
    QString fuelText() const;
};
