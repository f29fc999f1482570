#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Canonical forms of the values the server stores: UUIDs in lower case, timestamps as whole-second
// UTC ISO-8601 texts ("2025-03-14T04:12:00Z"). Stored texts of one form sort and compare correctly
// as plain strings, which the filters rely on.
namespace Values {

// The lower-case 8-4-4-4-12 form, or nothing when `text` is not a UUID.
std::optional<QString> canonicalUuid(const QString &text);
QString newUuid();

// Accepts "Z", numeric offsets ("+02:00", "+0200", "+02"), fractions and a date alone; a time
// without zone is taken as UTC. Fractions are truncated.
std::optional<QDateTime> parseTimestamp(const QString &text);
std::optional<QString> canonicalTimestamp(const QString &text);
QString formatTimestamp(const QDateTime &moment);
QString nowTimestamp();

} // namespace Values
