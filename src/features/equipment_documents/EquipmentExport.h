#pragma once

#include "app/export/PDFTableExporter.h"
#include "model/EquipmentItem.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// The equipment register's three files, made from the items the register shows, in its order.
namespace EquipmentExport {

// The plain CSV: an unquoted header, then each item's csvRow; lines joined by "\n", none at the end.
QString csvText(const QList<EquipmentItem> &items);
// One line of the spreadsheet file: the nine fields quoted (and guarded against formulas), commas
// in the notes kept.
QString excelRow(const EquipmentItem &item);
// The spreadsheet file: a byte-order mark, the quoted header titles, then one excelRow per item.
QString excelText(const QList<EquipmentItem> &items);

QList<PDFTableExporter::Column> pdfColumns();
QList<QStringList> pdfRows(const QList<EquipmentItem> &items);
QString pdfTitle(const QString &vesselName);
// "Exported <date, time>  ·  3 items".
QString pdfSubtitle(qsizetype count, const QDateTime &now, const QLocale &locale = QLocale());

// The names the save panel proposes; `vesselName` is empty when no vessel is selected.
QString csvFileName(const QString &vesselName);
QString excelFileName(const QString &vesselName);
QString pdfFileName(const QString &vesselName);

} // namespace EquipmentExport
