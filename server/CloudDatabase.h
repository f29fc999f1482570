#pragma once

#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>

class QSqlQuery;
struct sqlite3;

// The server's one SQLite file (WAL, full sync: a committed request survives a kill). Creates the
// user store, sessions, outbox, object metadata and every REST table of the schema, and adds
// columns the schema gained since the file was made, and brings row stamps kept in whole seconds
// to their microsecond form. Never drops anything.
//
// Each thread works on a connection of its own (SQLite connections are not shared between
// threads): in WAL mode readers on one connection go on while another connection writes, so a
// long write never holds the reads of other requests.
class CloudDatabase {
    struct ReadGate;
    class Checkpointer;

public:
    CloudDatabase();
    ~CloudDatabase();
    // How long a statement waits for another connection's write lock before it fails.
    void setBusyTimeout(int milliseconds);
    // Opens, creates or upgrades the file, on the calling thread's connection.
    bool open(const QString &path, QString *error);
    // The calling thread's connection, opened on first use.
    QSqlDatabase connection() const;
    // Workers open their connection when they start and close it before they end.
    bool openThreadConnection(QString *error) const;
    void closeThreadConnection() const;
    void close();
    // A connection of the calling thread's beside its own, named `name`, for a read that lasts (a
    // select streamed as its reply is sent): it reads only, with a small page cache.
    bool openReadConnection(const QString &name, QString *error) const;
    static void closeConnection(const QString &name);
    // SQLite's own handle of an open connection, or null.
    static sqlite3 *handleOf(const QSqlDatabase &db);

    // Reads made at once (the replies built whole: every request the read workers run) take their
    // snapshots of the database inside a pass, so that emptying the log (truncateLog()) can have
    // none of them under way: meanwhile a new pass waits, `maxReadWait` at most (then the read
    // goes on, and the emptying waits for it or gives up).
    class ReadPass {
    public:
        ~ReadPass();
        ReadPass(const ReadPass &) = delete;
        ReadPass &operator=(const ReadPass &) = delete;

    private:
        friend class CloudDatabase;
        explicit ReadPass(ReadGate &gate) : m_gate(gate) { }
        ReadGate &m_gate;
    };
    static constexpr std::chrono::milliseconds maxReadWait {300};
    [[nodiscard]] ReadPass enterRead() const;

    // The size of the write-ahead log file now, in bytes (0 when there is none).
    qint64 logBytes() const;
    // Copies the whole write-ahead log into the database and empties the file, on the calling
    // thread's connection (outside any write transaction of its own). New reads made at once wait
    // (enterRead()) while it waits up to `waitMs` for those under way to end, then up to `waitMs`
    // for the write under way, and holds off new writes while it copies: it need wait for no
    // snapshot but those of reads made some other way (a streamed select's; the caller sees to
    // those). False when something outlasted its wait and the log stayed as it was.
    bool truncateLog(int waitMs, QString *error) const;

    // Runs a prepared statement; one that did not prepare is not run, so its error stays SQLite's
    // own reason. A failure also becomes the calling thread's last failure: code that tells its
    // caller only whether it worked (the user store, the outbox) runs its statements through here,
    // so the request that ends in a server error still logs what the database said. The failures
    // of write transactions are kept the same way.
    static bool run(QSqlQuery &query);
    // The calling thread's last failure since clearLastFailure(); empty when none.
    static QString lastFailure();
    static void noteFailure(const QString &text);
    // Called before each request, so a failure is never reported against a later request.
    static void clearLastFailure();

private:
    // The file's format version (PRAGMA user_version) from which row stamps have microseconds.
    static constexpr int stampsInMicroseconds = 1;

    bool exec(const QString &sql, QString *error);
    bool upgradeStamps(QString *error);
    bool readLatestStamp(QString *error);
    QString m_path;
    int m_busyTimeoutMs = 10000;
    mutable std::atomic<int> m_serial {0};
    std::unique_ptr<ReadGate> m_reads;
    std::unique_ptr<Checkpointer> m_checkpointer;
};

// A write transaction on the calling thread's connection. It begins IMMEDIATE, so it holds the
// write lock from the start (a deferred one could fail half way when another connection wrote
// first); the write transactions of the process take turns for it, so one waits no longer than
// the one before it runs. Scopes nest: an inner one joins the outer one, and only the outermost commits; an inner
// one left without commit makes the outer one roll back. Leaving without commit rolls back.
class WriteTransaction {
public:
    explicit WriteTransaction(const QSqlDatabase &db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    bool active() const { return m_active; }
    bool commit();
    // The stamp (updated_at) of every row this transaction writes, the outermost one's for an inner
    // one: taken under the write turn the first time it is asked for, and later than the stamp of
    // every transaction before, so rows become visible in the order of their stamps. The clock's
    // time, unless the writes come faster than the clock moves on: then a microsecond past the
    // stamp before.
    QString stamp() const;
    // The SQL error of a failed begin or commit.
    const QString &error() const { return m_error; }

private:
    QSqlDatabase m_db;
    bool m_active = false;
    bool m_outermost = false;
    bool m_hasTurn = false;
    QString m_error;
};
