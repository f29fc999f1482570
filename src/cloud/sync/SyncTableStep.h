#pragma once

// The common step of a record table, as templates: each table's step is made from these in one of
// the SyncSteps*.cpp files (split so that no translation unit instantiates every table).
//
// A step runs in five phases:
//  1. list the account's rows as id and `updated_at` only, in the table's order;
//  2. push the dirty records: a record with a base whose row is still on the server sends only the
//     columns it changed; one whose row was pulled once and is gone was deleted elsewhere (the
//     delete wins: the step names it and drops it); any other goes whole. Rows with the same
//     column set go many to a request; the server answers a row sent whole with its stamp (it
//     holds what was sent) and one sent in part with the row as stored;
//  3. delete on the server exactly the ids deleted here;
//  4. fetch the full rows that are new or whose stamp changed since this device last pulled them
//     (all rows at once when most are needed, as on a first run);
//  5. merge: unchanged rows keep the local record, fetched or returned rows replace clean records
//     and are merged field by field into dirty ones, rows gone from the server leave (unless the
//     record is new here or was just pushed), and the stamps of what was merged are kept. When the
//     server lists exactly the local records, in their order and with the stamps kept here, and
//     nothing was fetched, pushed or marked, the collection is left as it is.

#include "cloud/SupabaseClient.h"
#include "cloud/SyncLog.h"
#include "cloud/UserSentences.h"
#include "cloud/rows/RowCoding.h"
#include "cloud/sync/SyncErrors.h"
#include "cloud/sync/SyncListing.h"
#include "cloud/sync/SyncMerge.h"
#include "cloud/sync/SyncStepContext.h"
#include "cloud/sync/SyncSteps.h"
#include "cloud/sync/SyncStore.h"
#include "cloud/sync/WindowTurns.h"
#include "model/AwayWork.h"
#include "model/RowsById.h"
#include "model/SharedTexts.h"

#include <QFuture>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPromise>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

#include <QCoroFuture>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace SyncTable {

using AwayWork::DoneAway;

// The one thread the engine's work away from the window runs on. The heap gives each thread an
// arena of its own, and memory freed in an arena is reused by that arena alone: a run's listing and
// kept stamps, a hundred megabytes and more at fleet size, stayed with the process in the arena of
// the pool thread that made them while the next run, taken up by another of the pool's threads,
// took as much again. The engine's work is one piece at a time, so one thread costs it nothing.
QThreadPool &enginePool();

// Runs `work` on the engine's thread (AwayWork::runAway()).
template <typename Work>
auto runAway(Work work)
{
    return AwayWork::runAway(std::move(work), enginePool());
}

// Frees `value` on the engine's thread (AwayWork::releaseAway()). What a step held was made there,
// in that thread's arena: freed from another thread, each free waited on the arena's lock while the
// engine's next work took memory from the same arena.
template <typename T>
void releaseAway(T &&value)
{
    AwayWork::releaseAway(std::forward<T>(value), enginePool());
}

using namespace Qt::Literals::StringLiterals;

// How one record table differs from the others.
struct Spec {
    QString label; // the run's name for the step
    QString uploadLine; // printed before the pushes ("⬆️ syncTasks: uploading "); empty: none
    QString resultLine; // printed after the apply with the collection's size; empty: none
    QString order; // the pull order ("completed_date.desc"); empty: the server's
};

template <typename Record>
QString recordName(const Record &record)
{
    if constexpr (requires { record.planName; })
        return record.planName;
    else if constexpr (std::is_same_v<Record, CrewMember>) {
        const QString name = (record.firstName + u' ' + record.lastName).trimmed();
        return name.isEmpty() ? u"Unknown"_s : name;
    } else if constexpr (std::is_same_v<Record, GuestProfile>)
        return record.displayName();
    else if constexpr (requires { QString(record.title); }) {
        if (!record.title.trimmed().isEmpty())
            return record.title;
    }
    return SyncMerge::idText(record.id);
}

// A record's name as a sentence to the user quotes it; empty where it has none but its id.
template <typename Record>
QString shownName(const Record &record)
{
    const QString name = recordName(record);
    return name == SyncMerge::idText(record.id) ? QString() : name;
}

// What a step could not finish; reported once the step has applied what it pulled: each problem as
// the log keeps it, and as the user reads it.
struct Leftovers {
    QStringList problems;
    QStringList shown;
    void add(const QString &what, const QString &sentence)
    {
        problems.append(what);
        shown.append(sentence);
    }
    void throwIfAny() const
    {
        if (!problems.isEmpty())
            throw SyncStepError(problems.join(u"; "_s), shown);
    }
};

// A change the server refused for the member's rights. The step puts it back in its merge: an
// edited record takes the server's row again, a record new here leaves, a deleted one comes back.
struct Refusal {
    QUuid id;
    UserSentences::Undone kind;
    QString name; // of a record new here (the others are named as they come back)
};

// What the phases of one step hand on to each other.
struct State {
    QList<std::pair<QString, QString>> listing; // the server's (id, stamp) in its order
    // Each listed id read as a UUID where the server wrote it as this device writes ids (lower-case
    // hex); null where it did not. Read with the listing on the thread pool, so that finding the
    // local record of each listed id compares two UUIDs rather than a text with a UUID: at fleet
    // size that was most of the merge of a pull, on the window's thread.
    QList<QUuid> listedIds;
    QHash<QString, QString> known; // id -> stamp as this device last pulled the row
    // The places in `listing` whose stamp is not the one kept here (or is none), in order: found
    // where the listing was read, away from the window's thread when the stamps could be read there.
    QList<qsizetype> stale;
    QStringList unlisted; // ids with a kept stamp that the listing no longer holds
    QList<qsizetype> notHere; // the places in `listing` of ids with no local record, as phase 4 found them
    QHash<QString, QJsonObject> returned; // rows the server answered pushes with, by id
    // Of those, the rows pushed whole and answered with their id and stamp only: the server holds
    // them as sent. Bases of the ones edited again while their push was on the way, by id.
    QSet<QString> stampsOnly;
    QHash<QString, QByteArray> pushedBases;
    QSet<QString> pushed; // ids the server took during this step
    QSet<QString> goneOnServer; // dirty records whose row was deleted elsewhere
    // Phase 4 found the listing to be the local records in their order, with the stamps kept here.
    bool listingMatchesLocal = false;
    Leftovers left;
    // Pushes and deletions the server refused for the member's rights, and their ids.
    QList<Refusal> refusals;
    QSet<QString> refused;

    // The id at `place` of the listing as listedIds has it (null: read it from its text).
    QUuid listedId(qsizetype place) const
    {
        return listedIds.size() == listing.size() ? listedIds[place] : QUuid();
    }

    // Whether the server listed `id`. The set is made at the first question: a run that pushes
    // nothing and pulls no change asks none.
    bool isListed(const QString &id) const
    {
        if (!m_listed) {
            m_listed.emplace();
            m_listed->reserve(listing.size());
            for (const auto &entry : listing)
                m_listed->insert(entry.first);
        }
        return m_listed->contains(id);
    }

private:
    mutable std::optional<QSet<QString>> m_listed;
};

// ctx->check() for a step that holds `value`, a table's worth of rows: a step that stops there
// frees them on the pool.
template <typename T>
void checkOrRelease(const SyncSteps::Context &ctx, T &value)
{
    try {
        ctx->check();
    } catch (...) {
        releaseAway(std::move(value));
        throw;
    }
}

QString stampOf(const QJsonObject &row);
QString rowId(const QJsonObject &row);
// The listing reply as (id, stamp) pairs; throws CloudDecodingError for another shape.
QList<std::pair<QString, QString>> readListing(const QJsonValue &reply);
// Adds the rows of a select's reply to `rows`, by id (a later row of an id replaces the earlier);
// throws CloudDecodingError for a reply that is not an array.
void addFetchedRows(const QJsonValue &reply, QHash<QString, QJsonObject> *rows);
// The places in `listing` whose stamp is empty or not the one `known` keeps for the id.
QList<qsizetype> staleRows(const QList<std::pair<QString, QString>> &listing, const QHash<QString, QString> &known);
// The ids `known` keeps a stamp for that `listing` does not hold.
QStringList unlistedIDs(const QList<std::pair<QString, QString>> &listing, const QHash<QString, QString> &known);
// Both at once: staleRows() and unlistedIDs(), with no set of the listed ids made where every kept
// stamp is listed once (a run in which no row left the server). A listed id or stamp that `known`
// holds becomes its text there (the same characters, held once). What readListingText() gives with
// `compared`.
ListingAgainstStamps compareListing(QList<std::pair<QString, QString>> &listing, const QHash<QString, QString> &known);

// The rows of one answer by id, and how many it held.
struct FetchedObjects {
    QHash<QString, QJsonObject> objects;
    qsizetype count = 0;
};

// Phase 1: the server's ids and stamps, and the stamps this device kept.
QCoro::Task<> list(SyncStore &store, SupabaseClient &client, SyncSteps::Context ctx, QString table, QString account,
    QString order, State *state);

// Phase 3: deletes on the server exactly the ids recorded as deleted here, clearing each mark once
// the server has confirmed. A refused delete keeps its mark and is noted; the step goes on, and the
// mark keeps the pulled row out of the collection.
QCoro::Task<> pushDeletions(
    SupabaseClient &client, SyncStore &store, SyncSteps::Context ctx, QString table, State *state);

// One upsert request; its outcome as a value (a task cannot hand back an exception_ptr by throwing
// through a batch loop).
struct Sent {
    std::exception_ptr failure;
    QJsonValue rows;
};
QCoro::Task<Sent> sendRows(
    SupabaseClient &client, QByteArray body, QString table, QStringList columns, SupabaseClient::UpsertAnswer answer);

// Rows per upsert request, and the most bytes one request body may carry (the server refuses
// larger bodies; a body cut at this size stays far below its limit).
constexpr qsizetype batchRows = 500;
constexpr qsizetype batchBytes = 2 * 1024 * 1024;

// One request's worth of rows to push and the records they stand for.
struct Encoded {
    QUuid id;
    QString name; // as the log names it
    QString shownName; // as the user reads it (shownName())
    QByteArray json;
};

// Sends one group of rows that name the same columns, many to a request. When the server refuses
// a batch, its rows go again one at a time, so that one bad row does not hold back the others; a
// row the server refuses keeps its mark and is noted. A failure that is not about the rows (no
// reply, the session, an overloaded server) ends the push with that error. The ids the server
// took are added to `taken`; its answer rows (as `answer` asks them) to the state.
QCoro::Task<> sendGroup(SupabaseClient &client, SyncSteps::Context ctx, QString table, QStringList columns,
    QList<Encoded> rows, SupabaseClient::UpsertAnswer answer, State *state, QSet<QUuid> *taken);

// Of the pushes refused for the member's rights, keeps those of records marked dirty (a row sent
// to seed an empty server is no change of the member's to put back: it is left as it is) and makes
// the merge take the server's row of each edited one again.
void keepRefusalsOfDirty(SyncStore &store, const QString &table, State *state);

// Clears the dirty marks of the records whose push the server took and that the store still holds
// exactly as they were pushed. A record edited while its push was on the way keeps its mark (and
// its base) and goes again next run. `snapshot` is the collection as the push read it.
template <typename Record>
void clearPushed(SyncStore &store, const QString &table, const QList<Record> &pushed, const QList<Record> &snapshot)
{
    if (pushed.isEmpty())
        return;
    SyncCollection<Record> &collection = store.records<Record>(table);
    QList<QUuid> clear;
    clear.reserve(pushed.size());
    // Any edit of the collection detaches its list from the snapshot (implicit sharing), so a
    // list still shared holds every pushed record exactly as it was sent: nothing to compare.
    if (collection.records().isSharedWith(snapshot)) {
        for (const Record &record : pushed)
            clear.append(record.id);
        store.clearDirty(table, clear);
        return;
    }
    for (const Record &record : pushed) {
        const Record *now = collection.find(record.id);
        if (!now)
            continue; // deleted meanwhile: its deletion mark speaks for it
        if (encodeJSON(*now).value_or(QByteArray()) == encodeJSON(record).value_or(QByteArray()))
            clear.append(record.id);
    }
    store.clearDirty(table, clear);
}

// Finds the local rows of the ids a listing holds, taken in the listing's order. The listing nearly
// always follows the local order: each id is compared with the record after the last one found, by
// writing that record's id rather than reading the text, and read and looked up only where the two
// differ. A text is an id only in its own form (lower case, no braces), as the stamps are kept.
template <typename Record>
class LocalRowFinder {
public:
    // Which row a search gives of an id that the collection holds twice (damaged data).
    enum class OfTwins {
        any, // for a caller that asks only whether an id is held
        first, // the first in order
    };
    struct Found {
        qsizetype row = -1; // -1: no record has the id
        bool next = false; // the row after the one found before (the first row, at the start)
    };

    LocalRowFinder(const SyncCollection<Record> &collection, OfTwins twins)
        : m_collection(collection), m_records(collection.records()),
          m_tryNext(twins == OfTwins::any || collection.holdsEachIdOnce())
    {
    }

    // `written`: the id read already, where `id` is its text as idText() writes it; else null.
    Found find(QStringView id, const QUuid &written = QUuid())
    {
        if (m_records.isEmpty()) // a first pull: nothing to read the text for
            return {};
        if (m_tryNext && m_next < m_records.size()
            && (written.isNull() ? SyncMerge::isIdText(id, m_records[m_next].id) : m_records[m_next].id == written))
            return {m_next++, true};
        const std::optional<QUuid> uuid = written.isNull() ? SyncMerge::idFromText(id) : std::optional(written);
        const qsizetype row = uuid ? m_collection.rowOf(*uuid) : -1;
        if (row >= 0)
            m_next = row + 1;
        return {row, false};
    }

private:
    const SyncCollection<Record> &m_collection;
    const QList<Record> &m_records;
    const bool m_tryNext;
    qsizetype m_next = 0;
};

// Records that hold the server's `updated_at` as a field of their own.
template <typename Record>
constexpr bool keepsServerStamp = requires(const Record &record) { record.updatedAt; };

// Phase 2: pushes the dirty records (`only`, when given, pushes those ids instead). Callers pass
// `only` as a named object: this compiler destroys a temporary made inside an await twice.
template <typename Record>
QCoro::Task<> pushDirty(SyncStore &store, SupabaseClient &client, SyncSteps::Context ctx, QString table, Spec spec,
    QString userID, QString account, State *state, std::optional<QSet<QString>> only)
{
    const QSet<QString> dirty = only ? *only : store.dirtyIDs(table);
    if (dirty.isEmpty())
        co_return;
    const QList<Record> snapshot = store.read<Record>(table);
    QMap<QString, QList<Encoded>> groups; // by the columns they name, joined; "": whole rows
    QHash<QUuid, Record> sentVersion;
    QList<Record> unchanged; // dirty only in fields that have no column: nothing to send
    qsizetype count = 0;
    for (const Record &record : snapshot) {
        const QString id = SyncMerge::idText(record.id);
        if (!dirty.contains(id))
            continue;
        ++count;
        const std::optional<QByteArray> base = store.base(table, record.id);
        const bool onServer = state->isListed(id);
        if (base && !onServer && state->known.contains(id)) {
            state->goneOnServer.insert(id);
            const QString line = recordName(record) + u": deleted on the server, so the changes made here were dropped"_s;
            qCWarning(syncLog).noquote() << u"❌ "_s + table + u' ' + line;
            state->left.add(line, UserSentences::deletedElsewhere(table, shownName(record)));
            continue;
        }
        auto row = toRow(record, userID, account);
        // The row's text as the writer gives it; parsed into an object only to compare it with
        // its base.
        std::optional<QByteArray> json;
        QString why;
        if (!row)
            why = row.error().message();
        else if (!(json = encodeJSON(*row, JsonCoding::cloud())))
            why = u"the row cannot be written as JSON"_s;
        if (!json) {
            const QString line = recordName(record) + u" not sent: "_s + why;
            qCWarning(syncLog).noquote() << u"❌ "_s + table + u' ' + line;
            state->left.add(line, UserSentences::notSent(table, shownName(record)));
            continue;
        }
        QStringList columns;
        if (base && onServer) {
            const QJsonDocument document = QJsonDocument::fromJson(*json);
            const std::optional<Record> baseRecord = SyncMerge::decodeStored<Record>(*base);
            const std::optional<QJsonObject> baseObject
                = baseRecord ? SyncMerge::recordObject(*baseRecord, userID, account) : std::nullopt;
            if (baseObject && document.isObject()) {
                columns = SyncMerge::changedColumns(document.object(), *baseObject);
                if (SyncMerge::onlyKeyColumns(columns)) {
                    unchanged.append(record);
                    continue;
                }
                json = QJsonDocument(SyncMerge::restrictTo(document.object(), columns)).toJson(QJsonDocument::Compact);
            }
        }
        groups[columns.join(u',')].append({record.id, recordName(record), shownName(record), std::move(*json)});
        sentVersion.insert(record.id, record);
    }
    if (!spec.uploadLine.isEmpty() && count > 0)
        qCInfo(syncLog).noquote() << spec.uploadLine + u"%1/%2"_s.arg(count).arg(snapshot.size());

    QSet<QUuid> taken;
    std::exception_ptr failure;
    for (auto it = groups.begin(); it != groups.end() && !failure; ++it) {
        const QStringList columns = it.key().isEmpty() ? QStringList() : it.key().split(u',');
        const QList<Encoded> rows = it.value();
        // A row sent whole is stored as sent: only the server's stamp is asked back. A row sent in
        // part, or a record that keeps the server's stamp as a field of its own, takes the row.
        const SupabaseClient::UpsertAnswer answer = columns.isEmpty() && !keepsServerStamp<Record>
            ? SupabaseClient::UpsertAnswer::stamps
            : SupabaseClient::UpsertAnswer::wholeRows;
        try {
            co_await sendGroup(client, ctx, table, columns, rows, answer, state, &taken);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Also when cut off by the time-out: what reached the server is done, so the next run goes on
    // from there instead of starting over.
    QList<Record> pushed = unchanged;
    for (const QUuid &id : std::as_const(taken)) {
        if (const auto sent = sentVersion.constFind(id); sent != sentVersion.cend())
            pushed.append(*sent);
        state->pushed.insert(SyncMerge::idText(id));
    }
    clearPushed(store, table, pushed, snapshot);
    keepRefusalsOfDirty(store, table, state);
    // A record edited again while its push was on the way stays dirty; its base becomes what the
    // server now holds, which for a row answered by its stamp is the version sent.
    if (!state->stampsOnly.isEmpty()) {
        const QSet<QString> stillDirty = store.dirtyIDs(table);
        for (const QUuid &id : std::as_const(taken)) {
            const QString text = SyncMerge::idText(id);
            const auto sent = sentVersion.constFind(id);
            if (sent == sentVersion.cend() || !stillDirty.contains(text) || !state->stampsOnly.contains(text))
                continue;
            if (const std::optional<QByteArray> json = encodeJSON(*sent))
                state->pushedBases.insert(text, *json);
        }
    }
    ctx->check();
    if (failure)
        std::rethrow_exception(failure);
}

// Records whose conversion from a row, where this device holds no record of its id, reads the row
// alone (no clock, no log, no store): it is made on the thread pool as the row is read. Keep to
// that when changing one of their fromRow(); a conversion that reads more is made in the merge.
template <typename T, typename... Of>
constexpr bool isOneOf = (std::is_same_v<T, Of> || ...);
template <typename Record>
constexpr bool convertsAlone = isOneOf<Record, MaintenanceTask, ServiceLog, Vessel, CalendarEvent, ISMCheckDefinition,
    ShipsLogEntry, ISMRecord, MarpolRecord, GMDSSTestLog, BunkeringRecord, GuestProfile>;

// The rows of one page of a pull of the whole table, read on the thread pool as the page came: for
// each row its id, its stamp and its row, or (for an id this device holds no record of, where the
// record converts alone) the record it makes, with its text where kept (see readPage()).
template <typename Record, typename Row>
struct PageRows {
    struct Read {
        QUuid id;
        QString textId; // the id's text where it is no UUID (then `id` is null); such a row does not read
        QString stamp;
        std::optional<QString> failure; // why it cannot be read; reported when the merge reaches it
        qsizetype row = -1; // its place in `rows`
        qsizetype alone = -1; // its place in `alone` (and in `texts`, where those are kept)
    };
    QList<Read> read;
    QList<Row> rows;
    QList<Record> alone;
    QList<QJsonObject> texts;
};

// What phase 4 fetched: rows fetched by their ids, as the server sent them; or the rows of a pull of
// the whole table, read page by page.
template <typename Record, typename Row>
struct FetchedRows {
    QHash<QString, QJsonObject> objects; // by id
    QList<PageRows<Record, Row>> pages;
    bool isEmpty() const { return objects.isEmpty() && pages.isEmpty(); }
};

// One page's reply read: its rows, how many it held, and the last one's id as the server wrote it
// (where the next page starts). `here`: the listed ids this device holds records of. The texts the
// rows repeat are shared (SharedTexts), as the local copy's reader shares them. The merge reads a
// row made alone again where a record of its id came in here meanwhile; that takes its text, which
// is kept only where `keepText` (a collection that held records when the pull began). Into an empty
// collection (a first pull) no record of a server's id comes but from the server, and the text of
// hundreds of thousands of rows is let go.
template <typename Record, typename Row>
struct ReadPage {
    PageRows<Record, Row> rows;
    qsizetype count = 0;
    QString lastId;
};
template <typename Record, typename Row>
ReadPage<Record, Row> readPage(const QByteArray &body, const QSet<QString> &here, bool keepText)
{
    const QJsonValue reply = SupabaseClient::parseJSON(body);
    if (!reply.isArray())
        throw CloudDecodingError(u"Expected an array of rows."_s);
    const QJsonArray array = reply.toArray();
    ReadPage<Record, Row> page;
    PageRows<Record, Row> &rows = page.rows;
    page.count = array.size();
    rows.read.reserve(array.size());
    SharedTexts texts;
    const SharedTexts::Scope sharing(texts);
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        page.lastId = object.value(QLatin1StringView("id")).toString();
        const QString id = rowId(object);
        if (id.isEmpty())
            continue;
        typename PageRows<Record, Row>::Read &read = rows.read.emplace_back();
        if (const std::optional<QUuid> uuid = SyncMerge::idFromText(id))
            read.id = *uuid;
        else
            read.textId = id;
        read.stamp = stampOf(object);
        auto row = Row::fromJSON(QJsonValue(object), JsonCoding::cloud());
        if (!row) {
            read.failure = row.error().message();
            continue;
        }
        if constexpr (convertsAlone<Record>) {
            if (!here.contains(id)) {
                if (std::optional<Record> record
                    = SyncMerge::convert<Record>(*row, static_cast<const Record *>(nullptr))) {
                    read.alone = rows.alone.size();
                    rows.alone.append(std::move(*record));
                    if (keepText)
                        rows.texts.append(object);
                    continue;
                }
            }
        }
        read.row = rows.rows.size();
        rows.rows.append(std::move(row).value());
    }
    return page;
}

// Phase 4: the full rows that are new or changed on the server since this device last pulled them,
// by id. Rows just returned by a push need no fetch; neither do rows deleted here.
template <typename Record, typename Row>
QCoro::Task<FetchedRows<Record, Row>> fetchChanged(SyncStore &store, SupabaseClient &client, SyncSteps::Context ctx,
    QString table, QString account, QString order, State *state)
{
    const QSet<QString> deleted = store.deletedIDs(table);
    const SyncCollection<Record> &collection = store.records<Record>(table);
    // The listed rows that are no record here.
    QList<qsizetype> notHere;
    bool sameIds = state->listing.size() == collection.records().size();
    LocalRowFinder<Record> finder(collection, LocalRowFinder<Record>::OfTwins::any);
    // The window answers between parts of a long listing (a fleet's service history lists hundreds
    // of thousands of ids, a tenth of a second of finding or more on a busy machine): a part ends
    // after a few milliseconds, however large the records are and however fast the machine. An edit
    // in between is an edit made while the run goes on, as any other: the finder reads the
    // collection as it is at each row.
    WindowTurns turns;
    for (qsizetype row = 0; row < state->listing.size(); ++row) {
        if (row > 0 && row % 1'000 == 0 && turns.due()) {
            co_await turns.give();
            ctx->check();
        }
        const typename LocalRowFinder<Record>::Found found
            = finder.find(std::as_const(state->listing)[row].first, state->listedId(row));
        sameIds = sameIds && found.next && found.row == row;
        if (found.row < 0)
            notHere.append(row);
    }
    QList<qsizetype> wanted; // places in the listing
    const auto skipped = [&](const QString &id) {
        return (!deleted.isEmpty() && deleted.contains(id)) || (!state->returned.isEmpty() && state->returned.contains(id));
    };
    // The rows whose stamp moved on, and those not here, in the listing's order.
    qsizetype nextStale = 0, nextNew = 0;
    while (nextStale < state->stale.size() || nextNew < notHere.size()) {
        qsizetype row;
        if (nextNew == notHere.size()
            || (nextStale < state->stale.size() && state->stale[nextStale] <= notHere[nextNew])) {
            row = state->stale[nextStale++];
            if (nextNew < notHere.size() && notHere[nextNew] == row)
                ++nextNew;
        } else {
            row = notHere[nextNew++];
        }
        if (!skipped(std::as_const(state->listing)[row].first))
            wanted.append(row);
    }
    state->listingMatchesLocal = sameIds && wanted.isEmpty() && deleted.isEmpty() && state->returned.isEmpty();
    FetchedRows<Record, Row> fetched;
    QHash<QString, QJsonObject> &rows = fetched.objects;
    if (wanted.isEmpty()) {
        state->notHere = std::move(notHere);
        co_return fetched;
    }
    ctx->fetching(wanted.size());

    // Most rows wanted (a first run, another user's copy, a damaged copy): the whole table, page by
    // page in the order of the ids (a few megabytes of text each), each page read on the thread pool
    // into rows (and records) as it comes and its text let go, so that a first pull of hundreds of
    // thousands of rows never holds them all as text. The order of the fetch does not count: the
    // merge follows the listing.
    if (wanted.size() > 1000 && wanted.size() * 2 > state->listing.size()) {
        Q_UNUSED(order);
        QSet<QString> here; // listed ids with a local record: their rows stay rows, for the merge
        for (qsizetype row = 0, next = 0; row < state->listing.size(); ++row) {
            if (next < notHere.size() && notHere[next] == row)
                ++next;
            else
                here.insert(std::as_const(state->listing)[row].first);
        }
        state->notHere = std::move(notHere);
        const bool keepText = !collection.records().isEmpty();
        QString after;
        while (true) {
            QString query = u"account_id=eq."_s + account + u"&order=id.asc&limit="_s + QString::number(ctx->pageRows);
            if (!after.isEmpty())
                query += u"&id=gt."_s + after;
            const std::optional<QString> filter = std::move(query); // named: no conversion inside co_await
            QByteArray body = co_await client.selectBody(table, filter);
            checkOrRelease(ctx, fetched);
            ctx->answered();
            QFuture<std::shared_ptr<DoneAway<ReadPage<Record, Row>>>> reading = runAway(
                [body = std::move(body), here, keepText] { return readPage<Record, Row>(body, here, keepText); });
            const std::shared_ptr<DoneAway<ReadPage<Record, Row>>> read = co_await reading;
            checkOrRelease(ctx, fetched);
            ReadPage<Record, Row> page = read->take();
            ctx->fetched(page.count);
            fetched.pages.append(std::move(page.rows));
            // A full page may have more after it; a server that gives more than was asked for gave
            // them all, and one whose ids do not move on would give the same page again.
            if (page.count != ctx->pageRows || page.lastId.isEmpty() || (!after.isEmpty() && page.lastId <= after))
                break;
            after = page.lastId;
        }
        releaseAway(std::move(here));
        co_return fetched;
    }
    state->notHere = std::move(notHere);
    constexpr qsizetype perRequest = 100;
    for (qsizetype begin = 0; begin < wanted.size(); begin += perRequest) {
        QString query = u"account_id=eq."_s + account + u"&id=in.("_s;
        for (qsizetype i = begin; i < std::min(begin + perRequest, wanted.size()); ++i) {
            if (i > begin)
                query += u',';
            query += std::as_const(state->listing)[wanted[i]].first;
        }
        query += u')';
        const std::optional<QString> filter = std::move(query); // named: no conversion inside co_await
        QByteArray body = co_await client.selectBody(table, filter);
        checkOrRelease(ctx, fetched);
        ctx->answered();
        // Parsed on the engine's thread: a pull of another device's changes is all small requests.
        QFuture<std::shared_ptr<DoneAway<FetchedObjects>>> reading = runAway([body = std::move(body)] {
            FetchedObjects read;
            const QJsonValue reply = SupabaseClient::parseJSON(body);
            addFetchedRows(reply, &read.objects);
            read.count = reply.toArray().size();
            return read;
        });
        const std::shared_ptr<DoneAway<FetchedObjects>> read = co_await reading;
        checkOrRelease(ctx, fetched);
        FetchedObjects page = read->take();
        rows.insert(page.objects);
        ctx->fetched(page.count);
    }
    co_return fetched;
}

// The fetched rows, and those the pushes were answered with, read before the merge.
template <typename Record, typename Row>
struct PulledRows {
    struct Entry {
        QJsonObject object; // as the server sent it, where `textKept`
        bool textKept = true; // false for a row of a first pull made a record alone, its text let go
        QString stamp; // its `updated_at`
        std::optional<QString> failure; // why it cannot be read; reported when the merge reaches it
        qsizetype row = -1; // its place in `rows`; -1 where `alone` stands for it
        qsizetype alone = -1; // its place in `alone`
        bool placedNew = false; // the merge placed it as a record new here
    };
    QList<Entry> entries;
    QHash<QString, qsizetype> byId; // id -> its place in `entries`
    // For each place in the listing, its id's place in `entries` (-1: none). The merge walks the
    // listing: in a first pull of a large table, looking each id up in `byId` took a third of it.
    QList<qsizetype> listed;
    QList<Row> rows;
    // What rows make where this device holds no record of their ids, for records that convert alone.
    QList<Record> alone;
    // A first pull, prepared with the rows: every listed row that was fetched made a record alone,
    // in the listing's order, so `alone` is the collection's new list as it stands, if the
    // collection is still empty when the merge comes and nothing in it is marked. What the merge
    // would then work out over hundreds of thousands of records is made here as well.
    struct AsTheyStand {
        QList<qsizetype> order; // -1, -2, …: every record of `alone`, in its order
        QHash<QUuid, qsizetype> index; // rows by id, as the collection indexes them
        QList<RowStamp> stamps; // what changes in the kept stamps
    };
    std::optional<AsTheyStand> asTheyStand;

    bool isEmpty() const { return entries.isEmpty(); }
    Entry *find(const QString &id)
    {
        const auto at = byId.constFind(id);
        return at == byId.cend() ? nullptr : &entries[*at];
    }
    Entry *atListed(qsizetype place) { return listed[place] < 0 ? nullptr : &entries[listed[place]]; }
};

// Reads the fetched rows and those the pushes were answered with (all but the stamps alone), by id;
// a fetched row is taken before an answer of the same id. The rows are read in the listing's order,
// which the merge follows; those at the places `notHere` (ascending) are made records alone, where
// their records convert alone. The rows of a whole-table pull were read page by page already: they
// are taken over (moved out of `fetched`) in the same order. Touches nothing but its arguments.
template <typename Record, typename Row>
PulledRows<Record, Row> readRows(const QList<std::pair<QString, QString>> &listing, const QList<qsizetype> &notHere,
    FetchedRows<Record, Row> &fetched, const QHash<QString, QJsonObject> &returned, const QSet<QString> &stampsOnly)
{
    using Entry = typename PulledRows<Record, Row>::Entry;
    const QHash<QString, QJsonObject> &objects = fetched.objects;
    // The page rows by id (of an id given twice, the later): its page and its place there. Ids that
    // are no UUID by their text.
    QHash<QUuid, std::pair<qsizetype, qsizetype>> pageAt;
    QHash<QString, std::pair<qsizetype, qsizetype>> pageAtText;
    for (qsizetype page = 0; page < fetched.pages.size(); ++page) {
        const auto &read = std::as_const(fetched.pages)[page].read;
        pageAt.reserve(pageAt.size() + read.size());
        for (qsizetype i = 0; i < read.size(); ++i) {
            if (read[i].textId.isEmpty())
                pageAt.insert(read[i].id, {page, i});
            else
                pageAtText.insert(read[i].textId, {page, i});
        }
    }
    const qsizetype fetchedCount = objects.size() + pageAt.size() + pageAtText.size();
    PulledRows<Record, Row> pulled;
    pulled.entries.reserve(fetchedCount + returned.size());
    pulled.byId.reserve(fetchedCount + returned.size());
    // The records made alone take their places in `pulled.alone` in the listing's order, but are
    // moved there only at the end, page by page, each page let go once its records are out: moved
    // in the listing's order (which is not the pages' order of ids), every page stayed whole until
    // the last, and a first pull of a large table held its records' room twice. Those of `objects`
    // are made as they are read and kept aside until then.
    qsizetype aloneCount = 0;
    QList<std::pair<qsizetype, Record>> aloneRead; // made from `objects`, with their places
    QList<QList<qsizetype>> alonePlaceIn(fetched.pages.size()); // per page record, its place or -1
    for (qsizetype page = 0; page < fetched.pages.size(); ++page)
        alonePlaceIn[page].fill(-1, fetched.pages[page].alone.size());
    const auto read = [&pulled, &aloneCount, &aloneRead](const QString &id, const QJsonObject &object, bool aloneHere) {
        pulled.byId.insert(id, pulled.entries.size());
        Entry &entry = pulled.entries.emplace_back();
        entry.object = object;
        entry.stamp = stampOf(object);
        auto row = Row::fromJSON(QJsonValue(object), JsonCoding::cloud());
        if (!row) {
            entry.failure = row.error().message();
            return;
        }
        if constexpr (convertsAlone<Record>) {
            if (aloneHere) {
                if (std::optional<Record> record
                    = SyncMerge::convert<Record>(*row, static_cast<const Record *>(nullptr))) {
                    entry.alone = aloneCount++;
                    aloneRead.append({entry.alone, std::move(*record)});
                    return;
                }
            }
        }
        entry.row = pulled.rows.size();
        pulled.rows.append(std::move(row).value());
    };
    // Takes the page row at `at` over under `id`, its id's text (the listing's, where it listed it).
    const auto take = [&pulled, &fetched, &aloneCount, &alonePlaceIn](
                          const QString &id, std::pair<qsizetype, qsizetype> at) {
        PageRows<Record, Row> &page = fetched.pages[at.first];
        typename PageRows<Record, Row>::Read &from = page.read[at.second];
        pulled.byId.insert(id, pulled.entries.size());
        Entry &entry = pulled.entries.emplace_back();
        entry.stamp = std::move(from.stamp);
        entry.failure = std::move(from.failure);
        if (from.alone >= 0) {
            entry.textKept = from.alone < page.texts.size();
            if (entry.textKept)
                entry.object = std::move(page.texts[from.alone]);
            entry.alone = aloneCount++;
            alonePlaceIn[at.first][from.alone] = entry.alone;
        } else if (from.row >= 0) {
            entry.row = pulled.rows.size();
            pulled.rows.append(std::move(page.rows[from.row]));
        }
    };
    if (fetchedCount > 0) {
        qsizetype nextNotHere = 0;
        for (qsizetype place = 0; place < listing.size(); ++place) {
            const bool here = nextNotHere == notHere.size() || notHere[nextNotHere] != place;
            if (!here)
                ++nextNotHere;
            const QString &id = listing[place].first;
            if (pulled.byId.contains(id))
                continue;
            if (const auto row = objects.constFind(id); row != objects.cend()) {
                read(id, *row, !here);
            } else if (!pageAt.isEmpty() || !pageAtText.isEmpty()) {
                if (const std::optional<QUuid> uuid = SyncMerge::idFromText(id)) {
                    if (const auto page = pageAt.constFind(*uuid); page != pageAt.cend())
                        take(id, *page);
                } else if (const auto page = pageAtText.constFind(id); page != pageAtText.cend()) {
                    take(id, *page);
                }
            }
        }
    }
    // Rows the listing did not hold yet when it was taken.
    for (auto it = objects.cbegin(); it != objects.cend() && pulled.byId.size() < fetchedCount; ++it) {
        if (!pulled.byId.contains(it.key()))
            read(it.key(), it.value(), false);
    }
    for (auto it = pageAt.cbegin(); it != pageAt.cend() && pulled.byId.size() < fetchedCount; ++it) {
        if (const QString id = SyncMerge::idText(it.key()); !pulled.byId.contains(id))
            take(id, *it);
    }
    for (auto it = pageAtText.cbegin(); it != pageAtText.cend() && pulled.byId.size() < fetchedCount; ++it) {
        if (!pulled.byId.contains(it.key()))
            take(it.key(), *it);
    }
    for (auto it = returned.cbegin(); it != returned.cend(); ++it) {
        if (!pulled.byId.contains(it.key()) && !stampsOnly.contains(it.key()))
            read(it.key(), it.value(), false);
    }
    // The records made alone, page by page and then those read here, and then each moved to its
    // place (following the cycles of the permutation: every record moves once or twice).
    pulled.alone.reserve(aloneCount);
    QList<qsizetype> placeOf; // of the record at each index of `pulled.alone` as it fills
    placeOf.reserve(aloneCount);
    for (qsizetype page = 0; page < fetched.pages.size(); ++page) {
        QList<Record> &records = fetched.pages[page].alone;
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (const qsizetype place = alonePlaceIn[page][i]; place >= 0) {
                pulled.alone.append(std::move(records[i]));
                placeOf.append(place);
            }
        }
        fetched.pages[page] = {};
    }
    for (auto &[place, record] : aloneRead) {
        pulled.alone.append(std::move(record));
        placeOf.append(place);
    }
    aloneRead.clear();
    for (qsizetype i = 0; i < pulled.alone.size(); ++i) {
        while (placeOf[i] != i) {
            const qsizetype to = placeOf[i];
            std::swap(pulled.alone[i], pulled.alone[to]);
            std::swap(placeOf[i], placeOf[to]);
        }
    }
    if (!pulled.isEmpty()) {
        pulled.listed.reserve(listing.size());
        for (const auto &[id, stamp] : listing)
            pulled.listed.append(pulled.byId.value(id, -1));
    }
    return pulled;
}

// The first pull of `pulled` as it stands (see PulledRows::AsTheyStand), or nothing when a listed
// row did not make a record alone, or not in the listing's order. Stamps change as the merge would
// change them: each record's, and none for ids kept (`known`) that the listing no longer holds
// (`unlisted`). For a pull that no push answered. Touches nothing but its arguments.
template <typename Record, typename Row>
std::optional<typename PulledRows<Record, Row>::AsTheyStand> asTheyStand(const PulledRows<Record, Row> &pulled,
    const QList<std::pair<QString, QString>> &listing, const QHash<QString, QString> &known,
    const QStringList &unlisted)
{
    if (pulled.isEmpty())
        return std::nullopt;
    typename PulledRows<Record, Row>::AsTheyStand stand;
    stand.stamps.reserve(pulled.alone.size() + unlisted.size());
    qsizetype taken = 0;
    for (qsizetype place = 0; place < listing.size(); ++place) {
        const qsizetype at = pulled.listed[place];
        if (at < 0)
            continue; // not fetched: nothing to place
        const typename PulledRows<Record, Row>::Entry &from = pulled.entries[at];
        if (from.failure || from.alone < 0 || from.alone > taken)
            return std::nullopt;
        if (from.alone < taken)
            continue; // an id listed twice, placed at its first place
        ++taken;
        const auto &[id, listedStamp] = listing[place];
        // The listing's text where it is the same, so that the stamps kept share it.
        if (known.value(id) != from.stamp)
            stand.stamps.append({id, listedStamp == from.stamp ? listedStamp : from.stamp});
    }
    if (taken != pulled.alone.size())
        return std::nullopt;
    for (const QString &id : unlisted)
        stand.stamps.append({id, QString()});
    stand.order.reserve(taken);
    for (qsizetype k = 0; k < taken; ++k)
        stand.order.append(-1 - k);
    stand.index = rowsById(pulled.alone);
    return stand;
}

// The fetched rows and the push's answers read on the thread pool: in a first pull of a large
// table, reading them took seconds of the window's thread. Nothing in the store is read here, and
// nothing awaits between the end of this and the apply, so the merge sees the store as it is then.
template <typename Record, typename Row>
QCoro::Task<PulledRows<Record, Row>> readPulled(
    SyncSteps::Context ctx, FetchedRows<Record, Row> fetched, const State *state)
{
    const bool anyAnswer = std::any_of(state->returned.keyBegin(), state->returned.keyEnd(),
        [state](const QString &id) { return !state->stampsOnly.contains(id); });
    if (fetched.isEmpty() && !anyAnswer)
        co_return PulledRows<Record, Row>();
    QFuture<std::shared_ptr<DoneAway<PulledRows<Record, Row>>>> reading = runAway(
        [listing = state->listing, notHere = state->notHere,
            fetched = std::make_shared<FetchedRows<Record, Row>>(std::move(fetched)), returned = state->returned,
            stampsOnly = state->stampsOnly, known = state->known, unlisted = state->unlisted] {
            PulledRows<Record, Row> read = readRows<Record, Row>(listing, notHere, *fetched, returned, stampsOnly);
            // Only where no listed row had a local record when the rows were fetched.
            if (returned.isEmpty() && notHere.size() == listing.size())
                read.asTheyStand = asTheyStand(read, listing, known, unlisted);
            return read;
        });
    const std::shared_ptr<DoneAway<PulledRows<Record, Row>>> read = co_await reading;
    PulledRows<Record, Row> pulled = read->take();
    checkOrRelease(ctx, pulled);
    co_return pulled;
}

// Whether the pull leaves the collection as it is: nothing fetched or answered by a push, no record
// marked here, and the server lists exactly the local records, in their order, each with the stamp
// this device kept. Merging would then rebuild the same list and keep the same stamps, at a cost
// that grows with the collection, on every run. Asked before the fetched rows are read.
template <typename Record, typename Row>
bool pullChangesNothing(
    SyncStore &store, const QString &table, const State &state, const FetchedRows<Record, Row> &fetched)
{
    return state.listingMatchesLocal && fetched.isEmpty() && state.returned.isEmpty() && state.goneOnServer.isEmpty()
        && state.known.size() == state.listing.size() && store.dirtyIDs(table).isEmpty()
        && store.deletedIDs(table).isEmpty();
}

// Phase 5: the collection as it stands now with the pulled rows merged in, in the server's order
// (records new here after those), as changes to its records. Moves the bases of merged dirty
// records and keeps the stamps. Takes the records made alone out of `pulled`.
template <typename Record, typename Row>
PulledRecords<Record> merge(SyncStore &store, const QString &table, const State &state, PulledRows<Record, Row> &pulled,
    const QString &userID, const QString &account)
{
    const SyncCollection<Record> &collection = store.records<Record>(table);
    const QList<Record> &current = collection.records();
    // The local row of a listed id: of an id held twice, the first row in order.
    LocalRowFinder<Record> finder(collection, LocalRowFinder<Record>::OfTwins::first);
    auto localRowOf = [&finder, &state](const QString &id, qsizetype listedAt) {
        return finder.find(id, listedAt >= 0 ? state.listedId(listedAt) : QUuid()).row;
    };
    // What is placed: local rows by their place (every way of placing an id that has a local
    // record places that record), ids without one by their pulled row (only those make a record).
    QList<bool> placedList(current.size(), false);
    // Through its data: each write access to a list asks whether it must be copied first, and the
    // walk places every row.
    bool *const placedRow = placedList.data();
    // A change refused for the member's rights is no local work to keep: its record is placed as the
    // server holds it, or leaves where the server holds none.
    const QSet<QString> dirty = state.refused.isEmpty() ? store.dirtyIDs(table) : store.dirtyIDs(table) - state.refused;
    const QSet<QString> deleted = store.deletedIDs(table);

    PulledRecords<Record> result;
    // A first pull into a collection that is still empty, with nothing marked: the records made on
    // the pool are the new list as they stand, with their index and stamps made there too. (Made
    // on the window's thread, the order, stamps and index of 400,000 service logs held it for a
    // tenth of a second.) Anything else takes the walk.
    if (pulled.asTheyStand && current.isEmpty() && dirty.isEmpty() && deleted.isEmpty()) {
        result.order = std::move(pulled.asTheyStand->order);
        result.fresh = std::move(pulled.alone);
        result.freshIndex = std::move(pulled.asTheyStand->index);
        store.writePulledStamps(table, std::move(pulled.asTheyStand->stamps), false);
        pulled.asTheyStand.reset();
        return result;
    }
    result.order.reserve(state.listing.size() + dirty.size());
    result.fresh.reserve(pulled.entries.size());
    // The listed rows whose stamp moved on: only theirs can need writing when placed from the listing.
    QList<bool> staleRow(state.listing.size(), false);
    for (qsizetype row : state.stale)
        staleRow[row] = true;
    QList<std::pair<QUuid, QByteArray>> newBases;
    QList<RowStamp> stamps; // what changes in the kept stamps

    using Entry = typename PulledRows<Record, Row>::Entry;
    // The pulled row of `id`, which stands at `listedAt` in the listing when that is known.
    auto pulledFor = [&](const QString &id, qsizetype listedAt) -> Entry * {
        if (pulled.isEmpty())
            return nullptr;
        return listedAt >= 0 ? pulled.atListed(listedAt) : pulled.find(id);
    };
    // The stamp a push whose row went whole was answered with.
    auto stampAnswerFor = [&](const QString &id) -> const QJsonObject * {
        if (state.stampsOnly.isEmpty() || !state.stampsOnly.contains(id))
            return nullptr;
        const auto r = state.returned.constFind(id);
        return r == state.returned.cend() ? nullptr : &*r;
    };
    // Each id is placed once, so it is stamped once: the kept stamps are only read.
    auto stampRow = [&](const QString &id, const QString &stamp) {
        if (state.known.value(id) != stamp)
            stamps.append({id, stamp});
    };
    // Places the record of `id`: the local one, the pulled row converted, or both merged.
    auto place = [&](const QString &id, const QString &listedStamp, bool listedStampMoved = true,
                     qsizetype listedAt = -1) {
        const qsizetype localRow = localRowOf(id, listedAt);
        Entry *from = pulledFor(id, listedAt);
        const bool placed = localRow >= 0 ? placedRow[localRow] : from && from->placedNew;
        if (placed || (!deleted.isEmpty() && deleted.contains(id)))
            return;
        const Record *local = localRow < 0 ? nullptr : &current[localRow];
        const auto keepLocal = [&] {
            placedRow[localRow] = true;
            result.keep(localRow);
        };
        const auto add = [&](Record record) {
            if (local)
                placedRow[localRow] = true;
            else
                from->placedNew = true;
            result.add(std::move(record));
        };
        if (!from) {
            if (const QJsonObject *answer = stampAnswerFor(id)) {
                // Pushed whole and answered by its stamp: the server holds the record as it is here.
                if (!local)
                    return;
                keepLocal();
                if (const auto sent = state.pushedBases.constFind(id); sent != state.pushedBases.cend())
                    newBases.append({local->id, *sent});
                stampRow(id, stampOf(*answer));
            } else if (local) {
                keepLocal();
                if (!listedStamp.isEmpty() && listedStampMoved)
                    stampRow(id, listedStamp);
            }
            return;
        }
        if (from->failure)
            throw CloudDecodingError(u"[%1] %2"_s.arg(id, *from->failure));
        if (!local && from->alone >= 0) {
            add(std::move(pulled.alone[from->alone]));
            stampRow(id, from->stamp);
            return;
        }
        // A row made alone is read again where a local record of its id came in after the fetch.
        // One of a first pull has no text to read again: only a record made here under a server's id
        // while the pull was on its way gets here (none is made so); it stays as it is, and its row's
        // stamp is not kept, so that the next run fetches the row and merges it.
        if (from->row < 0 && !from->textKept) {
            if (local)
                keepLocal();
            return;
        }
        if (from->row < 0) {
            auto again = Row::fromJSON(QJsonValue(from->object), JsonCoding::cloud());
            if (!again)
                throw CloudDecodingError(u"[%1] %2"_s.arg(id, again.error().message()));
            from->row = pulled.rows.size();
            pulled.rows.append(std::move(again).value());
        }
        const Row &row = pulled.rows.at(from->row);
        if (local && dirty.contains(id)) {
            // Work here that has not reached the server: merged field by field against its base.
            const std::optional<QByteArray> base = store.base(table, local->id);
            const std::optional<Record> baseRecord
                = base ? SyncMerge::decodeStored<Record>(*base) : std::optional<Record>();
            std::optional<Record> merged;
            if (baseRecord)
                merged = SyncMerge::mergeRecord<Record, Row>(*local, *baseRecord, row, userID, account);
            if (const std::optional<Record> converted = SyncMerge::convert<Record>(row, local)) {
                if (const std::optional<QByteArray> json = encodeJSON(*converted))
                    newBases.append({local->id, *json});
            }
            if (merged)
                add(std::move(*merged));
            else
                keepLocal();
        } else if (std::optional<Record> record = SyncMerge::convert<Record>(row, local)) {
            add(std::move(*record));
        } else if (local) {
            keepLocal(); // unreadable row: keep what this device has
        } else {
            return;
        }
        stampRow(id, from->stamp);
    };

    for (qsizetype row = 0; row < state.listing.size(); ++row)
        place(state.listing[row].first, state.listing[row].second, std::as_const(staleRow)[row], row);
    // Rows pushed during this step that the listing (taken before the push) did not hold yet, in
    // the local order (which they were pushed in, and so the server lists them in from now on):
    // a new record keeps its place, and the next run finds the order unchanged.
    if (!state.returned.isEmpty()) {
        QSet<QUuid> returned;
        for (auto it = state.returned.cbegin(); it != state.returned.cend(); ++it) {
            if (const std::optional<QUuid> id = SyncMerge::idFromText(it.key()))
                returned.insert(*id);
        }
        for (const Record &record : current) {
            if (returned.contains(record.id))
                place(SyncMerge::idText(record.id), QString());
        }
        for (auto it = state.returned.cbegin(); it != state.returned.cend(); ++it)
            place(it.key(), QString());
    }
    for (qsizetype i = 0; i < current.size(); ++i) {
        if (placedRow[i])
            continue;
        const Record &record = current[i];
        const QString id = SyncMerge::idText(record.id);
        // A record whose id an earlier row holds as well went with that row.
        if (placedRow[collection.rowOf(record.id)] || deleted.contains(id))
            continue;
        const bool isDirty = dirty.contains(id);
        const bool hasBase = isDirty && store.base(table, record.id).has_value();
        // Gone from the server: deleted elsewhere, unless it is new here (dirty without a base, or
        // never pulled) or the server took it during this step. A dirty record with a base whose
        // row was pulled before was deleted elsewhere while it was edited here: the delete wins.
        const bool newHere = (isDirty && !hasBase) || (isDirty && !state.known.contains(id));
        if (newHere || state.pushed.contains(id)) {
            placedRow[i] = true;
            result.keep(i);
        } else if (isDirty && !state.goneOnServer.contains(id)) {
            qCWarning(syncLog).noquote() << u"❌ "_s + table + u' ' + recordName(record)
                    + u": deleted on the server, so the changes made here were dropped"_s;
        }
    }
    // Stamps of rows that left.
    for (const QString &id : state.unlisted) {
        if (!state.returned.contains(id))
            stamps.append({id, QString()});
    }
    for (const auto &[id, base] : std::as_const(newBases))
        store.setBase(table, id, base);
    // Records dropped because the server deleted them lose their marks with them.
    QList<QUuid> dropped;
    for (const QString &id : dirty) {
        const std::optional<QUuid> uuid = SyncMerge::idFromText(id);
        const qsizetype localRow = uuid ? collection.rowOf(*uuid) : -1;
        if (localRow >= 0 && !placedRow[localRow])
            dropped.append(*uuid);
    }
    for (const Refusal &refusal : state.refusals) {
        if (refusal.kind != UserSentences::Undone::remove)
            dropped.append(refusal.id);
    }
    store.clearDirty(table, dropped);
    store.writePulledStamps(table, std::move(stamps), false);
    return result;
}

// Tells the step's run of the changes refused for the member's rights, once the merge has put them
// back, each named as the collection now holds it (a new record by the name it had).
template <typename Record>
void sayUndone(SyncStore &store, const SyncSteps::Context &ctx, const QString &table, const State &state)
{
    const SyncCollection<Record> &collection = store.records<Record>(table);
    for (const Refusal &refusal : state.refusals) {
        QString name = refusal.name;
        if (const Record *now = collection.find(refusal.id))
            name = shownName(*now);
        ctx->undone.append(UserSentences::undone(refusal.kind, table, name));
        qCWarning(syncLog).noquote() << u"↩️ "_s + table + u' ' + SyncMerge::idText(refusal.id)
                + u": refused for the member's rights, put back as the server holds it"_s;
    }
}

// The records of fetched rows whose ids this device holds no record of, for records that do not
// convert alone on the thread pool (their conversion reads the clock or logs): made here, before
// the merge, a few milliseconds at a time with the window answering in between. A first pull of a
// fleet's crew or equipment converted in the merge, in one turn, held the window for 40–70 ms. The
// merge takes such a record only where the id still has no local record; the row stays beside it
// for an id that gains one meanwhile.
template <typename Record, typename Row>
QCoro::Task<> convertNewRows(SyncStore &store, SyncSteps::Context ctx, QString table, PulledRows<Record, Row> *pulled)
{
    if constexpr (!convertsAlone<Record>) {
        WindowTurns turns;
        for (auto it = pulled->byId.cbegin(); it != pulled->byId.cend(); ++it) {
            if (turns.due()) {
                co_await turns.give();
                ctx->check();
            }
            typename PulledRows<Record, Row>::Entry &entry = pulled->entries[it.value()];
            if (entry.failure || entry.row < 0 || entry.alone >= 0)
                continue;
            const std::optional<QUuid> id = SyncMerge::idFromText(it.key());
            if (!id || store.records<Record>(table).find(*id))
                continue;
            if (std::optional<Record> record
                = SyncMerge::convert<Record>(std::as_const(pulled->rows)[entry.row], static_cast<const Record *>(nullptr))) {
                entry.alone = pulled->alone.size();
                pulled->alone.append(std::move(*record));
            }
        }
    }
    co_return;
}

// The common step: list, push, delete, fetch, merge, apply.
template <typename Record, typename Row>
QCoro::Task<> tableStep(SyncStore &store, SupabaseClient &client, SyncSteps::Context ctx, Spec spec, QString userID,
    QString account, std::function<void(const QList<Record> &)> afterApply = {})
{
    const QString table = QString(Row::tableName);
    State state;
    const std::optional<QSet<QString>> dirtyOnes;
    co_await list(store, client, ctx, table, account, spec.order, &state);
    co_await pushDirty<Record>(store, client, ctx, table, spec, userID, account, &state, dirtyOnes);
    co_await pushDeletions(client, store, ctx, table, &state);
    FetchedRows<Record, Row> fetched
        = co_await fetchChanged<Record, Row>(store, client, ctx, table, account, spec.order, &state);

    if (pullChangesNothing(store, table, state, fetched)) {
        sayUndone<Record>(store, ctx, table, state);
        const QList<Record> unchanged = store.read<Record>(table);
        if (!spec.resultLine.isEmpty())
            qCInfo(syncLog).noquote() << spec.resultLine + QString::number(unchanged.size());
        if (afterApply)
            afterApply(unchanged);
        const Leftovers left = std::move(state.left);
        releaseAway(std::move(state));
        left.throwIfAny();
        co_return;
    }
    PulledRows<Record, Row> pulled = co_await readPulled<Record, Row>(ctx, std::move(fetched), &state);
    co_await convertNewRows<Record, Row>(store, ctx, table, &pulled);
    // From here to the apply nothing awaits: no edit can fall between the merge and the apply.
    SyncCollection<Record> &collection = store.records<Record>(table);
    collection.applyPulledChanges(merge<Record, Row>(store, table, state, pulled, userID, account));
    sayUndone<Record>(store, ctx, table, state);
    const QList<Record> applied = collection.records();
    if (!spec.resultLine.isEmpty())
        qCInfo(syncLog).noquote() << spec.resultLine + QString::number(applied.size());
    if (afterApply)
        afterApply(applied);
    const Leftovers left = std::move(state.left);
    releaseAway(std::move(state));
    releaseAway(std::move(pulled));
    left.throwIfAny();
}

} // namespace SyncTable
