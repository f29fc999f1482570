#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// Why a value could not be read: the key (or path of keys) that failed and what was wrong with it.
struct DecodingError {
    QString key;
    QString reason;

    QString message() const { return key.isEmpty() ? reason : QStringLiteral("%1: %2").arg(key, reason); }
};

// The outcome of an operation that is expected to fail sometimes: a value or the reason.
template <typename T, typename E = DecodingError>
class Result {
public:
    Result(T value) : m_state(std::move(value)) { }
    Result(E error) : m_state(std::move(error)) { }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<0>(m_state); }
    T &value() & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const T &operator*() const & { return value(); }
    const T *operator->() const { return &value(); }

    const E &error() const { return std::get<1>(m_state); }

    std::optional<T> toOptional() const & { return ok() ? std::optional<T>(value()) : std::nullopt; }

private:
    std::variant<T, E> m_state;
};
