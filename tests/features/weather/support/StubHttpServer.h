#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

// A loopback HTTP server that answers each GET by its path with a set body, after a set delay,
// and records the requested targets.
class StubHttpServer : public QObject {
public:
    struct Answer {
        QByteArray body;
        int delayMs = 0;
    };

    StubHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // The answer to every request whose target contains `fragment` (the latest set wins).
    void answer(const QString &fragment, Answer answer) { m_answers.insert(fragment, answer); }
    QStringList targets;

private:
    void serve(QTcpSocket *socket)
    {
        const QByteArray head = socket->readAll();
        const QString target = QString::fromLatin1(head.split(' ').value(1));
        targets.append(target);
        Answer found {QByteArrayLiteral("{}"), 0};
        for (auto it = m_answers.constBegin(); it != m_answers.constEnd(); ++it) {
            if (target.contains(it.key()))
                found = it.value();
        }
        QTimer::singleShot(found.delayMs, socket, [socket, body = found.body] {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
};
