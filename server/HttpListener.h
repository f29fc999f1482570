#pragma once

#include "HttpConnection.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

class QSocketNotifier;

// How many connections the listener holds at once: in all, and from one client address (an IPv6
// client counts by its /64 network, which one host usually holds whole).
struct ConnectionLimits {
    int total = 512;
    int perAddress = 64;
};

// The listening socket. Accepts connections up to its limits. A connection from an address that
// holds its share already is answered 503 and closed at once. When all connections are taken, the
// one still sending that has made the least progress (the least time left before its deadline: a
// head or body trickling in, a connection idling between requests) makes room for the new one;
// with none sending, the one writing a reply that its client has taken nothing of for longest (a
// second at least) is closed instead; with none of those either (every one being served, or read),
// the new one gets the 503. So no client, however many connections it opens, however slowly it
// sends its heads or bodies and however little of its replies it reads, keeps the others out.
// When the process runs out of file descriptors it refuses the waiting client (through a
// descriptor kept in reserve for that) and stops accepting until a connection closes or a moment
// has passed, instead of being woken again and again for a connection it cannot take.
class HttpListener : public QObject {
    Q_OBJECT
public:
    HttpListener(const HttpLimits &limits, ConnectionLimits connections, HttpConnection::RequestHandler onRequest,
        HttpConnection::UploadHandler onUpload = {}, QObject *parent = nullptr);
    ~HttpListener() override;

    bool listen(const QHostAddress &address, quint16 port, QString *error);
    quint16 port() const { return m_port; }
    // Stops accepting and closes every connection.
    void close();
    int openConnections() const { return int(m_connections.size()); }

    // What a client's connections and requests count against: its IPv4 address (also when it comes
    // mapped into IPv6), or the /64 network of its IPv6 address ("2001:db8:1:2::/64"), which one
    // host usually holds whole.
    static QString clientGroup(const QHostAddress &address);

private:
    void acceptPending();
    void pause();
    void resume();
    void refuse(int descriptor);
    // Sheds the connection that has made the least progress; false when none is still sending.
    bool makeRoom();
    void connectionClosed(HttpConnection *connection);

    HttpLimits m_limits;
    ConnectionLimits m_caps;
    HttpConnection::RequestHandler m_onRequest;
    HttpConnection::UploadHandler m_onUpload;
    int m_fd = -1;
    int m_reserve = -1;
    quint16 m_port = 0;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_retry;
    bool m_paused = false;
    bool m_reportedExhaustion = false;
    QHash<HttpConnection *, QString> m_connections; // each with the client group it counts against
    QHash<QString, int> m_perAddress;
};
