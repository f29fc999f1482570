#include "SheetFixture.h"
#include "TaskLibraryTestSupport.h"
#include "app/export/ExportFile.h"
#include "features/task_library/RecurringTaskExports.h"
#include "features/task_library/RecurringTasksSummaryView.h"
#include "features/task_library/TaskListTexts.h"
#include "features/task_library/TaskStatusDetailView.h"
#include "features/task_library/TaskStatusListExports.h"
#include "model/Clock.h"
#include "store/CsvReader.h"

#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using TaskLibraryTest::task;

namespace {

// Date offsets count from this fixed instant, 1 June 2024, which is why 3 days ahead reads
// 2024-06-04 and 3 days back 2024-05-29 in the expected texts.
const QDateTime now = TaskLibraryTest::SheetFixture::fixedNow();

// Answers every save panel with one path and remembers the proposed name.
struct PanelAnswer {
    // The presenter is global and holds a pointer to this object, so the object has to stay in
    // place and alive while an export may ask for a path. It answers at once, inside the call, so
    // proposed can be read as soon as the export method returns.
    explicit PanelAnswer(QString path)
    {
        ExportFile::setPresenter([this, path](QWidget *, const QString &name, const QString &filter,
                                     std::function<void(const QString &)> done) {
            proposed = name;
            this->filter = filter;
            done(path);
        });
    }
    // Clears the global presenter, which would otherwise keep calling into a destroyed object in
    // the next test.
    ~PanelAnswer() { ExportFile::setPresenter({}); }
    QString proposed;
    QString filter;
};

// A file that cannot be opened reads as empty, so the content checks of the callers fail. Text
// mode is left off so that line ends and the byte-order mark arrive as written.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTaskListExports : public QObject {
    Q_OBJECT

    std::unique_ptr<TaskLibraryTest::SheetFixture> m_f;
    // The fixture's vessel id; tasks have to carry it to show up in the views.
    QUuid m_vessel;

private slots:
    void init()
    {
        m_f = std::make_unique<TaskLibraryTest::SheetFixture>();
        m_vessel = m_f->vessel;
        // The texts are awkward on purpose: quotes and a comma inside a title, a line break inside
        // the notes, and first characters "-", "=" and "@" that a spreadsheet can take for the
        // start of a formula.
        MaintenanceTask oil = task(m_vessel, u"Oil \"change\", filters"_s, TaskCategory::engine, now.addDays(3), 30,
            250.7, u"-5 W,\n\"thin\""_s);
        MaintenanceTask hull = task(m_vessel, u"=SUM(A1)"_s, TaskCategory::hull, std::nullopt, std::nullopt, 100.0);
        hull.dueAtEngineHours = 1050; // 50 hours left: on track
        MaintenanceTask paint = task(m_vessel, u"@paint"_s, TaskCategory::cosmetic, now.addDays(-3), 365);
        // The stored order, oil, hull, paint, differs from the order by due date and from the
        // order by title, so a sort that does nothing is noticed.
        m_f->store->setTasks({oil, hull, paint});
    }
    void cleanup() { m_f.reset(); }

    void recurringGoldens()
    {
        RecurringTasksSummaryView view(*m_f->store);
        // The exports take the meter readings through this function and need no access to the
        // store. Status depends on it for the hull task, which has an hour limit but no date.
        const auto hours = [&](HourSource s) { return m_f->store->currentHours(s); };
        const QList<MaintenanceTask> shown = view.displayedTasks(); // by due date: paint, oil, hull
        // In the plain form the header is unquoted, the cells are quoted, and inner quotes are
        // doubled. "=SUM(A1)" and "@paint" go out unchanged, 100.0 is written as 100, and no line
        // break follows the last row.
        QCOMPARE(RecurringTaskExports::csvText(shown, hours),
            u"Task,Category,Due Date,Interval (Days),Interval (Eng Hrs),Status,Next Due In,Trigger,Due At (Eng Hrs),"
            u"Hour Source\n"
            u"\"@paint\",\"Cosmetic\",\"2024-05-29\",\"365\",\"\",\"Overdue\",\"3d overdue\",\"date\",\"\",\"Engine "
            u"1\"\n"
            u"\"Oil \"\"change\"\", filters\",\"Engine\",\"2024-06-04\",\"30\",\"250.7\",\"Due "
            u"Soon\",\"3d\",\"date\",\"\","
            u"\"Engine 1\"\n"
            u"\"=SUM(A1)\",\"Hull\",\"\",\"\",\"100\",\"On Track\",\"—\",\"date\",\"1050\",\"Engine 1\""_s);
        // The Excel form differs in four ways: a byte-order mark, quoted headers, headers without
        // parentheses, and an apostrophe before "=" and "@" so that the cell is read as text.
        QCOMPARE(RecurringTaskExports::excelText(shown, hours),
            u"\uFEFF\"Task\",\"Category\",\"Due Date\",\"Interval Days\",\"Interval Eng Hrs\",\"Status\",\"Next Due "
            u"In\",\"Trigger\",\"Due At Eng Hrs\",\"Hour Source\"\n"
            u"\"'@paint\",\"Cosmetic\",\"2024-05-29\",\"365\",\"\",\"Overdue\",\"3d overdue\",\"date\",\"\",\"Engine "
            u"1\"\n"
            u"\"Oil \"\"change\"\", filters\",\"Engine\",\"2024-06-04\",\"30\",\"250.7\",\"Due "
            u"Soon\",\"3d\",\"date\",\"\","
            u"\"Engine 1\"\n"
            u"\"'=SUM(A1)\",\"Hull\",\"\",\"\",\"100\",\"On Track\",\"—\",\"date\",\"1050\",\"Engine 1\""_s);
        // The PDF cells are for reading, not parsing: quotes are not doubled, the date is written
        // out, both intervals share one cell, and the CSV's "3d" becomes "3 days".
        QCOMPARE(RecurringTaskExports::pdfRow(shown[1], hours),
            QStringList({u"Oil \"change\", filters"_s, u"Engine"_s, u"Jun 4, 2024"_s, u"Every 30d Every 250.7 eng hrs"_s,
                u"Due Soon"_s, u"3 days"_s}));
        QCOMPARE(RecurringTaskExports::pdfRow(shown[2], hours).at(3), u"Every 100 eng hrs"_s);
        // A missing date prints as a dash here, where the CSV leaves the cell empty.
        QCOMPARE(RecurringTaskExports::pdfRow(shown[2], hours).at(2), u"—"_s);
    }

    // A spreadsheet set to a language that writes a decimal comma splits lines at ";" and reads
    // "250,7" as a number; the byte-order mark stays, and the plain CSV keeps "," and "250.7".
    void excelFileOpensInColumnsInTheUsersLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("hours");
        QTest::newRow("German") << u"de_DE"_s << QChar(u';') << u"250,7"_s;
        QTest::newRow("French") << u"fr_FR"_s << QChar(u';') << u"250,7"_s;
        QTest::newRow("American English") << u"en_US"_s << QChar(u',') << u"250.7"_s;
    }
    void excelFileOpensInColumnsInTheUsersLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QChar, separator);
        QFETCH(QString, hours);
        // The default locale belongs to the whole process. Both texts are made while it is
        // changed, and it is set to American English before the first check, because a failed
        // check leaves the function at once and would pass the foreign locale on to later tests.
        QLocale::setDefault(QLocale(locale));
        RecurringTasksSummaryView view(*m_f->store);
        const auto meters = [&](HourSource s) { return m_f->store->currentHours(s); };
        const QList<MaintenanceTask> shown = view.displayedTasks();
        const QString excel = RecurringTaskExports::excelText(shown, meters);
        const QString plain = RecurringTaskExports::csvText(shown, meters);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(excel.startsWith(u"\uFEFF\"Task\""_s + separator + u"\"Category\""_s));
        const CsvReader::Document read = CsvReader::parse(excel, separator);
        QCOMPARE(read.rows.size(), 4);
        // Ten cells in every row show that the separator is right and that no value was split:
        // with "," as the separator, "250,7" would be at risk without its quotes.
        for (const CsvReader::Row &row : read.rows)
            QCOMPARE(row.cells.size(), 10);
        // Row 0 is the header and row 1 the overdue paint task, so row 2 is oil; cell 4 is the
        // interval in engine hours.
        QCOMPARE(read.rows[2].cells[0], u"Oil \"change\", filters"_s);
        QCOMPARE(read.rows[2].cells[4], hours);
        const CsvReader::Document plainRead = CsvReader::parse(plain, u',');
        QCOMPARE(plainRead.rows[2].cells.size(), 10);
        // The plain text was made under the same foreign locale and still has the decimal point.
        QCOMPARE(plainRead.rows[2].cells[4], u"250.7"_s);
    }

    void statusListGoldens()
    {
        TaskStatusDetailView view(*m_f->store, AppViewModel::FilterOption::all, u"Task Library"_s, Qt::blue);
        // Titles compare by character code: "=" is 0x3D, "@" is 0x40 and "O" is 0x4F.
        view.toggleSort(TaskStatusDetailView::SortCol::title); // "=SUM", "@paint", "Oil"
        // The notes keep their line break inside the quotes. The three quotes that end that cell
        // are one doubled quote from the text and the closing one.
        QCOMPARE(view.statusListCSVText(),
            u"Task,Category,Due Date,Status,Notes,Trigger,Interval (Days),Interval (Eng Hrs),Due At (Eng Hrs),"
            u"Hour Source\n"
            u"\"=SUM(A1)\",\"Hull\",\"\",\"On Track\",\"\",\"date\",\"\",\"100\",\"1050\",\"Engine 1\"\n"
            u"\"@paint\",\"Cosmetic\",\"2024-05-29\",\"Overdue\",\"\",\"date\",\"365\",\"\",\"\",\"Engine 1\"\n"
            u"\"Oil \"\"change\"\", filters\",\"Engine\",\"2024-06-04\",\"Due Soon\",\"-5 W,\n\"\"thin\"\"\",\"date\","
            u"\"30\",\"250.7\",\"\",\"Engine 1\""_s);
        // Read back cell for cell: the title's quote and comma, the notes' line break.
        const CsvReader::Document back = CsvReader::parse(view.statusListCSVText());
        // The text has five lines but four rows: the break inside the notes must not start a new
        // row.
        QCOMPARE(back.rows.size(), 4);
        // The outer parentheses are needed because the macro would otherwise take the commas
        // between the braces as separators of its own arguments.
        QCOMPARE(back.rows[3].cells,
            (QStringList {u"Oil \"change\", filters"_s, u"Engine"_s, u"2024-06-04"_s, u"Due Soon"_s,
                u"-5 W,\n\"thin\""_s, u"date"_s, u"30"_s, u"250.7"_s, QString(), u"Engine 1"_s}));
        const auto hours = [&](HourSource s) { return m_f->store->currentHours(s); };
        // The notes get the apostrophe as well, since they start with "-". A guard on the title
        // alone would miss them.
        QCOMPARE(TaskStatusListExports::excelText(view.displayedTasks(), hours),
            u"\uFEFF\"Task\",\"Category\",\"Due Date\",\"Status\",\"Notes\",\"Trigger\",\"Interval Days\",\"Interval "
            u"Eng "
            u"Hrs\",\"Due At Eng Hrs\",\"Hour Source\"\n"
            u"\"'=SUM(A1)\",\"Hull\",\"\",\"On Track\",\"\",\"date\",\"\",\"100\",\"1050\",\"Engine 1\"\n"
            u"\"'@paint\",\"Cosmetic\",\"2024-05-29\",\"Overdue\",\"\",\"date\",\"365\",\"\",\"\",\"Engine 1\"\n"
            u"\"Oil \"\"change\"\", filters\",\"Engine\",\"2024-06-04\",\"Due Soon\",\"'-5 W,\n\"\"thin\"\"\",\"date\","
            u"\"30\",\"250.7\",\"\",\"Engine 1\""_s);
    }

    void filesHoldTheRowsOnDisplay_data()
    {
        QTest::addColumn<int>("entry"); // 0 CSV, 1 Excel
        QTest::addColumn<QString>("name");
        // The proposed name is made of the vessel, the title the view was opened with, and an
        // ending that tells the two CSV forms apart.
        QTest::newRow("csv") << 0 << u"Sea Breeze Overdue Tasks.csv"_s;
        QTest::newRow("excel") << 1 << u"Sea Breeze Overdue Tasks (Excel).csv"_s;
    }
    void filesHoldTheRowsOnDisplay()
    {
        QFETCH(int, entry);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"out.csv"_s);
        PanelAnswer panel(path);
        // Of the three tasks, paint alone is overdue, so the file shows whether the export follows
        // the filter or writes the whole store.
        TaskStatusDetailView view(*m_f->store, AppViewModel::FilterOption::overdue, u"Overdue Tasks"_s, Qt::red);
        QSignalSpy finished(&view, &TaskStatusDetailView::exportFinished);
        entry == 0 ? view.exportStatusListCSV() : view.exportStatusListExcel();
        QCOMPARE(panel.proposed, name);
        // There is no wait before this check: the signal has to be sent during the export call.
        // Its argument 1 is the error text.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(1).toString(), QString());
        const QByteArray bytes = readAll(path);
        QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), entry == 1);
        QVERIFY(!bytes.endsWith('\n'));
        // With no line break at the end, one break means two lines. The oil task would add a
        // second break through its notes, so its presence would show here too.
        QCOMPARE(bytes.count('\n'), 1); // the header and the one overdue task
        QVERIFY(bytes.contains("paint"));
    }

    void failedWriteIsReported()
    {
        // The folder does not exist, so opening the file for writing fails.
        PanelAnswer panel(u"/nonexistent-folder/for/sure/out.csv"_s);
        QWidget host;
        // The host owns the view and deletes it at the end of the test, together with the alert
        // that the failed export leaves as its child.
        auto *view = new RecurringTasksSummaryView(*m_f->store, &host);
        QSignalSpy finished(view, &RecurringTasksSummaryView::exportFinished);
        view->exportCSV();
        QCOMPARE(panel.proposed, u"Sea Breeze Recurring Tasks.csv"_s);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!finished.first().at(1).toString().isEmpty());
        QVERIFY(view->findChild<QMessageBox *>(u"exportFailedAlert"_s));

        view->exportPDF(); // written on a worker thread, reported back
        QVERIFY(finished.wait(20000));
        // The spy still holds the result of the CSV export as its first entry, so the PDF result
        // is the last one.
        QVERIFY(!finished.last().at(1).toString().isEmpty());
    }

    void pdfTables_data()
    {
        QTest::addColumn<bool>("recurring");
        // Counts the tasks added to the three from init(): 26 more make 29 rows, which no longer
        // fit on one page.
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("pages");
        QTest::newRow("recurring, 3") << true << 0 << 1;
        QTest::newRow("recurring, 29 rows") << true << 26 << 2;
        QTest::newRow("status, 3") << false << 0 << 1;
    }
    void pdfTables()
    {
        QFETCH(bool, recurring);
        QFETCH(int, tasks);
        QFETCH(int, pages);
        QList<MaintenanceTask> list = m_f->store->tasks();
        // The added tasks repeat every 30 days; without an interval they would not appear in the
        // recurring list.
        for (int i = 0; i < tasks; ++i)
            list.append(task(m_vessel, u"Task %1"_s.arg(i), TaskCategory::hull, now.addDays(i), 30));
        m_f->store->setTasks(list);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"out.pdf"_s);
        PanelAnswer panel(path);
        std::unique_ptr<QDialog> view;
        QSignalSpy *spy = nullptr;
        if (recurring) {
            auto *v = new RecurringTasksSummaryView(*m_f->store);
            // The spy is attached before the export starts, so the result cannot arrive unseen.
            spy = new QSignalSpy(v, &RecurringTasksSummaryView::exportFinished);
            view.reset(v);
            v->exportPDF();
            QCOMPARE(panel.proposed, u"Sea Breeze Recurring Tasks.pdf"_s);
        } else {
            auto *v
                = new TaskStatusDetailView(*m_f->store, AppViewModel::FilterOption::all, u"Task Library"_s, Qt::blue);
            spy = new QSignalSpy(v, &TaskStatusDetailView::exportFinished);
            view.reset(v);
            v->exportStatusListPDF();
            QCOMPARE(panel.proposed, u"Sea Breeze Task Library.pdf"_s);
        }
        // Declared after the view, the owner is destroyed first, so the spy goes while the object
        // it watches still exists.
        std::unique_ptr<QSignalSpy> owner(spy);
        // The PDF is written on a worker thread. wait() runs the event loop so that the result can
        // be delivered, and gives up after 20 seconds.
        QVERIFY(spy->wait(20000));
        QCOMPARE(spy->first().at(1).toString(), QString());
        const QByteArray pdf = readAll(path);
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(TaskLibraryTest::pageCount(pdf), pages);
        const QImage first = TaskLibraryTest::renderFirstPage(pdf);
        // A null image stands for a missing rendering tool, so the test is skipped, not failed.
        // The page count has been checked by then.
        if (first.isNull())
            QSKIP("pdftoppm is not installed");
        // At 72 units to the inch, 11 by 8.5 inches gives 792 by 612.
        QCOMPARE(first.size(), QSize(792, 612)); // landscape US Letter
    }

    void subtitleAndTitles()
    {
        QCOMPARE(RecurringTaskExports::pdfTitle(u"Sea Breeze"_s), u"Recurring Tasks — Sea Breeze"_s);
        QCOMPARE(TaskStatusListExports::pdfTitle(u"Overdue Tasks"_s, u"Sea Breeze"_s), u"Overdue Tasks — Sea Breeze"_s);
        // The count takes the singular for 1. Checking the start and the end separately leaves the
        // part between the date and the count open.
        QVERIFY(TaskListTexts::exportedSubtitle(now, 1).endsWith(u"  ·  1 task"_s));
        QVERIFY(TaskListTexts::exportedSubtitle(now, 2).endsWith(u"  ·  2 tasks"_s));
        QVERIFY(TaskListTexts::exportedSubtitle(now, 2).startsWith(u"Exported Jun 1, 2024"_s));
    }
};

QTEST_MAIN(TestTaskListExports)
#include "tst_task_list_exports.moc"
