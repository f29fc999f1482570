/*
 * Plays one long scenario over two devices: the log's own screens change device A, and device B is
 * checked through its store. Each step builds on the one before, so the order of logging, editing,
 * exporting, syncing and deleting matters. Changes travel only when syncNow is called, first on A
 * to send them and then on B to receive them.
 */
#include "SyncPair.h"

#include "app/export/ExportFile.h"
#include "app/ui/PillButton.h"
#include "features/ships_log/AddShipsLogEntryView.h"
#include "features/ships_log/ShipsLogDetailView.h"
#include "features/ships_log/ShipsLogSearch.h"
#include "features/ships_log/ShipsLogSearchView.h"
#include "features/ships_log/ShipsLogView.h"

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives a copy of the first passage leaving that port, or nullopt. The copy stays usable after the
// store changes, but callers that dereference it directly need the passage to exist.
std::optional<ShipsLogEntry> byRoute(const AppViewModel &store, const QString &from)
{
    return SyncPair::findFirst(
        store.shipsLog(), [&](const ShipsLogEntry &entry) { return entry.departurePort == from; });
}

} // namespace

// Passages from the log of one device to another of the same account, through the real server:
// an entry with its roster, guest and journal, edited without losing the journal, a second
// passage, the search's two exports, and deletes that empty the log on both devices.
class TestShipsLogEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // On this path a and b are still null, so the scenario must not run after it.
        if (!m_pair.start(u"mate@example.com"_s))
            return m_pair.skipOrFail();
        a = m_pair.a.get();
        b = m_pair.b.get();
    }
    void cleanup() { ExportFile::setPresenter({}); }

    void passagesLoggedSearchedSyncedAndDeleted()
    {
        ShipsLogView screen(*a->store);
        screen.resize(1200, 600);
        screen.show();

        const auto newEntry = [&](const QString &from, const QString &to, bool crew) {
            screen.present(ShipsLogView::Sheet::addEntry);
            // A QPointer, because the form may be destroyed when it closes; it then becomes null
            // instead of dangling.
            QPointer<AddShipsLogEntryView> form = qobject_cast<AddShipsLogEntryView *>(screen.shownSheet());
            QVERIFY2(form, "New entry did not open the form");
            QTest::keyClicks(form->findChild<QLineEdit *>(u"hoursUnderway"_s), u"4.5"_s);
            QTest::keyClicks(form->findChild<QLineEdit *>(u"departure"_s), from);
            QTest::keyClicks(form->findChild<QLineEdit *>(u"arrival"_s), to);
            QTest::keyClicks(form->findChild<QLineEdit *>(u"distance"_s), u"48"_s);
            if (crew) {
                // The middle name is blank on purpose, to be dropped on saving: three rows go in
                // and two are expected in the store.
                for (const QString &name : {u"Cal Skipper"_s, QString(), u"Ann Mate"_s}) {
                    form->addCrewRow();
                    // This is a copy of the row, so the change takes effect only when it is handed
                    // back through setCrewRow.
                    CrewDutyEntry row = form->crewRoster().last();
                    row.name = name;
                    form->setCrewRow(row);
                }
                form->addGuestRow();
                GuestManifestEntry guest = form->guests().last();
                guest.name = u"Lee Owner"_s;
                form->setGuestRow(guest);
            }
            form->save();
            // The sheet has to be gone before the next one is presented.
            QTRY_VERIFY(!screen.shownSheet());
        };
        newEntry(u"Fort Lauderdale"_s, u"Bimini"_s, true);
        // Kept to the end, because its ID opens the passage below and later deletes it.
        const ShipsLogEntry first = *byRoute(*a->store, u"Fort Lauderdale"_s);
        QCOMPARE(first.crewRoster.size(), 2); // the blank row is dropped
        QCOMPARE(first.guests.size(), 1);

        // Two journal notes, then Edit Entry changes the distance: the notes stay.
        screen.openEntry(first.id);
        auto *detail = qobject_cast<ShipsLogDetailView *>(screen.shownSheet());
        QVERIFY(detail);
        for (const QString &note : {u"Cleared the sea buoy"_s, u"Squall to the south"_s}) {
            detail->setComposedText(note);
            detail->addJournalEntry();
        }
        QPointer<QDialog> edit = detail->editEntry();
        auto *form = qobject_cast<AddShipsLogEntryView *>(edit.data());
        QVERIFY(form);
        QLineEdit *distance = form->findChild<QLineEdit *>(u"distance"_s);
        // Without clearing, the typed 52 would be added to the 48 already in the field.
        distance->clear();
        QTest::keyClicks(distance, u"52"_s);
        form->save();
        // A form that was destroyed and one that is merely hidden both count as closed.
        QTRY_VERIFY(!edit || !edit->isVisible());
        const ShipsLogEntry edited = *byRoute(*a->store, u"Fort Lauderdale"_s);
        QCOMPARE(edited.distanceNM, std::optional<double>(52));
        QCOMPARE(edited.tripLog.size(), 2);
        detail->reject();
        QTRY_VERIFY(!screen.shownSheet());

        newEntry(u"Bimini"_s, u"Nassau"_s, false);

        // The search ticks both and exports the table and the joined reports.
        ShipsLogSearchView search(*a->store);
        search.results().tickAllShown();
        QTemporaryDir dir;
        QStringList written;
        // Accepts whatever name is proposed, inside the temporary directory, and records the paths
        // in order: the table first, the joined reports second.
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            written << dir.filePath(name);
            done(dir.filePath(name));
        });
        search.exportTable();
        // The second export begins only after the first has finished.
        QTRY_VERIFY(!search.isExporting());
        search.exportTripReports();
        QTRY_VERIFY(!search.isExporting());
        QCOMPARE(written.size(), 2);
        QTRY_VERIFY(readFileBytes(written[0]).startsWith("%PDF"));
        QTRY_VERIFY(readFileBytes(written[1]).startsWith("%PDF"));

        a->syncNow();
        QCOMPARE(a->sync->syncError(), std::nullopt);
        // B can receive only what A has already sent, so this sync has to come second.
        b->syncNow();
        QCOMPARE(b->sync->syncError(), std::nullopt);
        const std::optional<ShipsLogEntry> there = byRoute(*b->store, u"Fort Lauderdale"_s);
        QVERIFY2(there, "the passage did not reach device B");
        // The roster, guest, two notes and edited distance are compared one by one, as a passage
        // could arrive with some of its parts missing.
        QCOMPARE(there->crewRoster.size(), 2);
        QCOMPARE(there->guests.size(), 1);
        QCOMPARE(there->tripLog.size(), 2);
        QCOMPARE(there->distanceNM, std::optional<double>(52));
        QVERIFY(byRoute(*b->store, u"Bimini"_s));

        // Deleting both empties the log on both devices.
        screen.deleteEntries({first.id, byRoute(*a->store, u"Bimini"_s)->id});
        QVERIFY(a->store->shipsLog().isEmpty());
        a->syncNow();
        QCOMPARE(a->sync->syncError(), std::nullopt);
        b->syncNow();
        QVERIFY2(b->store->shipsLog().isEmpty(), "the deletes did not reach device B");
    }

private:
    // Owns both devices. The pointers below are borrowed from it and must not be deleted.
    SyncPair m_pair;
    SyncDevice *a = nullptr;
    SyncDevice *b = nullptr;
};

QTEST_MAIN(TestShipsLogEndToEnd)
#include "tst_ships_log_end_to_end.moc"
