#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The cloud client's error: a refused reply (serverError, usually with the HTTP status as code and
// the reply body as message) or an operation that needed a signed-in user and found none.
//
// Thrown across the asynchronous cloud calls; callers show errorDescription() in an alert or
// collect it into the sync error text.
class SBError : public std::exception {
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
    const QString &message() const { return m_message; }

    // "Server error <code>: <message>" or "Not signed in."
    QString errorDescription() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    SBError(Kind kind, int code, QString message);

    Kind m_kind;
    int m_code;
    QString m_message;
    QByteArray m_what;
};
