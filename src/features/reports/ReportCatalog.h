#pragma once

#include "app/ui/Theme.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The fixed catalogue of the reports centre: the report types with their titles, symbols,
// descriptions and accent colours, the two file kinds, and the kinds and sections of the advanced
// crew report. Plain values; the centre, the filters and the writers take them as inputs.
namespace reports {

// In catalogue order; the title is each type's identity.
enum class ReportType {
    vesselSummary,
    maintenanceTasks,
    serviceHistory,
    serviceHistoryDetailed,
    squawkReport,
    warrantyReport,
    fuelBunkering,
    shipsLog,
    tripReport,
    guestPreferences,
    ismSafetyLog,
    marpolLog,
    gmdssLog,
    crewRoster,
    crewReport,
    equipment,
    documents,
    contacts,
    voyagePlans,
    subscriptions,
    fullFleet,
    yardRefit,
    yardOverview,
    yardWorkOrderDetail,
    yardWorkOrders,
    yardPunchList,
    yardBudget,
    yardFullReport,
};

// The file kind an export writes; the reports centre's own choice, apart from the screens' export menus.
enum class ExportFormat { csv, pdf };

enum class CrewReportKind { roster, profile, immigration };

// Also the order in which a detailed crew profile draws its sections.
enum class CrewProfileSection { contact, emergency, demographics, passport, employment, taxId, certifications, notes };

// A report's accent: a named system colour, the application's accent, or an sRGB colour.
struct ReportColor {
    enum class Kind { tint, accent, rgb };
    Kind kind = Kind::tint;
    ui::Tint tint = ui::Tint::blue;
    QColor rgb;

    QColor resolve(const ui::Theme &theme) const;
    friend bool operator==(const ReportColor &, const ReportColor &) = default;
};

// Every case in declaration order.
const QList<ReportType> &allReportTypes();
const QList<CrewReportKind> &allCrewReportKinds();
const QList<CrewProfileSection> &allCrewProfileSections();

// The title, which is also the type's raw value and id.
QString title(ReportType type);
// A system symbol name, drawn through platform/gui/Symbols.
QString icon(ReportType type);
// The one-line description under the title on the report page.
QString summary(ReportType type);
ReportColor color(ReportType type);

QString title(CrewReportKind kind);
QString title(CrewProfileSection section);

// The case whose raw value is exactly `text`; none for any other text (case names do not match).
std::optional<ReportType> reportTypeFromTitle(const QString &text);
std::optional<CrewReportKind> crewReportKindFromTitle(const QString &text);
std::optional<CrewProfileSection> crewProfileSectionFromTitle(const QString &text);

// The rows of the catalogue list: every type up to the full fleet report, then "Yard & Refit".
const QList<ReportType> &catalogueListTypes();
// The six types reached only from the yard page's cards and pickers.
bool isReachedFromYardPageOnly(ReportType type);
// "Yard & Refit" and the work-order detail show a picker in place of the filter card and export bar.
bool hasFilterCardAndExportBar(ReportType type);
// The passage, guest and work-order reports export one record from a picker, with no export buttons.
bool isExportedFromPicker(ReportType type);
// Types from the vessel summary to voyage plans cannot be exported while the centre has no vessel.
bool exportNeedsVessel(ReportType type);
// The vessel summary, trip report, guest preferences and full fleet report have no CSV form.
bool hasCSVForm(ReportType type);

} // namespace reports
