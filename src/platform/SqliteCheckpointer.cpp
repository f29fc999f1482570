/*
 * Moves checkpoint work from the writing thread to a worker thread. start() opens a second
 * connection, hooks the writing one and launches run(); from then on committed() only sets a flag
 * and wakes the worker, which does the copying. The three flags are shared between threads and
 * touched only under m_mutex; m_wake signals the worker and m_idle signals wait(). The writing
 * connection must outlive the object, since the destructor still calls SQLite with it.
 */
#include "platform/SqliteCheckpointer.h"

#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace {
Q_LOGGING_CATEGORY(lcCheckpoint, "corvanta.sqlite")
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type name is compared before the cast because another driver's handle would be read as
    // the wrong pointer type.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

std::unique_ptr<SqliteCheckpointer> SqliteCheckpointer::start(
    sqlite3 *writing, const QString &path, const QString &file)
{
    if (!writing)
        return nullptr;
    sqlite3 *own = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK
        || sqlite3_exec(own, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        qCWarning(lcCheckpoint).noquote() << "⚠️ checkpoints of" << file
                                          << "stay with the writing connection:"
                                          << (own ? sqlite3_errmsg(own) : "no connection");
        // SQLite can hand back a connection even when opening it failed, so it is closed here as
        // well; closing null does nothing.
        sqlite3_close(own);
        return nullptr;
    }
    std::unique_ptr<SqliteCheckpointer> checkpointer(new SqliteCheckpointer(writing, own, file));
    // Replaces SQLite's own checkpoint after each commit.
    sqlite3_wal_hook(writing, &SqliteCheckpointer::committed, checkpointer.get());
    checkpointer->m_thread = std::thread([raw = checkpointer.get()] { raw->run(); });
    return checkpointer;
}

SqliteCheckpointer::SqliteCheckpointer(sqlite3 *writing, sqlite3 *own, QString file)
    : m_writing(writing), m_own(own), m_file(std::move(file))
{
}

SqliteCheckpointer::~SqliteCheckpointer()
{
    // The hook goes first, so no later commit can call into an object that is being destroyed. The
    // join must precede the close, because the worker may still be inside a checkpoint on m_own.
    sqlite3_wal_hook(m_writing, nullptr, nullptr);
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
    sqlite3_close(m_own);
}

void SqliteCheckpointer::wait()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_requested && !m_running; });
}

int SqliteCheckpointer::committed(void *context, sqlite3 *, const char *, int pagesInLog)
{
    auto *self = static_cast<SqliteCheckpointer *>(context);
    if (pagesInLog >= pagesPerCheckpoint) {
        {
            std::lock_guard lock(self->m_mutex);
            self->m_requested = true;
        }
        self->m_wake.notify_one();
    }
    // Any other code would make the statement that committed report an error.
    return SQLITE_OK;
}

void SqliteCheckpointer::run()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_requested || m_stopping; });
        if (m_stopping)
            break;
        m_requested = false;
        // Set in the same locked stretch that clears m_requested, so wait() never sees both false
        // while a checkpoint is about to start. A commit during the checkpoint sets m_requested
        // again and causes another round.
        m_running = true;
        lock.unlock();
        // Passive: it copies what no reader still needs and never makes a write wait.
        const int status = sqlite3_wal_checkpoint_v2(m_own, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (status != SQLITE_OK)
            qCWarning(lcCheckpoint).noquote() << "⚠️ checkpoint of" << m_file << ":" << sqlite3_errstr(status);
        lock.lock();
        m_running = false;
        m_idle.notify_all();
    }
    m_running = false;
    m_idle.notify_all();
}
