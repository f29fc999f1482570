/*
 * Judges the first request head on each accepted connection, then either leaves the bytes for the
 * HTTP server or answers 413 and drains them. Each socket carries its own verdict in dynamic
 * properties, which inspect() reads on every readyRead. A passed socket is left alone from then
 * on; a refused one stays in the draining branch until its announced bytes are gone, and is then
 * disconnected.
 */
#include "BodyLimitServer.h"

#include <QTcpSocket>

namespace {

constexpr qint64 maximumHead = 64 * 1024;
const char *const stateProperty = "corvantaBodyLimit"; // 0 = judging, 1 = passed, 2 = refused
const char *const remainingProperty = "corvantaDiscard";

QByteArray refusal(bool storage)
{
    const QByteArray body = storage
        ? QByteArray(
            R"({"statusCode":"413","error":"Payload too large","message":"The object exceeded the maximum allowed size"})")
        : QByteArray(R"({"code":"PGRST413","details":null,"hint":null,"message":"Payload Too Large"})");
    return "HTTP/1.1 413 Payload Too Large\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

BodyLimitServer::BodyLimitServer(qint64 storageLimit, qint64 jsonLimit, QObject *parent)
    : QTcpServer(parent), m_storageLimit(storageLimit), m_jsonLimit(jsonLimit)
{
}

void BodyLimitServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setProperty(stateProperty, 0);
    // Connected before the HTTP server's own handler, so this runs first on every read.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { inspect(socket); });
    addPendingConnection(socket);
}

void BodyLimitServer::inspect(QTcpSocket *socket)
{
    const int state = socket->property(stateProperty).toInt();
    if (state == 1)
        return;
    if (state == 2) {
        qint64 remaining = socket->property(remainingProperty).toLongLong();
        remaining -= socket->skip(socket->bytesAvailable());
        socket->setProperty(remainingProperty, remaining);
        if (remaining <= 0)
            socket->disconnectFromHost();
        return;
    }
    // peek() leaves the bytes in the socket's buffer, so a passed request reaches the HTTP server
    // whole and a partial head is seen again, longer, on the next read.
    const QByteArray head = socket->peek(maximumHead);
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() >= maximumHead)
            socket->setProperty(stateProperty, 1);
        return;
    }
    socket->setProperty(stateProperty, 1);
    const QList<QByteArray> lines = head.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const bool storage = requestLine.value(1).startsWith("/storage/");
    qint64 length = -1;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            length = line.mid(colon + 1).trimmed().toLongLong(&ok);
            if (!ok)
                length = -1;
        }
    }
    // A missing or unparsable length is -1 here and passes, as does one equal to the limit.
    if (length <= (storage ? m_storageLimit : m_jsonLimit))
        return;
    socket->setProperty(stateProperty, 2);
    // The head was only peeked at, so it counts too: with end at 196 and a length of 5000, 5200
    // bytes are to be skipped.
    socket->setProperty(remainingProperty, end + 4 + length);
    socket->write(refusal(storage));
    // Skips what has already arrived; if that is the whole request, no further readyRead would
    // come to trigger the disconnect.
    inspect(socket);
}
