#include "CloudDatabase.h"

#include "Schema.h"
#include "Values.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

const char *const fixedTables[] = {
    "CREATE TABLE IF NOT EXISTS auth_users (id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " password_hash TEXT, created_at TEXT NOT NULL, last_sign_in_at TEXT, confirmed_at TEXT,"
    " banned_until TEXT, user_metadata TEXT NOT NULL DEFAULT '{}')",
    "CREATE TABLE IF NOT EXISTS auth_sessions (id TEXT PRIMARY KEY, user_id TEXT NOT NULL,"
    " created_at TEXT NOT NULL, revoked INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS auth_refresh_tokens (token_hash TEXT PRIMARY KEY, session_id TEXT NOT NULL,"
    " user_id TEXT NOT NULL, created_at INTEGER NOT NULL, revoked_at INTEGER)",
    "CREATE INDEX IF NOT EXISTS auth_refresh_tokens_session ON auth_refresh_tokens (session_id)",
    "CREATE TABLE IF NOT EXISTS auth_one_time_tokens (token_hash TEXT PRIMARY KEY, user_id TEXT NOT NULL,"
    " kind TEXT NOT NULL, expires_at INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL,"
    " recipient TEXT NOT NULL, subject TEXT NOT NULL, body TEXT NOT NULL, created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS storage_objects (id TEXT PRIMARY KEY, bucket TEXT NOT NULL, path TEXT NOT NULL,"
    " content_type TEXT NOT NULL, size INTEGER NOT NULL, owner_user_id TEXT NOT NULL, created_at TEXT NOT NULL,"
    " updated_at TEXT NOT NULL, UNIQUE (bucket, path))",
};

// Columns the fixed tables gained after files were first made: (table, column, definition).
const char *const addedColumns[][3] = {
    // A user who signed up may sign in before confirming the e-mail address; claiming an
    // invitation still needs the confirmation.
    {"auth_users", "may_sign_in_unconfirmed", "INTEGER NOT NULL DEFAULT 0"},
};

thread_local QString threadConnection;
thread_local QString threadLastFailure;

// Write transactions of this process take turns here before they ask SQLite for its lock: a
// waiting writer starts the moment the one before it commits, instead of polling SQLite's lock
// in growing sleeps. Writers of other processes still meet SQLite's own lock and busy time-out.
std::timed_mutex writeTurn;
std::atomic<int> writeTurnTimeoutMs {10000};
thread_local int transactionDepth = 0;
thread_local bool transactionDoomed = false;

// The latest stamp given to a write transaction (microseconds since 1970), read and moved only
// while holding the turn, and at least every stamp stored: the next transaction's stamp is later
// than any row a reader can see so far. A transaction's rows become visible when it commits, under
// the turn, so rows become visible in the order of their stamps, and a reader that asks for rows
// stamped after the newest it has seen misses none.
qint64 lastStamp = std::numeric_limits<qint64>::min();
thread_local QString transactionStamp; // of the transaction open on this thread, once asked for

QSet<QString> columnsOf(const QSqlDatabase &db, const QString &quotedTable)
{
    QSet<QString> names;
    QSqlQuery info(db);
    info.exec(u"PRAGMA table_info("_s + quotedTable + u')');
    while (info.next())
        names.insert(info.value(1).toString());
    return names;
}

// How many pages a commit adds to the log before it is copied back into the database: SQLite's
// own default.
constexpr int checkpointFrames = 1000;

} // namespace

// Copies the write-ahead log back into the database on a thread of its own once it is a thousand
// pages long, as SQLite would after each commit past that mark: but the commit does not wait for
// the copy and the sync of the database file, and no writer waits behind it meanwhile. The copy
// takes no lock that a reader or a writer waits for.
class CloudDatabase::Checkpointer {
public:
    explicit Checkpointer(QString path) : m_path(std::move(path)), m_thread([this] { run(); }) { }
    ~Checkpointer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    Checkpointer(const Checkpointer &) = delete;
    Checkpointer &operator=(const Checkpointer &) = delete;

    // Holds the copies off while the caller empties the log itself (one under way ends first):
    // two checkpoints at once would turn one of them away.
    std::unique_lock<std::mutex> hold() { return std::unique_lock(m_copying); }

    // Called by SQLite after each commit of a writing connection, with the log's length in pages.
    static int committed(void *context, sqlite3 *, const char *, int frames)
    {
        auto *self = static_cast<Checkpointer *>(context);
        std::lock_guard lock(self->m_mutex);
        if (frames < self->m_lookedAt)
            self->m_lookedAt = 0; // the log started over
        // Past the mark, every commit that adds to what the last copy saw asks for another: the
        // copies follow the writes closely enough that the log is soon all copied and starts
        // over, as it would with the writers copying it themselves.
        if (!self->m_wanted && frames >= checkpointFrames && frames > self->m_lookedAt) {
            self->m_wanted = true;
            self->m_changed.notify_one();
        }
        return SQLITE_OK;
    }

private:
    void run()
    {
        const QString name = u"corvanta-cloud-checkpoints"_s;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_wanted || m_stop; });
            if (m_stop)
                break;
            lock.unlock();
            int frames = -1;
            {
                const std::lock_guard copying(m_copying);
                QSqlDatabase db = QSqlDatabase::database(name, false);
                if (!db.isValid()) {
                    db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
                    db.setDatabaseName(m_path);
                }
                // The log is synced before its pages are copied, and the database once they are.
                if (db.isOpen() || (db.open() && QSqlQuery(db).exec(u"PRAGMA synchronous=FULL"_s))) {
                    QSqlQuery checkpoint(db);
                    // Its columns: whether it was turned away, the log's pages, the pages copied.
                    if (checkpoint.exec(u"PRAGMA wal_checkpoint(PASSIVE)"_s) && checkpoint.next())
                        frames = checkpoint.value(1).toInt();
                }
            }
            lock.lock();
            m_wanted = false;
            if (frames >= 0)
                m_lookedAt = frames;
        }
        lock.unlock();
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    const QString m_path;
    std::mutex m_copying; // held through each copy
    std::mutex m_mutex; // guards what follows
    std::condition_variable m_changed;
    int m_lookedAt = 0; // the log's length in pages when the last copy ended
    bool m_wanted = false;
    bool m_stop = false;
    std::thread m_thread;
};

sqlite3 *CloudDatabase::handleOf(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

bool CloudDatabase::run(QSqlQuery &query)
{
    // A statement that did not prepare (a missing table, a syntax error) holds SQLite's reason;
    // running it anyway would replace that with the driver's "Parameter count mismatch".
    if (!query.lastError().isValid() && query.exec())
        return true;
    noteFailure(query.lastError().text());
    return false;
}

QString CloudDatabase::lastFailure()
{
    return threadLastFailure;
}

void CloudDatabase::noteFailure(const QString &text)
{
    threadLastFailure = text;
}

void CloudDatabase::clearLastFailure()
{
    threadLastFailure.clear();
}

// The reads made at once under way, and whether new ones wait (the log is being emptied).
struct CloudDatabase::ReadGate {
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0;
    bool closed = false;
};

CloudDatabase::CloudDatabase() : m_reads(std::make_unique<ReadGate>())
{
}

CloudDatabase::~CloudDatabase()
{
    close();
}

void CloudDatabase::close()
{
    m_checkpointer.reset();
    closeThreadConnection();
}

CloudDatabase::ReadPass CloudDatabase::enterRead() const
{
    ReadGate &gate = *m_reads;
    std::unique_lock lock(gate.mutex);
    if (gate.closed)
        gate.changed.wait_for(lock, maxReadWait, [&gate] { return !gate.closed; });
    ++gate.inside;
    return ReadPass(gate);
}

CloudDatabase::ReadPass::~ReadPass()
{
    std::lock_guard lock(m_gate.mutex);
    if (--m_gate.inside == 0 && m_gate.closed)
        m_gate.changed.notify_all();
}

void CloudDatabase::setBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    writeTurnTimeoutMs = milliseconds;
}

bool CloudDatabase::openThreadConnection(QString *error) const
{
    if (!threadConnection.isEmpty())
        return true;
    if (m_path.isEmpty()) {
        if (error)
            *error = u"the database is not open"_s;
        return false;
    }
    const QString name = u"corvanta-cloud-"_s + QString::number(++m_serial);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    db.setDatabaseName(m_path);
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT="_s + QString::number(m_busyTimeoutMs));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return false;
    }
    // Per connection: a commit is on disk before the request that made it is answered.
    QSqlQuery pragma(db);
    if (!pragma.exec(u"PRAGMA synchronous=FULL"_s)) {
        if (error)
            *error = pragma.lastError().text();
        pragma = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return false;
    }
    // Its commits leave copying the log back to the checkpoint thread.
    if (m_checkpointer) {
        if (sqlite3 *handle = handleOf(db))
            sqlite3_wal_hook(handle, &Checkpointer::committed, m_checkpointer.get());
    }
    threadConnection = name;
    return true;
}

bool CloudDatabase::openReadConnection(const QString &name, QString *error) const
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(m_path);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT="_s + QString::number(m_busyTimeoutMs));
        if (db.open()) {
            QSqlQuery pragma(db);
            if (pragma.exec(u"PRAGMA query_only = 1"_s) && pragma.exec(u"PRAGMA cache_size = -512"_s))
                return true;
            if (error)
                *error = pragma.lastError().text();
        } else if (error) {
            *error = db.lastError().text();
        }
    }
    closeConnection(name);
    return false;
}

void CloudDatabase::closeConnection(const QString &name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void CloudDatabase::closeThreadConnection() const
{
    if (threadConnection.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(threadConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(threadConnection);
    threadConnection.clear();
}

qint64 CloudDatabase::logBytes() const
{
    return m_path.isEmpty() ? 0 : QFileInfo(m_path + u"-wal"_s).size();
}

bool CloudDatabase::truncateLog(int waitMs, QString *error) const
{
    const auto wait = std::chrono::milliseconds(waitMs);
    const auto copiesHeld = m_checkpointer ? m_checkpointer->hold() : std::unique_lock<std::mutex>();
    QSqlQuery checkpoint(connection());
    // Most of the log is copied first while the reads and writes go on (up to the oldest snapshot
    // under way): the checkpoint that holds them off has only what was written since to copy.
    checkpoint.exec(u"PRAGMA wal_checkpoint(PASSIVE)"_s);
    checkpoint.finish();

    ReadGate &gate = *m_reads;
    // A checkpoint that restarts the log waits for every reader to leave it, and holds the writers
    // off the while: new reads made at once wait instead, while those under way end, so the
    // checkpoint finds none of them in its way.
    {
        std::unique_lock lock(gate.mutex);
        gate.closed = true;
        if (!gate.changed.wait_for(lock, wait, [&gate] { return gate.inside == 0; })) {
            gate.closed = false;
            gate.changed.notify_all();
            if (error)
                *error = u"reads made at once outlasted the wait"_s;
            return false;
        }
    }
    const auto reopen = qScopeGuard([&gate] {
        std::lock_guard lock(gate.mutex);
        gate.closed = false;
        gate.changed.notify_all();
    });
    // The writers of this process wait for their turn, and start the moment the log is emptied;
    // none of them runs the checkpoint it makes after a commit meanwhile, which would turn this
    // one away.
    std::unique_lock turn(writeTurn, std::defer_lock);
    if (transactionDepth > 0 || !turn.try_lock_for(wait)) {
        if (error)
            *error = u"a write held the database"_s;
        return false;
    }
    // The connection's own busy time-out is a write's; this one waits shorter, for the writers
    // and readers of other processes, and for reads that do not wait for it.
    const bool done = checkpoint.exec(u"PRAGMA busy_timeout = %1"_s.arg(waitMs))
        && checkpoint.exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s) && checkpoint.next();
    // The first column is 1 when the checkpoint could not have the log to itself in time.
    const bool busy = done && checkpoint.value(0).toInt() != 0;
    if (error && !done)
        *error = checkpoint.lastError().text();
    else if (error && busy)
        *error = u"the database stayed busy"_s;
    checkpoint.finish();
    checkpoint.exec(u"PRAGMA busy_timeout = %1"_s.arg(m_busyTimeoutMs));
    return done && !busy;
}

QSqlDatabase CloudDatabase::connection() const
{
    if (threadConnection.isEmpty() && !openThreadConnection(nullptr))
        return QSqlDatabase();
    return QSqlDatabase::database(threadConnection, false);
}

bool CloudDatabase::exec(const QString &sql, QString *error)
{
    QSqlQuery query(connection());
    if (!query.exec(sql)) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    return true;
}

bool CloudDatabase::open(const QString &path, QString *error)
{
    // SQLite takes an empty file for a new database and would fill it with empty tables: a data
    // folder whose database was truncated would start afresh and lose every account silently.
    const QFileInfo file(path);
    if (file.exists() && file.size() == 0) {
        if (error)
            *error = path
                + u" is empty (0 bytes), not a corvanta-cloud database; restore it from a backup, "
                  "or move it away to start with an empty database"_s;
        return false;
    }
    m_path = path;
    m_checkpointer = std::make_unique<Checkpointer>(path);
    if (!openThreadConnection(error))
        return false;
    if (!exec(u"PRAGMA journal_mode=WAL"_s, error)) {
        if (error)
            *error = path + u": "_s + *error;
        return false;
    }
    for (const char *sql : fixedTables)
        if (!exec(QLatin1StringView(sql), error))
            return false;
    for (const auto &[table, column, definition] : addedColumns) {
        if (columnsOf(connection(), QLatin1StringView(table)).contains(QLatin1StringView(column)))
            continue;
        if (!exec(u"ALTER TABLE "_s + QLatin1StringView(table) + u" ADD COLUMN "_s + QLatin1StringView(column) + u' '
                    + QLatin1StringView(definition),
                error))
            return false;
    }

    for (const Table &table : Schema::tables()) {
        QStringList definitions;
        for (const Column &column : table.columns)
            definitions << Schema::quoted(column.name) + u' ' + QLatin1StringView(Schema::sqlType(column.type));
        QStringList key;
        for (const char *name : table.primaryKey)
            key << Schema::quoted(name);
        definitions << u"PRIMARY KEY ("_s + key.join(u", "_s) + u')';
        if (!exec(u"CREATE TABLE IF NOT EXISTS "_s + table.quotedName() + u" ("_s + definitions.join(u", "_s) + u')',
                error))
            return false;

        const QSet<QString> existing = columnsOf(connection(), table.quotedName());
        for (const Column &column : table.columns) {
            if (existing.contains(QLatin1StringView(column.name)))
                continue;
            if (!exec(u"ALTER TABLE "_s + table.quotedName() + u" ADD COLUMN "_s + Schema::quoted(column.name) + u' '
                        + QLatin1StringView(Schema::sqlType(column.type)),
                    error))
                return false;
        }
        for (const char *indexed : {"account_id", "vessel_id", "user_id"}) {
            if (!table.column(QLatin1StringView(indexed)) || table.isPrimaryKey(QLatin1StringView(indexed)))
                continue;
            const QString indexName
                = Schema::quoted(QByteArray(table.name).append('_').append(indexed).append("_idx").constData());
            if (!exec(u"CREATE INDEX IF NOT EXISTS "_s + indexName + u" ON "_s + table.quotedName() + u" ("_s
                        + Schema::quoted(indexed) + u')',
                    error))
                return false;
        }
        // A pull of a large table asks for it page by page in the order of the ids, from where the last
        // page ended: with this index each page reads its own rows, not every row of the account.
        if (table.column("account_id"_L1) && table.column("id"_L1) && table.isPrimaryKey("id"_L1)) {
            const QString indexName = Schema::quoted(QByteArray(table.name).append("_account_id_id_idx").constData());
            if (!exec(u"CREATE INDEX IF NOT EXISTS "_s + indexName + u" ON "_s + table.quotedName()
                        + u" (account_id, id)"_s,
                    error))
                return false;
        }
    }
    return upgradeStamps(error) && readLatestStamp(error);
}

bool CloudDatabase::readLatestStamp(QString *error)
{
    std::lock_guard turn(writeTurn);
    for (const Table &table : Schema::tables()) {
        for (const Column &column : table.columns) {
            if (column.type != ColumnType::Stamp)
                continue;
            QSqlQuery latest(connection());
            if (!latest.exec(u"SELECT max("_s + Schema::quoted(column.name) + u") FROM "_s + table.quotedName())) {
                if (error)
                    *error = latest.lastError().text();
                return false;
            }
            if (!latest.next() || latest.value(0).isNull())
                continue;
            if (const auto stamp = Values::stampMicroseconds(latest.value(0).toString()))
                lastStamp = std::max(lastStamp, *stamp);
        }
    }
    return true;
}

bool CloudDatabase::upgradeStamps(QString *error)
{
    // Files made before the row stamps had microseconds hold them in whole seconds. The filters and
    // the latest-stamp reads compare stamps as text, which holds only within one form: they are
    // given their second's first microsecond once, and read as before (Values::stampText).
    QSqlQuery version(connection());
    if (!version.exec(u"PRAGMA user_version"_s) || !version.next()) {
        if (error)
            *error = version.lastError().text();
        return false;
    }
    if (version.value(0).toInt() >= stampsInMicroseconds)
        return true;
    version.finish();
    if (!exec(u"BEGIN IMMEDIATE"_s, error))
        return false;
    for (const Table &table : Schema::tables()) {
        for (const Column &column : table.columns) {
            if (column.type != ColumnType::Stamp)
                continue;
            const QString name = Schema::quoted(column.name);
            if (!exec(u"UPDATE "_s + table.quotedName() + u" SET "_s + name + u" = substr("_s + name
                        + u", 1, 19) || '.000000Z' WHERE length("_s + name + u") = 20"_s,
                    error)) {
                exec(u"ROLLBACK"_s, nullptr);
                return false;
            }
        }
    }
    if (!exec(u"PRAGMA user_version = "_s + QString::number(stampsInMicroseconds), error)
        || !exec(u"COMMIT"_s, error)) {
        exec(u"ROLLBACK"_s, nullptr);
        return false;
    }
    return true;
}

WriteTransaction::WriteTransaction(const QSqlDatabase &db) : m_db(db)
{
    if (transactionDepth > 0) {
        // Joins the transaction that is already open on this thread's connection.
        m_active = !transactionDoomed;
        ++transactionDepth;
        return;
    }
    if (!writeTurn.try_lock_for(std::chrono::milliseconds(writeTurnTimeoutMs.load()))) {
        m_error = u"another write held the database too long"_s;
        CloudDatabase::noteFailure(m_error);
        return;
    }
    m_hasTurn = true;
    QSqlQuery begin(m_db);
    if (!begin.exec(u"BEGIN IMMEDIATE"_s)) {
        m_error = begin.lastError().text();
        CloudDatabase::noteFailure(m_error);
        writeTurn.unlock();
        m_hasTurn = false;
        return;
    }
    m_active = true;
    m_outermost = true;
    transactionDepth = 1;
    transactionDoomed = false;
    transactionStamp.clear();
}

QString WriteTransaction::stamp() const
{
    if (!m_active)
        return Values::nowStamp();
    if (transactionStamp.isEmpty()) {
        const qint64 now = Values::nowMicroseconds();
        lastStamp = lastStamp == std::numeric_limits<qint64>::min() ? now : std::max(now, lastStamp + 1);
        transactionStamp = Values::stampAt(lastStamp);
    }
    return transactionStamp;
}

WriteTransaction::~WriteTransaction()
{
    if (!m_outermost) {
        if (transactionDepth > 0) {
            --transactionDepth;
            if (m_active)
                transactionDoomed = true; // left without commit: the whole transaction goes
        }
        return;
    }
    if (m_active) {
        QSqlQuery rollback(m_db);
        rollback.exec(u"ROLLBACK"_s);
    }
    transactionDepth = 0;
    transactionDoomed = false;
    transactionStamp.clear();
    if (m_hasTurn)
        writeTurn.unlock();
}

bool WriteTransaction::commit()
{
    if (!m_active)
        return false;
    if (!m_outermost) {
        m_active = false;
        return !transactionDoomed;
    }
    if (transactionDoomed) {
        m_error = u"an inner step failed"_s;
        return false; // the destructor rolls back
    }
    QSqlQuery commit(m_db);
    if (!commit.exec(u"COMMIT"_s)) {
        m_error = commit.lastError().text();
        CloudDatabase::noteFailure(m_error);
        return false; // still active: the destructor rolls back
    }
    m_active = false;
    transactionStamp.clear();
    writeTurn.unlock();
    m_hasTurn = false;
    return true;
}
