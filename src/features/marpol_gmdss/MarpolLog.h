#pragma once

#include "app/export/PDFTableExporter.h"
#include "app/widgets/SortKeyCache.h"
#include "model/MarpolRecord.h"
#include "store/RecordListModel.h"

#include <QSortFilterProxyModel>
#include <QUuid>

#include <optional>

// The entries the MARPOL screen shows: the selected vessel's, of one record type or all, newest
// first (entries of one moment keep their stored order). No vessel shows nothing.
class MarpolFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit MarpolFilter(RecordListModel<MarpolRecord> &records, QObject *parent = nullptr);

    void setVessel(std::optional<QUuid> vesselID);
    void setType(std::optional<MarpolRecordType> type);
    std::optional<MarpolRecordType> type() const { return m_type; }

    const MarpolRecord &recordAt(int row) const;
    QList<MarpolRecord> records() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    RecordListModel<MarpolRecord> &m_records;
    SortKeyCache m_dates;
    std::optional<QUuid> m_vessel;
    std::optional<MarpolRecordType> m_type;
};

// The MARPOL log's exports: the CSV of the shown entries and the rows of both PDFs.
namespace MarpolLog {
QString typeSymbol(MarpolRecordType type);
QString csv(const QList<MarpolRecord> &records);
QStringList pdfRow(const MarpolRecord &record);
QList<PDFTableExporter::Column> pdfColumns();
// "3 entries", "1 entry".
QString countText(qsizetype count);
} // namespace MarpolLog
