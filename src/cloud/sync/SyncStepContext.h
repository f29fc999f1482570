#pragma once

#include <QObject>
#include <QString>

#include <exception>

// Thrown inside a step that the run has already given up on (its time-out fired), at the step's
// next resumption: a cut-off step must not apply what it pulls late, nor clear marks.
class SyncCancelled : public std::exception {
public:
    const char *what() const noexcept override { return "sync step cancelled"; }
};

// The state one step shares with the run's race: whether the run gave up on it, and the signal
// that tells the race the step has ended.
class SyncStepContext : public QObject {
    Q_OBJECT
public:
    bool cancelled = false;
    bool done = false;
    std::exception_ptr error;

    // Call after every await of a step.
    void check() const
    {
        if (cancelled)
            throw SyncCancelled();
    }

signals:
    void finished();
};
