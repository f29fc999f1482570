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
// A reply whose client has taken nothing for this long may be cut when the server is full.
constexpr std::chrono::milliseconds writerStall {1000};

int openReserve()
{
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace

QString HttpListener::clientGroup(const QHostAddress &address)
{
    // An IPv4 client reached over an IPv6 socket (::ffff:a.b.c.d) is the IPv4 client it is.
    bool v4 = false;
    const quint32 ipv4 = address.toIPv4Address(&v4);
    if (v4)
        return QHostAddress(ipv4).toString();
    Q_IPV6ADDR network = address.toIPv6Address();
    std::memset(network.c + 8, 0, 8);
    return QHostAddress(network).toString() + u"/64"_s;
}

HttpListener::HttpListener(const HttpLimits &limits, ConnectionLimits connections,
    HttpConnection::RequestHandler onRequest, HttpConnection::UploadHandler onUpload, QObject *parent)
    : QObject(parent), m_limits(limits), m_caps(connections), m_onRequest(std::move(onRequest)),
      m_onUpload(std::move(onUpload))
{
    // Taken before anything else of the server opens files (worker threads open their database
    // connections as they start): at the open-file limit it is the one way left to say "no".
    m_reserve = openReserve();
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
    if (m_reserve < 0)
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
    const QList<HttpConnection *> open = m_connections.keys();
    m_connections.clear();
    m_perAddress.clear();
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
                    ServerLog::write(
                        u"out of file descriptors with %1 connections open: refusing new ones for now"_s.arg(
                            m_connections.size()));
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
        m_reportedExhaustion = false;
        const QHostAddress address(reinterpret_cast<const sockaddr *>(&peer));
        QHostAddress plain = address;
        bool mapped = false;
        const quint32 v4 = address.toIPv4Address(&mapped);
        if (mapped)
            plain = QHostAddress(v4);
        const QString key = clientGroup(address);
        if (m_perAddress.value(key) >= m_caps.perAddress || (m_connections.size() >= m_caps.total && !makeRoom())) {
            refuse(fd);
            continue;
        }
        auto *connection = new HttpConnection(fd, plain.toString(), key, m_limits, m_onRequest, m_onUpload, this);
        connect(connection, &HttpConnection::closed, this, &HttpListener::connectionClosed);
        m_connections.insert(connection, key);
        ++m_perAddress[key];
    }
}

bool HttpListener::makeRoom()
{
    const auto now = HttpConnection::Clock::now();
    HttpConnection *slowest = nullptr;
    HttpConnection::Clock::duration slowestLeft {};
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        HttpConnection *connection = it.key();
        const auto left = connection->timeLeft(now);
        if (!left)
            continue;
        if (!slowest || *left < slowestLeft
            || (*left == slowestLeft && connection->phaseStart() < slowest->phaseStart())) {
            slowest = connection;
            slowestLeft = *left;
        }
    }
    if (!slowest) {
        // None is sending: the one writing a reply that has gone longest without its client
        // taking a byte (or without a byte made for it) gives way, once that is long enough to
        // tell a client that does not read from one that reads slowly.
        for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
            HttpConnection *connection = it.key();
            const auto stalled = connection->writeStalledFor(now);
            if (stalled && *stalled >= writerStall && (!slowest || *stalled > slowestLeft)) {
                slowest = connection;
                slowestLeft = *stalled;
            }
        }
        if (!slowest)
            return false;
        ServerLog::write(u"a connection from "_s + m_connections.value(slowest)
            + u" that took nothing of its reply was closed to make room"_s);
    }
    slowest->shed(); // closes it, and connectionClosed() gives its place back
    return true;
}

void HttpListener::refuse(int descriptor)
{
    HttpConnection::answerBusy(descriptor);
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
    const auto found = m_connections.constFind(connection);
    if (found != m_connections.cend()) {
        const auto count = m_perAddress.find(found.value());
        if (count != m_perAddress.end() && --count.value() <= 0)
            m_perAddress.erase(count);
        m_connections.erase(found);
    }
    connection->deleteLater();
    resume();
}
