#pragma once

#include "app/export/PDFTableExporter.h"
#include "features/reports/ReportOutput.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace reports {

// A table report as the shared table writer prints it: what the layout functions of the crew and
// yard reports produce, so their titles, columns and rows can be checked without writing a file.
struct OutputTable {
    QString title;
    QString subtitle;
    QList<PDFTableExporter::Column> columns;
    QList<QStringList> rows;

    // Landscape, no logo, through the table writer.
    ReportWriter writer() const { return pdfTableWriter(title, subtitle, columns, rows); }
};

} // namespace reports
