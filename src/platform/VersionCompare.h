#pragma once

#include <QString>

#include <compare>
#include <optional>

// Orders two version texts of the form "1.2.10", "v2.0", "1.3.0-beta.2", "1.3.0+build7".
//
// The release part is a list of numbers compared one by one, a missing number counting as 0 (so
// "1.2" equals "1.2.0"); a pre-release ("-beta.2") comes before its release and its dot-separated
// identifiers compare as numbers when both are numbers, else as text, numbers before text; build
// metadata ("+build7") is ignored. A text that is not such a version gives nothing, so a caller
// never takes a garbled version for a newer one.
std::optional<std::strong_ordering> compareVersions(const QString &a, const QString &b);
