#include "RateLimiter.h"

bool RateLimiter::allow(const QString &key, int limit, qint64 nowSeconds)
{
    QMutexLocker lock(&m_mutex);
    if (m_windows.size() > 10000) {
        for (auto it = m_windows.begin(); it != m_windows.end();)
            it = (nowSeconds - it->start >= m_window) ? m_windows.erase(it) : std::next(it);
    }
    Window &window = m_windows[key];
    if (nowSeconds - window.start >= m_window) {
        window.start = nowSeconds;
        window.count = 0;
    }
    if (window.count >= limit)
        return false;
    ++window.count;
    return true;
}
