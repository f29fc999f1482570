#pragma once

#include "app/export/PDFTableExporter.h"
#include "features/reports/ReportCatalog.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUuid>

#include <functional>
#include <optional>

class AppViewModel;

namespace reports {

struct ReportsState;

// One export as the centre hands it to the writer: the report, the file kind, the vessel it was
// resolved to and the name for PDF titles, the one date formatting of its pages (medium date, no
// time, the user's locale) and of its files (ISO 8601), and the centre's filters and view model to
// select records from.
struct ReportRequest {
    ReportType report = ReportType::maintenanceTasks;
    ExportFormat format = ExportFormat::csv;
    std::optional<QUuid> vesselID; // resolved: the centre's, the application's, else the first vessel's
    QString vesselName; // PDF titles only, never a CSV cell
    QDateTime exportDate;
    QLocale locale;
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    const ReportsState *state = nullptr;
    const AppViewModel *vm = nullptr;

    // Every date a report's page writes goes through this.
    QString formatDate(const QDateTime &date) const;
    // Empty text for an absent date; PDFs use "—" themselves.
    QString formatDate(const std::optional<QDateTime> &date) const;
    // Every date a CSV file writes: the day in the request's zone as ISO 8601 ("2026-12-29"),
    // which a spreadsheet reads as a date in any region; empty text for an absent date.
    QString fileDate(const std::optional<QDateTime> &date) const;
};

// A report built from the view model on the GUI thread and ready to be written: it holds its own
// copy of everything it writes, so it can run on a worker thread. It returns the reason when the
// file could not be written, none when it was written whole (atomically, replacing any old file).
using ReportWriter = std::function<std::optional<QString>(const QString &destination)>;

// A quoted CSV cell: the text in double quotes with every inner double quote doubled; commas and
// line breaks stay inside.
QString csvField(const QString &text);
// A record line: every cell quoted, joined by commas.
QString csvLine(const QStringList &cells);
// Joins the lines with a line feed (none after the last) and writes them as UTF-8 without a
// byte-order mark.
ReportWriter csvWriter(QStringList lines);
// A landscape table without logo through the shared table writer.
ReportWriter pdfTableWriter(QString title, QString subtitle, QList<PDFTableExporter::Column> columns,
    QList<QStringList> rows);
// A writer that fails with `reason` (a report that cannot be made from what is on this device).
ReportWriter failingWriter(QString reason);

// The outputs of each family of reports: what the writer dispatches to once it has resolved the
// vessel. Each returns the writer for `request.report` in `request.format`.
ReportWriter maintenanceFamilyReport(const ReportRequest &request); // tasks, service history, squawks,
                                                                    // warranty, equipment, documents,
                                                                    // vessel summary, placeholders
ReportWriter logsFamilyReport(const ReportRequest &request); // ship's log, ISM, MARPOL, GMDSS, fuel,
                                                             // contacts, voyage plans, subscriptions
ReportWriter crewFamilyReport(const ReportRequest &request); // crew roster, advanced crew report
ReportWriter yardFamilyReport(const ReportRequest &request); // the yard reports

} // namespace reports
