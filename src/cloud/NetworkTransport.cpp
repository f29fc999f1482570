#include "cloud/NetworkTransport.h"

#include "cloud/TransportError.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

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
    // The body is taken as it arrives: read whole at the end, the reply of a fleet's table (a few
    // hundred megabytes) was copied out in one turn that held the window.
    auto body = std::make_shared<QByteArray>();
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, body] {
        if (reply)
            body->append(reply->readAll());
    });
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
    reply->deleteLater();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        HttpReply out;
        out.status = status.toInt();
        body->append(reply->readAll());
        out.body = std::move(*body);
        co_return out;
    }
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError) {
        HttpReply out; // a reply that is not HTTP
        out.isHttp = false;
        body->append(reply->readAll());
        out.body = std::move(*body);
        co_return out;
    }
    throw TransportError(kindOf(error), reply->errorString(), int(error));
}
