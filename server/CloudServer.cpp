#include "CloudServer.h"

#include "BodyLimitServer.h"
#include "ColumnValues.h"
#include "ServerContext.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "OTHER";
    }
}

// Query items split at "&" and at each item's first "=", then percent-decoded. "+" stays a plus:
// timestamps with offsets travel unescaped.
QList<QPair<QString, QString>> queryItems(const QByteArray &raw)
{
    QList<QPair<QString, QString>> items;
    for (const QByteArray &item : raw.split('&')) {
        if (item.isEmpty())
            continue;
        const qsizetype eq = item.indexOf('=');
        const QByteArray name = eq < 0 ? item : item.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : item.mid(eq + 1);
        items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
            QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return items;
}

HttpReply tooLarge(const QString &path)
{
    if (path.startsWith("/storage/"_L1))
        return HttpReply::json(413,
            QJsonObject {{"statusCode"_L1, "413"_L1}, {"error"_L1, "Payload too large"_L1},
                {"message"_L1, "The object exceeded the maximum allowed size"_L1}});
    return HttpReply::restError(413, u"PGRST413"_s, u"Payload Too Large"_s);
}

} // namespace

CloudServer::CloudServer(ServerContext &context, QObject *parent)
    : QAbstractHttpServer(parent), m_context(context), m_auth(context), m_rest(context), m_rpc(context),
      m_storage(context), m_backend(context), m_stubs(context)
{
}

bool CloudServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    HttpRequest exchange;
    exchange.method = methodName(request.method());
    const QUrl url = request.url();
    exchange.path = url.path(QUrl::FullyEncoded);
    exchange.query = queryItems(url.query(QUrl::FullyEncoded).toUtf8());
    exchange.headers = request.headers();
    exchange.body = request.body();
    exchange.remoteAddress = request.remoteAddress().toString();

    const bool storage = exchange.path.startsWith("/storage/"_L1);
    const qint64 limit = storage ? m_context.settings().maxObjectBytes : m_context.settings().maxJsonBytes;
    if (exchange.body.size() > limit) {
        send(request, socket, tooLarge(exchange.path));
        return true;
    }
    send(request, socket, route(exchange));
    return true;
}

void CloudServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    send(request, socket, HttpReply::json(404, QJsonObject {{"message"_L1, "Not found"_L1}}));
}

void CloudServer::send(const QHttpServerRequest &request, QTcpSocket *socket, const HttpReply &reply)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    if (!reply.contentType.isEmpty())
        responder.writeHeader("Content-Type", reply.contentType);
    for (const auto &[name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    const bool closing = request.value("connection").compare("close", Qt::CaseInsensitive) == 0;
    if (closing)
        responder.writeHeader("Connection", "close");
    if (request.method() != QHttpServerRequest::Method::Head)
        responder.writeBody(reply.body);
    if (closing)
        socket->disconnectFromHost();
}

HttpReply CloudServer::route(const HttpRequest &request)
{
    const QString &path = request.path;
    if (path.startsWith("/auth/v1/"_L1))
        return m_auth.handle(request, path.mid(9));
    if (path.startsWith("/rest/v1/"_L1))
        return cloudTable(request, path.mid(9));
    if (path.startsWith("/storage/v1/object/"_L1))
        return m_storage.handle(request, path.mid(19));
    if (path.startsWith("/api/"_L1))
        return m_backend.handle(request, path.mid(5));
    if (path.startsWith("/stub/"_L1))
        return m_stubs.handle(request, path.mid(6));
    return HttpReply::json(404, QJsonObject {{"message"_L1, "Not found"_L1}});
}

HttpReply CloudServer::cloudTable(const HttpRequest &request, const QString &rest)
{
    if (!m_context.apiKeyValid(request))
        return HttpReply::json(401, QJsonObject {{"message"_L1, "Invalid API key"_L1}});
    const bool rpc = rest.startsWith("rpc/"_L1);
    const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding((rpc ? rest.mid(4) : rest).toUtf8()));

    const auto auth = m_context.authenticate(request);
    using Status = ServerContext::AuthStatus;
    switch (auth.status) {
    case Status::Ok: break;
    case Status::Anonymous:
        return HttpReply::restError(401, u"42501"_s,
            u"permission denied for "_s + (rpc ? u"function "_s : u"table "_s) + ColumnValues::safeName(name));
    case Status::InvalidApiKey:
    case Status::InvalidToken: return HttpReply::restError(401, u"PGRST301"_s, u"JWT invalid"_s);
    case Status::Expired: return HttpReply::restError(401, u"PGRST301"_s, u"JWT expired"_s);
    case Status::UserBlocked: return HttpReply::restError(401, u"PGRST301"_s, u"User access revoked"_s);
    case Status::UserGone: {
        const Table *table = rpc ? nullptr : Schema::table(name);
        if (table && (request.method == "POST" || request.method == "PATCH")) {
            const QString t = QLatin1StringView(table->name);
            return HttpReply::restError(409, u"23503"_s,
                u"insert or update on table \""_s + t + u"\" violates foreign key constraint \""_s + t
                    + u"_user_id_fkey\""_s,
                u"Key (user_id)=("_s + auth.caller.userId + u") is not present in table \"users\"."_s);
        }
        return HttpReply::restError(401, u"PGRST301"_s, u"User not found"_s);
    }
    }
    if (rpc)
        return m_rpc.handle(request, name, auth.caller);
    const Table *table = Schema::table(name);
    if (!table)
        return HttpReply::restError(404, u"PGRST205"_s,
            u"Could not find the table 'public."_s + ColumnValues::safeName(name) + u"' in the schema cache"_s);
    return m_rest.handle(request, *table, auth.caller);
}
