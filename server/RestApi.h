#pragma once

#include "Caller.h"
#include "HttpExchange.h"
#include "RestQuery.h"

#include <QHash>
#include <QVariant>

class ServerContext;

// /rest/v1/<table>: select, upsert, update and delete with the caller's scope ANDed to every
// statement. Every write is one transaction whose checks all run before it commits; a refused
// write changes nothing. Another account's rows are invisible to reads, updates and deletes; an
// upsert that names one is refused.
class RestApi {
public:
    explicit RestApi(ServerContext &context) : m_context(context) { }
    HttpReply handle(const HttpRequest &request, const Table &table, const Caller &caller);

    using Row = QHash<QString, QVariant>;

private:
    HttpReply select(const HttpRequest &request, const Table &table, const Caller &caller);
    HttpReply upsert(const HttpRequest &request, const Table &table, const Caller &caller);
    HttpReply update(const HttpRequest &request, const Table &table, const Caller &caller);
    HttpReply remove(const HttpRequest &request, const Table &table, const Caller &caller);

    void scope(const Table &table, const Caller &caller, QStringList &conditions, QVariantList &binds) const;
    std::optional<HttpReply> checkWrite(
        const Table &table, const Caller &caller, const Row *existing, const Row &values) const;
    std::optional<HttpReply> checkDelete(const Table &table, const Caller &caller, const Row &existing) const;
    // Reads the matching rows with their rowids.
    QList<QPair<qint64, Row>> fetch(const Table &table, const QString &where, const QVariantList &binds,
        const QString &orderBy = {}, std::optional<qint64> limit = {}, std::optional<qint64> offset = {}) const;
    QJsonObject rowJson(const Table &table, const Row &row, const QList<const Column *> &columns = {}) const;

    ServerContext &m_context;
};
