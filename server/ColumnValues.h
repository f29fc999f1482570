#pragma once

#include "HttpExchange.h"
#include "Schema.h"

#include <QJsonValue>
#include <QVariant>

#include <variant>

// Conversion between JSON values, filter operands and stored values of one column. A value that
// does not fit its column is refused here, so nothing that breaks a column's type is ever stored.
// Error bodies name the column and the type, never the offending value.
namespace ColumnValues {

using Converted = std::variant<QVariant, HttpReply>;

// A member of a pushed row. JSON null gives a null QVariant (the caller decides if null is allowed).
Converted fromJson(const Table &table, const Column &column, const QJsonValue &value);
// The operand of a filter (text after "eq." and the like). `matchesNothing` is set for an empty
// operand of a uuid column, which is legal and matches no row. `insideUnit` is set for an instant
// finer than the column stores (a fraction of a second for a timestamp, of a microsecond for a
// stamp): the value is then the whole unit it falls in, and the caller compares with that in mind.
Converted fromOperand(const Column &column, const QString &operand, bool *matchesNothing, bool *insideUnit = nullptr);
// A stored value in its JSON form (null stays null).
QJsonValue toJson(const Column &column, const QVariant &stored);
// The same, appended to `out` as JSON text (rows of a select are written without a document).
void appendJson(QByteArray &out, const Column &column, const QVariant &stored);
void appendJsonString(QByteArray &out, QStringView text);
void appendJsonString(QByteArray &out, QByteArrayView utf8);
// The same written to memory: jsonStringSize() bytes (quotes and escapes included) at `to`; the
// end of what was written is returned. `size` is what jsonStringSize() gave.
qsizetype jsonStringSize(QByteArrayView utf8);
char *writeJsonString(char *to, QByteArrayView utf8, qsizetype size);

HttpReply typeError(ColumnType type);
// A lone surrogate or a NUL in a text: no column stores it as sent.
HttpReply unstorableTextError();
HttpReply notNullError(const Table &table, const Column &column);
// A column name fit to be echoed in an error body (identifier-like, no sign-out markers).
QString safeName(const QString &name);

} // namespace ColumnValues
