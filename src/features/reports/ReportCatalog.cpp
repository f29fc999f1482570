/*
 * Keeps what the program shows and asks about each kind of report in one table, with small
 * questions answered around it. The table is read by using the enumerator's value as the index, so
 * the rows must stand in the order ReportType declares them. The list of types is derived from the
 * table, and turning a title back into its type searches that list. Some of the questions compare
 * enumerators by order, so the place where a type is declared also decides which lists it joins
 * and whether its export needs a vessel.
 */
#include "features/reports/ReportCatalog.h"

#include <array>

namespace reports {

namespace {

// The texts are pointers to string literals, which last as long as the program; they become
// QStrings each time one is asked for.
struct CatalogueRow {
    ReportType type;
    const char *title;
    const char *icon;
    ReportColor color;
    const char *summary;
};

// `kind` says which of the other members counts; the colour is left invalid here because resolve()
// does not read it for a tint.
constexpr ReportColor tint(ui::Tint t)
{
    return ReportColor {ReportColor::Kind::tint, t, QColor()};
}

// Components run from 0 to 1. The blue tint only fills the member and is not read for this kind.
// Unlike tint(), it cannot be constexpr, as QColor::fromRgbF() is not.
ReportColor rgb(double r, double g, double b)
{
    return ReportColor {ReportColor::Kind::rgb, ui::Tint::blue, QColor::fromRgbF(float(r), float(g), float(b))};
}

// A new report type needs its row at the position of its enumerator, and the 28 raised both here
// and at the array itself. The table is built on the first call, and the reference stays valid for
// the rest of the program.
const std::array<CatalogueRow, 28> &catalogue()
{
    using enum ReportType;
    using ui::Tint;
    // One colour shared by the yard rows, so that they change together; the static table copies it
    // when it is first built.
    const ReportColor yard = rgb(0.1, 0.5, 0.9);
    static const std::array<CatalogueRow, 28> rows {{
        {vesselSummary, "Vessel Summary", "helm", tint(Tint::blue),
            "Profile, dimensions, engine hours and notes for the selected vessel"},
        {maintenanceTasks, "Maintenance Tasks", "checkmark.circle", tint(Tint::orange),
            "All open and completed maintenance tasks with due dates and status"},
        {serviceHistory, "Service History", "clock", tint(Tint::teal),
            "Complete service log with costs, parts and technician notes"},
        {serviceHistoryDetailed, "Service History (Detailed)", "clock.badge.fill", tint(Tint::teal),
            "Full per-entry detail — summary table plus detailed cards with photos"},
        {squawkReport, "Squawks & Deficiencies", "exclamationmark.triangle.fill", tint(Tint::red),
            "All open and resolved deficiencies and squawks — sortable by date, equipment, and resolution status"},
        {warrantyReport, "Warranty Claims", "shield.checkered", tint(Tint::blue),
            "Active and closed warranty claims — track manufacturer responses and resolution dates"},
        {fuelBunkering, "Fuel Bunkering", "fuelpump.fill", tint(Tint::green),
            "Fuel purchase history with quantities, prices and locations"},
        {shipsLog, "Ship's Log", "book.pages.fill", tint(Tint::purple),
            "Voyage entries, weather observations and crew notes"},
        {tripReport, "Trip Report (Single Passage)", "doc.text.magnifyingglass", tint(Tint::purple),
            "Export a single passage with its crew duty roster and guest manifest"},
        {guestPreferences, "Guest Preferences (Per Guest)", "person.crop.circle.badge.checkmark", tint(Tint::pink),
            "Export a guest's preferences — food, allergies, watersports, sundries"},
        {ismSafetyLog, "ISM Safety Log", "shield.lefthalf.filled", tint(Tint::red),
            "ISM check history, drill records and non-conformities"},
        {marpolLog, "MARPOL Compliance Log", "drop.triangle.fill", tint(Tint::blue),
            "Oil Record Book, Garbage Record Book and port reception facility receipts"},
        {gmdssLog, "GMDSS Compliance Log", "antenna.radiowaves.left.and.right", tint(Tint::indigo),
            "Radio equipment test log — daily/weekly/monthly checks and results"},
        {crewRoster, "Crew Roster", "person.3.fill", tint(Tint::indigo),
            "Active crew list with certifications and expiry status"},
        {crewReport, "Crew Report (Advanced)", "person.text.rectangle.fill", rgb(0.35, 0.25, 0.55),
            "Advanced crew reports — profiles, immigration list, demographics"},
        {equipment, "Equipment Register", "cpu.fill", tint(Tint::cyan),
            "Full equipment inventory with maintenance schedules"},
        {documents, "Document Register", "folder.fill", tint(Tint::brown),
            "Document register with expiry dates and certificate status"},
        {contacts, "Contacts", "person.2.fill", tint(Tint::mint), "Marina, emergency, crew and service contacts"},
        {voyagePlans, "Voyage Plans", "map.fill", ReportColor {ReportColor::Kind::accent, Tint::blue, QColor()},
            "Saved voyage plans with waypoints and fuel calculations"},
        {subscriptions, "Subscriptions & Accounts", "creditcard.fill", rgb(0.55, 0.35, 0.75),
            "DirecTV, Starlink, marina memberships and other recurring accounts"},
        {fullFleet, "Full Fleet Report", "star.fill", rgb(0.7, 0.5, 0.1),
            "Complete report covering all vessels and all data categories"},
        {yardRefit, "Yard & Refit", "wrench.and.screwdriver.fill", yard,
            "Yard & Refit Center — work orders, punch list, budget and daily log reports"},
        {yardOverview, "Yard & Refit Overview", "wrench.and.screwdriver.fill", yard,
            "Summary of all yard periods — status, dates, budget and completion"},
        {yardWorkOrderDetail, "Work Order Detail", "doc.text.magnifyingglass", yard,
            "Printable detail sheet for a single work order — hand to contractor or crew"},
        {yardWorkOrders, "Work Orders", "list.bullet.clipboard.fill", yard,
            "All work orders across all yard periods — trade, contractor, costs and status"},
        {yardPunchList, "Punch List", "checkmark.square.fill", yard,
            "Punch list items — open, resolved, by assignee and by trade"},
        {yardBudget, "Yard Budget", "dollarsign.circle.fill", yard,
            "Budget breakdown — estimated vs quoted vs actual by yard period and trade"},
        {yardFullReport, "Full Yard Report", "doc.richtext.fill", yard,
            "Complete yard period report — all work orders, punch list, log and budget"},
    }};
    return rows;
}

// Neither checks the range nor compares the row's own type with the one asked for. Value 2 reads
// the third row, "Service History"; a row put in at the wrong place would shift the title, icon,
// colour and summary of the types after it.
const CatalogueRow &row(ReportType type)
{
    return catalogue()[static_cast<std::size_t>(type)];
}

} // namespace

// Resolved against the theme at the time of use, so tints and the accent follow a change of theme,
// while an rgb colour stays the same in each.
QColor ReportColor::resolve(const ui::Theme &theme) const
{
    switch (kind) {
    case Kind::tint: return theme.tint(tint);
    case Kind::accent: return theme.color(ui::ColorRole::accent);
    case Kind::rgb: return rgb;
    }
    // Reached only by a value outside the enumerators; it gives the function a result on that path
    // too.
    return rgb;
}

const QList<ReportType> &allReportTypes()
{
    // Built once, in table order, and shared by reference; the title search and the catalogue list
    // both walk it in this order.
    static const QList<ReportType> types = [] {
        QList<ReportType> list;
        for (const CatalogueRow &r : catalogue())
            list.append(r.type);
        return list;
    }();
    return types;
}

const QList<CrewReportKind> &allCrewReportKinds()
{
    // Kept by hand, unlike the report types: a new kind missing here could not be found from its
    // title, even with a text of its own in title().
    static const QList<CrewReportKind> kinds {
        CrewReportKind::roster, CrewReportKind::profile, CrewReportKind::immigration};
    return kinds;
}

const QList<CrewProfileSection> &allCrewProfileSections()
{
    using enum CrewProfileSection;
    // Also kept by hand, so a new section has to be added here and in title() below.
    static const QList<CrewProfileSection> sections {
        contact, emergency, demographics, passport, employment, taxId, certifications, notes};
    return sections;
}

QString title(ReportType type)
{
    return QString::fromUtf8(row(type).title);
}

QString icon(ReportType type)
{
    // Symbol names are plain ASCII, for which Latin-1 and UTF-8 decode alike.
    return QString::fromLatin1(row(type).icon);
}

QString summary(ReportType type)
{
    // Several summaries hold an em dash, three bytes in UTF-8, which a Latin-1 reading would turn
    // into three wrong characters.
    return QString::fromUtf8(row(type).summary);
}

ReportColor color(ReportType type)
{
    return row(type).color;
}

QString title(CrewReportKind kind)
{
    // Has no default case, so compilers that check switches over enums can point out a kind
    // without a title; a value outside the enumerators falls through to the null string below.
    switch (kind) {
    case CrewReportKind::roster: return QStringLiteral("Crew Roster");
    case CrewReportKind::profile: return QStringLiteral("Crew Profiles");
    case CrewReportKind::immigration: return QStringLiteral("Crew Immigration List");
    }
    return {};
}

QString title(CrewProfileSection section)
{
    switch (section) {
    case CrewProfileSection::contact: return QStringLiteral("Contact");
    case CrewProfileSection::emergency: return QStringLiteral("Emergency Contact");
    case CrewProfileSection::demographics: return QStringLiteral("Demographics");
    case CrewProfileSection::passport: return QStringLiteral("Passport & Travel Docs");
    case CrewProfileSection::employment: return QStringLiteral("Employment");
    case CrewProfileSection::taxId: return QStringLiteral("Tax / Social ID");
    case CrewProfileSection::certifications: return QStringLiteral("Certifications");
    case CrewProfileSection::notes: return QStringLiteral("Notes");
    }
    return {};
}

namespace {
// Compares whole titles exactly, case included: "Service History" does not match the detailed
// report, and "crew roster" finds nothing. The first match wins, so titles must be unique within
// one enum. Across enums they may repeat: "Crew Roster" is both a report type and a crew report
// kind, and T selects the title() overload that is compared. Rewording a title also means that
// text holding the old wording no longer finds its value.
template <typename T>
std::optional<T> fromTitle(const QList<T> &all, const QString &text)
{
    for (T value : all)
        if (title(value) == text)
            return value;
    return std::nullopt;
}
} // namespace

std::optional<ReportType> reportTypeFromTitle(const QString &text)
{
    return fromTitle(allReportTypes(), text);
}

std::optional<CrewReportKind> crewReportKindFromTitle(const QString &text)
{
    return fromTitle(allCrewReportKinds(), text);
}

std::optional<CrewProfileSection> crewProfileSectionFromTitle(const QString &text)
{
    return fromTitle(allCrewProfileSections(), text);
}

const QList<ReportType> &catalogueListTypes()
{
    static const QList<ReportType> types = [] {
        QList<ReportType> list;
        for (ReportType type : allReportTypes())
            if (type <= ReportType::fullFleet)
                list.append(type);
        list.append(ReportType::yardRefit);
        return list;
    }();
    return types;
}

// With the enum in table order this covers the six types after yardRefit, which are just those
// catalogueListTypes() leaves out. A type added at the end of the enum would count as one of them.
bool isReachedFromYardPageOnly(ReportType type)
{
    return type >= ReportType::yardOverview;
}

bool hasFilterCardAndExportBar(ReportType type)
{
    // yardWorkOrderDetail is also exported from a picker, but the other two picker reports,
    // tripReport and guestPreferences, do keep the filter card and export bar.
    return type != ReportType::yardRefit && type != ReportType::yardWorkOrderDetail;
}

bool isExportedFromPicker(ReportType type)
{
    return type == ReportType::tripReport || type == ReportType::guestPreferences
        || type == ReportType::yardWorkOrderDetail;
}

bool exportNeedsVessel(ReportType type)
{
    // True for the types declared up to voyagePlans; subscriptions, the fleet report and the yard
    // reports come later and can be exported with no vessel chosen. Moving an enumerator across
    // this point changes the answer for it.
    return type <= ReportType::voyagePlans;
}

// A type not named here counts as having a CSV form, so a new report without one must be added to
// the list. maintenanceFamilyReport() relies on these four being turned away before its switch.
// Equipment and documents are rightly absent: their rows go into the CSV, and it is their PDF that
// is only a placeholder.
bool hasCSVForm(ReportType type)
{
    switch (type) {
    case ReportType::vesselSummary:
    case ReportType::tripReport:
    case ReportType::guestPreferences:
    case ReportType::fullFleet: return false;
    default: return true;
    }
}

} // namespace reports
