/*
 * Runs two devices, each with its own store, and checks that what one saves reaches the other. A
 * change is carried by two calls in order: syncNow() on the device that wrote it, then syncNow()
 * on the one that reads it. The stages build on each other: the owner creates, the editor reads
 * and renames, the owner reads the new title and then exports the due task to a file that is
 * parsed here.
 */
#include "SyncPair.h"

#include "app/export/ExportFile.h"
#include "app/ui/PillButton.h"
#include "features/calendar/CalendarEventEditor.h"
#include "features/calendar/CalendarFullView.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString ownerEmail = u"captain@example.com"_s;
const QString editorEmail = u"bosun@example.com"_s;

std::optional<CalendarEvent> eventTitled(const AppViewModel &store, const QString &title)
{
    return SyncPair::findFirst(
        store.calendarEvents(), [&](const CalendarEvent &event) { return event.title == title; });
}
} // namespace

// The owner and an invited editor share a three-day event through a real corvanta-cloud, and the
// owner's iCalendar file of due dates reads back.
class TestCalendarEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void sharedEventAndDueDates()
    {
        SyncPair pair;
        if (!pair.signInInvited(ownerEmail, editorEmail, u"Bosun"_s, u"editor"_s))
            return pair.skipOrFail();
        SyncDevice &owner = *pair.a;
        SyncDevice &editor = *pair.b;

        Vessel vessel;
        vessel.name = u"Sea Breeze"_s;
        owner.store->addVessel(vessel);
        owner.store->setSelectedVesselID(vessel.id);
        MaintenanceTask oil;
        oil.vesselID = vessel.id;
        oil.title = u"Oil change, port engine"_s;
        oil.dueDate = QDateTime::currentDateTimeUtc().addDays(12);
        owner.store->addTask(oil);

        // The owner adds a three-day event from the editor sheet.
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(5);
        CalendarEventEditor add(*owner.store, std::nullopt, start);
        add.titleField()->setText(u"Sea trials"_s);
        add.endBox()->setChecked(true);
        // Counts from the field, not from the variable start, since the sheet sets its prefilled
        // time to a whole hour. Two days on makes three calendar days, the 6th to the 8th for
        // example.
        add.endField()->setDateTime(add.startField()->dateTime().addDays(2));
        add.save();
        owner.syncNow();
        QCOMPARE(owner.sync->syncError(), std::nullopt);

        editor.syncNow();
        QCOMPARE(editor.sync->syncError(), std::nullopt);
        std::optional<CalendarEvent> seen = eventTitled(*editor.store, u"Sea trials"_s);
        QVERIFY(seen);
        QVERIFY(seen->endDate);
        QCOMPARE(seen->startDate.daysTo(*seen->endDate), 2);
        editor.store->setSelectedVesselID(vessel.id);
        CalendarFullView editorView(*editor.store);
        // The middle day has the event only if the index covers the whole run, not just its two
        // ends.
        QCOMPARE(editorView.indexes().eventsByDate.value(seen->startDate.date().addDays(1)).size(), 1);

        // The editor edits it; the owner sees the edit.
        CalendarEventEditor edit(*editor.store, *seen, start);
        QVERIFY(!edit.saveButton()->isHidden());
        edit.titleField()->setText(u"Sea trials and compass swing"_s);
        edit.save();
        editor.syncNow();
        QCOMPARE(editor.sync->syncError(), std::nullopt);
        owner.syncNow();
        QVERIFY(eventTitled(*owner.store, u"Sea trials and compass swing"_s));
        // The old title must be gone: the edit changed the event and did not add a second one.
        QVERIFY(!eventTitled(*owner.store, u"Sea trials"_s));

        // The owner's iCalendar file parses back to the open task's event.
        QTemporaryDir dir;
        // Answers with a path at once. The lambda holds dir by reference, so the presenter is
        // cleared after the export, before dir goes out of scope.
        ExportFile::setPresenter([&](QWidget *, const QString &, const QString &, auto done) {
            done(dir.filePath(u"due.ics"_s));
        });
        CalendarFullView ownerView(*owner.store);
        ownerView.exportICal();
        ExportFile::setPresenter({});
        QFile file(dir.filePath(u"due.ics"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        // iCalendar folds a long line with CRLF and a space. Joining has to come before the split,
        // or a long SUMMARY would lie in two pieces and contains() would miss it.
        text.replace(u"\r\n "_s, QString());
        const QStringList lines = text.split(u"\r\n"_s, Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), u"BEGIN:VCALENDAR"_s);
        QCOMPARE(lines.last(), u"END:VCALENDAR"_s);
        // The file holds the open task and leaves out the shared calendar event.
        QCOMPARE(lines.filter(u"BEGIN:VEVENT"_s).size(), 1);
        QVERIFY(lines.contains(u"SUMMARY:Oil change\\, port engine – Sea Breeze"_s));
        QVERIFY(lines.contains(u"UID:"_s + oil.id.toString(QUuid::WithoutBraces).toUpper() + u"@Corvanta"_s));
        // The day is the local one: 23:30 UTC is already the next day in a zone two hours ahead.
        QVERIFY(lines.contains(u"DTSTART;VALUE=DATE:"_s + oil.dueDate->toLocalTime().date().toString(u"yyyyMMdd"_s)));
    }
};

QTEST_MAIN(TestCalendarEndToEnd)
#include "tst_calendar_end_to_end.moc"
