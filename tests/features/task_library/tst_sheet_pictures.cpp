#include "store/support/StoreFixture.h"

#include "app/support/Pictures.h"

#include "TaskLibraryTestSupport.h"
#include "features/task_library/CSVImportView.h"
#include "features/task_library/RecurringTasksSummaryView.h"
#include "features/task_library/TaskLibraryView.h"
#include "features/task_library/TaskReportPDF.h"
#include "features/task_library/TaskStatusDetailView.h"
#include "model/Clock.h"

#include "app/export/ExportFile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using TaskLibraryTest::task;

// Draws every sheet and the task report into the folder named by CORVANTA_PICTURES_DIR, for a
// person to look at; skipped when it is not set.
class TestSheetPictures : public QObject {
    Q_OBJECT

private slots:
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        StoreFixture f;
        const QUuid vessel = f.addVessel(u"Sea Breeze"_s, 1000).id;
        const QDateTime now = Clock::now();
        MaintenanceTask gen = task(vessel, u"Generator oil & filter change"_s, TaskCategory::generator, std::nullopt,
            std::nullopt, 200.0, u"Use manufacturer-specified grade"_s);
        gen.hourSource = HourSource::generator1;
        gen.dueAtEngineHours = 5;
        gen.triggerType = TriggerType::engineHours;
        f.store->setTasks({task(vessel, u"Engine oil & filter change"_s, TaskCategory::engine, now.addDays(-3), 365,
                               100.0, u"Use manufacturer-specified grade"_s),
            task(vessel, u"Raw water impeller replacement"_s, TaskCategory::engine, now.addDays(5), 365),
            task(vessel, u"Zincs / anodes replacement"_s, TaskCategory::hull, now.addDays(20), 180, std::nullopt,
                u"Replace when half wasted"_s),
            task(vessel, u"Life raft service"_s, TaskCategory::safety, now.addDays(90), 365), gen,
            task(vessel, u"Fix saloon door latch"_s, TaskCategory::carpentry, now.addDays(-10), std::nullopt,
                std::nullopt, u"Sticks when the boat heels; needs a new strike plate and the screws re-bedded"_s)});

        TaskLibraryView library(*f.store);
        library.toggleSelection(TaskTemplate::builtInLibrary().at(0).id);
        library.toggleSelection(TaskTemplate::builtInLibrary().at(2).id);
        library.show();
        QVERIFY(library.grab().save(folder + u"/template-library.png"_s));
        library.setSearchText(u"zzzz"_s);
        QVERIFY(library.grab().save(folder + u"/template-library-empty.png"_s));

        CSVImportView import(*f.store, CSVImportView::defaultFormatNote(), CSVImportView::defaultSampleCSV());
        import.show();
        QVERIFY(import.grab().save(folder + u"/csv-import-empty.png"_s));
        import.setCSVText(CSVImportView::defaultSampleCSV()
            + u"\n,Hull,date\nNo category,,weekly,7\n\"Quoted, title\",Engine,Hours,,,50,Generator 1,\"a, b\""_s);
        QVERIFY(import.grab().save(folder + u"/csv-import.png"_s));
        // As a spreadsheet set to German writes it, and a header whose separator cannot be told.
        import.setCSVText(u"title;category;triggerType;recurringHours;notes\nÖlwechsel;Engine;hours;100,5;SAE 15W-40, "
                          u"synthetisch\nImpeller;Engine;hours;300;\n"_s);
        QCoreApplication::processEvents();
        QVERIFY(import.grab().save(folder + u"/csv-import-semicolons.png"_s));
        import.setCSVText(u"name;notes,more\nOil change;x,y"_s);
        QVERIFY(import.grab().save(folder + u"/csv-import-separator-unknown.png"_s));

        RecurringTasksSummaryView recurring(*f.store);
        recurring.show();
        QVERIFY(recurring.grab().save(folder + u"/recurring.png"_s));

        TaskStatusDetailView status(*f.store, AppViewModel::FilterOption::all, u"Task Library"_s, QColor(0, 122, 255));
        status.show();
        QVERIFY(status.grab().save(folder + u"/status-list.png"_s));
        TaskStatusDetailView overdue(*f.store, AppViewModel::FilterOption::overdue, u"Overdue Tasks"_s, Qt::red);
        overdue.setCategoryFilter(TaskCategory::sails);
        overdue.show();
        QVERIFY(overdue.grab().save(folder + u"/status-list-empty.png"_s));

        // The two table exports, through a save panel that answers with a file in the folder.
        QString target;
        ExportFile::setPresenter([&target](QWidget *, const QString &, const QString &,
                                     std::function<void(const QString &)> done) { done(target); });
        target = folder + u"/recurring-table.pdf"_s;
        QSignalSpy recurringDone(&recurring, &RecurringTasksSummaryView::exportFinished);
        recurring.exportPDF();
        QVERIFY(recurringDone.wait(20000));
        target = folder + u"/status-table.pdf"_s;
        QSignalSpy statusDone(&status, &TaskStatusDetailView::exportFinished);
        status.exportStatusListPDF();
        QVERIFY(statusDone.wait(20000));
        ExportFile::setPresenter({});

        QList<MaintenanceTask> many = f.store->tasks();
        for (int i = 0; i < 60; ++i)
            many.append(task(vessel, u"Bilge pump float switch test number %1 with a long title"_s.arg(i),
                i % 2 ? TaskCategory::bilge : TaskCategory::safety, now.addDays(i - 5), 30, std::nullopt,
                i % 3 ? QString() : u"Check auto and manual"_s));
        const TaskReportDocument doc = drawTaskReportPDF(
            *f.store->selectedVessel(), many, u"All Tasks"_s, [&](HourSource s) { return f.store->currentHours(s); });
        QCOMPARE(doc.writeTo(folder + u"/task-report.pdf"_s), std::optional<QString>());
    }
};

QTEST_MAIN(TestSheetPictures)
#include "tst_sheet_pictures.moc"
