/*
 * Checks the conversion between ServiceLog and SBServiceLogRow in both directions, using one log
 * with everything filled in and one with only the basics. The used parts travel as a JSON text in
 * a single column, and most special cases concern it: it is read strictly, and one cost that
 * cannot be written fails the whole conversion. Other damaged columns fall back one at a time.
 */
#include "cloud/rows/SBServiceLogRow.h"

#include "model/Clock.h"
#include "tst_rows_support.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);

ServiceLog fullLog()
{
    ServiceLog log;
    log.id = QUuid(u"0f8fad5b-d9cb-469f-a165-70867728950e"_s);
    log.taskID = QUuid(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s);
    log.vesselID = QUuid(u"7c9e6679-7425-40de-944b-e07fc1f90ae7"_s);
    log.equipmentID = QUuid(u"f47ac10b-58cc-4372-a567-0e02b2c3d479"_s);
    log.taskTitle = u"Oil change"_s;
    log.category = TaskCategory::engine2;
    log.kind = TaskKind::warranty;
    log.completedDate = QDateTime(QDate(2026, 2, 1), QTime(9, 30), Qt::UTC);
    log.engineHoursAtService = 1234.5;
    log.technicianNotes = u"Filter was dark"_s;
    log.cost = 120.75;
    log.completedBy = u"R. Hale"_s;
    PartUsage filter;
    filter.name = u"Oil filter"_s;
    filter.quantity = 2;
    filter.partNumber = u"OF-11"_s;
    filter.cost = 14.5;
    // Has no cost, while the filter has one, so both forms of a part are covered. partsText and
    // unwritablePartCostFailsTheConversion rely on it being second.
    PartUsage oil;
    oil.name = u"Oil"_s;
    oil.quantity = 7.5;
    oil.partNumber = u"15W40"_s;
    log.partsUsed = {filter, oil};
    return log;
}

// Leaves cost, equipment, completedBy and the parts unset, which clearedValuesAreSent expects as
// three nulls and an empty list.
ServiceLog bareLog()
{
    ServiceLog log;
    log.taskID = QUuid::createUuid();
    log.vesselID = QUuid::createUuid();
    log.taskTitle = u"Check bilge"_s;
    log.completedDate = now;
    return log;
}
} // namespace

class TestRowsServiceLog : public QObject {
    Q_OBJECT

private slots:
    void columns()
    {
        SBServiceLogRow row;
        row.completedDate = now;
        row.updatedAt = now;
        RowTest::checkColumnTable(row);
    }

    void roundTrip_data()
    {
        QTest::addColumn<ServiceLog>("log");
        QTest::newRow("every field set") << fullLog();
        QTest::newRow("no cost, equipment, parts or name") << bareLog();
    }
    void roundTrip()
    {
        QFETCH(ServiceLog, log);
        Clock::Override clock(now);
        const auto row = toRow(log, u"user-1"_s, u"acct-1"_s);
        QVERIFY(row);
        const SBServiceLogRow back = RowTest::throughJSON(row.value());
        QCOMPARE(back, row.value());
        // No local record is passed and nothing is adjusted first, so the row alone must carry the
        // whole log.
        QCOMPARE(fromRow(back), log);
    }

    void clearedValuesAreSent()
    {
        const QJsonObject object = RowTest::encodeObject(toRow(bareLog(), u"u"_s, u"a"_s).value());
        for (const QString &column : {u"cost"_s, u"completed_by"_s, u"equipment_id"_s})
            QVERIFY2(object.contains(column) && object.value(column).isNull(), qPrintable(column));
        QCOMPARE(object.value(u"parts_used"_s), QJsonValue(u"[]"_s));
        // The bare log sets no kind, so this is the default, written as `planned` although the
        // enumerator is called plannedMaintenance.
        QCOMPARE(object.value(u"kind"_s), QJsonValue(u"planned"_s));
    }

    void partsText()
    {
        const auto row = toRow(fullLog(), u"u"_s, u"a"_s);
        const QJsonArray parts = QJsonDocument::fromJson(row->partsUsed->toUtf8()).array();
        QCOMPARE(parts.size(), 2);
        const QJsonObject first = parts.at(0).toObject();
        QCOMPARE(first.value(u"partNumber"_s), QJsonValue(u"OF-11"_s));
        // The part ids are not fixed in the sample, so the text is compared with its own
        // upper-case form.
        QCOMPARE(first.value(u"id"_s).toString(), first.value(u"id"_s).toString().toUpper());
        // A part without a unit cost has no "cost" member.
        QVERIFY(!parts.at(1).toObject().contains(u"cost"_s));
    }

    // The parts list is read whole or not at all.
    void strictPartsList_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        // Optional, so that a column without a value can be told apart from one holding empty
        // text. Both must give no parts.
        QTest::addColumn<int>("count");
        using S = std::optional<QString>;
        const QString good = u"{\"id\":\"F47AC10B-58CC-4372-A567-0E02B2C3D479\",\"name\":\"A\",\"quantity\":1,"
                             "\"partNumber\":\"P\"}"_s;
        const QString noQuantity
            = u"{\"id\":\"0F8FAD5B-D9CB-469F-A165-70867728950E\",\"name\":\"B\",\"partNumber\":\"Q\"}"_s;
        QTest::newRow("two good parts") << S(u"["_s + good + u","_s + good + u"]"_s) << 2;
        // Expects 0 and not 1: the good part is given up together with the one that lacks a
        // quantity, so a partial list cannot pass for the full one.
        QTest::newRow("one part without quantity") << S(u"["_s + good + u","_s + noQuantity + u"]"_s) << 0;
        QTest::newRow("not JSON") << S(u"parts"_s) << 0;
        QTest::newRow("empty text") << S(QString()) << 0;
        QTest::newRow("absent") << S() << 0;
    }
    void strictPartsList()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(int, count);
        SBServiceLogRow row = toRow(fullLog(), u"u"_s, u"a"_s).value();
        row.partsUsed = text;
        QCOMPARE(fromRow(row).partsUsed.size(), count);
    }

    void fallbacks()
    {
        // Starts from a log with category engine2, kind warranty and both ids set, so each result
        // below can only come from the fallback.
        SBServiceLogRow row = toRow(fullLog(), u"u"_s, u"a"_s).value();
        row.category = u"Engine 4"_s;
        row.kind = u"Warranty"_s;
        row.equipmentId = u"not-a-uuid"_s;
        row.taskId = u"not-a-uuid"_s;
        row.completedBy.reset();
        const ServiceLog log = fromRow(row);
        QCOMPARE(log.category, TaskCategory::other);
        QCOMPARE(log.kind, TaskKind::plannedMaintenance);
        QVERIFY(!log.equipmentID);
        // Equipment may be absent, so a bad id there reads as none. The task id gets a new value
        // instead, neither null nor the one from the sample.
        QVERIFY(!log.taskID.isNull());
        QVERIFY(log.taskID != fullLog().taskID);
        QCOMPARE(log.completedBy, QString());
    }

    void unwritablePartCostFailsTheConversion()
    {
        ServiceLog log = fullLog();
        // Only the second part is spoilt, yet no row results. The error names parts_used, the
        // column that holds the list, not the cost inside it.
        log.partsUsed[1].cost = std::numeric_limits<double>::infinity();
        const auto row = toRow(log, u"u"_s, u"a"_s);
        QVERIFY(!row);
        QCOMPARE(row.error().column, u"parts_used"_s);
    }
};

QTEST_GUILESS_MAIN(TestRowsServiceLog)
#include "tst_rows_servicelog.moc"
