#include "cloud/BackgroundSecretStore.h"
#include "cloud/SessionStore.h"
#include "platform/UserDefaults.h"
#include "platform/support/PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace {

// A store behind that takes as long as the test lets it: each call waits for a permit, and notes
// what it did and on which thread.
class HeldStore final : public SecretStore {
public:
    struct Shared {
        QSemaphore permits;
        QMutex mutex;
        QStringList calls;
        QHash<QString, QString> values;
        bool refuseWrites = false;
        std::atomic<bool> onTheCallersThread {false};
        QThread *caller = nullptr;
    };
    explicit HeldStore(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) { }

    std::optional<QString> read(const QString &key) override
    {
        enter(u"read "_s + key);
        QMutexLocker lock(&m_shared->mutex);
        const auto found = m_shared->values.constFind(key);
        return found == m_shared->values.cend() ? std::nullopt : std::optional(*found);
    }
    bool write(const QString &key, const QString &value) override
    {
        enter(u"write "_s + key + u'=' + value);
        QMutexLocker lock(&m_shared->mutex);
        if (m_shared->refuseWrites)
            return false;
        m_shared->values.insert(key, value);
        return true;
    }
    bool remove(const QString &key) override
    {
        enter(u"remove "_s + key);
        QMutexLocker lock(&m_shared->mutex);
        m_shared->values.remove(key);
        return true;
    }

private:
    void enter(const QString &call)
    {
        if (QThread::currentThread() == m_shared->caller)
            m_shared->onTheCallersThread = true;
        m_shared->permits.acquire();
        QMutexLocker lock(&m_shared->mutex);
        m_shared->calls.append(call);
    }
    std::shared_ptr<Shared> m_shared;
};

// Takes every call and answers none, like a frozen keyring.
class SilentObject final : public QDBusVirtualObject {
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override { return true; }
};

const QString token = u"sb_access_token"_s;
const QString refresh = u"sb_refresh_token"_s;

} // namespace

class TestBackgroundSecretStore : public QObject {
    Q_OBJECT

    PrivateSessionBus m_bus;

    static std::shared_ptr<HeldStore::Shared> held(QHash<QString, QString> values = {})
    {
        auto shared = std::make_shared<HeldStore::Shared>();
        shared->values = std::move(values);
        shared->caller = QThread::currentThread();
        return shared;
    }
    static std::unique_ptr<BackgroundSecretStore> over(const std::shared_ptr<HeldStore::Shared> &shared)
    {
        return std::make_unique<BackgroundSecretStore>(
            [shared] { return std::make_unique<HeldStore>(shared); }, QStringList {token, refresh});
    }

private slots:
    void initTestCase() { m_bus.start(); }

    // The tokens are read ahead as the store opens; from then on reads answer from memory, and
    // nothing runs on the caller's thread.
    void readsAnswerFromMemoryOnceTheTokensAreRead()
    {
        auto shared = held({{token, u"t1"_s}});
        auto store = over(shared);
        QVERIFY(!store->isReady());
        int ready = 0;
        QObject context;
        store->whenReady(&context, [&] { ++ready; });
        QCOMPARE(ready, 0);
        shared->permits.release(2);
        QTRY_COMPARE(ready, 1);
        QVERIFY(store->isReady());
        QCOMPARE(store->read(token), std::optional(u"t1"_s));
        QCOMPARE(store->read(refresh), std::nullopt);
        store->whenReady(&context, [&] { ++ready; }); // ready: at once
        QCOMPARE(ready, 2);
        QCOMPARE(shared->calls, (QStringList {u"read "_s + token, u"read "_s + refresh}));
        QVERIFY(!shared->onTheCallersThread);
    }

    // A write is taken at once, read back at once, and reaches the store behind in order while
    // the caller goes on; finishing the writes waits for them.
    void writesGoBehindTheCaller()
    {
        auto shared = held();
        auto store = over(shared);
        shared->permits.release(2);
        QVERIFY(QTest::qWaitFor([&] { return store->isReady(); }));
        QVERIFY(store->write(token, u"a"_s));
        QVERIFY(store->write(token, u"b"_s));
        QVERIFY(store->remove(refresh));
        QCOMPARE(store->read(token), std::optional(u"b"_s)); // not waiting for the store
        QVERIFY(!store->finishWrites(50));
        shared->permits.release(3);
        QVERIFY(store->finishWrites(5000));
        QCOMPARE(shared->calls.mid(2),
            (QStringList {u"write "_s + token + u"=a"_s, u"write "_s + token + u"=b"_s, u"remove "_s + refresh}));
        QCOMPARE(shared->values.value(token), u"b"_s);
        QVERIFY(!shared->onTheCallersThread);
    }

    // A value written before the store has read the tokens is not undone by what it reads; a
    // write the store refuses is told to its caller, on the caller's thread.
    void aWriteBeforeTheReadStandsAndARefusalIsTold()
    {
        auto shared = held({{token, u"old"_s}});
        shared->refuseWrites = true;
        auto store = over(shared);
        std::optional<bool> written;
        QThread *toldOn = nullptr;
        store->writeThen(token, u"new"_s, [&](bool ok) {
            written = ok;
            toldOn = QThread::currentThread();
        });
        shared->permits.release(3);
        QTRY_VERIFY(written.has_value());
        QCOMPARE(*written, false);
        QCOMPARE(toldOn, QThread::currentThread());
        QCOMPARE(store->read(token), std::optional(u"new"_s));
    }

    // A read never waits for the store behind: before the tokens are known (the application
    // waits for whenReady instead) it finds nothing, and says so; a value written meanwhile is
    // found.
    void anEarlyReadFindsNothing()
    {
        auto shared = held({{token, u"t1"_s}});
        auto store = over(shared);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"sb_access_token read before the store has answered"_s));
        QCOMPARE(store->read(token), std::nullopt);
        store->write(refresh, u"r1"_s);
        QCOMPARE(store->read(refresh), std::optional(u"r1"_s));
        shared->permits.release(3);
        QVERIFY(QTest::qWaitFor([&] { return store->isReady(); }));
        QCOMPARE(store->read(token), std::optional(u"t1"_s));
        QCOMPARE(store->read(refresh), std::optional(u"r1"_s));
        QVERIFY(store->finishWrites(5000));
    }

    // The session store moves a token an earlier version left in the defaults into the secret
    // store, and out of the defaults once the store has it.
    void aLegacyTokenMovesOnceStored()
    {
        auto shared = held();
        std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
        defaults->setString(token, u"legacy"_s);
        SessionStore session(over(shared), defaults.get());
        shared->permits.release(2);
        QVERIFY(QTest::qWaitFor([&] { return session.isReady(); }));
        QCOMPARE(session.accessToken(), std::optional(u"legacy"_s));
        QCOMPARE(defaults->string(token), std::optional(u"legacy"_s)); // until the store has it
        shared->permits.release(1);
        QTRY_COMPARE(defaults->string(token), std::nullopt);
        QCOMPARE(shared->values.value(token), u"legacy"_s);
        QCOMPARE(session.accessToken(), std::optional(u"legacy"_s));
    }

    // The machine's store: the Secret Service when one owns its name on the bus, else the private
    // file; asking and every call happen off the caller's thread, so a Secret Service that never
    // answers holds nothing here.
    void theMachinesStore()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no private session bus");
        QTemporaryDir data;
        const QString file = QDir(data.path()).filePath(u"session-tokens.json"_s);
        {
            QVERIFY(!SecretStore::secretServiceRunning());
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"No Secret Service running"_s));
            std::unique_ptr<SecretStore> store = SecretStore::forThisMachine(data.path(), {token});
            QVERIFY(store->write(token, u"kept-in-the-file"_s));
            QVERIFY(store->finishWrites(5000));
            QFile tokens(file);
            QVERIFY(tokens.open(QIODevice::ReadOnly));
            QVERIFY(tokens.readAll().contains("kept-in-the-file"));
            QVERIFY(QFile::remove(file));
        }
        SilentObject silent;
        QVERIFY(m_bus.peer().registerVirtualObject(u"/"_s, &silent, QDBusConnection::SubPath));
        QVERIFY(m_bus.peer().registerService(u"org.freedesktop.secrets"_s));
        QVERIFY(SecretStore::secretServiceRunning());
        QTest::failOnWarning(QRegularExpression(u"No Secret Service running"_s));
        std::unique_ptr<SecretStore> store = SecretStore::forThisMachine(data.path(), {token});
        QVERIFY(store->write(token, u"for-the-keyring"_s)); // at once, however long the keyring takes
        QCOMPARE(store->read(token), std::optional(u"for-the-keyring"_s));
        QTest::qWait(200);
        QVERIFY(!QFile::exists(file));
        m_bus.peer().unregisterService(u"org.freedesktop.secrets"_s);
        m_bus.peer().unregisterObject(u"/"_s);
        store.release(); // its thread may be waiting for the silent keyring: left to the process's end
    }
};

QTEST_GUILESS_MAIN(TestBackgroundSecretStore)
#include "tst_background_secret_store.moc"
