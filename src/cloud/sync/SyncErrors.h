#pragma once

#include "cloud/CloudError.h"

#include <QStringList>

#include <exception>

// A step that timed out: "<label> timed out after 60s".
class SyncTimeoutError : public CloudError {
public:
    SyncTimeoutError(const QString &label, const QString &after)
        : CloudError(label + QStringLiteral(" timed out after ") + after)
    {
    }
    static constexpr const char *domain = "SyncTimeout";
    static constexpr int code = 1;
};

// A step that did what it could but left records behind: some could not be encoded, uploaded or
// deleted on the server. They keep their marks and go again with the next run. Its description is
// for the log; `shown` says the same to the user, one plain sentence per record.
class SyncStepError : public CloudError {
public:
    explicit SyncStepError(QString description, QStringList shown = {})
        : CloudError(std::move(description)), m_shown(std::move(shown))
    {
    }
    const QStringList &shown() const { return m_shown; }

private:
    QStringList m_shown;
};

// The text of any error a step or the cloud client throws, as the log and the run's error keep it,
// and the name of its type.
QString syncErrorDescription(const std::exception_ptr &error);
QString syncErrorTypeName(const std::exception_ptr &error);
bool isSyncDecodingError(const std::exception_ptr &error);
// True for a storage or REST reply that says the object or row does not exist (status 404).
bool isNotFound(const std::exception_ptr &error);
// True for an error that is the server's answer (a status of 400 or more), not a missing reply.
bool isServerRefusal(const std::exception_ptr &error);
// True for a refusal of what was sent (a status from 400 to 499), not of the caller or the moment:
// not 401 (the session), 408 or 429 (try later).
bool isRowRefusal(const std::exception_ptr &error);
