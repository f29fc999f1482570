#include "features/bunkering/BunkeringModels.h"

#include "app/widgets/RecordColumns.h"
#include "model/LocaleFormat.h"

using namespace Qt::Literals::StringLiterals;

QStringList BunkeringColumn::titles()
{
    return {u"Date"_s, u"Vessel"_s, u"Supplier"_s, u"Port / Location"_s, u"Fuel"_s, u"Qty (Gal)"_s, u"Price/Gal"_s,
        u"Total Cost"_s, u"Invoice"_s, QString()};
}

BunkeringFilter::BunkeringFilter(RecordListModel<BunkeringRecord> &records, QObject *parent)
    : QSortFilterProxyModel(parent), m_records(records)
{
    // The delegate paints each cell from the record; the columns only give the table its shape.
    m_columns = new RecordColumns(
        records, BunkeringColumn::titles(), [](int, int, int) { return QVariant(); }, this);
    setSourceModel(m_columns);
    setDynamicSortFilter(true);
    sort(0, Qt::AscendingOrder);
}

void BunkeringFilter::refilter()
{
    invalidate();
    emit criteriaChanged();
}

void BunkeringFilter::setVessel(std::optional<QUuid> vesselID)
{
    if (m_vessel == vesselID)
        return;
    m_vessel = vesselID;
    refilter();
}

void BunkeringFilter::setSearchText(const QString &text)
{
    if (m_search == text)
        return;
    m_search = text;
    refilter();
}

void BunkeringFilter::setFuel(std::optional<FuelType> fuel)
{
    if (m_fuel == fuel)
        return;
    m_fuel = fuel;
    refilter();
}

void BunkeringFilter::selectFuel(FuelType fuel)
{
    setFuel(m_fuel == fuel ? std::nullopt : std::optional(fuel));
}

void BunkeringFilter::setAscending(bool ascending)
{
    if (m_ascending == ascending)
        return;
    m_ascending = ascending;
    refilter();
}

const BunkeringRecord &BunkeringFilter::recordAt(int row) const
{
    return m_records.at(mapToSource(index(row, 0)).row());
}

bool BunkeringFilter::shows(const QUuid &id) const
{
    const qsizetype row = m_records.rowOf(id);
    return row >= 0 && mapFromSource(sourceModel()->index(int(row), 0)).isValid();
}

QList<BunkeringRecord> BunkeringFilter::shownRecords() const
{
    QList<BunkeringRecord> shown;
    shown.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        shown.append(recordAt(row));
    return shown;
}

bool BunkeringFilter::matches(const BunkeringRecord &record, const QString &search)
{
    if (search.isEmpty())
        return true;
    for (const QString *field : {&record.vesselName, &record.port, &record.supplierName, &record.invoiceNumber}) {
        if (field->contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool BunkeringFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (!m_vessel)
        return false;
    const BunkeringRecord &record = m_records.at(sourceRow);
    return record.vesselID == *m_vessel && (!m_fuel || record.fuelType == *m_fuel) && matches(record, m_search);
}

bool BunkeringFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QDateTime &a = m_records.at(left.row()).date;
    const QDateTime &b = m_records.at(right.row()).date;
    if (a != b)
        return m_ascending ? a < b : a > b;
    return left.row() < right.row();
}

BunkeringTotals BunkeringTotals::of(const QList<BunkeringRecord> &records)
{
    BunkeringTotals totals;
    for (const BunkeringRecord &record : records)
        totals.add(record);
    return totals;
}

void BunkeringTotals::add(const BunkeringRecord &record)
{
    ++records;
    gallons += record.quantityGallons;
    cost.add(record);
}

QString BunkeringTotals::gallonsText() const
{
    return LocaleFormat::number(gallons, 1);
}

QString BunkeringTotals::costText() const
{
    return cost.text();
}
