/*
 * Checks that a calendar event survives the trip from toRow through JSON text and back with
 * fromRow, and pins the JSON form of single columns. The tests start from meeting() or a data row,
 * and the later ones alter one value of the JSON object or row before reading it back. Unreadable
 * dates must fail the decode, while an unreadable vessel id is replaced.
 */
#include "cloud/rows/SBCalendarEventRow.h"

#include "model/Clock.h"
#include "tst_rows_support.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);

CalendarEvent meeting()
{
    CalendarEvent e(QUuid(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s), u"Survey"_s,
        QDateTime(QDate(2026, 4, 1), QTime(9, 0), Qt::UTC), QDateTime(QDate(2026, 4, 1), QTime(11, 30), Qt::UTC), false,
        u"Yard office"_s, u"Bring the papers"_s);
    // Fixed, so that an id read back can be compared with the one from a second meeting() call.
    e.id = QUuid(u"0f8fad5b-d9cb-469f-a165-70867728950e"_s);
    return e;
}
} // namespace

class TestRowsCalendar : public QObject {
    Q_OBJECT

private slots:
    void columns()
    {
        SBCalendarEventRow row;
        row.startDate = now;
        row.updatedAt = now;
        RowTest::checkColumnTable(row);
    }

    void roundTrip_data()
    {
        QTest::addColumn<CalendarEvent>("event");
        QTest::newRow("timed with end") << meeting();
        CalendarEvent allDay(QUuid::createUuid(), u"Crew change"_s, QDateTime(QDate(2026, 4, 2), QTime(0, 0), Qt::UTC),
            std::nullopt, true, QString(), QString());
        QTest::newRow("all day without end, empty texts") << allDay;
    }
    void roundTrip()
    {
        QFETCH(CalendarEvent, event);
        // Holds the clock at now until the test function returns, so toRow must run while it is in
        // scope.
        Clock::Override clock(now);
        const auto row = toRow(event, u"user-1"_s, u"acct-1"_s);
        QVERIFY(row);
        const SBCalendarEventRow back = RowTest::throughJSON(row.value());
        // Comparing the rows first separates a JSON fault from one in fromRow.
        QCOMPARE(back, row.value());
        QCOMPARE(fromRow(back), event);
    }

    void columnForms()
    {
        CalendarEvent e = meeting();
        e.endDate.reset();
        e.location.clear();
        const QJsonObject object = RowTest::encodeObject(toRow(e, u"u"_s, u"a"_s).value());
        // A missing end is sent as an explicit null, while the emptied location goes out as an
        // empty string.
        QVERIFY(object.contains(u"end_date"_s) && object.value(u"end_date"_s).isNull());
        QCOMPARE(object.value(u"location"_s), QJsonValue(QString()));
        QCOMPARE(object.value(u"start_date"_s), QJsonValue(u"2026-04-01T09:00:00Z"_s));
        QCOMPARE(object.value(u"vessel_id"_s), QJsonValue(u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s));
    }

    // Dates from the server may carry a fraction or an offset; the result is the same instant.
    void pulledDateForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("whole seconds") << u"2026-04-01T09:00:00Z"_s
                                       << QDateTime(QDate(2026, 4, 1), QTime(9, 0), Qt::UTC);
        // QDateTime keeps milliseconds, so .123456 reads as 123 ms.
        QTest::newRow("fraction") << u"2026-04-01T09:00:00.123456Z"_s
                                  << QDateTime(QDate(2026, 4, 1), QTime(9, 0, 0, 123), Qt::UTC);
        // 11:00 at +02:00 is 09:00 UTC.
        QTest::newRow("offset") << u"2026-04-01T11:00:00+02:00"_s << QDateTime(QDate(2026, 4, 1), QTime(9, 0), Qt::UTC);
    }
    void pulledDateForms()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QJsonObject object = RowTest::encodeObject(toRow(meeting(), u"u"_s, u"a"_s).value());
        object.insert(u"start_date"_s, text);
        const auto row = RowTest::decode<SBCalendarEventRow>(object);
        QVERIFY(row);
        QCOMPARE(fromRow(row.value()).startDate, expected);
        // A date that cannot be parsed fails the whole row instead of leaving the start empty.
        object.insert(u"start_date"_s, u"1 April 2026"_s);
        QVERIFY(!RowTest::decode<SBCalendarEventRow>(object));
    }

    void invalidVesselIdGivesAFreshOne()
    {
        SBCalendarEventRow row = toRow(meeting(), u"u"_s, u"a"_s).value();
        row.vesselId = u"vessel"_s;
        const CalendarEvent a = fromRow(row);
        QVERIFY(!a.vesselID.isNull());
        // The replacement is made on each call, so two reads of one row disagree. The event's own
        // id is unaffected.
        QVERIFY(a.vesselID != fromRow(row).vesselID);
        QCOMPARE(a.id, meeting().id);
    }
};

QTEST_GUILESS_MAIN(TestRowsCalendar)
#include "tst_rows_calendar.moc"
