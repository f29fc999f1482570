#pragma once

#include "HttpConnection.h"

#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QTimer>

class QSocketNotifier;

// The listening socket. Accepts connections up to a cap; one past the cap is answered 503 and
// closed at once. When the process runs out of file descriptors it refuses the waiting client
// (through a descriptor kept in reserve for that) and stops accepting until a connection closes or
// a moment has passed, instead of being woken again and again for a connection it cannot take.
class HttpListener : public QObject {
    Q_OBJECT
public:
    HttpListener(const HttpLimits &limits, int maxConnections, HttpConnection::RequestHandler onRequest,
        QObject *parent = nullptr);
    ~HttpListener() override;

    bool listen(const QHostAddress &address, quint16 port, QString *error);
    quint16 port() const { return m_port; }
    // Stops accepting and closes every connection.
    void close();
    int openConnections() const { return int(m_connections.size()); }

private:
    void acceptPending();
    void pause();
    void resume();
    void refuse(int descriptor);
    void connectionClosed(HttpConnection *connection);

    HttpLimits m_limits;
    int m_maxConnections;
    HttpConnection::RequestHandler m_onRequest;
    int m_fd = -1;
    int m_reserve = -1;
    quint16 m_port = 0;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_retry;
    bool m_paused = false;
    bool m_reportedExhaustion = false;
    QSet<HttpConnection *> m_connections;
};
