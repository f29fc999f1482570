#pragma once

#include "FakeTransport.h"

#include "cloud/SBError.h"
#include "cloud/SessionStore.h"
#include "cloud/SupabaseClient.h"
#include "platform/UserDefaults.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QStringList>
#include <QtMessageHandler>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

// Runs a coroutine to its end in a local event loop and keeps its value or its exception.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};
struct VoidOutcome {
    bool finished = false;
    std::exception_ptr error;
};

template <typename T>
Outcome<T> run(QCoro::Task<T> task)
{
    Outcome<T> out;
    auto wrapper = [](QCoro::Task<T> t, Outcome<T> *o) -> QCoro::Task<> {
        try {
            o->value = co_await std::move(t);
        } catch (...) {
            o->error = std::current_exception();
        }
    };
    QCoro::waitFor(wrapper(std::move(task), &out));
    return out;
}

VoidOutcome run(QCoro::Task<> task);

// The error an outcome ended with, when it is of type E.
template <typename E>
std::optional<E> errorOf(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const E &e) {
        return e;
    } catch (...) {
    }
    return std::nullopt;
}

// A JSON Web Token with the given payload (the signature is a placeholder).
QString makeToken(const QJsonObject &payload);
QString tokenFor(const QString &userID, qint64 exp = 4102444800); // 2100-01-01

// Collects the lines of the "sync" category while it lives.
class SyncLines {
public:
    SyncLines();
    ~SyncLines();
    QStringList lines;
    bool contains(const QString &line) const { return lines.contains(line); }
    qsizetype countStartingWith(const QString &prefix) const;
};

// A client on a fake transport, with an in-memory session and defaults; retry waits are recorded.
struct ClientFixture {
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    std::unique_ptr<SessionStore> store = SessionStore::inMemory(defaults.get());
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::unique_ptr<SupabaseClient> client;
    QList<std::chrono::milliseconds> waits;

    ClientFixture();
    void signedIn(const QString &userID = QStringLiteral("user-1"), const QString &refresh = QStringLiteral("rt-1"));
    // The number of "sessionExpired" notifications posted so far (after the event loop ran).
    int sessionExpiredPosts() const { return *m_posts; }

private:
    std::shared_ptr<int> m_posts = std::make_shared<int>(0);
    std::unique_ptr<QObject> m_observer = std::make_unique<QObject>();
};

inline const QString testProjectURL = QStringLiteral("http://cloud.test");
inline const QString testAnonKey = QStringLiteral("anon-key");
