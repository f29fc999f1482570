#pragma once

// Helpers shared by the row tests: write a row in its cloud form, read it back, and check a row
// against its table of columns.

#include "cloud/rows/RowCoding.h"
#include "model/JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

#include <algorithm>

namespace RowTest {

template <typename Row>
QByteArray encode(const Row &row)
{
    JsonWriter w(JsonCoding::cloud());
    row.toJSON(w);
    return w.takeData();
}

template <typename Row>
QJsonObject encodeObject(const Row &row)
{
    return QJsonDocument::fromJson(encode(row)).object();
}

template <typename Row>
Result<Row> decode(const QJsonObject &object)
{
    return Row::fromJSON(QJsonValue(object), JsonCoding::cloud());
}

// Row -> JSON -> row; fails the test when the JSON does not read back.
template <typename Row>
Row throughJSON(const Row &row)
{
    Result<Row> back = decode<Row>(encodeObject(row));
    if (!back)
        qWarning("row did not read back: %s", qPrintable(back.error().message()));
    return back ? back.value() : Row {};
}

// Reads a row that is expected to decode; warns and gives a default row when it does not, so the
// comparison that follows fails with the decoding message in the log.
template <typename Row>
Row pulled(const QJsonObject &object)
{
    auto row = decode<Row>(object);
    if (!row)
        qWarning("row did not decode: %s", qPrintable(row.error().message()));
    return row ? row.value() : Row {};
}

// Records with id-only equality are compared through their full cache form.
template <typename T>
QByteArray form(const T &record)
{
    return encodeJSON(record).value_or(QByteArray("unwritable"));
}

template <typename Column>
QStringList columnNames()
{
    QStringList names;
    for (const auto &c : RawEnumTable<Column>::rows)
        names.append(QString::fromLatin1(c.raw));
    return names;
}

inline QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// `record` as a pull reads it back when its row's `column` holds `text` instead, as another client
// may have written it.
template <typename Row, typename T>
auto pulledWith(const T &record, const QString &column, const QString &text)
{
    QJsonObject object = encodeObject(toRow(record, QStringLiteral("u"), QStringLiteral("a")).value());
    object.insert(column, text);
    return fromRow(pulled<Row>(object));
}

// A row whose optional fields are all absent: every column is written, the optional ones as null,
// and the object reads back. Each required column missing or null fails the object; each optional
// column missing still reads.
template <typename Row>
void checkColumnTable(const Row &rowWithoutOptionals)
{
    using Column = typename Row::Column;
    const QJsonObject object = encodeObject(rowWithoutOptionals);
    QCOMPARE(sorted(object.keys()), sorted(columnNames<Column>()));
    QVERIFY(decode<Row>(object).ok());
    for (const auto &c : RawEnumTable<Column>::rows) {
        const QString name = QString::fromLatin1(c.raw);
        const bool optional = c.presence == ColumnPresence::optional;
        QCOMPARE(object.value(name).isNull(), optional);
        QJsonObject missing = object;
        missing.remove(name);
        QJsonObject nulled = object;
        nulled.insert(name, QJsonValue::Null);
        if (optional) {
            QVERIFY2(decode<Row>(missing).ok(), qPrintable(name));
        } else {
            QVERIFY2(!decode<Row>(missing).ok(), qPrintable(name));
            QVERIFY2(!decode<Row>(nulled).ok(), qPrintable(name));
        }
    }
}

} // namespace RowTest
