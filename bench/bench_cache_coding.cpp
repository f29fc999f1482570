// Encoding and decoding of the two largest cached collections, maintenance tasks and service
// records, in the local cache form: one JSON text per record, as the store keeps its rows, and for
// comparison the same rows as CBOR and one JSON array of them all. Decoding a row parses its text and reads the record, as a
// load does; parsing alone is shown beside it. Reports records per second and megabytes per
// second; it never fails on time.

#include "model/JsonReader.h"
#include "model/JsonWriter.h"
#include "model/MaintenanceTask.h"
#include "model/ServiceLog.h"

#include <QCborValue>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int taskCount = 20'000;
constexpr int serviceCount = 100'000;
// Each form is encoded, decoded and, where parsing is timed, parsed this many times, and the
// smallest time of each step is reported.
constexpr int rounds = 3;

// The texts include a line feed, quotation marks and characters outside ASCII, so coding has to
// escape and restore them; the last entry is a null string, for records without notes. The makers
// draw an index with bounded(5), so that number must change along with the count of entries.
const QString sampleNotes[] = {
    u"Checked belts and hoses; slight glazing on the alternator belt, order a spare."_s,
    u"Raw-water impeller replaced. Old one had two cracked vanes.\nStrainer cleaned, no leaks at 1800 rpm."_s,
    u"Zincs at 60 % — replace at next haul-out."_s,
    u"Oil and filters changed, 18 l 15W-40. Sample sent to the lab (ref. \"OA-2291\")."_s,
    QString(),
};
const QString sampleTitles[] = {u"Change engine oil and filters"_s, u"Replace raw-water impeller"_s,
    u"Inspect anodes"_s, u"Service watermaker membranes"_s, u"Test bilge pump float switches"_s};
// Drawn with bounded(6) in makeServiceLogs, which must match the number of entries.
const QString sampleParts[] = {u"Oil filter"_s, u"Fuel filter element"_s, u"Impeller kit"_s, u"O-ring set"_s,
    u"Engine oil 15W-40 (litre)"_s, u"Zinc anode"_s};

// These ids come from createUuid and not from the seeded generator, so they differ from run to run
// while the drawn field values repeat.
QList<QUuid> makeIds(int n)
{
    QList<QUuid> ids;
    for (int i = 0; i < n; ++i)
        ids.append(QUuid::createUuid());
    return ids;
}

// Needs at least one vessel id, as an index into the list is drawn for each task. Every draw moves
// the generator on, so adding or removing one here also changes all later tasks and the service
// records made after them.
QList<MaintenanceTask> makeTasks(QRandomGenerator &rng, const QList<QUuid> &vessels)
{
    const QDateTime base(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC);
    const auto categories = allCases<TaskCategory>();
    QList<MaintenanceTask> tasks;
    tasks.reserve(taskCount);
    for (int i = 0; i < taskCount; ++i) {
        MaintenanceTask t;
        t.vesselID = vessels[rng.bounded(int(vessels.size()))];
        t.title = sampleTitles[rng.bounded(5)];
        t.notes = sampleNotes[rng.bounded(5)];
        t.category = categories[rng.bounded(int(categories.size()))];
        // The casts assume that the enumerators are numbered from zero without gaps: 0 to 2 for
        // the trigger, 0 to 5 for the hour source.
        t.triggerType = TriggerType(rng.bounded(3));
        t.hourSource = HourSource(rng.bounded(6));
        // The two tests are not exclusive. A date trigger gets only the date fields, an engine
        // hours trigger only the hour fields, and the remaining trigger value passes both tests
        // and gets all four.
        if (t.triggerType != TriggerType::engineHours) {
            // The offset is below 34,560,000 seconds, which fits an int and spreads the dates over
            // 400 days from the base.
            t.dueDate = base.addSecs(rng.bounded(400 * 86400));
            t.recurringDays = 30 * (1 + rng.bounded(12));
        }
        if (t.triggerType != TriggerType::date) {
            // Gives 500.5 to 5499.5, so the number always has a fractional part to write and read.
            t.dueAtEngineHours = 500 + rng.bounded(5000) + 0.5;
            t.recurringEngineHours = 250;
        }
        t.priority = TaskPriority(rng.bounded(3));
        t.kind = TaskKind(rng.bounded(3));
        if (rng.bounded(10) == 0)
            t.snoozedUntil = base.addDays(rng.bounded(30));
        t.isCompleted = rng.bounded(4) == 0;
        // The cache holds photos by path only.
        for (int p = rng.bounded(3); p > 0; --p)
            t.photoPaths.append(u"task_photos/%1/%2.jpg"_s.arg(JsonValues::uuidText(t.id)).arg(p));
        tasks.append(std::move(t));
    }
    return tasks;
}

// Tasks are drawn with repetition, about five records to a task, and title, category and kind are
// copied from the task. The vessel is drawn separately and need not be the one of the task.
// Neither list may be empty.
QList<ServiceLog> makeServiceLogs(
    QRandomGenerator &rng, const QList<QUuid> &vessels, const QList<MaintenanceTask> &tasks)
{
    const QDateTime base(QDate(2020, 1, 1), QTime(8, 0), Qt::UTC);
    QList<ServiceLog> logs;
    logs.reserve(serviceCount);
    for (int i = 0; i < serviceCount; ++i) {
        const MaintenanceTask &task = tasks[rng.bounded(int(tasks.size()))];
        ServiceLog s;
        s.taskID = task.id;
        s.vesselID = vessels[rng.bounded(int(vessels.size()))];
        if (rng.bounded(3) == 0)
            s.equipmentID = QUuid::createUuid();
        s.taskTitle = task.title;
        s.category = task.category;
        s.kind = task.kind;
        // The day count is widened to 64 bits before the multiplication: 1,999 days are
        // 172,713,600,000 ms, far beyond an int. The second draw adds a time within the day, down
        // to the millisecond.
        s.completedDate = base.addMSecs(qint64(rng.bounded(2000)) * 86'400'000 + rng.bounded(86'400'000));
        // Adds tenths of an hour, as in 1234 + 7 / 10.0 = 1234.7. Most such values have no exact
        // binary form, so they exercise the writing and reading of long fractions.
        s.engineHoursAtService = rng.bounded(10'000) + rng.bounded(10) / 10.0;
        s.technicianNotes = sampleNotes[rng.bounded(5)];
        if (rng.bounded(2) == 0)
            s.cost = 50 + rng.bounded(2000) + 0.25;
        s.completedBy = rng.bounded(4) == 0 ? QString() : u"Chief engineer"_s;
        for (int p = 1 + rng.bounded(4); p > 0; --p) {
            PartUsage part;
            part.name = sampleParts[rng.bounded(6)];
            part.quantity = 1 + rng.bounded(6);
            // Pads the number with zeros to five digits: 42 becomes PN-00042.
            part.partNumber = u"PN-%1"_s.arg(rng.bounded(100'000), 5, 10, QLatin1Char('0'));
            if (rng.bounded(5) != 0)
                part.cost = 2.5 + rng.bounded(300);
            s.partsUsed.append(std::move(part));
        }
        logs.append(std::move(s));
    }
    return logs;
}

// Times are in seconds and start at 1e300, above any measured time, so the first std::min always
// takes the measurement. A parse time still at 1e300 means that parsing was not measured.
struct Figures {
    double encode = 1e300;
    double decode = 1e300;
    double parse = 1e300;
    qsizetype bytes = 0;
};

// Both rates divide by the same best time: 100,000 records in 0.5 s give 200,000 records/s. The
// megabytes are those of the form itself, so a smaller form with equal times shows fewer MB/s;
// compare forms by records per second.
void print(const char *form, qsizetype records, const Figures &f)
{
    const double megabytes = double(f.bytes) / (1024.0 * 1024.0);
    std::printf("  %-9s %7.2f MB\n", form, megabytes);
    std::printf("    encode  %10.0f records/s  %8.1f MB/s  (%.3f s, best of %d)\n", double(records) / f.encode,
        megabytes / f.encode, f.encode, rounds);
    std::printf("    decode  %10.0f records/s  %8.1f MB/s  (%.3f s, best of %d)\n", double(records) / f.decode,
        megabytes / f.decode, f.decode, rounds);
    if (f.parse < 1e300)
        std::printf("    parse   %10.0f records/s  %8.1f MB/s  (%.3f s, best of %d; the parser alone)\n",
            double(records) / f.parse, megabytes / f.parse, f.parse, rounds);
}

// A row in the local cache form: the record's JSON text as it is written.
struct JsonRows {
    // The message texts live in the row type so that measureRows can report a failure in the words
    // of the form it measures.
    static constexpr const char *decodingFailed = "decoding failed";
    static constexpr const char *recordsDiffer = "decoded records differ from the originals";
    // The text is taken by value and returned, so the caller's moved array passes through without
    // a copy of its bytes.
    static QByteArray fromJson(QByteArray json) { return json; }
    // Text that does not parse yields an empty object here, so it is left to the record's own
    // reader to reject it.
    static QJsonValue read(const QByteArray &row) { return QJsonValue(QJsonDocument::fromJson(row).object()); }
    static bool parses(const QByteArray &row) { return QJsonDocument::fromJson(row).isObject(); }
};

// The binary form a row could take instead: its JSON form converted to one CBOR value, decoded
// through the same readers.
struct CborRows {
    static constexpr const char *decodingFailed = "CBOR decoding failed";
    static constexpr const char *recordsDiffer = "records decoded from CBOR differ from the originals";
    // The encode time of this form covers writing the JSON, parsing it again and converting it, so
    // it is always more work than the JSON rows and does not show what a direct CBOR writer would
    // take.
    static QByteArray fromJson(const QByteArray &json)
    {
        return QCborValue::fromJsonValue(QJsonDocument::fromJson(json).object()).toCbor();
    }
    static QJsonValue read(const QByteArray &row) { return QCborValue::fromCbor(row).toJsonValue(); }
    // Stops at the CBOR value, while read also converts it to a JSON value; the parse figure
    // therefore leaves that conversion out.
    static bool parses(const QByteArray &row) { return QCborValue::fromCbor(row).isMap(); }
};

// One row per record in the form `Rows`, each decoded on its own, as a load reads the local copy.
template <typename Rows, typename T>
std::optional<Figures> measureRows(const char *what, const QList<T> &records)
{
    Figures f;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        QList<QByteArray> rows;
        rows.reserve(records.size());
        for (const T &record : records) {
            std::optional<QByteArray> json = encodeJSON(record);
            // A failure at any step gives up the whole form with nullopt, so no figures come from
            // a partly coded list.
            if (!json) {
                std::printf("%s: encoding failed\n", what);
                return std::nullopt;
            }
            rows.append(Rows::fromJson(std::move(*json)));
        }
        f.encode = std::min(f.encode, double(timer.nsecsElapsed()) / 1e9);
        // Summed after the clock was read, so it costs the encode figure nothing, and reset each
        // round, or three rounds would report three times the size.
        f.bytes = 0;
        for (const QByteArray &row : std::as_const(rows))
            f.bytes += row.size();

        timer.restart();
        QList<T> decoded;
        decoded.reserve(rows.size());
        for (const QByteArray &row : std::as_const(rows)) {
            Result<T> record = T::fromJSON(Rows::read(row));
            if (!record) {
                std::printf("%s: %s: %s\n", what, Rows::decodingFailed, qPrintable(record.error().message()));
                return std::nullopt;
            }
            decoded.append(std::move(record).value());
        }
        f.decode = std::min(f.decode, double(timer.nsecsElapsed()) / 1e9);
        // The comparison follows the reading of the clock and is not timed. It needs the decoded
        // records in their original order, and one round is enough because every round codes the
        // same input.
        if (round == 0 && decoded != records) {
            std::printf("%s: %s\n", what, Rows::recordsDiffer);
            return std::nullopt;
        }

        timer.restart();
        // Counting the rows that parse puts each result to use and lets the total be checked
        // against the number of rows.
        qsizetype parsed = 0;
        for (const QByteArray &row : std::as_const(rows))
            parsed += Rows::parses(row);
        f.parse = std::min(f.parse, double(timer.nsecsElapsed()) / 1e9);
        if (parsed != rows.size())
            return std::nullopt;
    }
    return f;
}

// One JSON array of every record.
template <typename T>
std::optional<Figures> measureArray(const char *what, const QList<T> &records)
{
    // The parse time is left at its starting value here, so print omits that line for the array.
    Figures f;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const std::optional<QByteArray> encoded = encodeJSONArray(records);
        // The time is taken before the result is tested, so the error handling stays out of it.
        f.encode = std::min(f.encode, double(timer.nsecsElapsed()) / 1e9);
        if (!encoded) {
            std::printf("%s: encoding failed\n", what);
            return std::nullopt;
        }
        f.bytes = encoded->size();

        timer.restart();
        const Result<QList<T>> decoded = decodeJSONArray<T>(*encoded);
        f.decode = std::min(f.decode, double(timer.nsecsElapsed()) / 1e9);
        if (!decoded) {
            std::printf("%s: decoding failed: %s\n", what, qPrintable(decoded.error().message()));
            return std::nullopt;
        }
        if (round == 0 && decoded.value() != records) {
            std::printf("%s: decoded records differ from the originals\n", what);
            return std::nullopt;
        }
    }
    return f;
}

// All three forms are measured before any result is tested, so one run shows the failures of each.
// Figures are printed only when all three succeeded.
template <typename T>
bool measure(const char *what, const QList<T> &records)
{
    const std::optional<Figures> rows = measureRows<JsonRows>(what, records);
    const std::optional<Figures> cbor = measureRows<CborRows>(what, records);
    const std::optional<Figures> array = measureArray(what, records);
    if (!rows || !cbor || !array)
        return false;
    std::printf("%-16s %7lld records\n", what, static_cast<long long>(records.size()));
    print("rows", records.size(), *rows);
    print("CBOR rows", records.size(), *cbor);
    print("array", records.size(), *array);
    return true;
}

} // namespace

int main()
{
    // The fixed seed gives the same drawn values on every run, which keeps the figures comparable.
    QRandomGenerator rng(20251009);
    const QList<QUuid> vessels = makeIds(6);
    const QList<MaintenanceTask> tasks = makeTasks(rng, vessels);
    const QList<ServiceLog> logs = makeServiceLogs(rng, vessels, tasks);

    std::printf("Cache form coding: one text per record (the stored rows) and one array\n");
    // Service records are not measured if the tasks fail, as the second call is then skipped.
    const bool ok = measure("tasks", tasks) && measure("service records", logs);
    // Only a coding fault is an error; the figures are for reading.
    return ok ? 0 : 1;
}
