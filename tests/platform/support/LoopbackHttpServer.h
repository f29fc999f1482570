/*
 * Listens on a loopback port chosen by the system and works entirely through socket signals, so
 * the event loop of the owning thread must run while a client waits. Bytes gather per connection
 * until a request is complete; it is then recorded and answered with the reply registered for its
 * path, or a 404. Replies therefore have to be registered before the client calls.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A tiny HTTP/1.1 responder on 127.0.0.1 for tests: answers each path with a fixed reply and
// records every request it saw. One request per connection; header-only so any test folder can
// include it as "platform/support/LoopbackHttpServer.h".
class LoopbackHttpServer : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray location; // for redirects
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray body;
    };

    LoopbackHttpServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    void serve(const QByteArray &path, Reply reply) { m_replies.insert(path, std::move(reply)); }
    QUrl url(const QByteArray &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QString::fromLatin1(path)));
    }
    quint16 port() const { return m_server.serverPort(); }
    const QList<Request> &requests() const { return m_requests; }

private:
    void read(QTcpSocket *socket)
    {
        // A request may arrive in several pieces, so what has come so far is kept on the socket
        // itself and goes away with it.
        QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        socket->setProperty("buffer", buffer);
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        // Without the header the body counts as empty.
        qsizetype contentLength = 0;
        for (const QByteArray &line : lines) {
            if (line.toLower().startsWith("content-length:"))
                contentLength = line.mid(15).trimmed().toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n": headers ending at 60 with a length of 10 need 74
        // bytes.
        if (buffer.size() < headerEnd + 4 + contentLength)
            return;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        Request request {requestLine.value(0), requestLine.value(1), buffer.mid(headerEnd + 4, contentLength)};
        m_requests.append(request);
        // The target is matched whole, query included: "/a?x=1" does not find "/a".
        const Reply reply = m_replies.value(request.path, Reply {404, "not found", {}});
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        if (!reply.location.isEmpty())
            out += "Location: " + reply.location + "\r\n";
        out += "Connection: close\r\n\r\n" + reply.body;
        socket->write(out);
        // Closes only after the pending reply has been written out.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Reply> m_replies;
    QList<Request> m_requests;
};
