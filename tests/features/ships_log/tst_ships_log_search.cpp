#include "app/export/ExportFile.h"
#include "app/export/TripReportPDF.h"
#include "app/ui/PillButton.h"
#include "features/ships_log/ShipsLogSearch.h"
#include "features/ships_log/ShipsLogSearchView.h"
#include "store/support/StoreFixture.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets just the route and the date; tests add the fields they are about, so nothing else can cause
// a match.
ShipsLogEntry passage(const QString &from, const QString &to, const QDateTime &when)
{
    ShipsLogEntry entry;
    entry.departurePort = from;
    entry.arrivalPort = to;
    entry.date = when;
    return entry;
}

// No time zone is given, so the result is in the machine's local time. The date range tests rely
// on this, as they compare it with plain calendar days.
QDateTime local(int day, int hour, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2026, 5, day), QTime(hour, minute, second, ms));
}

// Counts page objects in the raw PDF bytes. The character after "/Page" is part of each pattern
// because "/Type /Pages", the page tree node, would otherwise be counted too.
int pageCount(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "));
}

} // namespace

class TestShipsLogSearch : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test, and after each data row. The presenter set in ticksAndExports holds
    // references to that test's local variables, so it must not outlive it.
    void cleanup() { ExportFile::setPresenter({}); }

    void matches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("weather, blanks around") << u"  RAIN  "_s << true;
        // Neither port holds this text by itself: "Antibes" is the departure and "Nice" the
        // arrival.
        QTest::newRow("spans two fields") << u"antibes nice"_s << true;
        QTest::newRow("notes, any case") << u"training"_s << true;
        QTest::newRow("sea state") << u"moderate"_s << true;
        QTest::newRow("crew is not searched") << u"bosun bob"_s << false;
        // An empty text filters nothing out, so the query accepts the passage.
        QTest::newRow("empty") << QString() << true;
    }
    void matches()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        ShipsLogEntry entry = passage(u"Antibes"_s, u"Nice"_s, local(3, 9));
        entry.notes = u"Training run"_s;
        entry.weather = WeatherCondition::rain;
        entry.seaState = SeaState::moderate;
        entry.crewRoster = {CrewDutyEntry {.name = u"Bosun Bob"_s}};
        // Apart from the text the query keeps its defaults, so the text decides the result.
        ShipsLogQuery query;
        query.text = text;
        QCOMPARE(query.matches(entry), expected);
    }

    // Whole days, both included; a range given backwards is read forwards.
    void dateRange_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<bool>("swapped");
        QTest::addColumn<bool>("expected");
        QTest::newRow("first moment") << local(10, 0) << false << true;
        QTest::newRow("last second") << local(10, 23, 59, 59) << false << true;
        // Half a second past 23:59:59 still belongs to 10 May. A range that ended at that last
        // whole second would lose it.
        QTest::newRow("end of the day") << local(10, 23, 59, 59, 500) << false << true;
        QTest::newRow("day before") << local(9, 23, 59, 59) << false << false;
        QTest::newRow("day after") << local(11, 0) << false << false;
        QTest::newRow("reversed range") << local(10, 12) << true << true;
    }
    void dateRange()
    {
        QFETCH(QDateTime, when);
        QFETCH(bool, swapped);
        QFETCH(bool, expected);
        ShipsLogQuery query;
        query.useDateRange = true;
        // The plain range is the single day 10 May. The swapped one runs from 12 back to 9 May, so
        // noon on the 10th matches only if the two ends are put in order first.
        query.start = swapped ? QDate(2026, 5, 12) : QDate(2026, 5, 10);
        query.end = swapped ? QDate(2026, 5, 9) : QDate(2026, 5, 10);
        QCOMPARE(query.matches(passage(u"A"_s, u"B"_s, when)), expected);
    }

    void captainsAndChips()
    {
        ShipsLogEntry smith = passage(u"A"_s, u"B"_s, local(1, 9));
        smith.skipper = u"Smith"_s;
        smith.weather = WeatherCondition::storm;
        ShipsLogEntry lower = smith;
        lower.skipper = u"smith"_s;
        lower.weather = WeatherCondition::sunny;
        ShipsLogEntry blank = smith;
        blank.skipper.clear();
        // The list drops the blank skipper and the repeated "Smith" but keeps "smith" as a captain
        // of its own, sorted after the capital.
        QCOMPARE(captainOptions({lower, smith, blank, smith}), (QStringList {u"Smith"_s, u"smith"_s}));
        ShipsLogQuery query;
        query.captain = u"Smith"_s;
        QVERIFY(query.matches(smith));
        // The captain is compared exactly, case included, unlike the search text.
        QVERIFY(!query.matches(lower));
        query.captain.clear();
        // Several weathers mean any one of them: the storm passage matches though it has no rain.
        // The captain is cleared first, so the sunny passage is refused for its weather alone.
        query.weather = {WeatherCondition::rain, WeatherCondition::storm};
        QVERIFY(query.matches(smith));
        QVERIFY(!query.matches(lower));
    }

    // Ticks survive the filters; the exports take only the ticked rows shown, newest first.
    void ticksAndExports()
    {
        StoreFixture fx;
        const Vessel aurora = fx.addVessel(u"Aurora"_s, 1);
        QList<ShipsLogEntry> log;
        for (int day = 1; day <= 5; ++day) {
            ShipsLogEntry entry = passage(u"Port %1"_s.arg(day), u"Bimini"_s, local(day, 9));
            // A random id that no stored vessel has, which makes the view fall back to a dash for
            // the name.
            entry.vesselID = day == 5 ? QUuid::createUuid() : aurora.id; // the fifth vessel is gone
            // Odd days get a note with a formula, a comma and quotes; even days get none. Days 5
            // and 4, exported below, therefore cover both cases.
            entry.notes = day % 2 ? u"=SUM(A1), \"quoted\""_s : QString();
            log.append(entry);
        }
        fx.store->setShipsLog(log);

        ShipsLogSearchView sheet(*fx.store);
        // Watches the model from here on, so the ticks and filter changes below are also checked
        // for consistent signals and indexes.
        QAbstractItemModelTester tester(&sheet.results());
        QCOMPARE(sheet.summaryText(), u"5 of 5 entries  ·  0 selected"_s);
        // All five rows are shown, but with none ticked there is nothing to export.
        QVERIFY(!sheet.tableButton()->isEnabled());
        sheet.results().tickAllShown();
        ShipsLogQuery query;
        query.text = u"port 2"_s;
        sheet.setQuery(query);
        // The selected count covers ticks on hidden rows as well: one row is left on screen, yet
        // all five ticks remain.
        QCOMPARE(sheet.summaryText(), u"1 of 5 entries  ·  5 selected"_s);
        query.text = u"port"_s;
        query.useDateRange = true;
        // The text matches all five departures, so the dates do the narrowing: 4 and 5 May leave
        // two rows, still ticked from before.
        query.start = QDate(2026, 5, 4);
        query.end = QDate(2026, 5, 5);
        sheet.setQuery(query);
        const QList<ShipsLogEntry> shown = sheet.results().tickedShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].departurePort, u"Port 5"_s);
        QCOMPARE(sheet.vesselName(shown[0].vesselID), u"—"_s);
        // The note is the last cell of a row and is handed over unchanged here, with its leading
        // equals sign and its quotes. An absent note gives an empty cell.
        QCOMPARE(ShipsLogSearchExport::row(shown[0], u"—"_s).last(), u"=SUM(A1), \"quoted\""_s);
        QCOMPARE(ShipsLogSearchExport::row(shown[1], u"Aurora"_s).last(), QString());
        // One passage takes the singular "trip", two take the plural.
        QVERIFY(ShipsLogSearchExport::subtitle(1, local(1, 9)).startsWith(u"1 trip · Exported "_s));
        QVERIFY(ShipsLogSearchExport::subtitle(2, local(1, 9)).startsWith(u"2 trips · Exported "_s));

        QTemporaryDir dir;
        QStringList proposed;
        // Takes the place of the file prompt: it notes the proposed name and answers at once with
        // a path in the temporary folder.
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            proposed << name;
            done(dir.filePath(name));
        });
        QVERIFY(sheet.reportsButton()->isEnabled());
        // The reports go first, so proposed[0] is the PDF and proposed[1] the table.
        sheet.exportTripReports();
        sheet.exportTable();
        QCOMPARE(proposed.size(), 2);
        QVERIFY(proposed[0].startsWith(u"Trip Reports "_s));
        QVERIFY(proposed[1].startsWith(u"Ships Log Search "_s));
        // Polls for the file instead of checking once, so the export may finish after the call has
        // returned.
        QTRY_VERIFY(QFile::exists(dir.filePath(proposed[0])));
        QTRY_VERIFY(QFile::exists(dir.filePath(proposed[1])));
        QFile reports(dir.filePath(proposed[0]));
        QVERIFY(reports.open(QIODevice::ReadOnly));
        // Two ticked passages are shown, and each short report fills one page.
        QCOMPARE(pageCount(reports.readAll()), 2);

        // Ticks hidden by the filters leave nothing to export.
        query.text = u"nowhere"_s;
        sheet.setQuery(query);
        QVERIFY(!sheet.tableButton()->isEnabled());
        proposed.clear();
        // Called directly, past the disabled button, so the export itself has to stop before it
        // asks for a file name.
        sheet.exportTable();
        QVERIFY(proposed.isEmpty());
    }

    void tripReport()
    {
        // Both ports give "from to to"; with one missing the other stands alone, and with neither
        // the name becomes "Trip Report". The date closes the name in each case.
        ShipsLogEntry entry = passage(u"Fort Lauderdale"_s, u"Bimini"_s, QDateTime(QDate(2026, 3, 14), QTime(8, 0)));
        QCOMPARE(TripReportPDF::fileName(entry), u"Trip Fort Lauderdale to Bimini 2026-03-14.pdf"_s);
        entry.departurePort.clear();
        QCOMPARE(TripReportPDF::fileName(entry), u"Trip Bimini 2026-03-14.pdf"_s);
        entry.arrivalPort.clear();
        QCOMPARE(TripReportPDF::fileName(entry), u"Trip Report 2026-03-14.pdf"_s);
        // The slash and the colon each turn into a dash and the space stays, so "A/B: C" becomes
        // "A-B- C". The departure is still empty here.
        entry.arrivalPort = u"A/B: C"_s;
        QCOMPARE(TripReportPDF::fileName(entry), u"Trip A-B- C 2026-03-14.pdf"_s);

        // A roster longer than a page goes on over further pages; a short one stays on one.
        QCOMPARE(pageCount(TripReportPDF::render({{entry, u"Aurora"_s}})), 1);
        // Together with the note of 4,800 characters below, sixty more names push the report to at
        // least three pages.
        for (int i = 0; i < 60; ++i)
            entry.crewRoster.append(CrewDutyEntry {.name = u"Crew member %1 <b>&amp;</b>"_s.arg(i), .watch = u"0-4"_s});
        entry.notes = QString(u"A long note that wraps. "_s).repeated(200);
        // The count from this report is the base for the joined check: a nearly empty second
        // report must add exactly one page, even if the first one ends with room to spare.
        const QByteArray long_ = TripReportPDF::render({{entry, u"Aurora"_s}});
        QVERIFY(pageCount(long_) >= 3);
        // Joined: each report starts on a page of its own.
        QCOMPARE(pageCount(TripReportPDF::render({{entry, u"Aurora"_s}, {passage({}, {}, entry.date), u"—"_s}})),
            pageCount(long_) + 1);
    }

    // A long note goes on over the pages it needs: every line once, in order, the last on the
    // last page, and every page with its footer. The text is read back with poppler.
    void longNoteRunsOverPages()
    {
        // Looked up on the search path. Without the tool the test is skipped, not failed.
        const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed");
        ShipsLogEntry entry = passage(u"Nassau"_s, u"Exuma"_s, QDateTime(QDate(2026, 3, 14), QTime(8, 0)));
        QStringList lines;
        for (int i = 1; i <= 150; ++i)
            lines << u"Note line %1"_s.arg(i, 3, 10, QLatin1Char('0'));
        // One paragraph of 60,000 characters, and a word wider than the column.
        lines.insert(75, QString(u"wind veered west and freshened "_s).repeated(2000) + QString(300, u'x'));
        entry.notes = lines.join(u'\n');

        QTemporaryDir dir;
        const QString path = dir.filePath(u"trip.pdf"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray pdf = TripReportPDF::render({{entry, u"Aurora"_s}});
        file.write(pdf);
        // Closing flushes the bytes to disk, which must happen before another process opens the
        // file by its path.
        file.close();
        const int pages = pageCount(pdf);
        QVERIFY2(pages >= 10, qPrintable(QString::number(pages)));

        auto pageText = [&](int page) {
            QProcess proc;
            // The same first and last page limits the output to one page, and "-" sends the text
            // to standard output.
            proc.start(pdftotext, {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), path, u"-"_s});
            proc.waitForFinished(60000);
            return QString::fromUtf8(proc.readAllStandardOutput());
        };
        QString all;
        for (int page = 1; page <= pages; ++page) {
            const QString text = pageText(page);
            QVERIFY2(text.contains(u"Generated by Corvanta"_s), qPrintable(u"page %1 has no footer"_s.arg(page)));
            all += text;
        }
        // The search position only moves forward, so a line placed before its predecessor is not
        // found and fails. The count of one then rules out a line drawn twice, such as at a page
        // break.
        qsizetype at = 0;
        for (int i = 1; i <= 150; ++i) {
            const QString line = u"Note line %1"_s.arg(i, 3, 10, QLatin1Char('0'));
            const qsizetype found = all.indexOf(line, at);
            QVERIFY2(found >= 0, qPrintable(line));
            QCOMPARE(all.count(line), 1);
            at = found;
        }
        // One hit for each repeat of the sentence, so no part of the long paragraph is lost or
        // drawn twice where it crosses pages.
        QCOMPARE(all.count(u"freshened"_s), 2000);
        QVERIFY(pageText(pages).contains(u"Note line 150"_s));
    }
};

QTEST_MAIN(TestShipsLogSearch)
#include "tst_ships_log_search.moc"
