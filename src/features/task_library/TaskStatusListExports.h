#pragma once

#include "app/export/PDFTableExporter.h"
#include "model/HourSource.h"
#include "model/MaintenanceTask.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The files of the task status list: plain CSV, Excel-compatible CSV and the rows of the PDF
// table, built from the rows the sheet shows, in its order.
namespace TaskStatusListExports {

using Hours = std::function<double(HourSource)>;

QString csvText(const QList<MaintenanceTask> &tasks, const Hours &hours);
// Starts with the byte-order mark; cells that a spreadsheet would run as formulas are neutralised.
QString excelText(const QList<MaintenanceTask> &tasks, const Hours &hours);

QList<PDFTableExporter::Column> pdfColumns();
QStringList pdfRow(const MaintenanceTask &task, const Hours &hours);
// "<sheet title> — <vessel name>".
QString pdfTitle(const QString &sheetTitle, const QString &vesselName);

} // namespace TaskStatusListExports
