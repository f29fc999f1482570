// Every PDF writer, the pages drawn with a painter as well as the table writer's, keeps in its text
// layer what it draws: each word of the texts handed to the painter (seen through PdfGlyphs'
// observer) is found in what pdftotext reads from the file, with the ":" of a time, the "-" and "/" of a part number,
// the "–" of a range, the "→" of a route and the accents of a name. The fonts' contextual forms
// (Inter's raised colon between digits, its dashes beside capitals) would otherwise leave glyphs
// that no viewer can turn back into text. Under German and American English.

#include "app/export/GuestPreferencesPDF.h"
#include "app/export/PDFTableExporter.h"
#include "app/export/PdfGlyphs.h"
#include "app/export/ServiceHistoryDetailedPDFExporter.h"
#include "app/export/TripReportPDF.h"
#include "app/support/PdfPages.h"
#include "features/bunkering/BunkeringRecordPDF.h"
#include "features/bunkering/BunkeringReportPDF.h"
#include "features/contacts/ContactCard.h"
#include "features/crew/CrewExportSheet.h"
#include "features/crew/CrewProfileExport.h"
#include "features/crew_board/CrewBoardPDF.h"
#include "features/ism/ISMRecordPDF.h"
#include "features/marpol_gmdss/MarpolLog.h"
#include "features/reports/CrewProfileDocument.h"
#include "features/reports/ReportCatalog.h"
#include "features/service_history/ServiceLogPage.h"
#include "features/task_library/TaskReportPDF.h"
#include "features/voyage/VoyagePlanPDF.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Texts with the signs that contextual forms replace, beside digits and capitals.
const QString partNumber = u"2040N10/MA-0042"_s;
// These strings have static storage, so the lambdas below use them without a capture. This one
// puts a hyphen between a capital and a digit, and an en dash between digits.
const QString oil = u"15W-40 Öl, 23–38 °C"_s;
const QString times = u"Watch 11:30–14:45, ETA 23:38"_s;
// The arrow, U+2192, lies outside the ranges that comparable() drops, so it is really looked for.
const QString route = u"Antibes → Saint-Tropez"_s;
const QString person = u"Émile Olivier-Delacroix"_s;
// Brackets and "@" beside capitals and digits, and both a letter x and a "×" between digits.
// Normalising keeps those two apart, so one that comes back as the other is reported as missing.
const QString remark = u"Chef mécanicien: check (A-B) [MA-7] @ 1x2 + 3×4"_s;

// Gives 11:30 UTC, so a time printed from it has a colon between digits. The date is fixed too,
// which keeps the dates counted from it below the same on any day of the run.
QDateTime noon()
{
    return QDateTime(QDate(2026, 12, 28), QTime(11, 30), QTimeZone::utc());
}

// An empty array means that the file could not be opened, which the test treats like a PDF that
// was not made. Callers must read before their temporary directory is destroyed.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// No expected texts are listed: they are collected from the painter while the function runs, so a
// new case needs only its input. The function gives an empty array on failure.
struct Case {
    QString name;
    std::function<QByteArray()> pdf;
};

// Called once to name the rows and again in each row, with an index as the only link, so the order
// has to stay the same between calls. What depends on the locale must be worked out inside a
// lambda: those run after the row has set its default locale, while the data function builds the
// list before that.
QList<Case> cases()
{
    QList<Case> list;
    list.append({u"table writer"_s, [] {
                     QTemporaryDir dir;
                     const QString path = dir.filePath(u"table.pdf"_s);
                     const QList<PDFTableExporter::Column> columns {
                         {u"Part"_s, 120}, {u"Oil"_s, 150}, {u"Times"_s, 180}, {u"Remark"_s, 200}};
                     // The condition writes the file, and only then does the chosen branch read
                     // it. True means success for exportTable(), while for some writers below a
                     // result that tests true is an error.
                     return PDFTableExporter::exportTable(
                                route, times, columns, {{partNumber, oil, times, remark}}, path, true)
                         ? readFile(path)
                         : QByteArray();
                 }});

    list.append({u"crew board"_s, [] {
                     CrewBoardPost post;
                     post.title = u"Bunkering at Quai 3-B – 11:30 sharp, all hands on deck for the hoses"_s;
                     post.body = u"Fuel truck arrives 11:30–12:15. Shore power off at 11:00; de-energise the "
                                 u"separator (MA-0042) and close the sounding pipes before the first hose goes on. "
                                 u"Chef mécanicien Zoé Marchand-Lefèvre leads, deck crew stands by."_s;
                     post.authorName = person;
                     post.createdAt = noon();
                     QTemporaryDir dir;
                     const QString path = dir.filePath(u"board.pdf"_s);
                     // Title, subtitle, columns and rows come from CrewBoardPDF itself, so its own
                     // wording is drawn and checked along with the post.
                     return PDFTableExporter::exportTable(CrewBoardPDF::title, CrewBoardPDF::subtitle(noon()),
                                CrewBoardPDF::columns(), CrewBoardPDF::rows({post}), path, true)
                         ? readFile(path)
                         : QByteArray();
                 }});

    list.append({u"MARPOL log"_s, [] {
                     MarpolRecord record;
                     record.date = noon();
                     // A plain string already formatted the German way, so it is the same text
                     // under both locales.
                     record.quantity = u"1.234,5 L"_s;
                     record.port = u"Auckland, Viaduct Harbour – Westhaven Marina, Pier C-12"_s;
                     record.receiptNumber = u"RCPT-2026/12-0042"_s;
                     record.signedBy = u"Chef mécanicien Zoé Marchand-Lefèvre"_s;
                     QTemporaryDir dir;
                     const QString path = dir.filePath(u"marpol.pdf"_s);
                     return PDFTableExporter::exportTable(u"MARPOL"_s, u"Exported"_s, MarpolLog::pdfColumns(),
                                {MarpolLog::pdfRow(record)}, path, true)
                         ? readFile(path)
                         : QByteArray();
                 }});

    list.append(
        {u"crew list"_s, [] {
             CrewMember member(QUuid::createUuid(), u"Émile"_s, u"Olivier-Delacroix"_s, CrewRole::chiefEngineer);
             // Gives 18 November 2026; the certificate below expires 400 days after noon(), on 1
             // February 2028.
             member.embarkDate = noon().addDays(-40);
             member.phone = u"+33 6-12-34-56"_s;
             member.email = u"e.olivier-delacroix@example.com"_s;
             CrewCertification certificate;
             certificate.customName = u"STCW II/2 – Chief Engineer"_s;
             certificate.issuingBody = u"MCA-UK"_s;
             certificate.certNumber = partNumber;
             certificate.expiryDate = noon().addDays(400);
             member.certifications = {certificate};
             // The same options go to the columns and to the rows, since each cell has to meet its
             // own column.
             const CrewExportSheet::Options options;
             QTemporaryDir dir;
             const QString path = dir.filePath(u"crew.pdf"_s);
             return PDFTableExporter::exportTable(u"Crew List — Aurora"_s, u"Exported"_s,
                        CrewExportSheet::pdfColumns(options), CrewExportSheet::pdfRows({member}, options), path, true)
                 ? readFile(path)
                 : QByteArray();
         }});

    list.append(
        {u"task list report"_s, [] {
             Vessel vessel;
             vessel.name = u"Aurora"_s;
             MaintenanceTask task;
             task.vesselID = vessel.id;
             task.title = u"Replace raw water pump impeller and filter "_s + partNumber
                 + u" on the port main engine – Zone 2"_s;
             task.notes = oil + u", "_s + remark
                 + u". Drain the sea chest first, check the strainer basket "
                   u"for shell debris and log the hours (Update Hours → Engine 1)."_s;
             task.dueDate = noon();
             // Copied once the shared fields are set, then changed from a due date to due hours,
             // so the report gets a task of each kind. The callback below gives 0 for every hour
             // source, which leaves all 1250 hours still to run.
             MaintenanceTask byHours = task;
             byHours.dueDate.reset();
             byHours.dueAtEngineHours = 1250;
             return drawTaskReportPDF(vessel, {task, byHours}, u"All Tasks"_s, [](HourSource) { return 0.0; }).data;
         }});

    list.append({u"detailed service history"_s, [] {
                     ServiceHistoryDetailedPDFExporter::Entry entry;
                     entry.date = noon();
                     entry.taskTitle = u"Filter "_s + partNumber;
                     entry.category = u"Engine"_s;
                     // The fractions here and in the cost bring in a decimal sign, which is a
                     // comma in German and a point in American English. The observer reports
                     // whichever was drawn, so no expected form has to be written down.
                     entry.engineHours = 1198.25;
                     entry.cost = 87.5;
                     entry.equipment = u"Main engine – port"_s;
                     entry.notes = oil;
                     QTemporaryDir dir;
                     const QString path = dir.filePath(u"history.pdf"_s);
                     // A result that tests true is an error here, hence the empty array in the
                     // first branch, the reverse of the table writer's cases.
                     return ServiceHistoryDetailedPDFExporter::exportPDF(u"Aurora"_s, noon(), {entry}, path)
                         ? QByteArray()
                         : readFile(path);
                 }});

    list.append({u"service record"_s, [] {
                     ServiceLogPage::Content content;
                     content.log.taskTitle = u"Oil change "_s + oil;
                     content.log.technicianNotes = remark;
                     content.log.completedBy = person;
                     content.log.completedDate = noon();
                     PartUsage part;
                     part.name = u"Oil filter"_s;
                     part.partNumber = partNumber;
                     part.quantity = 2;
                     content.log.partsUsed = {part};
                     EquipmentItem equipment;
                     equipment.component = u"Main engine – port"_s;
                     equipment.serialNumber = u"SN-ZF-2029-0004711"_s;
                     content.equipment = equipment;
                     content.vesselName = u"Aurora"_s;
                     // Cost and export stamp are handed over as finished strings in German style
                     // and stay so in the American run.
                     content.costText = u"87,50 $"_s;
                     content.exportStamp = u"28. Dez. 2026, 11:30"_s;
                     return ServiceLogPage::render(content);
                 }});

    list.append({u"trip report"_s, [] {
                     ShipsLogEntry entry;
                     entry.date = noon();
                     entry.departurePort = u"Antibes"_s;
                     entry.arrivalPort = u"Saint-Tropez"_s;
                     entry.skipper = person;
                     entry.notes = times + u". "_s + route;
                     entry.windSpeedKnots = 12;
                     entry.windDirection = u"NE–E"_s;
                     entry.crewRoster = {CrewDutyEntry {}};
                     entry.crewRoster.first().name = person;
                     entry.crewRoster.first().watch = u"00:00–04:00"_s;
                     entry.guests = {GuestManifestEntry {}};
                     entry.guests.first().name = u"Zoé Marchand-Lefèvre"_s;
                     entry.guests.first().note = remark;
                     return TripReportPDF::render({{entry, u"Aurora"_s}}, noon());
                 }});

    list.append({u"bunkering record"_s, [] {
                     BunkeringRecord record;
                     record.date = noon();
                     record.vesselName = u"Aurora"_s;
                     record.supplierName = u"Riviera-Marine Fuels"_s;
                     record.supplierContact = person;
                     record.port = u"Antibes"_s;
                     record.location = u"Quai 3-B"_s;
                     record.invoiceNumber = u"INV-2026/12-0042"_s;
                     record.notes = oil;
                     record.quantityGallons = 800.5;
                     record.pricePerGallon = 3.859;
                     return BunkeringRecordPDF::render(record, u"Aurora"_s, noon());
                 }});

    list.append({u"bunkering report"_s, [] {
                     BunkeringRecord record;
                     record.date = noon();
                     record.vesselName = u"Aurora"_s;
                     record.supplierName = u"Riviera-Marine Fuels"_s;
                     record.port = u"Antibes"_s;
                     record.location = u"Quai 3-B"_s;
                     record.invoiceNumber = u"INV-2026/12-0042"_s;
                     record.quantityGallons = 800.5;
                     record.pricePerGallon = 3.859;
                     return BunkeringReportPDF::draw({record}, noon());
                 }});

    list.append({u"contact card"_s, [] {
                     ShipContact contact;
                     contact.firstName = u"Émile"_s;
                     contact.lastName = u"Olivier-Delacroix"_s;
                     contact.company = u"A-B Marine"_s;
                     contact.phone = u"+33 4-93-12-34"_s;
                     contact.email = u"e.olivier-delacroix@example.com"_s;
                     // A route instead of a port, which brings the arrow into this card.
                     contact.port = route;
                     contact.notes = times + u" "_s + remark;
                     return ContactCard::pdf(contact, u"Aurora"_s, noon());
                 }});

    list.append(
        {u"crew profile"_s, [] {
             CrewMember member(QUuid::createUuid(), u"Émile"_s, u"Olivier-Delacroix"_s, CrewRole::chiefEngineer);
             member.notes = remark;
             CrewCertification certificate;
             certificate.customName = u"STCW II/2 – Chief Engineer"_s;
             certificate.issuingBody = u"MCA-UK"_s;
             certificate.certNumber = partNumber;
             certificate.expiryDate = noon();
             member.certifications = {certificate};
             QTemporaryDir dir;
             const QString picture = dir.filePath(u"cert.png"_s);
             // A picture in one colour is enough: it holds no text, so it adds nothing that would
             // have to be found in the layer.
             QImage image(40, 30, QImage::Format_RGB32);
             image.fill(Qt::darkCyan);
             image.save(picture);
             // The expiry is given as text, with hyphens between digits. The picture is named by
             // its path, so the directory has to last until writePDF() is done.
             const QList<CrewProfileExport::Attachment> attachments {{certificate.displayName(),
                 member.fullName() + u" · "_s + certificate.issuingBody, u"Expires 28-12-2026"_s, picture}};
             const QString path = dir.filePath(u"profile.pdf"_s);
             return CrewProfileExport::writePDF(path, member, attachments, noon()) ? QByteArray() : readFile(path);
         }});

    list.append({u"ISM record"_s, [] {
                     ISMRecord record;
                     record.completedDate = noon();
                     record.customTitle = u"Fire drill – engine room"_s;
                     record.checkTitle = record.customTitle;
                     record.checkCategory = u"Safety"_s;
                     record.completedBy = person;
                     record.crewPresent = u"Émile, Zoé, Loïc"_s;
                     record.location = u"Deck 2-A"_s;
                     record.notes = times;
                     record.passed = false;
                     record.correctiveAction = remark;
                     return ISMRecordPDF::render(record, u"Aurora"_s, noon());
                 }});

    list.append(
        {u"detailed crew profiles"_s, [] {
             CrewMember member(QUuid::createUuid(), u"Émile"_s, u"Olivier-Delacroix"_s, CrewRole::chiefEngineer);
             member.email = u"e.olivier-delacroix@example.com"_s;
             member.notes = remark;
             member.emergencyName = u"Zoé Marchand-Lefèvre"_s;
             member.passportNumber = u"C01X-00T4/78"_s;
             reports::ReportRequest request;
             request.vesselName = u"Aurora"_s;
             request.exportDate = noon();
             // A copy of the default locale, which the test has set to that of the row before this
             // runs. Taken outside the lambda, in the data function, it would not follow the row.
             request.locale = QLocale();
             QTemporaryDir dir;
             const QString path = dir.filePath(u"crew.pdf"_s);
             return reports::CrewProfileDocument::write({member}, reports::allCrewProfileSections(), request, path)
                 ? QByteArray()
                 : readFile(path);
         }});

    list.append({u"voyage plan"_s, [] {
                     VoyagePlan plan;
                     plan.planName = route;
                     plan.dateCreated = noon();
                     VoyageLeg leg;
                     leg.fromPort = u"Antibes"_s;
                     leg.toPort = u"Saint-Tropez"_s;
                     leg.distanceNM = 120.5;
                     leg.speedKnots = 10;
                     Waypoint point;
                     point.name = u"Cap d'Antibes – Phare"_s;
                     point.latitude = 43.5;
                     point.longitude = 7.1;
                     point.notes = times;
                     Waypoint next;
                     next.name = u"Îles de Lérins"_s;
                     next.latitude = 43.55;
                     next.longitude = 7.13;
                     leg.waypoints = {point, next};
                     plan.legs = {leg};
                     return VoyagePlanPDF::render(plan, u"Aurora"_s, noon());
                 }});

    list.append({u"guest sheet"_s, [] {
                     GuestProfile guest;
                     guest.firstName = u"Zoé"_s;
                     guest.lastName = u"Marchand-Lefèvre"_s;
                     guest.partyGroup = u"Party A-B"_s;
                     guest.nationality = u"French"_s;
                     guest.phone = u"+33 6-12-34-56"_s;
                     guest.food.favoriteFoods = oil;
                     guest.notes = times + u" "_s + remark;
                     // This guest has neither a photo nor documents, so nullopt is passed for the
                     // folder.
                     return GuestPreferencesPDF::render(guest, u"Aurora"_s, std::nullopt, noon());
                 }});
    return list;
}

// A text as it is compared: without white space (lines break anywhere), in compatibility form
// ("…" as "...", ligatures as their letters), and without the emoji that are drawn as pictures.
QString comparable(const QString &text)
{
    // Takes out white space, the variation selector U+FE0F that follows many emoji, and two ranges
    // of symbols: a warning sign (U+26A0) before "Drain" leaves "Drain". The "→" and the strokes
    // of a "──" rule (U+2500) lie below U+2600 and stay, so they are checked. With the Unicode
    // option, \s also covers spaces beyond ASCII.
    static const QRegularExpression dropped(
        u"[\\s\\x{FE0F}\\x{2600}-\\x{27BF}\\x{1F000}-\\x{1FAFF}]+"_s, QRegularExpression::UseUnicodePropertiesOption);
    return text.normalized(QString::NormalizationForm_KC).remove(dropped);
}

} // namespace

class TestPdfTextLayer : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each row, also after one that failed or was skipped. The observer
    // writes into a list local to the test and must not outlive it, and the default locale must
    // not leak out of the row.
    void cleanup()
    {
        PdfGlyphs::setTextObserver({});
        QLocale::setDefault(QLocale::system());
    }

    void everyTextDrawnIsInTheTextLayer_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("index");
        const QList<Case> all = cases();
        // Each case runs once per locale, so the 16 cases make 32 rows, with names such as "de_DE:
        // table writer".
        for (const QString &locale : {u"de_DE"_s, u"en_US"_s})
            for (int i = 0; i < all.size(); ++i)
                QTest::newRow(qPrintable(locale + u": "_s + all[i].name)) << locale << i;
    }

    void everyTextDrawnIsInTheTextLayer()
    {
        QFETCH(QString, locale);
        QFETCH(int, index);
        // Has to come before the drawing: a QLocale() made while the PDF is drawn copies the
        // default of that moment.
        QLocale::setDefault(QLocale(locale));
        QStringList drawn;
        // Collects the texts in the order they are drawn. The list is captured by reference, and
        // the observer is taken off as soon as the PDF is made, so only texts of this case get in.
        PdfGlyphs::setTextObserver([&drawn](const QString &text) { drawn.append(text); });
        const QByteArray pdf = cases().at(index).pdf();
        PdfGlyphs::setTextObserver({});
        QVERIFY2(!pdf.isEmpty(), "no PDF was made");
        // CORVANTA_KEEP_PDFS=<folder> keeps every PDF made, to be looked at.
        if (const QString keep = qEnvironmentVariable("CORVANTA_KEEP_PDFS"); !keep.isEmpty()) {
            // The row "de_DE: table writer" becomes "de_DE- table writer.pdf", as Windows does not
            // allow a colon in file names. The folder has to exist already: opening a file does
            // not create it, and the row then fails.
            QFile kept(keep + u'/' + QString::fromUtf8(QTest::currentDataTag()).replace(u':', u'-') + u".pdf"_s);
            QVERIFY(kept.open(QIODevice::WriteOnly));
            kept.write(pdf);
        }
        const std::optional<QString> layer = rawTextLayer(pdf);
        if (!layer)
            QSKIP("pdftotext is not installed");
        // Used to split the drawn texts before comparable() is applied, since that removes the
        // very spaces that separate the words.
        static const QRegularExpression space(u"\\s+"_s, QRegularExpression::UseUnicodePropertiesOption);
        const QString read = comparable(*layer);
        QVERIFY2(!read.isEmpty(), "no text layer");

        // The texts with the replaced signs reached the painter (a writer may wrap or cut them).
        const QString all = comparable(drawn.join(QString()));
        // Guards against a check of nothing: if the observer saw no text, the list of missing
        // words below would stay empty and the row would pass. Each case therefore has to draw at
        // least one hyphen.
        QVERIFY2(all.contains(u"-"_s), qPrintable(drawn.join(u" | "_s)));

        // Word by word: a viewer may order the words of a line in a fallback font (a rule of
        // "──" around a heading) its own way, but it loses no character of one.
        QStringList missing;
        for (const QString &text : std::as_const(drawn)) {
            for (const QString &word : text.split(space, Qt::SkipEmptyParts)) {
                // A word made only of dropped symbols becomes empty and is passed over. For the
                // rest, a hit anywhere in the layer counts: "11:30–14:45," is found only if both
                // colons, the dash and the comma came through in their places.
                const QString wanted = comparable(word);
                if (!wanted.isEmpty() && !read.contains(wanted))
                    missing.append(word);
            }
        }
        // The missing words are gathered before this check, so a single failure names them
        // together, beside the text that pdftotext did read.
        QVERIFY2(missing.isEmpty(),
            qPrintable(u"drawn but not in the text layer: \"%1\"\n--- text layer:\n%2"_s.arg(
                missing.join(u"\", \""_s), *layer)));
    }
};

// This makes a main() of its own, as the macro at the end of the other test does, so the two have
// to be built as separate programs.
QTEST_MAIN(TestPdfTextLayer)
#include "tst_pdf_text_layer.moc"
