#pragma once

#include "cloud/CloudError.h"

// The cloud client's error: a refused reply (serverError, usually with the HTTP status as code and
// the reply body as message) or an operation that needed a signed-in user and found none.
//
// Thrown across the asynchronous cloud calls; its errorDescription() is "Server error <code>:
// <message>" or "Not signed in.", which callers show in an alert or collect into the sync error
// text.
class SBError : public CloudError {
public:
    enum class Kind { serverError, notAuthenticated };

    static SBError serverError(int code, QString message)
    {
        return SBError(Kind::serverError, code, std::move(message));
    }
    static SBError notAuthenticated() { return SBError(Kind::notAuthenticated, 0, {}); }

    Kind kind() const { return m_kind; }
    bool isServerError() const { return m_kind == Kind::serverError; }
    int code() const { return m_code; }
    // What the server said (the reply body), without the status.
    const QString &message() const { return m_message; }

private:
    SBError(Kind kind, int code, QString message);

    Kind m_kind;
    int m_code;
    QString m_message;
};
