#pragma once

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

// Helpers for the record tests: write a record and look at the JSON it gives.
namespace JsonTest {

template <typename T>
QByteArray encode(const T &record, JsonCoding coding = JsonCoding::cache())
{
    JsonWriter w(coding);
    record.toJSON(w);
    return w.takeData();
}

template <typename T>
QJsonObject encodeObject(const T &record, JsonCoding coding = JsonCoding::cache())
{
    return QJsonDocument::fromJson(encode(record, coding)).object();
}

// The keys of a JSON object text in the order they were written.
QStringList keysInOrder(const QByteArray &objectJson);

// Parses a JSON object literal written in a test.
QJsonObject object(const char *json);

// The object with `key` set to `replacement`, or without `key` when the replacement is undefined:
// the reading tables use an undefined value to mean "key missing".
inline QJsonObject replaced(QJsonObject object, const QString &key, const QJsonValue &replacement)
{
    if (replacement.isUndefined())
        object.remove(key);
    else
        object.insert(key, replacement);
    return object;
}

template <typename T>
Result<T> decode(const QJsonObject &object, JsonCoding coding = JsonCoding::cache())
{
    return T::fromJSON(QJsonValue(object), coding);
}

template <typename T>
Result<T> roundTrip(const T &record, JsonCoding coding = JsonCoding::cache())
{
    return T::fromJSON(QJsonValue(encodeObject(record, coding)), coding);
}

// A table of the two JSON forms: the cache form and the cloud form, in a column "coding".
inline void addCodingRows()
{
    QTest::addColumn<JsonCoding>("coding");
    QTest::newRow("cache") << JsonCoding::cache();
    QTest::newRow("cloud") << JsonCoding::cloud();
}

// `record` reads back from its JSON in `coding` as it was, or the test fails with the reader's message.
template <typename T>
void checkRoundTrip(const T &record, JsonCoding coding)
{
    const Result<T> read = roundTrip(record, coding);
    QVERIFY2(read.ok(), qPrintable(read.ok() ? QString() : read.error().message()));
    QCOMPARE(read.value(), record);
}

} // namespace JsonTest
