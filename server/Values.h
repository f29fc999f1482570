#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

// Canonical forms of the values the server stores: UUIDs in lower case, timestamps as whole-second
// UTC ISO-8601 texts ("2025-03-14T04:12:00Z"). Stored texts of one form sort and compare correctly
// as plain strings, which the filters rely on.
namespace Values {

// The lower-case 8-4-4-4-12 form, or nothing when `text` is not a UUID.
std::optional<QString> canonicalUuid(QStringView text);
QString newUuid();

// Accepts "Z", numeric offsets ("+02:00", "+0200", "+02"), fractions and a date alone; a time
// without zone is taken as UTC. Fractions are truncated. An instant whose UTC year falls outside
// 1–9999 is refused: its text would not read back as the same instant.
std::optional<QDateTime> parseTimestamp(QStringView text);
// `outOfRange` tells a well-formed text whose instant lies outside those years from a malformed one;
// `cutFraction` whether a fraction other than zero was cut (the instant lies inside the second).
std::optional<QString> canonicalTimestamp(QStringView text, bool *outOfRange = nullptr, bool *cutFraction = nullptr);
QString formatTimestamp(const QDateTime &moment);
QString nowTimestamp();

// Text a database column can hold as sent: no lone surrogate (a JSON "\ud800" escape) and no NUL.
bool isStorableText(QStringView text);
// The same for every string and member name inside a JSON value.
bool isStorableJson(const QJsonValue &value);

} // namespace Values
