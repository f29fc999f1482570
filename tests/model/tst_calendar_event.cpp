#include "model/CalendarEvent.h"
#include "model/Clock.h"

#include "JsonTestSupport.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
QDateTime utc(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 1, day), QTime(hour, minute), Qt::UTC);
}

CalendarEvent makeEvent(QDateTime start, std::optional<QDateTime> end, bool allDay = false)
{
    return CalendarEvent(QUuid::createUuid(), u"Haul-out"_s, std::move(start), std::move(end), allDay, u"Antibes"_s,
        u"bring the survey"_s);
}
} // namespace

class TestCalendarEvent : public QObject {
    Q_OBJECT

    const QLocale english {QLocale::English, QLocale::UnitedStates};

    QString shortTime(int hour, int minute) const
    {
        return english.toString(QTime(hour, minute), QLocale::ShortFormat);
    }

private slots:
    void timeText_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end"); // invalid: no end
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("expected");
        const QLocale german {QLocale::German, QLocale::Germany};

        // Shown in the calendar's zone, UTC+1 in January; an end on another day shows its date with
        // the whole year.
        QTest::newRow("all day over several days") << english << utc(5, 8) << utc(7, 8) << true << u"All day"_s;
        QTest::newRow("same day") << english << utc(5, 8) << utc(5, 10, 30) << false
                                  << shortTime(9, 0) + u" – "_s + shortTime(11, 30);
        QTest::newRow("next day") << english << utc(5, 8) << utc(6, 10, 30) << false
                                  << shortTime(9, 0) + u" – 1/6/2026 "_s + shortTime(11, 30);
        // 23:30 to 00:30 local: the same UTC day, but two calendar days where the event happens.
        QTest::newRow("crosses midnight in the calendar's zone")
            << english << utc(5, 22, 30) << utc(5, 23, 30) << false << shortTime(23, 30) + u" – 1/6/2026 "_s + shortTime(0, 30);
        QTest::newRow("end equals start") << english << utc(5, 8) << utc(5, 8) << false << shortTime(9, 0);
        QTest::newRow("end before start") << english << utc(5, 8) << utc(4, 8) << false << shortTime(9, 0);
        QTest::newRow("no end") << english << utc(5, 8) << QDateTime() << false << shortTime(9, 0);
        QTest::newRow("German same day") << german << utc(5, 8) << utc(5, 10, 30) << false << u"09:00 – 11:30"_s;
        QTest::newRow("German next day") << german << utc(5, 8) << utc(6, 10, 30) << false
                                         << u"09:00 – 06.01.2026 11:30"_s;
        QTest::newRow("German across the year's end")
            << german << QDateTime(QDate(2026, 12, 31), QTime(14, 0), Qt::UTC)
            << QDateTime(QDate(2027, 1, 1), QTime(14, 0), Qt::UTC) << false << u"15:00 – 01.01.2027 15:00"_s;
    }
    void timeText()
    {
        QFETCH(QLocale, locale);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, allDay);
        QFETCH(QString, expected);
        Clock::Override clock(utc(1, 12), QTimeZone("Europe/Paris"));
        const CalendarEvent e = makeEvent(start, end.isValid() ? std::optional(end) : std::nullopt, allDay);
        QCOMPARE(e.timeText(locale), expected);
    }

    void newEventStartsNow()
    {
        Clock::Override clock(utc(3, 9));
        const CalendarEvent e;
        QCOMPARE(e.startDate, utc(3, 9));
        QVERIFY(!e.endDate);
        QVERIFY(!e.id.isNull());
    }

    void writingAndRoundTrip()
    {
        const CalendarEvent open = makeEvent(utc(5, 8), std::nullopt);
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(open)),
            QStringList(
                {u"id"_s, u"vesselID"_s, u"title"_s, u"startDate"_s, u"isAllDay"_s, u"location"_s, u"notes"_s}));
        QCOMPARE(JsonTest::roundTrip(open).value(), open);

        const CalendarEvent closed = makeEvent(utc(5, 8), utc(5, 9));
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(closed)).at(4), u"endDate"_s);
        QCOMPARE(JsonTest::roundTrip(closed).value(), closed);
        QCOMPARE(JsonTest::roundTrip(closed, JsonCoding::cloud()).value(), closed);
    }

    void strictReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: the key is removed
        QTest::addColumn<bool>("reads");

        QTest::newRow("end null") << u"endDate"_s << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("end missing") << u"endDate"_s << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("end as text") << u"endDate"_s << QJsonValue(u"tomorrow"_s) << false;
        QTest::newRow("location missing") << u"location"_s << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("notes missing") << u"notes"_s << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("title null") << u"title"_s << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("start missing") << u"startDate"_s << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("all-day as number") << u"isAllDay"_s << QJsonValue(1) << false;
        QTest::newRow("vessel not a UUID") << u"vesselID"_s << QJsonValue(u"boat"_s) << false;
        QTest::newRow("unknown key ignored") << u"colour"_s << QJsonValue(u"red"_s) << true;
    }
    void strictReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, reads);
        QJsonObject o = JsonTest::encodeObject(makeEvent(utc(5, 8), utc(5, 9)));
        o = JsonTest::replaced(o, key, replacement);
        const auto read = JsonTest::decode<CalendarEvent>(o);
        QCOMPARE(read.ok(), reads);
        if (!reads)
            QCOMPARE(read.error().key, key);
        else if (key == u"endDate")
            QVERIFY(!read->endDate);
    }

    void oneBadEventFailsItsArray()
    {
        const QByteArray good = JsonTest::encode(makeEvent(utc(5, 8), std::nullopt));
        QVERIFY(decodeJSONArray<CalendarEvent>("[" + good + "]").ok());
        QVERIFY(!decodeJSONArray<CalendarEvent>("[" + good + ",{}]").ok());
    }

    void equalityAndHash()
    {
        const CalendarEvent a = makeEvent(utc(5, 8), utc(5, 9));
        CalendarEvent b = a;
        QCOMPARE(qHash(a), qHash(b));
        b.notes = u"other"_s;
        QVERIFY(a != b);
        b = a;
        b.endDate.reset();
        QVERIFY(a != b);
    }
};

QTEST_GUILESS_MAIN(TestCalendarEvent)
#include "tst_calendar_event.moc"
