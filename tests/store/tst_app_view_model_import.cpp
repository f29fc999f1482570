#include "StoreFixture.h"
#include "store/DueAlerts.h"
#include "store/TaskCSVImport.h"

#include "model/Clock.h"

#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

class TestAppViewModelImport : public QObject {
    Q_OBJECT

private slots:
    void importsRows()
    {
        const QDateTime now(QDate(2024, 6, 1), QTime(9, 0), Qt::UTC);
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
        QCOMPARE(report.imported, 4);
        QCOMPARE(report.problems.size(), 3); // no title, zero days, negative hours
        QVERIFY(report.problems.first().startsWith(u"Line 6:"_s));

        const QList<MaintenanceTask> &tasks = f.store->tasks();
        QCOMPARE(tasks[0].triggerType, TriggerType::engineHours);
        QCOMPARE(tasks[0].dueAtEngineHours, std::optional(1334.0));
        QCOMPARE(tasks[0].dueDate, std::optional<QDateTime>());
        QCOMPARE(tasks[0].notes, u"SAE 15W-40"_s); // the last column reads despite CRLF

        QCOMPARE(tasks[1].dueAtEngineHours, std::optional(500.0));
        QCOMPARE(tasks[1].dueDate, std::optional(now.addDays(365)));

        QCOMPARE(tasks[2].title, u"Filters, fuel and oil"_s);
        QCOMPARE(tasks[2].category, TaskCategory::other); // categories match exactly
        QCOMPARE(tasks[2].hourSource, HourSource::generator1);
        QCOMPARE(tasks[2].notes, u"He said \"now\"\nline two"_s);
        QCOMPARE(tasks[2].dueAtEngineHours, std::optional(50.0)); // generator 1 at 0 + 50

        QCOMPARE(tasks[3].recurringDays, std::optional<int>());
        QCOMPARE(tasks[3].recurringEngineHours, std::optional<double>());
        QCOMPARE(tasks[3].dueDate, std::optional<QDateTime>());
        // Imported tasks with a due date are alerted like any other.
        QList<QUuid> alerted = f.store->dueAlerts().pendingIDs();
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
        QCOMPARE(importTasksFromCSV(*f.store, u"title,category\n"_s).imported, 0);
        QCOMPARE(importTasksFromCSV(*f.store, u"title,category\nBilge pump test,Safety"_s).imported, 1);
        const MaintenanceTask task = f.store->tasks().first();
        QCOMPARE(task.category, TaskCategory::safety);
        QCOMPARE(task.triggerType, TriggerType::date);
        QVERIFY(!task.dueDate && !task.dueAtEngineHours && task.notes.isEmpty());
        QCOMPARE(importTasksFromCSV(*f.store, u"title\n\"open"_s).problems.size(), 1);
    }

    // A file from a spreadsheet set to German is separated by semicolons and writes hours with a
    // decimal comma and points between thousands; it reads as its comma-separated twin. A header
    // with both separators is read with the one that gives it a title column, or with commas and a
    // problem saying so.
    void separators_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<std::optional<double>>>("intervals");
        QTest::addColumn<bool>("cannotTell");
        using Hours = QList<std::optional<double>>;
        QTest::newRow("commas") << u"title,triggertype,recurringhours\nOil,hours,100.5\n"_s << QStringList {u"Oil"_s}
                                << Hours {100.5} << false;
        QTest::newRow("semicolons, decimal comma")
            << u"title;triggertype;recurringhours;notes\nOil;hours;100,5;SAE 15W-40, synthetic\n\"Belts; hoses\";hours;250;\n"_s
            << QStringList {u"Oil"_s, u"Belts; hoses"_s} << Hours {100.5, 250.0} << false;
        QTest::newRow("semicolons, decimal point") << u"title;triggertype;recurringhours\nOil;hours;100.5\n"_s
                                                   << QStringList {u"Oil"_s} << Hours {100.5} << false;
        QTest::newRow("semicolons, a point that groups no thousands is a decimal point")
            << u"title;triggertype;recurringhours\nOil;hours;1.5\n"_s << QStringList {u"Oil"_s} << Hours {1.5} << false;
        QTest::newRow("semicolons, a point groups thousands")
            << u"title;triggertype;recurringhours\nOil;hours;1.300\nBelts;hours;12.345.678\n"_s
            << QStringList {u"Oil"_s, u"Belts"_s} << Hours {1300.0, 12345678.0} << false;
        QTest::newRow("semicolons, grouped thousands and a decimal comma")
            << u"title;triggertype;recurringhours\nOil;hours;1.000,5\n"_s << QStringList {u"Oil"_s} << Hours {1000.5}
            << false;
        QTest::newRow("semicolons, points out of threes or a comma before a point are no number")
            << u"title;triggertype;recurringhours\nOil;hours;1.30.0\nBelts;hours;1,000.5\n"_s
            << QStringList {u"Oil"_s, u"Belts"_s} << Hours {std::nullopt, std::nullopt} << false;
        QTest::newRow("commas keep the point: a quoted decimal comma is no number")
            << u"title,triggertype,recurringhours\nOil,hours,\"100,5\"\n"_s << QStringList {u"Oil"_s}
            << Hours {std::nullopt} << false;
        QTest::newRow("both in the header: the title column decides")
            << u"title;notes, remarks\nOil;checked, ok\n"_s << QStringList {u"Oil"_s} << Hours {std::nullopt} << false;
        QTest::newRow("both in the header and no title column either way")
            << u"name;notes,more\nOil;x,y\n"_s << QStringList {} << Hours {} << true;
    }
    void separators()
    {
        QFETCH(QString, csv);
        QFETCH(QStringList, titles);
        QFETCH(QList<std::optional<double>>, intervals);
        QFETCH(bool, cannotTell);
        StoreFixture f;
        f.addVessel(u"Aurora"_s, 1000);
        const CSVImportReport report = importTasksFromCSV(*f.store, csv);
        QStringList imported;
        QList<std::optional<double>> hours;
        for (const MaintenanceTask &task : f.store->tasks()) {
            imported << task.title;
            hours << task.recurringEngineHours;
        }
        QCOMPARE(imported, titles);
        QCOMPARE(hours, intervals);
        const bool said = std::any_of(report.problems.begin(), report.problems.end(),
            [](const QString &p) { return p.contains(u"separator cannot be told"_s); });
        QCOMPARE(said, cannotTell);
    }

    void columnLookup()
    {
        const QStringList headers {u"title"_s, u"notes"_s};
        QCOMPARE(csvColumnValue(u"notes"_s, {u"a"_s, u" \tx \t"_s}, headers), u"x"_s);
        QCOMPARE(csvColumnValue(u"notes"_s, {u"a"_s}, headers), QString());
        QCOMPARE(csvColumnValue(u"missing"_s, {u"a"_s, u"b"_s}, headers), QString());
    }
};

QTEST_GUILESS_MAIN(TestAppViewModelImport)
#include "tst_app_view_model_import.moc"
