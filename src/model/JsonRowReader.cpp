#include "model/JsonRowReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Deeper nesting than any record writes is left to the general parser.
constexpr int maximumDepth = 64;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// What a byte can be within a string: most are plain and need nothing but a step forward, and
// one look-up says so (the scan of strings is most of the work of reading a row).
enum class ByteClass : quint8 { plain, quote, backslash, control, multibyte };
constexpr std::array<ByteClass, 256> byteClasses = [] {
    std::array<ByteClass, 256> classes {};
    for (int c = 0; c < 256; ++c) {
        classes[size_t(c)] = c < 0x20 ? ByteClass::control
            : c == '"'                ? ByteClass::quote
            : c == '\\'               ? ByteClass::backslash
            : c >= 0x80               ? ByteClass::multibyte
                                      : ByteClass::plain;
    }
    return classes;
}();

// Whether eight bytes are all plain, tested at once (the bit tricks are the classic ones for a
// zero byte and for a byte below a bound; each is exact as a yes or no for the whole word).
bool plainWord(const char *p)
{
    quint64 x;
    std::memcpy(&x, p, sizeof x);
    constexpr quint64 ones = 0x0101010101010101, highs = 0x8080808080808080;
    const auto hasZero = [](quint64 v) { return (v - ones) & ~v & highs; };
    const quint64 quote = hasZero(x ^ (ones * '"'));
    const quint64 backslash = hasZero(x ^ (ones * '\\'));
    const quint64 control = (x - ones * 0x20) & ~x & highs;
    const quint64 multibyte = x & highs;
    return (quote | backslash | control | multibyte) == 0;
}

// A hexadecimal digit's value, or -1.
constexpr std::array<qint8, 256> hexDigits = [] {
    std::array<qint8, 256> digits {};
    for (int c = 0; c < 256; ++c) {
        digits[size_t(c)] = c >= '0' && c <= '9' ? qint8(c - '0')
            : c >= 'a' && c <= 'f'               ? qint8(c - 'a' + 10)
            : c >= 'A' && c <= 'F'               ? qint8(c - 'A' + 10)
                                                 : qint8(-1);
    }
    return digits;
}();

int hexValue(char c)
{
    return hexDigits[static_cast<unsigned char>(c)];
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One pass over JSON text that checks it strictly (RFC 8259, well-formed UTF-8) and gives where
// the values lie. Anything it does not take is left to the general parser, never guessed at.
class Scanner {
public:
    explicit Scanner(QByteArrayView text) : m_p(text.data()), m_end(text.data() + text.size()) { }

    void skipSpace()
    {
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
    }
    bool atEnd() const { return m_p == m_end; }
    bool take(char c)
    {
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }
    char peek() const { return m_p < m_end ? *m_p : '\0'; }

    // A string, the scanner at its opening quote.
    bool string(QByteArrayView *content, bool *escaped)
    {
        if (!take('"'))
            return false;
        const char *start = m_p;
        *escaped = false;
        while (m_p < m_end) {
            if (m_end - m_p >= 8 && plainWord(m_p)) {
                m_p += 8;
                continue;
            }
            switch (byteClasses[static_cast<unsigned char>(*m_p)]) {
            case ByteClass::plain: ++m_p; break;
            case ByteClass::quote:
                *content = QByteArrayView(start, m_p - start);
                ++m_p;
                return true;
            case ByteClass::backslash:
                *escaped = true;
                if (!escape())
                    return false;
                break;
            case ByteClass::control: return false;
            case ByteClass::multibyte:
                if (!utf8Sequence())
                    return false;
                break;
            }
        }
        return false;
    }

    // A number, read as Qt's parser reads it: a whole number that fits 64 bits is converted from
    // that integer, anything else as the nearest double.
    bool number(double *value)
    {
        const char *start = m_p;
        take('-');
        if (take('0')) {
            // no leading zeros
        } else if (isDigit(peek())) {
            while (isDigit(peek()))
                ++m_p;
        } else {
            return false;
        }
        bool whole = true;
        if (take('.')) {
            whole = false;
            if (!isDigit(peek()))
                return false;
            while (isDigit(peek()))
                ++m_p;
        }
        if (peek() == 'e' || peek() == 'E') {
            whole = false;
            ++m_p;
            if (!take('+'))
                take('-');
            if (!isDigit(peek()))
                return false;
            while (isDigit(peek()))
                ++m_p;
        }
        if (whole) {
            qint64 integer = 0;
            const auto [end, error] = std::from_chars(start, m_p, integer);
            if (error == std::errc() && end == m_p) {
                *value = double(integer);
                return true;
            }
        }
        const auto [end, error] = std::from_chars(start, m_p, *value);
        return error == std::errc() && end == m_p && std::isfinite(*value);
    }

    // Any value; arrays and objects are checked through and given as their whole text.
    bool value(JsonRow::Value *out, int depth)
    {
        const char *start = m_p;
        switch (peek()) {
        case '"': out->kind = JsonRow::Kind::string; return string(&out->text, &out->escaped);
        case '{':
        case '[': {
            const bool object = peek() == '{';
            out->kind = object ? JsonRow::Kind::object : JsonRow::Kind::array;
            if (!container(object, depth + 1, &out->empty))
                return false;
            out->text = QByteArrayView(start, m_p - start);
            return true;
        }
        case 't':
            out->kind = JsonRow::Kind::boolean;
            out->boolean = true;
            return literal("true");
        case 'f':
            out->kind = JsonRow::Kind::boolean;
            out->boolean = false;
            return literal("false");
        case 'n': out->kind = JsonRow::Kind::null; return literal("null");
        default: out->kind = JsonRow::Kind::number; return number(&out->number);
        }
    }

private:
    template <size_t N>
    bool literal(const char (&word)[N])
    {
        constexpr auto length = qsizetype(N - 1);
        if (m_end - m_p < length || std::memcmp(m_p, word, size_t(length)) != 0)
            return false;
        m_p += length;
        return true;
    }

    bool container(bool object, int depth, bool *empty)
    {
        if (depth > maximumDepth)
            return false;
        ++m_p; // the opening bracket
        skipSpace();
        const char close = object ? '}' : ']';
        *empty = take(close);
        if (*empty)
            return true;
        for (;;) {
            if (object) {
                QByteArrayView key;
                bool escaped = false;
                if (!string(&key, &escaped))
                    return false;
                skipSpace();
                if (!take(':'))
                    return false;
                skipSpace();
            }
            JsonRow::Value element;
            if (!value(&element, depth))
                return false;
            skipSpace();
            if (take(close))
                return true;
            if (!take(','))
                return false;
            skipSpace();
        }
    }

    // An escape, the scanner at its backslash. Escaped surrogates are left to the general parser.
    bool escape()
    {
        ++m_p;
        if (m_p == m_end)
            return false;
        switch (*m_p++) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't': return true;
        case 'u': {
            if (m_end - m_p < 4)
                return false;
            int code = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = hexValue(*m_p++);
                if (digit < 0)
                    return false;
                code = code * 16 + digit;
            }
            return code < 0xd800 || code > 0xdfff;
        }
        default: return false;
        }
    }

    // One well-formed UTF-8 sequence of two to four bytes: no overlong forms, no surrogates,
    // nothing past U+10FFFF.
    bool utf8Sequence()
    {
        const auto lead = static_cast<unsigned char>(*m_p);
        int continuation = 0;
        unsigned char low = 0x80, high = 0xbf; // the range of the first continuation byte
        if (lead >= 0xc2 && lead <= 0xdf) {
            continuation = 1;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            continuation = 2;
            if (lead == 0xe0)
                low = 0xa0;
            else if (lead == 0xed)
                high = 0x9f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            continuation = 3;
            if (lead == 0xf0)
                low = 0x90;
            else if (lead == 0xf4)
                high = 0x8f;
        } else {
            return false;
        }
        if (m_end - m_p <= continuation)
            return false;
        for (int i = 1; i <= continuation; ++i) {
            const auto c = static_cast<unsigned char>(m_p[i]);
            if (i == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xbf))
                return false;
        }
        m_p += continuation + 1;
        return true;
    }

    const char *m_p;
    const char *m_end;
};

} // namespace

bool JsonRow::parse(QByteArrayView json)
{
    m_members.clear();
    m_next = 0;
    Scanner s(json);
    s.skipSpace();
    if (!s.take('{'))
        return false;
    s.skipSpace();
    if (!s.take('}')) {
        for (;;) {
            Member member;
            bool escaped = false;
            if (!s.string(&member.key, &escaped) || escaped)
                return false;
            s.skipSpace();
            if (!s.take(':'))
                return false;
            s.skipSpace();
            if (!s.value(&member.value, 1))
                return false;
            m_members.append(member);
            s.skipSpace();
            if (s.take('}'))
                break;
            if (!s.take(','))
                return false;
            s.skipSpace();
        }
    }
    s.skipSpace();
    if (!s.atEnd())
        return false;
    // A key given twice is read by the general parser, whose rule picks the value. (Keys differ
    // mostly in length or first letter, looked at before the bytes are compared.)
    const auto same = [](QByteArrayView a, QByteArrayView b) {
        return a.size() == b.size() && (a.isEmpty() || (a.front() == b.front() && a == b));
    };
    for (qsizetype i = 1; i < m_members.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (same(m_members[i].key, m_members[j].key))
                return false;
        }
    }
    return true;
}

const JsonRow::Value *JsonRow::find(QLatin1StringView key) const
{
    const qsizetype count = m_members.size();
    const QByteArrayView wanted(key.data(), key.size());
    for (qsizetype n = 0; n < count; ++n) {
        const qsizetype i = (m_next + n) % count;
        if (m_members[i].key == wanted) {
            m_next = i + 1;
            return &m_members[i].value;
        }
    }
    return nullptr;
}

QVarLengthArray<JsonRow::Value, 8> JsonRow::elements(const Value &array)
{
    // The array was checked whole when its object was read: this pass only finds the elements.
    QVarLengthArray<Value, 8> out;
    if (array.kind != Kind::array || array.empty)
        return out;
    Scanner s(array.text);
    s.take('[');
    for (;;) {
        s.skipSpace();
        Value element;
        if (!s.value(&element, 1))
            return {};
        out.append(element);
        s.skipSpace();
        if (!s.take(','))
            return out;
    }
}

QString JsonRow::string(const Value &value)
{
    if (!value.escaped)
        return QString::fromUtf8(value.text);
    // The scanner has checked every escape: only the decoding is left.
    QString out;
    out.reserve(value.text.size());
    const char *p = value.text.data();
    const char *end = p + value.text.size();
    while (p < end) {
        const char *run = p;
        while (p < end && *p != '\\')
            ++p;
        if (p > run)
            out.append(QString::fromUtf8(run, p - run));
        if (p == end)
            break;
        ++p; // the backslash
        switch (*p++) {
        case 'b': out.append(u'\b'); break;
        case 'f': out.append(u'\f'); break;
        case 'n': out.append(u'\n'); break;
        case 'r': out.append(u'\r'); break;
        case 't': out.append(u'\t'); break;
        case 'u': {
            char16_t code = 0;
            for (int i = 0; i < 4; ++i)
                code = char16_t(code * 16 + hexValue(*p++));
            out.append(QChar(code));
            break;
        }
        default: out.append(QLatin1Char(p[-1])); break; // " \ /
        }
    }
    return out;
}

std::optional<QString> JsonRowReaderBase::sharedText(const JsonRow::Value &v) const
{
    if (v.kind != JsonRow::Kind::string)
        return std::nullopt;
    return m_texts ? m_texts->text(v) : JsonRow::string(v);
}

QString JsonRowTexts::text(const JsonRow::Value &string)
{
    if (string.text.isEmpty() || string.text.size() > longest)
        return JsonRow::string(string);
    // The stored bytes are the key: equal bytes decode to equal texts, escapes or not.
    const auto found = m_texts.constFind(QByteArray::fromRawData(string.text.data(), string.text.size()));
    if (found != m_texts.constEnd())
        return *found;
    QString text = JsonRow::string(string);
    if (m_texts.size() < most)
        m_texts.insert(string.text.toByteArray(), text);
    return text;
}

std::optional<double> JsonRowReaderBase::number(const JsonRow::Value &v)
{
    if (v.kind != JsonRow::Kind::number)
        return std::nullopt;
    return v.number;
}

std::optional<qint64> JsonRowReaderBase::integer(const JsonRow::Value &v)
{
    if (v.kind != JsonRow::Kind::number)
        return std::nullopt;
    return JsonRead::integer(QJsonValue(v.number));
}

std::optional<bool> JsonRowReaderBase::boolean(const JsonRow::Value &v)
{
    if (v.kind != JsonRow::Kind::boolean)
        return std::nullopt;
    return v.boolean;
}

std::optional<QUuid> JsonRowReaderBase::uuid(const JsonRow::Value &v)
{
    if (v.kind != JsonRow::Kind::string)
        return std::nullopt;
    if (v.escaped)
        return JsonValues::parseUuid(JsonRow::string(v));
    // The form JsonValues::parseUuid reads, read from the bytes: 36 characters, dashes after the
    // 8th, 12th, 16th and 20th digit, digits in either case. Text that is not ASCII is not a UUID.
    constexpr qsizetype length = 36;
    if (v.text.size() != length)
        return std::nullopt;
    const auto *text = reinterpret_cast<const unsigned char *>(v.text.data());
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    quint64 halves[2] = {0, 0};
    int digits = 0;
    int invalid = 0;
    for (qsizetype i = 0; i < length; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            continue;
        const qint8 digit = hexDigits[text[i]];
        invalid |= digit;
        halves[digits / 16] = (halves[digits / 16] << 4) | quint64(quint8(digit));
        ++digits;
    }
    if (invalid < 0)
        return std::nullopt;
    const quint64 high = halves[0], low = halves[1];
    return QUuid(uint(high >> 32), ushort(high >> 16), ushort(high), uchar(low >> 56), uchar(low >> 48),
        uchar(low >> 40), uchar(low >> 32), uchar(low >> 24), uchar(low >> 16), uchar(low >> 8), uchar(low));
}

std::optional<QDateTime> JsonRowReaderBase::date(const JsonRow::Value &v)
{
    // The cache form writes dates as numbers; JsonRead decides what a number may be.
    if (v.kind != JsonRow::Kind::number)
        return std::nullopt;
    return JsonRead::date(QJsonValue(v.number), m_coding);
}

std::optional<QByteArray> JsonRowReaderBase::bytes(const JsonRow::Value &v)
{
    if (v.kind != JsonRow::Kind::string)
        return std::nullopt;
    return JsonRead::bytes(QJsonValue(JsonRow::string(v)));
}

QJsonValue JsonRowReaderBase::general(const JsonRow::Value *v) const
{
    if (!v)
        return QJsonValue(QJsonValue::Undefined);
    switch (v->kind) {
    case JsonRow::Kind::null: return QJsonValue(QJsonValue::Null);
    case JsonRow::Kind::boolean: return QJsonValue(v->boolean);
    case JsonRow::Kind::number: return QJsonValue(v->number);
    case JsonRow::Kind::string: return QJsonValue(JsonRow::string(*v));
    case JsonRow::Kind::array:
    case JsonRow::Kind::object: break;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(v->text.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError) {
        m_declined = true;
        return QJsonValue(QJsonValue::Undefined);
    }
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}
