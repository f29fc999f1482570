/*
 * Compares the server's listing of ids and stamps with the stamps kept here, then sends deletions
 * and uploads and sorts out what the server refused. The functions share one State: list() fills
 * in the listing and the stale and unlisted rows, while pushDeletions() and sendGroup() add
 * refusals and failures. list() has to come before sendGroup(), which asks the state whether a
 * refused row is listed, and keepRefusalsOfDirty() belongs after the sending, as it works on the
 * refusals gathered. After a cloud call, ctx->check() comes before any change to the state or the
 * store, so a step the run has given up on applies nothing.
 */
#include "cloud/sync/SyncTableStep.h"

namespace SyncTable {

namespace {
// With one thread at most, two jobs given to this pool never run at the same time.
struct OneThread : QThreadPool {
    OneThread() { setMaxThreadCount(1); }
};
Q_GLOBAL_STATIC(OneThread, engineThread)
} // namespace

// The pool is made at the first call, and the dereference needs it alive, so this must not be
// called once static objects are being destroyed.
QThreadPool &enginePool()
{
    return *engineThread();
}

// A missing or null stamp gives an empty text, which the comparisons below count as stale, so such
// a row is fetched again.
QString stampOf(const QJsonObject &row)
{
    return row.value(QLatin1StringView("updated_at")).toString();
}

// Ids go through idKey() so that they can be matched as texts with the keys of the kept stamps.
QString rowId(const QJsonObject &row)
{
    const QString text = row.value(QLatin1StringView("id")).toString();
    return text.isEmpty() ? QString() : RowCoding::idKey(text);
}

// Throws on a row without an id instead of skipping it: a row left out of the listing would look
// as if the server no longer had it.
QList<std::pair<QString, QString>> readListing(const QJsonValue &reply)
{
    if (!reply.isArray())
        throw CloudDecodingError(u"Expected an array of rows."_s);
    const QJsonArray array = reply.toArray();
    QList<std::pair<QString, QString>> listing;
    listing.reserve(array.size());
    for (const QJsonValue &value : array) {
        const QJsonObject row = value.toObject();
        const QString id = rowId(row);
        if (id.isEmpty())
            throw CloudDecodingError(u"A listed row has no id."_s);
        listing.append({id, stampOf(row)});
    }
    return listing;
}

// More lenient than readListing(): a row without an id is skipped here. When an id comes twice,
// the later row replaces the earlier.
void addFetchedRows(const QJsonValue &reply, QHash<QString, QJsonObject> *rows)
{
    if (!reply.isArray())
        throw CloudDecodingError(u"Expected an array of rows."_s);
    for (const QJsonValue &value : reply.toArray()) {
        const QJsonObject row = value.toObject();
        const QString id = rowId(row);
        if (!id.isEmpty())
            rows->insert(id, row);
    }
}

// The ids this device has a stamp for but the server did not list: with a and b known and only a
// listed, the result is b. The order is that of the hash, so callers cannot rely on it.
QStringList unlistedIDs(const QList<std::pair<QString, QString>> &listing, const QHash<QString, QString> &known)
{
    QStringList ids;
    if (known.isEmpty())
        return ids;
    QSet<QString> listed;
    listed.reserve(listing.size());
    for (const auto &entry : listing)
        listed.insert(entry.first);
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        if (!listed.contains(it.key()))
            ids.append(it.key());
    }
    return ids;
}

// Returns places in the listing, in ascending order. With a:1 and b:1 known, the listing a:1, b:2,
// c:3 gives 1 and 2: b has another stamp and c is not known.
QList<qsizetype> staleRows(const QList<std::pair<QString, QString>> &listing, const QHash<QString, QString> &known)
{
    QList<qsizetype> rows;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        const auto &[id, stamp] = listing[i];
        const auto kept = known.constFind(id);
        if (stamp.isEmpty() || kept == known.cend() || *kept != stamp)
            rows.append(i);
    }
    return rows;
}

// Finds the stale and the unlisted rows in one pass, with the same test for stale as staleRows().
// It also rewrites the listing's texts to share those of `known`.
ListingAgainstStamps compareListing(QList<std::pair<QString, QString>> &listing, const QHash<QString, QString> &known)
{
    ListingAgainstStamps compared;
    // Addresses of values inside `known`; they hold until unlistedAfter() has used them because
    // the hash is not changed in between.
    QList<const QString *> met;
    met.reserve(std::min(listing.size(), known.size()));
    for (qsizetype i = 0; i < listing.size(); ++i) {
        auto &[id, stamp] = listing[i];
        const auto kept = known.constFind(id);
        if (kept != known.cend()) {
            met.append(&kept.value());
            // The same texts as those kept: held once while the step runs, not twice.
            id = kept.key();
            if (*kept == stamp)
                stamp = *kept;
        }
        if (stamp.isEmpty() || kept == known.cend() || *kept != stamp)
            compared.stale.append(i);
    }
    compared.unlisted = unlistedAfter(met, listing, known);
    return compared;
}

// The texts are taken by value because they must outlast the suspensions; store, client and state
// are only borrowed and must live until the task ends.
QCoro::Task<> list(SyncStore &store, SupabaseClient &client, SyncSteps::Context ctx, QString table, QString account,
    QString order, State *state)
{
    QString query = u"select=id,updated_at&account_id=eq."_s + account;
    if (!order.isEmpty())
        query += u"&order="_s + order;
    const std::optional<QString> filter = std::move(query); // named: no conversion inside co_await
    // The kept stamps are read over a connection of their own while the server answers, and the
    // listing against them as it arrives: a listing of hundreds of thousands of rows took most of a
    // second to read once it was in.
    const std::shared_ptr<ListingReader> reader = ListingReader::start(store.pulledStampsReader(table));
    const std::function<void(const QByteArray &)> pieces = [reader](const QByteArray &piece) { reader->add(piece); };
    QByteArray body = co_await client.selectBody(table, filter, pieces);
    ctx->check();
    ctx->answered();
    QFuture<std::shared_ptr<DoneAway<ReadListing>>> reading = reader->finish(std::move(body));
    const std::shared_ptr<DoneAway<ReadListing>> done = co_await reading;
    ctx->check();
    ReadListing read = done->take();
    state->listing = std::move(read.listing);
    state->listedIds = std::move(read.ids);
    if (read.known) {
        state->known = std::move(*read.known);
        state->stale = std::move(read.compared.stale);
        state->unlisted = std::move(read.compared.unlisted);
    } else {
        // Without stamps from the reader, they are asked of the store here and compared on this
        // thread.
        state->known = store.pulledStamps(table);
        ListingAgainstStamps compared = compareListing(state->listing, state->known);
        state->stale = std::move(compared.stale);
        state->unlisted = std::move(compared.unlisted);
    }
}

// Sends the deletions one at a time. A mark goes when the server confirms the delete or denies the
// right to it; after any other refusal it stays, so the delete is still due in a later run.
QCoro::Task<> pushDeletions(
    SupabaseClient &client, SyncStore &store, SyncSteps::Context ctx, QString table, State *state)
{
    // A copy of the marks, so clearing them in the loop does not disturb the iteration.
    const QSet<QString> deleted = store.deletedIDs(table);
    for (const QString &text : deleted) {
        const QUuid id = QUuid::fromString(text);
        if (id.isNull())
            continue;
        // The error is kept and dealt with after the catch, so that ctx->check() comes first
        // whether the call succeeded or failed.
        std::exception_ptr failure;
        try {
            co_await client.deleteRow(table, id);
        } catch (...) {
            failure = std::current_exception();
        }
        ctx->check();
        ctx->answered();
        if (failure) {
            if (!isServerRefusal(failure))
                std::rethrow_exception(failure); // no reply: the pull would fail as well
            if (UserSentences::isRightsRefusal(failure)) {
                // The member may no longer delete here: the record comes back with this step's pull.
                store.clearDeleted(table, {id});
                state->refusals.append({id, UserSentences::Undone::remove, QString()});
                continue;
            }
            state->left.add(u"delete "_s + text + u": "_s + syncErrorDescription(failure),
                UserSentences::notDeleted(table, UserSentences::classify(failure)));
            continue;
        }
        store.clearDeleted(table, {id});
        qCInfo(syncLog).noquote() << u"🗑 deleted "_s + table + u' ' + text;
    }
}

// Drops the refusals of uploads whose record is no longer marked dirty, then rebuilds `refused`
// from the rest. Refused deletions stay regardless, as a dirty mark says nothing about them.
void keepRefusalsOfDirty(SyncStore &store, const QString &table, State *state)
{
    if (state->refusals.isEmpty())
        return;
    const QSet<QString> dirty = store.dirtyIDs(table);
    state->refusals.removeIf([&](const Refusal &refusal) {
        if (refusal.kind == UserSentences::Undone::remove)
            return false;
        const QString id = SyncMerge::idText(refusal.id);
        if (dirty.contains(id))
            return false;
        qCInfo(syncLog).noquote() << u"⏭ "_s + table + u' ' + id + u": not taken (no right to add it here)"_s;
        return true;
    });
    state->refused.clear();
    QSet<QString> edited;
    for (const Refusal &refusal : std::as_const(state->refusals)) {
        const QString id = SyncMerge::idText(refusal.id);
        state->refused.insert(id);
        // Only a refused edit has a listed row on the server to fetch; a refused add has none.
        if (refusal.kind == UserSentences::Undone::edit)
            edited.insert(id);
    }
    // The server's row of each edited record is fetched again, whatever stamp this device kept.
    if (edited.isEmpty())
        return;
    QList<qsizetype> stale = state->stale;
    for (qsizetype place = 0; place < state->listing.size(); ++place) {
        if (edited.contains(state->listing[place].first))
            stale.append(place);
    }
    // Rows that were stale already may now occur twice. Stale 1 and 4 with edited rows at 2 and 4
    // make 1, 4, 2, 4, and end as 1, 2, 4.
    std::sort(stale.begin(), stale.end());
    stale.erase(std::unique(stale.begin(), stale.end()), stale.end());
    state->stale = std::move(stale);
}

// Hands a failure back as a value, so that sendGroup() can check the context before it acts on the
// error and can still split a refused batch.
QCoro::Task<Sent> sendRows(
    SupabaseClient &client, QByteArray body, QString table, QStringList columns, SupabaseClient::UpsertAnswer answer)
{
    Sent sent;
    try {
        sent.rows = co_await client.upsertRows(std::move(body), std::move(table), std::move(columns), true, answer);
    } catch (...) {
        sent.failure = std::current_exception();
    }
    co_return sent;
}

namespace {
// Keeps the returned rows by id and notes those that came as stamps only, so they are not mistaken
// for full records. An answer that is no array adds nothing.
void takeAnswer(const QJsonValue &rows, SupabaseClient::UpsertAnswer answer, State *state)
{
    if (!rows.isArray())
        return;
    for (const QJsonValue &value : rows.toArray()) {
        const QJsonObject row = value.toObject();
        const QString id = rowId(row);
        if (id.isEmpty())
            continue;
        state->returned.insert(id, row);
        if (answer == SupabaseClient::UpsertAnswer::stamps)
            state->stampsOnly.insert(id);
    }
}

// One upsert request on its way: the rows [begin, end) of the group.
struct Flight {
    qsizetype begin = 0;
    qsizetype end = 0;
    // A QCoro task starts as soon as it is made, so the request is already under way while it is
    // held here.
    QCoro::Task<Sent> reply;
};
} // namespace

// Uploads the rows in batches, one request at a time. `taken` gains only the ids of accepted rows;
// a failure that is not about the rows ends the whole group by exception, with the ids accepted so
// far left in `taken`.
QCoro::Task<> sendGroup(SupabaseClient &client, SyncSteps::Context ctx, QString table, QStringList columns,
    QList<Encoded> rows, SupabaseClient::UpsertAnswer answer, State *state, QSet<QUuid> *taken)
{
    // A rights refusal is recorded as an edit if the server listed the row, otherwise as an add;
    // keepRefusalsOfDirty() depends on that difference. Other refusals go to `left`.
    auto refused = [&](qsizetype i, const std::exception_ptr &error) {
        const QString line = rows[i].name + u": "_s + syncErrorDescription(error);
        qCWarning(syncLog).noquote() << u"❌ "_s + table + u" upsert "_s + line;
        if (UserSentences::isRightsRefusal(error)) {
            const QString id = SyncMerge::idText(rows[i].id);
            const UserSentences::Undone kind
                = state->isListed(id) ? UserSentences::Undone::edit : UserSentences::Undone::add;
            state->refusals.append({rows[i].id, kind, rows[i].shownName});
            return;
        }
        state->left.add(line, UserSentences::notSaved(table, rows[i].shownName, UserSentences::classify(error)));
    };
    // Sends the next request from `begin`: as many rows as the limits allow, one row as its object,
    // more as an array (written by the server all or none).
    auto launch = [&](qsizetype begin) {
        qsizetype end = begin + 1;
        // Two bytes for the brackets and one for each comma. Rows of 10, 20 and 30 bytes under a
        // limit of 40 count 12, then 33, then 64, so the first two go together. The first row is
        // taken without a test, so one larger than the limit still goes, alone.
        qsizetype bytes = rows[begin].json.size() + 2;
        while (end < rows.size() && end - begin < batchRows && bytes + rows[end].json.size() + 1 <= batchBytes)
            bytes += rows[end++].json.size() + 1;
        QByteArray body;
        if (end - begin == 1) {
            body = rows[begin].json;
        } else {
            body.reserve(bytes);
            body += '[';
            for (qsizetype i = begin; i < end; ++i) {
                if (i > begin)
                    body += ',';
                body += rows[i].json;
            }
            body += ']';
        }
        return Flight {begin, end, sendRows(client, std::move(body), table, columns, answer)};
    };

    if (rows.isEmpty())
        co_return;
    ctx->check();
    std::optional<Flight> current = launch(0);
    while (current) {
        const Sent batch = co_await current->reply;
        ctx->check();
        ctx->answered();
        const qsizetype begin = current->begin;
        const qsizetype end = current->end;
        // Emptied here so that the loop ends unless a further batch is launched below.
        current.reset();
        if (!batch.failure) {
            // The next batch goes before this answer is read: the server writes it meanwhile. It
            // leaves only once this one is written, so the server stores the rows in their order.
            if (end < rows.size())
                current = launch(end);
            for (qsizetype i = begin; i < end; ++i)
                taken->insert(rows[i].id);
            takeAnswer(batch.rows, answer, state);
            continue;
        }
        if (!isRowRefusal(batch.failure))
            std::rethrow_exception(batch.failure);
        // A refused batch was written not at all, so its rows are sent again singly to find the
        // ones at fault. If only the second of three is refused, the first and third still end up
        // in `taken`.
        if (end - begin == 1) {
            refused(begin, batch.failure);
        } else {
            for (qsizetype i = begin; i < end; ++i) {
                const QByteArray one = rows[i].json;
                const Sent single = co_await sendRows(client, one, table, columns, answer);
                ctx->check();
                ctx->answered();
                if (!single.failure) {
                    taken->insert(rows[i].id);
                    takeAnswer(single.rows, answer, state);
                } else if (isRowRefusal(single.failure)) {
                    refused(i, single.failure);
                } else {
                    std::rethrow_exception(single.failure);
                }
            }
        }
        // After a refusal the next batch waits until the single rows are done, which keeps the
        // rows in their order.
        if (end < rows.size())
            current = launch(end);
    }
}

} // namespace SyncTable
