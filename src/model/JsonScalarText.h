#pragma once

#include <QDateTime>
#include <QUuid>

// The fixed-width texts of the JSON forms, written straight into a caller's buffer. The writer and
// JsonValues share them, so a large cache is encoded without a temporary string per UUID or date.
namespace JsonScalarText {

inline constexpr int uuidLength = 36;
inline constexpr int iso8601Length = 20;

// Canonical upper-case text ("7F1C0C2E-3B7A-4D7E-9A53-2C1F1D7E0A11") in uuidLength bytes.
void writeUuid(const QUuid &id, char *out);

// Whole-second UTC ("2026-12-16T20:11:40Z", fractions of a second cut off) in iso8601Length bytes.
// False, with nothing written, for an invalid date or a year outside 1 to 9999: those take Qt's
// own formatting.
bool writeIso8601(const QDateTime &date, char *out);

} // namespace JsonScalarText
