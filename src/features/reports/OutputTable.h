#pragma once

#include "app/export/PDFTableExporter.h"
#include "features/reports/ReportOutput.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace reports {

// A table report as the shared table writer prints it: what the PDF layout functions of every
// family produce, so their titles, columns and rows can be checked without writing a file.
struct OutputTable {
    QString title;
    QString subtitle;
    QList<PDFTableExporter::Column> columns;
    QList<QStringList> rows;

    // Landscape, no logo, through the table writer. A table that is not needed afterwards hands
    // its rows over instead of copying them.
    ReportWriter writer() const & { return pdfTableWriter(title, subtitle, columns, rows); }
    ReportWriter writer() &&
    {
        return pdfTableWriter(std::move(title), std::move(subtitle), std::move(columns), std::move(rows));
    }
};

} // namespace reports
