// Every PDF writer with long texts in every field it prints: each text is either printed whole
// (wrapped where the writer wraps) or cut with a final "…". Read back from the text layer with
// pdftotext, together with the place of every word: no word runs into another or past the page's edge, which
// a text drawn into a box too small for it (and clipped there) would do.

#include "app/export/GuestPreferencesPDF.h"
#include "app/export/PDFTableExporter.h"
#include "app/export/ServiceHistoryDetailedPDFExporter.h"
#include "app/export/TripReportPDF.h"
#include "features/bunkering/BunkeringRecordPDF.h"
#include "features/bunkering/BunkeringReportPDF.h"
#include "features/contacts/ContactCard.h"
#include "features/crew/CrewProfileExport.h"
#include "features/ism/ISMRecordPDF.h"
#include "features/reports/CrewProfileDocument.h"
#include "features/reports/ReportCatalog.h"
#include "features/service_history/ServiceLogPage.h"
#include "features/task_library/TaskReportPDF.h"
#include "features/voyage/VoyagePlanPDF.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A long text that starts with its own tag, so that a cut of one field is never taken for another.
QString longText(const QString &tag)
{
    // The tail adds 118 characters, so with the tag "Title" a field holds 123. It contains signs
    // that a text layer can lose: the "fi" of "filter", which a font may join, the long dash, the
    // "&" and the accented "ï".
    return tag + u": Port engine oil & filter change — Loïc's spec for the starboard side, checked before "
                 "departure by the chief engineer"_s;
}

// A text as it is compared: without spaces (lines may break anywhere), ligatures as their letters
// ("ﬁ"; "…" then reads "..." too).
QString normalised(const QString &text)
{
    // Normalising comes first: it turns a no-break space into a plain one, which the pattern then
    // removes along with line breaks and form feeds. Both sides of a comparison must go through
    // here, or a text with spaces would not be found.
    static const QRegularExpression space(u"\\s+"_s);
    return text.normalized(QString::NormalizationForm_KC).remove(space);
}

// One word as pdftotext places it. The page counts from 0 and indexes TextLayer::pages; the box is
// in points, with y growing downwards from the top of the page. The text serves only the failure
// messages, so its HTML escapes are left undecoded.
struct Word {
    int page = 0;
    QRectF box;
    QString text;
};

struct TextLayer {
    QString text; // all pages, spaces removed
    QList<Word> words;
    QList<QSizeF> pages;
};

// Runs pdftotext twice on the file and merges both outputs. Gives nullopt when the tool is not
// found, or when either run does not finish within a minute or ends with an exit code other than
// 0, so a returned layer has both halves.
std::optional<TextLayer> readTextLayer(const QString &pdfPath)
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        return std::nullopt;
    TextLayer layer;
    // In drawing order (-raw): a wrapped value beside its label reads as one text.
    QProcess raw;
    raw.start(pdftotext, {u"-raw"_s, pdfPath, u"-"_s});
    // Waiting comes first because the exit code means something only once the process has ended.
    // The wait also returns false when the program could not be started.
    if (!raw.waitForFinished(60000) || raw.exitCode() != 0)
        return std::nullopt;
    // The form feeds between pages go with the other spaces, so a text that breaks from one page
    // to the next still reads as one, provided nothing else is printed between its two parts.
    layer.text = normalised(QString::fromUtf8(raw.readAllStandardOutput()));
    QProcess proc;
    proc.start(pdftotext, {u"-bbox"_s, pdfPath, u"-"_s});
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0)
        return std::nullopt;
    const QString html = QString::fromUtf8(proc.readAllStandardOutput());
    // One pattern for two kinds of element: a page fills groups 1 and 2, a word fills groups 3 to
    // 7. Matching them together keeps their order in the output, on which the page numbers below
    // rest. The raw string needs its own delimiter "re", since the pattern contains a closing
    // bracket followed by a quote, which would end a plain one.
    static const QRegularExpression item(
        uR"re(<page width="([0-9.]+)" height="([0-9.]+)">|<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"_s);
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The C locale reads "595.276" with a decimal point whatever language the machine runs in.
        const auto number = [&](int n) { return QLocale::c().toDouble(m.captured(n)); };
        if (!m.captured(1).isEmpty()) {
            layer.pages.append(QSizeF(number(1), number(2)));
            continue;
        }
        const QRectF box(QPointF(number(3), number(4)), QPointF(number(5), number(6)));
        // A page element precedes its words, so the last page added is the one this word stands
        // on: after the second page the list holds 2 sizes and the word gets page 1.
        layer.words.append({int(layer.pages.size()) - 1, box, m.captured(7)});
    }
    return layer;
}

// A field's text, printed whole or cut with "…".
struct Field {
    // Not explicit, so that the field lists below can give a text in braces.
    Field(QString whole) : text(std::move(whole)) { }
    QString text;
};

// One writer with its input. The PDF is made only when the function is called, so listing the
// cases draws nothing, and an empty array stands for failure. The fields are the texts searched
// for; whatever else the writer prints goes through the position checks alone.
struct Case {
    QString name;
    std::function<QByteArray()> pdf;
    QList<Field> fields;
};

// A fixed moment in UTC for the dates and export times passed in, so that the input does not
// change with the day of the run.
QDateTime noon()
{
    return QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
}

// Builds the list anew on each call. The data function and the test share only an index into it,
// so the order must come out the same each time. In a new case, the lambda and the field list must
// use the same tags, and no tag may serve two fields of one case: the text of one would hide the
// loss of the other.
QList<Case> cases()
{
    QList<Case> list;
    // The lambdas capture this by value, since they run after this function has returned and its
    // locals are gone.
    const QString vesselName = longText(u"Vessel"_s);

    // The shared table writer, as the recurring tasks, equipment and document registers use it.
    list.append({u"table writer"_s,
        [] {
            // The directory and the file in it are deleted when the lambda returns, so the bytes
            // are read into memory before that.
            QTemporaryDir dir;
            const QString path = dir.filePath(u"table.pdf"_s);
            // The long texts go into the first two columns, 180 and 100 wide; the other four hold
            // short values and are not in the field list.
            const QList<PDFTableExporter::Column> columns {{u"Task"_s, 180}, {u"Location"_s, 100},
                {u"Due Date"_s, 100}, {u"Interval"_s, 130}, {u"Status"_s, 90}, {u"Next Due In"_s, 92}};
            const QList<QStringList> rows {{longText(u"Title"_s), longText(u"Location"_s), u"Jun 1, 2026"_s,
                u"Every 30d"_s, u"On Track"_s, u"12 days"_s}};
            if (!PDFTableExporter::exportTable(
                    longText(u"Heading"_s), longText(u"Subtitle"_s), columns, rows, path, true))
                return QByteArray();
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        },
        {{longText(u"Heading"_s)}, {longText(u"Subtitle"_s)}, {longText(u"Title"_s)}, {longText(u"Location"_s)}}});

    list.append({u"task list report"_s,
        [vesselName] {
            Vessel vessel;
            vessel.name = vesselName;
            MaintenanceTask task;
            task.vesselID = vessel.id;
            task.title = longText(u"Title"_s);
            // The field list below has to repeat the added sentence word for word, since the
            // complete text is searched for first.
            task.notes = longText(u"Notes"_s) + u" and a second sentence that makes the notes longer still"_s;
            task.dueDate = noon();
            return drawTaskReportPDF(vessel, {task}, u"All Tasks"_s, [](HourSource) { return 0.0; }).data;
        },
        {{longText(u"Title"_s)},
            {longText(u"Notes"_s) + u" and a second sentence that makes the notes longer still"_s}, {vesselName}}});

    list.append({u"detailed service history"_s,
        [vesselName] {
            ServiceHistoryDetailedPDFExporter::Entry entry;
            entry.date = noon();
            entry.taskTitle = longText(u"Title"_s);
            entry.category = longText(u"Category"_s);
            entry.engineHours = 1250;
            entry.cost = 180;
            entry.equipment = longText(u"Equipment"_s);
            entry.notes = longText(u"Notes"_s);
            QTemporaryDir dir;
            const QString path = dir.filePath(u"history.pdf"_s);
            // The opposite sense of exportTable(): a result that tests true is an error here, so
            // the file is read only when it tests false.
            if (ServiceHistoryDetailedPDFExporter::exportPDF(vesselName, noon(), {entry}, path))
                return QByteArray();
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        },
        {{vesselName}, {longText(u"Title"_s)}, {longText(u"Category"_s)}, {longText(u"Equipment"_s)},
            {longText(u"Notes"_s)}}});

    list.append({u"service record"_s,
        [vesselName] {
            // The page gets its cost and export stamp as finished strings, so no locale changes
            // them. They are short, as is the part number, and are left out of the field list.
            ServiceLogPage::Content content;
            content.log.taskTitle = longText(u"Title"_s);
            content.log.technicianNotes = longText(u"Notes"_s);
            content.log.completedBy = longText(u"Technician"_s);
            PartUsage part;
            part.name = longText(u"Part"_s);
            part.partNumber = u"PN-1"_s;
            part.quantity = 1;
            content.log.partsUsed = {part};
            EquipmentItem equipment;
            equipment.component = longText(u"Component"_s);
            equipment.make = longText(u"Make"_s);
            equipment.serialNumber = longText(u"Serial"_s);
            content.equipment = equipment;
            content.vesselName = vesselName;
            content.costText = u"$180.00"_s;
            content.exportStamp = u"Jun 1, 2026, 12:00 PM"_s;
            return ServiceLogPage::render(content);
        },
        {{vesselName}, {longText(u"Title"_s)}, {longText(u"Notes"_s)}, {longText(u"Technician"_s)},
            {longText(u"Part"_s)}, {longText(u"Component"_s)}, {longText(u"Make"_s)}, {longText(u"Serial"_s)}}});

    list.append({u"trip report"_s,
        [vesselName] {
            ShipsLogEntry entry;
            entry.date = noon();
            entry.departurePort = longText(u"Departure"_s);
            entry.arrivalPort = longText(u"Arrival"_s);
            entry.skipper = longText(u"Skipper"_s);
            entry.notes = longText(u"Notes"_s);
            entry.windSpeedKnots = 12;
            entry.windDirection = longText(u"Wind"_s);
            // One default entry is put in beforehand, because first() may not be called on an
            // empty list; its long texts are then filled in place. The guests follow the same way.
            entry.crewRoster = {CrewDutyEntry {}};
            entry.crewRoster.first().name = longText(u"Crew"_s);
            entry.crewRoster.first().watch = longText(u"Watch"_s);
            entry.guests = {GuestManifestEntry {}};
            entry.guests.first().name = longText(u"Guest"_s);
            entry.guests.first().note = longText(u"Remark"_s);
            return TripReportPDF::render({{entry, vesselName}}, noon());
        },
        {{vesselName}, {longText(u"Departure"_s)}, {longText(u"Arrival"_s)}, {longText(u"Skipper"_s)},
            {longText(u"Notes"_s)}, {longText(u"Wind"_s)}, {longText(u"Crew"_s)}, {longText(u"Watch"_s)},
            {longText(u"Guest"_s)}, {longText(u"Remark"_s)}}});

    list.append({u"bunkering record"_s,
        [vesselName] {
            BunkeringRecord record;
            record.vesselName = vesselName;
            record.supplierName = longText(u"Supplier"_s);
            record.supplierContact = longText(u"Contact"_s);
            record.port = longText(u"Port"_s);
            record.location = longText(u"Berth"_s);
            record.invoiceNumber = longText(u"Invoice"_s);
            record.notes = longText(u"Notes"_s);
            record.quantityGallons = 800;
            record.pricePerGallon = 3.7;
            return BunkeringRecordPDF::render(record, vesselName, noon());
        },
        {{longText(u"Supplier"_s)}, {longText(u"Contact"_s)}, {longText(u"Port"_s)}, {longText(u"Berth"_s)},
            {longText(u"Invoice"_s)}, {longText(u"Notes"_s)}}});

    list.append({u"bunkering report"_s,
        [vesselName] {
            // A shorter record than the one above: contact and notes stay unset, and the field
            // list leaves them out as well.
            BunkeringRecord record;
            record.vesselName = vesselName;
            record.supplierName = longText(u"Supplier"_s);
            record.port = longText(u"Port"_s);
            record.location = longText(u"Berth"_s);
            record.invoiceNumber = longText(u"Invoice"_s);
            record.quantityGallons = 800;
            record.pricePerGallon = 3.7;
            return BunkeringReportPDF::draw({record}, noon());
        },
        {{vesselName}, {longText(u"Supplier"_s)}, {longText(u"Port"_s)}, {longText(u"Berth"_s)},
            {longText(u"Invoice"_s)}}});

    list.append({u"contact card"_s,
        [vesselName] {
            ShipContact contact;
            contact.firstName = longText(u"First"_s);
            contact.lastName = u"Olivier"_s;
            contact.company = longText(u"Company"_s);
            // These 84 characters have no space among them, so a writer cannot wrap the address at
            // a space as it can the other texts.
            contact.email = u"chief.engineer.of.the.starboard.side.and.more@a-very-long-company-domain.example.com"_s;
            contact.port = longText(u"Port"_s);
            contact.notes = longText(u"Notes"_s);
            return ContactCard::pdf(contact, vesselName, noon());
        },
        {{vesselName}, {longText(u"First"_s)}, {longText(u"Company"_s)}, {longText(u"Port"_s)},
            {longText(u"Notes"_s)},
            {u"chief.engineer.of.the.starboard.side.and.more@a-very-long-company-domain.example.com"_s}}});

    list.append({u"crew profile"_s,
        [] {
            CrewMember member(QUuid::createUuid(), longText(u"First"_s), u"Olivier"_s, CrewRole::chiefEngineer);
            member.notes = longText(u"Notes"_s);
            member.email = longText(u"Email"_s);
            CrewCertification certificate;
            certificate.customName = longText(u"Certificate"_s);
            certificate.issuingBody = longText(u"Issuer"_s);
            member.certifications = {certificate};
            QTemporaryDir dir;
            const QString picture = dir.filePath(u"cert.png"_s);
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            image.save(picture);
            // The attachment names its picture by path, so the directory has to outlive
            // writePDF(). Its second string joins two long texts, the member's full name and the
            // issuer.
            const QList<CrewProfileExport::Attachment> attachments {
                {certificate.displayName(), member.fullName() + u" · "_s + certificate.issuingBody, std::nullopt,
                    picture}};
            const QString path = dir.filePath(u"profile.pdf"_s);
            if (CrewProfileExport::writePDF(path, member, attachments, noon()))
                return QByteArray();
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        },
        {{longText(u"First"_s)}, {longText(u"Notes"_s)}, {longText(u"Email"_s)}, {longText(u"Certificate"_s)},
            {longText(u"Issuer"_s)}}});

    list.append({u"ISM record"_s,
        [vesselName] {
            ISMRecord record;
            record.customTitle = longText(u"Check"_s);
            // Both titles get the same text, so the field is found whichever of them the writer
            // prints.
            record.checkTitle = record.customTitle;
            record.checkCategory = longText(u"Category"_s);
            record.completedBy = longText(u"Officer"_s);
            record.crewPresent = longText(u"Crew"_s);
            record.location = longText(u"Location"_s);
            record.notes = longText(u"Notes"_s);
            record.passed = false;
            record.correctiveAction = longText(u"Action"_s);
            return ISMRecordPDF::render(record, vesselName, noon());
        },
        {{vesselName}, {longText(u"Check"_s)}, {longText(u"Category"_s)}, {longText(u"Officer"_s)},
            {longText(u"Crew"_s)}, {longText(u"Location"_s)}, {longText(u"Notes"_s)}, {longText(u"Action"_s)}}});

    list.append({u"detailed crew profiles"_s,
        [vesselName] {
            CrewMember member(QUuid::createUuid(), longText(u"First"_s), u"Olivier"_s, CrewRole::chiefEngineer);
            member.email = longText(u"Email"_s);
            member.notes = longText(u"Notes"_s);
            member.emergencyName = longText(u"Emergency"_s);
            reports::ReportRequest request;
            request.vesselName = vesselName;
            request.exportDate = noon();
            // Set explicitly, so that this case does not follow the default locale of the machine.
            request.locale = QLocale(QLocale::English, QLocale::UnitedStates);
            QTemporaryDir dir;
            const QString path = dir.filePath(u"crew.pdf"_s);
            if (reports::CrewProfileDocument::write({member}, reports::allCrewProfileSections(), request, path))
                return QByteArray();
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        },
        {{vesselName}, {longText(u"First"_s)}, {longText(u"Email"_s)}, {longText(u"Notes"_s)},
            {longText(u"Emergency"_s)}}});

    list.append({u"voyage plan"_s,
        [vesselName] {
            VoyagePlan plan;
            plan.planName = longText(u"Plan"_s);
            VoyageLeg leg;
            leg.fromPort = longText(u"From"_s);
            leg.toPort = longText(u"To"_s);
            leg.distanceNM = 120;
            leg.speedKnots = 10;
            Waypoint point;
            point.name = longText(u"Waypoint"_s);
            point.latitude = 43.5;
            point.longitude = 7.1;
            point.notes = longText(u"Remark"_s);
            Waypoint next;
            next.name = u"Cap d'Antibes"_s;
            next.latitude = 43.55;
            next.longitude = 7.13;
            leg.waypoints = {point, next};
            plan.legs = {leg};
            return VoyagePlanPDF::render(plan, vesselName, noon());
        },
        {{vesselName}, {longText(u"Plan"_s)}, {longText(u"From"_s)}, {longText(u"To"_s)}, {longText(u"Waypoint"_s)},
            {longText(u"Remark"_s)}}});

    list.append({u"guest preferences"_s,
        [vesselName] {
            GuestProfile guest;
            guest.firstName = longText(u"First"_s);
            guest.lastName = u"Olivier"_s;
            guest.isVIP = true;
            guest.partyGroup = longText(u"Party"_s);
            guest.nationality = u"French"_s;
            guest.email = u"emile.olivier@example.com"_s;
            guest.phone = u"+33 6 12 34 56 78"_s;
            guest.food.favoriteFoods = longText(u"Favourite"_s);
            guest.allergies.severity = GuestAllergySeverity::severe;
            guest.allergies.foodAllergies = {longText(u"Allergy"_s)};
            guest.notes = longText(u"Notes"_s);
            QImage photo(60, 60, QImage::Format_RGB32);
            photo.fill(Qt::darkCyan);
            QByteArray png;
            // The photo is passed as encoded bytes, not as a path. A buffer has no file name to
            // take the format from, so save() is told "PNG"; the document's picture below gets its
            // format from the file ending.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            photo.save(&buffer, "PNG");
            guest.photoData = png;
            // A document behind its separator page.
            QTemporaryDir folder;
            GuestDocument document;
            document.customName = longText(u"Document"_s);
            document.documentPath = u"passport.png"_s;
            // The document holds only a file name, and the picture is saved under that name in the
            // folder whose path render() receives. The folder has to exist until render() has
            // returned.
            photo.save(folder.filePath(document.documentPath));
            guest.documents = {document};
            return GuestPreferencesPDF::render(guest, vesselName, folder.path(), noon());
        },
        {{vesselName}, {longText(u"First"_s)}, {longText(u"Party"_s)}, {u"+33 6 12 34 56 78"_s},
            {longText(u"Favourite"_s)}, {longText(u"Allergy"_s)}, {longText(u"Notes"_s)}, {longText(u"Document"_s)}}});
    return list;
}

// Where two words stand over each other: they share more than a sliver across and most of a line
// down.
bool overlap(const QRectF &a, const QRectF &b)
{
    // Boxes that do not meet give an empty intersection, hence false. Words 10 and 12 points high
    // that share 3 by 6 points overlap, since 3 is above 2 and 6 is above half of 10; tightly set
    // lines that share only 4 points of height do not.
    const QRectF common = a.intersected(b);
    return common.width() > 2 && common.height() > 0.5 * std::min(a.height(), b.height());
}

} // namespace

class TestPdfLongTexts : public QObject {
    Q_OBJECT
private slots:
    void everyTextIsWholeOrMarkedWhereItIsCut_data()
    {
        QTest::addColumn<int>("index");
        const QList<Case> all = cases();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all[i].name)) << i;
    }

    void everyTextIsWholeOrMarkedWhereItIsCut()
    {
        QFETCH(int, index);
        // A copy, since the list returned by cases() is gone after this statement.
        const Case c = cases().at(index);
        const QByteArray pdf = c.pdf();
        QVERIFY2(!pdf.isEmpty(), "no PDF was made");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"out.pdf"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        // Closing writes out what is still buffered; pdftotext is another process and could
        // otherwise read a shorter file.
        file.close();
        const std::optional<TextLayer> layer = readTextLayer(path);
        if (!layer)
            QSKIP("pdftotext is not installed");

        const QString ellipsis = normalised(u"…"_s);
        for (const Field &field : c.fields) {
            const QString text = normalised(field.text);
            if (layer->text.contains(text))
                continue;
            // Cut: some start of the text, then "…".
            const qsizetype tag = text.indexOf(u':') + 1;
            bool marked = false;
            // Tries the longest start first and stops at the first one found. If the page shows
            // "Title: Port engine oil & filter…", the match comes at n = 26, the length of that
            // start without its spaces. The full length is left out, as it was tested above.
            for (qsizetype n = text.size() - 1; n >= std::min<qsizetype>(tag, 3) && !marked; --n)
                marked = layer->text.contains(text.left(n) + ellipsis);
            QVERIFY2(marked, qPrintable(u"neither whole nor cut with \"…\": "_s + field.text));
        }

        for (qsizetype i = 0; i < layer->words.size(); ++i) {
            const Word &word = layer->words[i];
            // For a page that is not in the list, value() gives an invalid size instead of
            // asserting, and its width of -1 makes the next check fail.
            const QSizeF page = layer->pages.value(word.page);
            // 18 points are a quarter of an inch: on a page 612 wide, a word has to lie between 18
            // and 594. Only the sides are checked, not the top and bottom.
            QVERIFY2(word.box.left() >= 18 && word.box.right() <= page.width() - 18,
                qPrintable(u"\"%1\" runs past the page's edge (%2 to %3 of %4)"_s.arg(word.text)
                        .arg(word.box.left())
                        .arg(word.box.right())
                        .arg(page.width())));
            for (qsizetype j = i + 1; j < layer->words.size(); ++j) {
                const Word &other = layer->words[j];
                // Coordinates start again on each page, so only words of the same page can
                // collide. The message counts pages from 1.
                QVERIFY2(other.page != word.page || !overlap(word.box, other.box),
                    qPrintable(u"\"%1\" and \"%2\" overlap on page %3"_s.arg(word.text, other.text)
                            .arg(word.page + 1)));
            }
        }
    }
};

// The main function made here creates the application object that fonts and painters need before
// any text is drawn. The moc output is included below because the class with Q_OBJECT is declared
// in a .cpp file.
QTEST_MAIN(TestPdfLongTexts)
#include "tst_pdf_long_texts.moc"
