#pragma once

#include "app/widgets/ExportDateRange.h"
#include "model/BunkeringRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

// The register's reports: the CSV of fuel bunkerings and the paginated PDF, over the records the
// register shows narrowed by the export sheet's date range and fuel type.
namespace BunkeringExport {

enum class Format { csv, pdf };

// The records of `shown` (in their order) dated within the range, both ends included, and of the
// fuel type whose raw text is `fuel` when one is given.
QList<BunkeringRecord> subset(const QList<BunkeringRecord> &shown, const ExportDateRange &range,
    const std::optional<QString> &fuel);

// The CSV report: the header, one line per record, a blank line and the summary (the cost one
// line per currency). Every line ends with a line feed.
QString csv(const QList<BunkeringRecord> &records);

// "BunkeringReport_<yyyyMMdd_HHmmss>.csv" / ".pdf" at `at`.
QString fileName(Format format, const QDateTime &at);

// Builds the report now, then asks where to save it; a failed write is shown. A PDF that could
// not be drawn writes nothing and says so.
void save(Format format, const QList<BunkeringRecord> &records, QWidget *parent);

} // namespace BunkeringExport
