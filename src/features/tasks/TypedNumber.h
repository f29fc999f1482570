#pragma once

#include "model/Formatting.h"

#include <QString>

#include <optional>

// A number typed into a task form: the whole text must be a decimal number written with a point
// (optional sign and exponent, no grouping), with nothing before or after it, and finite. Empty
// text, a blank at either end, a decimal comma, a unit or a currency sign give no number. The
// user's locale plays no part, so a text means the same on every machine.
inline std::optional<double> typedNumber(const QString &text)
{
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    return Formatting::parseNumber(text);
}
