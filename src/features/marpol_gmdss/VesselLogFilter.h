#pragma once

#include "app/widgets/SortKeyCache.h"
#include "store/RecordListModel.h"

#include <QSortFilterProxyModel>
#include <QUuid>

#include <optional>

// The entries of a vessel's log that its screen shows, newest first (entries of one moment keep
// their stored order). No vessel shows nothing.
template <typename Record>
class VesselLogFilter : public QSortFilterProxyModel {
public:
    explicit VesselLogFilter(RecordListModel<Record> &records, QObject *parent = nullptr)
        : QSortFilterProxyModel(parent), m_records(records),
          m_dates(
              records, [&records](int row) { return records.at(row).date.toMSecsSinceEpoch(); }, this)
    {
        setSourceModel(&records);
        setDynamicSortFilter(true);
        sort(0, Qt::AscendingOrder);
    }

    void setVessel(std::optional<QUuid> vesselID)
    {
        if (vesselID == m_vessel)
            return;
        m_vessel = vesselID;
        refilter();
    }

    const Record &recordAt(int row) const { return m_records.at(mapToSource(index(row, 0)).row()); }

    QList<Record> records() const
    {
        QList<Record> shown;
        shown.reserve(rowCount());
        for (int row = 0; row < rowCount(); ++row)
            shown.append(recordAt(row));
        return shown;
    }

protected:
    // Maps the rows again, whole: a filter change moves rows all over a long list, and announcing
    // each range one by one costs far more than laying the list out again.
    void refilter() { invalidate(); }

    bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override
    {
        return m_vessel && m_records.at(sourceRow).vesselID == *m_vessel;
    }

    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        return m_dates.key(left.row()) > m_dates.key(right.row());
    }

    RecordListModel<Record> &m_records;

private:
    SortKeyCache m_dates;
    std::optional<QUuid> m_vessel;
};
