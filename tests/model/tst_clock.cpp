#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/WholeDayBoundary.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestClock : public QObject {
    Q_OBJECT
private slots:
    void wholeDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<qint64>("offsetSeconds");
        QTest::addColumn<int>("days");

        const QDateTime noon(QDate(2026, 6, 10), QTime(12, 0), Qt::UTC);
        QTest::newRow("same moment") << QByteArray("UTC") << noon << qint64(0) << 0;
        QTest::newRow("5 hours behind") << QByteArray("UTC") << noon << qint64(-5 * 3600) << 0;
        QTest::newRow("25 hours behind") << QByteArray("UTC") << noon << qint64(-25 * 3600) << -1;
        QTest::newRow("36 hours ahead") << QByteArray("UTC") << noon << qint64(36 * 3600) << 1;
        QTest::newRow("7 days 23 hours ahead") << QByteArray("UTC") << noon << qint64((7 * 24 + 23) * 3600) << 7;
        QTest::newRow("exactly 8 days") << QByteArray("UTC") << noon << qint64(8 * 86400) << 8;
        QTest::newRow("one second short of a day") << QByteArray("UTC") << noon << qint64(86399) << 0;
        QTest::newRow("a day and a second behind") << QByteArray("UTC") << noon << qint64(-86401) << -1;

        // Berlin springs forward on 29 March 2026 (02:00 -> 03:00): that calendar day has 23 hours.
        const QDateTime beforeSpring(QDate(2026, 3, 28), QTime(11, 0), Qt::UTC); // 12:00 local
        QTest::newRow("23 h over spring change is a day")
            << QByteArray("Europe/Berlin") << beforeSpring << qint64(23 * 3600) << 1;
        QTest::newRow("22 h over spring change is not")
            << QByteArray("Europe/Berlin") << beforeSpring << qint64(22 * 3600) << 0;
        // Berlin falls back on 25 October 2026: that day has 25 hours.
        const QDateTime beforeFall(QDate(2026, 10, 24), QTime(10, 0), Qt::UTC); // 12:00 local
        QTest::newRow("24 h over fall change is not a day")
            << QByteArray("Europe/Berlin") << beforeFall << qint64(24 * 3600) << 0;
        QTest::newRow("25 h over fall change is a day")
            << QByteArray("Europe/Berlin") << beforeFall << qint64(25 * 3600) << 1;
        QTest::newRow("millions of years ahead keeps its sign")
            << QByteArray("UTC") << noon << qint64(9'000'000'000'000'000) / 1000 << 1'000'000;
        QTest::newRow("backwards over fall change")
            << QByteArray("Europe/Berlin") << beforeFall.addSecs(25 * 3600) << qint64(-25 * 3600) << -1;
    }
    void wholeDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, from);
        QFETCH(qint64, offsetSeconds);
        QFETCH(int, days);
        const QTimeZone tz(zone);
        QVERIFY(tz.isValid());
        QCOMPARE(wholeDaysBetween(from, from.addSecs(offsetSeconds), tz), days);
    }

    // The boundary is where the count reaches each number of days, whatever the zone does there:
    // every moment on a half-hour grid around it, and the milliseconds either side of it, count
    // as wholeDaysBetween counts them.
    void boundaryAgreesWithTheCount_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("from");
        QTest::newRow("UTC") << QByteArray("UTC") << QDateTime(QDate(2026, 6, 10), QTime(12, 0), Qt::UTC);
        QTest::newRow("Berlin before spring") << QByteArray("Europe/Berlin")
                                              << QDateTime(QDate(2026, 3, 20), QTime(1, 30), Qt::UTC);
        QTest::newRow("Berlin after fall") << QByteArray("Europe/Berlin")
                                           << QDateTime(QDate(2026, 11, 2), QTime(0, 45), Qt::UTC);
        QTest::newRow("New York at a wall time the spring change skips")
            << QByteArray("America/New_York") << QDateTime(QDate(2026, 3, 1), QTime(7, 30), Qt::UTC);
    }
    void boundaryAgreesWithTheCount()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, from);
        const QTimeZone tz(zone);
        QVERIFY(tz.isValid());
        for (const int days : {-31, -30, -8, -2, -1, 0, 1, 2, 7, 8, 30, 31}) {
            const QDateTime boundary = wholeDaysBoundary(from, days, tz);
            QVERIFY2(wholeDaysBetween(from, boundary, tz) >= days, qPrintable(QString::number(days)));
            QVERIFY2(wholeDaysBetween(from, boundary.addMSecs(-1), tz) < days, qPrintable(QString::number(days)));
            for (qint64 step = -40 * 48; step <= 40 * 48; ++step) {
                const QDateTime to = from.addSecs(step * 1800);
                QCOMPARE(to >= boundary, wholeDaysBetween(from, to, tz) >= days);
            }
        }
    }

    void daysFromNowUsesTheInjectedClock()
    {
        const QDateTime now(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
        Clock::Override clock(now, QTimeZone("UTC"));
        QCOMPARE(Clock::now(), now);
        QCOMPARE(daysFromNow(now.addDays(3)), 3);
        QCOMPARE(daysFromNow(now.addSecs(-3600)), 0);
    }

    void mediumDate()
    {
        const QDateTime d(QDate(2026, 12, 16), QTime(23, 30), Qt::UTC);
        QCOMPARE(Formatting::mediumDate(d, QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone("UTC")),
            u"Dec 16, 2026"_s);
        // The date is the one seen in the calendar's zone.
        QCOMPARE(Formatting::mediumDate(d, QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone("Asia/Tokyo")),
            u"Dec 17, 2026"_s);
        QCOMPARE(Formatting::mediumDate(std::optional<QDateTime>()), u"—"_s);
    }

    void numbersIgnoreTheLocale_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("point") << u"12.75"_s << true << 12.75;
        QTest::newRow("spaces") << u"  3 "_s << true << 3.0;
        QTest::newRow("negative") << u"-0.5"_s << true << -0.5;
        QTest::newRow("comma decimal") << u"12,75"_s << false << 0.0;
        QTest::newRow("group separator") << u"1,250"_s << false << 0.0;
        QTest::newRow("empty") << QString() << false << 0.0;
        QTest::newRow("nan") << u"nan"_s << false << 0.0;
    }
    void numbersIgnoreTheLocale()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto parsed = Formatting::parseNumber(text);
        QCOMPARE(parsed.has_value(), valid);
        if (parsed)
            QCOMPARE(*parsed, value);
        QCOMPARE(Formatting::number(12.75), u"12.75"_s);
        QCOMPARE(Formatting::number(1250.0, 2), u"1250.00"_s);
        QLocale::setDefault(QLocale::c());
    }

    void csvQuoting()
    {
        QCOMPARE(Formatting::csvQuoted(u"He said \"hi\", then left"_s), u"\"He said \"\"hi\"\", then left\""_s);
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
