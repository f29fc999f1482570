/*
 * Drives the calendar's widgets against a real store: the event editor, the full month view, its
 * day cells and the cards. A ViewFixture pins the clock and selects a vessel; tests change the
 * store, and the view works out its indexes and hands each cell its day. Some of that reaches the
 * view through the event loop, so checks after a store change or a new layout wait or process
 * events first. What a cell lists depends on its size, which is why several tests fix sizes and
 * show the window before they compare lines. The cell tests skip the store and call setDay()
 * themselves.
 */
#include "app/support/Pictures.h"
#include "app/ui/PillButton.h"
#include "features/calendar/CalendarCards.h"
#include "features/calendar/CalendarEventEditor.h"
#include "features/calendar/CalendarFullView.h"
#include "features/calendar/FullCalendarDayCell.h"
#include "model/AccountMember.h"
#include "model/Clock.h"
#include "store/AppViewModel.h"
#include "store/ISMCheckLibrary.h"
#include "store/support/StoreFixture.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

// A Monday. Tests that move the clock do so through the fixture's clock member; this constant
// stays the moment they count from.
const QDateTime fixedNow(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

// A store with "Aurora" selected at noon UTC on 1 June 2026, weeks starting on Sunday.
struct ViewFixture : StoreFixture {
    // The base class is constructed before this member, so the fixed time holds for the
    // constructor body below, addVessel() included, but not for StoreFixture's own constructor.
    Clock::Override clock {fixedNow, QTimeZone(QByteArrayLiteral("UTC"))};
    Vessel vessel;

    ViewFixture() : StoreFixture(u"6f1c0a9e-0000-4000-8000-000000000001"_s)
    {
        // The shared library is given a plain pointer to the base class's defaults, which must
        // therefore outlive it.
        ISMCheckLibrary::setShared(std::make_unique<ISMCheckLibrary>(defaults.get()));
        vessel = addVessel(u"Aurora"_s);
        store->setSelectedVesselID(vessel.id);
    }
    // This body runs before the base class is destroyed, so the shared library is reset while
    // defaults still exists.
    ~ViewFixture() { ISMCheckLibrary::resetShared(); }

    // Pins zone, weekday and locale, so that texts such as "June 2026" and "SUN" come out the same
    // on any machine. Tests that compare them pass this to setSettings() first.
    static CalendarSettings sundayFirst()
    {
        CalendarSettings settings;
        settings.zone = QTimeZone(QByteArrayLiteral("UTC"));
        settings.firstWeekday = 1;
        settings.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        return settings;
    }

    // Makes the account consist of this one member. A calendar value, when given, overrides what
    // the role alone would allow in that module.
    void becomeMember(TeamRole role, bool owner = false, std::optional<ModuleAccess> calendar = std::nullopt)
    {
        AccountMember member;
        // The same id as the one passed to StoreFixture in the constructor; keep the two literals
        // equal.
        member.userId = QUuid::fromString(u"6f1c0a9e-0000-4000-8000-000000000001"_s);
        member.role = role;
        member.isOwner = owner;
        if (calendar)
            member.moduleOverrides.insert(AppTabPermissionKey::calendar, *calendar);
        store->setAccountMembers({member});
    }

    CalendarEvent event(const QString &title, const QDateTime &start, std::optional<QDateTime> end = std::nullopt)
    {
        CalendarEvent e(vessel.id, title, start, end, false, {}, {});
        store->addCalendarEvent(e);
        return e;
    }

    // The returned copy carries the stored task's id, so a test can change it and pass it to
    // updateTask().
    MaintenanceTask task(const QString &title, const QDateTime &due)
    {
        MaintenanceTask t;
        t.vesselID = vessel.id;
        t.title = title;
        t.dueDate = due;
        store->addTask(t);
        return t;
    }
};

// Times in 2026 only; tests that need another year write the date out in full.
QDateTime utc(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::UTC);
}

} // namespace

class TestCalendarView : public QObject {
    Q_OBJECT
private slots:
    // The start drops its minutes and is never before 09:00, and the end is one hour later. So
    // 07:50 is raised to 09:00, 09:59 falls back to 09:00 and 14:37 to 14:00.
    void newEventPrefill_data()
    {
        QTest::addColumn<QDateTime>("initial");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("00:00") << utc(6, 3, 0) << utc(6, 3, 9) << utc(6, 3, 10);
        QTest::newRow("07:50") << utc(6, 3, 7, 50) << utc(6, 3, 9) << utc(6, 3, 10);
        QTest::newRow("09:59") << utc(6, 3, 9, 59) << utc(6, 3, 9) << utc(6, 3, 10);
        QTest::newRow("10:00") << utc(6, 3, 10) << utc(6, 3, 10) << utc(6, 3, 11);
        QTest::newRow("14:37") << utc(6, 3, 14, 37) << utc(6, 3, 14) << utc(6, 3, 15);
        // The hour after 23:00 belongs to the next day, so the end's date moves on as well.
        QTest::newRow("23:15") << utc(6, 3, 23, 15) << utc(6, 3, 23) << utc(6, 4, 0);
    }
    void newEventPrefill()
    {
        QFETCH(QDateTime, initial);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const CalendarEventEditor::Prefill prefill
            = CalendarEventEditor::newEventPrefill(initial, QTimeZone(QByteArrayLiteral("UTC")));
        QCOMPARE(prefill.start, start);
        QCOMPARE(prefill.end, end);
    }

    // The start has to be 09:00 on the wall clock. Adding nine elapsed hours to midnight would
    // give 10:00 in March, when an hour is skipped, and 08:00 in October, when one is repeated.
    void prefillOnClockChangeDays()
    {
        // Europe/London moves from 01:00 to 02:00 on 29 March 2026 and back on 25 October.
        const QTimeZone london(QByteArrayLiteral("Europe/London"));
        for (const QDate &day : {QDate(2026, 3, 29), QDate(2026, 10, 25)}) {
            const auto prefill = CalendarEventEditor::newEventPrefill(QDateTime(day, QTime(0, 30), london), london);
            QCOMPARE(prefill.start.toTimeZone(london).date(), day);
            QCOMPARE(prefill.start.toTimeZone(london).time(), QTime(9, 0));
            QCOMPARE(prefill.start.secsTo(prefill.end), 3600);
        }
        // A zone whose clocks jump at midnight: a start in the gap moves to the first hour that exists.
        const QTimeZone santiago(QByteArrayLiteral("America/Santiago"));
        const QDateTime late(QDate(2026, 9, 5), QTime(23, 30), santiago);
        const auto prefill = CalendarEventEditor::newEventPrefill(late, santiago);
        QVERIFY(prefill.start.isValid());
        QCOMPARE(prefill.start.toTimeZone(santiago).time(), QTime(23, 0));
    }

    // Opens three sheets in turn on the same event: one adds it, one edits it and one deletes it.
    // A title is needed before the save button is enabled.
    void editorSavesThroughTheStore()
    {
        ViewFixture f;
        CalendarEventEditor editor(*f.store, std::nullopt, utc(6, 3, 0));
        QVERIFY(!editor.saveButton()->isEnabled());
        QVERIFY(editor.endRow()->isHidden());
        editor.titleField()->setText(u"  Drydock  "_s);
        QVERIFY(editor.saveButton()->isEnabled());
        f.store->setSelectedVesselID(std::nullopt); // the vessel was taken when the sheet opened
        editor.save();
        QCOMPARE(f.store->calendarEvents().size(), 1);
        // Copied, not referenced, because the edit below changes the store's list.
        const CalendarEvent saved = f.store->calendarEvents()[0];
        QCOMPARE(saved.title, u"Drydock"_s);
        QCOMPARE(saved.vesselID, f.vessel.id);
        QCOMPARE(saved.startDate, utc(6, 3, 9));
        QVERIFY(!saved.endDate);

        // An edit keeps the event's vessel and writes the changed fields.
        CalendarEvent allDay = saved;
        // Changes only the local copy. The sheet opens on an event that is all-day and still has
        // an end, so that saving must drop the end.
        allDay.endDate = utc(6, 5, 9);
        allDay.isAllDay = true;
        CalendarEventEditor edit(*f.store, allDay, fixedNow);
        QVERIFY(edit.endBox()->isChecked());
        QVERIFY(edit.hasEndRow()->isHidden());
        edit.locationField()->setText(u"  Yard"_s);
        edit.save();
        const CalendarEvent edited = f.store->calendarEvents()[0];
        QVERIFY(!edited.endDate); // an all-day event has no end
        // The location keeps its leading spaces, whereas the title above was trimmed.
        QCOMPARE(edited.location, u"  Yard"_s);
        QCOMPARE(edited.vesselID, f.vessel.id);

        CalendarEventEditor remove(*f.store, edited, fixedNow);
        remove.deleteEvent();
        QVERIFY(f.store->calendarEvents().isEmpty());
    }

    // In the role and override columns -1 means none. The last three columns say whether the
    // new-event, save and delete buttons are shown.
    void rightsPerControl_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<int>("override");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::newRow("no member") << -1 << false << -1 << true << true << true;
        QTest::newRow("editor") << int(TeamRole::editor) << false << -1 << true << true << false;
        QTest::newRow("admin") << int(TeamRole::admin) << false << -1 << true << true << true;
        QTest::newRow("admin, read only")
            << int(TeamRole::admin) << false << int(ModuleAccess::readOnly) << false << false << false;
        QTest::newRow("view only") << int(TeamRole::viewOnly) << false << -1 << false << false << false;
        // Being the owner outweighs both the role and the module override, either of which would
        // otherwise take the rights away.
        QTest::newRow("owner, view only, hidden")
            << int(TeamRole::viewOnly) << true << int(ModuleAccess::hidden) << true << true << true;
    }
    void rightsPerControl()
    {
        QFETCH(int, role);
        QFETCH(bool, owner);
        QFETCH(int, override);
        QFETCH(bool, add);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        ViewFixture f;
        if (role >= 0)
            f.becomeMember(TeamRole(role), owner, override >= 0 ? std::optional(ModuleAccess(override)) : std::nullopt);
        CalendarFullView view(*f.store);
        QCOMPARE(!view.newEventButton()->isHidden(), add);
        // The fixture adds the event straight to the store, so even the rows without rights have
        // an event to open.
        const CalendarEvent event = f.event(u"Meeting"_s, utc(6, 2, 10));
        CalendarEventEditor editor(*f.store, event, fixedNow);
        QCOMPARE(!editor.saveButton()->isHidden(), edit);
        QCOMPARE(!editor.deleteButton()->isHidden(), remove);
        // The rights hold when the action runs, not only when it is drawn.
        editor.titleField()->setText(u"Renamed"_s);
        editor.save();
        // save() was called directly, past a button that may be hidden. Where editing is not
        // allowed the stored title must still be "Meeting".
        QCOMPARE(f.store->calendarEvents()[0].title == u"Renamed"_s, edit);
    }

    // Today's panel holds every overdue task: its strip makes the cards as they scroll into view,
    // and the count is of them all.
    void aLongDayFillsItsStripAsItScrolls()
    {
        ViewFixture f;
        QList<MaintenanceTask> tasks;
        // Three full steps and a short one, so that the last batch, which is not full, is covered
        // too.
        const int overdue = int(CalendarFullView::cardsPerStep) * 3 + 5;
        for (int i = 0; i < overdue; ++i) {
            MaintenanceTask t;
            t.vesselID = f.vessel.id;
            // Padded to three digits, because titles sort as text: "Overdue 10" would otherwise
            // come before "Overdue 2".
            t.title = u"Overdue %1"_s.arg(i, 3, 10, QChar(u'0'));
            // Later titles are longer overdue, so an order by due date would be the reverse of the
            // order by title checked below.
            t.dueDate = fixedNow.addDays(-1 - i);
            tasks.append(t);
        }
        f.store->setTasks(tasks);
        CalendarFullView view(*f.store);
        view.setSettings(ViewFixture::sundayFirst());
        view.resize(1200, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.goToToday();
        QCOMPARE(view.panelCountText(), u"%1 items"_s.arg(overdue));
        QCOMPARE(view.panelCards().size(), CalendarFullView::cardsPerStep);
        auto *strip = view.dayPanel()->findChild<QScrollArea *>();
        QVERIFY(strip);
        // The limit of ten ends the loop if scrolling stops making cards; the comparison after it
        // then fails instead of the test hanging.
        for (int step = 0; step < 10 && view.panelCards().size() < overdue; ++step) {
            // Lets the strip take in the cards just made, so that its maximum is up to date before
            // the bar moves there.
            QCoreApplication::processEvents();
            strip->horizontalScrollBar()->setValue(strip->horizontalScrollBar()->maximum());
        }
        QCOMPARE(view.panelCards().size(), overdue);
        // In the panel's order, by title, whatever step made them.
        const auto titleOf = [](const QWidget *card) {
            for (const QLabel *label : card->findChildren<QLabel *>()) {
                if (label->text().startsWith(u"Overdue "_s))
                    return label->text();
            }
            return QString();
        };
        QCOMPARE(titleOf(view.panelCards().first()), u"Overdue 000"_s);
        QCOMPARE(titleOf(view.panelCards().last()), u"Overdue %1"_s.arg(overdue - 1, 3, 10, QChar(u'0')));
        // A day without items has to clear the cards of the day before.
        view.selectDay(utc(6, 20, 9));
        QCOMPARE(view.panelCards().size(), 0);
    }

    // Follows one view through its states: the drawn grid, a day opened and closed by clicks, a
    // change of month, a return to today and the loss of the vessel.
    void gridPanelAndSelection()
    {
        ViewFixture f;
        f.task(u"Oil change"_s, utc(6, 10, 8));
        f.event(u"Owner visit"_s, utc(6, 10, 14), utc(6, 12, 10));
        CalendarFullView view(*f.store);
        view.setSettings(ViewFixture::sundayFirst());
        // The cells list what they draw at the size they are laid out at.
        view.resize(1100, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.monthTitle(), u"June 2026"_s);
        // June 2026 begins on a Monday: one empty slot and 30 days make 31, which takes five rows.
        QCOMPARE(view.weekRows(), 5);
        QCOMPARE(view.weekdayHeader().first(), u"SUN"_s);
        QCOMPARE(view.pills()[2]->text(), u"1 Scheduled"_s);
        QVERIFY(view.exportButton()->isEnabled());

        FullCalendarDayCell *cell = view.cellFor(QDate(2026, 6, 10));
        QVERIFY(cell);
        QCOMPARE(cell->itemLines(), (QStringList {u"Oil change"_s, u"Owner visit"_s}));
        QCOMPARE(view.cellFor(QDate(2026, 6, 11))->itemLines(), QStringList {QString()}); // the bar goes on, untitled
        QVERIFY(view.dayPanel()->isHidden());
        QTest::mouseClick(cell, Qt::LeftButton);
        QVERIFY(!view.dayPanel()->isHidden());
        QCOMPARE(view.panelCountText(), u"2 items"_s);
        QCOMPARE(view.panelCards().size(), 2);
        // A second click on the chosen day closes the panel. The cell is looked up again rather
        // than reused from before the first click.
        QTest::mouseClick(view.cellFor(QDate(2026, 6, 10)), Qt::LeftButton);
        QVERIFY(view.dayPanel()->isHidden());

        view.shiftMonth(1);
        QCOMPARE(view.monthTitle(), u"July 2026"_s);
        view.goToToday();
        QCOMPARE(view.monthTitle(), u"June 2026"_s);
        // Going to today also selects it, time of day included. Nothing is due on 1 June, so the
        // count text is empty.
        QCOMPARE(view.selectedDate(), std::optional(fixedNow));
        QVERIFY(view.panelCountText().isEmpty());

        f.store->setSelectedVesselID(std::nullopt);
        // Retried, since the view may follow the store only once events are processed.
        QTRY_VERIFY(!view.exportButton()->isEnabled());
        QVERIFY(!view.newEventButton()->isEnabled());
        QCOMPARE(view.newEventButton()->toolTip(), u"Select a vessel first"_s);
    }

    // A month of another year works out only what reads the year (birthdays and their ages); the
    // tasks and events kept from before are the days they were, an edit made meanwhile included,
    // and another day pins the overdue tasks to the new today.
    void acrossTheYear()
    {
        ViewFixture f;
        CrewMember ann(f.vessel.id, u"Ann"_s, u"Lee"_s, CrewRole::chiefEngineer);
        ann.dateOfBirth = QDateTime(QDate(1990, 1, 10), QTime(12, 0), Qt::UTC);
        f.store->addCrewMember(ann);
        MaintenanceTask later = f.task(u"Survey"_s, QDateTime(QDate(2027, 1, 15), QTime(9, 0), Qt::UTC));
        f.task(u"Late filter"_s, utc(5, 1, 9)); // overdue: shown on today
        f.event(u"Refit meeting"_s, QDateTime(QDate(2027, 1, 20), QTime(10, 0), Qt::UTC));
        CalendarFullView view(*f.store);
        view.setSettings(ViewFixture::sundayFirst());
        QCOMPARE(view.indexes().dayBirthdays(QDate(2026, 1, 10)).value(0).age, 36);

        // Seven months after June 2026 is January 2027, so this step crosses into another year.
        view.shiftMonth(7);
        QCOMPARE(view.monthTitle(), u"January 2027"_s);
        QCOMPARE(view.cellFor(QDate(2027, 1, 15))->itemLines(), QStringList {u"Survey"_s});
        QCOMPARE(view.cellFor(QDate(2027, 1, 20))->day().eventChips.size(), 1);
        const QList<BirthdayEvent> birthday = view.cellFor(QDate(2027, 1, 10))->day().birthdays;
        QCOMPARE(birthday.size(), 1);
        QCOMPARE(birthday[0].age, 37);
        // Birthdays are indexed for the shown year only: once 2027 is in, the 2026 day is empty.
        QVERIFY(view.indexes().dayBirthdays(QDate(2026, 1, 10)).isEmpty());

        later.title = u"Class survey"_s;
        f.store->updateTask(later);
        // The edit is made while 2027 is shown; the steps back and forth below check that an older
        // copy of the task does not return.
        QTRY_COMPARE(view.cellFor(QDate(2027, 1, 15))->itemLines(), QStringList {u"Class survey"_s});
        view.shiftMonth(-12);
        QCOMPARE(view.cellFor(QDate(2026, 1, 10))->day().birthdays.value(0).age, 36);
        // Tasks are kept by full date, so the survey of 15 January 2027 must not show on the same
        // day of 2026.
        QVERIFY(view.cellFor(QDate(2026, 1, 15))->day().tasks.isEmpty());
        view.shiftMonth(12);
        QCOMPARE(view.cellFor(QDate(2027, 1, 15))->itemLines(), QStringList {u"Class survey"_s});

        // The view still shows January 2027, but the task index is not tied to that year: the late
        // filter is on today, 1 June 2026.
        QCOMPARE(view.indexes().dayTasks(QDate(2026, 6, 1)).size(), 1);
        // Only the clock moves; no data changes. goToToday() has to notice the new day and move
        // the overdue task from the 1st to the 2nd.
        f.clock.setNow(fixedNow.addDays(1));
        view.goToToday();
        QCOMPARE(view.monthTitle(), u"June 2026"_s);
        QVERIFY(view.indexes().dayTasks(QDate(2026, 6, 1)).isEmpty());
        QCOMPARE(view.cellFor(QDate(2026, 6, 2))->itemLines(), QStringList {u"Late filter"_s});
        QCOMPARE(view.panelCountText(), u"1 item"_s);
    }

    // Feeds one cell by hand and checks three things that hang together: the badge, the lines it
    // lists and the plan that shares its height out among the groups.
    void cellBadgeAndOverflow()
    {
        FullCalendarDayCell cell;
        FullCalendarDayCell::Day day;
        day.date = QDate(2026, 6, 1);
        day.displayedMonth = QDate(2026, 6, 1);
        day.today = QDate(2026, 6, 1);
        Clock::Override clock(fixedNow, QTimeZone(QByteArrayLiteral("UTC")));
        for (int i = 0; i < 5; ++i) {
            MaintenanceTask t;
            t.title = u"t%1"_s.arg(i);
            t.dueDate = fixedNow.addDays(3); // due soon
            day.tasks.append(t);
        }
        cell.setDay(day, [](HourSource) { return 0.0; });
        // Painting reads the day's tasks where they are: a copy per paint of a busy day held the
        // window after each edit.
        cell.resize(160, 140);
        cell.grab();
        // The lists share their storage as long as neither is written to, so this fails if storing
        // or painting the day made a deep copy.
        QVERIFY(cell.day().tasks.isSharedWith(day.tasks));
        QCOMPARE(cell.badgeColor(), u"orange"_s);
        // Four tasks and one overflow line: a group of tasks is capped at four.
        QCOMPARE(cell.itemLines().size(), 5);
        QCOMPARE(cell.itemLines().last(), u"+ 1 more"_s);
        // Writing here detaches the local list from the cell's, so the cell sees the change only
        // through the next setDay(). This is the fifth task, the one without a line of its own.
        day.tasks[4].dueDate = fixedNow.addDays(-3);
        cell.setDay(day, [](HourSource) { return 0.0; });
        // One overdue task among five is enough: the badge takes the most urgent status, counting
        // tasks that are not listed.
        QCOMPARE(cell.badgeColor(), u"red"_s);

        // A busy day in a cell of a month grid's height: its events show beside its tasks, and
        // one line counts all it leaves out.
        for (const QString &title : {u"Owner visit"_s, u"Survey"_s, u"Charter"_s}) {
            EventChipInfo chip;
            chip.event.title = title;
            chip.isStartOfRun = true;
            day.eventChips.append(chip);
        }
        cell.setDay(day, [](HourSource) { return 0.0; });
        cell.resize(160, 100);
        const QStringList busy = cell.itemLines();
        QVERIFY2(busy.contains(u"Owner visit"_s), qPrintable(busy.join(u" | "_s)));
        QVERIFY(busy.contains(u"t0"_s));
        const qsizetype markers = busy.size() - 1;
        // Five tasks and three events make eight items. If three have markers, the line says "+ 5
        // more".
        QCOMPARE(busy.last(), u"+ %1 more"_s.arg(8 - markers));
        cell.grab(); // the painting follows the same plan
        // The plan on its own: room for three markers and the line, a task first, then an event.
        const FullCalendarDayCell::Plan plan = FullCalendarDayCell::plan({5, 0, 0, 3}, 80, 20, 16);
        QVERIFY(plan.combined);
        // The counts are in group order, tasks first and events last. Two tasks and one event get
        // the three places, which leaves 8 - 3 = 5 hidden.
        QCOMPARE(plan.shown, (std::array<qsizetype, 4> {2, 0, 0, 1}));
        QCOMPARE(plan.hidden, qsizetype(5));
        // Where everything fits, each group keeps its cap and its own overflow line.
        const FullCalendarDayCell::Plan roomy = FullCalendarDayCell::plan({5, 0, 0, 3}, 400, 20, 16);
        QVERIFY(!roomy.combined);
        // The caps are four tasks and two events, so each of these groups keeps one item back even
        // though there is height to spare.
        QCOMPARE(roomy.shown, (std::array<qsizetype, 4> {4, 0, 0, 2}));
        day.date = QDate(2026, 7, 1); // outside the shown month: nothing listed
        cell.setDay(day, [](HourSource) { return 0.0; });
        QVERIFY(cell.itemLines().isEmpty());
    }

    // In the tab area of a small laptop's screen (1366 × 768 at 125 %) a day of fifteen tasks
    // shows what fits and counts the rest; the day's panel leaves every cell that height (the month
    // scrolls instead, the chosen day in view), and once the panel closes the wheel scrolls the
    // month again.
    void aBusyDayOnASmallScreen()
    {
        ui::install(*qApp); // the application's fonts
        ViewFixture f;
        for (int i = 1; i <= 15; ++i)
            f.task(u"Check %1"_s.arg(i), utc(8, 27, 9));
        QWidget window;
        // 1366 pixels at 125 % are about 1093 in the units widgets are measured in.
        window.setFixedSize(1093, 437);
        auto *view = new CalendarFullView(*f.store, &window);
        (new QVBoxLayout(&window))->addWidget(view);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        view->setSettings(ViewFixture::sundayFirst());
        // 1 August 2026 is a Saturday: six empty slots and 31 days need 42 places. This is the
        // tallest a month gets.
        view->shiftMonth(2); // August 2026: six weeks
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(view->weekRows(), 6);
        FullCalendarDayCell *busy = view->cellFor(QDate(2026, 8, 27));
        QVERIFY(busy);
        // Checks what the lines say against each other, not a fixed number of them, since fonts
        // decide how many fit. With four tasks listed the last line must be "+ 11 more". A failed
        // check leaves only this lambda, so the test goes on but is still reported as failed.
        const auto saysWhatItHolds = [busy] {
            const QStringList lines = busy->itemLines();
            QVERIFY2(lines.size() >= 2, qPrintable(lines.join(u" | "_s)));
            QCOMPARE(lines.first(), u"Check 1"_s);
            QCOMPARE(lines.last(), u"+ %1 more"_s.arg(15 - (lines.size() - 1)));
            busy->grab(); // painted by the same plan
        };
        const auto cellsKeepTheirHeight = [view] {
            for (const FullCalendarDayCell *cell : view->cells()) {
                if (!cell->isHidden())
                    QVERIFY(cell->height() >= FullCalendarDayCell::minimumHeight());
            }
        };
        saysWhatItHolds();
        cellsKeepTheirHeight();
        view->selectDay(utc(8, 27, 12));
        QVERIFY(!view->dayPanel()->isHidden());
        // Opening the panel changes the layout; one turn of the event loop lets it settle before
        // heights are read.
        QTest::qWait(0);
        cellsKeepTheirHeight();
        saysWhatItHolds();
        QScrollArea *month = view->monthScroll();
        // The cell's place as seen through the scrolled area. It must lie wholly inside, so being
        // partly in view is not enough.
        const QRect shown(busy->mapTo(month->viewport(), QPoint(0, 0)), busy->size());
        QVERIFY(month->viewport()->rect().contains(shown));

        view->closeDayPanel();
        QVERIFY(view->dayPanel()->isHidden());
        QTest::qWait(0);
        QScrollBar *bar = month->verticalScrollBar();
        QVERIFY(bar->maximum() > 0); // six weeks are taller than the area
        // Starts from the top, so that any turn that arrives shows as a value above 0.
        bar->setValue(0);
        // A turn of the mouse's wheel over the first week: a turn a widget leaves goes on to the
        // one that holds it, as the application passes on the window system's.
        QWidget *over = view->cells().first();
        const QPoint at = over->rect().center();
        bool taken = false;
        for (QWidget *w = over; w && !taken; w = w->parentWidget()) {
            const QPointF local = over->mapTo(w, at);
            // A new event for each widget, because the position is relative to the one that
            // receives it. An angle of -120 is one notch of the wheel downwards.
            QWheelEvent turn(local, w->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &turn);
            taken = turn.isAccepted();
        }
        QVERIFY(bar->value() > 0);
    }

    // The month is set again whole after any change; only a day that draws differently is
    // painted again: other contents, or a task whose status moved with its meter.
    void aDayDrawnAsBeforeIsNotPaintedAgain()
    {
        Clock::Override clock(fixedNow, QTimeZone(QByteArrayLiteral("UTC")));
        FullCalendarDayCell::Day day;
        day.date = QDate(2026, 6, 1);
        day.displayedMonth = QDate(2026, 6, 1);
        day.today = QDate(2026, 6, 1);
        MaintenanceTask byHours;
        byHours.title = u"Oil change"_s;
        byHours.dueAtEngineHours = 1000;
        day.tasks.append(byHours);
        // Captured by reference below, so a test step changes the meter without handing the cell a
        // new function.
        double reading = 100;
        const auto hours = [&reading](HourSource) { return reading; };

        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                // Adds one for a paint event and nothing for others. Returning false lets the
                // event go on, so the cell still paints.
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        FullCalendarDayCell cell;
        cell.resize(160, 140);
        cell.setDay(day, hours);
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        // Installed after the window is exposed, so the first painting is not counted.
        cell.installEventFilter(&counter);
        // Sets the day and returns how many paints followed. Each call is compared with the day
        // set by the call before, so the order of the steps below matters.
        const auto paintsAfter = [&](FullCalendarDayCell::Day next) {
            counter.paints = 0;
            cell.setDay(std::move(next), hours);
            QCoreApplication::processEvents();
            return counter.paints;
        };

        QCOMPARE(paintsAfter(day), 0);
        FullCalendarDayCell::Day copied = day;
        // A list with storage of its own: the cell has to compare contents, not just whether the
        // storage is shared.
        copied.tasks = QList<MaintenanceTask>({byHours}); // equal, not shared
        QCOMPARE(paintsAfter(copied), 0);
        // The day itself is unchanged. Only 5 hours remain instead of 900, so the status is what
        // calls for a new painting.
        reading = 995; // the oil change falls due soon
        QCOMPARE(paintsAfter(day), 1);
        FullCalendarDayCell::Day withEvent = day;
        EventChipInfo chip;
        chip.event.title = u"Haul-out"_s;
        withEvent.eventChips.append(chip);
        QCOMPARE(paintsAfter(withEvent), 1);
        FullCalendarDayCell::Day selected = withEvent;
        selected.selectedDate = day.date;
        // Selecting the day draws it differently once; setting the same selection again must not
        // paint.
        QCOMPARE(paintsAfter(selected), 1);
        QCOMPARE(paintsAfter(selected), 0);
    }

    // Covers the cards' fixed wording, including an age of 0 and an event without a title, and
    // that a click calls the card's callback once.
    void cardTexts()
    {
        BirthdayEvent crew {QUuid::createUuid(), u"Ann"_s, BirthdayEvent::Kind::crew, QDate(2026, 6, 3), 40};
        QCOMPARE(BirthdayCalendarCard::subtitle(crew), u"Crew · turns 40"_s);
        crew.kind = BirthdayEvent::Kind::guest;
        crew.age = 0;
        QCOMPARE(BirthdayCalendarCard::subtitle(crew), u"Guest · turns 0"_s);
        CalendarEvent untitled;
        QCOMPARE(CalendarEventCard::titleText(untitled), u"(untitled)"_s);
        int taps = 0;
        CalendarEventCard card(untitled, [&taps] { ++taps; });
        card.resize(220, 60);
        QTest::mouseClick(&card, Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    // Draws a month with badges, overflow lines, a run across two weeks, the day panel and the
    // editor into CORVANTA_PICTURES_DIR.
    void pictures()
    {
        // Writes files for a person to look at, so it runs only on request. The checks cover
        // saving the images, not what they show.
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        ViewFixture f;
        f.task(u"Replace raw-water impeller"_s, utc(5, 28, 9));
        // Five tasks and the three events on the same day are more than the caps of four and two,
        // so this cell shows overflow.
        for (const QString &title :
            {u"Fuel filters"_s, u"Watermaker service"_s, u"Check bilge pumps"_s, u"Test EPIRB"_s, u"Grease windlass"_s})
            f.task(title, utc(6, 9, 9));
        f.task(u"Antifouling inspection"_s, utc(6, 24, 9));
        // Friday to Monday: with Sunday first the bar breaks after Saturday the 13th and goes on
        // in the next row.
        f.event(u"Owner's trip to Capri"_s, utc(6, 12, 10), utc(6, 15, 18));
        f.event(u"Provisioning"_s, utc(6, 9, 8));
        f.event(u"Crew meeting"_s, utc(6, 9, 17));
        f.event(u"Survey"_s, utc(6, 9, 15));
        CrewMember chef(f.vessel.id, u"Maria"_s, u"Costa"_s, CrewRole::chef);
        chef.dateOfBirth = QDateTime(QDate(1988, 6, 18), QTime(0, 0), Qt::UTC);
        f.store->addCrewMember(chef);
        ISMCheckLibrary::shared().load();
        CalendarFullView view(*f.store);
        view.setSettings(ViewFixture::sundayFirst());
        view.resize(1200, 820);
        view.show();
        view.selectDay(utc(6, 9, 0));
        QCoreApplication::processEvents();
        QVERIFY(view.grab().save(folder + u"/calendar.png"_s));

        CalendarEventEditor *editor = view.editEvent(f.store->calendarEvents()[0]);
        QCoreApplication::processEvents();
        QVERIFY(editor->grab().save(folder + u"/calendar-event-editor.png"_s));
    }
};

// The widgets need the QApplication this starts. The .moc file is included below because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestCalendarView)
#include "tst_calendar_view.moc"
