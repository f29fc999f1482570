#include "cloud/NetworkTransport.h"

#include "cloud/TransportError.h"

#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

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

bool isSuccess(const QNetworkReply &reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status < 300;
}

// The body of a reply taken in pieces: what arrived, and the piece being filled. Pieces are a
// megabyte each, so that a reply of tens of megabytes is a few dozen of them, each in a mapping of
// its own: the thread that reads them frees them without taking the heap's lock from this one.
struct Arrived {
    static constexpr qsizetype pieceSize = 1024 * 1024;
    static constexpr qsizetype perTurn = 4 * pieceSize;
    QByteArray body;
    QByteArray piece;

    // Reads what has arrived, a few megabytes at most: what came while the window was busy waits
    // for the next piece, or the reply's end, rather than holding the window while it is copied.
    void read(QNetworkReply &reply, const std::function<void(const QByteArray &)> &pieces)
    {
        for (qsizetype taken = 0; taken < perTurn && reply.bytesAvailable() > 0;) {
            if (piece.isEmpty())
                piece.reserve(pieceSize);
            const qsizetype at = piece.size();
            const qint64 wanted = std::min<qint64>(reply.bytesAvailable(), pieceSize - at);
            piece.resize(at + wanted);
            const qint64 got = reply.read(piece.data() + at, wanted);
            piece.resize(at + std::max<qint64>(got, 0));
            if (got <= 0)
                return;
            taken += got;
            if (piece.size() == pieceSize)
                handOver(pieces);
        }
    }
    void handOver(const std::function<void(const QByteArray &)> &pieces)
    {
        if (piece.isEmpty())
            return;
        // Room is made by doubling the body with reserve(), which grows the block where it is (a
        // large block is remapped, not copied). An append that outgrows the body copies all of it
        // into a new block: tens of megabytes in one turn, at the end of a fleet's table.
        if (body.capacity() - body.size() < piece.size())
            body.reserve(std::max(body.capacity() * 2, body.size() + piece.size()));
        body.append(piece);
        pieces(std::exchange(piece, QByteArray()));
    }
};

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
    // A successful reply's body is read as it arrives where the caller takes it in pieces. What
    // arrived lives as long as the connection that fills it: the request may be abandoned first.
    const auto arrived = std::make_shared<Arrived>();
    const std::function<void(const QByteArray &)> pieces = request.bodyPieces;
    if (pieces) {
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, arrived, pieces] {
            if (reply && isSuccess(*reply))
                arrived->read(*reply, pieces);
        });
    }
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply, [reply] {
        if (reply)
            reply->abort();
    });
    limit.start(m_options.resourceTimeout);

    co_await qCoro(reply.data()).waitForFinished();
    limit.stop();
    if (reply)
        QObject::disconnect(reply, &QNetworkReply::readyRead, reply, nullptr);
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
    // has arrived by now (what was taken in pieces is in already): it is read straight into a body
    // made its size at once.
    constexpr qint64 perTurn = Arrived::perTurn;
    const std::chrono::milliseconds nextTurn(0);
    arrived->handOver(pieces);
    out.body = std::move(arrived->body);
    out.body.reserve(out.body.size() + reply->bytesAvailable());
    while (reply && reply->bytesAvailable() > 0) {
        const qsizetype at = out.body.size();
        const qint64 wanted = std::min(reply->bytesAvailable(), perTurn);
        out.body.resize(at + wanted);
        const qint64 got = reply->read(out.body.data() + at, wanted);
        out.body.resize(at + std::max<qint64>(got, 0));
        if (got <= 0)
            break;
        if (pieces && isSuccess(*reply))
            pieces(out.body.sliced(at));
        if (reply->bytesAvailable() > 0)
            co_await QCoro::sleepFor(nextTurn);
    }
    if (!reply)
        throw TransportError(TransportError::Kind::other, QStringLiteral("The request was abandoned."));
    reply->deleteLater();
    co_return out;
}
