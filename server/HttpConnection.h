#pragma once

#include "HttpExchange.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QSocketNotifier;

struct HttpLimits {
    qint64 maxJsonBytes = 5LL * 1024 * 1024; // bodies of every path outside /storage/
    qint64 maxObjectBytes = 50LL * 1024 * 1024; // bodies under /storage/
    qint64 maxHeadBytes = 64 * 1024; // request line and headers together (a chunked body's trailer too)
    int maxHeaderLines = 100;
    int idleTimeoutMs = 30000;
};

// One client connection on a non-blocking socket. Reads HTTP/1.1 requests (kept alive unless the
// client asks otherwise), hands each complete one to the request handler, and writes the reply
// given back through reply(). It reads nothing more while a request is being handled.
//
// Whatever the client sends, the memory it can make this connection hold stays bounded: the head
// is refused past its limit (431); a declared length above the body limit of the path is refused
// as soon as the header is read (413), and a chunked body as soon as its count passes the limit;
// a refused request's bytes are dropped at once, its reply sent, and the connection closed after
// a short wait in which further bytes are read and thrown away. A request head must arrive within
// the idle time-out of the connection becoming ready for it; a body, or a reply the client does
// not read, may stall for at most that long.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    using RequestHandler = std::function<void(HttpConnection *, HttpRequest)>;

    HttpConnection(int descriptor, QString peer, const HttpLimits &limits, RequestHandler onRequest,
        QObject *parent = nullptr);
    ~HttpConnection() override;

    // The reply to the request last handed to the handler.
    void reply(const HttpReply &reply);
    void close();

signals:
    // The socket is closed; the owner deletes the connection.
    void closed(HttpConnection *connection);

private:
    enum class State { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Handling, Writing, Lingering, Closed };

    void readable();
    void writable();
    void timedOut();
    void process();
    bool parseHead(qsizetype headLength, qsizetype separatorLength);
    bool takeBody();
    void dispatch();
    void refuse(int status, const QByteArray &message);
    void startWriting(const QByteArray &head, const QByteArray &body, bool closeAfter, bool linger);
    void flush();
    void waitForNextRequest();
    qint64 bodyLimit() const;

    int m_fd;
    QString m_peer;
    HttpLimits m_limits;
    RequestHandler m_onRequest;
    QSocketNotifier *m_readNotifier;
    QSocketNotifier *m_writeNotifier;
    QTimer m_timer;

    State m_state = State::Head;
    QByteArray m_in;
    bool m_peerDone = false; // the client shut down its side: no more requests come

    // The request being read.
    HttpRequest m_request;
    QByteArray m_target;
    bool m_http10 = false;
    bool m_headRequest = false;
    bool m_clientCloses = false;
    qint64 m_remaining = 0; // body or chunk bytes still to come
    qint64 m_trailerBytes = 0;

    // The reply being written.
    QByteArray m_outHead;
    QByteArray m_outBody;
    qint64 m_written = 0;
    bool m_closeAfterReply = false;
    bool m_lingerAfterReply = false;
    qint64 m_discarded = 0;
};
