#include "ReplyMemory.h"

#include <algorithm>

ReplyMemory::ReplyMemory(qint64 budget, qint64 alwaysWhole)
    : m_budget(std::max<qint64>(0, budget)), m_alwaysWhole(std::max<qint64>(0, alwaysWhole)),
      m_largestWhole(std::max(m_budget / 8, m_alwaysWhole))
{
}

bool ReplyMemory::take(qint64 bytes, bool always)
{
    qint64 held = m_held.load(std::memory_order_relaxed);
    for (;;) {
        if (!always && held + bytes > m_budget)
            return false;
        if (m_held.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed))
            return true;
    }
}

void ReplyMemory::give(qint64 bytes)
{
    if (bytes > 0)
        m_held.fetch_sub(bytes, std::memory_order_relaxed);
}

bool ReplyMemory::Hold::cover(qint64 bytes, qint64 ahead)
{
    if (bytes <= m_bytes)
        return true;
    if (bytes > m_memory->m_largestWhole)
        return false;
    return growTo(std::min(bytes + std::max<qint64>(0, ahead), m_memory->m_largestWhole)) || growTo(bytes);
}

bool ReplyMemory::Hold::growTo(qint64 bytes)
{
    if (!m_memory->take(bytes - m_bytes, bytes <= m_memory->m_alwaysWhole))
        return false;
    m_bytes = bytes;
    return true;
}

void ReplyMemory::Hold::shrinkTo(qint64 bytes)
{
    if (bytes >= m_bytes)
        return;
    m_memory->give(m_bytes - std::max<qint64>(0, bytes));
    m_bytes = std::max<qint64>(0, bytes);
}
