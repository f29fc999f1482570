#pragma once

#include "app/export/PDFTableExporter.h"
#include "features/marpol_gmdss/VesselLogFilter.h"
#include "model/MarpolRecord.h"

#include <optional>

// The entries the MARPOL screen shows: the selected vessel's, of one record type or all, newest
// first (entries of one moment keep their stored order). No vessel shows nothing.
class MarpolFilter : public VesselLogFilter<MarpolRecord> {
    Q_OBJECT
public:
    using VesselLogFilter::VesselLogFilter;

    void setType(std::optional<MarpolRecordType> type);
    std::optional<MarpolRecordType> type() const { return m_type; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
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
