/*
 * Converts ids and JSON-valued columns between the forms records use and the texts that rows
 * carry. Ids leave in one spelling and are read back in either case, while the JSON helpers give a
 * complete result or none, so a caller never receives part of a list. The functions keep no state
 * between calls.
 */
#include "cloud/rows/RowCoding.h"

#include <QJsonArray>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace RowCoding {

QString uuidText(const QUuid &id)
{
    return JsonValues::uuidText(id);
}

std::optional<QString> uuidText(const std::optional<QUuid> &id)
{
    if (!id)
        return std::nullopt;
    return JsonValues::uuidText(*id);
}

QUuid uuidOrNew(QStringView text)
{
    // An unreadable text gives a different id on each call, so reading the same broken row twice
    // yields two unequal ids.
    if (const std::optional<QUuid> id = JsonValues::parseUuid(text))
        return *id;
    return QUuid::createUuid();
}

std::optional<QUuid> optionalUuid(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return JsonValues::parseUuid(*text);
}

bool sameId(QStringView a, QStringView b)
{
    // The texts are not parsed, so spellings that differ in more than letter case, such as one
    // with braces, count as different.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString idKey(QStringView text)
{
    return text.toString().toLower();
}

std::optional<QString> nonEmpty(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

Result<QString, RowEncodingError> jsonTextColumn(QLatin1StringView column, const std::optional<QByteArray> &encoded)
{
    if (!encoded)
        return RowEncodingError {QString(column), u"the JSON text cannot be written"_s};
    // Stateless makes a multi-byte sequence cut off at the end an error instead of holding it back
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs when the result is converted to QString, so hasError() can be asked only
    // after this line.
    QString text = decoder.decode(*encoded);
    if (decoder.hasError())
        return RowEncodingError {QString(column), u"the JSON text is not UTF-8"_s};
    return text;
}

QString textArrayText(const QList<QString> &texts)
{
    JsonWriter w(JsonCoding::cache());
    w.beginArray();
    for (const QString &t : texts)
        w.value(t);
    w.endArray();
    return QString::fromUtf8(w.data());
}

std::optional<QList<QString>> textArrayFromText(const QString &text)
{
    Result<QJsonValue> parsed = parseJSON(text.toUtf8());
    if (!parsed || !parsed->isArray())
        return std::nullopt;
    QList<QString> out;
    for (const QJsonValue &element : parsed->toArray()) {
        // ["a",1] gives nothing, whereas [] gives an empty list.
        if (!element.isString())
            return std::nullopt;
        out.append(element.toString());
    }
    return out;
}

} // namespace RowCoding
