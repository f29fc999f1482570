#include "features/service_history/HistoryFilters.h"

#include "model/Clock.h"

#include <QScopeGuard>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Noon UTC on 1 June 2026 (2024 was a leap year, so 365 days before a date in 2025 crosses it).
QDateTime fixedNow()
{
    return QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone(QByteArrayLiteral("UTC")));
}

ServiceLog logAt(const QDateTime &date, double hours = 0)
{
    ServiceLog log;
    log.completedDate = date;
    log.engineHoursAtService = hours;
    return log;
}
} // namespace

class TestHistoryFilters : public QObject {
    Q_OBJECT
private slots:
    // Each preset's edges: both ends inclusive, nothing after now.
    void presets_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("kept");
        const QDateTime now = fixedNow();
        const auto p = [](HistoryDatePreset preset) { return int(preset); };
        QTest::newRow("30 days: exactly 30 days back")
            << now << p(HistoryDatePreset::last30) << now.addDays(-30) << true;
        QTest::newRow("30 days: a second earlier")
            << now << p(HistoryDatePreset::last30) << now.addDays(-30).addSecs(-1) << false;
        QTest::newRow("30 days: after now") << now << p(HistoryDatePreset::last30) << now.addSecs(1) << false;
        QTest::newRow("30 days: exactly now") << now << p(HistoryDatePreset::last30) << now << true;
        QTest::newRow("90 days: 91 days back") << now << p(HistoryDatePreset::last90) << now.addDays(-91) << false;
        const QDateTime afterLeap(QDate(2025, 2, 1), QTime(12, 0), QTimeZone(QByteArrayLiteral("UTC")));
        // 365 days before 1 Feb 2025 is 2 Feb 2024, not 1 Feb: the leap day is inside.
        QTest::newRow("12 months over a leap day: 365 days")
            << afterLeap << p(HistoryDatePreset::last365) << afterLeap.addDays(-365) << true;
        QTest::newRow("12 months over a leap day: one year")
            << afterLeap << p(HistoryDatePreset::last365) << afterLeap.addYears(-1) << false;
        const QDateTime newYear(QDate(2026, 1, 1), QTime(12, 0), QTimeZone(QByteArrayLiteral("UTC")));
        QTest::newRow("year to date on 1 January: this morning")
            << newYear << p(HistoryDatePreset::ytd) << QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC) << true;
        QTest::newRow("year to date on 1 January: last evening")
            << newYear << p(HistoryDatePreset::ytd) << QDateTime(QDate(2025, 12, 31), QTime(23, 59), Qt::UTC) << false;
        QTest::newRow("all time: far future") << now << p(HistoryDatePreset::all) << now.addYears(50) << true;
    }

    void presets()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, preset);
        QFETCH(QDateTime, date);
        QFETCH(bool, kept);
        const Clock::Override clock(now, QTimeZone(QByteArrayLiteral("UTC")));
        HistoryFilters filters = HistoryFilters::initial(now);
        filters.datePreset = HistoryDatePreset(preset);
        QCOMPARE(HistoryFilterMatcher(filters).accepts(logAt(date)), kept);
    }

    // A custom range covers its days whole, in the user's zone, and a reversed pair is swapped.
    void customRange_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("kept");
        const QTimeZone zone(QByteArrayLiteral("Europe/Paris"));
        const QDateTime morning(QDate(2026, 5, 10), QTime(9, 0), zone);
        const QDateTime lateOnTo(QDate(2026, 5, 20), QTime(23, 30), zone);
        QTest::newRow("late on the To day") << morning << morning.addDays(10) << lateOnTo << true;
        QTest::newRow("early on the From day")
            << morning << morning.addDays(10) << QDateTime(QDate(2026, 5, 10), QTime(0, 5), zone) << true;
        QTest::newRow("the day after To")
            << morning << morning.addDays(10) << QDateTime(QDate(2026, 5, 21), QTime(0, 0), zone) << false;
        QTest::newRow("reversed") << morning.addDays(10) << morning << lateOnTo << true;
        QTest::newRow("one day") << morning << morning << QDateTime(QDate(2026, 5, 10), QTime(23, 59), zone) << true;
    }

    void customRange()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QDateTime, date);
        QFETCH(bool, kept);
        const Clock::Override clock(fixedNow(), QTimeZone(QByteArrayLiteral("Europe/Paris")));
        HistoryFilters filters = HistoryFilters::initial(fixedNow());
        filters.datePreset = HistoryDatePreset::custom;
        filters.customStart = from;
        filters.customEnd = to;
        QCOMPARE(HistoryFilterMatcher(filters).accepts(logAt(date)), kept);
    }

    // Hour bounds read as the user's locale writes numbers, then with a point; a text that reads as
    // no number leaves its bound open.
    void hourBounds_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<double>("hours");
        QTest::addColumn<bool>("kept");
        const auto row = [](const char *name, const QString &min, const QString &max, double hours, bool kept,
                             const char *locale = "en_US") {
            QTest::newRow(name) << QString::fromLatin1(locale) << min << max << hours << kept;
        };
        row("at the lower bound", u"100"_s, QString(), 100.0, true);
        row("below the lower bound", u"100"_s, QString(), 99.9, false);
        row("blanks around", u" 100 "_s, QString(), 99.0, false);
        row("German grouping and comma", u"1.240,5"_s, QString(), 1240.4, false, "de_DE");
        row("German bound met", u"1.240,5"_s, QString(), 1240.5, true, "de_DE");
        row("a point under German", u"1240.5"_s, QString(), 1240.4, false, "de_DE");
        row("English grouping", u"1,240.5"_s, QString(), 1240.4, false);
        row("a comma under English: open", u"1,5"_s, QString(), 0.0, true);
        row("letters: open", u"abc"_s, QString(), 5.0, true);
        row("infinity: open", u"inf"_s, QString(), 5.0, true);
        row("nan: open", u"nan"_s, QString(), 5.0, true);
        row("hex: open", u"0x10"_s, QString(), 5.0, true);
        row("exponent", u"1e2"_s, QString(), 99.0, false);
        row("at the upper bound", QString(), u"100"_s, 100.0, true);
        row("above the upper bound", QString(), u"100"_s, 100.5, false);
        row("min above max", u"500"_s, u"100"_s, 300.0, false);
    }

    void hourBounds()
    {
        QFETCH(QString, locale);
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(double, hours);
        QFETCH(bool, kept);
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        HistoryFilters filters = HistoryFilters::initial(fixedNow());
        filters.hoursMin = min;
        filters.hoursMax = max;
        QCOMPARE(HistoryFilterMatcher(filters).accepts(logAt(fixedNow(), hours)), kept);
    }

    void equipmentAndCategoryAndSearch()
    {
        const QUuid pump = QUuid::createUuid();
        ServiceLog linked = logAt(fixedNow());
        linked.equipmentID = pump;
        linked.category = TaskCategory::engine;
        linked.taskTitle = u"Oil change"_s;
        ServiceLog loose = logAt(fixedNow());
        loose.category = TaskCategory::electrical;
        loose.completedBy = u"Boiler room crew"_s;
        loose.technicianNotes = u"two  spaces"_s;

        HistoryFilters filters = HistoryFilters::initial(fixedNow());
        filters.equipmentID = HistoryFilters::unassignedEquipmentID();
        QVERIFY(!HistoryFilterMatcher(filters).accepts(linked));
        QVERIFY(HistoryFilterMatcher(filters).accepts(loose));
        filters.equipmentID = pump;
        QVERIFY(HistoryFilterMatcher(filters).accepts(linked));
        QVERIFY(!HistoryFilterMatcher(filters).accepts(loose));

        filters = HistoryFilters::initial(fixedNow());
        filters.category = TaskCategory::electrical;
        QVERIFY(!HistoryFilterMatcher(filters).accepts(linked));
        QVERIFY(HistoryFilterMatcher(filters).accepts(loose));

        filters = HistoryFilters::initial(fixedNow());
        filters.search = u"OIL"_s; // title "Oil change", and "Boiler" inside a longer word
        QVERIFY(HistoryFilterMatcher(filters).accepts(linked));
        QVERIFY(HistoryFilterMatcher(filters).accepts(loose));
        filters.search = u"  "_s; // kept exactly as typed
        QVERIFY(!HistoryFilterMatcher(filters).accepts(linked));
        QVERIFY(HistoryFilterMatcher(filters).accepts(loose));
        filters.search = rawValue(TaskCategory::engine).toLower(); // the category's name
        QVERIFY(HistoryFilterMatcher(filters).accepts(linked));
    }

    void activeAndUnapplied()
    {
        const HistoryFilters initial = HistoryFilters::initial(fixedNow());
        QVERIFY(!initial.isActive());
        HistoryFilters changed = initial;
        changed.customStart = changed.customStart.addDays(-1); // a custom day counts as a change...
        QVERIFY(changed != initial);
        QVERIFY(!changed.isActive()); // ...but narrows nothing while the preset is not custom
        changed = initial;
        changed.hoursMax = u"x"_s;
        QVERIFY(changed.isActive());
        QCOMPARE(initial.customStart.date(), QDate(2026, 3, 1));
    }
};

QTEST_GUILESS_MAIN(TestHistoryFilters)
#include "tst_history_filters.moc"
