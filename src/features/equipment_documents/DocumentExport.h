#pragma once

#include "app/export/PDFTableExporter.h"
#include "model/ShipDocument.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// The document register's three files, made from the documents the register shows, in its order.
namespace DocumentExport {

QString csvText(const QList<ShipDocument> &documents);
// The spreadsheet line: the csvRow fields guarded against formulas, commas in the notes kept.
QString excelRow(const ShipDocument &document);
QString excelText(const QList<ShipDocument> &documents);

QList<PDFTableExporter::Column> pdfColumns();
QList<QStringList> pdfRows(const QList<ShipDocument> &documents);
QString pdfTitle(const QString &vesselName);
QString pdfSubtitle(qsizetype count, const QDateTime &now, const QLocale &locale = QLocale());

QString csvFileName(const QString &vesselName);
QString excelFileName(const QString &vesselName);
QString pdfFileName(const QString &vesselName);

} // namespace DocumentExport
