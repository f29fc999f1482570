/*
 * Exercises the detail sheet of a logged passage: its facts, journal, editing, deletion and PDF
 * export. Most cases open the sheet on a stored entry, act through the sheet, then read the store
 * again to see what was really saved. Figures are also compared across the log's cells, the detail
 * and the PDF rows, under more than one locale. The default locale and the export presenter are
 * process-wide, so they are reset after each test.
 */
#include "app/export/ExportFile.h"
#include "app/export/TripReportPDF.h"
#include "app/support/PdfPages.h"
#include "app/ui/PillButton.h"
#include "features/ships_log/AddShipsLogEntryView.h"
#include "features/ships_log/ShipsLogDetailView.h"
#include "features/ships_log/ShipsLogEntryPDF.h"
#include "features/ships_log/ShipsLogValues.h"
#include "store/support/StoreFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The roster repeats the skipper and has a blank row in the middle, so a list of authors built
// from it has both a duplicate and an empty name to drop.
struct DetailFixture : StoreFixture {
    Vessel vessel;
    ShipsLogEntry entry;

    DetailFixture()
    {
        vessel = addVessel(u"Aurora"_s, 100);
        store->setSelectedVesselID(vessel.id);
        entry.vesselID = vessel.id;
        entry.departurePort = u"Fort Lauderdale"_s;
        entry.arrivalPort = u"Bimini"_s;
        entry.distanceNM = 50;
        entry.hoursUnderway = 4.5;
        entry.skipper = u"Cal"_s;
        entry.crewRoster = {CrewDutyEntry {.name = u"Cal"_s}, CrewDutyEntry {.name = QString()},
            CrewDutyEntry {.name = u"Ann"_s}};
        store->addShipsLogEntry(entry);
    }
    // Looks up the first entry on each call, so it shows the state after the latest save. The
    // store must not be empty.
    const ShipsLogEntry &stored() const { return store->shipsLog().first(); }
};

} // namespace

class TestShipsLogDetail : public QObject {
    Q_OBJECT
private slots:
    // Runs after each data row too. The presenter set in entryPDF holds references to that test's
    // locals, so it must not stay installed once they are gone.
    void cleanup()
    {
        ExportFile::setPresenter({});
        QLocale::setDefault(QLocale::system());
    }

    void factsAndAuthors()
    {
        ShipsLogEntry bare;
        bare.crewCount = 0;
        bare.windDirection = u"NE"_s;
        const auto facts = ShipsLogDetailView::facts(bare);
        QCOMPARE(facts.size(), 9);
        // Index 5 is the wind: a direction without a speed still reads as a dash. The crew count
        // at index 8 is a real zero and reads "0".
        for (int i : {0, 1, 2, 5, 6})
            QCOMPARE(facts[i].second, u"—"_s);
        QCOMPARE(facts[8].second, u"0"_s);
        bare.windSpeedKnots = 12.4;
        bare.windDirection.clear();
        // The speed is rounded from 12.4 to 12, and the space before the direction stays even when
        // no direction follows.
        QCOMPARE(ShipsLogDetailView::facts(bare)[5].second, u"12 kts "_s);

        DetailFixture fx;
        QCOMPARE(ShipsLogDetailView::authorCandidates(fx.entry), (QStringList {u"Cal"_s, u"Ann"_s}));
        ShipsLogEntry unnamed;
        unnamed.crewRoster = {CrewDutyEntry {}};
        QVERIFY(ShipsLogDetailView::authorCandidates(unnamed).isEmpty());
        // This entry was never added to the store; the sheet still opens, with no author chosen.
        ShipsLogDetailView sheet(*fx.store, unnamed);
        QCOMPARE(sheet.composedAuthor(), QString());
    }

    // The journal and the entry form in one open sheet never undo each other, in either order.
    void journalAndEditInOneSheet_data()
    {
        QTest::addColumn<bool>("noteFirst");
        QTest::newRow("note, then edit") << true;
        QTest::newRow("edit, then note") << false;
    }
    void journalAndEditInOneSheet()
    {
        QFETCH(bool, noteFirst);
        DetailFixture fx;
        ShipsLogDetailView sheet(*fx.store, fx.stored());
        QCOMPARE(sheet.composedAuthor(), u"Cal"_s);
        const auto addNote = [&] {
            sheet.setComposedText(u"\n  Passed the sea buoy  "_s);
            QVERIFY(sheet.addButton()->isEnabled());
            sheet.addJournalEntry();
            // Adding the note leaves nothing to add, so the button is off again without any
            // further input.
            QVERIFY(!sheet.addButton()->isEnabled());
        };
        const auto edit = [&] {
            // The form is returned while it is open, which lets the test fill it in and save it
            // directly.
            auto *form = qobject_cast<AddShipsLogEntryView *>(sheet.editEntry());
            QVERIFY(form);
            form->findChild<QLineEdit *>(u"distance"_s)->setText(u"61"_s);
            form->save();
        };
        if (noteFirst) {
            addNote();
            edit();
        } else {
            edit();
            addNote();
        }
        // The outcome is the same for both orders: distance 61 and one note. If the form or the
        // journal saved the entry as it was when the sheet opened, the later save would wipe out
        // the earlier one.
        QCOMPARE(fx.stored().distanceNM, std::optional(61.0));
        QCOMPARE(fx.stored().tripLog.size(), 1);
        QCOMPARE(fx.stored().tripLog[0].text, u"\n  Passed the sea buoy  "_s); // stored as typed
        QCOMPARE(fx.stored().tripLog[0].author, u"Cal"_s);
        QCOMPARE(fx.stored().hoursUnderway, std::optional(4.5));
        // The open sheet's own copy must be up to date as well, not just the store.
        QCOMPARE(sheet.entry().distanceNM, std::optional(61.0));

        sheet.deleteJournalEntry(fx.stored().tripLog[0].id);
        QVERIFY(fx.stored().tripLog.isEmpty());
        QCOMPARE(fx.stored().distanceNM, std::optional(61.0));
    }

    void blankNoteIsNotAdded()
    {
        DetailFixture fx;
        ShipsLogDetailView sheet(*fx.store, fx.stored());
        sheet.setComposedText(u" \n\t"_s);
        QVERIFY(!sheet.addButton()->isEnabled());
        // Called directly, past the disabled button: the method itself has to refuse text made of
        // white space.
        sheet.addJournalEntry();
        QVERIFY(fx.stored().tripLog.isEmpty());
    }

    // A passage's figures read the same in the log, its detail and both of its pages, with the
    // decimals they were entered with.
    void oneFigureReadsOneWay_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("fuel");
        QTest::newRow("English") << u"en_US"_s << u"1,234.5"_s << u"1,234.5"_s;
        QTest::newRow("German") << u"de_DE"_s << u"1.234,5"_s << u"1.234,5"_s;
    }
    void oneFigureReadsOneWay()
    {
        QFETCH(QString, locale);
        QFETCH(QString, hours);
        QFETCH(QString, fuel);
        // Set before any figure is formatted. The same 1234.5 then reads 1,234.5 in English and
        // 1.234,5 in German.
        QLocale::setDefault(QLocale(locale));
        ShipsLogEntry entry;
        entry.hoursUnderway = 1234.5;
        entry.fuelUsedGallons = 1234.5;
        entry.engineHours = 1234.5;
        const QStringList cells = ShipsLogValues::cells(entry);
        QCOMPARE(cells[4], hours);
        QCOMPARE(cells[5], fuel);
        QCOMPARE(cells[6], hours);
        const auto facts = ShipsLogDetailView::facts(entry);
        QCOMPARE(facts[1].second, hours + u" hrs"_s);
        QCOMPARE(facts[2].second, fuel + u" gal"_s);
        // The PDF row keeps hours, fuel and engine meter in the same positions, 4 to 6, as the
        // cells of the log.
        QCOMPARE(ShipsLogEntryPDF::row(entry).mid(4, 3), (QStringList {hours, fuel, hours}));

        QTemporaryDir dir;
        QFile file(dir.filePath(u"trip.pdf"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TripReportPDF::render({{entry, u"Aurora"_s}}));
        // Closing flushes the bytes to disk before the text is extracted from the file by name.
        file.close();
        const QString trip = extractedText(file.fileName());
        // A null text means the tool is missing. The skip comes last, so the comparisons above
        // have already been made.
        if (trip.isNull())
            QSKIP("pdftotext is not installed");
        QVERIFY2(trip.contains(hours + u" hrs"_s), qPrintable(trip));
        QVERIFY2(trip.contains(fuel + u" gal"_s), qPrintable(trip));
    }

    void deleteThisEntry()
    {
        DetailFixture fx;
        ShipsLogDetailView sheet(*fx.store, fx.stored());
        sheet.deleteEntry();
        QVERIFY(fx.store->shipsLog().isEmpty());
        // A QDialog starts with the result Rejected, so Accepted shows that deleting also closed
        // the sheet.
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
    }

    void entryPDF()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ShipsLogEntry empty;
        empty.engineHours = 12;
        QCOMPARE(ShipsLogEntryPDF::title(empty), u"Ship's Log Entry — — → —"_s);
        const QStringList cells = ShipsLogEntryPDF::row(empty);
        // One cell for each column, or the values would slip under the wrong headings.
        QCOMPARE(cells.size(), ShipsLogEntryPDF::columns().size());
        QCOMPARE(cells.mid(1, 5), (QStringList {u"—"_s, u"—"_s, u"—"_s, u"—"_s, u"—"_s}));
        QCOMPARE(cells[6], u"12"_s); // the meter as every screen shows it
        // The leading dots go, and the slash, colon, backslash and line break each turn into a
        // hyphen; the inner space and the extension stay.
        QCOMPARE(ShipsLogValues::safeFileName(u"..A/B: C\\D\n.pdf"_s), u"A-B- C-D-.pdf"_s);

        DetailFixture fx;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"entry.pdf"_s);
        QString proposed;
        // Stands in for the save dialog: it notes the proposed name and answers at once with a
        // path in the temporary directory.
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            proposed = name;
            done(path);
        });
        ShipsLogDetailView sheet(*fx.store, fx.stored());
        sheet.findChild<ui::PillButton *>(u"exportButton"_s)->click();
        QVERIFY(proposed.startsWith(u"Aurora Trip "_s));
        // The file may be written after the click returns, so its existence is polled for.
        QTRY_VERIFY(QFile::exists(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
    }
};

QTEST_MAIN(TestShipsLogDetail)
#include "tst_ships_log_detail.moc"
