#pragma once

// Hashing helpers shared by the records' qHash overloads. An absent value and a present one must
// never hash alike by accident, so presence is folded in before the value itself.

#include <QHashFunctions>

#include <optional>

template <typename T>
size_t hashOptional(const std::optional<T> &value, size_t seed)
{
    seed = qHash(value.has_value(), seed);
    return value ? qHash(*value, seed) : seed;
}
