#include "platform/FreedMemory.h"

#include <QThreadPool>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void giveBackFreedMemory()
{
#if defined(__GLIBC__)
    // Away from the window: trimming a heap that holds a gigabyte free takes half a second.
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
}

void keepLargeBlocksOffTheHeap()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void mergeSmallBlocksWhenFreed()
{
#if defined(__GLIBC__)
    mallopt(M_MXFAST, 0);
#endif
}
