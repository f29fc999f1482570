#include "app/widgets/ExportFilterSheet.h"
#include "model/Clock.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Preset = ExportFilterSheet::RangePreset;

namespace {

QDateTime local(int y, int m, int d, int h, int min, const QTimeZone &zone, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), zone);
}

struct Captured {
    int calls = 0;
    ExportDateRange range;
    std::optional<QString> category;
};

ExportFilterSheet::ExportCallback capture(Captured &c)
{
    return [&c](const ExportDateRange &r, const std::optional<QString> &cat) {
        ++c.calls;
        c.range = r;
        c.category = cat;
    };
}

} // namespace

class TestExportFilterSheet : public QObject {
    Q_OBJECT
private slots:
    void presets_data()
    {
        QTest::addColumn<QByteArray>("zoneId");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QDateTime>("start");

        const QTimeZone ny("America/New_York");
        const QTimeZone berlin("Europe/Berlin");
        QTest::newRow("last 30 days on 31 March") << QByteArray("America/New_York") << local(2026, 3, 31, 10, 15, ny)
                                                  << int(Preset::last30) << local(2026, 3, 1, 10, 15, ny);
        QTest::newRow("last 12 months on 29 February")
            << QByteArray("Europe/Berlin") << local(2024, 2, 29, 18, 40, berlin) << int(Preset::last12m)
            << local(2023, 2, 28, 18, 40, berlin);
        QTest::newRow("this year on 1 January") << QByteArray("Europe/Berlin") << local(2026, 1, 1, 0, 30, berlin)
                                                << int(Preset::thisYear) << local(2026, 1, 1, 0, 0, berlin);
        QTest::newRow("this year just before midnight on 31 December")
            << QByteArray("America/New_York") << local(2025, 12, 31, 23, 59, ny) << int(Preset::thisYear)
            << local(2025, 1, 1, 0, 0, ny);
        // 30 days back from April crosses the spring change: same wall-clock time, other offset.
        QTest::newRow("last 30 days across the daylight-saving change")
            << QByteArray("Europe/Berlin") << local(2026, 4, 10, 9, 0, berlin) << int(Preset::last30)
            << local(2026, 3, 11, 9, 0, berlin);
        QTest::newRow("last 90 days") << QByteArray("Europe/Berlin") << local(2026, 5, 31, 12, 0, berlin)
                                      << int(Preset::last90) << local(2026, 3, 2, 12, 0, berlin);
    }
    void presets()
    {
        QFETCH(QByteArray, zoneId);
        QFETCH(QDateTime, now);
        QFETCH(int, preset);
        QFETCH(QDateTime, start);
        const QTimeZone zone(zoneId);
        Clock::Override clock(now.toUTC(), zone);
        const ExportDateRange r = ExportFilterSheet::resolvedRange(Preset(preset), {}, {});
        QCOMPARE(r.start, start);
        QCOMPARE(r.start.toTimeZone(zone).time(), start.time()); // local time of day kept
        QCOMPARE(r.end, now);
    }

    void allTimeIsTheWholeCalendar()
    {
        const auto r = ExportFilterSheet::resolvedRange(Preset::allTime, {}, {});
        QCOMPARE(r.start, QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(r.end, QDateTime(QDate(4001, 1, 1), QTime(0, 0), Qt::UTC));
    }

    void customRangeCoversWholeDays_data()
    {
        QTest::addColumn<QDateTime>("pickedStart");
        QTest::addColumn<QDateTime>("pickedEnd");
        const QTimeZone berlin("Europe/Berlin");
        QTest::newRow("in order") << local(2026, 3, 2, 14, 0, berlin) << local(2026, 3, 29, 9, 30, berlin);
        QTest::newRow("reversed") << local(2026, 3, 29, 9, 30, berlin) << local(2026, 3, 2, 14, 0, berlin);
    }
    void customRangeCoversWholeDays()
    {
        QFETCH(QDateTime, pickedStart);
        QFETCH(QDateTime, pickedEnd);
        const QTimeZone berlin("Europe/Berlin");
        Clock::Override clock(local(2026, 4, 1, 12, 0, berlin).toUTC(), berlin);
        const auto r = ExportFilterSheet::resolvedRange(Preset::custom, pickedStart, pickedEnd);
        QCOMPARE(r.start, local(2026, 3, 2, 0, 0, berlin));
        // 29 March 2026 is the 23-hour day of the spring change; its last instant still counts.
        QCOMPARE(r.end, local(2026, 3, 29, 23, 59, berlin, 59, 999));
        const QDateTime lateOnLastDay = local(2026, 3, 29, 22, 45, berlin);
        QVERIFY(r.start <= lateOnLastDay && lateOnLastDay <= r.end);
        QVERIFY(local(2026, 3, 30, 0, 0, berlin) > r.end);
    }

    void presetRawTexts()
    {
        QCOMPARE(rawValue(Preset::last12m), u"Last 12 Months"_s);
        QCOMPARE(fromRawValue<Preset>(u"Custom Range"_s), Preset::custom);
        QVERIFY(!fromRawValue<Preset>(u"custom range"_s));
        QCOMPARE(caption(ExportFormat::excel), u"Excel-compatible CSV"_s);
    }

    void initialStateExportsEverything()
    {
        const QTimeZone berlin("Europe/Berlin");
        Clock::Override clock(local(2026, 3, 31, 10, 15, berlin).toUTC(), berlin);
        Captured got;
        ExportFilterSheet sheet(u"Service History"_s, ExportFormat::csv, true, {u"Engine"_s, u"Hull"_s}, capture(got));
        QCOMPARE(sheet.descriptionLine(), u"Exporting all records"_s);
        QCOMPARE(sheet.customStart(), local(2026, 2, 28, 10, 15, berlin)); // one month back, clamped
        sheet.performExport();
        QCOMPARE(got.calls, 1);
        QCOMPARE(got.range, ExportDateRange::allTime());
        QVERIFY(!got.category);
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
    }

    void categoryChoice_data()
    {
        QTest::addColumn<bool>("show");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("a category") << true << QStringList {u"Engine"_s, u"Hull"_s} << u"Hull"_s
                                    << std::optional<QString>(u"Hull"_s);
        QTest::newRow("a category named All")
            << true << QStringList {u"All"_s, u"Hull"_s} << u"All"_s << std::optional<QString>();
        QTest::newRow("section hidden") << false << QStringList {u"Engine"_s} << u"Engine"_s
                                        << std::optional<QString>();
        QTest::newRow("no categories") << true << QStringList {} << u"Engine"_s << std::optional<QString>();
    }
    void categoryChoice()
    {
        QFETCH(bool, show);
        QFETCH(QStringList, categories);
        QFETCH(QString, choice);
        QFETCH(std::optional<QString>, expected);
        Captured got;
        ExportFilterSheet sheet(u"Fuel Bunkering Log"_s, ExportFormat::pdf, show, categories, capture(got));
        sheet.setSelectedCategory(choice);
        sheet.performExport();
        QCOMPARE(got.category, expected);
    }

    void closingWithoutExportNeverCallsBack()
    {
        Captured got;
        ExportFilterSheet sheet(u"Ship's Log"_s, ExportFormat::pdf, false, {}, capture(got));
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QVERIFY(!sheet.isVisible());
        ExportFilterSheet again(u"Ship's Log"_s, ExportFormat::pdf, false, {}, capture(got));
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        for (auto *b : again.findChildren<QPushButton *>()) {
            if (b->text() == u"Cancel"_s)
                b->click();
        }
        QVERIFY(!again.isVisible());
        QCOMPARE(got.calls, 0);
    }

    void customDatesSurviveSwitchingPresets()
    {
        const QTimeZone berlin("Europe/Berlin");
        Clock::Override clock(local(2026, 4, 1, 12, 0, berlin).toUTC(), berlin);
        ExportFilterSheet sheet(u"Service History"_s, ExportFormat::csv, false, {}, {});
        sheet.setPreset(Preset::custom);
        sheet.setCustomRange(local(2026, 3, 5, 8, 0, berlin), local(2026, 3, 1, 8, 0, berlin));
        sheet.setPreset(Preset::last30);
        sheet.setPreset(Preset::custom);
        QCOMPARE(sheet.customStart(), local(2026, 3, 5, 8, 0, berlin));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(sheet.descriptionLine(), u"From Mar 1, 2026 to Mar 5, 2026"_s); // reversed pick swapped
    }
};

QTEST_MAIN(TestExportFilterSheet)
#include "tst_export_filter_sheet.moc"
