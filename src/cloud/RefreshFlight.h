#pragma once

#include <QObject>

#include <exception>

// The one token refresh in flight: later callers wait for `finished` and share its outcome.
class RefreshFlight : public QObject {
    Q_OBJECT
public:
    std::exception_ptr error;
    bool done = false;
signals:
    void finished();
};
