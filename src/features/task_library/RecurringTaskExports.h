#pragma once

#include "app/export/PDFTableExporter.h"
#include "model/HourSource.h"
#include "model/MaintenanceTask.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The files of the recurring-task summary: plain CSV, Excel-compatible CSV and the rows of the PDF
// table, built from the rows the sheet shows, in its order. Statuses are read at the meter
// readings `hours` gives at the moment of the call.
namespace RecurringTaskExports {

using Hours = std::function<double(HourSource)>;

// "Every 30d  ·  Every 250 eng hrs" as the sheet shows it.
QString intervalText(const MaintenanceTask &task);
// Its parts, "Every 30d" and "Every 250 eng hrs", each there when the task has that interval.
QStringList intervalParts(const MaintenanceTask &task);
// "Every 30d Every 250 eng hrs" as the PDF shows it.
QString pdfIntervalText(const MaintenanceTask &task);

QString csvText(const QList<MaintenanceTask> &tasks, const Hours &hours);
// Starts with the byte-order mark; cells that a spreadsheet would run as formulas are neutralised.
QString excelText(const QList<MaintenanceTask> &tasks, const Hours &hours);

QList<PDFTableExporter::Column> pdfColumns();
QStringList pdfRow(const MaintenanceTask &task, const Hours &hours);
QString pdfTitle(const QString &vesselName);

} // namespace RecurringTaskExports
