// Table rows and remote procedures of SupabaseClient over the REST interface.

#include "cloud/SupabaseClient.h"
#include "cloud/SyncLog.h"

using namespace Qt::Literals::StringLiterals;

QCoro::Task<> SupabaseClient::upsertJSON(QByteArray body, QString table, bool retryOnUnauthorized)
{
    HttpRequest r = request("POST", requireURL(m_config.restBase() + u'/' + table));
    r.setHeader("Prefer", "resolution=merge-duplicates,return=minimal");
    for (const auto &[name, value] : authHeaders())
        r.setHeader(name, value);
    // Copied rather than moved, because the repeat after a 401 needs the body again.
    r.body = body;

    const HttpReply reply = co_await dataWithRetry(r, attempts);
    const int status = reply.isHttp ? reply.status : 0;
    if (status == 401 && retryOnUnauthorized) {
        qCInfo(syncLog).noquote() << u"🔑 Token expired during upsert — refreshing..."_s;
        // The repeat builds its headers anew and so picks up the token stored by then. Passing
        // false limits this to one repeat: a second 401 falls through to checkResponse and is
        // thrown. If the refresh itself throws, the upsert is not repeated.
        co_await refreshSession();
        co_await upsertJSON(std::move(body), std::move(table), false);
        co_return;
    }
    if (status >= 400) {
        const QString text = utf8Text(reply.body).value_or(u"unknown"_s);
        qCCritical(syncLog).noquote() << u"❌ upsert %1 failed [%2]: %3"_s.arg(table).arg(status).arg(text);
    } else {
        qCInfo(syncLog).noquote() << u"✅ upsert %1 [%2]"_s.arg(table).arg(status);
    }
    // Comes after the logging because it throws for a refused reply.
    checkResponse(reply);
}

QCoro::Task<QJsonValue> SupabaseClient::upsertRows(
    QByteArray body, QString table, QStringList columns, bool retryOnUnauthorized, UpsertAnswer answer)
{
    QString urlText = m_config.restBase() + u'/' + table;
    QStringList parameters;
    if (!columns.isEmpty())
        parameters.append(u"columns="_s + columns.join(u','));
    if (answer == UpsertAnswer::stamps)
        parameters.append(u"select=id,updated_at"_s);
    // For columns "id" and "title" with the stamps answer, the URL ends in
    // "?columns=id,title&select=id,updated_at". With neither, no question mark is added.
    if (!parameters.isEmpty())
        urlText += u'?' + parameters.join(u'&');
    HttpRequest r = request("POST", requireURL(urlText));
    r.setHeader("Prefer", "resolution=merge-duplicates,return=representation");
    for (const auto &[name, value] : authHeaders())
        r.setHeader(name, value);
    r.body = body;

    const HttpReply reply = co_await dataWithRetry(r, attempts);
    const int status = reply.isHttp ? reply.status : 0;
    if (status == 401 && retryOnUnauthorized) {
        qCInfo(syncLog).noquote() << u"🔑 Token expired during upsert — refreshing..."_s;
        co_await refreshSession();
        // Repeats with the same columns and answer, so the caller gets the shape it asked for
        // whichever attempt succeeds.
        QJsonValue again = co_await upsertRows(std::move(body), std::move(table), std::move(columns), false, answer);
        co_return again;
    }
    if (status >= 400) {
        const QString text = utf8Text(reply.body).value_or(u"unknown"_s);
        qCCritical(syncLog).noquote() << u"❌ upsert %1 failed [%2]: %3"_s.arg(table).arg(status).arg(text);
    }
    // Runs before the test for an empty body, so a refusal without a body is thrown and not taken
    // for an empty result.
    checkResponse(reply);
    // A server that answers without the rows (an empty body) leaves the stamps to the next pull.
    if (reply.body.trimmed().isEmpty())
        co_return QJsonValue(QJsonArray());
    co_return parseJSON(reply.body);
}

QCoro::Task<QByteArray> SupabaseClient::selectBody(
    QString table, std::optional<QString> query, std::function<void(const QByteArray &)> pieces)
{
    // The query is appended as given, so the caller passes it without the leading question mark
    // and already in URL form. A 401 is not followed by a refresh here; it reaches the caller as a
    // server error.
    QString urlText = m_config.restBase() + u'/' + table;
    if (query)
        urlText += u'?' + *query;
    HttpRequest r = request("GET", requireURL(urlText));
    r.setHeader("Prefer", "return=representation");
    for (const auto &[name, value] : authHeaders())
        r.setHeader(name, value);
    r.bodyPieces = std::move(pieces);
    const HttpReply reply = co_await dataWithRetry(r, attempts);
    checkResponse(reply);
    co_return reply.body;
}

QCoro::Task<QJsonValue> SupabaseClient::selectJSON(QString table, std::optional<QString> query)
{
    const QByteArray body = co_await selectBody(std::move(table), std::move(query));
    // An empty body is an error here, unlike in upsertRows: parseJSON throws CloudDecodingError
    // for it.
    co_return parseJSON(body);
}

QCoro::Task<QJsonValue> SupabaseClient::rpcJSON(QString name, QByteArray params)
{
    HttpRequest r = request("POST", requireURL(m_config.restBase() + u"/rpc/"_s + name));
    r.setHeader("Content-Type", "application/json");
    for (const auto &[headerName, value] : authHeaders())
        r.setHeader(headerName, value);
    r.body = params;
    const HttpReply reply = co_await dataWithRetry(r, attempts);
    checkResponse(reply);
    // A reply of bare null comes back as a null value, which rpcOptional turns into "none", while
    // rpc refuses it because it expects an array.
    co_return parseJSON(reply.body);
}

QCoro::Task<> SupabaseClient::deleteRow(QString table, QUuid id)
{
    // The filter takes the bare ID, so the braces that QUuid writes by default are left out.
    const QString idText = id.toString(QUuid::WithoutBraces).toUpper();
    // The "id=eq." filter is what confines the deletion to one row; without it the request would
    // address the whole table.
    HttpRequest r = request("DELETE", requireURL(m_config.restBase() + u'/' + table + u"?id=eq."_s + idText));
    for (const auto &[name, value] : authHeaders())
        r.setHeader(name, value);
    // Sent a single time: neither a lost connection nor a 401 leads to a repeat, and both reach
    // the caller as exceptions.
    const HttpReply reply = co_await m_transport->send(r);
    checkResponse(reply);
}
