#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

// Fixed-window counter per key (an e-mail, a client address). Memory stays bounded: windows that
// have ended are dropped whenever the table grows large. Safe to use from several threads.
class RateLimiter {
public:
    explicit RateLimiter(qint64 windowSeconds) : m_window(windowSeconds) { }
    // Counts one attempt; false when the key already used `limit` attempts in this window.
    bool allow(const QString &key, int limit, qint64 nowSeconds);

private:
    struct Window {
        qint64 start = 0;
        int count = 0;
    };
    qint64 m_window;
    QHash<QString, Window> m_windows;
    QMutex m_mutex;
};
