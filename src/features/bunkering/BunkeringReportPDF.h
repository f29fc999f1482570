#pragma once

#include "features/bunkering/BunkeringModels.h"
#include "model/BunkeringRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

// The fuel bunkering report: an A4 landscape table of the records under a title band that every
// page repeats, then a summary box and a footer. The totals are printed as given (the cost one
// figure per currency). Each column is as wide as its texts need while the page has room (the
// table writer's widths); then names are cut with "…", while dates, amounts and invoice numbers
// wrap onto more lines of their row. Empty bytes when the PDF could not be made.
namespace BunkeringReportPDF {

QByteArray draw(const QList<BunkeringRecord> &records, const BunkeringTotals &totals, const QDateTime &renderedAt);
inline QByteArray draw(const QList<BunkeringRecord> &records, const QDateTime &renderedAt)
{
    return draw(records, BunkeringTotals::of(records), renderedAt);
}

// Where the rows, the summary box and the pages fall for `count` records: the top of each row
// with its page (from 0), and the summary's page and top.
struct Layout {
    QList<QPair<int, double>> rows;
    int summaryPage = 0;
    double summaryTop = 0;
    int pages = 1;
    bool summaryPageHasHeader = true;
};
Layout layout(qsizetype count);
// The same for rows `rowLines[i]` lines high (a one-line row is 20 points, each further line 9):
// a row starts a new page where it would end below the last one-line row of the page.
Layout layout(const QList<int> &rowLines);

} // namespace BunkeringReportPDF
