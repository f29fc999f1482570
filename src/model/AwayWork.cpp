#include "model/AwayWork.h"

#include <QCoreApplication>

namespace {

void finishAwayWork();

// Work still running when the application ends finishes before it is torn down, as it does on
// Qt's global pool: a read of the local copy or a free must not outlive what it reads or frees.
struct AwayThreads : QThreadPool {
    AwayThreads() { qAddPostRoutine(finishAwayWork); }
};

Q_GLOBAL_STATIC(AwayThreads, awayThreads)

void finishAwayWork()
{
    if (!awayThreads.isDestroyed())
        awayThreads->waitForDone();
}

} // namespace

QThreadPool &AwayWork::pool()
{
    return *awayThreads();
}
