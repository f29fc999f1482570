#pragma once

#include "model/ShipsLogEntry.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QPainter;
class QPdfWriter;
class QWidget;

// The printable report of one passage: route and date, the voyage summary, the duty roster, the
// guest manifest and the notes, on US Letter pages. The first page is laid out as the log has
// always printed it; a roster, manifest or notes too long for it go on over further pages, each
// with the footer, and a long value wraps instead of running past the margin. Pages use fixed
// print colours whatever the desktop's appearance.
namespace TripReportPDF {

// "Trip <from> to <to> <yyyy-MM-dd>.pdf" (either port left out when empty, "Report" when both
// are), made safe as a file name.
QString fileName(const ShipsLogEntry &entry);

// Draws one report with `painter` (active on `writer`, 72 units to the inch) from the current
// page on, adding pages as it needs them; the caller starts a new page between reports.
void draw(QPdfWriter &writer, QPainter &painter, const ShipsLogEntry &entry, const QString &vesselName,
    const QDateTime &renderedAt);

// One report per passage, report after report, in one document; the vessel names go with them.
struct Report {
    ShipsLogEntry entry;
    QString vesselName;
};
QByteArray render(const QList<Report> &reports, const QDateTime &renderedAt = QDateTime::currentDateTime());

// Asks where to save one report and writes it on a worker thread; a failed write is shown.
void saveWithPanel(const ShipsLogEntry &entry, const QString &vesselName, QWidget *parent);

} // namespace TripReportPDF
