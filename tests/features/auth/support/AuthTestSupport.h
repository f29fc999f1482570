#pragma once

#include "app/support/ShellFixture.h"

#include "FakeTransport.h"

#include "cloud/CloudConfig.h"
#include "cloud/SessionStore.h"
#include "cloud/SupabaseClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <memory>

// The shell fixture with a cloud client on a fake transport whose session lives in the same
// defaults as the store, so a sign-in is seen by the store as in the application.
struct AuthFixture : ShellFixture {
    std::unique_ptr<SessionStore> session = SessionStore::inMemory(defaults.get());
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    SupabaseClient *client = nullptr;

    // The client is also the shared one while the fixture lives, so nothing reaches for the
    // machine's own session (the profile upsert reads the shared client's).
    AuthFixture()
    {
        auto owned = std::make_unique<SupabaseClient>(
            CloudConfig {QStringLiteral("http://cloud.test"), QStringLiteral("anon-key")}, transport, session.get());
        client = owned.get();
        SupabaseClient::setShared(std::move(owned));
    }
    ~AuthFixture() { SupabaseClient::setShared(nullptr); }
};

// Spins the event loop until `done` holds or five seconds pass.
template <typename Predicate>
bool settle(Predicate done, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QTest::qWait(10);
    return done();
}

// A sign-in reply of the authentication service for `userID`.
QByteArray signInReply(const QString &userID, const QString &email);
