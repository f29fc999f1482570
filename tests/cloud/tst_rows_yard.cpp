// Yard period, work order, punch list and yard log rows.

#include "cloud/rows/SBPunchListItemRow.h"
#include "cloud/rows/SBWorkOrderRow.h"
#include "cloud/rows/SBYardLogEntryRow.h"
#include "cloud/rows/SBYardPeriodRow.h"
#include "model/Clock.h"
#include "tst_rows_support.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);
const QDateTime earlier(QDate(2025, 11, 2), QTime(8, 30, 0), Qt::UTC);
const QDateTime later(QDate(2026, 1, 15), QTime(17, 0, 0), Qt::UTC);
const QUuid vessel(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s);
// Links the sample order, punch list item and log entry to the sample period. It is given in lower
// case here, while the rows are expected to carry it in upper case.
const QUuid periodId(u"0c5a8bde-4b8f-4a44-9d55-2f3e6b0a1c77"_s);

// The child lists stay empty, because a period's row does not bring its children along;
// attachYardChildren adds them after everything has been read.
YardPeriod samplePeriod()
{
    YardPeriod p;
    p.id = periodId;
    p.vesselID = vessel;
    p.name = u"Winter refit"_s;
    p.yardName = u"STP"_s;
    p.location = u"Palma"_s;
    p.status = YardPeriodStatus::inYard;
    p.startDate = earlier;
    p.endDate = later;
    p.estimatedCost = 250000;
    p.actualCost = 261000.5;
    p.currency = u"EUR"_s;
    p.notes = u"n"_s;
    p.updatedAt = now;
    return p;
}

// The actual cost and completion date are left empty so that the round trip covers absent
// optionals next to filled ones such as the quoted cost. emptyPathListsAreSent also relies on the
// missing actual cost.
WorkOrder sampleOrder()
{
    WorkOrder o(vessel, periodId);
    o.id = QUuid(u"11111111-2222-4333-8444-555555555555"_s);
    o.title = u"Antifouling"_s;
    o.trade = WorkOrderTrade::paint;
    o.contractor = u"Paint Co"_s;
    o.description = u"two coats"_s;
    o.status = WorkOrderStatus::inProgress;
    o.priority = WorkOrderPriority::high;
    o.quotedCost = 12000;
    o.actualCost = std::nullopt;
    o.startDate = earlier;
    o.completionDate = std::nullopt;
    // Two photos against one document, so the lists cannot be swapped without a comparison
    // failing.
    o.photoPaths = {u"p1.jpg"_s, u"p2.jpg"_s};
    o.documentPaths = {u"quote.pdf"_s};
    o.notes = u"n"_s;
    o.updatedAt = now;
    return o;
}

// A resolved item with date and notes, and one photo. The document paths are not set, so the round
// trip covers a filled and an untouched list together.
PunchListItem sampleItem()
{
    PunchListItem i;
    i.id = QUuid(u"21111111-2222-4333-8444-555555555555"_s);
    i.vesselID = vessel;
    i.yardPeriodID = periodId;
    i.title = u"Scratch on hull"_s;
    i.description = u"port quarter"_s;
    i.assignedTo = u"Paint Co"_s;
    i.trade = WorkOrderTrade::hull;
    i.priority = PunchListPriority::critical;
    i.isResolved = true;
    i.resolvedDate = later;
    i.resolvedNotes = u"filled"_s;
    i.photoPaths = {u"s.jpg"_s};
    i.updatedAt = now;
    return i;
}

YardLogEntry sampleEntry()
{
    YardLogEntry e;
    e.id = QUuid(u"31111111-2222-4333-8444-555555555555"_s);
    e.vesselID = vessel;
    e.yardPeriodID = periodId;
    e.timestamp = earlier;
    // The author column is required, as requiredColumns shows, so the round trip with this entry
    // also proves that an empty text counts as present.
    e.author = QString();
    e.category = YardLogCategory::milestone;
    e.title = u"Hauled out"_s;
    e.notes = u"n"_s;
    e.updatedAt = now;
    return e;
}
} // namespace

class TestRowsYard : public QObject {
    Q_OBJECT

private slots:
    void columns()
    {
        Clock::Override clock(now);
        // Optional members are cleared before the check, so the column table is held against rows
        // with empty columns. The stored rows are edited, not the records, because an empty path
        // list in a record would still be sent as "[]".
        auto period = toRow(samplePeriod(), u"u"_s, u"a"_s).value();
        period.startDate.reset();
        period.endDate.reset();
        period.estimatedCost.reset();
        period.actualCost.reset();
        RowTest::checkColumnTable(period);
        auto order = toRow(sampleOrder(), u"u"_s, u"a"_s).value();
        order.quotedCost.reset();
        order.startDate.reset();
        // The order's photo paths are not cleared along with these: that column is required for
        // work orders, while for punch list items both path columns may be null.
        order.documentPathsJson.reset();
        RowTest::checkColumnTable(order);
        auto item = toRow(sampleItem(), u"u"_s, u"a"_s).value();
        item.resolvedDate.reset();
        item.photoPathsJson.reset();
        item.documentPathsJson.reset();
        RowTest::checkColumnTable(item);
        RowTest::checkColumnTable(toRow(sampleEntry(), u"u"_s, u"a"_s).value());
    }

    // The records carry the time of the pull as updatedAt, whatever the row says; everything else
    // survives the trip.
    void roundTrip()
    {
        Clock::Override clock(now);
        const auto periodRow = toRow(samplePeriod(), u"u"_s, u"a"_s);
        const auto orderRow = toRow(sampleOrder(), u"u"_s, u"a"_s);
        const auto itemRow = toRow(sampleItem(), u"u"_s, u"a"_s);
        const auto entryRow = toRow(sampleEntry(), u"u"_s, u"a"_s);
        // All four conversions are checked first, since value() below needs each of them to have
        // succeeded.
        QVERIFY(periodRow && orderRow && itemRow && entryRow);
        QCOMPARE(orderRow->yardPeriodId, u"0C5A8BDE-4B8F-4A44-9D55-2F3E6B0A1C77"_s);

        // The rows were made at 14:07:09 and are read at 15:07:09. Had fromRow copied a stamp from
        // the row, the records would show the earlier time and the comparisons would fail.
        clock.setNow(now.addSecs(3600));
        YardPeriod expectedPeriod = samplePeriod();
        expectedPeriod.updatedAt = now.addSecs(3600);
        QCOMPARE(fromRow(RowTest::throughJSON(periodRow.value())), expectedPeriod);
        WorkOrder expectedOrder = sampleOrder();
        expectedOrder.updatedAt = now.addSecs(3600);
        QCOMPARE(fromRow(RowTest::throughJSON(orderRow.value())), expectedOrder);
        PunchListItem expectedItem = sampleItem();
        expectedItem.updatedAt = now.addSecs(3600);
        QCOMPARE(fromRow(RowTest::throughJSON(itemRow.value())), expectedItem);
        YardLogEntry expectedEntry = sampleEntry();
        expectedEntry.updatedAt = now.addSecs(3600);
        QCOMPARE(fromRow(RowTest::throughJSON(entryRow.value())), expectedEntry);
    }

    // Each case puts one text into one column of a sample row. Matching is exact, letter case
    // included: "hvac" falls back to "General" while "HVAC" is kept. The fallbacks are Planning
    // for a period's status, Pending for an order's, Medium for priorities and General for trades
    // and log categories.
    void unknownTexts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("period status, case") << u"period"_s << u"status"_s << u"In yard"_s << u"Planning"_s;
        // "Complete" is neither the sample's status nor the fallback, so this can pass only if the
        // column's text was really read.
        QTest::newRow("period status, exact") << u"period"_s << u"status"_s << u"Complete"_s << u"Complete"_s;
        QTest::newRow("order trade") << u"order"_s << u"trade"_s << u"hvac"_s << u"General"_s;
        QTest::newRow("order status") << u"order"_s << u"status"_s << u"Done"_s << u"Pending"_s;
        QTest::newRow("order priority") << u"order"_s << u"priority"_s << u"urgent"_s << u"Medium"_s;
        QTest::newRow("order trade, exact") << u"order"_s << u"trade"_s << u"HVAC"_s << u"HVAC"_s;
        QTest::newRow("item trade") << u"item"_s << u"trade"_s << u"Carpentry"_s << u"General"_s;
        QTest::newRow("item priority") << u"item"_s << u"priority"_s << u"LOW"_s << u"Medium"_s;
        // The sample entry already is a milestone, so the expected "General" shows that the
        // misspelled column replaced it.
        QTest::newRow("log category, case") << u"entry"_s << u"category"_s << u"milestone"_s << u"General"_s;
        QTest::newRow("log category, exact") << u"entry"_s << u"category"_s << u"Milestone"_s << u"Milestone"_s;
    }
    void unknownTexts()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The columns map to different enum types. Comparing their raw texts lets one data table
        // serve all of them.
        QString got;
        if (table == u"period") {
            // pulledWith takes a sample, replaces the one column with the given text and hands
            // back what was read.
            got = rawValue(RowTest::pulledWith<SBYardPeriodRow>(samplePeriod(), column, text).status);
        } else if (table == u"order") {
            const WorkOrder w = RowTest::pulledWith<SBWorkOrderRow>(sampleOrder(), column, text);
            got = column == u"trade"  ? rawValue(w.trade)
                : column == u"status" ? rawValue(w.status)
                                      : rawValue(w.priority);
        } else if (table == u"item") {
            const PunchListItem i = RowTest::pulledWith<SBPunchListItemRow>(sampleItem(), column, text);
            got = column == u"trade" ? rawValue(i.trade) : rawValue(i.priority);
        } else {
            // Last branch, taken for any table name not listed above; in the data that is "entry".
            got = rawValue(RowTest::pulledWith<SBYardLogEntryRow>(sampleEntry(), column, text).category);
        }
        QCOMPARE(got, expected);
    }

    // Empty path lists are sent as "[]" so that removing the last attachment clears the column.
    void emptyPathListsAreSent()
    {
        WorkOrder o = sampleOrder();
        o.photoPaths.clear();
        o.documentPaths.clear();
        const QJsonObject order = RowTest::encodeObject(toRow(o, u"u"_s, u"a"_s).value());
        QCOMPARE(order.value(u"photo_paths_json"_s).toString(), u"[]"_s);
        QCOMPARE(order.value(u"document_paths_json"_s).toString(), u"[]"_s);
        // isNull() is true for an explicit null but not for a missing member, so this demands that
        // an absent cost is sent as null.
        QVERIFY(order.value(u"actual_cost"_s).isNull());

        PunchListItem i = sampleItem();
        i.photoPaths.clear();
        // Clearing the date does not make the item unresolved: the flag is still sent as true, and
        // just the date becomes null.
        i.resolvedDate.reset();
        const QJsonObject item = RowTest::encodeObject(toRow(i, u"u"_s, u"a"_s).value());
        QCOMPARE(item.value(u"photo_paths_json"_s).toString(), u"[]"_s);
        QCOMPARE(item.value(u"is_resolved"_s), QJsonValue(true));
        QVERIFY(item.value(u"resolved_date"_s).isNull());
        // The column holds a JSON array written as text, not an array inside the row object, so
        // the quotes around the path belong to the string.
        QCOMPARE(RowTest::encodeObject(toRow(sampleItem(), u"u"_s, u"a"_s).value()).value(u"photo_paths_json"_s),
            QJsonValue(u"[\"s.jpg\"]"_s));
    }

    // Pulled path columns: one bad element costs only itself; anything that is no array, none.
    void pulledPathColumns_data()
    {
        // A QJsonValue rather than a QString, so that the table can hold both the text "null",
        // which is a string in the column, and a column that is null itself.
        QTest::addColumn<QJsonValue>("column");
        QTest::addColumn<QStringList>("paths");
        // The number in the middle is skipped and the order of the rest is kept: a.jpg, 3, b.jpg
        // gives a.jpg, b.jpg.
        QTest::newRow("one element is a number")
            << QJsonValue(u"[\"a.jpg\",3,\"b.jpg\"]"_s) << QStringList {u"a.jpg"_s, u"b.jpg"_s};
        QTest::newRow("numbers only") << QJsonValue(u"[1,2]"_s) << QStringList();
        QTest::newRow("empty text") << QJsonValue(u""_s) << QStringList();
        QTest::newRow("JSON null text") << QJsonValue(u"null"_s) << QStringList();
        QTest::newRow("object") << QJsonValue(u"{\"a\":\"b\"}"_s) << QStringList();
        QTest::newRow("column null") << QJsonValue(QJsonValue::Null) << QStringList();
    }
    void pulledPathColumns()
    {
        QFETCH(QJsonValue, column);
        QFETCH(QStringList, paths);
        QJsonObject item = RowTest::encodeObject(toRow(sampleItem(), u"u"_s, u"a"_s).value());
        // Both path columns get the same value, so one expected list checks both.
        item.insert(u"photo_paths_json"_s, column);
        item.insert(u"document_paths_json"_s, column);
        const PunchListItem i = fromRow(RowTest::pulled<SBPunchListItemRow>(item));
        QCOMPARE(i.photoPaths, paths);
        QCOMPARE(i.documentPaths, paths);

        QJsonObject order = RowTest::encodeObject(toRow(sampleOrder(), u"u"_s, u"a"_s).value());
        order.insert(u"document_paths_json"_s, column);
        QCOMPARE(fromRow(RowTest::pulled<SBWorkOrderRow>(order)).documentPaths, paths);
        if (!column.isNull()) { // photo_paths_json is required
            order.insert(u"photo_paths_json"_s, column);
            QCOMPARE(fromRow(RowTest::pulled<SBWorkOrderRow>(order)).photoPaths, paths);
        }
    }

    // A required column fails the decoding in two ways: when it is absent, shown with the author,
    // and when it is null, shown with the order's photo paths.
    void requiredColumns()
    {
        QJsonObject entry = RowTest::encodeObject(toRow(sampleEntry(), u"u"_s, u"a"_s).value());
        entry.remove(u"author"_s);
        QVERIFY(!RowTest::decode<SBYardLogEntryRow>(entry));
        QJsonObject order = RowTest::encodeObject(toRow(sampleOrder(), u"u"_s, u"a"_s).value());
        order.insert(u"photo_paths_json"_s, QJsonValue::Null);
        QVERIFY(!RowTest::decode<SBWorkOrderRow>(order));
    }

    // Children attach by their period id, whatever its letter case; orphans and children of a
    // period whose id was no UUID are dropped.
    void attachingChildren()
    {
        QJsonObject periodObject = RowTest::encodeObject(toRow(samplePeriod(), u"u"_s, u"a"_s).value());
        // toRow writes ids in upper case. Lowering this one while the order rows keep theirs in
        // upper case gives parent and child different spellings of one UUID.
        periodObject.insert(u"id"_s, periodId.toString(QUuid::WithoutBraces).toLower());
        // A copy of the same period that differs only in its unusable id. It takes the second
        // place in the list and must end up with no children.
        QJsonObject broken = periodObject;
        broken.insert(u"id"_s, u"none"_s);
        QList<YardPeriod> periods {
            fromRow(RowTest::pulled<SBYardPeriodRow>(periodObject)), fromRow(RowTest::pulled<SBYardPeriodRow>(broken))};

        QJsonObject orderObject = RowTest::encodeObject(toRow(sampleOrder(), u"u"_s, u"a"_s).value());
        QCOMPARE(orderObject.value(u"yard_period_id"_s).toString(), u"0C5A8BDE-4B8F-4A44-9D55-2F3E6B0A1C77"_s);
        // This order keeps the sample's own id and changes the title alone. Both are still
        // expected in the period, so attaching goes by the period id and does not merge orders
        // that share an id.
        WorkOrder second = sampleOrder();
        second.title = u"Second"_s;
        WorkOrder orphan = sampleOrder();
        // A random period id that matches neither period in the list.
        orphan.yardPeriodID = QUuid::createUuid();
        // The orphan stands between the two matching orders. Three go in and two are expected at
        // indexes 0 and 1, so dropping one must leave the order of the others as it was.
        const QList<WorkOrder> orders {fromRow(RowTest::pulled<SBWorkOrderRow>(orderObject)),
            fromRow(RowTest::pulled<SBWorkOrderRow>(RowTest::encodeObject(toRow(orphan, u"u"_s, u"a"_s).value()))),
            fromRow(RowTest::pulled<SBWorkOrderRow>(RowTest::encodeObject(toRow(second, u"u"_s, u"a"_s).value())))};
        // Fills the children into the periods of the given list in place. The item and the entry
        // are passed as records, with no trip through a row.
        attachYardChildren(periods, orders, {sampleItem()}, {sampleEntry()});

        QCOMPARE(periods[0].workOrders.size(), 2);
        QCOMPARE(periods[0].workOrders[0].title, u"Antifouling"_s);
        QCOMPARE(periods[0].workOrders[1].title, u"Second"_s);
        QCOMPARE(periods[0].punchList.size(), 1);
        QCOMPARE(periods[0].logEntries.size(), 1);
        QVERIFY(periods[1].workOrders.isEmpty());
        QVERIFY(periods[1].punchList.isEmpty());
    }

    // Equality of rows includes updatedAt, so two conversions of an unchanged record are unequal
    // once the clock has moved. Anyone comparing rows to find real changes must level the stamps
    // first.
    void twoConversionsDifferOnlyInTheStamp()
    {
        Clock::Override clock(now);
        SBYardPeriodRow first = toRow(samplePeriod(), u"u"_s, u"a"_s).value();
        clock.setNow(now.addSecs(1));
        const SBYardPeriodRow second = toRow(samplePeriod(), u"u"_s, u"a"_s).value();
        QVERIFY(first != second);
        // With the stamp copied over the rows are equal, so nothing else in the conversion depends
        // on when it ran.
        first.updatedAt = second.updatedAt;
        QCOMPARE(first, second);

        WorkOrder a = sampleOrder();
        WorkOrder b = a;
        // Records behave the same way: one second of difference in updatedAt makes two otherwise
        // equal orders unequal.
        b.updatedAt = a.updatedAt.addSecs(1);
        QVERIFY(!(a == b));
    }

    void unwritableCostIsNotPushed()
    {
        YardPeriod p = samplePeriod();
        // An absent cost is fine and travels as null; a cost that is present but not a number
        // stops the conversion.
        p.estimatedCost = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!toRow(p, u"u"_s, u"a"_s));
        WorkOrder o = sampleOrder();
        // The quoted cost stays a valid 12000, so the error has to name actual_cost and not simply
        // the first cost.
        o.actualCost = std::numeric_limits<double>::infinity();
        const auto row = toRow(o, u"u"_s, u"a"_s);
        QVERIFY(!row);
        QVERIFY(row.error().message().contains(u"actual_cost"_s));
    }
};

QTEST_GUILESS_MAIN(TestRowsYard)
#include "tst_rows_yard.moc"
