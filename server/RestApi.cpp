/*
 * Turns a REST request on one table into SQLite statements and a JSON reply. handle() picks the
 * operation, which parses the query string, holds the caller to the rows its account or user may
 * reach, and answers with an error reply at the first refusal. The writes convert any body before
 * they open a WriteTransaction, then check and change rows inside it; commit() comes after the
 * last change, so an early return before it commits nothing. A select opens no transaction here:
 * it gathers its rows whole, counted against the reply memory, or hands its statement to a stream.
 */
#include "RestApi.h"

#include "CloudDatabase.h"
#include "ColumnValues.h"
#include "ReplyMemory.h"
#include "RowsJson.h"
#include "SelectStreams.h"
#include "ServerContext.h"
#include "Values.h"

#include <QJsonDocument>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// The same text answers a refused insert, change or delete, so it does not tell the client which
// rule refused.
HttpReply rowSecurityError(const Table &table)
{
    return HttpReply::restError(403, u"42501"_s,
        u"new row violates row-level security policy for table \""_s + QLatin1StringView(table.name) + u'"');
}

// For a table t and the operation "upsert" the message reads "upsert of t failed: ", followed by
// the error text passed in.
HttpReply sqlFailure(const Table &table, const char *what, const QString &error)
{
    return HttpReply::internalError(QLatin1StringView(what) + u" of "_s + QLatin1StringView(table.name)
        + u" failed: "_s + error);
}

// The constraint's name is put together from the table's, "t_pkey" for a table t; it is not read
// from the database.
HttpReply duplicateKey(const Table &table)
{
    return HttpReply::restError(409, u"23505"_s,
        u"duplicate key value violates unique constraint \""_s + QLatin1StringView(table.name) + u"_pkey\""_s);
}

// The column name comes from the request's body, so it goes through ColumnValues::safeName()
// before it is put in the message.
HttpReply unknownBodyColumn(const Table &table, const QString &name)
{
    return HttpReply::restError(400, u"PGRST204"_s,
        u"Could not find the '"_s + ColumnValues::safeName(name) + u"' column of '"_s + QLatin1StringView(table.name)
            + u"' in the schema cache"_s);
}

// The query of a PATCH or DELETE: parsed, and refused without a filter (a request that names no
// rows must never touch every row of the caller's account).
std::variant<RestQuery, HttpReply> parseFilteredQuery(const Table &table, const HttpRequest &request, const char *verb)
{
    // A parse error passes through unchanged as the variant's other member, so the callers make
    // one test for both kinds of refusal.
    auto parsed = RestQuery::parse(table, request.query);
    if (std::holds_alternative<RestQuery>(parsed) && std::get<RestQuery>(parsed).filterCount == 0)
        return HttpReply::restError(400, u"21000"_s, QLatin1StringView(verb) + u" requires a WHERE clause"_s);
    return parsed;
}

// How far ahead of a select's rows its share of the reply memory is taken.
constexpr qint64 replyMemoryStep = 256 * 1024;

HttpReply invalidJson()
{
    return HttpReply::restError(400, u"PGRST102"_s, u"Empty or invalid json"_s);
}

// Without this preference a write answers with a status and no body, and an upsert or update skips
// reading its rows back.
bool wantsRepresentation(const HttpRequest &request)
{
    return request.headerTokens("prefer").contains("return=representation");
}

// Null equals only null, not an empty text or 0. Other values are compared as text, so a number 1
// from the body equals a stored "1".
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

// The new updated_at of a stored row: the server's time (`now`, SQL that gives it), or the stored
// stamp plus one microsecond when that is not earlier, so every write moves it forward. A stamp
// stored in whole seconds (no fraction) counts as its second's first microsecond.
QString stampExpression(const QString &now)
{
    // Characters 1 to 19 of a stamp are its second and 21 to 26 its fraction. So 10:00:05.000122Z
    // gives 10:00:05.000123Z, 10:00:05.999999Z carries over to 10:00:06.000000Z, and 10:00:05Z has
    // an empty fraction, which counts as 0 and gives 10:00:05.000001Z. max() compares text, which
    // follows time as long as both have this layout. The coalesce is there for a null stamp, since
    // SQLite's max() of several values is null when one of them is. `now` stands in the SQL once,
    // so a caller that passes "?" binds one value for it.
    return u"max("_s + now
        + u", coalesce(CASE WHEN substr(\"updated_at\", 21, 6) = '999999' "
          "THEN strftime('%Y-%m-%dT%H:%M:%S', substr(\"updated_at\", 1, 19), '+1 second') || '.000000Z' "
          "ELSE substr(\"updated_at\", 1, 19) || '.' || printf('%06d', substr(\"updated_at\", 21, 6) + 1) || 'Z' "
          "END, ''))"_s;
}

bool isSqlConstraint(const QSqlError &error)
{
    // SQLITE_CONSTRAINT and its extended codes (primary key, unique) all end in 19 modulo 256.
    bool ok = false;
    // For example 1555 (primary key) and 2067 (unique) both leave 19 under the mask. A code that
    // is no number counts as some other failure.
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && (code & 0xff) == 19;
}

// Results are read back by position, so the list that makes a SELECT has to be the one its
// RowsWriter was given, in the same order.
QString columnList(const QList<const Column *> &columns)
{
    QStringList names;
    for (const Column *column : columns)
        names << Schema::quoted(column->name);
    return names.join(u", "_s);
}

// A select's rows as a JSON array, written as they are read, members in the order of `columns`.
class RowsWriter {
public:
    explicit RowsWriter(const QList<const Column *> &columns) : m_rows(columns) { m_out.reserve(64 * 1024); }
    void add(QSqlQuery &query)
    {
        // The first row opens the array and each later one brings its comma: rows a and b give
        // "[a", then "[a,b", and reply() adds the "]".
        m_out.append(m_first ? "[" : ",");
        m_first = false;
        m_rows.appendObject(m_out, query, 0);
    }
    void add(const RowsStatement &statement)
    {
        m_out.append(m_first ? "[" : ",");
        m_first = false;
        m_rows.appendObject(m_out, statement);
    }
    // The bytes written so far.
    qsizetype size() const { return m_out.size(); }
    // The row `query` stands on as one JSON object, read from its column `first` on; add it
    // with addObject().
    QByteArray object(QSqlQuery &query, int first) const
    {
        // Kept apart from m_out, so rows can be read in one order and added in another; upsert()
        // needs this when it reads many keys with one statement.
        QByteArray out;
        m_rows.appendObject(out, query, first);
        return out;
    }
    void addObject(QByteArrayView object)
    {
        m_out.append(m_first ? "[" : ",");
        m_first = false;
        m_out.append(object);
    }
    // Adds the rows of `table` that `where` matches for each of `keys` in turn (a key is the values
    // bound to the condition's marks), in the order of the keys; the failure to answer with when a
    // read fails (`what` names the operation).
    std::optional<HttpReply> addRowsWhere(const QSqlDatabase &db, const Table &table, const char *what,
        const QString &where, const QList<QVariantList> &keys)
    {
        QSqlQuery read(db);
        read.setForwardOnly(true);
        read.prepare(
            u"SELECT "_s + columnList(m_rows.columns()) + u" FROM "_s + table.quotedName() + u" WHERE "_s + where);
        // A key that matches no row adds nothing, so the array can hold fewer rows than there are
        // keys.
        for (const QVariantList &key : keys) {
            for (int i = 0; i < key.size(); ++i)
                read.bindValue(i, key.at(i));
            if (!CloudDatabase::run(read))
                return sqlFailure(table, what, read.lastError().text());
            while (read.next())
                add(read);
            // Ends this result, so the prepared statement can be bound and run again for the next
            // key.
            read.finish();
        }
        return std::nullopt;
    }
    HttpReply reply(int status)
    {
        // If m_first is still set no row has opened the array, so both brackets are written here.
        // This finishes the writer: a row added later would land behind the closing bracket.
        m_out.append(m_first ? "[]" : "]");
        return HttpReply::raw(status, "application/json", m_out);
    }

private:
    RowsJson m_rows;
    QByteArray m_out;
    bool m_first = true;
};

// The pointers lead into table.columns, so the list is good only for as long as the table is.
QList<const Column *> columnsOrAll(const Table &table, const QList<const Column *> &selected)
{
    if (!selected.isEmpty())
        return selected;
    QList<const Column *> all;
    for (const Column &column : table.columns)
        all << &column;
    return all;
}

} // namespace

// One pushed row: its values by column index, and which columns it names.
struct RestApi::Pushed {
    // Bit i of `present` tells that column i was given, which a null in `values` cannot: a column
    // sent as null has its bit set and goes into the statement, one left out does not. Columns 0
    // and 3 make 1 + 8 = 9. `values` has to be resized to the table's column count before set() is
    // called, and an index has to stay below 64, the bits there are.
    QList<QVariant> values;
    quint64 present = 0;
    bool has(int index) const { return present & (quint64(1) << index); }
    void set(int index, const QVariant &value)
    {
        values[index] = value;
        present |= quint64(1) << index;
    }
    QVariantList key(const Table &table) const
    {
        // In the order of table.primaryKey, which is also the order of the marks in the key
        // conditions these values are bound to.
        QVariantList key;
        for (const char *name : table.primaryKey)
            key << values.at(table.columnIndex(QLatin1StringView(name)));
        return key;
    }
    Row row(const Table &table) const
    {
        // Columns not given are left out rather than set to null, so checkWrite() can tell with
        // contains() what the write would change.
        Row row;
        for (int i = 0; i < int(table.columns.size()); ++i)
            if (has(i))
                row.insert(QLatin1StringView(table.columns[i].name), values.at(i));
        return row;
    }
};

// Picks the operation by method and checks nothing about the caller; each operation applies the
// table's scope itself. HEAD goes through the same read as GET.
HttpReply RestApi::handle(const HttpRequest &request, const Table &table, const Caller &caller)
{
    if (request.method == "GET" || request.method == "HEAD")
        return select(request, table, caller);
    if (request.method == "POST")
        return upsert(request, table, caller);
    if (request.method == "PATCH")
        return update(request, table, caller);
    if (request.method == "DELETE")
        return remove(request, table, caller);
    return HttpReply::restError(405, u"PGRST117"_s, u"Unsupported HTTP method"_s);
}

// Limits a select, PATCH or DELETE to the rows the caller may reach. Values are appended in the
// order of their marks, so the conditions and binds passed in have to agree already, mark for
// mark. Where an account is needed and the caller has none, the condition is the constant 0: it
// matches no row, so a select answers with an empty list and not with an error.
void RestApi::scope(const Table &table, const Caller &caller, QStringList &conditions, QVariantList &binds) const
{
    switch (table.scope) {
    case Scope::Account:
    case Scope::Acknowledgements:
        if (!caller.hasAccount()) {
            conditions << u"0"_s;
            return;
        }
        conditions << u"\"account_id\" = ?"_s;
        binds << caller.accountId;
        return;
    case Scope::OwnUser:
        conditions << u"\"user_id\" = ?"_s;
        binds << caller.userId;
        return;
    case Scope::Members:
        if (caller.hasAccount()) {
            // The parentheses hold the OR together when the conditions are joined with AND.
            // Without them `filter AND account OR user` would let the caller's own rows through
            // whatever the filter says.
            conditions << u"(\"account_id\" = ? OR \"user_id\" = ?)"_s;
            binds << caller.accountId << caller.userId;
        } else {
            // Without an account the caller still finds the membership rows that carry its own
            // user id.
            conditions << u"\"user_id\" = ?"_s;
            binds << caller.userId;
        }
        return;
    case Scope::Accounts:
        if (!caller.hasAccount()) {
            conditions << u"0"_s;
            return;
        }
        conditions << u"\"id\" = ?"_s;
        binds << caller.accountId;
        return;
    }
}

// The stored rows an upsert may overwrite. This is narrower than scope() for acknowledgements:
// they are read across the account, but overwritten only by the user they belong to. The account
// is not tested here, because upsert() has by then refused any row that needs one from a caller
// without it. Members and accounts get the constant 0: member rows are written by upsertMembers(),
// and upsert() refuses each row meant for an accounts table.
void RestApi::writeScope(const Table &table, const Caller &caller, QStringList &conditions, QVariantList &binds) const
{
    switch (table.scope) {
    case Scope::Account:
        conditions << u"\"account_id\" = ?"_s;
        binds << caller.accountId;
        return;
    case Scope::OwnUser:
        conditions << u"\"user_id\" = ?"_s;
        binds << caller.userId;
        return;
    case Scope::Acknowledgements:
        conditions << u"\"account_id\" = ?"_s << u"\"user_id\" = ?"_s;
        binds << caller.accountId << caller.userId;
        return;
    case Scope::Members:
    case Scope::Accounts: conditions << u"0"_s; return;
    }
}

// Reads the matching rows whole, each with its rowid, so that a caller can check a row first and
// then write to exactly that one. The rows are all in memory before this returns, so later writes
// cannot disturb the read. `error` is touched only on failure, so it has to come in empty: the
// callers test it, since an empty list alone may just mean that nothing matched.
QList<QPair<qint64, RestApi::Row>> RestApi::fetch(
    const Table &table, const QString &where, const QVariantList &binds, QString *error) const
{
    QString sql = u"SELECT rowid, "_s + columnList(columnsOrAll(table, {})) + u" FROM "_s + table.quotedName();
    if (!where.isEmpty())
        sql += u" WHERE "_s + where;
    sql += u" ORDER BY rowid"_s;
    QSqlQuery query(m_context.db());
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant &value : binds)
        query.addBindValue(value);
    QList<QPair<qint64, Row>> rows;
    if (!CloudDatabase::run(query)) {
        *error = query.lastError().text();
        return rows;
    }
    while (query.next()) {
        Row row;
        // Column 0 is the rowid, so the table's own columns start at 1, in table order as the
        // SELECT lists them.
        int index = 1;
        for (const Column &column : table.columns)
            row.insert(QLatin1StringView(column.name), query.value(index++));
        rows.append({query.value(0).toLongLong(), row});
    }
    // next() returns false for a broken read as well as at the end; without this test a failure
    // part way would pass for a shorter list.
    if (query.lastError().isValid())
        *error = query.lastError().text();
    return rows;
}

// Rows outside the caller's scope are not found at all, so a PATCH or DELETE that names one leaves
// it alone and answers as if it did not exist.
QList<QPair<qint64, RestApi::Row>> RestApi::fetchInScope(
    const Table &table, const Caller &caller, const RestQuery &query, QString *error) const
{
    QStringList conditions = query.conditions;
    QVariantList binds = query.binds;
    scope(table, caller, conditions, binds);
    return fetch(table, conditions.join(u" AND "_s), binds, error);
}

HttpReply RestApi::select(const HttpRequest &request, const Table &table, const Caller &caller)
{
    auto parsed = RestQuery::parse(table, request.query);
    if (auto *error = std::get_if<HttpReply>(&parsed))
        return *error;
    const RestQuery &query = std::get<RestQuery>(parsed);
    QStringList conditions = query.conditions;
    QVariantList binds = query.binds;
    scope(table, caller, conditions, binds);
    QString order = query.orderBy;
    if (order.isEmpty() && table.defaultOrder)
        order = Schema::quoted(table.defaultOrder);
    // The rowid settles ties. Rows with equal sort values then come in the same order at each run,
    // so pages cut with limit and offset fit together while the data stays the same.
    order += order.isEmpty() ? u"rowid"_s : u", rowid"_s;

    const QList<const Column *> columns = columnsOrAll(table, query.selected);
    QString sql = u"SELECT "_s + columnList(columns) + u" FROM "_s + table.quotedName() + u" WHERE "_s
        + conditions.join(u" AND "_s) + u" ORDER BY "_s + order;
    // SQLite takes OFFSET only after a LIMIT, and a negative limit means none: an offset of 20
    // alone gives LIMIT -1 OFFSET 20, and a limit of 10 alone gives LIMIT 10 OFFSET 0.
    if (query.limit || query.offset)
        sql += u" LIMIT "_s + QString::number(query.limit.value_or(-1)) + u" OFFSET "_s
            + QString::number(query.offset.value_or(0));
    const SelectSpec spec {sql, binds, columns, QLatin1StringView(table.name)};
    // Streaming needs both the streams and the reply memory. With either one absent `hold` stays
    // null below, and the rows are gathered whole whatever their size.
    const bool streams = m_streams && m_replyMemory;
    // A select that lately proved too large goes straight to a stream, which saves gathering rows
    // only to throw them away. The body stays empty; the rows come through reply.stream.
    if (streams && m_streams->streamedLately(spec)) {
        HttpReply reply = HttpReply::raw(200, "application/json", QByteArray());
        reply.stream = m_streams->start(spec, request.clientGroup, true);
        return reply;
    }
    RowsWriter rows(columns);
    std::shared_ptr<ReplyMemory::Hold> hold = streams ? std::make_shared<ReplyMemory::Hold>(m_replyMemory) : nullptr;
    {
        RowsStatement statement(m_context.db(), sql, binds);
        bool streamed = false;
        // Say the rows have reached 1 KB and nothing is held yet: cover() is asked for 1 KB and up
        // to 256 KB more. If it grants all of that, the budget is not looked at again until the
        // rows pass 257 KB. A refusal ends the loop and turns the reply into a stream.
        while (!streamed && statement.next()) {
            rows.add(statement);
            // The share of the budget is taken a step ahead of the rows, so most rows cost no look.
            if (hold && rows.size() > hold->bytes())
                streamed = !hold->cover(rows.size(), replyMemoryStep);
        }
        // A failure part way through is a failure, never a shorter list.
        if (!statement.error().isEmpty()) {
            CloudDatabase::noteFailure(statement.error());
            return sqlFailure(table, "select", statement.error());
        }
        if (streamed) {
            // Too large to hold for a client that may read it slowly, or never, or too large for
            // what the other replies leave free: read again (the statement ends its read here),
            // from the first row, as the client takes it. Only one too large to be made at once
            // however much is free is streamed from its start the next time.
            const bool large = rows.size() > m_replyMemory->largestWhole();
            // The share goes back before the stream starts, since the rows gathered under it will
            // not be sent.
            hold.reset();
            HttpReply reply = HttpReply::raw(200, "application/json", QByteArray());
            reply.stream = m_streams->start(spec, request.clientGroup, large);
            return reply;
        }
    }
    HttpReply reply = rows.reply(200);
    if (hold) {
        // The share was taken ahead of the rows, so what the body does not need goes back now. The
        // rest travels with the reply and is given back when the last holder lets go of it.
        hold->shrinkTo(reply.body.size());
        reply.held = std::move(hold);
    }
    return reply;
}

// Whether `values` may be written over `existing`, which is null when there is no stored row; no
// result means yes. For rows of an account or a user both sides are checked: the values may not
// name another's ids, and the stored row has to be the caller's. So a row can neither be taken
// from another account nor handed to one.
std::optional<HttpReply> RestApi::checkWrite(
    const Table &table, const Caller &caller, const Row *existing, const Row &values) const
{
    // A column that is not among the values passes, as it would not change. One sent as null reads
    // as empty text, so it differs from the caller's id and is refused.
    const auto differs = [&](const char *name, const QString &expected) {
        const QString key = QLatin1StringView(name);
        return values.contains(key) && values.value(key).toString() != expected;
    };
    switch (table.scope) {
    case Scope::Accounts: return rowSecurityError(table);
    case Scope::OwnUser:
        if (differs("user_id", caller.userId)
            || (existing && existing->value(u"user_id"_s).toString() != caller.userId))
            return rowSecurityError(table);
        return std::nullopt;
    case Scope::Acknowledgements:
        if (!caller.hasAccount() || differs("user_id", caller.userId) || differs("account_id", caller.accountId))
            return rowSecurityError(table);
        if (existing
            && (existing->value(u"account_id"_s).toString() != caller.accountId
                || existing->value(u"user_id"_s).toString() != caller.userId))
            return rowSecurityError(table);
        return std::nullopt;
    case Scope::Account:
        if (!caller.hasAccount() || differs("account_id", caller.accountId) || differs("user_id", caller.userId))
            return rowSecurityError(table);
        if (existing && existing->value(u"account_id"_s).toString() != caller.accountId)
            return rowSecurityError(table);
        if (!caller.canWrite(table.module))
            return rowSecurityError(table);
        return std::nullopt;
    case Scope::Members: break;
    }

    // account_members: rows come from the procedures; admins and the owner edit name, role,
    // activity and overrides of their own account's rows.
    if (!existing || !caller.isAccountAdmin() || existing->value(u"account_id"_s).toString() != caller.accountId)
        return rowSecurityError(table);
    // A client may send back the whole row it read: these columns pass while they hold what is
    // stored, and only a changed one is refused.
    for (const char *fixed : {"id", "account_id", "user_id", "invited_email", "is_owner", "created_at"}) {
        const QString key = QLatin1StringView(fixed);
        if (values.contains(key) && !sameValue(values.value(key), existing->value(key)))
            return rowSecurityError(table);
    }
    // When no role is sent the stored one takes its place, so the owner and rank checks below have
    // a role to compare in either case.
    const QString role = values.value(u"role"_s, existing->value(u"role"_s)).toString();
    if (!Schema::isRole(role))
        return HttpReply::restError(400, u"23514"_s,
            u"new row for relation \"account_members\" violates check constraint \"account_members_role_check\""_s);
    if (values.contains(u"module_overrides"_s)) {
        const QJsonObject overrides
            = QJsonDocument::fromJson(values.value(u"module_overrides"_s).toString().toUtf8()).object();
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
            if (!Schema::isModuleKey(it.key()) || !it.value().isString()
                || !Schema::isOverrideValue(it.value().toString()))
                return HttpReply::restError(400, u"23514"_s,
                    u"new row for relation \"account_members\" violates check constraint \"account_members_module_overrides_check\""_s);
    }
    const bool wasActive = existing->value(u"is_active"_s).toLongLong() != 0;
    const bool willBeActive = values.value(u"is_active"_s, existing->value(u"is_active"_s)).toLongLong() != 0;
    // The owner's row keeps its role and its activity whoever edits it, the owner included; a new
    // name, for instance, still passes.
    if (existing->value(u"is_owner"_s).toLongLong() != 0
        && (role != existing->value(u"role"_s).toString() || willBeActive != wasActive))
        return rowSecurityError(table);
    // Callers cannot raise their own role: on their own row a role of equal or lower rank passes
    // and a higher one is refused. The rows of other members are not held to this.
    const QString memberUser = existing->value(u"user_id"_s).toString();
    if (memberUser == caller.userId && Schema::roleRank(role) > Schema::roleRank(existing->value(u"role"_s).toString()))
        return rowSecurityError(table);
    // Looked up only when the row goes from inactive to active, so editing a member who is active
    // already costs no query. A row without a user id is skipped, as there is no user to look for
    // in other accounts. The row's own id is left out of the search.
    if (willBeActive && !wasActive && !memberUser.isEmpty()) {
        QSqlQuery other(m_context.db());
        other.prepare(u"SELECT 1 FROM account_members WHERE user_id = ? AND is_active = 1 AND id <> ?"_s);
        other.addBindValue(memberUser);
        other.addBindValue(existing->value(u"id"_s));
        if (CloudDatabase::run(other) && other.next())
            return HttpReply::restError(409, u"23505"_s, u"already a member of another account"_s);
    }
    return std::nullopt;
}

// Judges one stored row that remove() found in the caller's scope; no result means it may go. Rows
// of accounts and members are refused here for every caller, whatever its role.
std::optional<HttpReply> RestApi::checkDelete(const Table &table, const Caller &caller, const Row &existing) const
{
    switch (table.scope) {
    case Scope::Accounts:
    case Scope::Members: return rowSecurityError(table);
    case Scope::OwnUser: return std::nullopt; // scoping already limits it to the caller's own row
    case Scope::Acknowledgements:
        if (existing.value(u"user_id"_s).toString() == caller.userId || caller.isAccountAdmin())
            return std::nullopt;
        return rowSecurityError(table);
    case Scope::Account: break;
    }
    // For this table the module's canDelete() is not asked: a post goes if it carries the caller's
    // user id or the caller is an account admin.
    if (qstrcmp(table.name, "crew_board_posts") == 0) {
        if (existing.value(u"user_id"_s).toString() == caller.userId || caller.isAccountAdmin())
            return std::nullopt;
        return rowSecurityError(table);
    }
    if (!caller.canDelete(table.module))
        return rowSecurityError(table);
    return std::nullopt;
}

// Inserts the body's rows, merges them into stored ones or skips those already there, as the
// Prefer header says. It is all or nothing: the first row that is refused or fails ends the
// request before commit(). The checks that need no stored row come first, so a malformed body is
// refused without the write lock being taken.
HttpReply RestApi::upsert(const HttpRequest &request, const Table &table, const Caller &caller)
{
    auto parsed = RestQuery::parse(table, request.query);
    if (auto *error = std::get_if<HttpReply>(&parsed))
        return *error;
    const RestQuery &query = std::get<RestQuery>(parsed);
    if (query.filterCount > 0)
        return HttpReply::restError(400, u"PGRST100"_s, u"filters are not allowed on insert"_s);
    // Compared as sets, so the order of the names and repeated ones do not matter, but a conflict
    // target other than the whole primary key is refused.
    if (!query.onConflict.isEmpty()) {
        QSet<QString> key;
        for (const char *name : table.primaryKey)
            key.insert(QLatin1StringView(name));
        if (QSet<QString>(query.onConflict.begin(), query.onConflict.end()) != key)
            return HttpReply::restError(400, u"42P10"_s,
                u"there is no unique or exclusion constraint matching the ON CONFLICT specification"_s);
    }
    const QList<QByteArray> prefer = request.headerTokens("prefer");
    // Merging wins when both preferences are sent. With neither this is a plain insert, and a key
    // that exists already is an error.
    const bool merge = prefer.contains("resolution=merge-duplicates");
    const bool ignore = !merge && prefer.contains("resolution=ignore-duplicates");

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || (!document.isObject() && !document.isArray()))
        return invalidJson();
    QJsonArray objects;
    // A single object is handled as a list of one. An empty array passes too: it writes nothing
    // and still answers 201.
    if (document.isObject())
        objects.append(document.object());
    else
        objects = document.array();
    // Pushed and the masks below keep one bit per column in 64 bits; with more columns the shifts
    // would run past the end.
    if (table.columns.size() > 64)
        return HttpReply::internalError(u"upsert: too many columns in "_s + QLatin1StringView(table.name));

    // Columns the server fills: updated_at on every write, an acknowledgement's created_at when
    // none is given.
    const int stamp = table.columnIndex(u"updated_at");
    // ackCreated is -1 for other kinds of table, as no column has that index; tests such as i ==
    // ackCreated are then false without a check of their own.
    const bool acknowledgements = table.scope == Scope::Acknowledgements;
    const int ackCreated = acknowledgements ? table.columnIndex(u"created_at") : -1;
    const QString now = Values::nowTimestamp();
    const auto serverFilled = [&](int index) { return index == stamp || index == ackCreated; };

    // Every row is converted and checked before anything is written.
    QList<Pushed> rows;
    rows.reserve(objects.size());
    for (const QJsonValue &element : std::as_const(objects)) {
        if (!element.isObject())
            return invalidJson();
        const QJsonObject object = element.toObject();
        Pushed row;
        row.values.resize(table.columns.size());
        // Converts one value and marks its column as given. Null is refused for a required column,
        // except for the ones the server fills, whose value is put in further down.
        const auto take = [&](const Column &column, const QJsonValue &value) -> std::optional<HttpReply> {
            auto converted = ColumnValues::fromJson(table, column, value);
            if (auto *error = std::get_if<HttpReply>(&converted))
                return *error;
            const int index = table.columnIndex(&column);
            if (std::get<QVariant>(converted).isNull() && column.required && !serverFilled(index))
                return ColumnValues::notNullError(table, column);
            row.set(index, std::get<QVariant>(converted));
            return std::nullopt;
        };
        // With columns=id,name and the object {"id": 1, "note": "x"}, name is written as null and
        // note is ignored, unknown or not. Without the parameter, a member that is no column of
        // the table is refused instead.
        if (query.columns) {
            // Only the named columns; one missing from the object is null, members not named
            // are left alone.
            for (const Column *column : *query.columns) {
                const QJsonValue value = object.value(QLatin1StringView(column->name));
                if (auto refusal = take(*column, value.isUndefined() ? QJsonValue(QJsonValue::Null) : value))
                    return *refusal;
            }
        } else {
            for (auto it = object.begin(); it != object.end(); ++it) {
                const Column *column = table.column(it.key());
                if (!column)
                    return unknownBodyColumn(table, it.key());
                if (auto refusal = take(*column, it.value()))
                    return *refusal;
            }
        }
        if (stamp >= 0)
            row.set(stamp, QString()); // the transaction's stamp, once it holds the write lock
        // A created_at the client gave is kept; only an absent or null one becomes the server's
        // time.
        if (ackCreated >= 0 && row.values.at(ackCreated).isNull())
            row.set(ackCreated, now);
        // The key has to be whole even for a merge, because the conditions that find the stored
        // row are made from it.
        for (const char *name : table.primaryKey) {
            const int index = table.columnIndex(QLatin1StringView(name));
            if (!row.has(index) || row.values.at(index).isNull())
                return ColumnValues::notNullError(table, table.columns[index]);
        }
        // The identity columns a row names must be the caller's, whatever the stored row holds.
        const auto names = [&](const char *column, const QString &expected) {
            // A column the row leaves out passes here; the conditions of writeScope() still hold
            // an existing row to the caller.
            const int index = table.columnIndex(QLatin1StringView(column));
            return index >= 0 && row.has(index) && row.values.at(index).toString() != expected;
        };
        switch (table.scope) {
        case Scope::Accounts: return rowSecurityError(table);
        case Scope::OwnUser:
            if (names("user_id", caller.userId))
                return rowSecurityError(table);
            break;
        case Scope::Acknowledgements:
            if (!caller.hasAccount() || names("user_id", caller.userId) || names("account_id", caller.accountId))
                return rowSecurityError(table);
            break;
        case Scope::Account:
            if (!caller.hasAccount() || names("account_id", caller.accountId) || names("user_id", caller.userId)
                || !caller.canWrite(table.module))
                return rowSecurityError(table);
            break;
        case Scope::Members: break; // checked against the stored row below
        }
        rows.append(std::move(row));
    }

    QSqlDatabase db = m_context.db();
    WriteTransaction transaction(db);
    if (!transaction.active())
        return sqlFailure(table, "upsert", transaction.error());
    // All rows of the request share one stamp. The empty value set above had already turned on the
    // column's bit, so each statement has a place for it whether or not the client sent one.
    if (stamp >= 0) {
        const QString stampNow = transaction.stamp();
        for (Pushed &row : rows)
            row.values[stamp] = stampNow;
    }
    QList<QVariantList> written;
    // Members go their own way because their rules compare the new values with the stored row,
    // which the scope conditions cannot express.
    if (table.scope == Scope::Members) {
        if (auto refusal = upsertMembers(table, caller, rows, merge, ignore, written))
            return *refusal;
    } else {
        QStringList scopeConditions;
        QVariantList scopeBinds;
        writeScope(table, caller, scopeConditions, scopeBinds);
        QStringList keyConditions;
        QStringList keyColumns;
        for (const char *name : table.primaryKey) {
            keyConditions << Schema::quoted(name) + u" = ?"_s;
            keyColumns << Schema::quoted(name);
        }
        // The columns an insert cannot do without. Those the server fills are left out of the
        // mask, as their absence is not the client's mistake.
        quint64 required = 0;
        for (int i = 0; i < int(table.columns.size()); ++i)
            if (table.columns[i].required && !serverFilled(i))
                required |= quint64(1) << i;

        // Whether a key's row exists, in the caller's scope or at all: asked only when a write
        // changed nothing, to tell a refusal from a missing row.
        QSqlQuery exists(db);
        // The scope conditions are selected rather than filtered on, so one read tells three cases
        // apart: no row, a row giving 1 (in the caller's scope), and a row giving 0 or null
        // (outside it). Their marks come first in the SQL, so scopeBinds are bound before the key.
        exists.prepare(u"SELECT "_s + scopeConditions.join(u" AND "_s) + u" FROM "_s + table.quotedName()
            + u" WHERE "_s + keyConditions.join(u" AND "_s));
        const auto existing = [&](const Pushed &row, bool *inScope) -> std::optional<bool> {
            int at = 0;
            for (const QVariant &value : scopeBinds)
                exists.bindValue(at++, value);
            for (const QVariant &value : row.key(table))
                exists.bindValue(at++, value);
            // No value means the query itself failed, which is not the same as false for a missing
            // row; the callers then report exists.lastError().
            if (!CloudDatabase::run(exists))
                return std::nullopt;
            const bool found = exists.next();
            *inScope = found && exists.value(0).toLongLong() != 0;
            exists.finish();
            return found;
        };
        // Names the first required column the row lacks. The last return is for a row that lacks
        // none, so that there is an answer in that case too.
        const auto firstMissing = [&](const Pushed &row) {
            for (int i = 0; i < int(table.columns.size()); ++i)
                if ((required & (quint64(1) << i)) && !row.has(i))
                    return ColumnValues::notNullError(table, table.columns[i]);
            return ColumnValues::notNullError(table, table.columns.front());
        };

        // One statement per set of columns sent, prepared once for the request.
        QHash<quint64, QSqlQuery> statements;
        for (const Pushed &row : std::as_const(rows)) {
            // With required = 7 (columns 0 to 2), a row with bits 13 (columns 0, 2 and 3) gives 13
            // & 7 = 5, so it is partial: column 1 is not there.
            const bool complete = (row.present & required) == required;
            if (!complete && !merge) {
                // An insert without every required column, unless the row is there to be kept.
                bool inScope = false;
                // A plain insert is not looked up: without the column it cannot succeed, so it
                // goes on to firstMissing(). Only when ignoring can a partial row be in order,
                // because a stored row is then kept as it is.
                const auto found = ignore ? existing(row, &inScope) : std::optional<bool>(false);
                if (!found)
                    return sqlFailure(table, "upsert", exists.lastError().text());
                if (*found && !inScope)
                    return rowSecurityError(table);
                if (*found)
                    continue;
                return firstMissing(row);
            }
            // The bits of the given columns are the key, because they alone decide the SQL within
            // one request: a thousand rows that name the same columns prepare one statement.
            auto statement = statements.find(row.present);
            if (statement == statements.end()) {
                QStringList names, marks, assignments;
                // Names, marks and assignments are made in index order, and the values are bound
                // in that order further down. If one of these loops changes what it skips, the
                // other has to follow, or values land on the wrong marks.
                for (int i = 0; i < int(table.columns.size()); ++i) {
                    if (!row.has(i))
                        continue;
                    const Column &column = table.columns[i];
                    names << Schema::quoted(column.name);
                    marks << u"?"_s;
                    if (table.isPrimaryKey(QLatin1StringView(column.name)))
                        continue;
                    // In a merging insert the stamp already stands among the VALUES, where
                    // `excluded` reaches it; an UPDATE has no such row and needs a mark of its
                    // own.
                    if (i == stamp)
                        assignments << u"\"updated_at\" = "_s
                                + stampExpression(complete ? u"excluded.\"updated_at\""_s : u"?"_s);
                    else if (i == ackCreated) {
                        // Filled at the first write; a merge keeps it.
                        if (complete)
                            assignments << u"\"created_at\" = coalesce(\"created_at\", excluded.\"created_at\")"_s;
                    } else if (complete)
                        assignments << Schema::quoted(column.name) + u" = excluded."_s + Schema::quoted(column.name);
                    else
                        assignments << Schema::quoted(column.name) + u" = ?"_s;
                }
                // SET needs at least one assignment. Setting a key column to itself still counts
                // as a row affected, which the test of numRowsAffected() below depends on.
                if (assignments.isEmpty()) // only the key: a write that changes nothing but counts
                    assignments << keyColumns.first() + u" = "_s + keyColumns.first();
                QString sql;
                if (!complete) {
                    // A partial row is merged with an UPDATE, since ON CONFLICT answers only a
                    // clash of keys: an INSERT would need the absent required columns even with a
                    // stored row to merge into. The scope stands in the WHERE, so another's row is
                    // not changed.
                    sql = u"UPDATE "_s + table.quotedName() + u" SET "_s + assignments.join(u", "_s) + u" WHERE "_s
                        + (keyConditions + scopeConditions).join(u" AND "_s);
                } else {
                    sql = u"INSERT INTO "_s + table.quotedName() + u" ("_s + names.join(u", "_s) + u") VALUES ("_s
                        + marks.join(u", "_s) + u')';
                    // A stored row outside the scope fails the WHERE of DO UPDATE: it is left as
                    // it is, no error is raised, and no row counts as affected.
                    if (merge)
                        sql += u" ON CONFLICT ("_s + keyColumns.join(u", "_s) + u") DO UPDATE SET "_s
                            + assignments.join(u", "_s) + u" WHERE "_s + scopeConditions.join(u" AND "_s);
                    else if (ignore)
                        sql += u" ON CONFLICT ("_s + keyColumns.join(u", "_s) + u") DO NOTHING"_s;
                }
                QSqlQuery prepared(db);
                if (!prepared.prepare(sql))
                    return sqlFailure(table, "upsert", prepared.lastError().text());
                statement = statements.insert(row.present, prepared);
            }
            // Say the columns are id, account_id, name and updated_at, and a row of an account's
            // table sends id and name. If account_id is required, the row is partial and its SQL
            // is an UPDATE that sets name and updated_at where id and account_id match. The values
            // are then bound as name, stamp, id and the caller's account.
            QSqlQuery &write = statement.value();
            int at = 0;
            if (complete) {
                for (int i = 0; i < int(table.columns.size()); ++i)
                    if (row.has(i))
                        write.bindValue(at++, row.values.at(i));
            } else {
                for (int i = 0; i < int(table.columns.size()); ++i) {
                    if (!row.has(i) || i == ackCreated || table.isPrimaryKey(QLatin1StringView(table.columns[i].name)))
                        continue;
                    write.bindValue(at++, row.values.at(i));
                }
                for (const QVariant &value : row.key(table))
                    write.bindValue(at++, value);
            }
            // Only the statements of a merge carry the scope conditions; a plain or ignoring
            // insert has no marks for them.
            if (merge)
                for (const QVariant &value : scopeBinds)
                    write.bindValue(at++, value);
            if (!CloudDatabase::run(write)) {
                const QSqlError error = write.lastError();
                // A plain insert that breaks a constraint is looked up by its key: a row in scope
                // gives 409, one outside it 403. If there is no such row some other constraint
                // failed, and the database's own error is reported.
                if (!merge && !ignore && isSqlConstraint(error)) {
                    bool inScope = false;
                    const auto found = existing(row, &inScope);
                    if (found && *found)
                        return inScope ? duplicateKey(table) : rowSecurityError(table);
                }
                return sqlFailure(table, "upsert", error.text());
            }
            if (write.numRowsAffected() == 0) {
                // Merged: the stored row is outside the caller's scope, or (a partial row) there
                // is none. Ignored: the row is there already, which is fine in scope.
                bool inScope = false;
                const auto found = existing(row, &inScope);
                if (!found)
                    return sqlFailure(table, "upsert", exists.lastError().text());
                if (*found && !inScope)
                    return rowSecurityError(table);
                if (!*found)
                    return firstMissing(row);
                continue;
            }
            // Only rows that were inserted or changed get here, so a row skipped by
            // ignore-duplicates is not in the representation.
            written << row.key(table);
        }
    }

    HttpReply reply = HttpReply::empty(201);
    if (wantsRepresentation(request)) {
        // The rows as stored, with what the server filled in, read in the same transaction, each
        // once, in the order they were written.
        const QList<const Column *> columns = columnsOrAll(table, query.selected);
        QList<QVariantList> keys;
        QSet<QString> seen;
        for (const QVariantList &key : std::as_const(written)) {
            // The same key can be written twice in one request. Its row is read once, as the last
            // write left it, and stands where the key first came: a, b, a gives a, b.
            QStringList keyText;
            for (const QVariant &value : key)
                keyText << value.toString();
            if (!seen.contains(keyText.join(u'\n'))) {
                seen.insert(keyText.join(u'\n'));
                keys << key;
            }
        }
        RowsWriter writer(columns);
        if (table.primaryKey.size() == 1) {
            // Many keys to a statement: the driver sets up the columns of a result at every
            // execution, which costs more than reading one row by its key.
            const QString keyColumn = Schema::quoted(table.primaryKey[0]);
            QHash<QString, QByteArray> rowsByKey; // by the key as stored (as bound: keys compare exactly)
            // Keeps the number of marks in a statement bounded: 1200 keys are read as 500, 500 and
            // 200.
            constexpr qsizetype keysPerRead = 500;
            for (qsizetype begin = 0; begin < keys.size(); begin += keysPerRead) {
                const qsizetype count = std::min(keysPerRead, keys.size() - begin);
                QStringList marks(count, u"?"_s);
                QSqlQuery read(db);
                read.setForwardOnly(true);
                read.prepare(u"SELECT "_s + keyColumn + u", "_s + columnList(columns) + u" FROM "_s
                    + table.quotedName() + u" WHERE "_s + keyColumn + u" IN ("_s + marks.join(u", "_s) + u')');
                for (qsizetype i = 0; i < count; ++i)
                    read.bindValue(int(i), keys[begin + i].first());
                if (!CloudDatabase::run(read))
                    return sqlFailure(table, "upsert", read.lastError().text());
                // An IN list does not fix the order of its rows, so they are kept by key and put
                // in order below. The key is selected as column 0, hence the object starts at
                // column 1, and the key shows up in the reply only if it is among `columns`.
                while (read.next())
                    rowsByKey.insert(read.value(0).toString(), writer.object(read, 1));
                if (read.lastError().isValid())
                    return sqlFailure(table, "upsert", read.lastError().text());
            }
            for (const QVariantList &key : std::as_const(keys)) {
                // A key without a stored row is passed over rather than answered with null.
                if (const auto found = rowsByKey.constFind(key.first().toString()); found != rowsByKey.cend())
                    writer.addObject(*found);
            }
        } else {
            // A key of several columns cannot go through the one-column IN list, so these rows are
            // read one key at a time.
            QStringList keyConditions;
            for (const char *name : table.primaryKey)
                keyConditions << Schema::quoted(name) + u" = ?"_s;
            if (auto failure = writer.addRowsWhere(db, table, "upsert", keyConditions.join(u" AND "_s), keys))
                return *failure;
        }
        reply = writer.reply(201);
    }
    // The reply was made before this, inside the transaction; if the commit fails it is dropped
    // and the failure is sent instead.
    if (!transaction.commit())
        return sqlFailure(table, "upsert", transaction.error());
    return reply;
}

// Changes member rows for upsert(), inside its transaction, one at a time: each stored row is
// read, checked and then written by its rowid. A row pushed twice is therefore checked the second
// time against what the first write left. Rows are not inserted here, since checkWrite() refuses a
// member row that is not stored. `written` receives the keys of the changed ones.
std::optional<HttpReply> RestApi::upsertMembers(const Table &table, const Caller &caller, const QList<Pushed> &rows,
    bool merge, bool ignore, QList<QVariantList> &written)
{
    QSqlDatabase db = m_context.db();
    QHash<quint64, QSqlQuery> statements;
    for (const Pushed &pushed : rows) {
        const QVariantList key = pushed.key(table);
        QString error;
        const auto found = fetch(table, u"\"id\" = ?"_s, key, &error);
        if (!error.isEmpty())
            return sqlFailure(table, "upsert", error);
        const Row *existing = found.isEmpty() ? nullptr : &found.first().second;
        if (auto refusal = checkWrite(table, caller, existing, pushed.row(table)))
            return refusal;
        // The check comes first, so a row the caller may not edit is refused even when it would
        // only have been skipped.
        if (ignore)
            continue;
        // The row passed checkWrite(), so it exists, and a plain insert of it can only be a
        // duplicate.
        if (!merge)
            return duplicateKey(table);
        auto statement = statements.find(pushed.present);
        if (statement == statements.end()) {
            QStringList assignments;
            for (int i = 0; i < int(table.columns.size()); ++i)
                if (pushed.has(i) && !table.isPrimaryKey(QLatin1StringView(table.columns[i].name)))
                    assignments << Schema::quoted(table.columns[i].name) + u" = ?"_s;
            if (assignments.isEmpty())
                assignments << u"\"id\" = \"id\""_s;
            QSqlQuery prepared(db);
            prepared.prepare(
                u"UPDATE "_s + table.quotedName() + u" SET "_s + assignments.join(u", "_s) + u" WHERE rowid = ?"_s);
            statement = statements.insert(pushed.present, prepared);
        }
        QSqlQuery &write = statement.value();
        int at = 0;
        for (int i = 0; i < int(table.columns.size()); ++i)
            if (pushed.has(i) && !table.isPrimaryKey(QLatin1StringView(table.columns[i].name)))
                write.bindValue(at++, pushed.values.at(i));
        // found is not empty here: with no stored row checkWrite() has already refused.
        write.bindValue(at, found.first().first);
        if (!CloudDatabase::run(write))
            return sqlFailure(table, "upsert", write.lastError().text());
        written << key;
    }
    return std::nullopt;
}

// Applies one set of values to each row that the filter and the scope match. The rows are read,
// checked and written in one transaction, and all of them are checked before the first is written,
// so one refusal leaves every row unchanged. With no match nothing is written and the answer is
// still a success: 204, or an empty list when the rows are asked for.
HttpReply RestApi::update(const HttpRequest &request, const Table &table, const Caller &caller)
{
    auto parsed = parseFilteredQuery(table, request, "UPDATE");
    if (auto *error = std::get_if<HttpReply>(&parsed))
        return *error;
    const RestQuery &query = std::get<RestQuery>(parsed);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return invalidJson();
    const bool stamped = table.column(u"updated_at") != nullptr;
    Row values;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Column *column = table.column(it.key());
        if (!column)
            return unknownBodyColumn(table, it.key());
        auto converted = ColumnValues::fromJson(table, *column, it.value());
        if (auto *error = std::get_if<HttpReply>(&converted))
            return *error;
        // Skipped after its conversion, so a malformed updated_at is still refused while a good
        // one is ignored.
        if (stamped && it.key() == "updated_at"_L1)
            continue; // the server's to set
        if (std::get<QVariant>(converted).isNull() && column->required)
            return ColumnValues::notNullError(table, *column);
        values.insert(it.key(), std::get<QVariant>(converted));
    }

    QSqlDatabase db = m_context.db();
    WriteTransaction transaction(db);
    if (!transaction.active())
        return sqlFailure(table, "update", transaction.error());
    QString error;
    const auto rows = fetchInScope(table, caller, query, &error);
    if (!error.isEmpty())
        return sqlFailure(table, "update", error);
    for (const auto &entry : rows) {
        if (auto refusal = checkWrite(table, caller, &entry.second, values))
            return *refusal;
        // A key change would let a row collide with one outside the caller's scope.
        for (const char *name : table.primaryKey)
            if (values.contains(QLatin1StringView(name))
                && !sameValue(values.value(QLatin1StringView(name)), entry.second.value(QLatin1StringView(name))))
                return rowSecurityError(table);
    }
    QStringList assignments;
    QVariantList assignmentBinds;
    for (const Column &column : table.columns) {
        const QString name = QLatin1StringView(column.name);
        if (!values.contains(name))
            continue;
        assignments << Schema::quoted(column.name) + u" = ?"_s;
        assignmentBinds << values.value(name);
    }
    // Set even when the body names no other column, so an empty object still moves the stamp of
    // the rows it matches.
    if (stamped && !rows.isEmpty()) {
        assignments << u"\"updated_at\" = "_s + stampExpression(u"?"_s);
        assignmentBinds << transaction.stamp();
    }
    if (!assignments.isEmpty() && !rows.isEmpty()) {
        QSqlQuery write(db);
        // The same values go to each row, so one statement serves them all and only the rowid
        // bound last differs. The stamp is still worked out row by row, from each stored
        // updated_at.
        write.prepare(u"UPDATE "_s + table.quotedName() + u" SET "_s + assignments.join(u", "_s) + u" WHERE rowid = ?"_s);
        for (const auto &entry : rows) {
            int at = 0;
            for (const QVariant &value : std::as_const(assignmentBinds))
                write.bindValue(at++, value);
            write.bindValue(at, entry.first);
            if (!CloudDatabase::run(write))
                return sqlFailure(table, "update", write.lastError().text());
        }
    }
    HttpReply reply = HttpReply::empty(204);
    if (wantsRepresentation(request)) {
        const QList<const Column *> columns = columnsOrAll(table, query.selected);
        QList<QVariantList> rowids;
        rowids.reserve(rows.size());
        // Read back by rowid and not with the filter again, since the update may have changed a
        // column the filter tests: a PATCH of done=true on rows with done=false would find none of
        // them.
        for (const auto &entry : rows)
            rowids << QVariantList {entry.first};
        RowsWriter writer(columns);
        if (auto failure = writer.addRowsWhere(db, table, "update", u"rowid = ?"_s, rowids))
            return *failure;
        reply = writer.reply(200);
    }
    if (!transaction.commit())
        return sqlFailure(table, "update", transaction.error());
    return reply;
}

// Deletes the rows the filter and the scope match, together with their dependent rows in other
// tables. As in update(), each row is checked before the first one goes, so the request removes
// all of them or none.
HttpReply RestApi::remove(const HttpRequest &request, const Table &table, const Caller &caller)
{
    auto parsed = parseFilteredQuery(table, request, "DELETE");
    if (auto *error = std::get_if<HttpReply>(&parsed))
        return *error;
    const RestQuery &query = std::get<RestQuery>(parsed);
    QSqlDatabase db = m_context.db();
    WriteTransaction transaction(db);
    if (!transaction.active())
        return sqlFailure(table, "delete", transaction.error());
    QString error;
    const auto rows = fetchInScope(table, caller, query, &error);
    if (!error.isEmpty())
        return sqlFailure(table, "delete", error);
    for (const auto &entry : rows)
        if (auto refusal = checkDelete(table, caller, entry.second))
            return *refusal;
    QList<QSqlQuery> cascades;
    // One prepared DELETE for each table that depends on this one, run again for each row. The
    // account in the condition keeps the cascade to child rows of the parent's own account, even
    // if another account's row holds the same id.
    for (const Schema::Cascade &cascade : Schema::cascades()) {
        if (qstrcmp(cascade.parent, table.name) != 0)
            continue;
        const Table *child = Schema::table(QLatin1StringView(cascade.child));
        QSqlQuery children(db);
        children.prepare(u"DELETE FROM "_s + child->quotedName() + u" WHERE "_s + Schema::quoted(cascade.childColumn)
            + u" = ? AND \"account_id\" = ?"_s);
        cascades << children;
    }
    QSqlQuery removal(db);
    removal.prepare(u"DELETE FROM "_s + table.quotedName() + u" WHERE rowid = ?"_s);
    for (const auto &entry : rows) {
        // The dependent rows go before their parent, so no child is left pointing at a removed row
        // in between.
        for (QSqlQuery &children : cascades) {
            children.bindValue(0, entry.second.value(u"id"_s));
            children.bindValue(1, entry.second.value(u"account_id"_s));
            if (!CloudDatabase::run(children))
                return sqlFailure(table, "delete", children.lastError().text());
        }
        removal.bindValue(0, entry.first);
        if (!CloudDatabase::run(removal))
            return sqlFailure(table, "delete", removal.lastError().text());
    }
    if (!transaction.commit())
        return sqlFailure(table, "delete", transaction.error());
    if (!wantsRepresentation(request))
        return HttpReply::empty(204);
    // The rows are gone by now, so the reply is made from the copies read before the delete. They
    // hold each column of the table, so whichever ones were selected can be looked up by name.
    const QList<const Column *> columns = columnsOrAll(table, query.selected);
    QByteArray out = "[";
    for (const auto &entry : rows) {
        // Only the opening bracket is there before the first row, so a longer text means that a
        // comma is due. Two rows with an id give [{"id":"a"},{"id":"b"}], and no rows give [].
        out += out.size() > 1 ? ",{" : "{";
        for (int i = 0; i < columns.size(); ++i) {
            if (i)
                out += ',';
            out += '"';
            out += columns[i]->name;
            out += "\":";
            ColumnValues::appendJson(out, *columns[i], entry.second.value(QLatin1StringView(columns[i]->name)));
        }
        out += '}';
    }
    out += ']';
    return HttpReply::raw(200, "application/json", out);
}
