/*
 * Builds each line first, then writes and flushes it under one lock, so messages from different
 * threads do not mix.
 */
#include "ServerLog.h"

#include "Values.h"

#include <cstdio>
#include <mutex>

namespace ServerLog {

void write(const QString &message)
{
    static std::mutex mutex;
    const QByteArray line = (Values::nowTimestamp() + u' ' + message + u'\n').toUtf8();
    std::lock_guard lock(mutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace ServerLog
