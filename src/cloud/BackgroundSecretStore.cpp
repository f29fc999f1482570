/*
 * Puts a slow secret store behind an in-memory copy of its values. Callers read and change
 * m_values under m_mutex, while the store itself is touched by calls queued to m_worker, which run
 * one at a time on m_thread. The constructor queues the opening first, so work posted later finds
 * the store already made, or null if that failed. Results for callers go back through the
 * application's event loop.
 */
#include "cloud/BackgroundSecretStore.h"

#include "cloud/SyncLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {
// Runs `call` on the application's thread, if there is an application.
void onAppThread(std::function<void()> call)
{
    // Without an application object the call is dropped.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
}
} // namespace

BackgroundSecretStore::BackgroundSecretStore(std::function<std::unique_ptr<SecretStore>()> open, QStringList known)
    : m_thread(new QThread), m_worker(new QObject)
{
    m_thread->setObjectName(u"secret store"_s);
    m_worker->moveToThread(m_thread);
    m_thread->start();
    QMetaObject::invokeMethod(
        m_worker,
        [this, open = std::move(open), known = std::move(known)] {
            m_store = open();
            QHash<QString, std::optional<QString>> read;
            // Read into a local table without holding the mutex, so callers are not blocked while
            // the store answers. A key without a value is entered as nullopt, which later reads
            // take as known to be absent.
            for (const QString &key : known)
                read.insert(key, m_store ? m_store->read(key) : std::nullopt);
            QMutexLocker lock(&m_mutex);
            // A value written or removed meanwhile is newer than the one read.
            for (auto it = read.cbegin(); it != read.cend(); ++it) {
                // If write("a", "new") came while the store still gave "old" for "a", m_values
                // already holds "a" and keeps "new".
                if (!m_values.contains(it.key()))
                    m_values.insert(it.key(), it.value());
            }
            m_ready = true;
            // Taken in the same locked section that sets m_ready: a whenReady() call lands either
            // in this list or after it and runs at once, so none is lost.
            auto waiting = std::exchange(m_waiting, {});
            m_changed.wakeAll();
            lock.unlock();
            for (auto &[context, ready] : waiting) {
                // The context is tested when the call runs, not when it is queued, so a callback
                // whose object has been destroyed by then is skipped.
                onAppThread([context, ready] {
                    if (context)
                        ready();
                });
            }
        },
        Qt::QueuedConnection);
}

BackgroundSecretStore::~BackgroundSecretStore()
{
    if (!finishWrites(3000))
        qCWarning(syncLog).noquote() << "⚠️ Secret store: writes still waiting for the store at the end";
    QMetaObject::invokeMethod(
        m_worker, [this] { m_store.reset(); }, Qt::QueuedConnection);
    m_thread->quit();
    if (!m_thread->wait(1000))
        return; // held by the store behind: left to the end of the process
    // The thread has ended here, so its worker object may be deleted from this one.
    delete m_worker;
    delete m_thread;
}

void BackgroundSecretStore::post(std::function<void(SecretStore *store)> work)
{
    // The store pointer is fetched when the work runs, which lets work be posted before the store
    // has been opened.
    QMetaObject::invokeMethod(
        m_worker, [this, work = std::move(work)] { work(m_store.get()); }, Qt::QueuedConnection);
}

bool BackgroundSecretStore::isReady() const
{
    QMutexLocker lock(&m_mutex);
    return m_ready;
}

void BackgroundSecretStore::whenReady(QObject *context, std::function<void()> ready)
{
    QMutexLocker lock(&m_mutex);
    if (!m_ready) {
        m_waiting.append({QPointer<QObject>(context), std::move(ready)});
        return;
    }
    // Released before the call because the mutex is not recursive: a callback that calls read()
    // would otherwise deadlock.
    lock.unlock();
    ready();
}

std::optional<QString> BackgroundSecretStore::read(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    // An entry holding nullopt is an answer too (removed, or absent from the store) and gives no
    // warning.
    if (const auto known = m_values.constFind(key); known != m_values.cend())
        return *known;
    // Never waited for: the store behind may be waiting for a keyring that does not answer.
    if (!std::exchange(m_warned, true)) {
        qCWarning(syncLog).noquote() << (m_ready
                ? u"⚠️ Secret store: %1 is not one of the keys it reads"_s.arg(key)
                : u"⚠️ Secret store: %1 read before the store has answered"_s.arg(key));
    }
    return std::nullopt;
}

// Common path of writes and removals; a `value` of nullopt means removal. Memory changes first,
// then the store, and a store failure is reported to `done` without undoing the change in memory.
void BackgroundSecretStore::changeValue(
    const QString &key, std::optional<QString> value, std::function<void(bool)> done)
{
    {
        QMutexLocker lock(&m_mutex);
        m_values.insert(key, value);
        // Counted before the work is posted, so finishWrites() cannot overlook a change that is
        // still queued.
        ++m_unfinished;
    }
    post([this, key, value = std::move(value), done = std::move(done)](SecretStore *store) {
        // A store that could not be made counts as a failed write.
        const bool written = store && (value ? store->write(key, *value) : store->remove(key));
        {
            QMutexLocker lock(&m_mutex);
            --m_unfinished;
            m_changed.wakeAll();
        }
        if (done)
            onAppThread([done, written] { done(written); });
    });
}

bool BackgroundSecretStore::write(const QString &key, const QString &value)
{
    changeValue(key, value, {});
    // Says that the change was accepted, not that it was stored; writeThen() reports the latter.
    return true;
}

void BackgroundSecretStore::writeThen(const QString &key, const QString &value, std::function<void(bool)> done)
{
    changeValue(key, value, std::move(done));
}

bool BackgroundSecretStore::remove(const QString &key)
{
    changeValue(key, std::nullopt, {});
    return true;
}

bool BackgroundSecretStore::finishWrites(int timeoutMs)
{
    // One deadline covers the whole loop, so several wake-ups do not lengthen the wait.
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (m_unfinished > 0 || !m_ready) {
        // The state is checked once more on a timeout, as the last write may have finished just as
        // the wait ran out.
        if (!m_changed.wait(&m_mutex, deadline))
            return m_unfinished == 0 && m_ready;
    }
    return true;
}
