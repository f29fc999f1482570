#pragma once

#include "FileBody.h"
#include "HttpExchange.h"
#include "UploadBudget.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
class ReplyStream;
class UploadFile;

struct HttpLimits {
    qint64 maxJsonBytes = 5LL * 1024 * 1024; // bodies of every path outside /storage/
    qint64 maxObjectBytes = 50LL * 1024 * 1024; // bodies under /storage/
    qint64 maxHeadBytes = 64 * 1024; // request line and headers together (a chunked body's trailer too)
    int maxHeaderLines = 100;
    int idleTimeoutMs = 30000;
    // A body has this long at first, and each byte of it earns the time the minimum rate allows
    // for a byte, banked up to `bodyRateWindowMs` (or the grace, when that is longer): a body is
    // cut once it has come slower than the minimum rate for as long as its bank lasts, however
    // long it has been coming. With `bodyMaxMs`, no body takes longer than that in all.
    int bodyGraceMs = 10000;
    qint64 bodyMinBytesPerSecond = 500;
    qint64 bodyRateWindowMs = 60000;
    qint64 bodyMaxMs = 0; // 0: none
    // Where an upload's body (a POST or PUT under /storage/) is written as it arrives; with none,
    // it is held in memory like any other body.
    QString uploadFolder;
};

// One client connection on a non-blocking socket. Reads HTTP/1.1 requests (kept alive unless the
// client asks otherwise), hands each complete one to the request handler, and writes the reply
// given back through reply(). It reads nothing more while a request is being handled. A reply
// body read from a file is sent from the file as the client takes it; one made while it is sent (a
// large select's rows) goes in chunks as its producer makes them and the client takes them.
//
// Framing is read strictly (RFC 9112): a chunk size is hexadecimal digits alone, a field value
// holds no control character but a tab; anything else is a 400, never a guess that another parser
// along the way could make differently.
//
// Whatever the client sends, the memory it can make this connection hold stays bounded: the head
// is refused past its limit (431); a declared length above the body limit of the path is refused
// as soon as the header is read (413), and a chunked body as soon as its count passes the limit;
// a refused request's bytes are dropped at once, its reply sent, and the connection closed after
// a short wait in which further bytes are read and thrown away. A refused body of a declared
// length up to twice the limit is read and thrown away to its end instead, so a client that
// writes its whole body before it reads gets to read the 413.
//
// Whatever the client sends, it cannot hold the connection for long without making progress
// either. A request head must be in within the idle time-out of the connection becoming ready for
// it, however its bytes trickle in. A body (and a refused body being read to its end) has a deadline
// that follows its progress: a grace period, extended by a second for each `bodyMinBytesPerSecond`
// bytes that arrive, with no more than `bodyRateWindowMs` banked ahead, so a body that falls below
// that rate is cut within the window however steadily its bytes come and however much it sent
// before, while one kept up at it goes on for as long as it takes (a slow link's large upload); it
// may also stall for no longer than the idle time-out. A client whose body is cut so is answered
// 408, and the connection closes after the reply. A reply the client does not read may stall for
// at most the idle time-out too. The time a connection has left before its deadline is what the
// listener weighs when it must make room; a connection writing a reply its client does not take
// is the next to go, by how long it has made no progress.
//
// An upload's body goes to a file as it arrives (UploadFile.h), never into memory; the request
// handed on carries the file, finished, in place of the body. Before a byte of it is taken, its
// head goes to the upload handler, which answers with admitUpload() (with the hold on the bytes
// the body may take, UploadBudget.h) or refuseUpload(); meanwhile nothing more is read. A refused
// upload's declared body is read and dropped to its end (it is never stored), so a client that
// writes before it reads gets to read the refusal.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    using RequestHandler = std::function<void(HttpConnection *, HttpRequest)>;
    // The head of an upload (its body still to come), and its declared length (0 for a chunked body).
    using UploadHandler = std::function<void(HttpConnection *, HttpRequest, qint64)>;

    // `peer`: the client's address; `group`: what its requests count against (HttpListener::clientGroup).
    // Without an upload handler, uploads are taken as they come.
    HttpConnection(int descriptor, QString peer, QString group, const HttpLimits &limits, RequestHandler onRequest,
        UploadHandler onUpload = {}, QObject *parent = nullptr);
    ~HttpConnection() override;

    // The reply to the request last handed to the handler.
    void reply(const HttpReply &reply);
    // The answers of the upload handler: the body may come, held by `hold`; or it is refused.
    void admitUpload(std::unique_ptr<UploadBudget::Hold> hold);
    void refuseUpload(const HttpReply &refusal);
    void close();

    using Clock = std::chrono::steady_clock;
    // How long the connection has left before its deadline while the client still sends (a request
    // head or body, or a refused request being waited out), negative once past it; nothing while
    // a request is handled or its reply written. The one with the least time left has made the
    // least progress for the time it has had, and is the first to go when the server is full.
    std::optional<Clock::duration> timeLeft(Clock::time_point now) const;
    // When the current request (or the wait for one) began, to tell apart those with equal time left.
    Clock::time_point phaseStart() const { return m_phaseStart; }
    // How long a reply has been waiting without a byte taken (the client reads nothing, or the
    // reply waits for its turn to be made); nothing when no reply is being written.
    std::optional<Clock::duration> writeStalledFor(Clock::time_point now) const;
    // Answers 503 and closes, to make room for another connection. A reply part way out is cut.
    void shed();
    // Writes the 503 "too many connections" reply to a connection that is not taken, after reading
    // what it already sent (so the reply is not lost to a reset). Leaves the descriptor open.
    static void answerBusy(int descriptor);

signals:
    // The socket is closed; the owner deletes the connection.
    void closed(HttpConnection *connection);

private:
    enum class State {
        Head,
        Admitting, // an upload's head is judged
        Body,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailer,
        Handling,
        Writing,
        Lingering,
        Closed
    };

    void readable();
    void writable();
    void timedOut();
    void process();
    bool parseHead(qsizetype headLength, qsizetype separatorLength);
    // The body begins (after the head, or once its upload is admitted); false when refused.
    bool startBody();
    bool openUpload();
    bool takeBody();
    bool appendBody(const char *data, qint64 size);
    void dispatch();
    // `drainBytes`: body bytes still to come that are read and dropped after the reply; -1 when
    // what comes after the reply is only waited out for a moment.
    void refuse(int status, const QByteArray &message, qint64 drainBytes = -1);
    void refuseWith(const HttpReply &reply, qint64 drainBytes);
    void startWriting(
        const QByteArray &head, const QByteArray &body, std::shared_ptr<FileBody> file, bool closeAfter, bool linger);
    void flush();
    // Sends what is held (head, body, file); false when the client has yet to take some, or the
    // connection closed.
    bool sendHeld();
    void streamReady();
    void dropStream();
    void waitForNextRequest();
    qint64 bodyLimit() const;
    bool isUpload() const; // a POST or PUT under /storage/
    bool receivingBody() const;
    // A new phase of what the client sends: the wait for a head, a body, a refused body read to its end.
    void startPhase();
    // `bytes` of a body came: the time they earn it.
    void earn(qint64 bytes);
    // The deadline of what the client sends now; the timer is set to it.
    Clock::time_point deadline() const;
    void armTimer();

    int m_fd;
    QString m_peer;
    QString m_group;
    HttpLimits m_limits;
    RequestHandler m_onRequest;
    UploadHandler m_onUpload;
    QSocketNotifier *m_readNotifier;
    QSocketNotifier *m_writeNotifier;
    QTimer m_timer;

    State m_state = State::Head;
    Clock::time_point m_phaseStart = Clock::now();
    Clock::time_point m_lastByte = m_phaseStart;
    Clock::time_point m_earnedUntil = m_phaseStart; // a body's deadline by its rate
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
    qint64 m_bodyBytes = 0; // of the body, as taken so far
    bool m_chunkedBody = false;
    qint64 m_declaredLength = 0;
    bool m_expectContinue = false;
    std::shared_ptr<UploadFile> m_upload; // where an upload's body goes
    std::unique_ptr<UploadBudget::Hold> m_uploadHold; // what the upload's body may take of the disk

    // The reply being written.
    QByteArray m_outHead;
    QByteArray m_outBody;
    QByteArray m_outTail; // after the body: the end of a chunk
    qint64 m_written = 0; // of the head, body and tail, in that order
    Clock::time_point m_lastSent; // when the client last took a byte of the reply (or it began)
    std::shared_ptr<FileBody> m_outFile;
    qint64 m_fileSent = 0;
    std::shared_ptr<ReplyStream> m_stream; // a body made while it is sent
    std::shared_ptr<ReplyMemory::Hold> m_outHeld; // what m_outBody holds of the reply memory
    bool m_chunked = false;
    bool m_closeAfterReply = false;
    bool m_lingerAfterReply = false;
    qint64 m_drainBytes = -1;
    qint64 m_discarded = 0;
};
