/*
 * Checks what the maintenance reports put out, on two levels. The pure layouts get hand-made
 * records and a fixed request, and their CSV lines or PDF tables are compared with literal text.
 * The reports as the writer calls them run over a store filled by the Fleet fixture: a request
 * goes into maintenanceFamilyReport, the returned writer is called with a path, and the file is
 * read back as bytes, as a page count or as text. Both levels use the same export moment, locale
 * and time zone, so a file from the store can be compared with a layout called directly. Text
 * inside a PDF is compared just where pdftotext is installed; page counts and writer results are
 * checked without it.
 */
#include "app/export/PdfAppend.h"
#include "features/reports/MaintenanceLayouts.h"
#include "features/reports/ReportCounts.h"
#include "features/reports/ReportOutput.h"
#include "features/reports/ReportWriter.h"
#include "features/reports/ReportsState.h"
#include "model/Clock.h"
#include "model/CrewMember.h"
#include "model/LocaleFormat.h"
#include "store/ShipDocuments.h"
#include "store/support/StoreFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// Noon is the default hour, which keeps the calendar day the same in UTC and in zones less than
// twelve hours away. Tests that need a day boundary pass the hour themselves.
QDateTime at(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc());
}

// The "now" of the whole suite: the requests carry it as export date, Fleet sets its clock and
// report state from it, and "Jun 1, 2026" in the expected subtitles comes from it. Changing it
// also shifts what counts as due, expired or within the last year.
const QDateTime exportMoment = at(2026, 6, 1);

// The image is encoded in memory, so photo tests need no picture files beside the test binary. The
// colour just tells one photo from another.
QByteArray jpeg(QColor color)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// A file that can't be opened reads as empty bytes, the same as an empty file, so a comparison
// with expected content fails in both cases.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Zero stands for a missing or unreadable PDF, so comparing with 1 also proves that the file
// exists and opens as a PDF.
int pageCount(const QString &path)
{
    PdfAppend pdf(readAll(path));
    return pdf.isOpen() ? pdf.pageCount() : 0;
}

// The text of the first page (or of them all), read back with poppler; none when it is not
// installed.
std::optional<QString> firstPageText(const QString &path, bool allPages = false)
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        return std::nullopt;
    // These options limit pdftotext to page one; with the list cleared it converts the whole
    // document. The "-" after the path sends the text to standard output in place of a file.
    QStringList arguments {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s};
    if (allPages)
        arguments.clear();
    QProcess process;
    process.start(pdftotext, arguments + QStringList {path, u"-"_s});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One vessel's maintenance records, another vessel's beside them, and a centre over both.
struct Fleet : StoreFixture {
    // As a member the override lasts as long as the fixture. It is made after the StoreFixture
    // base but before the constructor body adds the vessels, so it must stay a member declared
    // ahead of anything that depends on the time.
    Clock::Override clock {exportMoment, QTimeZone::utc()};
    Vessel aurora;
    Vessel other;
    // Tests change this object to set filters. Requests point at it and don't copy it, so a
    // request must not outlive its Fleet.
    ReportsState state {exportMoment};

    Fleet()
    {
        aurora = addVessel(u"Aurora"_s);
        other = addVessel(u"Other"_s);
    }

    // The vessel may be absent, which stands for an export without a vessel; the vessel name is
    // "Aurora" even then. Locale, zone and export date match plainRequest, and the tests that
    // compare a written file with a directly built layout rely on that.
    ReportRequest request(ReportType report, ExportFormat format, std::optional<QUuid> vessel) const
    {
        ReportRequest r;
        r.report = report;
        r.format = format;
        r.vesselID = vessel;
        r.vesselName = u"Aurora"_s;
        r.exportDate = exportMoment;
        r.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        r.timeZone = QTimeZone::utc();
        r.state = &state;
        r.vm = store.get();
        return r;
    }
    // The short form asks for Aurora's records, as CSV unless told otherwise. Passing std::nullopt
    // as a third argument picks the other overload.
    ReportRequest request(ReportType report, ExportFormat format = ExportFormat::csv) const
    {
        return request(report, format, aurora.id);
    }

    // Builds the task without storing it, so a test can still set dates, kind or photos before it
    // calls addTask.
    MaintenanceTask task(const QString &title, TaskCategory category, const QUuid &vessel) const
    {
        MaintenanceTask t;
        t.vesselID = vessel;
        t.title = title;
        t.category = category;
        return t;
    }
};

// A request with fixed date texts for the pure layouts.
ReportRequest plainRequest(ReportType report = ReportType::maintenanceTasks)
{
    // No vessel ID, state or store is set here, so this request suits the layout functions that
    // get their records as arguments, not maintenanceFamilyReport.
    ReportRequest r;
    r.report = report;
    r.vesselName = u"Aurora"_s;
    r.exportDate = exportMoment;
    r.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    r.timeZone = QTimeZone::utc();
    return r;
}

// Leaving out the cost is not the same as passing 0: a CSV prints an absent cost as an empty cell
// and 0 as "0.00". The vessel isn't set either, so tests that store the log must fill in vesselID
// first.
ServiceLog serviceLog(const QString &title, TaskKind kind, const QDateTime &done, std::optional<double> cost = {})
{
    ServiceLog log;
    log.taskTitle = title;
    log.kind = kind;
    log.category = TaskCategory::engine;
    log.completedDate = done;
    log.cost = cost;
    return log;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table first,
// and the slot of the same name without the ending then runs once for each row, reading its
// columns with QFETCH.
class TestMaintenanceOutputs : public QObject {
    Q_OBJECT

private slots:
    void dateTextsMatchTheRequestsFormatting_data()
    {
        // The zones go beyond whole-hour offsets: Kolkata and St. John's sit on half hours,
        // Chatham on 45 minutes, and Lord Howe moves its clocks by only 30 minutes. A date text
        // worked out from whole hours would fail on these rows.
        QTest::addColumn<QByteArray>("zone");
        for (const char *zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata", "Australia/Lord_Howe",
                 "Pacific/Chatham", "America/St_Johns"})
            QTest::newRow(zone) << QByteArray(zone);
    }
    void dateTextsMatchTheRequestsFormatting()
    {
        QFETCH(QByteArray, zone);
        ReportRequest request = plainRequest();
        request.timeZone = QTimeZone(zone);
        // A zone name that the system's time zone data doesn't know stops the row here, before it
        // can lead to misleading date differences further down.
        QVERIFY(request.timeZone.isValid());
        // One object formats the whole list, so anything it carries over from one instant to the
        // next would show up as a difference from the request's own formatting.
        DateTexts dates(request);
        // Instants around every local midnight and daylight-saving change of two years, in a
        // scrambled order, and a few far from today.
        QList<QDateTime> instants;
        const QDateTime start = at(2025, 1, 1, 0);
        // A day has 96 quarter hours of 900 seconds. Stepping by 7 quarters, or 105 minutes,
        // shares no factor with 96, so within a week the samples touch each quarter of the day
        // once. Each sample adds the quarter itself and the second before it, because a date
        // changes between those two.
        for (qint64 quarter = 0; quarter < 2 * 366 * 96; quarter += 7)
            instants << start.addSecs(quarter * 900 - 1) << start.addSecs(quarter * 900);
        // Every third entry trades places with its mirror image, which makes the times jump
        // forwards and backwards. The loop above gives 20,078 instants, and 20,077 - n is never a
        // multiple of 3 when n is one, so no swap is undone later in the loop.
        for (qsizetype n = 0; n < instants.size(); n += 3)
            instants.swapItemsAt(n, instants.size() - 1 - n);
        // Added after the swaps, so these come last: two instants before 1970, whose epoch seconds
        // are negative, one far ahead, and a null date that must give the same text as the request
        // does.
        instants << at(1890, 3, 1) << at(1969, 12, 31, 23) << at(2099, 10, 30, 1) << QDateTime();
        DateTexts fileDates(request, DateTexts::Form::file);
        // std::as_const keeps the range loop from detaching the list, which would copy it if its
        // data were shared.
        for (const QDateTime &instant : std::as_const(instants)) {
            QCOMPARE(dates(instant), request.formatDate(instant));
            QCOMPARE(fileDates(instant), request.fileDate(instant));
        }
        // An absent date gives empty text in both forms and not a placeholder; the dash seen in
        // the PDF tables is put in by those layouts.
        QCOMPARE(dates(std::optional<QDateTime>()), QString());
        QCOMPARE(fileDates(std::optional<QDateTime>()), QString());
    }

    // --- CSV layouts ---------------------------------------------------------------------------

    void tasksCSV()
    {
        MaintenanceTask oil;
        // The title holds both characters that need care in CSV. In the expected line each quote
        // is doubled, and the comma stays inside the quoted field without splitting it.
        oil.title = u"Oil \"synthetic\", 5W"_s;
        oil.category = TaskCategory::engine;
        oil.dueDate = at(2026, 3, 5);
        oil.recurringDays = 90;
        // The line break stays inside the quoted cell, so this one record covers two lines of the
        // finished text. Code that splits a CSV at line breaks can't count such records correctly.
        oil.notes = u"line one\nline two"_s;
        MaintenanceTask hull;
        hull.title = u"Hull"_s;
        hull.category = TaskCategory::hull;
        hull.triggerType = TriggerType::engineHours;
        hull.isCompleted = true;
        hull.recurringEngineHours = 250.5;
        hull.dueAtEngineHours = 1485;
        hull.hourSource = HourSource::generator1;
        // The report's columns, then the hour interval, target and meter an import reads back.
        const QStringList lines = maintenanceTasksCSV({oil, hull}, plainRequest());
        // The line breaks of the raw string are part of the expected text, so it can't be
        // re-indented. Hour values print without padding, as 250.5 and 1485, and the oil task
        // shows "Engine 1" although no meter was set on it, because that is the default. The hull
        // task has no due date and leaves that cell empty.
        QCOMPARE(lines.join(u'\n'),
            uR"(Title,Category,Due Date,Recurring Days,Trigger,Status,Notes,Interval (Eng Hrs),Due At (Eng Hrs),Hour Source
"Oil ""synthetic"", 5W","Engine","2026-03-05","90","date","Open","line one
line two","","","Engine 1"
"Hull","Hull","","","engineHours","Completed","","250.5","1485","Generator 1")"_s);
    }

    void serviceHistoryCSVs()
    {
        EquipmentItem engine;
        engine.component = u"Main engine"_s;
        engine.model = u"D-13"_s;
        // An item that exists but has no texts. Its equipment cell looks the same as that of an
        // unknown item, and the entry checks at the end of this test tell the two apart.
        EquipmentItem blank;
        MaintenanceTask withPhotos;
        withPhotos.photoPaths = {u"a.jpg"_s, u"b.jpg"_s};
        MaintenanceTask embedded;
        embedded.photoData = {jpeg(Qt::red)};
        embedded.photoPaths = {u"stale.jpg"_s, u"stale2.jpg"_s}; // the embedded set replaces these
        const QList<EquipmentItem> equipment {engine, blank};
        const QList<MaintenanceTask> tasks {withPhotos, embedded};
        // The lookups resolve the equipment and task IDs that the logs carry. Both lists are
        // locals declared before it, so they stay alive for as long as it is used.
        const MaintenanceLookups lookups(equipment, tasks);

        ServiceLog oil = serviceLog(u"Oil"_s, TaskKind::plannedMaintenance, at(2026, 5, 2), 12.5);
        oil.equipmentID = engine.id;
        oil.taskID = withPhotos.id;
        oil.engineHoursAtService = 1234.56;
        oil.technicianNotes = u"Said \"done\""_s;
        // Two filters at 10.00 add 20.00 to the 12.50 passed as cost, which makes the 32.50
        // expected in both CSVs.
        oil.partsUsed = {PartUsage {QUuid::createUuid(), u"Filter"_s, 2, {}, 10.0}};
        // Neither ID leads anywhere, yet the record keeps its row: the equipment cell is empty and
        // the photo count is 0. With neither cost nor parts, its cost cell is empty too.
        ServiceLog gone = serviceLog(u"Impeller"_s, TaskKind::warranty, at(2026, 4, 1));
        gone.equipmentID = QUuid::createUuid(); // no such item
        gone.taskID = QUuid::createUuid(); // task deleted
        // A cost of 0 is still a recorded cost, so this row must print "0.00" where the row
        // without one stays empty.
        ServiceLog empty = serviceLog(u"Belt"_s, TaskKind::plannedMaintenance, at(2026, 3, 1), 0);
        empty.equipmentID = blank.id;
        empty.taskID = embedded.id;

        QCOMPARE(
            serviceHistoryCSV({oil, gone}, plainRequest()).join(u'\n'), uR"(Date,Task,Category,Cost,Technician Notes
"2026-05-02","Oil","Engine","32.50","Said ""done"""
"2026-04-01","Impeller","Engine","","")"_s);
        // Absent values differ by column: missing engine hours print as 0, a missing cost as
        // nothing. The photo column counts 2 through the task's file names for the oil log and 1
        // through the embedded picture for the belt log. The engine has no make, so its model
        // follows the dash directly.
        QCOMPARE(serviceHistoryDetailedCSV({oil, gone, empty}, lookups, plainRequest()).join(u'\n'),
            uR"(Date,Task,Equipment,Category,Engine Hours,Cost,Photos,Technician Notes
"2026-05-02","Oil","Main engine — D-13","Engine","1234.56","32.50","2","Said ""done"""
"2026-04-01","Impeller","","Engine","0","","0",""
"2026-03-01","Belt","","Engine","0","0.00","1","")"_s);
        // A record's cost is the one its PDF row prints: labour and parts.
        const OutputTable pdf = serviceHistoryPDF({oil}, plainRequest());
        // The expected text comes from the same money formatter, so this line checks the amount;
        // the literal "$" form is checked in taskAndHistoryTables.
        QCOMPARE(pdf.rows.first().at(3), LocaleFormat::money(32.5, u"USD", 2, plainRequest().locale));
        // The detailed entry keeps an absent item absent, and an item without texts as empty text.
        QCOMPARE(serviceHistoryDetailedEntry(gone, lookups).entry.equipment, std::nullopt);
        // The optional is engaged but holds empty text, which is why the comparison needs
        // std::optional(QString()) and not std::nullopt.
        QCOMPARE(serviceHistoryDetailedEntry(empty, lookups).entry.equipment, std::optional(QString()));
        QCOMPARE(serviceHistoryDetailedEntry(empty, lookups).entry.photos.size(), 1);
        // For photos kept as files the entry hands on their names, in the task's order, so the
        // pictures can be read later.
        QCOMPARE(serviceHistoryDetailedEntry(oil, lookups).photoFiles, withPhotos.photoPaths);
    }

    void squawkAndWarrantyCSVs()
    {
        EquipmentItem pump;
        pump.component = u"Bilge pump"_s;
        // The two blanks survive into the expected cell: "Bilge pump", the dash, its one following
        // space and then these two, three spaces in all. Trimming trailing spaces in the raw
        // string below would break the test.
        pump.make = u"  "_s; // blanks are not empty
        const QList<EquipmentItem> equipment {pump};
        const QList<MaintenanceTask> tasks;
        const MaintenanceLookups lookups(equipment, tasks);
        // Category and priority fall back to their defaults where a test leaves them alone: this
        // task prints "Other", and the next one, without a priority, prints "Medium".
        MaintenanceTask first;
        first.title = u"Leak"_s;
        first.dueDate = at(2026, 7, 1);
        first.priority = TaskPriority::high;
        first.notes = u"aft"_s;
        MaintenanceTask second;
        second.title = u"Light"_s;
        second.category = TaskCategory::electrical;
        // A resolved squawk is a service log, so its row takes the date from the completion and
        // the notes from the technician, and has no priority to show.
        ServiceLog fixed = serviceLog(u"Pump"_s, TaskKind::deficiencySquawk, at(2026, 5, 31));
        fixed.equipmentID = pump.id;
        fixed.technicianNotes = u"new switch"_s;
        // The CSV keeps the given order, open tasks first and then resolved logs, even though a
        // date is missing in between. The PDF form of the same records is sorted by date.
        QCOMPARE(squawkCSV({{first, second}, {fixed}}, lookups, plainRequest()).join(u'\n'),
            uR"(Date,Title,Category,Equipment,Status,Priority,Resolution Notes
"2026-07-01","Leak","Other","","Open","High","aft"
"","Light","Electrical","","Open","Medium",""
"2026-05-31","Pump","Engine","Bilge pump —   ","Resolved","","new switch")"_s);

        ServiceLog free = serviceLog(u"Free"_s, TaskKind::warranty, at(2026, 5, 1));
        ServiceLog paid = serviceLog(u"Paid"_s, TaskKind::warranty, at(2026, 5, 2), 250);
        ServiceLog parts = serviceLog(u"Parts"_s, TaskKind::warranty, at(2026, 5, 3));
        parts.partsUsed = {PartUsage {QUuid::createUuid(), u"Seal"_s, 4, {}, 10.0}};
        // An open claim has no cost yet. Closed ones show nothing without any cost, 250.00 from
        // the cost alone, and 40.00 from four seals at 10.00 without a labour cost.
        QCOMPARE(warrantyCSV({{first}, {free, paid, parts}}, lookups, plainRequest()).join(u'\n'),
            uR"(Date,Title,Category,Equipment,Status,Cost,Resolution Notes
"2026-07-01","Leak","Other","","Open","","aft"
"2026-05-01","Free","Engine","","Closed","",""
"2026-05-02","Paid","Engine","","Closed","250.00",""
"2026-05-03","Parts","Engine","","Closed","40.00","")"_s);
    }

    void registerCSVs()
    {
        EquipmentItem item;
        item.component = u"Windlass"_s;
        item.system = EquipmentSystem::anchoring;
        item.make = u"Lofrans"_s;
        item.model = u"X2"_s;
        item.serialNumber = u"S-1"_s;
        item.location = u"Bow, locker"_s;
        // A CSV cell carries markup characters unchanged; neither escaping nor stripping is
        // expected.
        item.notes = u"<b>check</b>"_s;
        QCOMPARE(equipmentCSV({item}, plainRequest()).join(u'\n'), uR"(Component,System,Make,Model,Serial,Location,Notes
"Windlass","Anchoring / Mooring","Lofrans","X2","S-1","Bow, locker","<b>check</b>")"_s);

        ShipDocument registration;
        registration.title = u"Registry"_s;
        registration.category = DocumentCategory::registration;
        registration.documentNumber = u"R-77"_s;
        registration.issueDate = at(2024, 1, 15);
        registration.issuingAuthority = u"Flag state"_s;
        ShipDocument permit;
        permit.title = u"Permit"_s;
        permit.category = DocumentCategory::customs;
        permit.expiryDate = at(2026, 12, 31);
        // Each document has just one of its two dates, so issued and expires can't trade columns
        // without failing here.
        QCOMPARE(documentsCSV({registration, permit}, plainRequest()).join(u'\n'),
            uR"(Title,Category,Number,Issued,Expires,Issuer,Notes
"Registry","Registration","R-77","2024-01-15","","Flag state",""
"Permit","Customs / Cruising Permit","","","2026-12-31","","")"_s);
    }

    // --- PDF tables ----------------------------------------------------------------------------

    void taskAndHistoryTables()
    {
        MaintenanceTask task;
        task.title = u"Impeller"_s;
        task.category = TaskCategory::engine;
        task.recurringDays = 30;
        task.isCompleted = true;
        MaintenanceTask bare;
        bare.title = u"Bare"_s;
        const OutputTable tasks = maintenanceTasksPDF({task, bare}, plainRequest());
        QCOMPARE(tasks.title, u"Maintenance Tasks — Aurora"_s);
        QCOMPARE(tasks.subtitle, u"Exported Jun 1, 2026  ·  2 tasks"_s);
        QCOMPARE(tasks.columns.size(), 6);
        QCOMPARE(tasks.columns.at(3).header, u"Recurs"_s);
        QCOMPARE(tasks.columns.at(3).width, 60.0);
        // A missing due date or interval becomes a dash in the PDF, but empty notes stay empty.
        // The 30 days turn into "Every 30d", where the CSV prints the bare number.
        QCOMPARE(tasks.rows.at(0), QStringList({u"Impeller"_s, u"Engine"_s, u"—"_s, u"Every 30d"_s, u"✅ Done"_s, {}}));
        QCOMPARE(tasks.rows.at(1), QStringList({u"Bare"_s, u"Other"_s, u"—"_s, u"—"_s, u"🔔 Open"_s, {}}));

        ServiceLog cost = serviceLog(u"Oil"_s, TaskKind::plannedMaintenance, at(2026, 5, 2), 12.5);
        ServiceLog partsOnly = serviceLog(u"Filter"_s, TaskKind::plannedMaintenance, at(2026, 5, 1));
        partsOnly.partsUsed = {PartUsage {QUuid::createUuid(), u"Filter"_s, 1, {}, 30.0}};
        const OutputTable history = serviceHistoryPDF({cost}, plainRequest());
        QCOMPARE(history.title, u"Service History — Aurora"_s);
        // One record takes the singular; the last check in this test shows that zero takes the
        // plural.
        QCOMPARE(history.subtitle, u"Exported Jun 1, 2026  ·  1 record"_s);
        QCOMPARE(history.rows.at(0).at(3), u"$12.50"_s);
        // The record's whole cost, parts included, as its register shows it.
        QCOMPARE(serviceHistoryPDF({partsOnly}, plainRequest()).rows.at(0).at(3), u"$30.00"_s);
        ServiceLog nothing = serviceLog(u"Look"_s, TaskKind::plannedMaintenance, at(2026, 5, 1));
        // With neither cost nor parts the table shows a dash, while the CSV of the same record
        // leaves the cell empty.
        QCOMPARE(serviceHistoryPDF({nothing}, plainRequest()).rows.at(0).at(3), u"—"_s);
        QCOMPARE(serviceHistoryPDF({}, plainRequest()).subtitle, u"Exported Jun 1, 2026  ·  0 records"_s);
    }

    void squawkTableRunsNewestFirst()
    {
        MaintenanceTask nextMonth;
        nextMonth.title = u"next month"_s;
        nextMonth.dueDate = at(2026, 7, 1);
        MaintenanceTask undated;
        undated.title = u"undated"_s;
        MaintenanceTask sameDay;
        sameDay.title = u"open same day"_s;
        sameDay.dueDate = at(2026, 5, 20);
        const ServiceLog yesterday = serviceLog(u"resolved yesterday"_s, TaskKind::deficiencySquawk, at(2026, 5, 31));
        const ServiceLog resolvedSameDay
            = serviceLog(u"resolved same day"_s, TaskKind::deficiencySquawk, at(2026, 5, 20));
        // The input deliberately disagrees with the result: the undated task comes first here and
        // must end up last, and the logs run oldest first. On the shared date of 20 May the open
        // squawk comes before the resolved one.
        const OutputTable table = squawkPDF({{undated, sameDay, nextMonth}, {resolvedSameDay, yesterday}}, plainRequest());
        QCOMPARE(table.title, u"Squawks & Deficiencies — Aurora"_s);
        QCOMPARE(table.subtitle, u"Exported Jun 1, 2026  ·  5 items"_s);
        QStringList order;
        for (const QStringList &row : table.rows)
            order << row.at(1);
        QCOMPARE(order,
            QStringList(
                {u"next month"_s, u"resolved yesterday"_s, u"open same day"_s, u"resolved same day"_s, u"undated"_s}));
        // The PDF rows have no equipment column, so status and priority sit at 3 and 4, one place
        // further left than in the CSV.
        QCOMPARE(table.rows.at(4), QStringList({u"—"_s, u"undated"_s, u"Other"_s, u"🔔 Open"_s, u"Medium"_s, {}}));
        QCOMPARE(table.rows.at(1).mid(3, 2), QStringList({u"✅ Resolved"_s, u"—"_s}));
    }

    void warrantyTableCosts()
    {
        ServiceLog free = serviceLog(u"free"_s, TaskKind::warranty, at(2026, 5, 1));
        ServiceLog paid = serviceLog(u"paid"_s, TaskKind::warranty, at(2026, 5, 2), 250);
        ServiceLog parts = serviceLog(u"parts"_s, TaskKind::warranty, at(2026, 5, 3));
        parts.partsUsed = {PartUsage {QUuid::createUuid(), u"Seal"_s, 4, {}, 10.0}};
        const OutputTable table = warrantyPDF({{}, {free, paid, parts}}, plainRequest());
        QCOMPARE(table.title, u"Warranty Claims — Aurora"_s);
        QCOMPARE(table.columns.at(4).header, u"Cost"_s);
        QStringList costs;
        // Title, status and cost go into one string per row, so a single comparison covers the
        // order, 3 May down to 1 May, as well as the amounts.
        for (const QStringList &row : table.rows)
            costs << row.at(1) + u' ' + row.at(3) + u' ' + row.at(4);
        QCOMPARE(costs, QStringList({u"parts ✅ Closed $40.00"_s, u"paid ✅ Closed $250.00"_s, u"free ✅ Closed —"_s}));
    }

    void vesselSummarySheet()
    {
        // The four numbers after the vessel are, in order, open tasks, service records, equipment
        // items and active crew. They all differ, so swapped counts would be noticed.
        VesselSummary summary {Vessel(u"Aurora"_s, u"Motor yacht"_s, 82.25, 1500), 3, 4, 5, 6};
        const OutputTable plain = vesselSummaryPDF(summary, plainRequest(ReportType::vesselSummary));
        QCOMPARE(plain.title, u"Vessel Summary — Aurora"_s);
        QCOMPARE(plain.subtitle, u"Exported Jun 1, 2026"_s);
        // The row of two empty texts separates the vessel's own data from the counts. Meters
        // without hours and empty notes get no row, which leaves nine.
        QCOMPARE(plain.rows,
            QList<QStringList>({{u"Vessel Name"_s, u"Aurora"_s}, {u"Type"_s, u"Motor yacht"_s},
                {u"Length"_s, u"82.25 ft"_s}, {u"Primary Engine Hours"_s, u"1,500 hrs"_s}, {QString(), QString()},
                {u"Open Maintenance Tasks"_s, u"3"_s}, {u"Service Records"_s, u"4"_s}, {u"Equipment Items"_s, u"5"_s},
                {u"Active Crew"_s, u"6"_s}}));

        summary.vessel.generator2Hours = 12.34;
        summary.vessel.hydraulicHours = 0.01;
        summary.vessel.notes = u"Refit 2025"_s;
        const OutputTable full = vesselSummaryPDF(summary, plainRequest(ReportType::vesselSummary));
        // Nine rows plus generator 2, hydraulics and notes. The new ones go in above the
        // separator, right after the main engine, and a reading as small as 0.01 is enough for a
        // row.
        QCOMPARE(full.rows.size(), 12);
        QCOMPARE(full.rows.at(4), QStringList({u"Generator 2 Hours"_s, u"12.34 hrs"_s}));
        QCOMPARE(full.rows.at(5), QStringList({u"Hydraulic Hours"_s, u"0.01 hrs"_s}));
        QCOMPARE(full.rows.at(6), QStringList({u"Notes"_s, u"Refit 2025"_s}));

        // Without a summary the title drops the vessel name even though the request still carries
        // "Aurora".
        const OutputTable none = vesselSummaryPDF(std::nullopt, plainRequest(ReportType::vesselSummary));
        QCOMPARE(none.title, u"Vessel Summary"_s);
        QCOMPARE(none.subtitle, u"No vessel selected"_s);
        QCOMPARE(none.rows, QList<QStringList>({{u"—"_s, u"—"_s}}));
        // The two column widths must add up to the same full table width in the empty sheet too.
        QCOMPARE(none.columns.at(0).width + none.columns.at(1).width, 715.0);
    }

    void placeholder_data()
    {
        QTest::addColumn<ReportType>("report");
        QTest::addColumn<QString>("heading");
        QTest::newRow("equipment") << ReportType::equipment << u"Equipment Register — Aurora"_s;
        QTest::newRow("documents") << ReportType::documents << u"Document Register — Aurora"_s;
        QTest::newRow("trip") << ReportType::tripReport << u"Trip Report (Single Passage) — Aurora"_s;
        QTest::newRow("guests") << ReportType::guestPreferences << u"Guest Preferences (Per Guest) — Aurora"_s;
        QTest::newRow("fleet") << ReportType::fullFleet << u"Full Fleet Report — Aurora"_s;
    }
    void placeholder()
    {
        QFETCH(ReportType, report);
        QFETCH(QString, heading);
        // Report types without a table of their own share this one-row page; only the heading
        // differs, and the subtitle repeats it before the export date.
        const OutputTable table = placeholderPDF(plainRequest(report));
        QCOMPARE(table.title, heading);
        QCOMPARE(table.subtitle, heading + u"  ·  Exported: Jun 1, 2026"_s);
        QCOMPARE(table.rows, QList<QStringList>({{u"See CSV export for full data"_s, QString()}}));
    }

    // --- The family as the writer calls it -----------------------------------------------------

    void exportsApplyTheCountedFilters()
    {
        Fleet fx;
        // Each task is there to be dropped by a different choice: completed, category, trigger,
        // date range or vessel. The order in which they are added is also the order expected in
        // the CSV.
        MaintenanceTask open = fx.task(u"open engine"_s, TaskCategory::engine, fx.aurora.id);
        open.dueDate = at(2026, 5, 1);
        MaintenanceTask done = fx.task(u"done engine"_s, TaskCategory::engine, fx.aurora.id);
        done.isCompleted = true;
        MaintenanceTask hull = fx.task(u"open hull"_s, TaskCategory::hull, fx.aurora.id);
        hull.triggerType = TriggerType::both;
        MaintenanceTask late = fx.task(u"due later"_s, TaskCategory::engine, fx.aurora.id);
        late.dueDate = at(2027, 1, 1);
        for (const MaintenanceTask &t :
            {open, done, hull, late, fx.task(u"other vessel"_s, TaskCategory::engine, fx.other.id)})
            fx.store->addTask(t);

        // Each call builds a fresh request, so it sees the filters as they stand at that moment.
        // For a CSV the result is the list of titles; for a PDF it is the page count as text, or
        // the error if writing failed.
        const auto titles = [&](ExportFormat format) {
            QTemporaryDir dir;
            const QString path = dir.filePath(u"out"_s);
            const ReportWriter writer = maintenanceFamilyReport(fx.request(ReportType::maintenanceTasks, format));
            if (format == ExportFormat::pdf) {
                const std::optional<QString> error = writer(path);
                return error ? QStringList {*error} : QStringList {QString::number(pageCount(path))};
            }
            writer(path);
            QStringList lines = QString::fromUtf8(readAll(path)).split(u'\n');
            QStringList first;
            // Starts at 1 to skip the header. The text up to the first "," between quotes is the
            // title with its opening quote, which mid(1) removes. This works because these tasks
            // have no notes with line breaks.
            for (qsizetype n = 1; n < lines.size(); ++n)
                first << lines.at(n).section(u"\",\""_s, 0, 0).mid(1);
            return first;
        };
        // The count gets the state and the store but no request, so its vessel has to come from
        // there. That is why selectedVesselID is set to the vessel the exports use, and why each
        // count can be held against the number of exported rows.
        const auto counted = [&] { return recordCount(ReportType::maintenanceTasks, fx.state, *fx.store); };
        fx.state.selectedVesselID = fx.aurora.id;
        QCOMPARE(titles(ExportFormat::csv),
            QStringList({u"open engine"_s, u"done engine"_s, u"open hull"_s, u"due later"_s}));
        QCOMPARE(counted(), 4);
        fx.state.selectedCategories = {TaskCategory::engine};
        fx.state.taskShowCompleted = false;
        QCOMPARE(titles(ExportFormat::csv), QStringList({u"open engine"_s, u"due later"_s}));
        QCOMPARE(counted(), 2);
        fx.state.useDateFilter = true; // a year back to now: the task due next year goes
        QCOMPARE(titles(ExportFormat::csv), QStringList({u"open engine"_s}));
        QCOMPARE(counted(), 1);
        // Assigning a new state clears all the filters at once, the selected vessel included, so
        // that has to be set again. The object stays at the same address, which the requests point
        // to.
        fx.state = ReportsState(exportMoment);
        fx.state.selectedVesselID = fx.aurora.id;
        fx.state.taskTrigger = u"both"_s;
        QCOMPARE(titles(ExportFormat::csv), QStringList({u"open hull"_s}));
        // The one task left by the trigger filter is open, so hiding open tasks leaves nothing.
        fx.state.taskShowOpen = false;
        QCOMPARE(titles(ExportFormat::csv), QStringList());
        QCOMPARE(counted(), 0);
        // The "1" is a page count: a table without rows still makes a PDF of one page.
        QCOMPARE(titles(ExportFormat::pdf), QStringList({u"1"_s}));

        // Equipment and documents narrow by their system, critical and category choices.
        EquipmentItem winch;
        winch.vesselID = fx.aurora.id;
        winch.component = u"Winch"_s;
        winch.system = EquipmentSystem::deck;
        EquipmentItem radar;
        radar.vesselID = fx.aurora.id;
        radar.component = u"Radar"_s;
        radar.system = EquipmentSystem::navigation;
        radar.isCritical = true;
        fx.store->addEquipment(winch);
        fx.store->addEquipment(radar);
        // Both systems are selected, so only the critical flag separates the two items. The task
        // filters set above are still in force and must have no effect on equipment.
        fx.state.selectedEquipSystems = {EquipmentSystem::deck, EquipmentSystem::navigation};
        fx.state.criticalOnly = true;
        // With no items the layout returns its header alone, which spares repeating the column
        // names; the one expected row is then added by hand.
        QStringList lines = equipmentCSV({}, plainRequest());
        lines << csvLine({u"Radar"_s, u"Navigation"_s, {}, {}, {}, {}, {}});
        QTemporaryDir dir;
        const QString path = dir.filePath(u"equipment.csv"_s);
        // The request yields a writer, and calling that with a path does the export. An empty
        // optional means success, otherwise it holds the error text.
        QCOMPARE(maintenanceFamilyReport(fx.request(ReportType::equipment))(path), std::nullopt);
        QCOMPARE(QString::fromUtf8(readAll(path)), lines.join(u'\n'));

        ShipDocument insurance;
        insurance.vesselID = fx.aurora.id;
        insurance.title = u"Insurance"_s;
        insurance.category = DocumentCategory::insurance;
        insurance.expiryDate = at(2026, 5, 31); // expired yesterday
        ShipDocument survey = insurance;
        // The copy would otherwise share its ID with the insurance document, and the store would
        // hold two documents under one ID.
        survey.id = QUuid::createUuid();
        survey.title = u"Survey"_s;
        survey.category = DocumentCategory::survey;
        // Sixty-one days after the export moment, which is too far off to count as expiring soon.
        survey.expiryDate = at(2026, 8, 1);
        addShipDocument(*fx.store, insurance);
        addShipDocument(*fx.store, survey);
        fx.state.docExpiringSoon = true; // an expired document counts as expiring soon
        QCOMPARE(maintenanceFamilyReport(fx.request(ReportType::documents))(path), std::nullopt);
        // The documents go to the same path as the equipment before them, so this also checks that
        // the writer replaces an existing file and leaves none of its old content.
        QCOMPARE(QString::fromUtf8(readAll(path)), documentsCSV({insurance}, plainRequest()).join(u'\n'));
    }

    void withoutVesselEveryDocumentIsEmpty_data()
    {
        QTest::addColumn<ReportType>("report");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("pdfText"); // on the one page of the PDF
        QTest::newRow("tasks") << ReportType::maintenanceTasks
                               << u"Title,Category,Due Date,Recurring Days,Trigger,Status,Notes,Interval (Eng Hrs),"
                                  u"Due At (Eng Hrs),Hour Source"_s
                               << u"0 tasks"_s;
        QTest::newRow("history") << ReportType::serviceHistory << u"Date,Task,Category,Cost,Technician Notes"_s
                                 << u"0 records"_s;
        QTest::newRow("detailed") << ReportType::serviceHistoryDetailed
                                  << u"Date,Task,Equipment,Category,Engine Hours,Cost,Photos,Technician Notes"_s
                                  << u"No service records to display."_s;
        QTest::newRow("squawks") << ReportType::squawkReport
                                 << u"Date,Title,Category,Equipment,Status,Priority,Resolution Notes"_s << u"0 items"_s;
        QTest::newRow("warranty") << ReportType::warrantyReport
                                  << u"Date,Title,Category,Equipment,Status,Cost,Resolution Notes"_s << u"0 items"_s;
        QTest::newRow("equipment") << ReportType::equipment << u"Component,System,Make,Model,Serial,Location,Notes"_s
                                   << u"See CSV export for full data"_s;
        QTest::newRow("documents") << ReportType::documents << u"Title,Category,Number,Issued,Expires,Issuer,Notes"_s
                                   << u"See CSV export for full data"_s;
    }
    // Without an export vessel a CSV is its header alone and a PDF one page without rows.
    void withoutVesselEveryDocumentIsEmpty()
    {
        QFETCH(ReportType, report);
        QFETCH(QString, header);
        QFETCH(QString, pdfText);
        Fleet fx;
        // One record of each stored kind, all belonging to Aurora, gives every report in the table
        // something to show. An empty file therefore proves that the missing vessel was respected,
        // not that the store had no data.
        MaintenanceTask squawk = fx.task(u"squawk"_s, TaskCategory::engine, fx.aurora.id);
        squawk.kind = TaskKind::deficiencySquawk;
        fx.store->addTask(squawk);
        ServiceLog log = serviceLog(u"log"_s, TaskKind::warranty, at(2026, 5, 1));
        log.vesselID = fx.aurora.id;
        fx.store->addServiceLog(log);
        EquipmentItem item;
        item.vesselID = fx.aurora.id;
        fx.store->addEquipment(item);
        ShipDocument document;
        document.vesselID = fx.aurora.id;
        addShipDocument(*fx.store, document);

        QTemporaryDir dir;
        const QString path = dir.filePath(u"report.csv"_s);
        QCOMPARE(maintenanceFamilyReport(fx.request(report, ExportFormat::csv, std::nullopt))(path), std::nullopt);
        // The bytes must match the header exactly, so a trailing line break would fail here.
        QCOMPARE(readAll(path), header.toUtf8());
        // With the vessel the same export has records.
        QCOMPARE(maintenanceFamilyReport(fx.request(report))(path), std::nullopt);
        QVERIFY(readAll(path).size() > header.toUtf8().size());

        const QString pdf = dir.filePath(u"report.pdf"_s);
        QCOMPARE(maintenanceFamilyReport(fx.request(report, ExportFormat::pdf, std::nullopt))(pdf), std::nullopt);
        // The page count is checked on each machine; the wording of the page below only where
        // pdftotext can be run.
        QCOMPARE(pageCount(pdf), 1);
        if (const std::optional<QString> text = firstPageText(pdf))
            QVERIFY2(text->contains(pdfText), qPrintable(*text));
    }

    void detailedHistoryReadsThePhotoFiles()
    {
        Fleet fx;
        MaintenanceTask task = fx.task(u"Impeller"_s, TaskCategory::engine, fx.aurora.id);
        // Two photos on one task, and the twelve logs below all refer to that task by ID, so each
        // entry in the report shows both.
        task.photoData = {jpeg(Qt::red), jpeg(Qt::blue)};
        fx.store->addTask(task); // the store keeps the photos as files from here on
        QVERIFY(fx.store->tasks().constFirst().photoData.isEmpty());
        QCOMPARE(fx.store->tasks().constFirst().photoPaths.size(), 2);
        // One log a day from 1 to 12 May, so "Service 11" is the latest, and the costs run from 10
        // to 21.
        for (int n = 0; n < 12; ++n) {
            ServiceLog log
                = serviceLog(u"Service %1"_s.arg(n), TaskKind::plannedMaintenance, at(2026, 5, 1 + n), 10 + n);
            log.vesselID = fx.aurora.id;
            log.taskID = task.id;
            log.technicianNotes = u"<i>not markup</i> %1"_s.arg(n);
            fx.store->addServiceLog(log);
        }

        QTemporaryDir dir;
        const QString csv = dir.filePath(u"detailed.csv"_s);
        QCOMPARE(maintenanceFamilyReport(fx.request(ReportType::serviceHistoryDetailed))(csv), std::nullopt);
        const QStringList lines = QString::fromUtf8(readAll(csv)).split(u'\n');
        // The header and twelve records. Counting lines works because the notes contain no line
        // breaks.
        QCOMPARE(lines.size(), 13);
        QVERIFY(lines.at(1).startsWith(u"\"2026-05-12\",\"Service 11\""_s)); // newest first by default
        // The photo count is taken from the stored file names, since the store no longer holds the
        // embedded data.
        QVERIFY(lines.at(1).contains(u",\"2\","_s));

        const QString pdf = dir.filePath(u"detailed.pdf"_s);
        const ReportWriter writer
            = maintenanceFamilyReport(fx.request(ReportType::serviceHistoryDetailed, ExportFormat::pdf));
        QCOMPARE(writer(pdf), std::nullopt);
        QVERIFY(pageCount(pdf) >= 2);
        // Reads all the pages, so the checks don't depend on which page an entry or a bad picture
        // lands on.
        if (const std::optional<QString> text = firstPageText(pdf, true)) {
            QVERIFY2(text->contains(u"Service 11"_s), qPrintable(*text));
            QVERIFY2(text->contains(u"<i>not markup</i> 11"_s), qPrintable(*text));
            QVERIFY(!text->contains(u"unreadable image"_s));
        }
        // The files gone, the photos still take their place, marked as unreadable.
        const MaintenanceTask stored = fx.store->tasks().constFirst();
        for (const QString &name : stored.photoPaths)
            fx.files->deleteAttachmentFile(name, u"task_photos"_s, fx.store->currentStorageUserKey());
        // Unreadable photos are no reason to fail: the export must still report success, and the
        // same path is written again.
        QCOMPARE(maintenanceFamilyReport(fx.request(ReportType::serviceHistoryDetailed, ExportFormat::pdf))(pdf),
            std::nullopt);
        if (const std::optional<QString> text = firstPageText(pdf, true))
            QVERIFY(text->contains(u"unreadable image"_s));
    }

    void tablesAndSummaryAsFiles()
    {
        Fleet fx;
        MaintenanceTask squawk = fx.task(u"Bilge alarm"_s, TaskCategory::bilge, fx.aurora.id);
        squawk.kind = TaskKind::deficiencySquawk;
        squawk.dueDate = at(2026, 6, 10);
        squawk.notes = u"<b>aft</b> & <i>port</i>"_s;
        fx.store->addTask(squawk);
        CrewMember active;
        active.vesselID = fx.aurora.id;
        // Copied from the active member so that only the ID and the active flag differ, which
        // makes the crew count depend on the flag alone.
        CrewMember inactive = active;
        inactive.id = QUuid::createUuid();
        inactive.isActive = false;
        fx.store->addCrewMember(active);
        fx.store->addCrewMember(inactive);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"table.pdf"_s);

        QCOMPARE(maintenanceFamilyReport(fx.request(ReportType::squawkReport, ExportFormat::pdf))(path), std::nullopt);
        QCOMPARE(pageCount(path), 1);
        if (const std::optional<QString> text = firstPageText(path)) {
            QVERIFY2(text->contains(u"Squawks & Deficiencies"_s), qPrintable(*text));
            QVERIFY(text->contains(u"Bilge alarm"_s));
            QVERIFY(text->contains(u"<b>aft</b> & <i>port</i>"_s)); // drawn as typed, never as markup
        }

        // The summary describes the centre's vessel, not the export's: with none chosen or selected
        // it is the empty page even though the export resolved a vessel.
        fx.store->setSelectedVesselID(std::nullopt);
        QCOMPARE(maintenanceFamilyReport(fx.request(ReportType::vesselSummary, ExportFormat::pdf))(path), std::nullopt);
        if (const std::optional<QString> text = firstPageText(path))
            QVERIFY2(text->contains(u"No vessel selected"_s), qPrintable(*text));
        fx.state.selectedVesselID = fx.aurora.id;
        QCOMPARE(maintenanceFamilyReport(fx.request(ReportType::vesselSummary, ExportFormat::pdf))(path), std::nullopt);
        QCOMPARE(pageCount(path), 1);
        if (const std::optional<QString> text = firstPageText(path)) {
            QVERIFY(text->contains(u"Vessel Summary"_s));
            QVERIFY(text->contains(u"Aurora"_s));
            // The whitespace after the 1 is part of the check, as it keeps 10 or more from
            // matching. Counting the inactive member would give 2.
            QVERIFY2(text->contains(QRegularExpression(u"Active Crew\\s+1\\s"_s)),
                qPrintable(*text)); // not the inactive one
        }

        // A report without a CSV form writes its one line, never a PDF into a CSV file.
        const QString csv = dir.filePath(u"summary.csv"_s);
        // The missing CSV form is not an error: the writer reports success, and the sentence
        // becomes the file's whole content.
        QCOMPARE(maintenanceFamilyReport(fx.request(ReportType::vesselSummary))(csv), std::nullopt);
        QCOMPARE(readAll(csv), "Report not available in CSV format for this type.");
    }

    // One file of each kind into the folder named by CORVANTA_PICTURES_DIR, for a person to look
    // at; skipped when it is not set.
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        Fleet fx;
        // The vessel summary takes its vessel from this state and not from the request; without
        // this line its picture would be the empty page.
        fx.state.selectedVesselID = fx.aurora.id;
        EquipmentItem engine;
        engine.vesselID = fx.aurora.id;
        engine.component = u"Main engine"_s;
        engine.make = u"Harbour Diesel"_s;
        engine.model = u"D-13"_s;
        fx.store->addEquipment(engine);
        // Sample records for all the outputs below: the three task kinds, dated and undated, one
        // completed, plus markup and an overlong note to look at in the tables.
        const struct {
            const char *title;
            TaskCategory category;
            TaskKind kind;
            int dueInDays; // 0: no due date
            bool done;
            const char *notes;
        } rows[] = {
            {"Change engine oil and filters", TaskCategory::engine, TaskKind::plannedMaintenance, 12, false,
                "Synthetic 15W-40, 18 l"},
            {"Bilge pump float switch sticks", TaskCategory::bilge, TaskKind::deficiencySquawk, 3, false,
                "Aft bilge; <b>not</b> markup"},
            {"Replace raw-water impeller", TaskCategory::engine, TaskKind::warranty, 0, false, "Claim 7781"},
            {"Antifouling", TaskCategory::hull, TaskKind::plannedMaintenance, -20, true, ""},
            {"Navigation light port side", TaskCategory::electrical, TaskKind::deficiencySquawk, 0, false,
                "Very long note that runs past the width of its column so the table writer has to cut it"},
        };
        QList<MaintenanceTask> added;
        for (const auto &row : rows) {
            MaintenanceTask task = fx.task(QString::fromUtf8(row.title), row.category, fx.aurora.id);
            task.kind = row.kind;
            if (row.dueInDays)
                task.dueDate = exportMoment.addDays(row.dueInDays);
            // Only planned maintenance repeats; squawks and warranty work get no interval, so the
            // recurrence column shows both forms.
            task.recurringDays = row.kind == TaskKind::plannedMaintenance ? std::optional(90) : std::nullopt;
            task.isCompleted = row.done;
            task.notes = QString::fromUtf8(row.notes);
            // True for the first row only, so just the oil change carries photos.
            if (added.isEmpty())
                task.photoData = {jpeg(QColor(40, 110, 160)), jpeg(QColor(200, 120, 40))};
            fx.store->addTask(task);
            added << task;
        }
        for (int n = 0; n < 6; ++n) {
            // Six logs over five tasks: the index wraps round, so logs 0 and 5 both belong to the
            // first task and show its photos.
            const MaintenanceTask &task = added.at(n % added.size());
            // Going from log 0 to log 5, the dates run from 1 to 51 days before the export, the
            // costs rise from 120 to 295, and the engine hours set below fall from 1480 to 1355,
            // in step with the older dates.
            ServiceLog log = serviceLog(task.title, task.kind, exportMoment.addDays(-10 * n - 1), 120.0 + 35 * n);
            log.vesselID = fx.aurora.id;
            log.taskID = task.id;
            log.category = task.category;
            log.engineHoursAtService = 1480 - 25 * n;
            // Logs 0, 2 and 4 name the engine and the others have no equipment, so the detailed
            // report shows both forms.
            log.equipmentID = n % 2 ? std::nullopt : std::optional(engine.id);
            log.technicianNotes = u"Done by the crew; checked for leaks after a 10 minute run."_s;
            fx.store->addServiceLog(log);
        }
        // mkpath also creates missing parent folders and accepts an existing one. The report
        // writers don't create folders themselves, as failedWritesAreReported shows.
        QDir().mkpath(folder);
        const struct {
            ReportType report;
            const char *file;
        } outputs[] = {{ReportType::maintenanceTasks, "report-tasks.pdf"},
            {ReportType::serviceHistory, "report-service-history.pdf"},
            {ReportType::serviceHistoryDetailed, "report-service-history-detailed.pdf"},
            {ReportType::squawkReport, "report-squawks.pdf"}, {ReportType::warrantyReport, "report-warranty.pdf"},
            {ReportType::vesselSummary, "report-vessel-summary.pdf"},
            {ReportType::equipment, "report-equipment-placeholder.pdf"}};
        for (const auto &output : outputs) {
            const QString path = QDir(folder).filePath(QString::fromUtf8(output.file));
            QCOMPARE(maintenanceFamilyReport(fx.request(output.report, ExportFormat::pdf))(path), std::nullopt);
        }
    }

    void failedWritesAreReported_data()
    {
        QTest::addColumn<ReportType>("report");
        QTest::addColumn<ExportFormat>("format");
        // One row for each kind of output: the CSV text, a plain table, the detailed history with
        // its own page layout, and the placeholder page. Each must report a failure by itself.
        QTest::newRow("csv") << ReportType::maintenanceTasks << ExportFormat::csv;
        QTest::newRow("table") << ReportType::serviceHistory << ExportFormat::pdf;
        QTest::newRow("detailed") << ReportType::serviceHistoryDetailed << ExportFormat::pdf;
        QTest::newRow("placeholder") << ReportType::equipment << ExportFormat::pdf;
    }
    void failedWritesAreReported()
    {
        QFETCH(ReportType, report);
        QFETCH(ExportFormat, format);
        Fleet fx;
        QTemporaryDir dir;
        // Two folder levels that don't exist inside a fresh temporary folder, so opening the file
        // fails on each platform without changing any permissions.
        const QString path = dir.filePath(u"missing/folder/report"_s);
        const std::optional<QString> error = maintenanceFamilyReport(fx.request(report, format))(path);
        QVERIFY(error.has_value());
        QVERIFY(!error->isEmpty());
        // The path and the error together form the status message, and the warning sign at its
        // start marks a failed export.
        QVERIFY(exportStatusMessage(path, error).startsWith(u"⚠️ "_s));
        QVERIFY(!QFile::exists(path));
    }
};

// Defines main, with the application object created before the tests run. The generated .moc file
// has to be included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestMaintenanceOutputs)
#include "tst_maintenance_outputs.moc"
