#pragma once

#include "ReplyMemory.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>

class FileBody;
class ReplyStream;
class UploadFile;

// One request as the handlers see it: method, percent-encoded path, decoded query items in the
// order sent, headers, body and the client's address.
struct HttpRequest {
    QByteArray method;
    QString path; // percent-encoded, as sent
    QList<QPair<QString, QString>> query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // An upload's body, written to a file as it came (in place of `body`), finished.
    std::shared_ptr<UploadFile> upload;
    QString remoteAddress;
    // What the client's requests count against for rate limits and turns: its IPv4 address, or
    // the /64 network of its IPv6 address.
    QString clientGroup;
    // For an upload, when its head came in, in seconds since the epoch (0 for other requests):
    // its key and token are judged as of then, so a token that expires while a long body comes
    // still counts (a revoked session or a blocked user does not).
    qint64 headSeconds = 0;

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    std::optional<QString> queryValue(const QString &name) const;
    // Tokens of a comma-separated header such as Prefer, trimmed and lower-cased.
    QList<QByteArray> headerTokens(const QByteArray &name) const;
};

struct HttpReply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    // In place of `body`: bytes sent from an open file as the client reads them.
    std::shared_ptr<FileBody> file;
    // In place of `body`: bytes made while they are sent (a large select's rows), of a length
    // not known in advance.
    std::shared_ptr<ReplyStream> stream;
    // The share of the reply memory that `body` holds (ReplyMemory.h), given back once the last
    // copy of the reply goes: when the connection has sent the body, or closed.
    std::shared_ptr<ReplyMemory::Hold> held;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Why a 5xx reply was given (an SQL error text, a failed file write): written to the server's
    // log, never sent. Holds no token, password or row value.
    QString cause;
    // How long the reply waits before it goes out, the thread that made it free meanwhile: a
    // refusal answered as late as the work it was spared would have made it.
    int holdMs = 0;

    static HttpReply json(int status, const QJsonObject &object);
    static HttpReply json(int status, const QJsonArray &array);
    static HttpReply json(int status, const QJsonValue &value);
    static HttpReply raw(int status, const QByteArray &contentType, const QByteArray &body);
    static HttpReply empty(int status);
    // 500 in the table interface's error shape; `cause` goes to the log only.
    static HttpReply internalError(const QString &cause);
    // 503 with a plain-text body: a write the reply depends on failed (database locked, disk
    // full). Never JSON, so no client reads it as a refused token; the client tries again.
    static HttpReply unavailable(const QString &cause);

    // {"code","details","hint","message"}: the shape of every table and procedure error.
    static HttpReply restError(int status, const QString &code, const QString &message,
        const QJsonValue &details = QJsonValue::Null, const QJsonValue &hint = QJsonValue::Null);
};
