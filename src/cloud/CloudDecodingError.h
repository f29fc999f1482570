#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A reply body that does not read as the expected JSON (not JSON at all, the wrong shape, a value
// of the wrong type), or a value that cannot be written as JSON (a NaN number). Passed on to the
// caller like the reader's or writer's own error.
class CloudDecodingError : public std::exception {
public:
    explicit CloudDecodingError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) { }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
