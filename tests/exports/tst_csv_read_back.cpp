#include "exports/support/CsvFixtureTasks.h"
#include "store/support/StoreFixture.h"

#include "features/reports/MaintenanceLayouts.h"
#include "features/reports/ReportOutput.h"
#include "features/task_library/RecurringTaskExports.h"
#include "features/task_library/TaskStatusListExports.h"
#include "features/voyage/WaypointCSV.h"
#include "model/Clock.h"
#include "store/TaskCSVImport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The task files the application writes, by the names the fixtures carry.
enum class TaskFile { status, statusExcel, recurring, recurringExcel, report };

QString fileName(TaskFile file)
{
    switch (file) {
    case TaskFile::status: return u"tasks-status"_s;
    case TaskFile::statusExcel: return u"tasks-status-excel"_s;
    case TaskFile::recurring: return u"tasks-recurring"_s;
    case TaskFile::recurringExcel: return u"tasks-recurring-excel"_s;
    case TaskFile::report: return u"tasks-report"_s;
    }
    return QString();
}

QTimeZone zoneOf(const QString &locale)
{
    if (locale.startsWith(u"pl"_s))
        return QTimeZone("Europe/Warsaw");
    if (locale.endsWith(u"CH"_s))
        return QTimeZone("Europe/Zurich");
    if (locale.startsWith(u"de"_s))
        return QTimeZone("Europe/Berlin");
    return QTimeZone("America/New_York");
}

// The tasks a file was written from: the recurring list holds those that recur.
QList<MaintenanceTask> writtenTasks(TaskFile file)
{
    QList<MaintenanceTask> tasks = csvFixtureTasks();
    if (file == TaskFile::recurring || file == TaskFile::recurringExcel)
        tasks.removeIf([](const MaintenanceTask &t) { return !t.recurringDays && !t.recurringEngineHours; });
    return tasks;
}

// The file as the application writes it, in the locale and zone in force.
QString exported(TaskFile file)
{
    const QList<MaintenanceTask> tasks = writtenTasks(file);
    const auto meters = [](HourSource) { return 1234.5; };
    switch (file) {
    case TaskFile::status: return TaskStatusListExports::csvText(tasks, meters);
    case TaskFile::statusExcel: return TaskStatusListExports::excelText(tasks, meters);
    case TaskFile::recurring: return RecurringTaskExports::csvText(tasks, meters);
    case TaskFile::recurringExcel: return RecurringTaskExports::excelText(tasks, meters);
    case TaskFile::report: {
        reports::ReportRequest request;
        request.locale = QLocale();
        request.timeZone = Clock::timeZone();
        return reports::maintenanceTasksCSV(tasks, request).join(u'\n');
    }
    }
    return QString();
}

std::optional<QDate> dayOf(const std::optional<QDateTime> &date)
{
    return date ? std::optional(date->toTimeZone(Clock::timeZone()).date()) : std::nullopt;
}

// What the import made of a file against the tasks it was written from, value by value as far as
// the file carries them (its header names the column); what it does not carry is not made up.
// Where LibreOffice ran a title as a formula, the file holds its result.
void compareTasks(const QList<MaintenanceTask> &imported, const QList<MaintenanceTask> &written,
    const QStringList &headers, bool formulasEvaluated = false)
{
    QList<TaskCSVColumn> carried;
    for (const QString &name : headers) {
        if (const std::optional<TaskCSVColumn> column = taskCSVColumnOf(name))
            carried.append(*column);
    }
    const auto carries = [&](TaskCSVColumn column) { return carried.contains(column); };
    QCOMPARE(imported.size(), written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        const MaintenanceTask &in = imported[i];
        const MaintenanceTask &out = written[i];
        const QString title = formulasEvaluated && out.title.startsWith(u'=') ? u"0"_s : out.title;
        QCOMPARE(in.title, title);
        QCOMPARE(in.category, out.category);
        QCOMPARE(in.notes, carries(TaskCSVColumn::notes) ? out.notes : QString());
        if (carries(TaskCSVColumn::dueDate))
            QCOMPARE(dayOf(in.dueDate), dayOf(out.dueDate));
        if (carries(TaskCSVColumn::recurringDays))
            QCOMPARE(in.recurringDays, out.recurringDays);
        if (carries(TaskCSVColumn::recurringHours))
            QCOMPARE(in.recurringEngineHours, out.recurringEngineHours);
        const bool toldByIntervals = carries(TaskCSVColumn::recurringDays) && carries(TaskCSVColumn::recurringHours);
        if (carries(TaskCSVColumn::triggerType) || toldByIntervals)
            QCOMPARE(in.triggerType, out.triggerType);
        if (carries(TaskCSVColumn::hourSource))
            QCOMPARE(in.hourSource, out.hourSource);
        if (carries(TaskCSVColumn::dueAtHours))
            QCOMPARE(in.dueAtEngineHours, out.dueAtEngineHours);
    }
}

QString fixturesFolder()
{
    return qEnvironmentVariable("CORVANTA_SOURCE_DIR") + u"/tests/exports/fixtures/calc"_s;
}

} // namespace

// Every CSV the application writes of tasks and waypoints reads back into the same records, as it
// wrote them and after LibreOffice Calc opened and saved them again (the files under
// fixtures/calc/, README.md there says how they were made).
class TestCsvReadBack : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void ownTaskFilesReadBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("fileIndex");
        for (const QString &locale : {u"en_US"_s, u"pl_PL"_s, u"de_CH"_s, u"de_DE"_s}) {
            for (const TaskFile file : {TaskFile::status, TaskFile::statusExcel, TaskFile::recurring,
                     TaskFile::recurringExcel, TaskFile::report})
                QTest::newRow(qPrintable(locale + u' ' + fileName(file))) << locale << int(file);
        }
    }
    void ownTaskFilesReadBack()
    {
        QFETCH(QString, locale);
        QFETCH(int, fileIndex);
        const auto file = TaskFile(fileIndex);
        Clock::Override clock(csvFixtureNow(), zoneOf(locale));
        QLocale::setDefault(QLocale(locale));
        const QString text = exported(file);
        StoreFixture f;
        f.addVessel(u"Aurora"_s, 1234.5);
        const CSVImportReport report = importTasksFromCSV(*f.store, text, QLocale(locale));
        QCOMPARE(report.problems, QStringList());
        compareTasks(f.store->tasks(), writtenTasks(file), readTaskCSV(text, QLocale(locale)).headers);
    }

    void calcSavedTaskFilesImportWithEveryValue_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("fileIndex");
        const QDir folder(fixturesFolder());
        QVERIFY2(folder.exists(), "fixtures/calc is missing");
        int rows = 0;
        for (const QString &locale : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir files(folder.filePath(locale));
            for (const QString &name : files.entryList({u"tasks-*.csv"_s}, QDir::Files)) {
                const QString kind = name.section(u'.', 0, 0);
                for (const TaskFile file : {TaskFile::status, TaskFile::statusExcel, TaskFile::recurring,
                         TaskFile::recurringExcel, TaskFile::report}) {
                    if (fileName(file) == kind) {
                        QTest::newRow(qPrintable(locale + u'/' + name)) << files.filePath(name) << locale << int(file);
                        ++rows;
                    }
                }
            }
        }
        QVERIFY(rows >= 20);
    }
    void calcSavedTaskFilesImportWithEveryValue()
    {
        QFETCH(QString, path);
        QFETCH(QString, locale);
        QFETCH(int, fileIndex);
        const auto file = TaskFile(fileIndex);
        Clock::Override clock(csvFixtureNow(), zoneOf(locale));
        QFile in(path);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const CsvReader::Decoded decoded = CsvReader::decode(in.readAll(), QLocale(locale));
        QVERIFY2(decoded.isText(), qPrintable(decoded.refusal));
        // Calc saves in the code page it is told; the preview says which one was read.
        if (path.endsWith(u".calc-1250.csv"_s))
            QCOMPARE(decoded.readNote(), u"Read as Windows-1250 text"_s);
        else
            QCOMPARE(decoded.readNote(), QString());
        StoreFixture f;
        f.addVessel(u"Aurora"_s, 1234.5);
        const CSVImportReport report = importTasksFromCSV(*f.store, decoded.text, QLocale(locale));
        QCOMPARE(report.problems, QStringList());
        // Calc's plain conversion runs "=SUM(A1)" as a formula and saves its result.
        compareTasks(f.store->tasks(), writtenTasks(file), readTaskCSV(decoded.text, QLocale(locale)).headers,
            path.endsWith(u".convert.csv"_s));
    }

    // The waypoint file, as written and as Calc saved it (its coordinates as text, or read as
    // numbers and saved with the locale's decimal comma, quoted; in Windows-1252), brings every
    // waypoint back with its position to the written precision.
    void waypointFilesReadBack_data()
    {
        QTest::addColumn<QString>("path"); // empty: as the application writes it
        QTest::addColumn<QString>("locale");
        for (const QString &locale : {u"en_US"_s, u"pl_PL"_s, u"de_CH"_s, u"de_DE"_s})
            QTest::newRow(qPrintable(locale + u" as written"_s)) << QString() << locale;
        const QDir folder(fixturesFolder());
        int rows = 0;
        for (const QString &locale : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir files(folder.filePath(locale));
            for (const QString &name : files.entryList({u"waypoints*.csv"_s}, QDir::Files)) {
                QTest::newRow(qPrintable(locale + u'/' + name)) << files.filePath(name) << locale;
                ++rows;
            }
        }
        QVERIFY(rows >= 6);
    }
    void waypointFilesReadBack()
    {
        QFETCH(QString, path);
        QFETCH(QString, locale);
        QByteArray bytes = WaypointCSV::write(csvFixtureWaypoints()).toUtf8();
        if (!path.isEmpty()) {
            QFile in(path);
            QVERIFY(in.open(QIODevice::ReadOnly));
            bytes = in.readAll();
        }
        const CsvReader::Decoded decoded = WaypointCSV::decode(bytes, QLocale(locale));
        QVERIFY2(decoded.isText(), qPrintable(decoded.refusal));
        QCOMPARE(decoded.readNote(), path.endsWith(u".calc-1252.csv"_s) ? u"Read as Windows-1252 text"_s : QString());
        const WaypointCSV::Reading read = WaypointCSV::read(decoded.text, csvFixtureNow(), QLocale(locale));
        QCOMPARE(read.problems, QStringList());
        const QList<SavedWaypoint> written = WaypointCSV::exportOrder(csvFixtureWaypoints());
        QCOMPARE(read.waypoints.size(), written.size());
        for (qsizetype i = 0; i < written.size(); ++i) {
            QCOMPARE(read.waypoints[i].name, written[i].name);
            QCOMPARE(read.waypoints[i].category, written[i].category);
            QCOMPARE(read.waypoints[i].notes, written[i].notes);
            QVERIFY(std::abs(read.waypoints[i].latitude - written[i].latitude) < 5e-7);
            QVERIFY(std::abs(read.waypoints[i].longitude - written[i].longitude) < 5e-7);
        }
    }
};

QTEST_MAIN(TestCsvReadBack)
#include "tst_csv_read_back.moc"
