#include "features/service_history/HistoryExport.h"

#include "model/Clock.h"
#include "model/LocaleFormat.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
QDateTime fixedNow()
{
    return QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone(QByteArrayLiteral("UTC")));
}

PartUsage part(const QString &name, double quantity, std::optional<double> cost = std::nullopt)
{
    PartUsage p;
    p.name = name;
    p.quantity = quantity;
    p.cost = cost;
    return p;
}
} // namespace

class TestHistoryExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void partsAndCost_data()
    {
        QTest::addColumn<QList<PartUsage>>("parts");
        QTest::addColumn<std::optional<double>>("own");
        QTest::addColumn<QString>("partsText");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<double>("sortKey");
        QTest::newRow("none") << QList<PartUsage>() << std::optional<double>() << QString() << u"—"_s << -1.0;
        QTest::newRow("whole and fractional")
            << QList<PartUsage> {part(u"Filter"_s, 2, 10), part(u"Oil"_s, 1.5, 20)} << std::optional<double>(100.4)
            << u"Filter ×2; Oil ×1.5"_s << u"$150.40"_s << 150.4;
        QTest::newRow("zero total") << QList<PartUsage> {part(u"Rag"_s, 1)} << std::optional<double>(0) << u"Rag ×1"_s
                                    << u"—"_s << -1.0;
        QTest::newRow("negative") << QList<PartUsage>() << std::optional<double>(-5) << QString() << u"—"_s << -1.0;
    }

    void partsAndCost()
    {
        QFETCH(QList<PartUsage>, parts);
        QFETCH(std::optional<double>, own);
        QFETCH(QString, partsText);
        QFETCH(QString, cell);
        QFETCH(double, sortKey);
        ServiceLog log;
        log.partsUsed = parts;
        log.cost = own;
        QCOMPARE(HistoryExport::partsUsedText(log), partsText);
        QCOMPARE(HistoryExport::costCell(log), cell);
        QCOMPARE(log.sortableCost(), sortKey);
    }

    void equipmentLabels()
    {
        EquipmentItem pump;
        pump.component = u"Pump"_s;
        pump.model = u"X2"_s;
        EquipmentItem blank;
        const auto index = HistoryExport::indexEquipment({pump, blank});
        QCOMPARE(HistoryExport::equipmentLabel(pump.id, index), u"Pump — X2"_s);
        QCOMPARE(HistoryExport::equipmentLabel(blank.id, index), QString());
        QCOMPARE(HistoryExport::equipmentLabel(QUuid::createUuid(), index), u"—"_s);
        QCOMPARE(HistoryExport::equipmentLabel(std::nullopt, index), u"—"_s);
        QCOMPARE(HistoryExport::equipmentPickerLabel(pump), u"Pump"_s);
    }

    // The two CSV forms of the same records, byte for byte.
    void goldenCsv()
    {
        const Clock::Override clock(fixedNow(), QTimeZone(QByteArrayLiteral("UTC")));
        ServiceLog tricky;
        tricky.completedDate = fixedNow();
        tricky.taskTitle = u"=1+1 \"quoted\", / ../"_s;
        tricky.category = TaskCategory::engine;
        tricky.engineHoursAtService = 1234.56;
        tricky.cost = 12.4;
        tricky.partsUsed = {part(u"Filter"_s, 2), part(u"Oil"_s, 1.5)};
        tricky.completedBy = u"-Ann"_s;
        tricky.technicianNotes = u"line one\nline two"_s;
        ServiceLog plain;
        plain.completedDate = fixedNow().addDays(-1);
        plain.taskTitle = u"Raw water pump service"_s;
        plain.category = TaskCategory::engine;
        const QList<ServiceLog> logs {tricky, plain};

        const QString csv = HistoryExport::csv(logs, {});
        QCOMPARE(csv,
            u"Date,Task,Equipment,Category,Engine Hours,Cost,Parts Used,Completed By,Notes\n"
            "\"2026-06-01\",\"=1+1 \"\"quoted\"\", / ../\",\"—\",\"Engine\",\"1234.56\",\"12.40\","
            "\"Filter ×2; Oil ×1.5\",\"-Ann\",\"line one\nline two\"\n"
            "\"2026-05-31\",\"Raw water pump service\",\"—\",\"Engine\",\"0\",\"\",\"\",\"\",\"\""_s);

        const QString excel = HistoryExport::excelCsv(logs, {});
        QVERIFY(excel.startsWith(QChar(0xFEFF)));
        QVERIFY(!excel.endsWith(u'\n'));
        QVERIFY(excel.contains(u"\"Date\",\"Task\",\"Equipment\""_s));
        QVERIFY(excel.contains(u"\"'=1+1 \"\"quoted\"\", / ../\""_s));
        QVERIFY(excel.contains(u"\"'-Ann\""_s));
        QVERIFY(excel.toUtf8().startsWith("\xEF\xBB\xBF"));

        // A spreadsheet set to German splits at ";" and reads the figures with a decimal comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString german = HistoryExport::excelCsv(logs, {});
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY2(german.contains(u"\"Engine Hours\";\"Cost\""_s), qPrintable(german));
        QVERIFY2(german.contains(u"\"Engine\";\"1234,56\";\"12,40\";\"Filter ×2; Oil ×1.5\""_s), qPrintable(german));

        QCOMPARE(HistoryExport::csv({}, {}),
            u"Date,Task,Equipment,Category,Engine Hours,Cost,Parts Used,Completed By,Notes"_s);
        QCOMPARE(HistoryExport::pdfCells(tricky, {}).at(5), u"$12.40"_s);
        QVERIFY(HistoryExport::pdfSubtitle(1).endsWith(u"  ·  1 record"_s));
        QVERIFY(HistoryExport::pdfSubtitle(1200).endsWith(u"  ·  "_s + LocaleFormat::count(1200) + u" records"_s));
    }

    // Records share their days and the export formats each day once: every record still gets the
    // day it has in the export's time zone, not the day of another record or of UTC.
    void csvDatesAreLocalDays()
    {
        const Clock::Override clock(fixedNow(), QTimeZone(QByteArrayLiteral("America/New_York")));
        const QTimeZone utc(QByteArrayLiteral("UTC"));
        const QList<QDateTime> times {QDateTime(QDate(2026, 6, 1), QTime(3, 0), utc),
            QDateTime(QDate(2026, 6, 1), QTime(15, 0), utc), QDateTime(QDate(2026, 5, 31), QTime(12, 0), utc),
            QDateTime(QDate(2026, 6, 1), QTime(3, 30), utc), QDateTime(QDate(2026, 6, 2), QTime(3, 59), utc)};
        QList<ServiceLog> logs;
        for (const QDateTime &time : times) {
            ServiceLog log;
            log.completedDate = time;
            logs << log;
        }
        const QStringList expected {
            u"2026-05-31"_s, u"2026-06-01"_s, u"2026-05-31"_s, u"2026-05-31"_s, u"2026-06-01"_s};
        for (const QString &text : {HistoryExport::csv(logs, {}), HistoryExport::excelCsv(logs, {})}) {
            QStringList dates;
            const QStringList lines = text.split(u'\n').mid(1);
            for (const QString &line : lines)
                dates << line.mid(1, line.indexOf(u"\","_s) - 1);
            QCOMPARE(dates, expected);
        }
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("vessel");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u"Aurora"_s << u"Aurora Service History.csv"_s;
        QTest::newRow("none") << QString() << u"Vessel Service History.csv"_s;
        QTest::newRow("slashes, colon, dots") << u"../A/B:C\\D"_s << u"-A-B-C-D Service History.csv"_s;
        QTest::newRow("line break") << u"Sea\nWolf"_s << u"Sea-Wolf Service History.csv"_s;
    }

    void fileNames()
    {
        QFETCH(QString, vessel);
        QFETCH(QString, name);
        QCOMPARE(HistoryExport::proposedName(vessel, u".csv"_s), name);
    }
};

QTEST_GUILESS_MAIN(TestHistoryExport)
#include "tst_history_export.moc"
