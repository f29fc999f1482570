#include "HttpConnection.h"

#include "ReplyStream.h"
#include "ServerLog.h"
#include "UploadFile.h"

#include <QDateTime>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Bytes read per wake-up at most, so one fast sender cannot keep the event loop to itself.
constexpr int readChunk = 64 * 1024;
constexpr int readsPerWakeUp = 16;
// After a refused request: how long, and how much, is read and dropped before the socket closes,
// so the client's kernel has taken the reply before any reset.
constexpr int lingerMs = 2000;
constexpr qint64 lingerBytes = 16LL * 1024 * 1024;
constexpr int maxChunkLine = 1024;
// File bytes handed to the socket per wake-up at most, so one fast reader cannot keep the event
// loop to itself either.
constexpr qint64 fileBytesPerWakeUp = 4LL * 1024 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    case 507: return "Insufficient Storage";
    default: return "Status";
    }
}

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
}

bool isToken(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (!isTokenChar(c))
            return false;
    return true;
}

// One name or value of a query as form encoders write it: "+" is a space, and a plus is sent as
// "%2B" (as PostgREST reads a query; a plus that stayed one would make "name=eq.Sea+Breeze" find
// nothing). Percent-escapes are decoded once.
QString queryText(QByteArray encoded)
{
    encoded.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
}

// Query items split at "&" and at each item's first "=", then decoded.
QList<QPair<QString, QString>> queryItems(const QByteArray &raw)
{
    QList<QPair<QString, QString>> items;
    for (const QByteArray &item : raw.split('&')) {
        if (item.isEmpty())
            continue;
        const qsizetype eq = item.indexOf('=');
        items.append({queryText(eq < 0 ? item : item.left(eq)), queryText(eq < 0 ? QByteArray() : item.mid(eq + 1))});
    }
    return items;
}

bool isControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

// A field value: visible characters, blanks and tabs. NUL, CR, LF and the other control
// characters are refused: parsers along the way could split or cut the field at them.
bool isFieldValue(const QByteArray &value)
{
    for (const char c : value)
        if (isControl(c) && c != '\t')
            return false;
    return true;
}

// Only blanks and tabs surround a field value (RFC 9110's optional white space).
QByteArray withoutBlanks(const QByteArray &value)
{
    qsizetype start = 0;
    qsizetype end = value.size();
    while (start < end && (value[start] == ' ' || value[start] == '\t'))
        ++start;
    while (end > start && (value[end - 1] == ' ' || value[end - 1] == '\t'))
        --end;
    return value.mid(start, end - start);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The size on a chunk-size line (line ending removed): hexadecimal digits and nothing else before
// the optional extensions after ";". No sign, no "0x", no blank in front: a size two parsers could
// read differently is no size. Sizes past `ceiling` read as ceiling + 1. Nothing when malformed.
std::optional<qint64> chunkSize(const QByteArray &line, qint64 ceiling)
{
    qsizetype at = 0;
    qint64 size = 0;
    for (; at < line.size() && hexValue(line[at]) >= 0; ++at)
        size = qMin(ceiling + 1, size * 16 + hexValue(line[at]));
    if (at == 0)
        return std::nullopt;
    if (at == line.size())
        return size;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    if (at == line.size() || line[at] != ';' || !isFieldValue(line.mid(at)))
        return std::nullopt;
    return size; // the extensions are read and ignored
}

bool commaListHas(const QByteArray &value, const char *token)
{
    for (const QByteArray &part : value.split(','))
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

HttpConnection::HttpConnection(int descriptor, QString peer, QString group, const HttpLimits &limits,
    RequestHandler onRequest, UploadHandler onUpload, QObject *parent)
    : QObject(parent), m_fd(descriptor), m_peer(std::move(peer)), m_group(std::move(group)), m_limits(limits),
      m_onRequest(std::move(onRequest)), m_onUpload(std::move(onUpload)),
      m_readNotifier(new QSocketNotifier(descriptor, QSocketNotifier::Read, this)),
      m_writeNotifier(new QSocketNotifier(descriptor, QSocketNotifier::Write, this))
{
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &HttpConnection::readable);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &HttpConnection::writable);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpConnection::timedOut);
    armTimer();
}

HttpConnection::~HttpConnection()
{
    dropStream();
    if (m_fd >= 0)
        ::close(m_fd);
}

void HttpConnection::close()
{
    if (m_state == State::Closed)
        return;
    m_state = State::Closed;
    m_timer.stop();
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    ::close(m_fd);
    m_fd = -1;
    m_in = QByteArray();
    m_request = HttpRequest();
    m_upload.reset(); // an upload cut short leaves no file
    m_uploadHold.reset();
    m_outHead = QByteArray();
    m_outBody = QByteArray();
    m_outTail = QByteArray();
    m_outHeld.reset();
    m_outFile.reset();
    dropStream();
    emit closed(this);
}

void HttpConnection::shed()
{
    if (m_state == State::Closed)
        return;
    // A refused request waited out has its reply already; a reply part way out is only cut.
    if (m_state != State::Lingering && m_state != State::Writing)
        answerBusy(m_fd);
    close();
}

void HttpConnection::answerBusy(int descriptor)
{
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
}

void HttpConnection::timedOut()
{
    // A head that is not in in time, a body too slow or stalled, a stalled reply, or the end of a
    // refusal's wait. A timer may fire a little early; the deadline decides.
    if (m_state == State::Handling || m_state == State::Admitting || m_state == State::Closed)
        return;
    if (m_state != State::Writing && Clock::now() < deadline()) {
        armTimer();
        return;
    }
    if (receivingBody() && m_state != State::Lingering) {
        // The client is told why, and then the connection closes.
        refuse(408, "The request body did not arrive in time");
        return;
    }
    close();
}

qint64 HttpConnection::bodyLimit() const
{
    // Only an upload carries an object; any other body is held to the limit of the others.
    return isUpload() ? m_limits.maxObjectBytes : m_limits.maxJsonBytes;
}

bool HttpConnection::isUpload() const
{
    return m_target.startsWith("/storage/") && (m_request.method == "POST" || m_request.method == "PUT");
}

bool HttpConnection::receivingBody() const
{
    switch (m_state) {
    case State::Body:
    case State::ChunkSize:
    case State::ChunkData:
    case State::ChunkEnd:
    case State::Trailer: return true;
    case State::Lingering: return m_drainBytes > 0;
    default: return false;
    }
}

void HttpConnection::startPhase()
{
    m_phaseStart = Clock::now();
    m_lastByte = m_phaseStart;
    m_earnedUntil = m_phaseStart + std::chrono::milliseconds(m_limits.bodyGraceMs);
}

void HttpConnection::earn(qint64 bytes)
{
    // What a body earns is banked for no longer than the window: one that sent fast and then
    // slows to a trickle is cut within the window, not after all the time its start earned it.
    const Clock::duration earned = std::chrono::nanoseconds(
        qMin<qint64>(bytes, 1LL << 30) * 1'000'000'000 / qMax<qint64>(1, m_limits.bodyMinBytesPerSecond));
    const Clock::duration bank
        = std::chrono::milliseconds(qMax<qint64>(m_limits.bodyGraceMs, m_limits.bodyRateWindowMs));
    m_earnedUntil = std::min(m_earnedUntil + earned, m_lastByte + bank);
}

HttpConnection::Clock::time_point HttpConnection::deadline() const
{
    const std::chrono::milliseconds idle(m_limits.idleTimeoutMs);
    if (receivingBody()) {
        Clock::time_point until = std::min(m_lastByte + idle, m_earnedUntil);
        if (m_limits.bodyMaxMs > 0)
            until = std::min(until,
                m_phaseStart + std::chrono::milliseconds(qMax<qint64>(m_limits.bodyGraceMs, m_limits.bodyMaxMs)));
        return until;
    }
    if (m_state == State::Lingering)
        return m_phaseStart + std::chrono::milliseconds(lingerMs);
    return m_phaseStart + idle; // a head, from the moment the connection was ready for it
}

void HttpConnection::armTimer()
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline() - Clock::now()).count();
    m_timer.start(int(std::clamp<qint64>(left, 0, std::numeric_limits<int>::max())));
}

std::optional<HttpConnection::Clock::duration> HttpConnection::writeStalledFor(Clock::time_point now) const
{
    if (m_state != State::Writing)
        return std::nullopt;
    return now - m_lastSent;
}

std::optional<HttpConnection::Clock::duration> HttpConnection::timeLeft(Clock::time_point now) const
{
    if (m_state == State::Handling || m_state == State::Admitting || m_state == State::Writing
        || m_state == State::Closed)
        return std::nullopt;
    return deadline() - now;
}

void HttpConnection::readable()
{
    char buffer[readChunk];
    for (int reads = 0; reads < readsPerWakeUp; ++reads) {
        if (m_state == State::Handling || m_state == State::Admitting || m_state == State::Writing
            || m_state == State::Closed) {
            m_readNotifier->setEnabled(false);
            return;
        }
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            if (m_state == State::Lingering) {
                m_discarded += n;
                if (m_drainBytes >= 0) {
                    if (m_discarded >= m_drainBytes) {
                        close(); // the refused body is in: nothing is left to reset the connection
                    } else {
                        m_lastByte = Clock::now();
                        earn(n);
                        armTimer();
                    }
                } else if (m_discarded > lingerBytes) {
                    close();
                }
                continue;
            }
            m_in.append(buffer, n);
            if (receivingBody()) {
                m_lastByte = Clock::now();
                earn(n);
            }
            process();
            // A body that keeps arriving earns time; a head does not.
            if (receivingBody())
                armTimer();
            continue;
        }
        if (n == 0) {
            // The client sent its last byte. A complete request still gets its reply; anything
            // else ends here.
            m_peerDone = true;
            m_readNotifier->setEnabled(false);
            if (m_state == State::Lingering) {
                close();
                return;
            }
            process();
            if (m_state != State::Handling && m_state != State::Writing)
                close();
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            close();
        return;
    }
}

void HttpConnection::process()
{
    for (;;) {
        switch (m_state) {
        case State::Head: {
            // Empty lines before a request are allowed and skipped.
            while (m_in.startsWith("\r\n") || m_in.startsWith('\n'))
                m_in.remove(0, m_in.startsWith('\n') ? 1 : 2);
            qsizetype end = m_in.indexOf("\r\n\r\n");
            qsizetype separator = 4;
            const qsizetype bare = m_in.indexOf("\n\n");
            if (bare >= 0 && (end < 0 || bare < end)) {
                end = bare;
                separator = 2;
            }
            if (end < 0) {
                if (m_in.size() > m_limits.maxHeadBytes)
                    refuse(431, "Request header fields too large");
                return;
            }
            if (end > m_limits.maxHeadBytes) {
                refuse(431, "Request header fields too large");
                return;
            }
            if (!parseHead(end, separator))
                return;
            continue;
        }
        case State::Body:
        case State::ChunkData:
            if (!takeBody())
                return;
            if (m_state == State::Body) {
                dispatch();
                return;
            }
            m_state = State::ChunkEnd;
            continue;
        case State::ChunkEnd:
            if (m_in.startsWith("\r\n"))
                m_in.remove(0, 2);
            else if (m_in.startsWith('\n'))
                m_in.remove(0, 1);
            else if (m_in.isEmpty() || m_in == "\r")
                return;
            else {
                refuse(400, "Malformed chunked body");
                return;
            }
            m_state = State::ChunkSize;
            continue;
        case State::ChunkSize: {
            const qsizetype newline = m_in.indexOf('\n');
            if (newline < 0) {
                if (m_in.size() > maxChunkLine)
                    refuse(400, "Malformed chunked body");
                return;
            }
            QByteArray line = m_in.left(newline);
            m_in.remove(0, newline + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            const std::optional<qint64> announced = chunkSize(line, bodyLimit());
            if (!announced) {
                refuse(400, "Malformed chunked body");
                return;
            }
            const qint64 size = *announced;
            if (size == 0) {
                m_state = State::Trailer;
                continue;
            }
            // Counted as the chunks are announced: a body past the limit is never held.
            if (m_bodyBytes + size > bodyLimit()) {
                refuse(413, QByteArray());
                return;
            }
            // An upload's hold grows as its chunks are announced, before their bytes are stored.
            if (HttpReply refusal; m_uploadHold && !m_uploadHold->cover(m_bodyBytes + size, bodyLimit(), &refusal)) {
                refuseWith(refusal, -1);
                return;
            }
            m_remaining = size;
            m_state = State::ChunkData;
            continue;
        }
        case State::Trailer: {
            const qsizetype newline = m_in.indexOf('\n');
            if (newline < 0) {
                if (m_trailerBytes + m_in.size() > m_limits.maxHeadBytes)
                    refuse(431, "Request header fields too large");
                return;
            }
            QByteArray line = m_in.left(newline);
            m_in.remove(0, newline + 1);
            m_trailerBytes += newline + 1;
            if (m_trailerBytes > m_limits.maxHeadBytes) {
                refuse(431, "Request header fields too large");
                return;
            }
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty()) {
                dispatch();
                return;
            }
            // Trailer fields are read and ignored, but framed as strictly as header fields.
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0 || !isToken(line.left(colon)) || !isFieldValue(line.mid(colon + 1))) {
                refuse(400, "Malformed trailer field");
                return;
            }
            continue;
        }
        default: return;
        }
    }
}

bool HttpConnection::parseHead(qsizetype headLength, qsizetype separatorLength)
{
    const QByteArray head = m_in.left(headLength);
    m_in.remove(0, headLength + separatorLength);
    m_request = HttpRequest();
    m_request.remoteAddress = m_peer;
    m_request.clientGroup = m_group;
    m_remaining = 0;
    m_trailerBytes = 0;
    m_bodyBytes = 0;
    m_upload.reset();
    m_drainBytes = -1;

    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    const QList<QByteArray> requestLine = lines.value(0).split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || requestLine[1].isEmpty()) {
        refuse(400, "Malformed request line");
        return false;
    }
    const QByteArray &version = requestLine[2];
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        refuse(505, "HTTP version not supported");
        return false;
    }
    m_http10 = version == "HTTP/1.0";
    m_request.method = requestLine[0];
    m_target = requestLine[1];
    if (m_target.startsWith("http://") || m_target.startsWith("https://")) {
        const qsizetype slash = m_target.indexOf('/', m_target.indexOf("//") + 2);
        m_target = slash < 0 ? QByteArray("/") : m_target.mid(slash);
    }
    if (!m_target.startsWith('/') || std::any_of(m_target.cbegin(), m_target.cend(), isControl)) {
        refuse(400, "Malformed request target");
        return false;
    }

    if (lines.size() - 1 > m_limits.maxHeaderLines) {
        refuse(431, "Too many header fields");
        return false;
    }
    std::optional<qint64> length;
    QByteArray transferEncoding;
    bool chunked = false;
    bool expectContinue = false;
    m_clientCloses = false;
    bool keepAlive = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // No folded lines and no blank before the colon: either would let two parsers read
        // different requests out of the same bytes.
        if (colon <= 0 || !isToken(line.left(colon))) {
            refuse(400, "Malformed header field");
            return false;
        }
        const QByteArray name = line.left(colon);
        const QByteArray value = withoutBlanks(line.mid(colon + 1));
        if (!isFieldValue(value)) {
            refuse(400, "Malformed header field");
            return false;
        }
        m_request.headers.append({name, value});
        if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
            bool ok = !value.isEmpty() && value.size() <= 18;
            for (const char c : value)
                ok = ok && c >= '0' && c <= '9';
            const qint64 number = ok ? value.toLongLong(&ok) : -1;
            if (!ok || (length && *length != number)) {
                refuse(400, "Invalid Content-Length");
                return false;
            }
            length = number;
        } else if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0) {
            transferEncoding += (transferEncoding.isEmpty() ? "" : ",") + value;
            chunked = true;
        } else if (name.compare("connection", Qt::CaseInsensitive) == 0) {
            m_clientCloses = m_clientCloses || commaListHas(value, "close");
            keepAlive = keepAlive || commaListHas(value, "keep-alive");
        } else if (name.compare("expect", Qt::CaseInsensitive) == 0) {
            expectContinue = value.compare("100-continue", Qt::CaseInsensitive) == 0;
        }
    }
    if (m_http10 && !keepAlive)
        m_clientCloses = true;

    const qsizetype question = m_target.indexOf('?');
    m_request.path = QString::fromUtf8(question < 0 ? m_target : m_target.left(question));
    if (question >= 0)
        m_request.query = queryItems(m_target.mid(question + 1));

    if (chunked && length) {
        // Which of the two frames the body is a matter of interpretation; refuse both.
        refuse(400, "Content-Length and Transfer-Encoding together");
        return false;
    }
    if (chunked && transferEncoding.trimmed().compare("chunked", Qt::CaseInsensitive) != 0) {
        refuse(501, "Unsupported transfer encoding");
        return false;
    }
    // The declared length is judged before a byte of the body is read. Many clients write
    // their whole body before they read a byte: a body of a size worth taking in is read and
    // dropped to its end, so they get to read the refusal instead of a reset.
    if (length && *length > bodyLimit()) {
        refuse(413, QByteArray(), *length <= 2 * bodyLimit() ? qMax<qint64>(0, *length - m_in.size()) : -1);
        return false;
    }
    m_chunkedBody = chunked;
    m_declaredLength = length.value_or(0);
    m_expectContinue = expectContinue;
    if (!chunked && m_declaredLength == 0) {
        dispatch();
        return false;
    }
    if (isUpload() && !m_limits.uploadFolder.isEmpty()) {
        // An upload over a slow link may take longer than its token lives: it was let in by the
        // token as it stood when its head came.
        m_request.headSeconds = QDateTime::currentSecsSinceEpoch();
        if (m_onUpload) {
            // Nothing of the body is taken (and no "100 Continue" sent) before the head is judged.
            m_state = State::Admitting;
            m_timer.stop();
            m_readNotifier->setEnabled(false);
            m_onUpload(this, m_request, m_declaredLength);
            return false;
        }
        if (!openUpload())
            return false;
    }
    return startBody();
}

bool HttpConnection::openUpload()
{
    QString error;
    m_upload = UploadFile::create(m_limits.uploadFolder, m_request.header("content-type"), &error);
    if (m_upload)
        return true;
    ServerLog::write(u"an upload's temporary file could not be made: "_s + error);
    refuse(503, "The upload cannot be taken now");
    return false;
}

bool HttpConnection::startBody()
{
    if (m_chunkedBody) {
        m_state = State::ChunkSize;
    } else {
        m_remaining = m_declaredLength;
        if (!m_upload)
            m_request.body.reserve(qMin<qint64>(m_declaredLength, 1024 * 1024));
        m_state = State::Body;
    }
    if (m_expectContinue) {
        static const QByteArray goOn = "HTTP/1.1 100 Continue\r\n\r\n";
        [[maybe_unused]] const ssize_t sent = ::send(m_fd, goOn.constData(), size_t(goOn.size()), MSG_NOSIGNAL);
    }
    // The body's own deadline starts now, with what came along with the head counted.
    startPhase();
    earn(m_in.size());
    armTimer();
    return true;
}

void HttpConnection::admitUpload(std::unique_ptr<UploadBudget::Hold> hold)
{
    if (m_state != State::Admitting)
        return; // closed meanwhile
    m_uploadHold = std::move(hold);
    if (!openUpload() || !startBody())
        return;
    // What came along with the head, then the rest as it arrives.
    process();
    if (receivingBody() && m_state != State::Lingering)
        m_readNotifier->setEnabled(true);
}

void HttpConnection::refuseUpload(const HttpReply &refusal)
{
    if (m_state != State::Admitting)
        return;
    refuseWith(refusal, m_chunkedBody ? -1 : qMax<qint64>(0, m_declaredLength - m_in.size()));
}

bool HttpConnection::takeBody()
{
    const qint64 take = qMin<qint64>(m_remaining, m_in.size());
    if (take > 0) {
        if (!appendBody(m_in.constData(), take))
            return false;
        m_in.remove(0, take);
        m_remaining -= take;
    }
    return m_remaining == 0;
}

bool HttpConnection::appendBody(const char *data, qint64 size)
{
    m_bodyBytes += size;
    if (!m_upload) {
        m_request.body.append(data, size);
        return true;
    }
    m_upload->append(data, size);
    if (m_uploadHold)
        m_uploadHold->received(m_bodyBytes);
    if (!m_upload->failed())
        return true;
    // Nothing more of it can be stored: the client learns so now, not once it has sent the rest.
    const HttpReply reply = UploadBudget::notStored(*m_upload);
    ServerLog::write(u"an upload could not be written: "_s + m_upload->error());
    refuseWith(reply, m_state == State::Body ? qMax<qint64>(0, m_remaining - size) : -1);
    return false;
}

void HttpConnection::dispatch()
{
    m_state = State::Handling;
    m_timer.stop();
    m_readNotifier->setEnabled(false);
    m_request.body.squeeze();
    if (m_upload) {
        m_upload->finish();
        m_request.upload = std::move(m_upload);
    }
    // The body is whole: its bytes are on the disk, no longer to come.
    m_uploadHold.reset();
    m_headRequest = m_request.method == "HEAD";
    HttpRequest request = std::move(m_request);
    m_request = HttpRequest();
    m_onRequest(this, std::move(request));
}

void HttpConnection::refuse(int status, const QByteArray &message, qint64 drainBytes)
{
    QByteArray body;
    if (status == 413) {
        body = m_target.startsWith("/storage/")
            ? QByteArray(
                R"({"statusCode":"413","error":"Payload too large","message":"The object exceeded the maximum allowed size"})")
            : QByteArray(R"({"code":"PGRST413","details":null,"hint":null,"message":"Payload Too Large"})");
    } else {
        body = R"({"message":")" + message + R"("})";
    }
    refuseWith(HttpReply::raw(status, "application/json", body), drainBytes);
}

void HttpConnection::refuseWith(const HttpReply &reply, qint64 drainBytes)
{
    // Nothing of the refused request is kept.
    m_in = QByteArray();
    m_drainBytes = drainBytes;
    m_request.body = QByteArray();
    m_upload.reset();
    m_uploadHold.reset();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status)
        + "\r\nContent-Type: " + reply.contentType + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    startWriting(head, reply.body, nullptr, true, true);
}

void HttpConnection::reply(const HttpReply &reply)
{
    if (m_state != State::Handling)
        return;
    // A body made while it is sent has no length to announce: it goes in chunks, or, to a client
    // of HTTP/1.0, which knows no chunks, until the connection closes.
    const bool streamed = reply.stream != nullptr;
    const bool closeAfter = m_clientCloses || m_peerDone || (streamed && m_http10);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    if (!streamed)
        head += "Content-Length: " + QByteArray::number(reply.file ? reply.file->size() : reply.body.size()) + "\r\n";
    else if (!m_http10)
        head += "Transfer-Encoding: chunked\r\n";
    if (closeAfter)
        head += "Connection: close\r\n";
    head += "\r\n";
    if (m_headRequest) {
        startWriting(head, QByteArray(), nullptr, closeAfter, false);
        return;
    }
    m_outHeld = reply.held;
    if (streamed) {
        m_stream = reply.stream;
        m_chunked = !m_http10;
        // Called on the producer's thread; dropped (under the stream's lock) before this goes.
        m_stream->buffer().setReadyHandler(
            [this] { QMetaObject::invokeMethod(this, &HttpConnection::streamReady, Qt::QueuedConnection); });
    }
    startWriting(head, reply.body, reply.file, closeAfter, false);
}

void HttpConnection::streamReady()
{
    if (m_state != State::Writing || !m_stream)
        return;
    if (m_stream->buffer().withdrawn()) {
        // The select lost its turn to others while this client took nothing: the reply is cut.
        close();
        return;
    }
    m_timer.start(m_limits.idleTimeoutMs);
    flush();
}

void HttpConnection::dropStream()
{
    if (!m_stream)
        return;
    m_stream->buffer().setReadyHandler(nullptr);
    m_stream.reset();
}

void HttpConnection::startWriting(
    const QByteArray &head, const QByteArray &body, std::shared_ptr<FileBody> file, bool closeAfter, bool linger)
{
    m_state = State::Writing;
    m_readNotifier->setEnabled(false);
    m_outHead = head;
    m_outBody = body;
    m_outTail = QByteArray();
    m_written = 0;
    m_lastSent = Clock::now();
    m_outFile = std::move(file);
    m_fileSent = 0;
    m_closeAfterReply = closeAfter;
    m_lingerAfterReply = linger;
    m_timer.start(m_limits.idleTimeoutMs);
    flush();
}

void HttpConnection::writable()
{
    flush();
}

void HttpConnection::flush()
{
    for (;;) {
        if (!sendHeld())
            return;
        if (!m_stream)
            break;
        // The next piece of a body made while it is sent, in a chunk of its own.
        StreamBuffer::State state = StreamBuffer::State::Open;
        QByteArray piece = m_stream->buffer().take(&state);
        m_written = 0;
        if (!piece.isEmpty()) {
            // The piece is sent as it was made, its chunk's framing around it.
            m_outHead = m_chunked ? QByteArray::number(piece.size(), 16) + "\r\n" : QByteArray();
            m_outBody = std::move(piece);
            m_outTail = m_chunked ? QByteArray("\r\n") : QByteArray();
            continue;
        }
        m_outHead = QByteArray();
        m_outBody = QByteArray();
        m_outTail = QByteArray();
        if (state == StreamBuffer::State::Open) {
            // Nothing to send until the producer has made more (streamReady()): the client is not
            // the one keeping the reply, so no time-out runs.
            m_writeNotifier->setEnabled(false);
            m_timer.stop();
            return;
        }
        dropStream();
        if (state == StreamBuffer::State::Failed) {
            // Cut short without its last chunk: the client sees a failed reply, never a shorter one.
            close();
            return;
        }
        if (m_chunked)
            m_outBody = "0\r\n\r\n";
    }
    m_writeNotifier->setEnabled(false);
    m_outHead = QByteArray();
    m_outBody = QByteArray();
    m_outTail = QByteArray();
    m_outHeld.reset();
    m_outFile.reset();
    if (!m_closeAfterReply) {
        waitForNextRequest();
        return;
    }
    if (!m_lingerAfterReply || m_peerDone) {
        close();
        return;
    }
    // The reply is out; what the client still sends is read and dropped until it stops, the
    // bytes or the time run out (or, for a body being drained, until all of it is in), so it gets
    // to read the reply instead of a reset.
    ::shutdown(m_fd, SHUT_WR);
    if (m_drainBytes == 0) {
        close();
        return;
    }
    m_state = State::Lingering;
    m_discarded = 0;
    startPhase();
    armTimer();
    m_readNotifier->setEnabled(true);
}

bool HttpConnection::sendHeld()
{
    const QByteArray *parts[] = {&m_outHead, &m_outBody, &m_outTail};
    const qint64 total = m_outHead.size() + m_outBody.size() + m_outTail.size();
    while (m_written < total) {
        // What is left of the three, in one call.
        iovec pieces[3];
        int count = 0;
        qint64 skip = m_written;
        for (const QByteArray *part : parts) {
            if (skip >= part->size()) {
                skip -= part->size();
                continue;
            }
            pieces[count].iov_base = const_cast<char *>(part->constData() + skip);
            pieces[count].iov_len = size_t(part->size() - skip);
            ++count;
            skip = 0;
        }
        msghdr message {};
        message.msg_iov = pieces;
        message.msg_iovlen = size_t(count);
        const ssize_t n = ::sendmsg(m_fd, &message, MSG_NOSIGNAL);
        if (n > 0) {
            m_written += n;
            m_lastSent = Clock::now();
            m_timer.start(m_limits.idleTimeoutMs);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_writeNotifier->setEnabled(true);
            return false;
        }
        close();
        return false;
    }
    // A file body goes from the file to the socket as the client takes it; nothing of it is held
    // here, whatever its size and however slowly it is read.
    for (qint64 handed = 0; m_outFile && m_fileSent < m_outFile->size();) {
        if (handed >= fileBytesPerWakeUp) {
            m_writeNotifier->setEnabled(true); // the rest follows on the next turn of the event loop
            return false;
        }
        off_t offset = off_t(m_fileSent);
        const qint64 step = qMin(m_outFile->size() - m_fileSent, fileBytesPerWakeUp - handed);
        const ssize_t n = ::sendfile(m_fd, m_outFile->descriptor(), &offset, size_t(step));
        if (n > 0) {
            m_fileSent += n;
            handed += n;
            m_lastSent = Clock::now();
            m_timer.start(m_limits.idleTimeoutMs);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_writeNotifier->setEnabled(true);
            return false;
        }
        // A read error, or a file shorter than the length announced: the reply cannot be finished.
        close();
        return false;
    }
    return true;
}

void HttpConnection::waitForNextRequest()
{
    m_state = State::Head;
    startPhase();
    m_target.clear();
    m_request = HttpRequest();
    armTimer();
    process();
    if (m_state == State::Head && m_peerDone) {
        close();
        return;
    }
    if (m_state != State::Handling && m_state != State::Admitting && m_state != State::Writing
        && m_state != State::Closed)
        m_readNotifier->setEnabled(!m_peerDone);
}
