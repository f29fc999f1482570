#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The base of every error the cloud client and the sync engine throw. Each one describes itself
// in one text fit for an alert or the sync status, errorDescription(), fixed when it is made;
// what() gives the same text as UTF-8. Code that only wants the text catches this type; code that
// branches on the kind of failure catches the subclass, which keeps its own data (a status, a kind).
class CloudError : public std::exception {
public:
    const QString &errorDescription() const noexcept { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

protected:
    explicit CloudError(QString description) : m_description(std::move(description)), m_what(m_description.toUtf8())
    {
    }

private:
    QString m_description;
    QByteArray m_what;
};
