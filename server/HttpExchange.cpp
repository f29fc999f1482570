#include "HttpExchange.h"

using namespace Qt::Literals::StringLiterals;

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool HttpRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::optional<QString> HttpRequest::queryValue(const QString &name) const
{
    for (const auto &[key, value] : query)
        if (key == name)
            return value;
    return std::nullopt;
}

QList<QByteArray> HttpRequest::headerTokens(const QByteArray &name) const
{
    QList<QByteArray> tokens;
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &part : value.split(','))
            if (const QByteArray token = part.trimmed().toLower(); !token.isEmpty())
                tokens << token;
    }
    return tokens;
}

HttpReply HttpReply::json(int status, const QJsonObject &object)
{
    return raw(status, "application/json", QJsonDocument(object).toJson(QJsonDocument::Compact));
}

HttpReply HttpReply::json(int status, const QJsonArray &array)
{
    return raw(status, "application/json", QJsonDocument(array).toJson(QJsonDocument::Compact));
}

HttpReply HttpReply::json(int status, const QJsonValue &value)
{
    if (value.isObject())
        return json(status, value.toObject());
    if (value.isArray())
        return json(status, value.toArray());
    // Scalars (null for a procedure that returns nothing): wrap and cut the brackets.
    QByteArray text = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
    return raw(status, "application/json", text.mid(1, text.size() - 2));
}

HttpReply HttpReply::raw(int status, const QByteArray &contentType, const QByteArray &body)
{
    HttpReply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.body = body;
    return reply;
}

HttpReply HttpReply::empty(int status)
{
    HttpReply reply;
    reply.status = status;
    return reply;
}

HttpReply HttpReply::internalError(const QString &cause)
{
    HttpReply reply = restError(500, u"XX000"_s, u"internal error"_s);
    reply.cause = cause;
    return reply;
}

HttpReply HttpReply::unavailable(const QString &cause)
{
    HttpReply reply = raw(503, "text/plain; charset=utf-8", "The service is busy; try again shortly.");
    reply.cause = cause;
    return reply;
}

HttpReply HttpReply::restError(
    int status, const QString &code, const QString &message, const QJsonValue &details, const QJsonValue &hint)
{
    return json(
        status, QJsonObject {{"code"_L1, code}, {"details"_L1, details}, {"hint"_L1, hint}, {"message"_L1, message}});
}
