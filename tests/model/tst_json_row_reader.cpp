#include "model/CachedRowReading.h"
#include "model/Clock.h"
#include "model/JsonRowReader.h"
#include "model/MaintenanceTask.h"
#include "model/ServiceLog.h"
#include "model/ShipsLogEntry.h"

#include "JsonTestSupport.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The row reader reads a record of the local copy straight from its text. It may decline a row,
// but whatever it reads must be exactly what the general path (QJsonDocument and fromJSON) gives
// for the same text: these tests hold it to that over written rows, edited values and damaged
// text.

namespace {

MaintenanceTask sampleTask()
{
    MaintenanceTask t;
    t.vesselID = QUuid::createUuid();
    t.title = u"Service watermaker — membranes \"A\" & B"_s;
    t.notes = u"Checked belts.\nSlight glazing\ton the alternator belt 🛠️ / order a spare\\"_s;
    t.category = TaskCategory::waterMaker;
    t.triggerType = TriggerType::both;
    t.dueDate = QDateTime::fromMSecsSinceEpoch(1'760'000'000'250, Qt::UTC);
    t.recurringDays = 90;
    t.dueAtEngineHours = 1500.5;
    t.recurringEngineHours = 250;
    t.priority = TaskPriority::high;
    t.snoozedUntil = QDateTime::fromSecsSinceEpoch(1'760'100'000, Qt::UTC);
    t.isCompleted = true;
    t.photoData = {QByteArray("\x01\x02photo", 7)};
    t.photoPaths = {u"photos/a.jpg"_s, u"photos/ü.jpg"_s};
    return t;
}

ServiceLog sampleLog()
{
    ServiceLog s;
    s.taskID = QUuid::createUuid();
    s.vesselID = QUuid::createUuid();
    s.equipmentID = QUuid::createUuid();
    s.taskTitle = u"Replace raw-water impeller"_s;
    s.category = TaskCategory::engine;
    s.kind = TaskKind::warranty;
    s.completedDate = QDateTime::fromMSecsSinceEpoch(1'700'000'000'125, Qt::UTC);
    s.engineHoursAtService = 4321.25;
    s.technicianNotes = u"Two cracked vanes.\r\nStrainer cleaned — ok\u0001"_s;
    s.cost = 180;
    s.completedBy = u"Chief engineer Åsa"_s;
    PartUsage part;
    part.name = u"Impeller"_s;
    part.quantity = 2;
    part.partNumber = u"JAB-09-1027B"_s;
    part.cost = 18.5;
    s.partsUsed = {part};
    return s;
}

ShipsLogEntry sampleEntry()
{
    ShipsLogEntry e;
    e.vesselID = QUuid::createUuid();
    e.date = QDateTime::fromMSecsSinceEpoch(1'750'000'000'500, Qt::UTC);
    e.engineHours = 12.5;
    e.hoursUnderway = 6;
    e.departurePort = u"Palma"_s;
    e.arrivalPort = u"Mahón"_s;
    e.distanceNM = 112.3;
    e.windSpeedKnots = 14;
    e.windDirection = u"NNE"_s;
    e.seaState = SeaState::moderate;
    e.weather = WeatherCondition::overcast;
    e.crewCount = 4;
    e.notes = u"Swell from the north"_s;
    e.skipper = u"Ines"_s;
    GuestManifestEntry guest;
    guest.name = u"Ana"_s;
    e.guests = {guest};
    TripLogEntry trip;
    trip.timestamp = QDateTime::fromSecsSinceEpoch(1'750'000'100, Qt::UTC);
    trip.author = u"Ines"_s;
    trip.text = u"Reefed main"_s;
    e.tripLog = {trip};
    return e;
}

// Values put in place of each member in turn: every kind of JSON value, the edges of the number
// conversions, texts with escapes and texts that are nearly UUIDs or cases.
QList<QJsonValue> replacementValues()
{
    return {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null), true, false, 0, -0.0, 1.5, -3, 1e300,
        2147483648.0, 9007199254740993.0, u""_s, u"x"_s, u"é\n\"quoted\"\\"_s,
        u"00000000-0000-0000-0000-00000000000G"_s, u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s,
        u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s, u"6F9619FF8-B86-D011-B42D-00C04FC964FF"_s,
        u"6F9619FF-8B86-D011-B42D-00C04FC964F\u00e9"_s, u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_s, u"engine"_s,
        u"high"_s, u"calm"_s, u"cloudy"_s, u"AQI="_s, u"not base64!"_s, QJsonArray(), QJsonArray {u"a"_s, 1},
        QJsonArray {QJsonObject {{u"name"_s, u"Ana"_s}}}, QJsonObject(), QJsonObject {{u"id"_s, 1}}};
}

enum class Outcome { read, declined };

// Reads `text` both ways. The row reader's record, when it gives one, must be the general one.
// The general path draws a fresh id or takes the current time where a row has none: such rows
// are compared only where the general path itself gives the same record twice. One set of shared
// texts serves every row, as in a load.
template <typename T>
Outcome compare(const QByteArray &text, JsonRowTexts &texts, bool *ok)
{
    const std::optional<T> fast = readCachedRow(text, texts, std::type_identity<T>());
    if (!fast)
        return Outcome::declined;
    *ok = false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning().noquote() << "read a row the general parser rejects:" << text;
        return Outcome::read;
    }
    const Result<T> general = T::fromJSON(QJsonValue(document.object()));
    if (!general) {
        qWarning().noquote() << "read a row the general reader rejects (" << general.error().message() << "):" << text;
        return Outcome::read;
    }
    if (*fast != general.value() && T::fromJSON(QJsonValue(document.object())).value() == general.value()) {
        qWarning().noquote() << "read differently:" << text;
        return Outcome::read;
    }
    *ok = true;
    return Outcome::read;
}

template <typename T>
void checkRecord(const T &record)
{
    // The rows the store writes are all read the fast way.
    const QByteArray written = JsonTest::encode(record);
    JsonRowTexts shared;
    bool ok = true;
    QCOMPARE(compare<T>(written, shared, &ok), Outcome::read);
    QVERIFY(ok);
    QCOMPARE(readCachedRow(written, shared, std::type_identity<T>()).value(), record);

    // Each member replaced by each kind of value, or left out; plus laid-out text, an unknown
    // member and a member given twice.
    const QJsonObject object = JsonTest::encodeObject(record);
    QList<QByteArray> texts {QJsonDocument(object).toJson(QJsonDocument::Indented),
        QJsonDocument(JsonTest::replaced(object, u"somethingNew"_s, 1)).toJson(QJsonDocument::Compact),
        "{\"id\":null," + written.mid(1), "{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\"," + written.mid(1),
        "{\"i\\u0064\":null," + written.mid(1), written + " ", " \n" + written, written + "x", "[" + written + "]",
        "{}", "", "{\"a\":1,}", "{\"a\" 1}", "{\"a\":01}", "{\"a\":1.}", "{\"a\":.5}", "{\"a\":1e}", "{\"a\":-}",
        "{\"a\":tru}", "{\"a\":\"\\ud83d\\ude00\"}", "{\"a\":\"\\x\"}", "{\"a\":\"\xff\"}", "{\"a\":\"\xc0\xaf\"}",
        "{\"a\":\"\xed\xa0\x80\"}", "{\"a\":\"\xf4\x90\x80\x80\"}", "{\"a\":\"\t\"}", "{\"a\":1e999}"};
    for (auto it = object.begin(); it != object.end(); ++it) {
        for (const QJsonValue &value : replacementValues())
            texts.append(QJsonDocument(JsonTest::replaced(object, it.key(), value)).toJson(QJsonDocument::Compact));
    }
    // Damaged text: bytes dropped, changed or put in at random places.
    QRandomGenerator random(20);
    const QByteArray palette = "{}[]\":,\\ 0123456789.eE+-ntfuAF\x01\xc3\xa9\xff";
    for (int i = 0; i < 3000; ++i) {
        QByteArray damaged = written;
        for (int edits = 1 + random.bounded(3); edits > 0 && !damaged.isEmpty(); --edits) {
            const qsizetype at = random.bounded(damaged.size());
            const char byte = palette[random.bounded(palette.size())];
            switch (random.bounded(3)) {
            case 0: damaged.remove(at, 1); break;
            case 1: damaged[at] = byte; break;
            default: damaged.insert(at, byte); break;
            }
        }
        texts.append(damaged);
    }
    int read = 0;
    for (const QByteArray &text : std::as_const(texts)) {
        bool same = true;
        if (compare<T>(text, shared, &same) == Outcome::read)
            ++read;
        QVERIFY2(same, text.constData());
    }
    // The edited values are mostly read here, not handed back.
    QVERIFY(read > int(object.size()) * 5);
}

} // namespace

class TestJsonRowReader : public QObject {
    Q_OBJECT

private slots:
    void readsAsTheGeneralPathDoes()
    {
        const Clock::Override clock(QDateTime::fromSecsSinceEpoch(1'760'000'000, Qt::UTC));
        checkRecord(sampleTask());
        checkRecord(MaintenanceTask());
        checkRecord(sampleLog());
        checkRecord(ServiceLog());
        checkRecord(sampleEntry());
        checkRecord(ShipsLogEntry());
    }

    void sharesRepeatedTexts()
    {
        MaintenanceTask first = sampleTask();
        MaintenanceTask second = sampleTask();
        second.notes = u"Other notes"_s;
        JsonRowTexts texts;
        const std::optional<MaintenanceTask> a
            = readCachedRow(JsonTest::encode(first), texts, std::type_identity<MaintenanceTask>());
        const std::optional<MaintenanceTask> b
            = readCachedRow(JsonTest::encode(second), texts, std::type_identity<MaintenanceTask>());
        QVERIFY(a && b);
        QCOMPARE(*a, first);
        QCOMPARE(*b, second);
        // One text in memory for the title both rows hold, with its escapes decoded once.
        QCOMPARE(a->title.constData(), b->title.constData());
        QCOMPARE_NE(a->notes.constData(), b->notes.constData());
    }

    // Long strings are scanned several bytes at a time: what ends or interrupts a plain run is
    // found wherever it lies.
    void findsSpecialBytesAnywhere()
    {
        for (const QByteArray &special : {QByteArray("\\n"), QByteArray("\\\""), QByteArray("\xc3\xa9"),
                 QByteArray("\x01"), QByteArray("\xff"), QByteArray("\"")}) {
            for (int at = 0; at < 24; ++at) {
                const QByteArray content = QByteArray(at, 'a') + special + QByteArray(20, 'b');
                const QByteArray json = "{\"a\":\"" + content + "\"}";
                JsonRow row;
                const bool read = row.parse(json);
                QJsonParseError error;
                const QJsonDocument general = QJsonDocument::fromJson(json, &error);
                if (!read)
                    continue; // left to the general path
                QVERIFY2(error.error == QJsonParseError::NoError, json.constData());
                QCOMPARE(JsonRow::string(*row.find("a"_L1)), general.object().value("a"_L1).toString());
            }
        }
        // Bytes the scanner must refuse, wherever they are.
        for (const QByteArray &bad : {QByteArray("\x01"), QByteArray("\xff"), QByteArray("\"")}) {
            for (int at = 0; at < 24; ++at) {
                JsonRow row;
                QVERIFY(!row.parse("{\"a\":\"" + QByteArray(at, 'a') + bad + QByteArray(20, 'b') + "\"}"));
            }
        }
    }

    void decodesEscapes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray("{\"a\":\"\"}") << QString();
        QTest::newRow("plain") << QByteArray("{\"a\":\"abc\"}") << u"abc"_s;
        QTest::newRow("UTF-8") << QByteArray("{\"a\":\"\xc3\xa5\xe2\x80\x94\xf0\x9f\x9b\xa0\"}") << u"å—🛠"_s;
        QTest::newRow("escapes") << QByteArray("{\"a\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"}") << u"\"\\/\b\f\n\r\t"_s;
        QTest::newRow("unicode escapes") << QByteArray("{\"a\":\"x\\u00e9y\\u2014\\u0000\"}")
                                         << QString(u"xéy—\0"_s.data(), 5);
    }
    void decodesEscapes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        JsonRow row;
        QVERIFY(row.parse(json));
        const JsonRow::Value *value = row.find("a"_L1);
        QVERIFY(value);
        const QString read = JsonRow::string(*value);
        QCOMPARE(read, text);
        // Null or only empty, as the general parser gives it.
        QCOMPARE(read.isNull(), QJsonDocument::fromJson(json).object().value("a"_L1).toString().isNull());
        QCOMPARE(row.find("b"_L1), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestJsonRowReader)
#include "tst_json_row_reader.moc"
