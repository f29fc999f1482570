#include "RowsJson.h"

#include "CloudDatabase.h"
#include "ColumnValues.h"
#include "Values.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Whether the driver binds `value` as NULL: a null variant, or a null string, bytes or instant.
bool bindsNull(const QVariant &value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime *>(value.constData())->isNull();
    default: return false;
    }
}

int bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

int bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (bindsNull(value))
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool: return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::Double: return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::QDateTime: return bindText(statement, index, value.toDateTime().toString(Qt::ISODateWithMs));
    default: return bindText(statement, index, value.toString());
    }
}

QByteArrayView textOf(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QByteArrayView(text, sqlite3_column_bytes(statement, column));
}

// The value as the driver reads it: whole numbers as qlonglong, others as double, text as a string.
QVariant storedValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    default: return QVariant(QString::fromUtf8(textOf(statement, column)));
    }
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

RowsStatement::RowsStatement(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    sqlite3 *connection = CloudDatabase::handleOf(db);
    if (!connection) {
        m_error = QStringLiteral("the database connection is not open");
        return;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK
        || !m_statement) {
        m_error = QString::fromUtf8(sqlite3_errmsg(connection));
        return;
    }
    if (sqlite3_bind_parameter_count(m_statement) != binds.size()) {
        m_error = QStringLiteral("Parameter count mismatch");
        return;
    }
    for (int i = 0; i < binds.size(); ++i)
        if (bind(m_statement, i + 1, binds.at(i)) != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(connection));
            return;
        }
}

RowsStatement::~RowsStatement()
{
    sqlite3_finalize(m_statement);
}

bool RowsStatement::next()
{
    if (!m_error.isEmpty() || m_done || !m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    m_done = true;
    if (result != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
    return false;
}

RowsJson::RowsJson(const QList<const Column *> &columns) : m_columns(columns)
{
    for (int i = 0; i < columns.size(); ++i)
        m_names << (i ? QByteArray(",\"") : QByteArray("\"")) + columns[i]->name + "\":";
}

void RowsJson::appendObject(QByteArray &out, QSqlQuery &query, int first) const
{
    out.append('{');
    for (int i = 0; i < m_columns.size(); ++i) {
        out.append(m_names[i]);
        ColumnValues::appendJson(out, *m_columns[i], query.value(first + i));
    }
    out.append('}');
}

namespace {

// Writes to the end of a byte array through a pointer, making room ahead in steps: a row is many
// small pieces, and appending them one by one costs more than writing them.
class ArrayEnd {
public:
    explicit ArrayEnd(QByteArray &out) : m_out(out), m_end(out.size()), m_data(out.data()) { }
    ~ArrayEnd() { m_out.resize(m_end); }
    ArrayEnd(const ArrayEnd &) = delete;
    ArrayEnd &operator=(const ArrayEnd &) = delete;

    // Where `bytes` more may be written; wrote() says how far they went.
    char *room(qsizetype bytes)
    {
        if (m_end + bytes > m_out.size()) {
            m_out.resize(m_end + std::max<qsizetype>(bytes, 4096));
            m_data = m_out.data();
        }
        return m_data + m_end;
    }
    void wrote(const char *end) { m_end = end - m_data; }
    void put(QByteArrayView bytes)
    {
        char *to = room(bytes.size());
        std::memcpy(to, bytes.data(), size_t(bytes.size()));
        m_end += bytes.size();
    }
    void putString(QByteArrayView utf8)
    {
        const qsizetype size = ColumnValues::jsonStringSize(utf8);
        wrote(ColumnValues::writeJsonString(room(size), utf8, size));
    }
    // The array as written so far, for a value appended to it the usual way; then appended().
    QByteArray &array()
    {
        m_out.resize(m_end);
        return m_out;
    }
    void appended()
    {
        m_end = m_out.size();
        m_data = m_out.data();
    }

private:
    QByteArray &m_out;
    qsizetype m_end;
    char *m_data;
};

} // namespace

void RowsJson::appendObject(QByteArray &out, const RowsStatement &statement) const
{
    sqlite3_stmt *row = statement.handle();
    ArrayEnd end(out);
    end.put("{");
    for (int i = 0; i < m_columns.size(); ++i) {
        end.put(m_names[i]);
        const Column &column = *m_columns[i];
        const int type = sqlite3_column_type(row, i);
        if (type == SQLITE_NULL) {
            end.put("null");
            continue;
        }
        // The values each column type stores are written from SQLite's own bytes; anything else
        // goes the driver's way, so the two never differ.
        switch (column.type) {
        case ColumnType::Uuid:
        case ColumnType::Text:
        case ColumnType::Timestamp:
        case ColumnType::JsonText:
            if (type == SQLITE_TEXT) {
                end.putString(textOf(row, i));
                continue;
            }
            break;
        case ColumnType::Stamp:
            if (type == SQLITE_TEXT) {
                const QByteArrayView text = textOf(row, i);
                if (isAscii(text)) {
                    end.putString(QByteArrayView(Values::stampText(text)));
                    continue;
                }
            }
            break;
        case ColumnType::Int:
        case ColumnType::Bool:
            if (type == SQLITE_INTEGER) {
                const qint64 value = sqlite3_column_int64(row, i);
                if (column.type == ColumnType::Int) {
                    char *to = end.room(24);
                    end.wrote(std::to_chars(to, to + 24, value).ptr);
                } else {
                    end.put(value != 0 ? "true" : "false");
                }
                continue;
            }
            break;
        case ColumnType::Num:
        case ColumnType::JsonObject: break;
        }
        ColumnValues::appendJson(end.array(), column, storedValue(row, i));
        end.appended();
    }
    end.put("}");
}
