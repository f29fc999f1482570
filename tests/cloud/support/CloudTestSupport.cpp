/*
 * Gives cloud tests awaited coroutines, made-up session tokens, captured log lines and a client
 * whose retries take no real time. The log capture works through two file-wide pointers, so only
 * one SyncLines may be alive at a time. A fixture starts signed out until signedIn() fills its
 * store.
 */
#include "CloudTestSupport.h"

#include "cloud/SyncLog.h"
#include "platform/NotificationCenter.h"

#include <QCoroTimer>
#include <QJsonDocument>

VoidOutcome run(QCoro::Task<> task)
{
    VoidOutcome out;
    // The task and the result pointer are parameters, so the coroutine frame holds them; the
    // pointer stays valid because waitFor() returns only when the wrapper has ended.
    auto wrapper = [](QCoro::Task<> t, VoidOutcome *o) -> QCoro::Task<> {
        try {
            co_await std::move(t);
            o->finished = true;
        } catch (...) {
            o->error = std::current_exception();
        }
    };
    QCoro::waitFor(wrapper(std::move(task), &out));
    return out;
}

QString makeToken(const QJsonObject &payload)
{
    auto piece = [](const QByteArray &bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return piece(R"({"alg":"HS256","typ":"JWT"})") + u'.' + piece(QJsonDocument(payload).toJson(QJsonDocument::Compact))
        + QStringLiteral(".signature");
}

QString tokenFor(const QString &userID, qint64 exp)
{
    return makeToken(QJsonObject {{QStringLiteral("sub"), userID}, {QStringLiteral("exp"), double(exp)}});
}

namespace {
SyncLines *activeLines = nullptr;
QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A message without a category skips the comparison. Matching lines are kept and not passed
    // on, so they do not reach the previous handler.
    if (activeLines && context.category && QByteArrayView(context.category) == "sync")
        activeLines->lines.append(message);
    else if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

SyncLines::SyncLines()
{
    activeLines = this;
    previousHandler = qInstallMessageHandler(collect);
}

SyncLines::~SyncLines()
{
    // The handler goes back first, so collect() is no longer installed when the pointer is
    // cleared.
    qInstallMessageHandler(previousHandler);
    activeLines = nullptr;
}

qsizetype SyncLines::countStartingWith(const QString &prefix) const
{
    qsizetype n = 0;
    for (const QString &line : lines)
        n += line.startsWith(prefix) ? 1 : 0;
    return n;
}

ClientFixture::ClientFixture()
{
    client = std::make_unique<SupabaseClient>(CloudConfig {testProjectURL, testAnonKey}, transport, store.get());
    client->setSleeper([this](std::chrono::milliseconds wait) -> QCoro::Task<> {
        // Records the wait the client asked for, then sleeps 0 ms: a 2000 ms backoff is listed as
        // 2000 but costs no such delay.
        waits.append(wait);
        return QCoro::sleepFor(std::chrono::milliseconds(0));
    });
    NotificationCenter::resetShared();
    // The callback holds its own reference to the counter rather than to the fixture.
    auto posts = m_posts;
    NotificationCenter::shared().observe(
        SupabaseClient::sessionExpiredNotification, m_observer.get(), [posts] { ++*posts; });
}

void ClientFixture::signedIn(const QString &userID, const QString &refresh)
{
    store->write(SessionStore::accessTokenKey, tokenFor(userID));
    store->write(SessionStore::refreshTokenKey, refresh);
    store->write(SessionStore::userIDKey, userID);
    store->write(SessionStore::userEmailKey, QStringLiteral("crew@example.com"));
}
