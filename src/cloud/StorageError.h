#pragma once

#include "cloud/CloudError.h"

// The error of the guest-photo storage client; its errorDescription() is what the guest editor
// shows. A code of 0 means the reply was not an HTTP reply.
class StorageError : public CloudError {
public:
    enum class Kind { uploadFailed, downloadFailed, notAuthenticated, badURL };

    static StorageError uploadFailed(int code, QString body)
    {
        return StorageError(Kind::uploadFailed, code, std::move(body));
    }
    static StorageError downloadFailed(int code) { return StorageError(Kind::downloadFailed, code, {}); }
    static StorageError notAuthenticated() { return StorageError(Kind::notAuthenticated, 0, {}); }
    static StorageError badURL() { return StorageError(Kind::badURL, 0, {}); }

    Kind kind() const { return m_kind; }
    int code() const { return m_code; }
    const QString &body() const { return m_body; }

private:
    StorageError(Kind kind, int code, QString body);

    Kind m_kind;
    int m_code;
    QString m_body;
};
