#pragma once

#include "features/reports/ReportOutput.h"

namespace reports {

// The vessel an export is for: the given one, else the application's selected vessel, else the
// first vessel of the list; none when there are no vessels.
std::optional<QUuid> resolveExportVessel(const std::optional<QUuid> &given, const AppViewModel &vm);

// Builds the report a confirmed export writes. Resolves the request's vessel (see
// resolveExportVessel), prints the one diagnostic line "📊 writeReport: report=<title> resolved
// vid=<first 8 hex digits>|STILL NIL", and hands over to the report's family. A CSV of a report
// without a CSV form is the one line "Report not available in CSV format for this type.".
// Runs on the GUI thread; the writer it returns may run on a worker.
ReportWriter writeReport(ReportRequest request);

// The status line after an export: "✅ Exported to <file name>" or "⚠️ <reason>".
QString exportStatusMessage(const QString &destination, const std::optional<QString> &error);

} // namespace reports
