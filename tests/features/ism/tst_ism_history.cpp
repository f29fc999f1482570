/*
 * Checks the history tab's figures and the files it exports. Before each test the presenter that
 * asks for a destination is replaced by one that answers at once with a path in a temporary
 * folder, so an export runs without a user and the test can read the file straight after the call.
 * The records come from a fresh ISMFixture in each test that needs a view, and the expected dates
 * follow from the fixture's fixed day. The pass-rate tests call ISMHistory directly and need no
 * view.
 */
#include "app/export/ExportFile.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "features/ism/ISMHistory.h"
#include "features/ism/ISMView.h"
#include "features/ism/support/ISMFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestIsmHistory : public QObject {
    Q_OBJECT
    QTemporaryDir folder;
    // Path given to the latest export that went through init()'s presenter; failedWriteIsShown()
    // installs its own and leaves this alone.
    QString lastPath;

private slots:
    void init()
    {
        // Texts formatted with the default locale would otherwise depend on the machine that runs
        // the tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ExportFile::setPresenter(
            [this](QWidget *, const QString &name, const QString &, std::function<void(const QString &)> done) {
                // Set before done() runs, so the path is known by the time the export continues.
                lastPath = folder.filePath(name);
                done(lastPath);
            });
    }
    // Also drops the presenter of failedWriteIsShown(), whose captured references end with that
    // test.
    void cleanup() { ExportFile::setPresenter({}); }

    // A destination that cannot be written (a folder stands at that name): the export says so,
    // for the CSV and for the PDF.
    void failedWriteIsShown()
    {
        ISMFixture fx;
        fx.store->setIsmRecords({fx.record(ISMFixture::check(u"Fire Drill"_s, 30), 1)});
        QTemporaryDir blocked;
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            // A folder at the very name makes opening the file for writing fail, whatever rights
            // the user has.
            QDir(blocked.path()).mkpath(name);
            done(blocked.filePath(name));
        });
        ISMView view(*fx.store, fx.library);
        view.setTab(ISMView::Tab::history);
        view.exportCSV(false);
        QTRY_VERIFY(view.findChild<QWidget *>(u"exportFailedAlert"_s));
        // Removed so that the PDF's check below cannot be satisfied by the alert left from the
        // CSV.
        delete view.findChild<QWidget *>(u"exportFailedAlert"_s);
        view.exportPDF();
        QTRY_VERIFY(view.findChild<QWidget *>(u"exportFailedAlert"_s));
    }

    void passRate_data()
    {
        QTest::addColumn<int>("passed");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("green");
        // An empty list counts as fully passed; it must not divide by zero.
        QTest::newRow("none") << 0 << 0 << u"100%"_s << true;
        // 43 / 48 is 89.58 %, which is written as 90% but is still below the green limit of 90.
        QTest::newRow("43 of 48") << 43 << 48 << u"90%"_s << false;
        QTest::newRow("9 of 10") << 9 << 10 << u"90%"_s << true;
    }
    void passRate()
    {
        QFETCH(int, passed);
        QFETCH(int, total);
        QFETCH(QString, text);
        QFETCH(bool, green);
        QList<ISMRecord> records(total);
        // The first `passed` records pass: for 43 of 48 those are indexes 0 to 42.
        for (int i = 0; i < total; ++i)
            records[i].passed = i < passed;
        const double rate = ISMHistory::passRate(records);
        QCOMPARE(ISMHistory::passRateText(rate), text);
        // Green is judged on the unrounded rate, so the text and the colour can differ.
        QCOMPARE(rate >= 90, green);
        QCOMPARE(ISMHistory::statistics(records).passRate, rate);
    }

    // The tab over the listed records: the count, the figures, and the three files with the same
    // records, the Excel one with its byte-order mark and neutralised formulas.
    void tabAndExports()
    {
        ISMFixture fx;
        // Completed two days before the fixture's day, and failed; the audit below is five days
        // old and passed.
        ISMRecord drill = fx.record(ISMFixture::check(u"Fire Drill"_s, 30), 2, false);
        drill.notes = u"=cmd|' /C calc'!A0"_s;
        // A comma and quotes in one value, to check that the field is quoted and its inner quotes
        // are doubled.
        drill.correctiveAction = u"Retrain, \"all\""_s;
        drill.crewPresent = u"Anna, Bob"_s;
        ISMRecord audit = fx.record(ISMFixture::check(u"Internal Audit"_s, 365), 5);
        audit.checkCategory = u"Audit & Compliance"_s;
        audit.nextDueDate = QDateTime(QDate(2027, 6, 10), QTime(12, 0), Qt::UTC);
        audit.completedBy = u"Anna"_s;
        // The older record goes in first, while the files are expected to list the newest first.
        fx.store->setIsmRecords({audit, drill});
        ISMView view(*fx.store, fx.library);
        view.setTab(ISMView::Tab::history);
        QCOMPARE(view.statisticsTexts(), (QStringList {u"2"_s, u"50%"_s, u"1"_s, u"1"_s, u"1"_s}));
        QVERIFY(view.exportButton()->isEnabled());

        view.exportCSV(false);
        QVERIFY(lastPath.endsWith(u"Aurora ISM Log.csv"_s));
        QFile plain(lastPath);
        QVERIFY(plain.open(QIODevice::ReadOnly));
        // The header is bare, each value is quoted even when empty, and no line break follows the
        // last row. The formula stays as typed in this plain variant.
        const QString expected
            = u"Date,Check Type,Category,Status,Completed By,Crew Present,Location,Next Due,Notes,Corrective Action\n"
              "\"2026-06-13\",\"Fire Drill\",\"Drills\",\"Non-Conformity\",\"\",\"Anna, Bob\",\"\",\"\","
              "\"=cmd|' /C calc'!A0\",\"Retrain, \"\"all\"\"\"\n"
              "\"2026-06-10\",\"Internal Audit\",\"Audit & Compliance\",\"Passed\",\"Anna\",\"\",\"\","
              "\"2027-06-10\",\"\",\"\""_s;
        QCOMPARE(QString::fromUtf8(plain.readAll()), expected);

        view.exportCSV(true);
        QVERIFY(lastPath.endsWith(u"Aurora ISM Log (Excel).csv"_s));
        QFile excel(lastPath);
        QVERIFY(excel.open(QIODevice::ReadOnly));
        const QByteArray bytes = excel.readAll();
        // The literal is split because "D" and "a" are hex digits and would otherwise be read as
        // part of the \xBF escape.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                                 "Date,"));
        // Only the Excel variant puts an apostrophe before the "=", which makes a spreadsheet take
        // the value as text.
        QVERIFY(bytes.contains("\"'=cmd|' /C calc'!A0\""));

        // The last PDF column holds the notes, and falls back to the corrective action when there
        // are none; the drill has both.
        QCOMPARE(ISMHistory::pdfRow(drill).last(), drill.notes);
        ISMRecord noNotes = audit;
        noNotes.correctiveAction = u"Fix"_s;
        QCOMPARE(ISMHistory::pdfRow(noNotes).last(), u"Fix"_s);
        // value() returns an empty string past the end, so a row that is too short fails the
        // comparison instead of asserting.
        QCOMPARE(ISMHistory::pdfRow(drill).value(5), u"—"_s);
        double width = 0;
        for (const auto &column : ISMHistory::pdfColumns())
            width += column.width;
        // The widths share a fixed total: widening one column means narrowing another.
        QCOMPARE(width, 720.0);

        // A search narrows the figures too; nothing listed disables the menu.
        view.setSearchText(u"nothing matches"_s);
        // With nothing listed the rate is 100%, as in the "none" row of passRate_data().
        QCOMPARE(view.statisticsTexts(), (QStringList {u"0"_s, u"100%"_s, u"0"_s, u"0"_s, u"0"_s}));
        QVERIFY(!view.exportButton()->isEnabled());
    }
};

QTEST_MAIN(TestIsmHistory)
#include "tst_ism_history.moc"
