/*
 * Parses the yard cache in one pass over its bytes, without building a JSON document first. One
 * Cursor is handed down from read through list and object to the readers of single fields, and
 * each moves it on past what it took. Nothing backtracks: after a false the cursor may stand in
 * the middle of a value and records may be half filled, so every caller passes the false up and
 * read drops the lot. Each record type has a table of its keys, which must stay in step with that
 * record's toJSON.
 */
#include "model/YardCacheReader.h"

#include "model/BlankRecord.h"
#include "model/JsonCoding.h"

#include <charconv>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// A cursor over the JSON text. Every reading function gives false for text it does not take;
// the whole read then gives up.
class Cursor {
public:
    // Only pointers are kept, so the bytes must outlive the cursor and every view taken from it.
    explicit Cursor(QByteArrayView text) : m_at(text.begin()), m_end(text.end()) { }

    bool atEnd()
    {
        skipSpace();
        return m_at == m_end;
    }

    // Where the next value starts (after any white space), or where the last one read ended.
    const char *next()
    {
        // Skipping first keeps the space after a bracket or comma out of the bytes that list
        // records for an element.
        skipSpace();
        return m_at;
    }
    const char *here() const { return m_at; }

    // True and past `c` when it comes next (after any white space); false otherwise.
    bool take(char c)
    {
        // A refusal skips white space but not the character, so the caller can try another one:
        // object tries '}' and then a key, list tries ',' and then ']'.
        skipSpace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    // A key and its colon. Keys of the cache form are plain ASCII names without escapes.
    bool key(QByteArrayView &name) { return plainString(name) && take(':'); }

    // The raw bytes of a string without escapes (for keys, ids, dates and enumeration texts).
    bool plainString(QByteArrayView &bytes)
    {
        if (!take('"'))
            return false;
        const char *start = m_at;
        while (m_at != m_end && *m_at != '"') {
            // With backslashes refused, the first quote met is surely the closing one. The cast
            // matters where char is signed: the UTF-8 byte 0xC3 would be negative there and pass
            // for a control character.
            if (*m_at == '\\' || static_cast<unsigned char>(*m_at) < 0x20)
                return false;
            ++m_at;
        }
        if (m_at == m_end)
            return false;
        // The view leaves out both quotes and points into the JSON text; nothing is copied.
        bytes = QByteArrayView(start, m_at - start);
        ++m_at;
        return true;
    }

    // Scans to the closing quote or the first backslash. Without a backslash the run is converted
    // in one go; otherwise the part already scanned is copied and the rest is decoded behind it.
    bool string(QString &out)
    {
        if (!take('"'))
            return false;
        const char *start = m_at;
        while (m_at != m_end && *m_at != '"' && *m_at != '\\') {
            if (static_cast<unsigned char>(*m_at) < 0x20)
                return false;
            ++m_at;
        }
        if (m_at == m_end)
            return false;
        if (*m_at == '"') { // the common case: no escapes
            out = QString::fromUtf8(start, m_at - start);
            ++m_at;
            return true;
        }
        // Collected as UTF-8 because characters of several bytes are copied one byte at a time
        // here; converting before the end could split one. For a\nb the buffer starts as "a", then
        // gains a line feed and "b".
        QByteArray utf8(start, m_at - start);
        while (m_at != m_end && *m_at != '"') {
            const char c = *m_at++;
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                utf8.append(c);
                continue;
            }
            if (m_at == m_end)
                return false;
            switch (*m_at++) {
            case '"': utf8.append('"'); break;
            case '\\': utf8.append('\\'); break;
            case '/': utf8.append('/'); break;
            case 'b': utf8.append('\b'); break;
            case 'f': utf8.append('\f'); break;
            case 'n': utf8.append('\n'); break;
            case 'r': utf8.append('\r'); break;
            case 't': utf8.append('\t'); break;
            case 'u': {
                if (m_end - m_at < 4)
                    return false;
                char16_t unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const char h = *m_at++;
                    unit <<= 4;
                    if (h >= '0' && h <= '9')
                        unit |= char16_t(h - '0');
                    else if (h >= 'a' && h <= 'f')
                        unit |= char16_t(h - 'a' + 10);
                    else if (h >= 'A' && h <= 'F')
                        unit |= char16_t(h - 'A' + 10);
                    else
                        return false;
                }
                if (QChar::isSurrogate(unit))
                    return false; // pairs are left to the general reader
                utf8.append(QString(QChar(unit)).toUtf8());
                break;
            }
            default:
                return false;
            }
        }
        if (m_at == m_end)
            return false;
        ++m_at;
        out = QString::fromUtf8(utf8);
        return true;
    }

    // A number in JSON's grammar, read to the nearest double.
    bool number(double &out)
    {
        // The grammar is checked by hand before converting, because std::from_chars also takes
        // forms JSON forbids, such as "inf", "nan" or "1.".
        skipSpace();
        const char *start = m_at;
        if (m_at != m_end && *m_at == '-')
            ++m_at;
        if (m_at == m_end)
            return false;
        // A leading zero stands alone. For 012 the number ends after the 0, and the caller then
        // meets 1 where a comma or closing bracket must be, so the text is refused.
        if (*m_at == '0')
            ++m_at;
        else if (!digits())
            return false;
        if (m_at != m_end && *m_at == '.') {
            ++m_at;
            if (!digits())
                return false;
        }
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            ++m_at;
            if (m_at != m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            if (!digits())
                return false;
        }
        // Given just the checked range, the conversion must use all of it. A number out of
        // double's range, such as 1e999, comes back as an error and is refused.
        const auto [end, error] = std::from_chars(start, m_at, out);
        return error == std::errc() && end == m_at;
    }

    bool boolean(bool &out)
    {
        skipSpace();
        // The length is tested first so that memcmp cannot read past the end. A longer word such
        // as "truex" fails at the caller's next take.
        if (m_end - m_at >= 4 && std::memcmp(m_at, "true", 4) == 0) {
            m_at += 4;
            out = true;
            return true;
        }
        if (m_end - m_at >= 5 && std::memcmp(m_at, "false", 5) == 0) {
            m_at += 5;
            out = false;
            return true;
        }
        return false;
    }

private:
    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }
    // Takes a run of digits and is false for an empty one, which is how "-", "1." and "1e" are
    // refused.
    bool digits()
    {
        const char *start = m_at;
        while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
            ++m_at;
        return m_at != start;
    }

    // Moves forward only and never passes m_end; each read of *m_at must come after a check
    // against m_end, since the text need not end in a zero byte.
    const char *m_at;
    const char *m_end;
};

// Reads ids and dates through the same functions as the general reader, from a small buffer.
template <qsizetype Size>
QStringView widen(QByteArrayView bytes, char16_t (&buffer)[Size])
{
    // The result points into the caller's buffer, which must outlive it. Both callers check the
    // size first, so they do not get the empty view.
    if (bytes.size() > Size)
        return {};
    // One byte becomes one UTF-16 unit, which is right for ASCII only; other bytes turn into
    // Latin-1 characters.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        buffer[i] = char16_t(static_cast<unsigned char>(bytes[i]));
    return QStringView(buffer, bytes.size());
}

// Takes just the 36-character form, 32 hex digits and 4 hyphens, which also fits the buffer
// exactly.
bool uuid(Cursor &c, QUuid &out)
{
    QByteArrayView bytes;
    char16_t buffer[36];
    if (!c.plainString(bytes) || bytes.size() != 36)
        return false;
    const std::optional<QUuid> id = JsonValues::parseUuid(widen(bytes, buffer));
    if (!id)
        return false;
    out = *id;
    return true;
}

// The limit of 40 is the size of the buffer; a longer text is left to the general reader.
bool date(Cursor &c, QDateTime &out)
{
    QByteArrayView bytes;
    char16_t buffer[40];
    if (!c.plainString(bytes) || bytes.size() > 40)
        return false;
    std::optional<QDateTime> read = JsonValues::parseIso8601(widen(bytes, buffer));
    if (!read)
        return false;
    out = std::move(*read);
    return true;
}

// Runs only when the key is present, so an absent key leaves the field as the blank record had it.
// A null is refused by the number and date readers passed in here.
template <typename T, typename Read>
bool optional(Cursor &c, std::optional<T> &out, Read read)
{
    T value {};
    if (!read(c, value))
        return false;
    out = std::move(value);
    return true;
}

// An unknown text is refused instead of replaced, so that the general reader picks the default.
template <RawEnum E>
bool enumeration(Cursor &c, E &out)
{
    QByteArrayView bytes;
    if (!c.plainString(bytes))
        return false;
    const std::optional<E> value = fromRawValue<E>(QUtf8StringView(bytes));
    if (!value)
        return false;
    out = *value;
    return true;
}

// A free function, as number below is, so that it can be named as a reader in the field tables and
// passed to list.
bool text(Cursor &c, QString &out)
{
    return c.string(out);
}

bool number(Cursor &c, double &out)
{
    return c.number(out);
}

// Reads one object whose keys are the fields of `Fields` (a table of names and readers). Every
// field without `optional` must be present; no key may come twice or be unknown.
template <typename Record>
struct Field {
    // Serves as the JSON key and must match it byte for byte.
    const char *name;
    bool (*read)(Cursor &, Record &);
    bool optional = false;
};

// Looks each key up in the table and lets that field's reader take the value. Order is free
// because the bits in seen, not positions, record what has come.
template <typename Record, std::size_t Count>
bool object(Cursor &c, Record &record, const Field<Record> (&fields)[Count])
{
    // Each field needs its own bit in the 32-bit seen.
    static_assert(Count <= 32);
    if (!c.take('{'))
        return false;
    quint32 seen = 0;
    if (!c.take('}')) {
        do {
            QByteArrayView name;
            if (!c.key(name))
                return false;
            std::size_t index = 0;
            while (index < Count && name != QByteArrayView(fields[index].name))
                ++index;
            // In the work order table title has index 3: its first appearance sets bit 8, and a
            // second one finds that bit set and is refused.
            if (index == Count || (seen & (1u << index)))
                return false;
            seen |= 1u << index;
            if (!fields[index].read(c, record))
                return false;
        } while (c.take(','));
        if (!c.take('}'))
            return false;
    }
    // An empty object skips the loop above and is refused here, as each table has required fields.
    for (std::size_t i = 0; i < Count; ++i) {
        if (!fields[i].optional && !(seen & (1u << i)))
            return false;
    }
    return true;
}

template <typename Record, typename ReadOne>
bool list(Cursor &c, QList<Record> &out, ReadOne readOne, QList<QByteArrayView> *texts = nullptr)
{
    if (!c.take('['))
        return false;
    out.clear();
    if (c.take(']'))
        return true;
    do {
        Record record = blankRecord<Record>();
        // From the element's first byte to just past its last: here() does not skip space, so the
        // recorded view holds neither surrounding space nor the comma.
        const char *start = c.next();
        if (!readOne(c, record))
            return false;
        if (texts)
            texts->append(QByteArrayView(start, c.here()));
        out.append(std::move(record));
    } while (c.take(','));
    // A trailing comma fails earlier, because readOne then meets ']' instead of a value.
    return c.take(']');
}

bool texts(Cursor &c, QList<QString> &out)
{
    return list(c, out, text);
}

// #name makes the key from the member's name, so a member stored under another key needs its Field
// written out.
#define YARD_FIELD(Record, name, reader) Field<Record> {#name, [](Cursor &c, Record &r) { return reader(c, r.name); }}
// The reader is passed as an argument here, so it must be a plain function: the template
// enumeration could not be deduced.
#define YARD_OPTIONAL(Record, name, reader)                                                                             \
    Field<Record> {#name, [](Cursor &c, Record &r) { return optional(c, r.name, reader); }, true}

bool workOrder(Cursor &c, WorkOrder &o)
{
    static const Field<WorkOrder> fields[] = {
        YARD_FIELD(WorkOrder, id, uuid),
        YARD_FIELD(WorkOrder, vesselID, uuid),
        YARD_FIELD(WorkOrder, yardPeriodID, uuid),
        YARD_FIELD(WorkOrder, title, text),
        YARD_FIELD(WorkOrder, trade, enumeration),
        YARD_FIELD(WorkOrder, contractor, text),
        YARD_FIELD(WorkOrder, description, text),
        YARD_FIELD(WorkOrder, status, enumeration),
        YARD_FIELD(WorkOrder, priority, enumeration),
        YARD_OPTIONAL(WorkOrder, quotedCost, number),
        YARD_OPTIONAL(WorkOrder, actualCost, number),
        YARD_FIELD(WorkOrder, currency, text),
        YARD_OPTIONAL(WorkOrder, startDate, date),
        YARD_OPTIONAL(WorkOrder, completionDate, date),
        YARD_FIELD(WorkOrder, photoPaths, texts),
        YARD_FIELD(WorkOrder, documentPaths, texts),
        YARD_FIELD(WorkOrder, notes, text),
        YARD_FIELD(WorkOrder, updatedAt, date),
    };
    return object(c, o, fields);
}

// isResolved is written out because boolean exists only as a member of Cursor.
bool punchListItem(Cursor &c, PunchListItem &p)
{
    static const Field<PunchListItem> fields[] = {
        YARD_FIELD(PunchListItem, id, uuid),
        YARD_FIELD(PunchListItem, vesselID, uuid),
        YARD_FIELD(PunchListItem, yardPeriodID, uuid),
        YARD_FIELD(PunchListItem, title, text),
        YARD_FIELD(PunchListItem, description, text),
        YARD_FIELD(PunchListItem, assignedTo, text),
        YARD_FIELD(PunchListItem, trade, enumeration),
        YARD_FIELD(PunchListItem, priority, enumeration),
        Field<PunchListItem> {"isResolved", [](Cursor &c, PunchListItem &r) { return c.boolean(r.isResolved); }},
        YARD_OPTIONAL(PunchListItem, resolvedDate, date),
        YARD_FIELD(PunchListItem, resolvedNotes, text),
        YARD_FIELD(PunchListItem, photoPaths, texts),
        YARD_FIELD(PunchListItem, documentPaths, texts),
        YARD_FIELD(PunchListItem, updatedAt, date),
    };
    return object(c, p, fields);
}

// No field is optional, so an entry lacking any of the nine keys refuses the whole cache text.
bool logEntry(Cursor &c, YardLogEntry &e)
{
    static const Field<YardLogEntry> fields[] = {
        YARD_FIELD(YardLogEntry, id, uuid),
        YARD_FIELD(YardLogEntry, vesselID, uuid),
        YARD_FIELD(YardLogEntry, yardPeriodID, uuid),
        YARD_FIELD(YardLogEntry, timestamp, date),
        YARD_FIELD(YardLogEntry, author, text),
        YARD_FIELD(YardLogEntry, category, enumeration),
        YARD_FIELD(YardLogEntry, title, text),
        YARD_FIELD(YardLogEntry, notes, text),
        YARD_FIELD(YardLogEntry, updatedAt, date),
    };
    return object(c, e, fields);
}

// The nested lists are written out because list needs its element reader. One refused item inside
// them refuses the entire text, not just that item.
bool period(Cursor &c, YardPeriod &p)
{
    static const Field<YardPeriod> fields[] = {
        YARD_FIELD(YardPeriod, id, uuid),
        YARD_FIELD(YardPeriod, vesselID, uuid),
        YARD_FIELD(YardPeriod, name, text),
        YARD_FIELD(YardPeriod, yardName, text),
        YARD_FIELD(YardPeriod, location, text),
        YARD_FIELD(YardPeriod, status, enumeration),
        YARD_OPTIONAL(YardPeriod, startDate, date),
        YARD_OPTIONAL(YardPeriod, endDate, date),
        YARD_OPTIONAL(YardPeriod, estimatedCost, number),
        YARD_OPTIONAL(YardPeriod, actualCost, number),
        YARD_FIELD(YardPeriod, currency, text),
        YARD_FIELD(YardPeriod, notes, text),
        YARD_FIELD(YardPeriod, updatedAt, date),
        Field<YardPeriod> {"workOrders", [](Cursor &c, YardPeriod &r) { return list(c, r.workOrders, workOrder); }},
        Field<YardPeriod> {"punchList", [](Cursor &c, YardPeriod &r) { return list(c, r.punchList, punchListItem); }},
        Field<YardPeriod> {"logEntries", [](Cursor &c, YardPeriod &r) { return list(c, r.logEntries, logEntry); }},
    };
    return object(c, p, fields);
}

#undef YARD_FIELD
#undef YARD_OPTIONAL

} // namespace

namespace YardCacheReader {

std::optional<QList<YardPeriod>> read(QByteArrayView json, QList<QByteArrayView> *texts)
{
    // Text that is not UTF-8 is refused by the general reader; it decides.
    if (!json.isValidUtf8())
        return std::nullopt;
    Cursor c(json);
    QList<YardPeriod> periods;
    QList<QByteArrayView> read;
    // Anything but white space after the closing bracket is refused too.
    if (!list(c, periods, period, texts ? &read : nullptr) || !c.atEnd())
        return std::nullopt;
    // Handed over only on success, so a refused text leaves the caller's list untouched.
    if (texts)
        *texts = std::move(read);
    return periods;
}

} // namespace YardCacheReader
