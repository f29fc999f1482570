#include "HttpListener.h"

#include "ServerLog.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int retryMs = 100;
constexpr int acceptsPerWakeUp = 64;

int openReserve()
{
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace

HttpListener::HttpListener(
    const HttpLimits &limits, int maxConnections, HttpConnection::RequestHandler onRequest, QObject *parent)
    : QObject(parent), m_limits(limits), m_maxConnections(maxConnections), m_onRequest(std::move(onRequest))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &HttpListener::resume);
}

HttpListener::~HttpListener()
{
    close();
}

bool HttpListener::listen(const QHostAddress &address, quint16 port, QString *error)
{
    sockaddr_storage storage {};
    socklen_t length = 0;
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto *v6 = reinterpret_cast<sockaddr_in6 *>(&storage);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&v6->sin6_addr, &bytes, sizeof bytes);
        length = sizeof *v6;
    } else {
        auto *v4 = reinterpret_cast<sockaddr_in *>(&storage);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        v4->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof *v4;
    }
    m_fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (m_fd < 0 || ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
        || ::bind(m_fd, reinterpret_cast<sockaddr *>(&storage), length) != 0 || ::listen(m_fd, SOMAXCONN) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return false;
    }
    sockaddr_storage bound {};
    socklen_t boundLength = sizeof bound;
    ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&bound), &boundLength);
    m_port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6 *>(&bound)->sin6_port
                                               : reinterpret_cast<sockaddr_in *>(&bound)->sin_port);
    m_reserve = openReserve();
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &HttpListener::acceptPending);
    return true;
}

void HttpListener::close()
{
    m_retry.stop();
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_reserve >= 0)
        ::close(m_reserve);
    m_reserve = -1;
    const QSet<HttpConnection *> open = m_connections;
    m_connections.clear();
    for (HttpConnection *connection : open) {
        disconnect(connection, nullptr, this, nullptr);
        connection->close();
        delete connection;
    }
}

void HttpListener::acceptPending()
{
    for (int i = 0; i < acceptsPerWakeUp; ++i) {
        sockaddr_storage peer {};
        socklen_t peerLength = sizeof peer;
        const int fd = ::accept4(m_fd, reinterpret_cast<sockaddr *>(&peer), &peerLength, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                if (!m_reportedExhaustion)
                    ServerLog::write(u"out of file descriptors with %1 connections open: refusing new ones for now"_s
                                         .arg(m_connections.size()));
                m_reportedExhaustion = true;
                // Free the reserved descriptor for a moment to tell the waiting client "no".
                if (m_reserve >= 0) {
                    ::close(m_reserve);
                    const int waiting = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (waiting >= 0)
                        refuse(waiting);
                    m_reserve = openReserve();
                }
            } else {
                ServerLog::write(u"accept failed: "_s + QString::fromLocal8Bit(std::strerror(errno)));
            }
            pause();
            return;
        }
        if (m_connections.size() >= m_maxConnections) {
            refuse(fd);
            continue;
        }
        m_reportedExhaustion = false;
        const QHostAddress address(reinterpret_cast<const sockaddr *>(&peer));
        QHostAddress plain = address;
        bool mapped = false;
        const quint32 v4 = address.toIPv4Address(&mapped);
        if (mapped)
            plain = QHostAddress(v4);
        auto *connection = new HttpConnection(fd, plain.toString(), m_limits, m_onRequest, this);
        connect(connection, &HttpConnection::closed, this, &HttpListener::connectionClosed);
        m_connections.insert(connection);
    }
}

void HttpListener::refuse(int descriptor)
{
    // Whatever the client already sent is read first, so closing does not reset the connection
    // before the reply is read.
    char scratch[4096];
    [[maybe_unused]] const ssize_t read = ::recv(descriptor, scratch, sizeof scratch, 0);
    static const QByteArray busy = [] {
        const QByteArray body = "Too many connections; try again shortly.";
        return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: "
               "close\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }();
    [[maybe_unused]] const ssize_t sent = ::send(descriptor, busy.constData(), size_t(busy.size()), MSG_NOSIGNAL);
    ::shutdown(descriptor, SHUT_WR);
    ::close(descriptor);
}

void HttpListener::pause()
{
    if (!m_notifier)
        return;
    m_notifier->setEnabled(false);
    m_paused = true;
    m_retry.start(retryMs);
}

void HttpListener::resume()
{
    if (!m_notifier || !m_paused)
        return;
    m_paused = false;
    m_retry.stop();
    m_notifier->setEnabled(true);
}

void HttpListener::connectionClosed(HttpConnection *connection)
{
    m_connections.remove(connection);
    connection->deleteLater();
    resume();
}
