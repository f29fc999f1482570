/*
 * Checks the conversion of a MaintenanceTask to its cloud row and back, with the weight on what
 * fromRow() does when a column is absent, unknown or malformed. Some fields fall back to a fixed
 * default, while the hour source and the photo bytes can also come from the local task passed as
 * the second argument. fullTask() is the common sample, and pulledRow() gives its row for tests
 * that then replace single columns. The round trip alone goes through JSON in both directions.
 */
#include "cloud/rows/SBTaskRow.h"

#include "model/Clock.h"
#include "tst_rows_support.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);

// Builds a new task at each call with the same ids and values, so tests may change their copy and
// still compare against a second call.
MaintenanceTask fullTask()
{
    MaintenanceTask t;
    t.id = QUuid(u"0f8fad5b-d9cb-469f-a165-70867728950e"_s);
    t.vesselID = QUuid(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s);
    t.title = u"Change impeller"_s;
    // The quotation marks have to be escaped in JSON and restored on reading.
    t.notes = u"Spare in the \"red\" box"_s;
    t.category = TaskCategory::generator;
    t.triggerType = TriggerType::both;
    t.hourSource = HourSource::generator2;
    t.dueDate = QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC);
    t.recurringDays = 180;
    t.dueAtEngineHours = 2500.5;
    t.recurringEngineHours = 250;
    t.priority = TaskPriority::high;
    // Differs from plannedMaintenance, the fallback for an absent kind, so a lost column cannot
    // pass as a correct one. The same goes for high priority against the fallback medium.
    t.kind = TaskKind::deficiencySquawk;
    t.snoozedUntil = QDateTime(QDate(2026, 3, 9), QTime(0, 0, 1), Qt::UTC);
    t.isCompleted = true;
    t.photoPaths = {u"a/1.jpg"_s, u"a/2.jpg"_s};
    return t;
}

// The row comes straight from toRow() and has not been through JSON. Its id is in upper case,
// which idsInEitherCase() relies on.
SBTaskRow pulledRow()
{
    return toRow(fullTask(), u"u"_s, u"a"_s).value();
}
} // namespace

class TestRowsTask : public QObject {
    Q_OBJECT

private slots:
    void columns()
    {
        // No field but updatedAt needs a value here: the helper wants required columns written as
        // something other than null, and an invalid QDateTime has no time text.
        SBTaskRow row;
        row.updatedAt = now;
        RowTest::checkColumnTable(row);
    }

    void roundTrip_data()
    {
        QTest::addColumn<MaintenanceTask>("task");
        QTest::newRow("every field set") << fullTask();
        MaintenanceTask dateOnly;
        dateOnly.title = u"Survey"_s;
        // Counted from `now`, this is 4 April 2026 at 14:07:09 UTC, again without a fraction of a
        // second.
        dateOnly.dueDate = now.addDays(30);
        QTest::newRow("due by date, no photos") << dateOnly;
        MaintenanceTask withBytes = fullTask();
        // The length is explicit because the data is binary. The escape \x89 ends before P, which
        // is no hex digit, so the array holds four bytes.
        withBytes.photoData = {QByteArray("\x89PNG", 4)};
        QTest::newRow("old inline photo bytes") << withBytes;
    }
    void roundTrip()
    {
        QFETCH(MaintenanceTask, task);
        Clock::Override clock(now);
        const auto row = toRow(task, u"user-1"_s, u"acct-1"_s);
        // QVERIFY leaves the slot on failure, so value() below is reached only with a converted
        // row.
        QVERIFY(row);
        const SBTaskRow back = RowTest::throughJSON(row.value());
        QCOMPARE(back, row.value());
        // Photo bytes have no column: kept from the local task, none without one.
        QCOMPARE(fromRow(back, &task), task);
        // Only the "old inline photo bytes" case has bytes to lose. In the others the list is
        // already empty and the clear changes nothing.
        MaintenanceTask withoutBytes = task;
        withoutBytes.photoData.clear();
        QCOMPARE(fromRow(back), withoutBytes);
    }

    // An unset field must stay in the object as null. If its key were left out, the cloud could
    // not tell a cleared due date from one that was not mentioned.
    void clearedValuesAreSent()
    {
        MaintenanceTask t = fullTask();
        t.dueDate.reset();
        t.dueAtEngineHours.reset();
        t.photoPaths.clear();
        const QJsonObject object = RowTest::encodeObject(toRow(t, u"u"_s, u"a"_s).value());
        QVERIFY(object.contains(u"due_date"_s) && object.value(u"due_date"_s).isNull());
        QVERIFY(object.contains(u"due_at_engine_hours"_s) && object.value(u"due_at_engine_hours"_s).isNull());
        // No photos left: an empty array, which clears the stored list.
        QCOMPARE(object.value(u"photo_paths_json"_s), QJsonValue(u"[]"_s));
        QCOMPARE(object.value(u"hour_source"_s), QJsonValue(u"Generator 2"_s));
        QCOMPARE(fullTask().photoPaths.size(), 2);
        // The counterpart with photos: two paths become one compact JSON text, without spaces, in
        // a single string column.
        QCOMPARE(RowTest::encodeObject(pulledRow()).value(u"photo_paths_json"_s),
            QJsonValue(u"[\"a/1.jpg\",\"a/2.jpg\"]"_s));
    }

    // One table serves four columns. `expected` is a raw text because the four enumerations are
    // different types, and rawValue() brings them to a common one.
    void enumerationFallbacks_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // raw text of the case read
        QTest::newRow("category exact") << u"category"_s << u"Bilge Systems"_s << u"Bilge Systems"_s;
        // Case matters: "engine" is not accepted as a category and reads as Other.
        QTest::newRow("category lower case") << u"category"_s << u"engine"_s << u"Other"_s;
        QTest::newRow("category empty") << u"category"_s << QString() << u"Other"_s;
        QTest::newRow("trigger unknown") << u"trigger"_s << u"hours"_s << u"date"_s;
        QTest::newRow("trigger exact") << u"trigger"_s << u"engineHours"_s << u"engineHours"_s;
        QTest::newRow("priority upper case") << u"priority"_s << u"HIGH"_s << u"medium"_s;
        QTest::newRow("priority exact") << u"priority"_s << u"low"_s << u"low"_s;
        QTest::newRow("kind squawk") << u"kind"_s << u"squawk"_s << u"squawk"_s;
        // The stored text for TaskKind::deficiencySquawk is "squawk". Its C++ name is unknown to
        // the reader and gives planned.
        QTest::newRow("kind case name") << u"kind"_s << u"deficiencySquawk"_s << u"planned"_s;
    }
    void enumerationFallbacks()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        SBTaskRow row = pulledRow();
        if (column == u"category"_s)
            row.category = text;
        else if (column == u"trigger"_s)
            row.triggerType = text;
        else if (column == u"priority"_s)
            row.priority = text;
        else
            row.kind = text;
        const MaintenanceTask t = fromRow(row);
        const QString read = column == u"category"_s ? rawValue(t.category)
            : column == u"trigger"_s                 ? rawValue(t.triggerType)
            : column == u"priority"_s                ? rawValue(t.priority)
                                                     : rawValue(t.kind);
        QCOMPARE(read, expected);
    }

    // An absent column gives the same defaults as an unknown text does in enumerationFallbacks().
    void absentPriorityAndKind()
    {
        SBTaskRow row = pulledRow();
        row.priority.reset();
        row.kind.reset();
        const MaintenanceTask t = fromRow(row);
        QCOMPARE(t.priority, TaskPriority::medium);
        QCOMPARE(t.kind, TaskKind::plannedMaintenance);
    }

    // The order of choice is a known text in the row, then the local task's meter, then the
    // engine. An unknown text counts as absent, so it does not overwrite the local choice.
    void hourSource_data()
    {
        QTest::addColumn<std::optional<QString>>("column");
        QTest::addColumn<bool>("hasLocal");
        QTest::addColumn<HourSource>("expected");
        using S = std::optional<QString>;
        QTest::newRow("row names a meter") << S(u"Hydraulic"_s) << true << HourSource::hydraulic;
        QTest::newRow("absent, local task kept") << S() << true << HourSource::generator1;
        QTest::newRow("absent, no local task") << S() << false << HourSource::engine;
        QTest::newRow("unknown meter, local kept") << S(u"Generator 3"_s) << true << HourSource::generator1;
        // The lower case text gives the engine, the same result as for an absent column without a
        // local task.
        QTest::newRow("unknown meter, no local task") << S(u"engine"_s) << false << HourSource::engine;
    }
    void hourSource()
    {
        QFETCH(std::optional<QString>, column);
        QFETCH(bool, hasLocal);
        QFETCH(HourSource, expected);
        SBTaskRow row = pulledRow();
        row.hourSource = column;
        MaintenanceTask local = fullTask();
        // generator1 differs both from generator2 in fullTask() and from the engine fallback, so
        // the result shows which source was used.
        local.hourSource = HourSource::generator1;
        QCOMPARE(fromRow(row, hasLocal ? &local : nullptr).hourSource, expected);
    }

    // Text that cannot be read as an array gives an empty list and leaves the rest of the task
    // readable.
    void photoPathsText_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QList<QString>>("paths");
        using S = std::optional<QString>;
        QTest::newRow("array") << S(u"[\"p/1.jpg\"]"_s) << QList<QString> {u"p/1.jpg"_s};
        QTest::newRow("absent") << S() << QList<QString>();
        QTest::newRow("not JSON") << S(u"p/1.jpg"_s) << QList<QString>();
        QTest::newRow("empty text") << S(u""_s) << QList<QString>();
        // One damaged element costs only itself.
        QTest::newRow("one element not a text") << S(u"[\"p/1.jpg\",7]"_s) << QList<QString> {u"p/1.jpg"_s};
    }
    void photoPathsText()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QList<QString>, paths);
        SBTaskRow row = pulledRow();
        // Replaces the two paths of fullTask(), so an empty result cannot be mistaken for the
        // sample's own list.
        row.photoPathsJson = text;
        QCOMPARE(fromRow(row).photoPaths, paths);
    }

    // QUuid compares by value, so the case of the text is lost on reading. toRow() then writes
    // upper case whatever the row held before, and row texts have to be compared with sameId()
    // instead of ==.
    void idsInEitherCase()
    {
        SBTaskRow row = pulledRow();
        row.id = row.id.toLower();
        const MaintenanceTask t = fromRow(row);
        QCOMPARE(t.id, fullTask().id);
        QCOMPARE(toRow(t, u"u"_s, u"a"_s)->id, u"0F8FAD5B-D9CB-469F-A165-70867728950E"_s);
        QVERIFY(RowCoding::sameId(row.id, pulledRow().id));
    }

    void unwritableNumberFailsTheConversion()
    {
        MaintenanceTask t = fullTask();
        // JSON cannot express NaN. One such reading fails the whole conversion, even though the
        // other fields are fine.
        t.recurringEngineHours = std::numeric_limits<double>::quiet_NaN();
        const auto row = toRow(t, u"u"_s, u"a"_s);
        QVERIFY(!row);
        QVERIFY(row.error().message().contains(u"recurring_engine_hours"_s));
    }
};

QTEST_GUILESS_MAIN(TestRowsTask)
#include "tst_rows_task.moc"
