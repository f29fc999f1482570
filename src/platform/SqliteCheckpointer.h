#pragma once

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class QSqlDatabase;
struct sqlite3;

// The SQLite connection under a Qt SQL connection; null when the driver is not Qt's SQLite driver.
sqlite3 *sqliteHandle(const QSqlDatabase &db);

// Runs the write-ahead log's checkpoints of one SQLite file on a thread of its own, over a
// connection of its own. A checkpoint copies the log into the database file and waits for the
// disk, tens of milliseconds after a large write; run inside a commit, as SQLite does by default,
// it froze the window that wrote. Commits now only append to the log and wait for that alone. A
// checkpoint that cannot run leaves the log longer and loses nothing: every committed write is in
// the log, and the last connection to close checkpoints it.
class SqliteCheckpointer {
public:
    // Takes over the checkpoints of the connection `writing` (to the file at `path`); null when the
    // second connection cannot be opened: `writing` then keeps checkpointing itself. `file` names
    // the file in warnings.
    static std::unique_ptr<SqliteCheckpointer> start(sqlite3 *writing, const QString &path, const QString &file);

    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer &) = delete;
    SqliteCheckpointer &operator=(const SqliteCheckpointer &) = delete;

    // Returns once every checkpoint asked for so far has run.
    void wait();

private:
    // SQLite's default: a checkpoint once the log holds a thousand pages.
    static constexpr int pagesPerCheckpoint = 1000;

    SqliteCheckpointer(sqlite3 *writing, sqlite3 *own, QString file);
    // Called by the writing connection after each commit, on the writing thread.
    static int committed(void *context, sqlite3 *, const char *, int pagesInLog);
    void run();

    sqlite3 *m_writing;
    sqlite3 *m_own;
    QString m_file;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    bool m_requested = false;
    bool m_running = false;
    bool m_stopping = false;
};
