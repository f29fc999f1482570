#pragma once

#include "app/export/PDFTableExporter.h"
#include "model/ShipsLogEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// One passage as a one-row landscape log table: the route in the title, the vessel and the day
// of export in the subtitle.
namespace ShipsLogEntryPDF {

QList<PDFTableExporter::Column> columns();
QStringList row(const ShipsLogEntry &entry);
QString title(const ShipsLogEntry &entry);
QString subtitle(const QString &vesselName, const QDateTime &now);
// "<vessel> Trip <medium date>.pdf", made safe as a file name.
QString proposedName(const ShipsLogEntry &entry, const QString &vesselName);

// Asks where to save, then writes the PDF on a worker thread; a failed write is shown.
void save(const ShipsLogEntry &entry, const QString &vesselName, QWidget *parent);

} // namespace ShipsLogEntryPDF
