/*
 * Tests that CSV text becomes maintenance tasks in a real store, and that whatever cannot be read
 * comes back as a worded problem. Most tests build a fixture, add a vessel, run importTasksFromCSV
 * and compare the store's tasks with the returned report. The vessel has to be added before the
 * import, because without one no task is stored. Where due dates are checked, the clock is pinned
 * first so that computed dates can be compared exactly. The last tests call the header and column
 * lookups directly, without a store.
 */
#include "StoreFixture.h"
#include "store/DueAlerts.h"
#include "store/TaskCSVImport.h"

#include "model/Clock.h"

#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Qt Test runs each private slot as a test. A slot whose name ends in _data supplies the rows for
// the slot of the same name without that ending, so the two have to be renamed together.
class TestAppViewModelImport : public QObject {
    Q_OBJECT

private slots:
    // One file mixes the awkward cases: a byte order mark before the first header, CRLF line ends,
    // a quoted comma, doubled quotes, a line break inside quotes and a blank line.
    void importsRows()
    {
        const QDateTime now(QDate(2024, 6, 1), QTime(9, 0), Qt::UTC);
        // The override has to be in place before the import, because a task with an interval but
        // no date is due that interval after the clock's time.
        Clock::Override clock(now, QTimeZone::utc());
        StoreFixture f;
        f.addVessel(u"Aurora"_s, 1234);
        const QString csv
            = u"\uFEFFtitle,category,triggerType,recurringDays,dueAtHours,recurringHours,hourSource,notes\r\n"
              u"Engine oil change,Engine,hours,,,100,Engine 1,SAE 15W-40\r\n"
              u"Impeller replacement,Engine,both,365,500,300,Engine 1,Carry spare\r\n"
              u"\"Filters, fuel and oil\",engine,Hours,30,,50,Generator 1,\"He said \"\"now\"\"\nline two\"\r\n"
              u",Hull,date,30,,,,no title\r\n"
              u"\r\n"
              u"Never,Hull,date,0,,-5,,zero\r\n"_s;
        const CSVImportReport report = importTasksFromCSV(*f.store, csv);
        // The "Never" row still counts as imported although both its intervals are refused.
        // QCOMPARE leaves the test when it fails, so this check also guards the indexing up to
        // tasks[3] below.
        QCOMPARE(report.imported, 4);
        QCOMPARE(report.problems.size(), 3); // no title, zero days, negative hours
        QVERIFY(report.problems.first().startsWith(u"Line 6:"_s));

        const QList<MaintenanceTask> &tasks = f.store->tasks();
        QCOMPARE(tasks[0].triggerType, TriggerType::engineHours);
        // The file gives no target, so it is the meter plus the interval: 1234 + 100 = 1334.
        QCOMPARE(tasks[0].dueAtEngineHours, std::optional(1334.0));
        QCOMPARE(tasks[0].dueDate, std::optional<QDateTime>());
        QCOMPARE(tasks[0].notes, u"SAE 15W-40"_s); // the last column reads despite CRLF

        // A target written in the file wins over one worked out from the interval, which would be
        // 1234 + 300 = 1534.
        QCOMPARE(tasks[1].dueAtEngineHours, std::optional(500.0));
        // The date side has an interval only, so it counts from the pinned clock: 2024-06-01 09:00
        // plus 365 days is 2025-06-01 09:00.
        QCOMPARE(tasks[1].dueDate, std::optional(now.addDays(365)));

        QCOMPARE(tasks[2].title, u"Filters, fuel and oil"_s);
        // The file writes "engine" in lower case, which falls to other, while its trigger "Hours"
        // is accepted in any case.
        QCOMPARE(tasks[2].category, TaskCategory::other); // categories match exactly
        QCOMPARE(tasks[2].hourSource, HourSource::generator1);
        QCOMPARE(tasks[2].notes, u"He said \"now\"\nline two"_s);
        QCOMPARE(tasks[2].dueAtEngineHours, std::optional(50.0)); // generator 1 at 0 + 50

        // Zero days and minus five hours are dropped, not stored, so the task has no recurrence
        // and no due date can be worked out from it.
        QCOMPARE(tasks[3].recurringDays, std::optional<int>());
        QCOMPARE(tasks[3].recurringEngineHours, std::optional<double>());
        QCOMPARE(tasks[3].dueDate, std::optional<QDateTime>());
        // Imported tasks with a due date are alerted like any other.
        QList<QUuid> alerted = f.store->dueAlerts().pendingIDs();
        // Both lists are sorted because the test is about which tasks have an alert, not the order
        // in which they are returned.
        std::sort(alerted.begin(), alerted.end());
        QList<QUuid> dated;
        for (const MaintenanceTask &task : tasks) {
            if (task.dueDate && !task.isCompleted)
                dated.append(task.id);
        }
        std::sort(dated.begin(), dated.end());
        QCOMPARE(alerted, dated);
    }

    void minimalAndEmptyInputs()
    {
        StoreFixture f;
        QVERIFY(!importTasksFromCSV(*f.store, u"title\nA\n"_s).problems.isEmpty()); // no vessel
        QVERIFY(f.store->tasks().isEmpty());
        f.addVessel();
        // A file with a header and no rows is valid and imports nothing.
        QCOMPARE(importTasksFromCSV(*f.store, u"title,category\n"_s).imported, 0);
        // The last row has no line end and still has to be read.
        QCOMPARE(importTasksFromCSV(*f.store, u"title,category\nBilge pump test,Safety"_s).imported, 1);
        const MaintenanceTask task = f.store->tasks().first();
        QCOMPARE(task.category, TaskCategory::safety);
        // With neither a trigger column nor intervals, the task falls back to a date task, even
        // though it has no due date.
        QCOMPARE(task.triggerType, TriggerType::date);
        QVERIFY(!task.dueDate && !task.dueAtEngineHours && task.notes.isEmpty());
        // A quote that is never closed gives exactly one problem; the report does not repeat it.
        QCOMPARE(importTasksFromCSV(*f.store, u"title\n\"open"_s).problems.size(), 1);
    }

    // A file from a spreadsheet set to German is separated by semicolons and writes hours with a
    // decimal comma and points between thousands; it reads as its comma-separated twin. A file
    // separated by commas holds C numbers, or the user's locale's as LibreOffice writes them
    // ("250,5", quoted). A number that reads in neither is left out, and the import says so. A
    // header with both separators is read with the one that gives it a title column, or with
    // commas and a problem saying so.
    void separatorsAndNumbers_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("titles");
        // The expected recurring interval of each imported task, in the same order as titles. An
        // empty entry means the task was imported without one.
        QTest::addColumn<QList<std::optional<double>>>("intervals");
        QTest::addColumn<QString>("problem"); // a part of the one problem said, or empty for none
        using Hours = QList<std::optional<double>>;
        const QString leftOut = u"could not be read and was left out"_s;
        QTest::newRow("commas") << u"title,triggertype,recurringhours\nOil,hours,100.5\n"_s << u"C"_s
                                << QStringList {u"Oil"_s} << Hours {100.5} << QString();
        // An unquoted comma in the notes is plain text once semicolons separate the columns, and a
        // quoted semicolon does not split the title.
        QTest::newRow("semicolons, decimal comma")
            << u"title;triggertype;recurringhours;notes\nOil;hours;100,5;SAE 15W-40, synthetic\n\"Belts; hoses\";hours;250;\n"_s
            << u"C"_s << QStringList {u"Oil"_s, u"Belts; hoses"_s} << Hours {100.5, 250.0} << QString();
        QTest::newRow("semicolons, decimal point") << u"title;triggertype;recurringhours\nOil;hours;100.5\n"_s << u"C"_s
                                                   << QStringList {u"Oil"_s} << Hours {100.5} << QString();
        QTest::newRow("semicolons, a point that groups no thousands is a decimal point")
            << u"title;triggertype;recurringhours\nOil;hours;1.5\n"_s << u"C"_s << QStringList {u"Oil"_s} << Hours {1.5}
            << QString();
        // Points group thousands only where exactly three digits follow each one: 1.300 is 1300
        // and 12.345.678 is 12345678, whereas 1.5 in the row above stays one and a half.
        QTest::newRow("semicolons, a point groups thousands")
            << u"title;triggertype;recurringhours\nOil;hours;1.300\nBelts;hours;12.345.678\n"_s << u"C"_s
            << QStringList {u"Oil"_s, u"Belts"_s} << Hours {1300.0, 12345678.0} << QString();
        QTest::newRow("semicolons, grouped thousands and a decimal comma")
            << u"title;triggertype;recurringhours\nOil;hours;1.000,5\n"_s << u"C"_s << QStringList {u"Oil"_s}
            << Hours {1000.5} << QString();
        // 1.30.0 has groups of two and one digits, and 1,000.5 has its comma before the point.
        // Both numbers are dropped, but their tasks are still imported.
        QTest::newRow("semicolons, points out of threes or a comma before a point are no number")
            << u"title;triggertype;recurringhours\nOil;hours;1.30.0\nBelts;hours;1,000.5\n"_s << u"C"_s
            << QStringList {u"Oil"_s, u"Belts"_s} << Hours {std::nullopt, std::nullopt} << leftOut;
        // The comma is the thousands separator in en_US, and "100,5" has only one digit after it,
        // so neither C nor the locale reads it. The message names the line, the header and the
        // text as written.
        QTest::newRow("commas, a decimal comma under a decimal point is no number, and said")
            << u"title,triggertype,recurringhours\nOil,hours,\"100,5\"\n"_s << u"en_US"_s << QStringList {u"Oil"_s}
            << Hours {std::nullopt} << u"Line 2: recurringhours \"100,5\" could not be read and was left out"_s;
        // "250,5" is no C number but is one in Polish, so the locale is what reads it. The plain
        // 1250 needs no locale.
        QTest::newRow("commas, Polish hours quoted as LibreOffice writes them")
            << u"title,triggertype,recurringhours\nWymiana łożyska,hours,\"250,5\"\nOlej,hours,1250\n"_s << u"pl_PL"_s
            << QStringList {u"Wymiana łożyska"_s, u"Olej"_s} << Hours {250.5, 1250.0} << QString();
        // Under German 1.125 could also mean 1125. In a comma-separated file the C reading wins,
        // so it stays 1.125; the semicolon row that follows has the same text and locale and gives
        // 1125.
        QTest::newRow("commas, C numbers under German keep their point")
            << u"title,triggertype,recurringhours\nOil,hours,1.125\nBelts,hours,250\n"_s << u"de_DE"_s
            << QStringList {u"Oil"_s, u"Belts"_s} << Hours {1.125, 250.0} << QString();
        QTest::newRow("semicolons under German: a point groups thousands")
            << u"title;triggertype;recurringhours\nOil;hours;1.125\n"_s << u"de_DE"_s << QStringList {u"Oil"_s}
            << Hours {1125.0} << QString();
        QTest::newRow("a unit after the number is no number")
            << u"title,triggertype,recurringhours\nOil,hours,250h\n"_s << u"C"_s << QStringList {u"Oil"_s}
            << Hours {std::nullopt} << leftOut;
        // Split at commas the header would be "title;notes" and "remarks", with no title column.
        // Split at semicolons it has one, so semicolons are used. There is no hours column, hence
        // the empty interval.
        QTest::newRow("both in the header: the title column decides")
            << u"title;notes, remarks\nOil;checked, ok\n"_s << u"C"_s << QStringList {u"Oil"_s} << Hours {std::nullopt}
            << QString();
        QTest::newRow("both in the header and no title column either way")
            << u"name;notes,more\nOil;x,y\n"_s << u"C"_s << QStringList {} << Hours {} << u"cannot be told"_s;
    }
    void separatorsAndNumbers()
    {
        QFETCH(QString, csv);
        QFETCH(QString, locale);
        QFETCH(QStringList, titles);
        QFETCH(QList<std::optional<double>>, intervals);
        QFETCH(QString, problem);
        StoreFixture f;
        // A vessel is needed for any row to be stored. Its 1000 hours do not affect the expected
        // values, which are intervals and not due readings.
        f.addVessel(u"Aurora"_s, 1000);
        const CSVImportReport report = importTasksFromCSV(*f.store, csv, QLocale(locale));
        QStringList imported;
        QList<std::optional<double>> hours;
        for (const MaintenanceTask &task : f.store->tasks()) {
            imported << task.title;
            hours << task.recurringEngineHours;
        }
        QCOMPARE(imported, titles);
        QCOMPARE(hours, intervals);
        if (problem.isEmpty()) {
            QCOMPARE(report.problems, QStringList());
        } else {
            QVERIFY(!report.problems.isEmpty());
            // Only the first problem is compared, and only in part, so a row whose file has two
            // bad numbers needs just the shared wording.
            QVERIFY2(report.problems.first().contains(problem), qPrintable(report.problems.join(u'|')));
        }
    }

    // What else the import reads: the due date a file gives, triggers and meters as written in any
    // case, a trigger told by the intervals where the file has no trigger column, and words it
    // cannot read said, not taken silently.
    void valuesAsFilesWriteThem()
    {
        // The dates in this file carry no time. The tasks are expected at 09:30, the time of the
        // pinned clock, so changing it here changes the expected due dates too.
        const QDateTime now(QDate(2026, 12, 1), QTime(9, 30), Qt::UTC);
        Clock::Override clock(now, QTimeZone::utc());
        StoreFixture f;
        f.addVessel(u"Aurora"_s, 1000);
        const QString csv = u"Title,Due Date,Trigger,Hour Source,Recurring Days,Interval (Eng Hrs),Due At (Eng Hrs)\n"
                            u"A,2027-01-28,engineHours,generator1,,250,1250.5\n"
                            u"B,28 Jan 2027,Both,ENGINE 2,30,100,\n"
                            u"C,someday,weekly,Engine 9,,,\n"
                            u"D,,date,,x,,\n"_s;
        const CSVImportReport report = importTasksFromCSV(*f.store, csv, QLocale::c());
        QCOMPARE(report.imported, 4);
        const QList<MaintenanceTask> &tasks = f.store->tasks();
        QCOMPARE(tasks[0].triggerType, TriggerType::engineHours);
        QCOMPARE(tasks[0].hourSource, HourSource::generator1);
        QCOMPARE(tasks[0].dueDate, std::optional(QDateTime(QDate(2027, 1, 28), QTime(9, 30), Qt::UTC)));
        // The written target of 1250.5 is kept; generator 1 at 0 plus the interval would have
        // given 250.
        QCOMPARE(tasks[0].dueAtEngineHours, std::optional(1250.5));
        QCOMPARE(tasks[1].triggerType, TriggerType::both);
        QCOMPARE(tasks[1].hourSource, HourSource::engine2);
        QCOMPARE(tasks[1].dueDate, std::optional(QDateTime(QDate(2027, 1, 28), QTime(9, 30), Qt::UTC)));
        QCOMPARE(tasks[1].dueAtEngineHours, std::optional(100.0)); // engine 2 at 0, plus the interval
        // A row with an unknown trigger is kept as a date task, and its unreadable date is left
        // empty instead of being replaced by today.
        QCOMPARE(tasks[2].triggerType, TriggerType::date);
        QCOMPARE(tasks[2].dueDate, std::optional<QDateTime>());
        QCOMPARE(report.problems,
            (QStringList {u"Line 4: Due Date \"someday\" could not be read and was left out"_s,
                u"Line 4: Trigger \"weekly\" is not date, hours or both; the task is imported as a date task"_s,
                u"Line 4: Hour Source \"Engine 9\" names no meter; the task counts Engine 1"_s,
                u"Line 5: Recurring Days \"x\" could not be read and was left out"_s}));

        // Without a trigger column the intervals tell it.
        f.store->setTasks({});
        // The rows cover the four combinations: days only, hours only, both and neither. The last
        // one falls back to date. The tasks of the first import were cleared so that the list
        // holds just these.
        importTasksFromCSV(*f.store, u"Task,Interval (Days),Interval (Eng Hrs)\nA,30,\nB,,250\nC,30,250\nD,,\n"_s);
        QList<TriggerType> triggers;
        for (const MaintenanceTask &task : f.store->tasks())
            triggers << task.triggerType;
        QCOMPARE(triggers,
            (QList<TriggerType> {TriggerType::date, TriggerType::engineHours, TriggerType::both, TriggerType::date}));
    }

    // A value past the header's last column (a comma left unquoted in the notes) is said, not lost.
    void valuesPastTheLastColumnAreSaid()
    {
        StoreFixture f;
        f.addVessel();
        // The unquoted comma gives the row three values for two columns. The task is imported with
        // the first part of its notes, and the surplus value is reported.
        const CSVImportReport report = importTasksFromCSV(*f.store, u"title,notes\nOil,SAE 15W-40, synthetic\n"_s);
        QCOMPARE(report.imported, 1);
        QCOMPARE(f.store->tasks().first().notes, u"SAE 15W-40"_s);
        QCOMPARE(report.problems,
            QStringList {u"Line 2: \"synthetic\" stands beyond the last column and was left out"_s});
        // A second name for a column that is already read, and a name the import does not know, are
        // columns it leaves out.
        QCOMPARE(readTaskCSV(u"Task,Title,Status\nA,B,Open\n"_s).ignoredColumns, (QStringList {u"Title"_s, u"Status"_s}));
    }

    // A header that names no title column says so: no row can become a task.
    void noTitleColumn()
    {
        StoreFixture f;
        f.addVessel();
        // The file is well formed but is about something else; its one row must not turn into a
        // task.
        const CSVImportReport report = importTasksFromCSV(*f.store, u"Name,Latitude,Longitude\nNassau,25.08,-77.35\n"_s);
        QCOMPARE(report.imported, 0);
        QVERIFY2(report.problems.first().contains(u"names no title column"_s), qPrintable(report.problems.join(u'|')));
    }

    // Every name a column is known by: the format reference's and the application's exports'.
    void columnNames_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("column"); // -1: none
        using C = TaskCSVColumn;
        // Case and surrounding spaces do not matter, as " TITLE " shows. A new name for a column
        // belongs in this list as well as in the lookup.
        const QList<std::pair<QString, C>> names {{u"title"_s, C::title}, {u" TITLE "_s, C::title}, {u"Task"_s, C::title},
            {u"triggerType"_s, C::triggerType}, {u"Trigger"_s, C::triggerType},
            {u"recurringDays"_s, C::recurringDays}, {u"Interval (Days)"_s, C::recurringDays},
            {u"Interval Days"_s, C::recurringDays}, {u"Recurring Days"_s, C::recurringDays},
            {u"recurringHours"_s, C::recurringHours}, {u"Interval (Eng Hrs)"_s, C::recurringHours},
            {u"Interval Eng Hrs"_s, C::recurringHours}, {u"dueAtHours"_s, C::dueAtHours},
            {u"Due At (Eng Hrs)"_s, C::dueAtHours}, {u"hourSource"_s, C::hourSource}, {u"Hour Source"_s, C::hourSource},
            {u"Due Date"_s, C::dueDate}, {u"notes"_s, C::notes}, {u"category"_s, C::category}};
        for (const auto &[header, column] : names)
            QTest::newRow(qPrintable(header)) << header << int(column);
        // Headers that belong to no column must stay unmatched, even "Next Due In", which
        // resembles the known "Due Date".
        QTest::newRow("Status") << u"Status"_s << -1;
        QTest::newRow("Next Due In") << u"Next Due In"_s << -1;
    }
    void columnNames()
    {
        QFETCH(QString, header);
        QFETCH(int, column);
        const std::optional<TaskCSVColumn> found = taskCSVColumnOf(header);
        QCOMPARE(found ? int(*found) : -1, column);
    }

    void columnLookup()
    {
        const QStringList headers {u"Task"_s, u"notes"_s, u"Notes"_s};
        // With two notes columns the first one is read, and its value is trimmed of spaces and
        // tabs: "x", not "y".
        QCOMPARE(csvColumnValue(TaskCSVColumn::notes, {u"a"_s, u" \tx \t"_s, u"y"_s}, headers), u"x"_s);
        // A row shorter than the header gives an empty string for the values it lacks, as does a
        // column that the header does not have.
        QCOMPARE(csvColumnValue(TaskCSVColumn::notes, {u"a"_s}, headers), QString());
        QCOMPARE(csvColumnValue(TaskCSVColumn::dueDate, {u"a"_s, u"b"_s}, headers), QString());
        // The apostrophe that marks a spreadsheet cell as text is dropped, so the title starts at
        // the equals sign.
        QCOMPARE(csvColumnValue(TaskCSVColumn::title, {u"'=SUM(A1)"_s}, headers), u"=SUM(A1)"_s);
    }
};

// Runs the tests without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAppViewModelImport)
#include "tst_app_view_model_import.moc"
