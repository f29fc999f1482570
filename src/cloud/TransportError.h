#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A request that got no HTTP reply: no connection, host not found, time-out, lost connection.
// Reaches callers unchanged (never wrapped in SBError); only time-outs and lost connections are
// worth repeating.
class TransportError : public std::exception {
public:
    enum class Kind { timedOut, connectionLost, other };

    TransportError(Kind kind, QString description, int networkError = 0)
        : m_kind(kind), m_description(std::move(description)), m_networkError(networkError),
          m_what(m_description.toUtf8())
    {
    }

    Kind kind() const { return m_kind; }
    bool isRetryable() const { return m_kind == Kind::timedOut || m_kind == Kind::connectionLost; }
    // The human-readable description of the failure.
    const QString &description() const { return m_description; }
    // The transport's own code (QNetworkReply::NetworkError for the network transport).
    int networkError() const { return m_networkError; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_description;
    int m_networkError;
    QByteArray m_what;
};
