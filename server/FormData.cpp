#include "FormData.h"

#include <QList>

namespace FormData {

namespace {

// `text` split at the semicolons outside double quotes.
QList<QByteArrayView> parameters(QByteArrayView text)
{
    QList<QByteArrayView> parts;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted && c == '\\')
            ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted) {
            parts << text.sliced(start, i - start).trimmed();
            start = i + 1;
        }
    }
    parts << text.sliced(start).trimmed();
    return parts;
}

// The value of parameter `name` (case-insensitive) among `list`, unquoted; nothing when absent.
std::optional<QByteArray> parameter(const QList<QByteArrayView> &list, QByteArrayView name)
{
    for (const QByteArrayView item : list) {
        const qsizetype equals = item.indexOf('=');
        if (equals < 0 || item.first(equals).trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QByteArrayView raw = item.sliced(equals + 1).trimmed();
        if (raw.size() < 2 || !raw.startsWith('"') || !raw.endsWith('"'))
            return raw.toByteArray();
        QByteArray value;
        for (qsizetype i = 1; i + 1 < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 2 < raw.size())
                ++i;
            value += raw[i];
        }
        return value;
    }
    return std::nullopt;
}

// A header value fit to be sent back as one: visible ASCII, blanks and tabs.
bool isPlainFieldValue(QByteArrayView value)
{
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte >= 0x7f)
            return false;
    }
    return true;
}

struct Part {
    QByteArrayView content;
    QByteArray contentType;
    std::optional<QByteArray> name;
    bool hasFileName = false;
};

// A part's head: its header lines, CRLF-separated. False when a line is no header field.
bool readHead(QByteArrayView head, Part &part)
{
    for (qsizetype at = 0; at < head.size();) {
        qsizetype end = head.indexOf("\r\n", at);
        if (end < 0)
            end = head.size();
        const QByteArrayView line = head.sliced(at, end - at);
        at = end + 2;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return false;
        const QByteArrayView name = line.first(colon).trimmed();
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (name.compare("content-disposition", Qt::CaseInsensitive) == 0) {
            const QList<QByteArrayView> list = parameters(value);
            part.name = parameter(list, "name");
            part.hasFileName = parameter(list, "filename") || parameter(list, "filename*");
        } else if (name.compare("content-type", Qt::CaseInsensitive) == 0) {
            if (!isPlainFieldValue(value))
                return false;
            part.contentType = value.toByteArray();
        }
    }
    return true;
}

} // namespace

bool isFormData(const QByteArray &contentType)
{
    return parameters(contentType).value(0).compare("multipart/form-data", Qt::CaseInsensitive) == 0;
}

std::optional<File> file(QByteArrayView body, const QByteArray &contentType)
{
    const std::optional<QByteArray> boundary = parameter(parameters(contentType), "boundary");
    if (!boundary || boundary->isEmpty() || boundary->size() > 70)
        return std::nullopt;
    const QByteArray delimiter = "--" + *boundary;
    const QByteArray nextDelimiter = "\r\n" + delimiter;

    // The preamble before the first delimiter is ignored, as is the epilogue after the last.
    qsizetype at = 0;
    if (!body.startsWith(delimiter)) {
        at = body.indexOf(nextDelimiter);
        if (at < 0)
            return std::nullopt;
        at += 2;
    }
    QList<Part> parts;
    for (;;) {
        at += delimiter.size();
        if (body.sliced(at).startsWith("--"))
            break; // the closing delimiter
        while (at < body.size() && (body[at] == ' ' || body[at] == '\t'))
            ++at;
        if (!body.sliced(at).startsWith("\r\n"))
            return std::nullopt;
        at += 2;
        Part part;
        qsizetype contentStart = at + 2;
        if (!body.sliced(at).startsWith("\r\n")) {
            const qsizetype headEnd = body.indexOf("\r\n\r\n", at);
            if (headEnd < 0 || !readHead(body.sliced(at, headEnd - at), part))
                return std::nullopt;
            contentStart = headEnd + 4;
        }
        const qsizetype next = body.indexOf(nextDelimiter, contentStart);
        if (next < 0)
            return std::nullopt; // a part without its end: the body was cut short
        part.content = body.sliced(contentStart, next - contentStart);
        parts << part;
        at = next + 2;
    }

    QList<const Part *> files;
    for (const Part &part : parts)
        if (part.hasFileName)
            files << &part;
    if (files.isEmpty())
        for (const Part &part : parts)
            if (part.name.value_or(QByteArray()).isEmpty())
                files << &part;
    if (files.size() != 1)
        return std::nullopt;
    File found {files.first()->content, files.first()->contentType};
    if (found.contentType.isEmpty())
        found.contentType = "application/octet-stream";
    return found;
}

} // namespace FormData

namespace FormData {

namespace {

// A part's head is a few header lines; one longer than this is no head.
constexpr qsizetype maxPartHead = 16 * 1024;

} // namespace

Reader::Reader(const QByteArray &contentType, std::function<bool(QByteArrayView)> write, std::function<bool()> restart)
    : m_write(std::move(write)), m_restart(std::move(restart))
{
    const std::optional<QByteArray> boundary = parameter(parameters(contentType), "boundary");
    if (!boundary || boundary->isEmpty() || boundary->size() > 70) {
        m_state = State::Failed;
        return;
    }
    m_delimiter = "\r\n--" + *boundary;
    // A body that begins with its first delimiter is read as one that has a line break before it.
    m_pending = "\r\n";
}

void Reader::pass(QByteArrayView bytes)
{
    if (m_writing && !bytes.isEmpty() && !m_write(bytes)) {
        m_state = State::Failed;
        m_pending.clear();
    }
}

void Reader::beginPart(QByteArrayView head)
{
    Part part;
    if (!readHead(head, part)) {
        m_state = State::Failed;
        return;
    }
    m_writing = false;
    if (part.hasFileName) {
        // The first part with a file name is the file, whatever unnamed part came before it; a
        // second one makes the body unfit to store, and is not kept.
        if (++m_named == 1) {
            m_writing = true;
            m_contentType = part.contentType;
            if (!m_restart()) {
                m_state = State::Failed;
                return;
            }
        }
    } else if (part.name.value_or(QByteArray()).isEmpty()) {
        if (++m_unnamed == 1 && m_named == 0) {
            m_writing = true;
            m_contentType = part.contentType;
        }
    }
    m_state = State::Content;
}

void Reader::feed(QByteArrayView bytes)
{
    if (m_state == State::Failed || m_state == State::Done)
        return;
    m_pending.append(bytes);
    for (;;) {
        switch (m_state) {
        case State::Preamble:
        case State::Content: {
            const qsizetype at = m_pending.indexOf(m_delimiter);
            if (at < 0) {
                // All but what could be the start of a delimiter is content (or preamble).
                const qsizetype safe = m_pending.size() - (m_delimiter.size() - 1);
                if (safe > 0) {
                    if (m_state == State::Content)
                        pass(QByteArrayView(m_pending).first(safe));
                    m_pending.remove(0, safe);
                }
                return;
            }
            if (m_state == State::Content)
                pass(QByteArrayView(m_pending).first(at));
            if (m_state == State::Failed)
                return;
            m_pending.remove(0, at + m_delimiter.size());
            m_writing = false;
            m_state = State::AfterDelimiter;
            continue;
        }
        case State::AfterDelimiter:
            if (m_pending.size() < 2)
                return;
            if (m_pending.startsWith("--")) {
                m_state = State::Done; // the closing delimiter; the epilogue is ignored
                m_pending.clear();
                return;
            }
            m_state = State::Blanks;
            continue;
        case State::Blanks: {
            qsizetype blanks = 0;
            while (blanks < m_pending.size() && (m_pending[blanks] == ' ' || m_pending[blanks] == '\t'))
                ++blanks;
            m_pending.remove(0, blanks);
            if (m_pending.size() < 2)
                return;
            if (!m_pending.startsWith("\r\n")) {
                m_state = State::Failed;
                return;
            }
            m_pending.remove(0, 2);
            m_state = State::Head;
            continue;
        }
        case State::Head: {
            if (m_pending.size() < 2)
                return;
            if (m_pending.startsWith("\r\n")) {
                m_pending.remove(0, 2);
                beginPart(QByteArrayView());
                continue;
            }
            const qsizetype end = m_pending.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_pending.size() > maxPartHead)
                    m_state = State::Failed;
                return;
            }
            const QByteArray head = m_pending.first(end);
            m_pending.remove(0, end + 4);
            beginPart(head);
            continue;
        }
        case State::Done:
        case State::Failed: m_pending.clear(); return;
        }
    }
}

bool Reader::finish()
{
    // A part without its end (the body cut short) or a body framed otherwise is no upload.
    const bool complete = m_state == State::Done && (m_named == 1 || (m_named == 0 && m_unnamed == 1));
    m_pending.clear();
    return complete;
}

QByteArray Reader::contentType() const
{
    return m_contentType.isEmpty() ? QByteArray("application/octet-stream") : m_contentType;
}

} // namespace FormData
