#pragma once

#include "features/bunkering/BunkeringValues.h"
#include "model/BunkeringRecord.h"
#include "store/RecordListModel.h"

#include <QSortFilterProxyModel>
#include <QUuid>

#include <optional>

class RecordColumns;

// The register's columns, in order.
namespace BunkeringColumn {
enum : int { date, vessel, supplier, place, fuel, quantity, price, total, invoice, actions, count };
QStringList titles();
} // namespace BunkeringColumn

// The fuel purchases the register shows: those of one vessel, narrowed by fuel type and by a
// search text found in the vessel name, port, supplier or invoice number (ignoring case, the text
// as typed, blanks included), newest first or oldest first. Purchases of the same moment keep
// their stored order either way. No vessel shows nothing.
class BunkeringFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit BunkeringFilter(RecordListModel<BunkeringRecord> &records, QObject *parent = nullptr);

    void setVessel(std::optional<QUuid> vesselID);
    void setSearchText(const QString &text);
    const QString &searchText() const { return m_search; }
    std::optional<FuelType> fuel() const { return m_fuel; }
    void setFuel(std::optional<FuelType> fuel);
    // Picking the chosen type again clears the filter.
    void selectFuel(FuelType fuel);
    bool ascending() const { return m_ascending; }
    void setAscending(bool ascending);

    const BunkeringRecord &recordAt(int row) const;
    // Whether the record with that id is shown now.
    bool shows(const QUuid &id) const;
    // The shown records, in the shown order.
    QList<BunkeringRecord> shownRecords() const;

    static bool matches(const BunkeringRecord &record, const QString &search);

signals:
    void criteriaChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void refilter();

    RecordListModel<BunkeringRecord> &m_records;
    RecordColumns *m_columns;
    std::optional<QUuid> m_vessel;
    QString m_search;
    std::optional<FuelType> m_fuel;
    bool m_ascending = false;
};

// The figures of the totals strip and the reports' summaries over a list of records.
struct BunkeringTotals {
    int records = 0;
    double gallons = 0;
    BunkeringValues::CurrencyTotals cost;

    static BunkeringTotals of(const QList<BunkeringRecord> &records);
    void add(const BunkeringRecord &record);

    // The strip's texts: gallons with one decimal, the cost per currency with none ("USD 9,877").
    QString gallonsText() const;
    QString costText() const;
};
