/*
 * Draws the maintenance task report for small made-up task lists and checks the result at three
 * levels: page counts, pixels of the rendered first page, and the helpers that choose status words
 * and group tasks. The page and pixel tests hold the clock at one moment, and due dates are
 * offsets from it, so results do not depend on the day of the run. Each test draws its own
 * document, and the meter readings come from a function passed in with the call.
 */
#include "TaskLibraryTestSupport.h"
#include "features/task_library/TaskReportPDF.h"
#include "model/Clock.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using TaskLibraryTest::task;

namespace {
// Every due date here is an offset from this moment, and the page and pixel tests override the
// clock with it.
const QDateTime now(QDate(2024, 6, 1), QTime(9, 0), Qt::UTC);

// Task i is due i days after the fixed moment. With notes, each task carries one short note, which
// adds one notes line to its row.
QList<MaintenanceTask> engineTasks(int count, bool withNotes = false)
{
    QList<MaintenanceTask> list;
    for (int i = 0; i < count; ++i)
        list.append(task(QUuid(), u"Task %1"_s.arg(i), TaskCategory::engine, now.addDays(i), std::nullopt, std::nullopt,
            withNotes ? u"note"_s : QString()));
    return list;
}

// Compares channel by channel and ignores alpha. The tolerance absorbs small rendering
// differences, so it must stay below the distance to any colour the check has to rule out.
bool near(QRgb pixel, const QColor &expected, int tolerance = 12)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance
        && std::abs(qGreen(pixel) - expected.green()) <= tolerance
        && std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}
} // namespace

class TestTaskReportPDF : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so text formatted through the default locale does not vary with
    // the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Rows of 16 points: 35 fit under the header band, 41 on a continuation page; notes lines
    // take 13 more points each.
    void pageCounts_data()
    {
        QTest::addColumn<int>("tasks");
        QTest::addColumn<bool>("notes");
        QTest::addColumn<int>("pages");
        QTest::newRow("empty") << 0 << false << 1;
        QTest::newRow("one") << 1 << false << 1;
        QTest::newRow("first page full") << 35 << false << 1;
        QTest::newRow("one more") << 36 << false << 2;
        // 35 rows on the first page and 41 on the second make 76, so task 77 opens a third page.
        QTest::newRow("second page full") << 76 << false << 2;
        QTest::newRow("third page") << 77 << false << 3;
        // Each row takes 16 + 13 = 29 points, so 20 tasks need 580, more than the 35 * 16 = 560 of
        // the first page.
        QTest::newRow("with notes") << 20 << true << 2;
    }
    void pageCounts()
    {
        QFETCH(int, tasks);
        QFETCH(bool, notes);
        QFETCH(int, pages);
        Clock::Override clock(now, QTimeZone::utc());
        Vessel vessel(u"Sea Breeze"_s, u"Motor yacht"_s, 80, 1000);
        const TaskReportDocument doc
            = drawTaskReportPDF(vessel, engineTasks(tasks, notes), u"All Tasks"_s, [](HourSource) { return 0.0; });
        QVERIFY(doc.isValid());
        QCOMPARE(doc.pageCount, pages);
        // Counts the pages in the PDF bytes as well, so the document's own count cannot drift from
        // what was drawn.
        QCOMPARE(TaskLibraryTest::pageCount(doc.data), pages);
    }

    void firstPageRendered()
    {
        Clock::Override clock(now, QTimeZone::utc());
        Vessel vessel(u"Sea Breeze"_s, u"Motor yacht"_s, 80, 1000);
        QList<MaintenanceTask> list {task(QUuid(), u"Hull clean"_s, TaskCategory::hull, now.addDays(-2)),
            task(QUuid(), u"Oil"_s, TaskCategory::engine, now.addDays(40))};
        const TaskReportDocument doc = drawTaskReportPDF(vessel, list, u"All Tasks"_s, [](HourSource) { return 0.0; });
        const QImage page = TaskLibraryTest::renderFirstPage(doc.data);
        if (page.isNull())
            QSKIP("pdftoppm is not installed");
        // 612 by 792 points is US Letter, so one pixel is one point and the coordinates below are
        // points from the top left.
        QCOMPARE(page.size(), QSize(612, 792));
        QVERIFY(near(page.pixel(5, 5), QColor::fromRgbF(0.09f, 0.37f, 0.65f))); // header band
        // Together with the next check this places the band's lower edge between y = 87 and y =
        // 95.
        QVERIFY(near(page.pixel(300, 87), QColor::fromRgbF(0.09f, 0.37f, 0.65f)));
        QVERIFY(near(page.pixel(300, 95), Qt::white)); // below the band
        QVERIFY(near(page.pixel(44, 108), QColor::fromRgbF(0.92f, 0.92f, 0.92f), 4)); // first category band
        // This grey is about 249 per channel, only 6 from white. The default tolerance of 12 would
        // accept a missing band, so it is 3 here.
        QVERIFY(near(page.pixel(44, 150), QColor::fromRgbF(0.975f, 0.975f, 0.975f), 3)); // first row band
    }

    void statusWordsAndMeter()
    {
        QCOMPARE(taskReportStatusStyle(TaskDueStatus::overdue).first, u"Overdue"_s);
        QCOMPARE(taskReportStatusStyle(TaskDueStatus::dueSoon).first, u"Due soon"_s);
        QCOMPARE(taskReportStatusStyle(TaskDueStatus::notDue).first, u"On track"_s);
        QCOMPARE(taskReportStatusStyle(TaskDueStatus::completed).first, u"Done"_s);

        // Categories in declaration order whatever the input order; tasks in input order.
        const QList<MaintenanceTask> list {task(QUuid(), u"b"_s, TaskCategory::other),
            task(QUuid(), u"a"_s, TaskCategory::engine), task(QUuid(), u"c"_s, TaskCategory::other)};
        const auto groups = groupTasksByCategory(list);
        QCOMPARE(groups.keys(), QList<TaskCategory>({TaskCategory::engine, TaskCategory::other}));
        QCOMPARE(groups[TaskCategory::other].at(1).title, u"c"_s);

        // The hours function is asked for the task's own meter.
        MaintenanceTask generator = task(QUuid(), u"g"_s, TaskCategory::generator);
        generator.hourSource = HourSource::generator2;
        generator.dueAtEngineHours = 500;
        // Records each request, so the comparison at the end checks the number of calls as well as
        // the meter: exactly one for the one task.
        QList<HourSource> asked;
        const TaskReportDocument doc
            = drawTaskReportPDF(Vessel(u"V"_s, u"T"_s, 1, 0), {generator}, u"All Tasks"_s, [&](HourSource s) {
                  asked.append(s);
                  return 495.0;
              });
        QVERIFY(doc.isValid());
        QCOMPARE(asked, QList<HourSource>({HourSource::generator2}));
    }

    void writeReportsFailure()
    {
        const TaskReportDocument doc
            = drawTaskReportPDF(Vessel(u"V"_s, u"T"_s, 1, 0), {}, u"All Tasks"_s, [](HourSource) { return 0.0; });
        // writeTo returns an error text on failure and an empty optional on success, so
        // has_value() means the write failed.
        QVERIFY(doc.writeTo(u"/nonexistent-folder/for/sure/report.pdf"_s).has_value());
        QTemporaryDir dir;
        QCOMPARE(doc.writeTo(dir.filePath(u"report.pdf"_s)), std::optional<QString>());
        QVERIFY(TaskReportDocument {}.writeTo(dir.filePath(u"empty.pdf"_s)).has_value()); // nothing to write
    }
};

QTEST_MAIN(TestTaskReportPDF)
#include "tst_task_report_pdf.moc"
