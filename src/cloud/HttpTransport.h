#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

// One HTTP request as the cloud client builds it. Headers keep the order they were set in.
struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The longest wait for the next data of this request.
    std::chrono::milliseconds timeout {60000};
    // Handed each piece of a successful (2xx) reply's body as it arrives, in order, before send()
    // returns; the reply's body still holds the whole. A transport may hand over none; a request
    // sent again hands over its new reply's pieces after the old ones.
    std::function<void(const QByteArray &)> bodyPieces;

    // Sets a header, replacing one of the same name (names compare without regard to case).
    void setHeader(const QByteArray &name, const QByteArray &value);
    std::optional<QByteArray> header(const QByteArray &name) const;
};

// What came back: an HTTP status and body. isHttp is false for a reply that is not an HTTP reply
// (its status reads as 0).
struct HttpReply {
    int status = 0;
    QByteArray body;
    bool isHttp = true;
};

// Sends one request and gives its reply, whatever the HTTP status; throws TransportError when no
// reply came. The cloud client talks to the network only through this, so tests can put a fake
// in its place.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual QCoro::Task<HttpReply> send(HttpRequest request) = 0;
};
