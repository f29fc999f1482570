#pragma once

#include "Caller.h"
#include "HttpExchange.h"
#include "RestQuery.h"

#include <QHash>
#include <QVariant>

#include <memory>

class QSqlQuery;
class ReplyMemory;
class SelectStreams;
class ServerContext;

// /rest/v1/<table>: select, upsert, update and delete with the caller's scope ANDed to every
// statement. Every write is one transaction whose checks all run before it commits; a refused
// write changes nothing. Another account's rows are invisible to reads, updates and deletes; an
// upsert that names one is refused.
//
// An upsert writes each row with one prepared statement (INSERT … ON CONFLICT DO UPDATE of the
// columns sent, or an UPDATE for a row that names only some columns), whose scope condition on
// the stored row replaces a look-up per row; `columns=` names the columns written, as PostgREST
// does. Tables with `updated_at` get it from the server on every write: its own time to the
// microsecond, or the previous value plus one microsecond when that would not be later.
//
// A select's reply is made at once while it fits in the memory held for replies (ReplyMemory.h);
// one that grows past it is read again as it is sent (SelectStreams.h), so no client holds more
// than a stream's budget beyond what the replies made at once hold in all.
class RestApi {
public:
    explicit RestApi(ServerContext &context) : m_context(context) { }
    HttpReply handle(const HttpRequest &request, const Table &table, const Caller &caller);
    // Where large selects go, and what the replies made at once may hold; without them every
    // reply is made at once.
    void setStreams(SelectStreams *streams, std::shared_ptr<ReplyMemory> memory)
    {
        m_streams = streams;
        m_replyMemory = std::move(memory);
    }

    using Row = QHash<QString, QVariant>;

private:
    struct Pushed;

    HttpReply select(const HttpRequest &request, const Table &table, const Caller &caller);
    HttpReply upsert(const HttpRequest &request, const Table &table, const Caller &caller);
    HttpReply update(const HttpRequest &request, const Table &table, const Caller &caller);
    HttpReply remove(const HttpRequest &request, const Table &table, const Caller &caller);

    void scope(const Table &table, const Caller &caller, QStringList &conditions, QVariantList &binds) const;
    // The condition a stored row must meet for the caller to change it, on its plain column names.
    void writeScope(const Table &table, const Caller &caller, QStringList &conditions, QVariantList &binds) const;
    std::optional<HttpReply> checkWrite(
        const Table &table, const Caller &caller, const Row *existing, const Row &values) const;
    std::optional<HttpReply> checkDelete(const Table &table, const Caller &caller, const Row &existing) const;
    // Reads the matching rows with their rowids; `error` is set when the query fails.
    QList<QPair<qint64, Row>> fetch(const Table &table, const QString &where, const QVariantList &binds,
        QString *error) const;
    // The rows a PATCH or DELETE touches: those its filters match within the caller's scope.
    QList<QPair<qint64, Row>> fetchInScope(
        const Table &table, const Caller &caller, const RestQuery &query, QString *error) const;
    // The members table: every row is checked against the stored one before it is changed.
    std::optional<HttpReply> upsertMembers(
        const Table &table, const Caller &caller, const QList<Pushed> &rows, bool merge, bool ignore,
        QList<QVariantList> &written);

    ServerContext &m_context;
    std::shared_ptr<ReplyMemory> m_replyMemory;
    SelectStreams *m_streams = nullptr;
};
