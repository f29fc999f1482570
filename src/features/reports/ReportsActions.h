#pragma once

#include "features/reports/ReportCatalog.h"
#include "features/reports/ReportsState.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUuid>

#include <optional>

class AppViewModel;

// What the reports centre's own controls do to its state, apart from the widgets, so each rule is
// one function.
namespace reports {

// What an export is started with: the vessel it is for, the name for PDF titles and the file name
// the save panel proposes.
struct ExportPlan {
    std::optional<QUuid> vesselID; // the centre's vessel, else the first of the fleet
    QString vesselName; // the centre's vessel, else the vessel above, else "Fleet"
    QString proposedFileName; // "<vessel name> — <title>.csv|pdf", safe as a file name
    QString nameFilter; // the one file type the panel offers
};
ExportPlan planExport(const ReportsState &state, const AppViewModel &vm, ReportType report, ExportFormat format);

// "Reset All Filters": every filter back to its initial value, the range ending at `now`; the
// chosen report, the export and the work-order filters stay as they are.
void resetAllFilters(ReportsState &state, const QDateTime &now);
// Whether every filter already stands as "Reset All Filters" would put it (the range to the day).
bool filtersAreReset(const ReportsState &state, const QDateTime &now);

// The quick ranges under the date fields.
enum class DatePreset { last30Days, last90Days, thisYear, allTime };
QString title(DatePreset preset);
// The range runs from `now` moved back by the preset (calendar days or one calendar year) to
// `now`; "All Time" only turns the range off and keeps both dates.
void applyDatePreset(ReportsState &state, DatePreset preset, const QDateTime &now);

// The two date fields pick whole days: the range starts at the beginning of the earlier day and
// ends at the last instant of the later one, in `zone`, so a reversed pick is swapped.
void setDateFields(ReportsState &state, QDate from, QDate to, const QTimeZone &zone);

// "3 of 8 selected", or `none` when nothing is chosen.
QString selectionStatus(qsizetype chosen, qsizetype total, const QString &none);

} // namespace reports
