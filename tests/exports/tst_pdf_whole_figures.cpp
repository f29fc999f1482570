// Every table PDF writer, fed the locale's longest dates (German "30. Sept. 2029") and long
// identifiers (receipt, invoice, serial, passport, certificate numbers), prints them whole: a
// column is as wide as its texts need while the page has room, and a date, amount or identifier
// is never cut. Read back from the text layer with pdftotext in drawing order, with white space
// left out (a wrapped identifier goes on on the next line of its cell).

#include "app/export/PDFTableExporter.h"
#include "app/export/ServiceHistoryDetailedPDFExporter.h"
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
#include "features/service_history/HistoryExport.h"
#include "features/ships_log/ShipsLogEntryPDF.h"
#include "features/task_library/RecurringTaskExports.h"
#include "features/task_library/TaskStatusListExports.h"
#include "features/voyage/VoyagePlanSearch.h"
#include "features/yard/YardReports.h"
#include "model/Formatting.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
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
    return QDateTime(QDate(year, 9, day), QTime(12, 0), QTimeZone::utc());
}
const QDateTime longDate = september(2029, 30);
const QDateTime birthday = september(1989, 28);
const QDateTime embarked = september(2029, 29);
const QDateTime passportExpiry = september(2029, 27);
const QDateTime certificateIssued = september(2028, 26);
const QDateTime exportDate(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc());

const QString receipt = u"MARPOL-RCPT-2029-0004711-ANTIBES"_s;
const QString invoice = u"INV-2029-000123456789-PORT-VAUBAN"_s;
const QString serial = u"SN-ZF-2029-0004711-STARBOARD-AFT"_s;
const QString passport = u"C01X00T478-DEU-2029-0004711"_s;
const QString seafarer = u"SID-DEU-2029-000123456789"_s;
const QString certificate = u"STCW-II/2-2029-0004711-HAMBURG"_s;
const QString document = u"IOPP-2029/0004711-A-PORT-STATE"_s;
const QString email = u"chief.engineer.of.the.starboard.side@example.com"_s;

// A long free text, which may be cut where the page has no room.
const QString notes = u"Checked the belts and hoses, slight glazing on the alternator belt, ordered a spare"_s;

QString date(const QDateTime &moment)
{
    return Formatting::mediumDate(moment);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray table(const QString &title, const QList<PDFTableExporter::Column> &columns, const QList<QStringList> &rows,
    bool landscape = true)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"table.pdf"_s);
    return PDFTableExporter::exportTable(title, u"Exported"_s, columns, rows, path, landscape) ? readFile(path)
                                                                                               : QByteArray();
}

QByteArray written(const reports::ReportWriter &writer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"report.pdf"_s);
    return writer(path) ? QByteArray() : readFile(path);
}

reports::ReportRequest request()
{
    reports::ReportRequest r;
    r.vesselName = u"Aurora"_s;
    r.exportDate = exportDate;
    r.locale = QLocale();
    r.timeZone = QTimeZone::utc();
    return r;
}

CrewMember crewMember()
{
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
    m.certifications = {cert};
    return m;
}

struct Case {
    QString name;
    std::function<QByteArray()> pdf;
    std::function<QStringList()> whole;
};

QList<Case> cases()
{
    QList<Case> list;

    list.append({u"MARPOL log"_s,
        [] {
            MarpolRecord r;
            r.date = longDate;
            r.quantity = u"1.234,5 L"_s;
            r.receiptNumber = receipt;
            r.port = u"Antibes"_s;
            return table(u"MARPOL"_s, MarpolLog::pdfColumns(), {MarpolLog::pdfRow(r)});
        },
        [] {
            return QStringList {date(longDate), receipt, u"1.234,5 L"_s};
        }});

    list.append({u"GMDSS log"_s,
        [] {
            GMDSSTestLog l;
            l.date = longDate;
            l.performedBy = u"Chief Officer Olivier-Delacroix"_s;
            l.notes = notes;
            return table(u"GMDSS"_s, GMDSSLog::pdfColumns(), {GMDSSLog::pdfRow(l)});
        },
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
                return QStringList {request().formatDate(embarked), u"+33 6 12 34 56 78"_s};
            }});

    list.append({u"crew roster with demographics"_s,
        [] { return written(reports::crew::demographicsPDF({crewMember()}, request()).writer()); },
        [] {
            return QStringList {request().formatDate(birthday), request().formatDate(embarked), passport, email};
        }});

    list.append({u"crew immigration list"_s,
        [] { return written(reports::crew::immigrationPDF({crewMember()}, {}, request()).writer()); },
        [] {
            return QStringList {
                request().formatDate(birthday), request().formatDate(passportExpiry), passport, seafarer};
        }});

    list.append({u"crew profiles, compact"_s,
        [] { return written(reports::crew::compactProfilesPDF({crewMember()}, request()).writer()); },
        [] {
            return QStringList {request().formatDate(birthday), email};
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
            return QStringList {request().formatDate(longDate), invoice};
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
        [] {
            ServiceLog log;
            log.completedDate = longDate;
            log.taskTitle = u"Replace raw-water impeller on the port main engine"_s;
            log.technicianNotes = notes;
            log.cost = 123456.78;
            return table(u"History"_s, HistoryExport::pdfColumns(), {HistoryExport::pdfCells(log, {})});
        },
        [] {
            ServiceLog log;
            log.cost = 123456.78;
            return QStringList {date(longDate), HistoryExport::costCell(log)};
        }});

    list.append({u"service history report"_s,
        [] {
            ServiceLog log;
            log.completedDate = longDate;
            log.taskTitle = u"Replace raw-water impeller on the port main engine"_s;
            log.technicianNotes = notes;
            log.cost = 123456.78;
            return written(reports::serviceHistoryPDF({log}, request()).writer());
        },
        [] { return QStringList {request().formatDate(longDate)}; }});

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
            return ServiceHistoryDetailedPDFExporter::exportPDF(u"Aurora"_s, exportDate, {entry}, path)
                ? QByteArray()
                : readFile(path);
        },
        [] {
            return QStringList {date(longDate), date(longDate)};
        }}); // the summary row and the record

    list.append({u"ISM history"_s,
        [] {
            ISMRecord r;
            r.completedDate = longDate;
            r.nextDueDate = embarked;
            r.checkTitle = u"Abandon ship drill"_s;
            r.completedBy = u"Chief Officer Olivier-Delacroix"_s;
            r.notes = notes;
            return table(u"ISM"_s, ISMHistory::pdfColumns(), {ISMHistory::pdfRow(r)});
        },
        [] {
            return QStringList {date(longDate), date(embarked)};
        }});

    list.append({u"ship's log entry"_s,
        [] {
            ShipsLogEntry e;
            e.date = longDate;
            e.departurePort = u"Antibes, Port Vauban"_s;
            e.arrivalPort = u"Saint-Tropez"_s;
            e.skipper = u"Captain Olivier-Delacroix"_s;
            return table(u"Log"_s, ShipsLogEntryPDF::columns(), {ShipsLogEntryPDF::row(e)});
        },
        [] { return QStringList {date(longDate)}; }});

    list.append({u"task status list"_s,
        [] {
            MaintenanceTask t;
            t.title = u"Replace raw-water impeller on the port main engine"_s;
            t.dueDate = longDate;
            t.notes = notes;
            return table(u"Tasks"_s, TaskStatusListExports::pdfColumns(),
                {TaskStatusListExports::pdfRow(t, [](HourSource) { return 0.0; })});
        },
        [] { return QStringList {date(longDate)}; }});

    list.append({u"recurring tasks"_s,
        [] {
            MaintenanceTask t;
            t.title = u"Replace raw-water impeller on the port main engine"_s;
            t.dueDate = longDate;
            t.recurringDays = 365;
            return table(u"Recurring"_s, RecurringTaskExports::pdfColumns(),
                {RecurringTaskExports::pdfRow(t, [](HourSource) { return 0.0; })});
        },
        [] { return QStringList {date(longDate)}; }});

    list.append({u"yard work orders"_s,
        [] {
            YardPeriod period;
            period.name = u"Winter refit"_s;
            WorkOrder order;
            order.title = u"Repaint the hull below the waterline"_s;
            order.contractor = u"Chantier Naval de la Côte d'Azur"_s;
            order.quotedCost = 1234567.5;
            order.actualCost = 1234567.5;
            order.currency = u"EUR"_s;
            period.workOrders = {order};
            const YardWorkOrdersTable t = YardWorkOrdersTable::of(period, QDate(2026, 6, 1));
            return table(t.title, t.columns, t.rows);
        },
        [] {
            YardPeriod period;
            WorkOrder order;
            order.quotedCost = 1234567.5;
            order.currency = u"EUR"_s;
            period.workOrders = {order};
            return QStringList {YardWorkOrdersTable::of(period, QDate(2026, 6, 1)).rows.first().at(5)};
        }});

    list.append({u"voyage plans"_s,
        [] {
            VoyagePlan plan;
            plan.planName = u"Riviera to the Balearics"_s;
            plan.dateCreated = longDate;
            return table(
                u"Plans"_s, VoyagePlanSearchExport::columns(), {VoyagePlanSearchExport::row(plan, u"Aurora"_s)});
        },
        [] {
            VoyagePlan plan;
            plan.dateCreated = longDate;
            return QStringList {VoyagePlanSearchExport::row(plan, u"Aurora"_s).first()};
        }});
    return list;
}

// The text layer in drawing order, without white space; none when pdftotext is not installed.
std::optional<QString> textLayer(const QByteArray &pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.pdf"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(pdf);
    file.close();
    QProcess raw;
    raw.start(pdftotext, {u"-raw"_s, path, u"-"_s});
    if (!raw.waitForFinished(60000) || raw.exitCode() != 0)
        return QString();
    static const QRegularExpression space(u"\\s+"_s, QRegularExpression::UseUnicodePropertiesOption);
    return QString::fromUtf8(raw.readAllStandardOutput()).remove(space);
}

} // namespace

class TestPdfWholeFigures : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void datesAndIdentifiersArePrintedWhole_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("index");
        const QList<Case> all = cases();
        for (const QString &locale : {u"de_DE"_s, u"en_US"_s})
            for (int i = 0; i < all.size(); ++i)
                QTest::newRow(qPrintable(locale + u": "_s + all[i].name)) << locale << i;
    }

    void datesAndIdentifiersArePrintedWhole()
    {
        QFETCH(QString, locale);
        QFETCH(int, index);
        QLocale::setDefault(QLocale(locale));
        if (locale == u"de_DE"_s)
            QCOMPARE(date(longDate), u"30. Sept. 2029"_s);
        const Case c = cases().at(index);
        const QByteArray pdf = c.pdf();
        QVERIFY2(!pdf.isEmpty(), "no PDF was made");
        const std::optional<QString> text = textLayer(pdf);
        if (!text)
            QSKIP("pdftotext is not installed");
        // A text given n times is printed whole at least n times.
        static const QRegularExpression space(u"\\s+"_s, QRegularExpression::UseUnicodePropertiesOption);
        const QStringList expected = c.whole();
        for (const QString &shown : expected) {
            QVERIFY(!shown.isEmpty());
            QVERIFY2(text->count(QString(shown).remove(space)) >= expected.count(shown),
                qPrintable(u"not whole %1 times: \"%2\" in %3"_s.arg(expected.count(shown)).arg(shown, *text)));
        }
    }
};

QTEST_MAIN(TestPdfWholeFigures)
#include "tst_pdf_whole_figures.moc"
