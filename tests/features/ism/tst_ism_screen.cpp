/*
 * Drives the ISM screen against a store and a check library held in memory by a fixture, then
 * reads back what its widgets show. A typical test fills the library and the store first, builds
 * an ISMView on both, and compares counts, row texts or filtered records. Due dates follow from a
 * check's interval and its latest record, so the fixture's fixed time makes the expected day
 * counts exact. Completing a check goes from the schedule's button through a sheet into the store,
 * and the same view must then show the change. The last tests cover registration with the shell
 * and the wording of empty pages.
 */
#include "app/Shell.h"
#include "app/support/DateColumn.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "features/ism/ISMCompletionView.h"
#include "features/ism/ISMFeature.h"
#include "features/ism/ISMRecordModels.h"
#include "features/ism/ISMView.h"
#include "features/ism/support/ISMFixture.h"

#include "model/JsonWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Who = ISMFixture::Who;

// Lets the enum travel as a QVariant through the data table of the rights test.
Q_DECLARE_METATYPE(ISMFixture::Who)

namespace {
// Collects label texts by object name at any depth below the page. The list keeps the order of
// findChildren, so comparing it checks the sequence of rows as well as their wording.
QStringList texts(QWidget *page, const QString &name)
{
    QStringList found;
    for (const ui::Label *label : page->findChildren<ui::Label *>(name))
        found << label->text();
    return found;
}

// Marks a failed record with a trailing "!", so that one list comparison covers title, order and
// result: a failed "Man Overboard" reads "Man Overboard!".
QStringList titles(const QList<ISMRecord> &records)
{
    QStringList found;
    for (const ISMRecord &record : records)
        found << record.displayTitle() + (record.passed ? QString() : u"!"_s);
    return found;
}
} // namespace

class TestIsmScreen : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and data row. A fixed locale keeps formatted
    // text independent of the machine's settings.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // No vessel: empty name, zero counts, no schedule, and logging still offered.
    void noVessel()
    {
        ISMFixture fx;
        // The library holds a check that would be due, so the zeros below come from the missing
        // vessel and not from an empty library.
        fx.library.setChecks({ISMFixture::check(u"Fire Drill"_s, 30)});
        fx.store->setSelectedVesselID(std::nullopt);
        ISMView view(*fx.store, fx.library);
        QCOMPARE(view.counts(), (QList<int> {0, 0, 0}));
        QVERIFY(view.scheduleItems().isEmpty());
        QVERIFY(view.schedulePage()->findChildren<QWidget *>(u"scheduleRow"_s).isEmpty());
        QVERIFY(!view.logCheckButton()->isHidden());
    }

    // The groups in their order with their rows, the counts, and a completion that moves an
    // overdue check into its new group at once.
    void scheduleAndCompletion()
    {
        ISMFixture fx;
        // The mixed case is deliberate input: the part before the at sign must come out as
        // "Anna.Smith", with the dot starting a new capitalised word.
        fx.defaults->setString(u"sb_user_email"_s, u"ANNA.smith@example.com"_s);
        const ISMCheckDefinition never = ISMFixture::check(u"Never Done"_s, 30);
        const ISMCheckDefinition late = ISMFixture::check(u"Abandon Ship"_s, 30);
        const ISMCheckDefinition soon = ISMFixture::check(u"Man Overboard"_s, 30);
        const ISMCheckDefinition fine = ISMFixture::check(u"Fire Drill"_s, 90);
        // An interval of 0 means the check is never scheduled: five checks go in, but only four
        // rows come out.
        fx.library.setChecks({never, late, soon, fine, ISMFixture::check(u"On Demand"_s, 0)});
        // The number is the record's age in days. 35 days on a 30-day interval gives 5 overdue, 16
        // leaves 14, and 10 on a 90-day interval leaves 80. The last one failed, yet it still
        // counts as done for the schedule.
        fx.store->setIsmRecords({fx.record(late, 35), fx.record(soon, 16), fx.record(fine, 10, false)});
        ISMView view(*fx.store, fx.library);

        QCOMPARE(texts(view.schedulePage(), u"groupTitle"_s),
            (QStringList {u"🔴  Overdue"_s, u"🟡  Due within 14 days"_s, u"✅  On Schedule"_s}));
        // A check without a record belongs to the overdue group and stands ahead of the one that
        // is 5 days late.
        QCOMPARE(texts(view.schedulePage(), u"dueText"_s),
            (QStringList {u"Never logged"_s, u"5d overdue"_s, u"Due in 14d"_s, u"Due in 80d"_s}));
        // The counts are overdue, due soon and non-conformities: two overdue, one at exactly 14
        // days, and the failed Fire Drill.
        QCOMPARE(view.counts(), (QList<int> {2, 1, 1}));

        // "Mark Complete" on the overdue check prepares its record.
        QList<ui::PillButton *> buttons = view.schedulePage()->findChildren<ui::PillButton *>(u"markComplete"_s);
        QCOMPARE(buttons.size(), 4);
        // Buttons follow the row order, so index 1 is "Abandon Ship"; the size check before it
        // keeps the index in range.
        buttons[1]->click();
        auto *sheet = qobject_cast<ISMCompletionView *>(view.shownSheet());
        QVERIFY(sheet);
        const ISMRecord prepared = sheet->record();
        QCOMPARE(prepared.checkDefinitionID, late.id);
        QCOMPARE(prepared.checkTitle, u"Abandon Ship"_s);
        QCOMPARE(prepared.completedBy, u"Anna.Smith"_s);
        QCOMPARE(prepared.completedDate, fx.now);
        QCOMPARE(prepared.nextDueDate, fx.now.addDays(30));
        QVERIFY(prepared.passed);
        sheet->save();
        // Saving adds a record beside the old one instead of replacing it, so three become four,
        // and the schedule must go by the newer.
        QCOMPARE(fx.store->ismRecords().size(), 4);
        // One check leaves the overdue count. Its new due date is 30 days off, beyond the 14-day
        // group, so the middle count stays at 1.
        QCOMPARE(view.counts(), (QList<int> {1, 1, 1}));
        QCOMPARE(texts(view.schedulePage(), u"dueText"_s),
            (QStringList {u"Never logged"_s, u"Due in 14d"_s, u"Due in 30d"_s, u"Due in 80d"_s}));
    }

    // Without the add right neither "Log Check" nor "Mark Complete" exists, and the command opens
    // nothing; the schedule still shows.
    void rights_data()
    {
        // The column names and types must match the QFETCH lines of the test, which look them up
        // by name.
        QTest::addColumn<Who>("who");
        QTest::addColumn<bool>("mayAdd");
        // Without a signed-in user nothing is restricted; the limits come with an account's role
        // or a module override.
        QTest::newRow("signed out") << Who::nobody << true;
        QTest::newRow("editor") << Who::editor << true;
        QTest::newRow("view only") << Who::viewOnly << false;
        QTest::newRow("ISM read only") << Who::readOnlyOverride << false;
    }
    void rights()
    {
        QFETCH(Who, who);
        QFETCH(bool, mayAdd);
        ISMFixture fx;
        fx.become(who);
        fx.library.setChecks({ISMFixture::check(u"Fire Drill"_s, 30)});
        ISMView view(*fx.store, fx.library);
        QCOMPARE(!view.logCheckButton()->isHidden(), mayAdd);
        QCOMPARE(view.schedulePage()->findChildren<QWidget *>(u"scheduleRow"_s).size(), 1);
        QCOMPARE(view.schedulePage()->findChildren<ui::PillButton *>(u"markComplete"_s).size(), mayAdd ? 1 : 0);
        // This bypasses the button, so the view itself has to refuse the sheet; hiding the button
        // would not be enough.
        view.present(ISMView::Sheet::logCheck);
        QCOMPARE(view.shownSheet() != nullptr, mayAdd);
    }

    // The log: the vessel's records newest first, the search in title, completer and notes in any
    // case, failed ones only on the Non-Conformities tab, and the empty states.
    void logFilter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("nonConformities");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << QString() << false
                             << QStringList {u"Fire Drill"_s, u"Man Overboard!"_s, u"Abandon Ship"_s};
        QTest::newRow("title, any case") << u"drill"_s << false << QStringList {u"Fire Drill"_s};
        QTest::newRow("completer") << u"ANNA"_s << false << QStringList {u"Abandon Ship"_s};
        QTest::newRow("notes") << u"hose"_s << false << QStringList {u"Man Overboard!"_s};
        QTest::newRow("a blank") << u" "_s << false
                                 << QStringList {u"Fire Drill"_s, u"Man Overboard!"_s, u"Abandon Ship"_s};
        QTest::newRow("failed only") << QString() << true << QStringList {u"Man Overboard!"_s};
        // "fire" matches only the passed Fire Drill, so search and tab together leave nothing: a
        // record must satisfy both.
        QTest::newRow("failed, searched") << u"fire"_s << true << QStringList {};
    }
    void logFilter()
    {
        QFETCH(QString, search);
        QFETCH(bool, nonConformities);
        QFETCH(QStringList, expected);
        ISMFixture fx;
        ISMRecord abandon = fx.record(ISMFixture::check(u"Abandon Ship"_s, 30), 20);
        abandon.completedBy = u"Anna"_s;
        ISMRecord overboard = fx.record(ISMFixture::check(u"Man Overboard"_s, 30), 10, false);
        overboard.notes = u"Hose burst"_s;
        // This is the newest record of the four, so it would head the list if records of other
        // vessels were let in.
        ISMRecord elsewhere = fx.record(ISMFixture::check(u"Fire Drill"_s, 30), 1);
        elsewhere.vesselID = fx.other.id;
        // The vessel's records are stored oldest first, 20, 10 and 2 days old, so the expected
        // newest-first order has to come from the view's sorting.
        fx.store->setIsmRecords({abandon, overboard, fx.record(ISMFixture::check(u"Fire Drill"_s, 30), 2), elsewhere});
        ISMView view(*fx.store, fx.library);
        view.setTab(nonConformities ? ISMView::Tab::nonConformities : ISMView::Tab::log);
        view.setSearchText(search);
        QCOMPARE(titles(view.filteredRecords()), expected);
        // The view is never shown, so isVisible would be false throughout; isVisibleTo tells
        // whether the table would appear if the view did.
        QCOMPARE(view.table()->isVisibleTo(&view), !expected.isEmpty());
        if (expected.isEmpty()) {
            QCOMPARE(view.emptyState()->titleLabel()->text(), u"No open non-conformities"_s);
            // Failed checks hidden by the search are not "all passed".
            QVERIFY(view.emptyState()->messageLabel()->isHidden());
        }
    }

    // A stored "passed" that is not a Boolean reads as a non-conformity on every tab.
    void unreadableResultIsANonConformity()
    {
        ISMFixture fx;
        // A round trip through JSON gives a complete stored record in which a single field can
        // then be spoiled.
        QJsonObject stored = QJsonDocument::fromJson(*encodeJSON(fx.record(ISMFixture::check(u"Fire Drill"_s, 30), 1))).object();
        stored.insert(u"passed"_s, u"true"_s);
        const Result<ISMRecord> read = ISMRecord::fromJSON(stored);
        // The odd value does not make decoding fail. The record survives and reads as not passed,
        // so it cannot vanish from the log unnoticed.
        QVERIFY(read);
        fx.store->setIsmRecords({*read});
        ISMView view(*fx.store, fx.library);
        QCOMPARE(view.counts().value(2), 1);
        view.setTab(ISMView::Tab::nonConformities);
        QCOMPARE(view.filteredRecords().size(), 1);
    }

    // The log's date and next-due columns both hold the longest date.
    void dateColumnsFitTheLocale_data() { DateColumnCase::addRows(); }
    void dateColumnsFitTheLocale()
    {
        const DateColumnCase row;
        ISMFixture fx;
        ISMView view(*fx.store, fx.library);
        row.verifyFits(*view.table(), ISMRecordColumns::date, 12);
        row.verifyFits(*view.table(), ISMRecordColumns::nextDue, 12);
    }

    // The feature is a temporary that is gone after the registering statement, so the screens and
    // the command must work without it.
    void featureRegistersTheTabsAndCommand()
    {
        ISMFixture fx;
        Shell shell(*fx.store);
        ISMFeature().registerWith(shell);
        QVERIFY(shell.tabScreen(AppTab::ism));
        QVERIFY(shell.tabScreen(AppTab::compliance));
        QCOMPARE(shell.actions().action(u"ism/add"_s)->text(), u"Add ISM Check…"_s);
    }

    // One empty-state widget serves both tabs and changes its text with the tab. With no records
    // and no search, the "all passed" message does show, unlike in the filtered case of logFilter.
    void emptyStates()
    {
        ISMFixture fx;
        ISMView view(*fx.store, fx.library);
        view.setTab(ISMView::Tab::log);
        QCOMPARE(view.emptyState()->titleLabel()->text(), u"No checks logged yet"_s);
        QCOMPARE(view.emptyState()->messageLabel()->text(), u"Click 'Log Check' to record your first ISM check."_s);
        view.setTab(ISMView::Tab::nonConformities);
        QCOMPARE(view.emptyState()->titleLabel()->text(), u"No open non-conformities"_s);
        QCOMPARE(view.emptyState()->messageLabel()->text(), u"All safety checks have passed."_s);
        QVERIFY(!view.emptyState()->messageLabel()->isHidden());
    }
};

// Provides main with an application object and runs the slots. The .moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestIsmScreen)
#include "tst_ism_screen.moc"
