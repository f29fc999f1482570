#include "features/marpol_gmdss/MarpolLog.h"

#include "model/Formatting.h"
#include "model/RawEnum.h"

using namespace Qt::Literals::StringLiterals;

MarpolFilter::MarpolFilter(RecordListModel<MarpolRecord> &records, QObject *parent)
    : QSortFilterProxyModel(parent), m_records(records),
      m_dates(records, [&records](int row) { return records.at(row).date.toMSecsSinceEpoch(); }, this)
{
    setSourceModel(&records);
    setDynamicSortFilter(true);
    sort(0, Qt::AscendingOrder);
}

void MarpolFilter::setVessel(std::optional<QUuid> vesselID)
{
    if (vesselID == m_vessel)
        return;
    m_vessel = vesselID;
    // Re-mapped whole: a filter change moves rows all over a long list, and announcing each
    // range one by one costs far more than laying the list out again.
    invalidate();
}

void MarpolFilter::setType(std::optional<MarpolRecordType> type)
{
    if (type == m_type)
        return;
    m_type = type;
    // Re-mapped whole: a filter change moves rows all over a long list, and announcing each
    // range one by one costs far more than laying the list out again.
    invalidate();
}

const MarpolRecord &MarpolFilter::recordAt(int row) const
{
    return m_records.at(mapToSource(index(row, 0)).row());
}

QList<MarpolRecord> MarpolFilter::records() const
{
    QList<MarpolRecord> shown;
    shown.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        shown.append(recordAt(row));
    return shown;
}

bool MarpolFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (!m_vessel)
        return false;
    const MarpolRecord &record = m_records.at(sourceRow);
    return record.vesselID == *m_vessel && (!m_type || record.recordType == *m_type);
}

bool MarpolFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return m_dates.key(left.row()) > m_dates.key(right.row());
}

namespace MarpolLog {

namespace {
QString orDash(const QString &text)
{
    return text.isEmpty() ? u"—"_s : text;
}
} // namespace

QString typeSymbol(MarpolRecordType type)
{
    switch (type) {
    case MarpolRecordType::oilRecordBook:
        return u"drop.fill"_s;
    case MarpolRecordType::garbageRecordBook:
        return u"trash.fill"_s;
    case MarpolRecordType::portReceptionReceipt:
        break;
    }
    return u"doc.text.fill"_s;
}

QString csv(const QList<MarpolRecord> &records)
{
    QStringList lines {u"Date,Type,Category,Quantity,Disposal Method,Port,Receipt #,Signed By,Notes"_s};
    for (const MarpolRecord &r : records) {
        lines << Formatting::csvLine({Formatting::mediumDate(r.date), rawValue(r.recordType), r.operationCategory,
            r.quantity, rawValue(r.disposalMethod), r.port, r.receiptNumber, r.signedBy, r.notes});
    }
    return lines.join(u'\n');
}

QStringList pdfRow(const MarpolRecord &r)
{
    return {Formatting::mediumDate(r.date), rawValue(r.recordType), r.displayCategory(), orDash(r.quantity),
        rawValue(r.disposalMethod), orDash(r.port), orDash(r.receiptNumber), orDash(r.signedBy)};
}

QList<PDFTableExporter::Column> pdfColumns()
{
    return {{u"Date"_s, 75}, {u"Type"_s, 100}, {u"Category"_s, 110}, {u"Qty"_s, 55}, {u"Disposal Method"_s, 130},
        {u"Port"_s, 85}, {u"Receipt #"_s, 70}, {u"Signed By"_s, 75}};
}

QString countText(qsizetype count)
{
    return QString::number(count) + (count == 1 ? u" entry"_s : u" entries"_s);
}

} // namespace MarpolLog
