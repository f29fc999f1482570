// Every table PDF writer, fed the locale's longest dates (German "30. Sept. 2029"), long
// identifiers (receipt, invoice, serial, passport, certificate, account numbers) and large
// figures, prints them whole: a column is as wide as its texts need while the page has room, and
// a date, amount, number or identifier is never cut. Read back from the text layer with pdftotext
// in drawing order, with white space left out (a wrapped identifier goes on on the next line of
// its cell); a date or an amount also stands on one line, never wrapped.

#include "app/export/PDFTableExporter.h"
#include "app/export/ServiceHistoryDetailedPDFExporter.h"
#include "app/support/PdfPages.h"
#include "features/bunkering/BunkeringReportPDF.h"
#include "features/crew/CrewExportSheet.h"
#include "features/crew/CrewProfileExport.h"
#include "features/crew_board/CrewBoardPDF.h"
#include "features/equipment_documents/DocumentExport.h"
#include "features/equipment_documents/EquipmentExport.h"
#include "features/ism/ISMHistory.h"
#include "features/marpol_gmdss/GMDSSLog.h"
#include "features/marpol_gmdss/MarpolLog.h"
#include "features/reports/CrewOutputs.h"
#include "features/reports/LogsLayouts.h"
#include "features/reports/MaintenanceLayouts.h"
#include "features/reports/ReportOutput.h"
#include "features/reports/YardOutputs.h"
#include "features/service_history/HistoryExport.h"
#include "features/ships_log/ShipsLogEntryPDF.h"
#include "features/ships_log/ShipsLogSearchView.h"
#include "features/task_library/RecurringTaskExports.h"
#include "features/task_library/TaskStatusListExports.h"
#include "features/vessels/VesselProfileExport.h"
#include "features/voyage/VoyagePlanSearch.h"
#include "features/voyage/WaypointLibraryView.h"
#include "features/yard/WorkOrderDetailReport.h"
#include "features/yard/YardReports.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The longest month name of the German medium date, on wide days; years far from today's, so that
// no export date (a subtitle's) reads the same. Each field has a date of its own, so that a date
// printed whole in one place does not stand for one cut in another.
QDateTime september(int year, int day)
{
    // Noon UTC keeps the calendar day the same when the moment is shown in a zone from twelve
    // hours behind to just under twelve hours ahead. At midnight, a zone west of Greenwich would
    // show 29 where 30 is expected.
    return QDateTime(QDate(year, 9, day), QTime(12, 0), QTimeZone::utc());
}
// Also the date that the German run checks letter by letter before it draws anything. Most sample
// records carry it, so a second date in the same table has to differ from it by day or year to be
// told apart.
const QDateTime longDate = september(2029, 30);
const QDateTime birthday = september(1989, 28);
const QDateTime embarked = september(2029, 29);
const QDateTime passportExpiry = september(2029, 27);
const QDateTime certificateIssued = september(2028, 26);
const QDateTime yardStart = september(2028, 28);
const QDateTime yardEnd = september(2028, 30);
const QDateTime resolved = september(2028, 29);
// Same day as the QDate(2026, 6, 1) handed to the yard tables below. No sample date falls in 2026,
// so a printed export date cannot be counted as a record's date.
const QDateTime exportDate(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc());

// None of these identifiers contains a space, so a column too narrow for one has no word gap to
// break it at. They are not registered with figure(), so a wrap is accepted, but a dropped
// character, or a hyphen added at the break, makes the match fail.
const QString receipt = u"MARPOL-RCPT-2029-0004711-ANTIBES"_s;
const QString invoice = u"INV-2029-000123456789-PORT-VAUBAN"_s;
const QString serial = u"SN-ZF-2029-0004711-STARBOARD-AFT"_s;
const QString passport = u"C01X00T478-DEU-2029-0004711"_s;
const QString seafarer = u"SID-DEU-2029-000123456789"_s;
const QString certificate = u"STCW-II/2-2029-0004711-HAMBURG"_s;
const QString document = u"IOPP-2029/0004711-A-PORT-STATE"_s;
const QString email = u"chief.engineer.of.the.starboard.side@example.com"_s;
const QString account = u"ACCT-2029-000123456789-STARLINK"_s;
const QString mmsi = u"227004711"_s;
const QString registration = u"FR-ANT-2029-0004711-PLAISANCE"_s;

// Figures as wide as a log or a budget holds: grouped, with their decimals.
const double distance = 12345.5;
// The halves and quarters used here are exact in binary, so a printed decimal cannot differ from
// the expected one through the stored value. The difference of actual and quoted, 1334567.25 -
// 1234567.5 = 99999.75, is exact as well.
const double hours = 23456.5;
const double fuel = 123456.5;
const double quoted = 1234567.5;
const double actual = 1334567.25;
const double estimate = 2345678.5;
// Six decimals, a sign and up to three leading digits: the widest coordinate texts that the
// waypoint case asks for, at the same six decimals.
const double latitude = -33.856789;
const double longitude = -151.215297;

// Long free texts, which may be cut where the page has no room: they leave the page short of
// room, so that the columns beside them must hold on to their texts.
const QString notes = u"Checked the belts and hoses, slight glazing on the alternator belt, ordered a spare"_s;
const QString yardName = u"Chantier Naval de la Côte d'Azur, Port Vauban, Antibes, Alpes-Maritimes"_s;

// The dates and amounts the cases expect: each must stand on one line of the page.
QSet<QString> &figures()
{
    // One set for the whole run, never cleared, holding texts in both locales. It is filled as a
    // side effect of calling a case's whole(), so that call has to come before a lookup here. A
    // text left by an earlier row still counts as a figure in later rows.
    static QSet<QString> made;
    return made;
}

// Returns its argument, so an expectation can be registered in the very place where it is listed.
// A text listed without it is checked for being whole but may wrap.
QString figure(const QString &text)
{
    figures().insert(text);
    return text;
}

QString date(const QDateTime &moment)
{
    // The text follows the default locale at the moment of the call, so it has to be called after
    // the test has set the locale, which is why expectations are built inside lambdas and not as
    // constants.
    return figure(Formatting::mediumDate(moment));
}

QString number(double value, int decimals)
{
    // The caller names the decimals, because tables differ: the voyage plan search expects the
    // distance with none, the reports centre's voyage plans with one.
    return figure(LocaleFormat::number(value, decimals));
}

// A measure entered for a passage or a vessel, as every screen shows it (its stored decimals).
QString measured(double value)
{
    return figure(LocaleFormat::measure(value));
}

QString euros(double amount)
{
    // The currency matches the "EUR" set on the sample work order, yard period and subscription.
    // Changing one without the other would make the expected amounts differ from the printed ones.
    return figure(LocaleFormat::money(amount, u"EUR"));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same value the helpers below return
    // for a failed export. The test turns both into "no PDF was made".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray table(const QString &title, const QList<PDFTableExporter::Column> &columns, const QList<QStringList> &rows,
    bool landscape = true)
{
    // The directory and the PDF in it are deleted when this function returns, so the bytes are
    // read into the return value first and no path is handed out.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"table.pdf"_s);
    // exportTable answers true on success, the opposite sense of the report writers below, so the
    // two branches cannot be copied from one helper to the other.
    return PDFTableExporter::exportTable(title, u"Exported"_s, columns, rows, path, landscape) ? readFile(path)
                                                                                               : QByteArray();
}

QByteArray written(const reports::ReportWriter &writer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"report.pdf"_s);
    // A writer's result is true when something went wrong, so the file is read in the false
    // branch. Swapping the branches would give an empty result for each good report.
    return writer(path) ? QByteArray() : readFile(path);
}

// Declared ahead because reportDate() below needs a request to format with, before the function is
// defined.
reports::ReportRequest request();

// A date as the reports centre writes it.
QString reportDate(const QDateTime &moment)
{
    // Goes through the request's own formatDate and not mediumDate, because a report formats with
    // the locale and time zone it carries. Expectations built here therefore follow the same
    // settings as the report drawn from request().
    return figure(request().formatDate(moment));
}

reports::ReportRequest request()
{
    reports::ReportRequest r;
    r.vesselName = u"Aurora"_s;
    r.exportDate = exportDate;
    // A default-constructed QLocale takes the default locale of that moment. Since request() is
    // called inside the case lambdas, after setDefault, the report gets the locale under test; a
    // request kept from earlier would hold the wrong one.
    r.locale = QLocale();
    r.timeZone = QTimeZone::utc();
    return r;
}

CrewMember crewMember()
{
    // The id is new on each call, and the drawing and the expectations build their members
    // separately. That is harmless as long as no expected text is derived from the id.
    CrewMember m(QUuid::createUuid(), u"Émile"_s, u"Olivier-Delacroix"_s, CrewRole::chiefEngineer);
    m.dateOfBirth = birthday;
    m.embarkDate = embarked;
    m.passportNumber = passport;
    m.passportExpiry = passportExpiry;
    m.seafarerIdNumber = seafarer;
    m.phone = u"+33 6 12 34 56 78"_s;
    m.email = email;
    m.nationality = u"French"_s;
    CrewCertification cert;
    cert.customName = u"Engineer Officer"_s;
    cert.certNumber = certificate;
    cert.issueDate = certificateIssued;
    cert.expiryDate = longDate;
    // One certification supplies both certificate dates: issue on 26 September 2028 and expiry on
    // longDate. Where a crew case expects longDate, it is this expiry, as no other field of the
    // member has that date.
    m.certifications = {cert};
    return m;
}

ShipsLogEntry passage()
{
    ShipsLogEntry e;
    e.date = longDate;
    e.departurePort = u"Antibes, Port Vauban"_s;
    e.arrivalPort = u"Saint-Tropez"_s;
    e.skipper = u"Captain Olivier-Delacroix"_s;
    e.distanceNM = distance;
    e.hoursUnderway = hours;
    e.fuelUsedGallons = fuel;
    // The long notes compete with the date and the three measures for the width of the page, which
    // is what puts those columns under pressure.
    e.notes = notes;
    return e;
}

MarpolRecord marpolRecord()
{
    MarpolRecord r;
    r.date = longDate;
    // The quantity is text, not a number, so it is expected unchanged in both locales: "1.234,5 L"
    // in the en_US run too.
    r.quantity = u"1.234,5 L"_s;
    r.receiptNumber = receipt;
    r.port = yardName;
    return r;
}

GMDSSTestLog gmdssLog()
{
    GMDSSTestLog l;
    l.date = longDate;
    l.performedBy = u"Chief Officer Olivier-Delacroix"_s;
    // The yard's name is added to make the free text longer still, since the date is the one text
    // the GMDSS cases expect whole.
    l.notes = notes + u", "_s + yardName;
    return l;
}

ISMRecord ismRecord()
{
    ISMRecord r;
    r.completedDate = longDate;
    // Borrowed only for its text: 29 September against 30 September for the completion, so a cut
    // due date is not covered by a whole completion date. The order of the two dates has no
    // meaning here.
    r.nextDueDate = embarked;
    r.checkTitle = u"Abandon ship drill"_s;
    r.completedBy = u"Chief Officer Olivier-Delacroix"_s;
    r.notes = notes;
    return r;
}

MaintenanceTask task()
{
    MaintenanceTask t;
    t.title = u"Replace raw-water impeller on the port main engine"_s;
    t.dueDate = longDate;
    // The maintenance report is expected to print this interval as "Every 365d", so the two values
    // have to be changed together.
    t.recurringDays = 365;
    t.notes = notes;
    return t;
}

ServiceLog serviceLog()
{
    ServiceLog log;
    log.completedDate = longDate;
    log.taskTitle = u"Replace raw-water impeller on the port main engine"_s;
    log.technicianNotes = notes;
    log.cost = 123456.78;
    return log;
}

VoyagePlan voyagePlan()
{
    VoyagePlan plan;
    plan.planName = u"Riviera to the Balearics by way of Corsica and Sardinia"_s;
    plan.dateCreated = longDate;
    // first() needs a non-empty list, so this relies on a newly made VoyagePlan already having a
    // leg. If that ever changes, a leg must be appended here before it is filled.
    plan.legs.first().fromPort = u"Antibes, Port Vauban"_s;
    plan.legs.first().toPort = u"Palma de Mallorca, Club de Mar"_s;
    plan.legs.first().distanceNM = distance;
    return plan;
}

WorkOrder workOrder()
{
    WorkOrder order;
    order.title = u"Repaint the hull below the waterline, antifouling in two coats and a new boot stripe"_s;
    order.contractor = yardName;
    order.quotedCost = quoted;
    // Kept above the quoted cost, because the budget case expects the difference with a leading
    // plus sign.
    order.actualCost = actual;
    order.currency = u"EUR"_s;
    order.startDate = yardStart;
    order.completionDate = yardEnd;
    order.description = notes;
    return order;
}

YardPeriod yardPeriod()
{
    YardPeriod period;
    period.name = u"Winter refit: engines, hull, teak decks and the tender garage"_s;
    period.yardName = yardName;
    period.startDate = yardStart;
    period.endDate = yardEnd;
    period.estimatedCost = estimate;
    period.currency = u"EUR"_s;
    // The period holds the same sample order that the detail case uses, so the order tables, the
    // overview and the budget can all be checked against the same quoted and actual constants.
    period.workOrders = {workOrder()};
    PunchListItem item;
    item.title = u"Touch up the gelcoat on the transom where the passerelle rubs against it"_s;
    item.assignedTo = yardName;
    // The resolved date lies between the yard's start and end, 29 against 28 and 30 September
    // 2028, so its text is not one of theirs. It is what the punch list case expects.
    item.isResolved = true;
    item.resolvedDate = resolved;
    period.punchList = {item};
    return period;
}

// One table to draw and the texts it must show. Both parts are functions so that nothing is
// formatted until the row's locale is set; they build their sample records independently and share
// only the constants above. A text listed twice in whole must be found twice in the PDF.
struct Case {
    QString name;
    std::function<QByteArray()> pdf;
    std::function<QStringList()> whole;
};

// Called once to name the rows and again in each row, which finds its case by index. The order and
// the number of entries must therefore not depend on the locale or on anything else that changes
// between calls.
QList<Case> cases()
{
    QList<Case> list;

    list.append({u"MARPOL log"_s,
        [] { return table(u"MARPOL"_s, MarpolLog::pdfColumns(), {MarpolLog::pdfRow(marpolRecord())}); },
        [] {
            return QStringList {date(longDate), receipt, u"1.234,5 L"_s};
        }});

    list.append(
        {u"GMDSS log"_s, [] { return table(u"GMDSS"_s, GMDSSLog::pdfColumns(), {GMDSSLog::pdfRow(gmdssLog())}); },
            [] { return QStringList {date(longDate)}; }});

    list.append({u"crew board"_s,
        [] {
            CrewBoardPost post;
            post.title = u"Crew mess"_s;
            post.body = u"Please keep the crew mess tidy after the lunch service"_s;
            post.authorName = u"Chief Stewardess"_s;
            post.createdAt = longDate;
            return table(CrewBoardPDF::title, CrewBoardPDF::columns(), CrewBoardPDF::rows({post}));
        },
        [] {
            // The date with its time comes from the board's own formatter and is not registered as
            // a figure, so it may wrap between its parts. The same goes for the body.
            return QStringList {
                CrewBoardPDF::mediumDateTime(longDate), u"Please keep the crew mess tidy after the lunch service"_s};
        }});

    list.append({u"crew list"_s,
        [] {
            const CrewExportSheet::Options options;
            return table(
                u"Crew"_s, CrewExportSheet::pdfColumns(options), CrewExportSheet::pdfRows({crewMember()}, options));
        },
        [] {
            // longDate is the expiry of the member's certification here, beside its number; the
            // embarkation date is a day earlier and so has to be found on its own.
            return QStringList {date(embarked), date(longDate), email, u"+33 6 12 34 56 78"_s, certificate};
        }});

    list.append({u"crew member's profile"_s,
        [] { return table(u"Profile"_s, CrewProfileExport::pdfColumns(), CrewProfileExport::pdfRows(crewMember())); },
        [] {
            return QStringList {certificate, date(certificateIssued), date(longDate), date(embarked)};
        }});

    list.append(
        {u"crew roster report"_s, [] { return written(reports::crew::rosterPDF({crewMember()}, request()).writer()); },
            [] {
                return QStringList {reportDate(embarked), u"+33 6 12 34 56 78"_s};
            }});

    list.append({u"crew roster with demographics"_s,
        [] { return written(reports::crew::demographicsPDF({crewMember()}, request()).writer()); },
        [] {
            return QStringList {reportDate(birthday), reportDate(embarked), passport, email};
        }});

    list.append({u"crew immigration list"_s,
        [] { return written(reports::crew::immigrationPDF({crewMember()}, {}, request()).writer()); },
        [] {
            return QStringList {reportDate(birthday), reportDate(passportExpiry), passport, seafarer};
        }});

    list.append({u"crew profiles, compact"_s,
        [] { return written(reports::crew::compactProfilesPDF({crewMember()}, request()).writer()); },
        [] {
            return QStringList {reportDate(birthday), email};
        }});

    list.append({u"bunkering report"_s,
        [] {
            BunkeringRecord r;
            r.date = longDate;
            r.vesselName = u"Aurora"_s;
            r.supplierName = u"Riviera Marine Fuels"_s;
            r.port = u"Antibes"_s;
            r.invoiceNumber = invoice;
            r.quantityGallons = 123456.5;
            r.pricePerGallon = 3.859;
            // draw returns the PDF's bytes itself, so neither a temporary file nor one of the two
            // helpers above is needed.
            return BunkeringReportPDF::draw({r}, exportDate);
        },
        [] {
            return QStringList {date(longDate), invoice};
        }});

    list.append({u"fuel bunkering report"_s,
        [] {
            BunkeringRecord r;
            r.date = longDate;
            r.supplierName = u"Riviera Marine Fuels"_s;
            r.port = u"Antibes"_s;
            r.invoiceNumber = invoice;
            r.quantityGallons = 123456.5;
            r.pricePerGallon = 3.859;
            return written(reports::logs::fuelBunkeringPDF({r}, request()).writer());
        },
        [] {
            return QStringList {reportDate(longDate), invoice};
        }});

    list.append({u"document register"_s,
        [] {
            ShipDocument d;
            d.title = u"International Oil Pollution Prevention Certificate"_s;
            d.documentNumber = document;
            d.issueDate = certificateIssued;
            d.expiryDate = longDate;
            return table(u"Documents"_s, DocumentExport::pdfColumns(), DocumentExport::pdfRows({d}));
        },
        [] {
            return QStringList {document, date(certificateIssued), date(longDate)};
        }});

    list.append({u"equipment register"_s,
        [] {
            EquipmentItem e;
            e.component = u"Main engine, port"_s;
            e.make = u"Caterpillar"_s;
            e.serialNumber = serial;
            return table(u"Equipment"_s, EquipmentExport::pdfColumns(), EquipmentExport::pdfRows({e}));
        },
        [] { return QStringList {serial}; }});

    list.append({u"service history"_s,
        [] { return table(u"History"_s, HistoryExport::pdfColumns(), {HistoryExport::pdfCells(serviceLog(), {})}); },
        [] {
            // The cost is taken from the exporter's own cell text and registered here. The case
            // thus checks that the text is printed whole on one line, not how an amount should be
            // worded.
            return QStringList {date(longDate), figure(HistoryExport::costCell(serviceLog()))};
        }});

    list.append({u"service history report"_s,
        [] { return written(reports::serviceHistoryPDF({serviceLog()}, request()).writer()); },
        [] { return QStringList {reportDate(longDate)}; }});

    list.append({u"detailed service history"_s,
        [] {
            ServiceHistoryDetailedPDFExporter::Entry entry;
            entry.date = longDate;
            entry.taskTitle = u"Replace raw-water impeller"_s;
            entry.category = u"Engine"_s;
            entry.engineHours = 12345.5;
            entry.cost = 123456.78;
            QTemporaryDir dir;
            const QString path = dir.filePath(u"history.pdf"_s);
            // Like a report writer, exportPDF gives a true result on failure, hence the empty
            // array in the first branch. The file has to be read before dir goes out of scope.
            return ServiceHistoryDetailedPDFExporter::exportPDF(u"Aurora"_s, exportDate, {entry}, path)
                ? QByteArray()
                : readFile(path);
        },
        [] {
            return QStringList {date(longDate), date(longDate)};
        }}); // the summary row and the record

    list.append(
        {u"ISM history"_s, [] { return table(u"ISM"_s, ISMHistory::pdfColumns(), {ISMHistory::pdfRow(ismRecord())}); },
            [] {
                return QStringList {date(longDate), date(embarked)};
            }});

    list.append({u"ship's log entry"_s,
        [] { return table(u"Log"_s, ShipsLogEntryPDF::columns(), {ShipsLogEntryPDF::row(passage())}); },
        [] {
            return QStringList {date(longDate), measured(distance), measured(hours), measured(fuel)};
        }});

    list.append({u"task status list"_s,
        [] {
            return table(u"Tasks"_s, TaskStatusListExports::pdfColumns(),
                {TaskStatusListExports::pdfRow(task(), [](HourSource) { return 0.0; })});
        },
        [] { return QStringList {date(longDate)}; }});

    list.append({u"recurring tasks"_s,
        [] {
            return table(u"Recurring"_s, RecurringTaskExports::pdfColumns(),
                {RecurringTaskExports::pdfRow(task(), [](HourSource) { return 0.0; })});
        },
        [] { return QStringList {date(longDate)}; }});

    list.append({u"yard work orders"_s,
        [] {
            // The day is passed in as a fixed value, so the table does not depend on the day the
            // test runs.
            const YardWorkOrdersTable t = YardWorkOrdersTable::of(yardPeriod(), QDate(2026, 6, 1));
            return table(t.title, t.columns, t.rows);
        },
        [] {
            return QStringList {euros(quoted), euros(actual)};
        }});

    list.append({u"voyage plans"_s,
        [] {
            return table(u"Plans"_s, VoyagePlanSearchExport::columns(),
                {VoyagePlanSearchExport::row(voyagePlan(), u"Aurora"_s)});
        },
        [] {
            // The first cell is taken from the exporter's own row and may wrap. The distance is
            // expected without decimals; 12345.5 lies midway between two whole numbers, so the
            // table must round as number() does.
            return QStringList {VoyagePlanSearchExport::row(voyagePlan(), u"Aurora"_s).first(), number(distance, 0)};
        }});

    list.append({u"ship's log search"_s,
        [] {
            return table(
                u"Log"_s, ShipsLogSearchExport::columns(), {ShipsLogSearchExport::row(passage(), u"Aurora"_s)});
        },
        [] {
            return QStringList {date(longDate), measured(hours)};
        }});

    list.append({u"waypoint library"_s,
        [] {
            SavedWaypoint w;
            w.name = u"Sydney Harbour, Farm Cove anchorage"_s;
            w.latitude = latitude;
            w.longitude = longitude;
            w.category = u"Anchorage"_s;
            w.notes = notes + u", "_s + yardName;
            return table(u"Waypoints"_s, WaypointLibraryExport::columns(), WaypointLibraryExport::rows({w}));
        },
        [] {
            // Coordinates are built with fieldText and not registered, so they are checked for
            // being whole but not for standing on one line.
            return QStringList {LocaleFormat::fieldText(latitude, 6), LocaleFormat::fieldText(longitude, 6)};
        }});

    list.append({u"vessel profile"_s,
        [] {
            Vessel vessel(u"Aurora"_s, u"Motor yacht"_s, 123.5, hours);
            vessel.notes = notes;
            VesselProfile profile(vessel.id);
            profile.mmsi = mmsi;
            profile.registrationNumber = registration;
            // The same serial goes into two fields, and the expectations list it twice, so a copy
            // cut in one row is not hidden by a whole one in the other.
            profile.engineSerialPort = serial;
            profile.gen1Serial = serial;
            return table(u"Profile"_s, VesselProfileExport::pdfColumns(),
                VesselProfileExport::pdfRows(
                    VesselProfileExport::profileRows(profile, vessel, VesselProfileExport::Figures::shown)),
                false);
        },
        [] {
            // The two Vessel figures are expected in different forms: 123.5 as a measure with its
            // stored decimals, the hours with one fixed decimal.
            return QStringList {mmsi, registration, serial, serial, measured(123.5), number(hours, 1)};
        }});

    list.append({u"work order detail"_s,
        [] {
            const WorkOrderDetailTable t
                = WorkOrderDetailTable::of(workOrder(), yardPeriod(), u"Aurora"_s, QDate(2026, 6, 1));
            // Drawn with landscape off, which leaves less width than the other work order table
            // has for the same amounts.
            return table(t.title, t.columns, t.rows, false);
        },
        [] {
            return QStringList {euros(quoted), euros(actual), date(yardStart), date(yardEnd)};
        }});

    // The reports centre's tables.
    list.append(
        {u"reports: ship's log"_s, [] { return written(reports::logs::shipsLogPDF({passage()}, request()).writer()); },
            [] {
                return QStringList {reportDate(longDate), measured(distance), measured(hours), measured(fuel)};
            }});

    list.append({u"reports: ISM safety log"_s,
        [] { return written(reports::logs::ismSafetyLogPDF({ismRecord()}, request()).writer()); },
        [] {
            return QStringList {reportDate(longDate), reportDate(embarked)};
        }});

    list.append({u"reports: MARPOL log"_s,
        [] { return written(reports::logs::marpolLogPDF({marpolRecord()}, request()).writer()); },
        [] {
            return QStringList {reportDate(longDate), receipt, u"1.234,5 L"_s};
        }});

    list.append(
        {u"reports: GMDSS log"_s, [] { return written(reports::logs::gmdssLogPDF({gmdssLog()}, request()).writer()); },
            [] { return QStringList {reportDate(longDate)}; }});

    list.append({u"reports: contacts"_s,
        [] {
            ShipContact c;
            c.firstName = u"Émile"_s;
            c.lastName = u"Olivier-Delacroix"_s;
            c.company = yardName;
            c.phone = u"+33 4 93 12 34 56 78"_s;
            // The two numbers are of equal length but differ from the fifth character on, so
            // neither can be found inside the other. Their spaces are removed before comparing, as
            // they are from the page.
            c.mobile = u"+33 6 12 34 56 78 90"_s;
            c.email = email;
            return written(reports::logs::contactsPDF({c}, request()).writer());
        },
        [] {
            return QStringList {u"+33 4 93 12 34 56 78"_s, u"+33 6 12 34 56 78 90"_s, email};
        }});

    list.append({u"reports: voyage plans"_s,
        [] { return written(reports::logs::voyagePlansPDF({voyagePlan()}, {}, request()).writer()); },
        [] {
            return QStringList {reportDate(longDate), number(distance, 1) + u" NM"_s};
        }});

    list.append({u"reports: subscriptions"_s,
        [] {
            SubscriptionAccount a;
            a.serviceName = u"Satellite broadband, crew and guest networks, unlimited plan"_s;
            a.username = u"chief.engineer@example.com"_s;
            a.accountNumber = account;
            a.monthlyCost = 123456.78;
            a.currency = u"EUR"_s;
            a.renewalDate = longDate;
            return written(reports::logs::subscriptionsPDF({a}, {}, request()).writer());
        },
        [] {
            return QStringList {account, euros(123456.78), reportDate(longDate)};
        }});

    list.append({u"reports: maintenance tasks"_s,
        [] { return written(reports::maintenanceTasksPDF({task()}, request()).writer()); },
        [] {
            return QStringList {reportDate(longDate), u"Every 365d"_s};
        }});

    list.append({u"reports: yard overview"_s,
        [] { return written(reports::yard::overviewPDF({yardPeriod()}, request()).writer()); },
        [] {
            return QStringList {reportDate(yardStart), reportDate(yardEnd), euros(estimate)};
        }});

    list.append({u"reports: yard work orders"_s,
        [] { return written(reports::yard::workOrdersPDF({yardPeriod()}, request()).writer()); },
        [] {
            return QStringList {euros(quoted), euros(actual)};
        }});

    list.append({u"reports: yard punch list"_s,
        [] { return written(reports::yard::punchListPDF({yardPeriod()}, request()).writer()); },
        [] { return QStringList {reportDate(resolved)}; }});

    list.append({u"reports: yard budget"_s,
        [] { return written(reports::yard::budgetPDF({yardPeriod()}, request()).writer()); },
        [] {
            // The difference is 1334567.25 - 1234567.5 = 99999.75, expected with a plus in front.
            // The outer figure() registers the signed text, so the sign and the amount must share
            // a line; euros() alone would register only the unsigned amount.
            return QStringList {euros(quoted), euros(actual), figure(u"+"_s + euros(actual - quoted))};
        }});
    return list;
}

// The text layer in drawing order, a line of the page a line, each without white space; none
// when pdftotext is not installed.
std::optional<QStringList> textLines(const QByteArray &pdf)
{
    // No value means that the tool is not there, while an empty text means that it ran and found
    // nothing. The two are kept apart because the first skips the test and the second must fail
    // it.
    const std::optional<QString> layer = rawTextLayer(pdf);
    if (!layer)
        return std::nullopt;
    // Matches white space other than the line break, which is still needed for the split. The
    // Unicode option makes it cover no-break spaces too, which locales use inside numbers and
    // before a currency sign.
    static const QRegularExpression space(u"[^\\S\\n]+"_s, QRegularExpression::UseUnicodePropertiesOption);
    // Splitting an empty text would give one empty line, so an empty list is returned instead.
    // remove() changes the string it is called on, hence the copy.
    return layer->isEmpty() ? QStringList() : QString(*layer).remove(space).split(u'\n');
}

} // namespace

// Runs each case once per locale. A row sets the default locale, draws the PDF, reads its text
// back and looks for the expected texts, first in the joined page text and then, for registered
// figures, line by line.
class TestPdfWholeFigures : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after each row, also when the row failed or was skipped, so the default
    // locale set by one row does not leak into the next.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void datesAndIdentifiersArePrintedWhole_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("index");
        // Only the names and the count are used here. No locale has been set yet, so calling pdf
        // or whole at this point would format with the system's.
        const QList<Case> all = cases();
        // Each case gets a row per locale, named like "de_DE: MARPOL log", so a single table can
        // be run by that name.
        for (const QString &locale : {u"de_DE"_s, u"en_US"_s})
            for (int i = 0; i < all.size(); ++i)
                QTest::newRow(qPrintable(locale + u": "_s + all[i].name)) << locale << i;
    }

    void datesAndIdentifiersArePrintedWhole()
    {
        QFETCH(QString, locale);
        QFETCH(int, index);
        // Must come before the case's functions are called: the dates, the figures and the report
        // requests all read the default locale when they are built.
        QLocale::setDefault(QLocale(locale));
        // Guards the premise of the German rows. If the locale data gave a shorter month, the
        // columns would be tested with narrower dates than intended, so the row stops here.
        if (locale == u"de_DE"_s)
            QCOMPARE(date(longDate), u"30. Sept. 2029"_s);
        const Case c = cases().at(index);
        const QByteArray pdf = c.pdf();
        QVERIFY2(!pdf.isEmpty(), "no PDF was made");
        const std::optional<QStringList> lines = textLines(pdf);
        // Checked after the PDF was made, so a failing export is still reported on a machine
        // without the tool.
        if (!lines)
            QSKIP("pdftotext is not installed");
        // Joined with nothing in between, so an identifier wrapped within its cell reads as one
        // again: "MARPOL-RCPT-" and "2029-0004711-ANTIBES" on two successive lines become the
        // whole receipt number.
        const QString text = lines->join(QString());
        // A text given n times is printed whole at least n times; a date or an amount on one line.
        static const QRegularExpression space(u"\\s+"_s, QRegularExpression::UseUnicodePropertiesOption);
        // Kept in a variable because the duplicates are counted below, and called before figures()
        // is consulted, since this call is what registers the row's dates and amounts.
        const QStringList expected = c.whole();
        for (const QString &shown : expected) {
            // An empty text would be found anywhere and pass without testing anything, so a
            // formatter that returns nothing is caught here.
            QVERIFY(!shown.isEmpty());
            const QString compact = QString(shown).remove(space);
            // Two equal entries, as in the detailed history, ask for at least two finds. More are
            // accepted, since a text may also appear in a title or another cell.
            const qsizetype times = expected.count(shown);
            QVERIFY2(text.count(compact) >= times,
                qPrintable(u"not whole %1 times: \"%2\" in %3"_s.arg(times).arg(shown, text)));
            if (!figures().contains(shown))
                continue;
            // Counted line by line, so a match made up of the end of one line and the start of the
            // next, which the joined text allows, does not count. "30. Sept." above "2029" passes
            // the first check and fails this one.
            qsizetype onOneLine = 0;
            for (const QString &line : *lines)
                onOneLine += line.count(compact);
            QVERIFY2(onOneLine >= times,
                qPrintable(u"not on one line %1 times: \"%2\" in\n%3"_s.arg(times).arg(shown, lines->join(u'\n'))));
        }
    }
};

QTEST_MAIN(TestPdfWholeFigures)
#include "tst_pdf_whole_figures.moc"
