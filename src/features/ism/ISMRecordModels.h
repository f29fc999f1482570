#pragma once

#include "app/widgets/RecordColumns.h"
#include "app/widgets/SortKeyCache.h"
#include "model/ISMRecord.h"
#include "store/RecordListModel.h"

#include <QSortFilterProxyModel>
#include <QUuid>

#include <optional>

// The ISM log as a table of seven columns: Date, Check, Category, Status, Completed By, Next Due,
// Notes. Rows follow the collection one at a time.
class ISMRecordColumns : public RecordColumns {
    Q_OBJECT
public:
    enum Column { date, check, category, status, completedBy, nextDue, notes };
    // The record's pass state for a delegate's colours.
    static constexpr int PassedRole = Qt::UserRole + 40;
    static constexpr int IconRole = Qt::UserRole + 41;

    explicit ISMRecordColumns(RecordListModel<ISMRecord> &records, QObject *parent = nullptr);

    const ISMRecord &recordAt(int sourceRow) const { return m_records.at(sourceRow); }
    static QStringList titles();
    // The cell texts of one record, in column order.
    static QStringList cells(const ISMRecord &record);

private:
    RecordListModel<ISMRecord> &m_records;
};

// The records the log tabs show: the selected vessel's, newest completion first (records of one
// moment keep their stored order), narrowed by the search text and, on the Non-Conformities tab,
// to failed checks. No vessel shows nothing.
class ISMRecordFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ISMRecordFilter(ISMRecordColumns &columns, QObject *parent = nullptr);

    void setVessel(std::optional<QUuid> vesselID);
    void setSearchText(const QString &text);
    void setFailedOnly(bool failedOnly);
    const QString &searchText() const { return m_search; }
    bool failedOnly() const { return m_failedOnly; }

    const ISMRecord &recordAt(int row) const;
    QList<ISMRecord> records() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    ISMRecordColumns &m_columns;
    SortKeyCache m_dates;
    std::optional<QUuid> m_vessel;
    QString m_search;
    bool m_failedOnly = false;
};
