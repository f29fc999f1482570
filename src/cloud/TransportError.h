#pragma once

#include "cloud/CloudError.h"

// A request that got no HTTP reply: no connection, host not found, time-out, lost connection.
// Reaches callers unchanged (never wrapped in SBError); only time-outs and lost connections are
// worth repeating. Its errorDescription() is the transport's own human-readable description.
class TransportError : public CloudError {
public:
    enum class Kind { timedOut, connectionLost, other };

    TransportError(Kind kind, QString description, int networkError = 0)
        : CloudError(std::move(description)), m_kind(kind), m_networkError(networkError)
    {
    }

    Kind kind() const { return m_kind; }
    bool isRetryable() const { return m_kind == Kind::timedOut || m_kind == Kind::connectionLost; }
    // The transport's own code (QNetworkReply::NetworkError for the network transport).
    int networkError() const { return m_networkError; }

private:
    Kind m_kind;
    int m_networkError;
};
