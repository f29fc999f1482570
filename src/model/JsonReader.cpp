/*
 * Turns JSON values into typed fields under two policies. Both readers look a key up through
 * find() and convert it with the same JsonRead functions, which give nothing on a mismatch.
 * StrictReader records the first mismatch as its error and goes on with placeholder values, so its
 * results count only once failed() has been asked. LenientReader puts the caller's default in
 * place of a mismatch and keeps no trace of it. parseJSON comes before either of them and turns
 * raw bytes into the value they read.
 */
#include "model/JsonReader.h"

#include "model/SharedTexts.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

JsonObjectReader::JsonObjectReader(const QJsonObject &object, JsonCoding coding) : m_object(object), m_coding(coding)
{
}

QJsonValue JsonObjectReader::find(QLatin1StringView fieldName) const
{
    // Field names that are already the keys are looked up directly, without building a converted
    // string.
    if (m_coding.keys == JsonCoding::Keys::asIs)
        return m_object.value(fieldName);
    return m_object.value(m_coding.keyName(fieldName));
}

bool JsonObjectReader::has(QLatin1StringView fieldName) const
{
    // A null counts as absent here, while find() still tells null from undefined.
    const QJsonValue v = find(fieldName);
    return !v.isUndefined() && !v.isNull();
}

namespace JsonRead {

std::optional<QString> text(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    // When a SharedTexts is current, the text passes through its share(). UUIDs, dates and bytes
    // are read from the string directly and do not.
    if (SharedTexts *shared = SharedTexts::current())
        return shared->share(v.toString());
    return v.toString();
}

std::optional<double> number(const QJsonValue &v)
{
    // There is no conversion from text: "12" in quotes is not a number.
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

std::optional<qint64> integer(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // Only numbers that are whole and fit; 3.5 is not an integer.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9007199254740992.0)
        return std::nullopt;
    // The tests above make this cast exact: the value is whole and at most 2^53 in size, far
    // inside qint64. So 3.0 gives 3.
    return static_cast<qint64>(d);
}

std::optional<bool> boolean(const QJsonValue &v)
{
    // Neither 0 and 1 nor the text "true" is taken as a Boolean.
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

std::optional<QUuid> uuid(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    return JsonValues::parseUuid(v.toString());
}

std::optional<QDateTime> date(const QJsonValue &v, const JsonCoding &coding)
{
    // The coding alone decides the accepted type: a number is refused in an ISO-8601 form and a
    // text in the seconds form, with no attempt at the other reading.
    if (coding.dates == JsonCoding::Dates::iso8601) {
        if (!v.isString())
            return std::nullopt;
        return JsonValues::parseIso8601(v.toString());
    }
    // Beyond a few million years a number is damage, not a date (and would overflow the
    // millisecond count).
    constexpr double plausibleSeconds = 1e14;
    // Written as a negated <= so that NaN is refused as well. At the limit, 1e14 seconds are 1e17
    // milliseconds, which still fits a qint64.
    if (!v.isDouble() || !(std::fabs(v.toDouble()) <= plausibleSeconds))
        return std::nullopt;
    return JsonValues::fromReferenceSeconds(v.toDouble());
}

std::optional<QByteArray> bytes(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    // With this option a character outside the alphabet fails the whole text instead of being
    // skipped. toLatin1() turns characters it cannot hold into '?', which is refused in the same
    // way.
    auto decoded = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace JsonRead

DecodingError notAnObjectError()
{
    // The first part is empty because the fault lies in the value itself and not under one of its
    // keys.
    return DecodingError {QString(), QStringLiteral("expected an object")};
}

StrictReader StrictReader::of(const QJsonValue &value, JsonCoding coding)
{
    // toObject() gives an empty object for any other type. The error is set before a key is read,
    // so the "missing" failures that follow cannot replace it.
    StrictReader reader(value.toObject(), coding);
    if (!value.isObject())
        reader.m_error = notAnObjectError();
    return reader;
}

void StrictReader::fail(QLatin1StringView key, const QString &reason)
{
    // Later failures are dropped, since they may only follow from the first. The key is stored as
    // the JSON spells it, "vessel_id" for vesselID in the cloud form.
    if (!m_error)
        m_error = DecodingError {m_coding.keyName(key), reason};
}

QJsonValue StrictReader::required(QLatin1StringView key)
{
    // The value is returned even after a failure is recorded; callers test it with failedAt()
    // before converting.
    const QJsonValue v = find(key);
    if (v.isUndefined())
        fail(key, QStringLiteral("missing"));
    else if (v.isNull())
        fail(key, QStringLiteral("null where a value is required"));
    return v;
}

// Defined here and not in the header, so only code in this file can use it. The T {} it returns on
// failure is a placeholder that means nothing without failed().
template <typename T, typename Convert>
T StrictReader::requiredValue(QLatin1StringView key, Convert convert, const char *typeName)
{
    const QJsonValue v = required(key);
    // required() has already recorded the reason, so nothing is added here.
    if (failedAt(v))
        return T {};
    if (std::optional<T> converted = convert(v))
        return *converted;
    fail(key, QStringLiteral("expected %1").arg(QLatin1StringView(typeName)));
    return T {};
}

template <typename T, typename Convert>
std::optional<T> StrictReader::optionalValue(QLatin1StringView key, Convert convert, const char *typeName)
{
    const QJsonValue v = find(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    // Nothing is returned both for an absent value and for a wrong one; only the second records a
    // failure, so failed() tells them apart.
    if (std::optional<T> converted = convert(v))
        return converted;
    fail(key, QStringLiteral("expected %1").arg(QLatin1StringView(typeName)));
    return std::nullopt;
}

namespace {
auto dateIn(const JsonCoding &coding)
{
    // Fits the two-argument JsonRead::date to the one-argument converters. The coding is captured
    // by value, so the function does not depend on the reader's lifetime.
    return [coding](const QJsonValue &v) { return JsonRead::date(v, coding); };
}
const char *dateTypeName(const JsonCoding &coding)
{
    return coding.dates == JsonCoding::Dates::iso8601 ? "an ISO-8601 date" : "a date in seconds";
}
} // namespace

QString StrictReader::text(QLatin1StringView key)
{
    return requiredValue<QString>(key, JsonRead::text, "a text");
}
double StrictReader::number(QLatin1StringView key)
{
    return requiredValue<double>(key, JsonRead::number, "a number");
}
qint64 StrictReader::integer(QLatin1StringView key)
{
    return requiredValue<qint64>(key, JsonRead::integer, "an integer");
}
bool StrictReader::boolean(QLatin1StringView key)
{
    // A failure reads as false, which looks like a stored false until failed() is asked.
    return requiredValue<bool>(key, JsonRead::boolean, "a Boolean");
}
QUuid StrictReader::uuid(QLatin1StringView key)
{
    // A failure gives the null UUID, which must not be used as an identity.
    return requiredValue<QUuid>(key, JsonRead::uuid, "a UUID");
}
QDateTime StrictReader::date(QLatin1StringView key)
{
    return requiredValue<QDateTime>(key, dateIn(m_coding), dateTypeName(m_coding));
}
QByteArray StrictReader::bytes(QLatin1StringView key)
{
    return requiredValue<QByteArray>(key, JsonRead::bytes, "Base64 bytes");
}

std::optional<QString> StrictReader::optionalText(QLatin1StringView key)
{
    return optionalValue<QString>(key, JsonRead::text, "a text");
}
std::optional<double> StrictReader::optionalNumber(QLatin1StringView key)
{
    return optionalValue<double>(key, JsonRead::number, "a number");
}
std::optional<qint64> StrictReader::optionalInteger(QLatin1StringView key)
{
    return optionalValue<qint64>(key, JsonRead::integer, "an integer");
}
std::optional<bool> StrictReader::optionalBoolean(QLatin1StringView key)
{
    return optionalValue<bool>(key, JsonRead::boolean, "a Boolean");
}
std::optional<QUuid> StrictReader::optionalUuid(QLatin1StringView key)
{
    return optionalValue<QUuid>(key, JsonRead::uuid, "a UUID");
}
std::optional<QDateTime> StrictReader::optionalDate(QLatin1StringView key)
{
    return optionalValue<QDateTime>(key, dateIn(m_coding), dateTypeName(m_coding));
}
std::optional<QByteArray> StrictReader::optionalBytes(QLatin1StringView key)
{
    return optionalValue<QByteArray>(key, JsonRead::bytes, "Base64 bytes");
}

QString LenientReader::text(QLatin1StringView key, const QString &fallback) const
{
    // find() gives undefined for a missing key and no conversion accepts that, so missing, null
    // and wrong type all reach the fallback without a test of their own.
    return JsonRead::text(find(key)).value_or(fallback);
}
double LenientReader::number(QLatin1StringView key, double fallback) const
{
    return JsonRead::number(find(key)).value_or(fallback);
}
qint64 LenientReader::integer(QLatin1StringView key, qint64 fallback) const
{
    // A number with a fraction takes the fallback too; it is not rounded.
    return JsonRead::integer(find(key)).value_or(fallback);
}
bool LenientReader::boolean(QLatin1StringView key, bool fallback) const
{
    return JsonRead::boolean(find(key)).value_or(fallback);
}
QUuid LenientReader::uuid(QLatin1StringView key, const QUuid &fallback) const
{
    return JsonRead::uuid(find(key)).value_or(fallback);
}
QUuid LenientReader::uuidOrNew(QLatin1StringView key) const
{
    if (auto id = JsonRead::uuid(find(key)))
        return *id;
    // Made only when needed and different on each call, so reading the same damaged record twice
    // gives two identities.
    return QUuid::createUuid();
}
QDateTime LenientReader::date(QLatin1StringView key, const QDateTime &fallback) const
{
    return JsonRead::date(find(key), m_coding).value_or(fallback);
}
QByteArray LenientReader::bytes(QLatin1StringView key, const QByteArray &fallback) const
{
    return JsonRead::bytes(find(key)).value_or(fallback);
}
std::optional<QString> LenientReader::optionalText(QLatin1StringView key) const
{
    // Unlike the strict form, a damaged value looks the same as a missing one here.
    return JsonRead::text(find(key));
}
std::optional<double> LenientReader::optionalNumber(QLatin1StringView key) const
{
    return JsonRead::number(find(key));
}
std::optional<qint64> LenientReader::optionalInteger(QLatin1StringView key) const
{
    return JsonRead::integer(find(key));
}
std::optional<bool> LenientReader::optionalBoolean(QLatin1StringView key) const
{
    // Together with has() this shows a value that is present but not a Boolean: has() is true and
    // this gives nothing.
    return JsonRead::boolean(find(key));
}
std::optional<QUuid> LenientReader::optionalUuid(QLatin1StringView key) const
{
    return JsonRead::uuid(find(key));
}
std::optional<QDateTime> LenientReader::optionalDate(QLatin1StringView key) const
{
    return JsonRead::date(find(key), m_coding);
}
std::optional<QByteArray> LenientReader::optionalBytes(QLatin1StringView key) const
{
    return JsonRead::bytes(find(key));
}

Result<QJsonValue> parseJSON(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // Tested before the document is used, because a failed parse leaves an empty document that
    // would otherwise pass below as an empty object.
    if (error.error != QJsonParseError::NoError)
        return DecodingError {
            QString(), QStringLiteral("not valid JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset)};
    if (doc.isArray())
        return QJsonValue(doc.array());
    // Whether an array or an object was wanted is left to the caller: decodeJSONArray and
    // StrictReader::of each check the type.
    return QJsonValue(doc.object());
}
