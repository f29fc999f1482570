#pragma once

#include "model/RawEnum.h"

#include <QAnyStringView>
#include <QUtf8StringView>

#include <array>

// The lookup shared by the enumerations with exactly four cases (guest spice level, allergy
// severity, swimming ability, and the yard priorities): the index (0 to 3) of the raw text that
// equals `text` exactly, or 4 when none does. 4 stands for "no case"; callers must not cast it.
inline int fourCaseRawValueIndex(const std::array<const char *, 4> &rawTexts, QAnyStringView text)
{
    for (int i = 0; i < 4; ++i) {
        if (QAnyStringView::equal(text, QUtf8StringView(rawTexts[std::size_t(i)])))
            return i;
    }
    return 4;
}

// The four raw texts of a four-case enumeration, in case order.
template <RawEnum E>
requires(caseCount<E>() == 4) constexpr std::array<const char *, 4> fourCaseRawTexts()
{
    const auto &rows = RawEnumTable<E>::rows;
    return {rows[0].raw, rows[1].raw, rows[2].raw, rows[3].raw};
}
