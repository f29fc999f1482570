#pragma once

#include <QAnyStringView>
#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>

// Raw-value enumerations.
//
// Every enumeration of the records is stored by one raw text per case. Each enumeration declares
// one table, in declaration order, by specialising RawEnumTable:
//
//     enum class TaskPriority { low, medium, high };
//     struct TaskPriorityRow { TaskPriority value; const char *raw; const char *label; };
//     template <> struct RawEnumTable<TaskPriority> {
//         static constexpr std::array rows{ TaskPriorityRow{TaskPriority::low, "low", "Low"}, ... };
//     };
//
// Further columns of the row (labels, symbols, colours) are read with enumRow(). Texts are UTF-8.
// The lookup from text is exact: case-sensitive, no trimming, nothing for any other text.
template <typename E>
struct RawEnumTable;

template <typename E>
concept RawEnum = requires
{
    RawEnumTable<E>::rows;
    RawEnumTable<E>::rows[0].value;
    RawEnumTable<E>::rows[0].raw;
};

namespace rawenum_detail {
template <typename E>
constexpr bool rowsInDeclarationOrder()
{
    const auto &rows = RawEnumTable<E>::rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (static_cast<std::size_t>(rows[i].value) != i)
            return false;
    }
    return true;
}
} // namespace rawenum_detail

// The table row of a case (its raw text and any further columns).
template <RawEnum E>
constexpr const auto &enumRow(E value)
{
    static_assert(rawenum_detail::rowsInDeclarationOrder<E>(),
        "RawEnumTable rows must list every case once, in declaration order");
    return RawEnumTable<E>::rows[static_cast<std::size_t>(value)];
}

template <RawEnum E>
QString rawValue(E value)
{
    return QString::fromUtf8(enumRow(value).raw);
}

template <RawEnum E>
std::optional<E> fromRawValue(QAnyStringView text)
{
    for (const auto &row : RawEnumTable<E>::rows) {
        if (QAnyStringView::equal(text, QUtf8StringView(row.raw)))
            return row.value;
    }
    return std::nullopt;
}

// Every case, in declaration order.
template <RawEnum E>
QList<E> allCases()
{
    QList<E> cases;
    cases.reserve(qsizetype(RawEnumTable<E>::rows.size()));
    for (const auto &row : RawEnumTable<E>::rows)
        cases.append(row.value);
    return cases;
}

template <RawEnum E>
constexpr std::size_t caseCount()
{
    return RawEnumTable<E>::rows.size();
}
