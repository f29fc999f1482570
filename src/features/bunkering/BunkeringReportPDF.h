#pragma once

#include "features/bunkering/BunkeringModels.h"
#include "model/BunkeringRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

// The fuel bunkering report: an A4 landscape table of the records under a title band that every
// page repeats, then a summary box and a footer. The totals are printed as given (the cost one
// figure per currency). Empty bytes when the PDF could not be made.
namespace BunkeringReportPDF {

QByteArray draw(const QList<BunkeringRecord> &records, const BunkeringTotals &totals, const QDateTime &renderedAt);
inline QByteArray draw(const QList<BunkeringRecord> &records, const QDateTime &renderedAt)
{
    return draw(records, BunkeringTotals::of(records), renderedAt);
}

// A cell text cut to what its column holds: at most width / 5.5 user-perceived characters
// (4 when that is under 5), the last of them "…" when cut.
QString fit(const QString &text, double columnWidth);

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

} // namespace BunkeringReportPDF
