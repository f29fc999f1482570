#pragma once

#include "app/export/PDFTableExporter.h"
#include "model/EquipmentItem.h"
#include "model/ServiceLog.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

// The texts of the service history's table and its three exports, built from records alone so
// they read the same on screen, in tests and in the benchmark.
namespace HistoryExport {

// Equipment by id, for the equipment texts.
using EquipmentIndex = QHash<QUuid, EquipmentItem>;
EquipmentIndex indexEquipment(const QList<EquipmentItem> &items);

// "—" without equipment or for an id no item has; else the non-empty of component, make and
// model joined by " — ".
QString equipmentLabel(const std::optional<QUuid> &equipmentID, const EquipmentIndex &equipment);
// The non-empty of component and make joined by " — ".
QString equipmentPickerLabel(const EquipmentItem &item);
// "Filter ×2; Oil ×1.50": each part's name and quantity, a whole quantity without decimals.
QString partsUsedText(const ServiceLog &log);
// The total (parts and own cost) as every screen and page shows money ("$1,250.00") when above
// 0, "—" otherwise.
QString costCell(const ServiceLog &log);
// The sum of the records' totals (parts included), "$0.00" for none.
QString totalCostText(double total);

// The CSV header and the nine texts of one record.
QStringList csvHeader();
QStringList csvCells(const ServiceLog &log, const EquipmentIndex &equipment);
// Plain CSV: an unquoted header, quoted cells, lines joined by "\n" with no final line end.
QString csv(const QList<ServiceLog> &logs, const EquipmentIndex &equipment);
// Excel CSV: byte-order mark, quoted header, cells that could run as formulas neutralised.
QString excelCsv(const QList<ServiceLog> &logs, const EquipmentIndex &equipment);

QList<PDFTableExporter::Column> pdfColumns();
QStringList pdfCells(const ServiceLog &log, const EquipmentIndex &equipment);
QString pdfSubtitle(qsizetype rowCount);

// "<vessel> Service History<suffix>", "Vessel" standing in for no vessel.
QString proposedName(const QString &vesselName, const QString &suffix);

} // namespace HistoryExport
