#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Everything an operator or a test may set, from the command line or the environment. Nothing
// secret has a built-in value: the administrator key comes from a file or the environment.
struct ServerSettings {
    QString dataDir;
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 54321;
    std::optional<QString> addUserEmail;

    qint64 accessTokenLifetimeSeconds = 3600;
    qint64 refreshReuseWindowSeconds = 10;
    qint64 recoveryLinkLifetimeSeconds = 3600;
    qint64 confirmationLinkLifetimeSeconds = 24 * 3600;

    QString adminEmail; // the application administrator (compared case-insensitively)
    QString adminUserId; // alternatively named by user id
    QString adminKey; // value of x-corvanta-key for /api/admin*; empty = those endpoints refuse

    qint64 maxJsonBytes = 5LL * 1024 * 1024;
    qint64 maxObjectBytes = 50LL * 1024 * 1024;
    bool signupEnabled = true;

    qint64 idleTimeoutSeconds = 30; // a request head, a stalled body or an unread reply
    qint64 bodyGraceSeconds = 10; // a request body's first allowance of time
    qint64 bodyMinRate = 500; // bytes per second a body must keep up after its grace
    // How long ahead a body's bytes may earn it time: one that falls below the minimum rate is cut
    // within this long, however much it sent before.
    qint64 bodyRateWindowSeconds = 60;
    qint64 bodyMaxSeconds = 0; // the longest any request body may take; 0 = no such bound
    // What the bodies of unfinished uploads may hold of the disk, from one user and in all
    // (default: 4 and 20 objects of the largest size; never less than one), and what they must
    // leave free of it.
    std::optional<qint64> maxPendingUploadBytesPerUser;
    std::optional<qint64> maxPendingUploadBytes;
    qint64 diskReserveBytes = 64LL * 1024 * 1024;
    std::optional<qint64> maxConnections; // default: by the open-file limit, at most 512
    qint64 maxConnectionsPerAddress = 64; // from one client address (an IPv6 /64) at once
    qint64 busyTimeoutMs = 10000; // how long a write waits for another one's lock
    // What select replies made at once may hold in memory in all; a reply past an eighth of it,
    // or past what the others leave free, is streamed (ReplyMemory.h).
    qint64 replyMemoryBytes = 32LL * 1024 * 1024;
    // Past this size of the write-ahead log, new reads (streamed selects, and replies made at
    // once) wait a moment for the ones that hold old snapshots, so the log can be emptied; 0 = it
    // is never emptied so.
    qint64 walLimitBytes = 64LL * 1024 * 1024;

    int signInLimitPerEmail = 10; // attempts per window
    int signInLimitPerAddress = 60; // attempts per window
    // Requests that hash a password, waiting or hashing, per address: room for a crew signing in at
    // once behind one router.
    qint64 passwordQueuePerAddress = 32;
    int publicLimitPerAddress = 120; // open endpoints, requests per window
    qint64 rateWindowSeconds = 60;

    // Parses argv (without the program name). On failure returns the message to print.
    static std::optional<QString> parse(const QStringList &arguments, ServerSettings &out);
    static QString usage();
};
