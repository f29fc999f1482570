#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLatin1StringView>
#include <QString>
#include <QUuid>

#include <optional>

// The two JSON forms the records are written in.
//
// cache(): the local cache form. Keys are the field names, dates are a JSON number of seconds since
//          2001-01-01 00:00:00 UTC (fractions kept), UUIDs upper-case canonical text, bytes Base64.
// cloud(): the cloud form used for rows and the JSON texts inside them. camelCase keys become
//          snake_case columns and dates are ISO-8601 text in UTC, whole seconds.
struct JsonCoding {
    enum class Dates { referenceSeconds, iso8601 };
    enum class Keys { asIs, snakeCase };

    Dates dates = Dates::referenceSeconds;
    Keys keys = Keys::asIs;

    static constexpr JsonCoding cache() { return {Dates::referenceSeconds, Keys::asIs}; }
    static constexpr JsonCoding cloud() { return {Dates::iso8601, Keys::snakeCase}; }
    // ISO-8601 dates with the field names kept as keys (the per-vessel yard cache).
    static constexpr JsonCoding isoDates() { return {Dates::iso8601, Keys::asIs}; }

    QString keyName(QLatin1StringView fieldName) const;
};

namespace JsonValues {

// camelCase to snake_case: a capital starts a new word, a run of capitals is one word
// ("vesselID" -> "vessel_id", "photoPathsJson" -> "photo_paths_json", "myURLValue" -> "my_url_value").
QString snakeCase(QLatin1StringView camelCase);

// Seconds since 2001-01-01 00:00:00 UTC, the reference date of the cache form.
double referenceSeconds(const QDateTime &date);
QDateTime fromReferenceSeconds(double seconds);

// Whole-second ISO-8601 in UTC ("2026-12-16T20:11:40Z").
QString iso8601(const QDateTime &date);
// Accepts fractional seconds or none, "Z" or a numeric offset ("+02:00", "+0200"), and a plain
// date-time without a zone (read as UTC). Gives nothing for anything else.
std::optional<QDateTime> parseIso8601(QStringView text);

// Canonical upper-case UUID text; the reader accepts the canonical 36-character form in either case.
QString uuidText(const QUuid &id);
std::optional<QUuid> parseUuid(QStringView text);

} // namespace JsonValues
