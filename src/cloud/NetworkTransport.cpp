#include "cloud/NetworkTransport.h"

#include "cloud/TransportError.h"

#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

TransportError::Kind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // what the transfer time-out and our limit both give
        return TransportError::Kind::timedOut;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return TransportError::Kind::connectionLost;
    default: return TransportError::Kind::other;
    }
}

} // namespace

NetworkTransport::NetworkTransport(Options options)
    : m_options(options), m_manager(std::make_unique<QNetworkAccessManager>())
{
}

NetworkTransport::~NetworkTransport() = default;

QCoro::Task<HttpReply> NetworkTransport::send(HttpRequest request)
{
    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    if (m_options.closeConnections)
        networkRequest.setRawHeader("Connection", "close");
    networkRequest.setTransferTimeout(int(request.timeout.count()));

    QPointer<QNetworkReply> reply = m_manager->sendCustomRequest(networkRequest, request.method, request.body);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply, [reply] {
        if (reply)
            reply->abort();
    });
    limit.start(m_options.resourceTimeout);

    co_await qCoro(reply.data()).waitForFinished();
    limit.stop();
    if (!reply)
        throw TransportError(TransportError::Kind::other, QStringLiteral("The request was abandoned."));

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (!status.isValid() && error != QNetworkReply::NoError) {
        reply->deleteLater();
        throw TransportError(kindOf(error), reply->errorString(), int(error));
    }
    HttpReply out;
    out.status = status.isValid() ? status.toInt() : 0;
    out.isHttp = status.isValid(); // else a reply that is not HTTP
    // The body is copied out a few megabytes a turn: the reply of a fleet's table, a few hundred
    // megabytes, read whole in one turn held the window for as long as it took to copy. All of it
    // has arrived by now: it is read straight into a body made its size at once.
    constexpr qint64 perTurn = 4 * 1024 * 1024;
    const std::chrono::milliseconds nextTurn(0);
    out.body.reserve(reply->bytesAvailable());
    while (reply && reply->bytesAvailable() > 0) {
        const qsizetype at = out.body.size();
        const qint64 wanted = std::min(reply->bytesAvailable(), perTurn);
        out.body.resize(at + wanted);
        const qint64 got = reply->read(out.body.data() + at, wanted);
        out.body.resize(at + std::max<qint64>(got, 0));
        if (got <= 0)
            break;
        if (reply->bytesAvailable() > 0)
            co_await QCoro::sleepFor(nextTurn);
    }
    if (!reply)
        throw TransportError(TransportError::Kind::other, QStringLiteral("The request was abandoned."));
    reply->deleteLater();
    co_return out;
}
