#pragma once

#include "app/export/PDFTableExporter.h"
#include "model/ISMRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The ISM log's history figures and exports over the listed records.
namespace ISMHistory {

// Percent of passed records; 100 for none.
double passRate(const QList<ISMRecord> &records);
// "%.0f%%".
QString passRateText(double rate);

struct Statistics {
    qsizetype total = 0;
    double passRate = 100;
    qsizetype nonConformities = 0;
    qsizetype drills = 0;
    qsizetype audits = 0;
};
Statistics statistics(const QList<ISMRecord> &records);
// The same over the `count` records `recordAt` gives in place (a screen's listed rows), none copied.
Statistics statistics(qsizetype count, const std::function<const ISMRecord &(qsizetype)> &recordAt);

// The CSV of the records, lines joined by line feeds. The Excel form begins with a byte-order
// mark and neutralises cells a spreadsheet would read as a formula.
QString csv(const QList<ISMRecord> &records, bool forExcel);
QStringList pdfRow(const ISMRecord &record);
// The seven columns, scaled to fit between the margins of a landscape page.
QList<PDFTableExporter::Column> pdfColumns();
QString pdfSubtitle(const QList<ISMRecord> &records);

} // namespace ISMHistory
