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
