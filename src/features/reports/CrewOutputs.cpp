/*
 * Builds the crew exports as CSV lines, as table PDFs or as a detailed profile document.
 * crewFamilyReport() is the entry point: it selects the members once, picks the layout from the
 * request and the screen's state, and returns a writer that produces the file later. Row functions
 * turn one member into cells, and the PDF functions pair those cells with a title, a subtitle and
 * column widths. Cells and columns are matched by position alone, so a header or column list and
 * its row function must change together. CSV dates go through fileDate(), PDF dates through
 * formatDate().
 */
#include "features/reports/CrewOutputs.h"

#include "features/reports/CrewProfileDocument.h"
#include "features/reports/ReportSelection.h"
#include "features/reports/ReportsState.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;

namespace reports::crew {

namespace {

const QString dash = u"—"_s;
const QString separator = u"  ·  "_s;

// The form for table PDFs, where an absent date shows as a dash. The CSV functions call fileDate()
// directly instead.
QString pdfDate(const std::optional<QDateTime> &date, const ReportRequest &request)
{
    return date ? request.formatDate(*date) : dash;
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? dash : text;
}

// Two texts joined by a blank and trimmed, "—" when the pair is empty.
QString joined(const QString &a, const QString &b)
{
    // Trimming removes the blank left over when one side is empty: "" and "555" give "555", not "
    // 555".
    return (a + u' ' + b).trimmed();
}

QString emergencyCell(const CrewMember &member)
{
    // The dash needs both parts empty; a name without a phone, or a phone without a name, is still
    // shown.
    if (member.emergencyName.isEmpty() && member.emergencyPhone.isEmpty())
        return dash;
    return joined(member.emergencyName, member.emergencyPhone);
}

QString passportCell(const CrewMember &member)
{
    // The number decides alone: a country without a number gives the dash. "NO" with "123" gives
    // "NO 123".
    if (member.passportNumber.isEmpty())
        return dash;
    return joined(member.passportCountry, member.passportNumber);
}

QString countLine(qsizetype count, const QString &what, const QLocale &locale)
{
    return LocaleFormat::count(count, locale) + u' ' + what;
}

// Shared by the table PDFs: calls the given row function once per member and keeps the order of
// the crew. The function's cells must agree in number and order with the columns of the table they
// go into.
QList<QStringList> rows(const QList<CrewMember> &crew, const ReportRequest &request,
    QStringList (*row)(const CrewMember &, const ReportRequest &))
{
    QList<QStringList> out;
    out.reserve(crew.size());
    for (const CrewMember &member : crew)
        out.append(row(member, request));
    return out;
}

// The date comes from the request, not from the clock, so every output made from one request
// carries the same date.
QString exportedLine(const ReportRequest &request)
{
    return u"Exported "_s + request.formatDate(request.exportDate);
}

} // namespace

QString statusText(const CrewMember &member)
{
    return member.isActive ? u"Active"_s : u"Inactive"_s;
}

// Expired and expiring certificates are counted apart, so two expired and one expiring give "2
// exp, 1 soon". QString::number() writes the digits without the locale's grouping, so the text is
// the same in every language.
QString certificateCounts(const CrewMember &member)
{
    return QString::number(member.expiredCertifications().size()) + u" exp, "_s
        + QString::number(member.expiringCertifications().size()) + u" soon"_s;
}

QStringList rosterCSV(const QList<CrewMember> &crew, const ReportRequest &request)
{
    QStringList lines {u"Name,Role,Nationality,Phone,Email,Status,Embarked,Certs Expiring"_s};
    // The last column holds the counts even when both are 0 ("0 exp, 0 soon"); the PDF row shows
    // an OK mark in that case.
    for (const CrewMember &m : crew)
        lines.append(csvLine({m.fullName(), rawValue(m.role), m.nationality, m.phone, m.email, statusText(m),
            request.fileDate(m.embarkDate), certificateCounts(m)}));
    return lines;
}

QString demographicsCSVRow(const CrewMember &m, const ReportRequest &r)
{
    // The 24 values stand in the order of the header in demographicsCSV(). A value added, dropped
    // or moved here without the header shifts the columns after it.
    return csvLine({m.fullName(), rawValue(m.role), statusText(m), m.nationality, r.fileDate(m.dateOfBirth),
        m.placeOfBirth, m.gender, displayName(m.maritalStatus), m.phone, m.email, m.emergencyName, m.emergencyPhone,
        r.fileDate(m.embarkDate), r.fileDate(m.disembarkDate), m.passportCountry, m.passportNumber,
        r.fileDate(m.passportExpiry), m.driverLicenseNumber, m.driverLicenseState, r.fileDate(m.driverLicenseExpiry),
        m.seafarerIdNumber, r.fileDate(m.seafarerIdExpiry), r.fileDate(m.dateOfHire), m.notes});
}

QStringList demographicsCSV(const QList<CrewMember> &crew, const ReportRequest &request)
{
    QStringList lines {u"Name,Role,Status,Nationality,DOB,Place of Birth,Gender,Marital Status,Phone,Email,"
                       u"Emergency Name,Emergency Phone,Embark Date,Disembark Date,Passport Country,Passport #,"
                       u"Passport Expiry,Driver Lic. #,Driver Lic. State,Driver Lic. Expiry,Seafarer ID #,"
                       u"Seafarer ID Expiry,Date of Hire,Notes"_s};
    for (const CrewMember &member : crew)
        lines.append(demographicsCSVRow(member, request));
    return lines;
}

// Looks up the vessel and its profile separately, so either may be found without the other. Both
// stay unset when no vessel is chosen, and the immigration outputs then leave their parts blank,
// write a dash or omit them.
ImmigrationVessel immigrationVessel(
    const QList<Vessel> &vessels, const QList<VesselProfile> &profiles, const std::optional<QUuid> &vesselID)
{
    ImmigrationVessel out;
    if (!vesselID)
        return out;
    for (const Vessel &vessel : vessels) {
        if (vessel.id == *vesselID) {
            out.vessel = vessel;
            break;
        }
    }
    // The first profile with this vessel's id wins; later ones for the same vessel are ignored.
    for (const VesselProfile &profile : profiles) {
        if (profile.vesselID == *vesselID) {
            out.profile = profile;
            break;
        }
    }
    return out;
}

QStringList immigrationCSV(const QList<CrewMember> &crew, const ImmigrationVessel &v, const ReportRequest &request)
{
    const QString name = v.vessel ? v.vessel->name : dash;
    // asprintf() writes a decimal point whatever the locale, so 42.5 gives "42.5 ft" and the
    // number brings no comma into the line. The PDF subtitle formats the same length with the
    // request's locale instead.
    const QString length = v.vessel ? QString::asprintf("%.1f ft", v.vessel->lengthFeet) : QString();
    const QString registration = v.profile ? v.profile->registrationNumber : QString();
    const QString homePort = v.profile ? v.profile->homePort : QString();
    const QString mmsi = v.profile ? v.profile->mmsi : QString();
    // This line is put together by hand as label and value pairs, ten cells against the nine
    // columns of the table below it. The values pass through csvField() one by one because
    // csvLine() is not used here. Without a profile the labels stay and their values are empty, so
    // the line keeps its shape.
    QStringList lines {u"# Vessel:,"_s + csvField(name) + u",Registration:,"_s + csvField(registration)
        + u",Home Port:,"_s + csvField(homePort) + u",MMSI:,"_s + csvField(mmsi) + u",Length:,"_s + csvField(length)};
    lines.append(u"Last,First,Role,Nationality,DOB,Sex,Passport Country,Passport #,Passport Expiry"_s);
    for (const CrewMember &m : crew)
        lines.append(csvLine({m.lastName, m.firstName, rawValue(m.role), m.nationality, request.fileDate(m.dateOfBirth),
            m.gender, m.passportCountry, m.passportNumber, request.fileDate(m.passportExpiry)}));
    return lines;
}

// The request is unused, as this layout has no dates; the parameter keeps the signature the same
// as that of the detailed variant.
QStringList compactProfilesCSV(const QList<CrewMember> &crew, const ReportRequest &)
{
    QStringList lines {u"Name,Role,Nationality,Phone,Email"_s};
    for (const CrewMember &m : crew)
        lines.append(csvLine({m.fullName(), rawValue(m.role), m.nationality, m.phone, m.email}));
    return lines;
}

QStringList detailedProfilesCSV(const QList<CrewMember> &crew, const ReportRequest &r)
{
    QStringList lines {u"Name,Role,Nationality,DOB,Phone,Email,Emergency Name,Emergency Phone,Passport #,"
                       u"Passport Expiry,Date of Hire,Employment Type,Notes"_s};
    // The thirteen values follow the header above by position. The employment type is written
    // through label(), while the role is written as its raw value.
    for (const CrewMember &m : crew)
        lines.append(csvLine({m.fullName(), rawValue(m.role), m.nationality, r.fileDate(m.dateOfBirth), m.phone,
            m.email, m.emergencyName, m.emergencyPhone, m.passportNumber, r.fileDate(m.passportExpiry),
            r.fileDate(m.dateOfHire), label(m.employmentType), m.notes}));
    return lines;
}

QStringList rosterRow(const CrewMember &m, const ReportRequest &r)
{
    // A member counts as clear only when both lists are empty; one certificate that is merely
    // expiring is enough to show the counts, as "0 exp, 1 soon".
    const bool clear = m.expiredCertifications().isEmpty() && m.expiringCertifications().isEmpty();
    return {m.fullName(), rawValue(m.role), m.nationality, m.phone, pdfDate(m.embarkDate, r), statusText(m),
        clear ? u"✅ OK"_s : certificateCounts(m)};
}

// The nine cells fold the emergency name and phone, and the passport country and number, into one
// cell each, where the CSV of the same report gives each its own column.
QStringList rosterDemographicsRow(const CrewMember &m, const ReportRequest &r)
{
    return {m.fullName(), rawValue(m.role), pdfDate(m.dateOfBirth, r), m.nationality, m.phone, m.email,
        emergencyCell(m), passportCell(m), pdfDate(m.embarkDate, r)};
}

QStringList immigrationRow(const CrewMember &m, const ReportRequest &r)
{
    // Only the last name and the two dates get a dash when absent; the other cells stay blank.
    return {orDash(m.lastName), m.firstName, rawValue(m.role), m.nationality, pdfDate(m.dateOfBirth, r), m.gender,
        m.passportCountry, m.passportNumber, pdfDate(m.passportExpiry, r), m.seafarerIdNumber};
}

// Differs from rosterDemographicsRow() in its last cell alone: the date of hire here, the embark
// date there.
QStringList compactProfileRow(const CrewMember &m, const ReportRequest &r)
{
    return {m.fullName(), rawValue(m.role), pdfDate(m.dateOfBirth, r), m.nationality, m.phone, m.email,
        emergencyCell(m), passportCell(m), pdfDate(m.dateOfHire, r)};
}

OutputTable rosterPDF(const QList<CrewMember> &crew, const ReportRequest &request)
{
    // The fields of OutputTable are filled by position: title, subtitle, columns, rows. The seven
    // columns belong to rosterRow().
    return {u"Crew Roster — "_s + request.vesselName,
        exportedLine(request) + separator + countLine(crew.size(), u"crew"_s, request.locale),
        {{u"Name"_s, 130}, {u"Role"_s, 110}, {u"Nationality"_s, 80}, {u"Phone"_s, 100, whole},
            {u"Embarked"_s, 85, whole}, {u"Status"_s, 65}, {u"Cert Issues"_s, 145}},
        rows(crew, request, rosterRow)};
}

OutputTable demographicsPDF(const QList<CrewMember> &crew, const ReportRequest &request)
{
    // Same title start as the plain roster, with a suffix, and a subtitle that marks the personal
    // data. The nine columns belong to rosterDemographicsRow().
    return {u"Crew Roster — "_s + request.vesselName + u" — Full Demographics"_s,
        exportedLine(request) + separator + countLine(crew.size(), u"crew"_s, request.locale) + separator
            + u"Contains PII"_s,
        {{u"Name"_s, 95}, {u"Role"_s, 62}, {u"DOB"_s, 55, whole}, {u"Nationality"_s, 62}, {u"Phone"_s, 68, whole},
            {u"Email"_s, 95, whole}, {u"Emergency"_s, 95}, {u"Passport"_s, 110, whole}, {u"Embark"_s, 58, whole}},
        rows(crew, request, rosterDemographicsRow)};
}

OutputTable immigrationPDF(const QList<CrewMember> &crew, const ImmigrationVessel &v, const ReportRequest &request)
{
    // Only the vessel name and the crew count are certain to appear. Each other part is added just
    // when it has a value, so the separators never enclose an empty one. A vessel without a
    // profile gives the name, the length and the crew count, followed by the date the list was
    // generated.
    QStringList parts {u"Vessel: "_s + request.vesselName};
    if (v.profile) {
        if (!v.profile->registrationNumber.isEmpty())
            parts.append(u"Reg #: "_s + v.profile->registrationNumber);
        if (!v.profile->homePort.isEmpty())
            parts.append(u"Home Port: "_s + v.profile->homePort);
        if (!v.profile->mmsi.isEmpty())
            parts.append(u"MMSI: "_s + v.profile->mmsi);
    }
    if (v.vessel)
        parts.append(u"Length: "_s + LocaleFormat::measure(v.vessel->lengthFeet, request.locale) + u" ft"_s);
    parts.append(u"Crew: "_s + LocaleFormat::count(crew.size(), request.locale));
    // The title is fixed and the vessel is named in the subtitle instead. The ten columns belong
    // to immigrationRow().
    return {u"Crew Immigration List"_s,
        parts.join(separator) + separator + u"Generated "_s + request.formatDate(request.exportDate),
        {{u"Last Name"_s, 92}, {u"First Name"_s, 82}, {u"Role"_s, 78}, {u"Nationality"_s, 68}, {u"DOB"_s, 62, whole},
            {u"Sex"_s, 35}, {u"Pp. Country"_s, 65}, {u"Passport #"_s, 85, whole}, {u"Pp. Expiry"_s, 62, whole},
            {u"Seafarer ID"_s, 91, whole}},
        rows(crew, request, immigrationRow)};
}

OutputTable compactProfilesPDF(const QList<CrewMember> &crew, const ReportRequest &request)
{
    // The nine columns belong to compactProfileRow().
    return {u"Crew Profiles — "_s + request.vesselName,
        exportedLine(request) + separator + countLine(crew.size(), u"crew"_s, request.locale) + separator
            + u"Compact format"_s,
        {{u"Name"_s, 98}, {u"Role"_s, 70}, {u"DOB"_s, 58, whole}, {u"Nationality"_s, 62}, {u"Phone"_s, 72, whole},
            {u"Email"_s, 105, whole}, {u"Emergency"_s, 95}, {u"Passport"_s, 105, whole}, {u"Hired"_s, 55, whole}},
        rows(crew, request, compactProfileRow)};
}

QList<CrewProfileSection> sectionsInOrder(const QSet<CrewProfileSection> &chosen)
{
    if (chosen.isEmpty())
        return allCrewProfileSections();
    QList<CrewProfileSection> out;
    // Walks the full list rather than the set, because a QSet has no dependable order and the
    // sections would otherwise change places between exports.
    for (CrewProfileSection section : allCrewProfileSections()) {
        if (chosen.contains(section))
            out.append(section);
    }
    return out;
}

// Returns the pairs in reading order: the profile document puts them in two columns, left to
// right, then down. Five demographics fields therefore take three rows, with the last one half
// empty. Empty values are returned too, so a section keeps its height whatever the member has
// filled in.
QList<std::pair<QString, QString>> profileFields(
    const CrewMember &m, CrewProfileSection section, const ReportRequest &r)
{
    switch (section) {
    case CrewProfileSection::contact:
        return {{u"Phone"_s, m.phone}, {u"Email"_s, m.email}, {u"Embarked"_s, r.formatDate(m.embarkDate)},
            {u"Disembark"_s, r.formatDate(m.disembarkDate)}};
    case CrewProfileSection::emergency:
        return {{u"Emergency Name"_s, m.emergencyName}, {u"Emergency Phone"_s, m.emergencyPhone}};
    case CrewProfileSection::demographics:
        return {{u"Date of Birth"_s, r.formatDate(m.dateOfBirth)}, {u"Place of Birth"_s, m.placeOfBirth},
            {u"Nationality"_s, m.nationality}, {u"Gender"_s, m.gender},
            {u"Marital Status"_s, displayName(m.maritalStatus)}};
    case CrewProfileSection::passport:
        return {{u"Passport Country"_s, m.passportCountry}, {u"Passport #"_s, m.passportNumber},
            {u"Passport Expiry"_s, r.formatDate(m.passportExpiry)}, {u"Seafarer ID #"_s, m.seafarerIdNumber},
            {u"Seafarer Expiry"_s, r.formatDate(m.seafarerIdExpiry)}, {u"Driver Lic. #"_s, m.driverLicenseNumber},
            {u"Driver State"_s, m.driverLicenseState}, {u"Driver Expiry"_s, r.formatDate(m.driverLicenseExpiry)}};
    case CrewProfileSection::employment:
        return {{u"Date of Hire"_s, r.formatDate(m.dateOfHire)}, {u"Employment Type"_s, label(m.employmentType)}};
    case CrewProfileSection::taxId:
        return {{u"Tax ID Country"_s, m.taxIdCountry}, {u"Tax ID Type"_s, label(m.taxIdType)},
            {u"Tax ID Number"_s, m.taxIdNumber}};
    case CrewProfileSection::certifications: {
        // All certificates go into a single field, so the document draws them as one line and cuts
        // it when it is too wide. Archived ones are skipped; a member with nothing but archived
        // ones reads "None on file".
        QStringList entries;
        for (const CrewCertification &certification : m.certifications) {
            if (certification.isArchived)
                continue;
            const QString expiry
                = certification.expiryDate ? r.formatDate(*certification.expiryDate) : u"no expiry"_s;
            entries.append(certification.displayName() + u" (exp "_s + expiry + u')');
        }
        return {{u"Certifications"_s, entries.isEmpty() ? u"None on file"_s : entries.join(u" · "_s)}};
    }
    case CrewProfileSection::notes: return {{u"Notes"_s, m.notes}};
    }
    return {};
}

} // namespace reports::crew

namespace reports {

ReportWriter crewFamilyReport(const ReportRequest &request)
{
    using namespace crew;
    // The request's state and vm are dereferenced without a test, so both must be set when this is
    // called.
    const ReportsState &state = *request.state;
    const QList<CrewMember> members = selectCrewMembers(state, *request.vm, request.vesselID);
    // The roster report is always the roster, whatever kind is chosen on the screen; the other
    // reports routed here follow the screen's choice.
    const CrewReportKind kind
        = request.report == ReportType::crewRoster ? CrewReportKind::roster : state.crewReportKind;
    const bool csv = request.format == ExportFormat::csv;

    switch (kind) {
    case CrewReportKind::roster:
        // Full demographics swaps the layout in both formats, so the CSV and the PDF of one choice
        // carry the same kind of detail.
        if (state.crewFullDemographics)
            return csv ? csvWriter(demographicsCSV(members, request)) : demographicsPDF(members, request).writer();
        return csv ? csvWriter(rosterCSV(members, request)) : rosterPDF(members, request).writer();
    case CrewReportKind::immigration: {
        // The vessel line and the rows both belong to the export vessel.
        const ImmigrationVessel vessel
            = immigrationVessel(request.vm->vessels(), request.vm->vesselProfiles(), request.vesselID);
        return csv ? csvWriter(immigrationCSV(members, vessel, request))
                   : immigrationPDF(members, vessel, request).writer();
    }
    case CrewReportKind::profile:
        // Both CSV variants and the compact PDF are built right here, while state may still be
        // read. Only the detailed PDF is put off until the writer runs.
        if (csv)
            return csvWriter(state.crewProfileDetailed ? detailedProfilesCSV(members, request)
                                                       : compactProfilesCSV(members, request));
        if (!state.crewProfileDetailed)
            return compactProfilesPDF(members, request).writer();
        // The document is drawn on the worker: hand it its own copy of what it reads.
        ReportRequest own = request;
        // The copied request still points at the shared state and view model. Clearing both
        // pointers keeps the worker from reaching objects it does not own. What the writer draws
        // from must therefore be captured by value, as the members and the ordered sections are.
        own.state = nullptr;
        own.vm = nullptr;
        return [members, sections = sectionsInOrder(state.crewProfileSections), own](const QString &destination) {
            return CrewProfileDocument::write(members, sections, own, destination);
        };
    }
    // Reached only for a kind none of the cases handles. The caller still gets a writer, one that
    // reports the failure, rather than an empty function.
    return failingWriter(u"%1 cannot be exported."_s.arg(title(request.report)));
}

} // namespace reports
