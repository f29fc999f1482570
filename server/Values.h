#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

// Canonical forms of the values the server stores: UUIDs in lower case, timestamps as whole-second
// UTC ISO-8601 texts ("2025-03-14T04:12:00Z"), and the stamps the server gives rows on every write
// to the microsecond ("2025-03-14T04:12:00.123456Z"), as a hosted database keeps them: many writes
// to one row in a second each move its stamp on without running ahead of the clock. Stored texts of
// one form sort and compare correctly as plain strings, which the filters rely on.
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

// A stamp's stored form; `cutFraction` tells whether digits past the microsecond were cut.
std::optional<QString> canonicalStamp(QStringView text, bool *outOfRange = nullptr, bool *cutFraction = nullptr);
QString formatStamp(const QDateTime &moment);
QString nowStamp();
qint64 nowMicroseconds(); // since 1970
// The stored form of the stamp `microseconds` after 1970, and back (from any form a stamp is read in).
QString stampAt(qint64 microseconds);
std::optional<qint64> stampMicroseconds(QStringView text);
// A stored stamp as rows carry it: whole seconds without a fraction when it falls on one (so the
// stamps of rows written before stamps had a fraction read as they always did), else with all six
// digits. One stored stamp always reads as the same text.
QString stampText(const QString &stored);
// The same for a stamp read as its stored bytes (a stamp is ASCII).
QByteArray stampText(QByteArrayView stored);
// A stored stamp cut to the second, for replies whose readers take whole seconds only.
QString stampInWholeSeconds(const QString &stored);

// Text a database column can hold as sent: no lone surrogate (a JSON "\ud800" escape) and no NUL.
bool isStorableText(QStringView text);
// The same for every string and member name inside a JSON value.
bool isStorableJson(const QJsonValue &value);

} // namespace Values
