#include "store/LocalCacheDatabase.h"

#include "platform/AppPaths.h"
#include "platform/SqliteCheckpointer.h"
#include "platform/SqliteFile.h"
#include "store/LocalCacheStatus.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcCache, "corvanta.cache")

QString nextConnectionName()
{
    static QAtomicInt counter;
    return u"corvanta-cache-%1"_s.arg(counter.fetchAndAddRelaxed(1));
}

// A prepared statement of the C API, finalised when it goes.
struct Statement {
    sqlite3_stmt *handle = nullptr;
    int prepareCode = SQLITE_OK; // why it could not be prepared: SQLite's extended code and message
    QString prepareError;
    Statement(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &handle, nullptr) != SQLITE_OK) {
            prepareCode = sqlite3_extended_errcode(db);
            prepareError = QString::fromUtf8(sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    // Binds `text` (kept alive by the caller while the statement runs) to parameter `index`.
    bool bindText(int index, const QByteArray &text) const
    {
        return handle
            && sqlite3_bind_text(handle, index, text.constData(), int(text.size()), SQLITE_STATIC) == SQLITE_OK;
    }
    // Steps through the (slot, json) rows the statement selects, handing each to `row`; returns
    // SQLite's code of the last step (SQLITE_DONE once every row was read). One buffer serves
    // every row, its room kept from row to row: a caller that keeps a row shares the buffer, and
    // the next row's write leaves it that row's bytes.
    int forEachSlotRow(const std::function<void(qint64 slot, const QByteArray &json)> &row) const
    {
        QByteArray json;
        int status = SQLITE_ERROR;
        while ((status = sqlite3_step(handle)) == SQLITE_ROW) {
            const void *blob = sqlite3_column_blob(handle, 1);
            const int size = sqlite3_column_bytes(handle, 1);
            json.resize(size);
            if (size > 0)
                std::memcpy(json.data(), blob, size_t(size));
            row(sqlite3_column_int64(handle, 0), json);
        }
        return status;
    }
    // Binds a copy of `text`.
    bool bindText(int index, const QString &text) const
    {
        const QByteArray utf8 = text.toUtf8();
        return handle
            && sqlite3_bind_text(handle, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    // Binds `bytes` (kept alive by the caller while the statement runs) as a blob, or NULL.
    bool bindBlob(int index, const std::optional<QByteArray> &bytes) const
    {
        if (!handle)
            return false;
        if (!bytes)
            return sqlite3_bind_null(handle, index) == SQLITE_OK;
        // Empty bytes are still a value (their data pointer may be null, which SQLite takes for NULL).
        return sqlite3_bind_blob(
                   handle, index, bytes->isEmpty() ? "" : bytes->constData(), int(bytes->size()), SQLITE_STATIC)
            == SQLITE_OK;
    }
    bool bindInt(int index, qint64 value) const
    {
        return handle && sqlite3_bind_int64(handle, index, value) == SQLITE_OK;
    }
    // Runs a statement that returns no rows, and makes it ready to run again.
    bool run() const
    {
        const int status = sqlite3_step(handle);
        sqlite3_reset(handle);
        return status == SQLITE_DONE;
    }
};

// Why a statement run through the C API failed, as the rest of the copy's failures are told.
QSqlError sqliteError(sqlite3 *db, const QString &what)
{
    return QSqlError(what, QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
        QString::number(sqlite3_extended_errcode(db)));
}
QSqlError fetchError(sqlite3 *db)
{
    return sqliteError(db, u"Unable to fetch row"_s);
}

// The page cache of a large transaction, in KiB.
constexpr int largeTransactionCacheKiB = 16 * 1024;

// A larger page cache for the connection while it writes a large transaction, and SQLite's own
// back once it is done. A first pull's save writes hundreds of megabytes at once; with the default
// cache (2 MB) it spent a third of its time writing pages out to the log before the commit and
// reading them back, and ended seconds later, holding the pulled rows until then.
class LargerCache {
public:
    LargerCache(sqlite3 *db, bool large) : m_db(large ? db : nullptr)
    {
        if (!m_db)
            return;
        const Statement current(m_db, "PRAGMA cache_size");
        if (current.handle && sqlite3_step(current.handle) == SQLITE_ROW)
            m_kept = sqlite3_column_int(current.handle, 0);
        const QByteArray larger = "PRAGMA cache_size=" + QByteArray::number(-largeTransactionCacheKiB);
        if (!m_kept || sqlite3_exec(m_db, larger.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            m_db = nullptr;
    }
    ~LargerCache()
    {
        if (!m_db)
            return;
        const QByteArray kept = "PRAGMA cache_size=" + QByteArray::number(*m_kept);
        sqlite3_exec(m_db, kept.constData(), nullptr, nullptr, nullptr);
        sqlite3_db_release_memory(m_db); // and the pages it no longer needs
    }
    LargerCache(const LargerCache &) = delete;
    LargerCache &operator=(const LargerCache &) = delete;

private:
    sqlite3 *m_db;
    std::optional<int> m_kept;
};

// Applies the writes, marks and stamps in one transaction through the C API, on whichever thread
// owns the connection at the time; false (nothing changed, `failure` says why) when any failed.
// (QSqlQuery's bindings through QVariant cost several times what SQLite takes to write a row, and
// Qt SQL's objects belong to the thread that made them.)
bool writeTransaction(sqlite3 *db, const QList<LocalCacheDatabase::Write> &writes,
    const QList<LocalCacheDatabase::Mark> &marks, const QList<LocalCacheDatabase::StampWrite> &stamps,
    QSqlError *failure)
{
    using Cache = LocalCacheDatabase;
    const LargerCache cache(db, Cache::stampCount(stamps) >= Cache::largeSaveStamps);
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *failure = sqliteError(db, u"Unable to begin transaction"_s);
        return false;
    }
    bool ok = false;
    {
        const Statement manifest(db, "INSERT OR IGNORE INTO collections (key) VALUES (?1)");
        const Statement clear(db, "DELETE FROM records WHERE key = ?1");
        const Statement remove(db, "DELETE FROM records WHERE key = ?1 AND slot = ?2");
        const Statement upsert(db, "INSERT OR REPLACE INTO records (key, slot, json) VALUES (?1, ?2, ?3)");
        const Statement unmark(db, "DELETE FROM marks WHERE user = ?1 AND tbl = ?2 AND id = ?3");
        const Statement mark(
            db, "INSERT OR REPLACE INTO marks (user, tbl, id, kind, base) VALUES (?1, ?2, ?3, ?4, ?5)");
        const Statement clearStamps(db, "DELETE FROM stamps WHERE user = ?1 AND tbl = ?2");
        const Statement removeStamp(db, "DELETE FROM stamps WHERE user = ?1 AND tbl = ?2 AND id = ?3");
        const Statement stamp(db, "INSERT OR REPLACE INTO stamps (user, tbl, id, updated_at) VALUES (?1, ?2, ?3, ?4)");
        ok = true;
        for (const Statement *statement :
            {&manifest, &clear, &remove, &upsert, &unmark, &mark, &clearStamps, &removeStamp, &stamp}) {
            if (ok && !statement->handle) {
                // Told now: preparing the statements after it has replaced SQLite's last error.
                ok = false;
                *failure = QSqlError(u"Unable to write row"_s, statement->prepareError, QSqlError::StatementError,
                    QString::number(statement->prepareCode));
            }
        }
        const bool prepared = ok;

        for (qsizetype i = 0; ok && i < marks.size(); ++i) {
            const Cache::Mark &m = marks[i];
            const Statement &q = m.kind == Cache::MarkKind::none ? unmark : mark;
            ok = q.bindText(1, m.user) && q.bindText(2, m.table) && q.bindText(3, m.id);
            if (ok && m.kind != Cache::MarkKind::none)
                ok = q.bindInt(4, int(m.kind)) && q.bindBlob(5, m.base);
            ok = ok && q.run();
        }
        for (const Cache::Write &write : writes) {
            const QByteArray key = write.key.toUtf8();
            ok = ok && manifest.bindText(1, key) && manifest.run();
            if (ok && write.replaceAll)
                ok = clear.bindText(1, key) && clear.run();
            for (qsizetype i = 0; ok && i < write.deletes.size(); ++i)
                ok = remove.bindText(1, key) && remove.bindInt(2, write.deletes[i]) && remove.run();
            const auto writeRows = [&](const QList<Cache::Row> &rows) {
                for (qsizetype i = 0; ok && i < rows.size(); ++i) {
                    const Cache::Row &row = rows[i];
                    ok = upsert.bindText(1, key) && upsert.bindInt(2, row.slot) && upsert.bindBlob(3, row.json)
                        && upsert.run();
                }
            };
            writeRows(write.upserts);
            if (write.moreUpserts) {
                QList<Cache::Row> batch;
                while (ok && write.moreUpserts(batch)) {
                    writeRows(batch);
                    batch.clear();
                }
            }
        }
        for (const Cache::StampWrite &write : stamps) {
            const QByteArray user = write.user.toUtf8();
            const QByteArray table = write.table.toUtf8();
            if (ok && write.replaceAll)
                ok = clearStamps.bindText(1, user) && clearStamps.bindText(2, table) && clearStamps.run();
            for (qsizetype i = 0; ok && i < write.stamps.size(); ++i) {
                const Cache::Stamp &one = write.stamps[i];
                const Statement &q = one.updatedAt.isEmpty() ? removeStamp : stamp;
                ok = q.bindText(1, user) && q.bindText(2, table) && q.bindText(3, one.id);
                if (ok && !one.updatedAt.isEmpty())
                    ok = q.bindText(4, one.updatedAt);
                ok = ok && q.run();
            }
        }
        if (prepared && !ok)
            *failure = sqliteError(db, u"Unable to write row"_s);
    }
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        ok = false;
        *failure = sqliteError(db, u"Unable to commit transaction"_s);
    }
    if (!ok && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

std::unique_ptr<LocalCacheDatabase> &sharedInstance()
{
    static std::unique_ptr<LocalCacheDatabase> instance;
    return instance;
}
} // namespace

struct LocalCacheDatabase::Impl {
    LocalCacheDatabase *owner = nullptr;
    QString connectionName;
    QSqlDatabase db;
    QString path; // empty for a copy made in memory on purpose
    bool inMemoryFallback = false; // no file could be used: nothing is kept after the run
    QSqlError openError; // why the last initialise() failed
    LocalCacheStatus status;
    std::unique_ptr<SqliteCheckpointer> checkpointer; // for a copy in a file

    // The writer thread and its queue. A queued save keeps the connection it is for; a connection
    // is closed only once the writer is idle (settle()).
    struct Queued {
        Save save;
        std::function<void(bool)> done;
        sqlite3 *db = nullptr;
    };
    struct Finished {
        bool tried = false; // false: skipped after an earlier failure
        bool saved = false;
        QSqlError failure;
        std::function<void(bool)> done;
    };
    std::thread writer;
    std::mutex writeMutex;
    std::condition_variable writeWake;
    std::condition_variable writeIdle;
    std::deque<Queued> queued;
    std::deque<Finished> finished;
    bool writing = false;
    // A save failed and the main thread has not handled it yet: later saves are not tried, so that
    // a damaged file is reported once and nothing is written to it before it is set aside.
    bool halted = false;
    bool stopping = false;
    // Lives on the main thread; the writer posts each finished save to it.
    std::unique_ptr<QObject> mainThread = std::make_unique<QObject>();

    void startWriter();
    void runWriter();
    void stopWriter();
    // Returns once every queued save has been written (or skipped).
    void settle();
    // On the main thread: reports finished saves to the status and runs what waits on them.
    void deliver();

    // A read that failed: the copy cannot be trusted, whatever SQLite's reason.
    void readFailed(const QSqlError &error, const QString &what);
    // A write that failed: damage, or a failed save to report until one succeeds.
    void writeFailed(const QSqlError &error);
    void written();
    // Moves the damaged file aside and opens a fresh copy at its path (in memory when that fails).
    void startFresh(const QString &reason, bool afterOpen);
};

void LocalCacheDatabase::Impl::readFailed(const QSqlError &error, const QString &what)
{
    qCCritical(lcCache).noquote() << "❌ cache read of" << what << "failed:" << error.text();
    startFresh(error.text(), true);
}

void LocalCacheDatabase::Impl::writeFailed(const QSqlError &error)
{
    qCWarning(lcCache).noquote() << "❌ cache write failed:" << error.text();
    if (SqliteFile::classify(error) == SqliteFile::Failure::damaged) {
        startFresh(error.text(), true);
        return;
    }
    status.reportSaveFailed(u"Your latest changes could not be saved on this computer (%1). Corvanta keeps them in "
                            u"this window and tries again at the next save."_s.arg(error.text()));
}

void LocalCacheDatabase::Impl::written()
{
    if (!inMemoryFallback)
        status.reportSaved();
}

void LocalCacheDatabase::Impl::startWriter()
{
    if (!writer.joinable())
        writer = std::thread([this] { runWriter(); });
}

void LocalCacheDatabase::Impl::runWriter()
{
    std::unique_lock lock(writeMutex);
    while (true) {
        writeWake.wait(lock, [this] { return !queued.empty() || stopping; });
        if (queued.empty())
            break;
        Queued job = std::move(queued.front());
        queued.pop_front();
        writing = true;
        Finished result;
        result.tried = !halted;
        result.done = std::move(job.done);
        lock.unlock();
        if (result.tried) {
            QList<Write> writes;
            writes.reserve(job.save.writes.size());
            for (const std::function<Write()> &make : std::as_const(job.save.writes))
                writes.append(make());
            result.saved = writeTransaction(job.db, writes, job.save.marks, job.save.stamps, &result.failure);
        }
        // The records the save held go here, off the main thread.
        job = Queued();
        lock.lock();
        if (result.tried && !result.saved)
            halted = true;
        finished.push_back(std::move(result));
        writing = false;
        writeIdle.notify_all();
        QMetaObject::invokeMethod(
            mainThread.get(), [this] { deliver(); }, Qt::QueuedConnection);
    }
}

void LocalCacheDatabase::Impl::stopWriter()
{
    if (!writer.joinable())
        return;
    {
        std::lock_guard lock(writeMutex);
        stopping = true;
    }
    writeWake.notify_one();
    writer.join(); // after every queued save
    stopping = false;
}

void LocalCacheDatabase::Impl::settle()
{
    std::unique_lock lock(writeMutex);
    writeIdle.wait(lock, [this] { return queued.empty() && !writing; });
}

void LocalCacheDatabase::Impl::deliver()
{
    std::deque<Finished> done;
    {
        std::lock_guard lock(writeMutex);
        done.swap(finished);
    }
    for (Finished &one : done) {
        if (one.tried && one.saved) {
            written();
        } else if (one.tried) {
            // Later saves queued meanwhile were skipped; those queued from now on are tried again.
            writeFailed(one.failure);
            std::lock_guard lock(writeMutex);
            halted = false;
        }
        if (one.done)
            one.done(one.saved);
    }
}

void LocalCacheDatabase::Impl::startFresh(const QString &reason, bool afterOpen)
{
    LocalCacheStatus::Damage damage {path, reason, QString(), afterOpen};
    settle();
    checkpointer.reset();
    db.close();
    bool fresh = false;
    // One fresh file per run: a fresh copy found damaged as well points at the disk, and the copy
    // goes on in memory rather than moving file after file aside.
    if (!path.isEmpty() && !inMemoryFallback && status.damageCount() == 0) {
        QString error;
        if (const std::optional<QString> kept = SqliteFile::setAside(path, &error)) {
            damage.keptAs = *kept;
            qCWarning(lcCache).noquote() << "⚠️ damaged local copy kept as" << *kept << "— starting a fresh one";
            db.setDatabaseName(path);
            fresh = owner->initialise(&error);
            if (!fresh)
                qCCritical(lcCache).noquote() << "❌ no fresh local copy at" << path << ":" << error;
        } else {
            qCCritical(lcCache).noquote() << "❌ damaged local copy" << path << "could not be moved aside:" << error;
        }
    }
    if (!fresh) {
        // The damaged file, where it still lies, is not written again: the copy goes on in memory.
        checkpointer.reset();
        db.close();
        db.setDatabaseName(u":memory:"_s);
        QString error;
        if (!owner->initialise(&error))
            qFatal("in-memory cache: %s", qPrintable(error));
        if (!path.isEmpty()) {
            inMemoryFallback = true;
            status.reportSaveFailed(u"The damaged local copy at %1 could not be replaced by a fresh one. Changes are "
                                    u"kept only until Corvanta quits."_s.arg(path));
        }
    }
    status.reportDamage(damage);
}

LocalCacheDatabase::LocalCacheDatabase(QString connectionName) : d(std::make_unique<Impl>())
{
    d->owner = this;
    d->connectionName = std::move(connectionName);
}

LocalCacheStatus &LocalCacheDatabase::status() const
{
    return d->status;
}

LocalCacheDatabase::~LocalCacheDatabase()
{
    const QString name = d->connectionName;
    // Every queued save is written; what waits on them is not run any more.
    d->stopWriter();
    d->checkpointer.reset();
    d->db.close();
    d->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

std::unique_ptr<LocalCacheDatabase> LocalCacheDatabase::open(const QString &path, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::unique_ptr<LocalCacheDatabase> cache(new LocalCacheDatabase(nextConnectionName()));
    cache->d->db = QSqlDatabase::addDatabase(u"QSQLITE"_s, cache->d->connectionName);
    cache->d->db.setDatabaseName(path);
    cache->d->path = path;
    if (!cache->initialise(error)) {
        // Not a database, or damaged where opening reads: kept aside, and a fresh copy in its place.
        if (SqliteFile::classify(cache->d->openError) != SqliteFile::Failure::damaged)
            return nullptr;
        qCCritical(lcCache).noquote() << "❌ local cache" << path << "cannot be read:" << cache->d->openError.text();
        cache->d->startFresh(cache->d->openError.text(), false);
        return cache;
    }
    // A copy that opens but cannot be written is used all the same (its records still load), and
    // says so from the start rather than at the first lost save.
    QSqlQuery probe(cache->d->db);
    if (!probe.exec(u"BEGIN IMMEDIATE"_s)) {
        qCWarning(lcCache).noquote() << "❌ local cache" << path << "cannot be written:" << probe.lastError().text();
        cache->d->status.reportSaveFailed(u"The local copy at %1 cannot be written (%2). Changes are kept only until "
                                          u"Corvanta quits."_s.arg(path, probe.lastError().text()));
    } else {
        probe.exec(u"ROLLBACK"_s);
    }
    return cache;
}

std::unique_ptr<LocalCacheDatabase> LocalCacheDatabase::inMemory()
{
    std::unique_ptr<LocalCacheDatabase> cache(new LocalCacheDatabase(nextConnectionName()));
    cache->d->db = QSqlDatabase::addDatabase(u"QSQLITE"_s, cache->d->connectionName);
    cache->d->db.setDatabaseName(u":memory:"_s);
    QString error;
    if (!cache->initialise(&error))
        qFatal("in-memory cache: %s", qPrintable(error));
    return cache;
}

LocalCacheDatabase &LocalCacheDatabase::shared()
{
    auto &instance = sharedInstance();
    if (!instance) {
        QString error;
        const QString path = AppPaths::dataDir() + u"/local-cache.sqlite"_s;
        instance = open(path, &error);
        if (!instance) {
            qCCritical(lcCache).noquote() << "❌ local cache cannot be opened:" << error << "— kept in memory only";
            instance = inMemory();
            instance->d->inMemoryFallback = true;
            instance->d->status.reportSaveFailed(
                u"The local copy at %1 cannot be opened (%2). Changes are kept only until Corvanta quits."_s.arg(
                    path, error));
        }
    }
    return *instance;
}

void LocalCacheDatabase::setShared(std::unique_ptr<LocalCacheDatabase> database)
{
    sharedInstance() = std::move(database);
}

bool LocalCacheDatabase::initialise(QString *error)
{
    if (!d->db.open()) {
        d->openError = d->db.lastError();
        if (error)
            *error = d->db.lastError().text();
        return false;
    }
    QSqlQuery q(d->db);
    for (const char *statement : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
             "CREATE TABLE IF NOT EXISTS collections (key TEXT PRIMARY KEY NOT NULL)",
             "CREATE TABLE IF NOT EXISTS records (key TEXT NOT NULL, slot INTEGER NOT NULL,"
             " json BLOB NOT NULL, PRIMARY KEY (key, slot)) WITHOUT ROWID",
             "CREATE TABLE IF NOT EXISTS marks (user TEXT NOT NULL, tbl TEXT NOT NULL, id TEXT NOT NULL,"
             " kind INTEGER NOT NULL, base BLOB, PRIMARY KEY (user, tbl, id)) WITHOUT ROWID",
             "CREATE TABLE IF NOT EXISTS stamps (user TEXT NOT NULL, tbl TEXT NOT NULL, id TEXT NOT NULL,"
             " updated_at TEXT NOT NULL, PRIMARY KEY (user, tbl, id)) WITHOUT ROWID"}) {
        if (!q.exec(QString::fromLatin1(statement))) {
            d->openError = q.lastError();
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    SqliteFile::restrictToOwner(d->db.databaseName());
    d->checkpointer.reset();
    if (d->db.databaseName() != u":memory:"_s)
        d->checkpointer = SqliteCheckpointer::start(sqliteHandle(d->db), d->db.databaseName(), u"the local copy"_s);
    return true;
}

void LocalCacheDatabase::waitForCheckpoints() const
{
    d->settle();
    if (d->checkpointer)
        d->checkpointer->wait();
}

bool LocalCacheDatabase::hasCollection(const QString &key) const
{
    d->settle();
    QSqlQuery q(d->db);
    q.prepare(u"SELECT 1 FROM collections WHERE key = ?"_s);
    q.addBindValue(key);
    if (q.exec() && q.next())
        return true;
    if (const QSqlError error = q.lastError(); error.isValid()) {
        q.finish();
        d->readFailed(error, key);
    }
    return false;
}

std::optional<QList<LocalCacheDatabase::Row>> LocalCacheDatabase::rows(const QString &key) const
{
    if (!hasCollection(key))
        return std::nullopt;
    QSqlQuery q(d->db);
    q.setForwardOnly(true);
    q.prepare(u"SELECT slot, json FROM records WHERE key = ? ORDER BY slot"_s);
    q.addBindValue(key);
    QList<Row> result;
    if (q.exec()) {
        while (q.next())
            result.append(Row {q.value(0).toLongLong(), q.value(1).toByteArray()});
    }
    // A read that stops at a damaged page is not the end of the collection.
    if (const QSqlError error = q.lastError(); error.isValid()) {
        q.finish();
        d->readFailed(error, key);
        return std::nullopt; // the fresh copy holds nothing under any key
    }
    return result;
}

bool LocalCacheDatabase::forEachRow(
    const QString &key, const std::function<void(qint64 slot, const QByteArray &json)> &row) const
{
    if (!hasCollection(key))
        return false;
    if (sqlite3 *db = sqliteHandle(d->db)) {
        const QByteArray keyText = key.toUtf8();
        int status = SQLITE_ERROR;
        const Statement reading(db, "SELECT slot, json FROM records WHERE key = ?1 ORDER BY slot");
        if (reading.bindText(1, keyText))
            status = reading.forEachSlotRow(row);
        if (status == SQLITE_DONE)
            return true;
        // A read that stops at a damaged page is not the end of the collection.
        d->readFailed(fetchError(db), key);
        return false;
    }

    QSqlQuery q(d->db);
    q.setForwardOnly(true);
    q.prepare(u"SELECT slot, json FROM records WHERE key = ? ORDER BY slot"_s);
    q.addBindValue(key);
    if (q.exec()) {
        while (q.next())
            row(q.value(0).toLongLong(), q.value(1).toByteArray());
    }
    // A read that stops at a damaged page is not the end of the collection.
    if (const QSqlError error = q.lastError(); error.isValid()) {
        q.finish();
        d->readFailed(error, key);
        return false;
    }
    return true;
}

QList<LocalCacheDatabase::Mark> LocalCacheDatabase::marks(const QString &user) const
{
    d->settle();
    QList<Mark> result;
    QSqlQuery q(d->db);
    q.setForwardOnly(true);
    q.prepare(u"SELECT tbl, id, kind, base FROM marks WHERE user = ?"_s);
    q.addBindValue(user);
    if (q.exec()) {
        while (q.next()) {
            Mark mark {user, q.value(0).toString(), q.value(1).toString(), MarkKind(q.value(2).toInt()), std::nullopt};
            if (!q.value(3).isNull())
                mark.base = q.value(3).toByteArray();
            result.append(std::move(mark));
        }
    }
    if (const QSqlError error = q.lastError(); error.isValid()) {
        q.finish();
        d->readFailed(error, u"the sync marks"_s);
        return {};
    }
    return result;
}

namespace {
// Reads the stamps of (user, table) through the C API; SQLITE_DONE when every row was read.
int readStamps(sqlite3 *db, const QString &user, const QString &table, QHash<QString, QString> &result)
{
    const QByteArray userText = user.toUtf8();
    const QByteArray tableText = table.toUtf8();
    // Counted first, so that the table is made once at its size: growing it row by row moved every
    // stamp several times over, for a fleet's service history a good part of a run with nothing new.
    const Statement counting(db, "SELECT count(*) FROM stamps WHERE user = ?1 AND tbl = ?2");
    if (!counting.bindText(1, userText) || !counting.bindText(2, tableText))
        return SQLITE_ERROR;
    if (const int counted = sqlite3_step(counting.handle); counted != SQLITE_ROW)
        return counted;
    result.reserve(sqlite3_column_int64(counting.handle, 0));
    const Statement reading(db, "SELECT id, updated_at FROM stamps WHERE user = ?1 AND tbl = ?2");
    if (!reading.bindText(1, userText) || !reading.bindText(2, tableText))
        return SQLITE_ERROR;
    const auto text = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(reading.handle, column)),
            sqlite3_column_bytes(reading.handle, column));
    };
    int status = SQLITE_ERROR;
    while ((status = sqlite3_step(reading.handle)) == SQLITE_ROW)
        result.insert(text(0), text(1));
    return status;
}
} // namespace

QHash<QString, QString> LocalCacheDatabase::stamps(const QString &user, const QString &table) const
{
    d->settle();
    QHash<QString, QString> result;
    // Through the C API where there is one: a sync run reads every stamp of a table, hundreds of
    // thousands for a fleet's service history, and QSqlQuery's copies through QVariant doubled it.
    if (sqlite3 *db = sqliteHandle(d->db)) {
        if (readStamps(db, user, table, result) == SQLITE_DONE)
            return result;
        d->readFailed(fetchError(db), u"the pulled stamps"_s);
        return {};
    }

    QSqlQuery q(d->db);
    q.setForwardOnly(true);
    q.prepare(u"SELECT id, updated_at FROM stamps WHERE user = ? AND tbl = ?"_s);
    q.addBindValue(user);
    q.addBindValue(table);
    if (q.exec()) {
        while (q.next())
            result.insert(q.value(0).toString(), q.value(1).toString());
    }
    if (const QSqlError error = q.lastError(); error.isValid()) {
        q.finish();
        d->readFailed(error, u"the pulled stamps"_s);
        return {};
    }
    return result;
}

std::function<std::optional<QHash<QString, QString>>()> LocalCacheDatabase::stampsReader(
    const QString &user, const QString &table) const
{
    if (d->path.isEmpty() || d->inMemoryFallback || !sqliteHandle(d->db))
        return {};
    return [path = d->path, user, table]() -> std::optional<QHash<QString, QString>> {
        sqlite3 *db = nullptr;
        const int opened
            = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        QHash<QString, QString> result;
        const bool read = opened == SQLITE_OK && readStamps(db, user, table, result) == SQLITE_DONE;
        sqlite3_close(db);
        if (!read)
            return std::nullopt; // read where a failure is handled: on the copy's own connection
        return result;
    };
}

QString LocalCacheDatabase::readerPath() const
{
    if (d->path.isEmpty() || d->inMemoryFallback || !sqliteHandle(d->db))
        return {};
    return d->path;
}

LocalCacheDatabase::RowsReader::RowsReader(const QString &path)
{
    if (path.isEmpty())
        return;
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

LocalCacheDatabase::RowsReader::~RowsReader()
{
    sqlite3_close(m_db);
}

std::optional<LocalCacheDatabase::RowsReader::Extent> LocalCacheDatabase::RowsReader::extent(const QString &key)
{
    if (!m_db)
        return std::nullopt;
    const QByteArray keyText = key.toUtf8();
    Extent extent;
    {
        const Statement listed(m_db, "SELECT 1 FROM collections WHERE key = ?1");
        if (!listed.bindText(1, keyText))
            return std::nullopt;
        const int status = sqlite3_step(listed.handle);
        if (status != SQLITE_ROW && status != SQLITE_DONE)
            return std::nullopt;
        extent.stored = status == SQLITE_ROW;
    }
    if (!extent.stored)
        return extent;
    // Both ends through the key's index: no row is read.
    const Statement bounds(m_db, "SELECT min(slot), max(slot), count(slot) > 0 FROM records WHERE key = ?1");
    if (!bounds.bindText(1, keyText) || sqlite3_step(bounds.handle) != SQLITE_ROW)
        return std::nullopt;
    if (sqlite3_column_int(bounds.handle, 2) != 0) {
        extent.first = sqlite3_column_int64(bounds.handle, 0);
        extent.last = sqlite3_column_int64(bounds.handle, 1);
    }
    return extent;
}

bool LocalCacheDatabase::RowsReader::forEachRow(
    const QString &key, qint64 first, qint64 last, const std::function<void(qint64 slot, const QByteArray &json)> &row)
{
    if (!m_db)
        return false;
    const QByteArray keyText = key.toUtf8();
    const Statement reading(
        m_db, "SELECT slot, json FROM records WHERE key = ?1 AND slot >= ?2 AND slot <= ?3 ORDER BY slot");
    if (!reading.bindText(1, keyText) || sqlite3_bind_int64(reading.handle, 2, first) != SQLITE_OK
        || sqlite3_bind_int64(reading.handle, 3, last) != SQLITE_OK)
        return false;
    return reading.forEachSlotRow(row) == SQLITE_DONE;
}

void LocalCacheDatabase::configureLibrary()
{
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

bool LocalCacheDatabase::writeStamps(
    const QString &user, const QString &table, const QList<Stamp> &stamps, bool replaceAll)
{
    if (stamps.isEmpty() && !replaceAll)
        return true;
    return apply({}, {}, {StampWrite {user, table, replaceAll, stamps}});
}

bool LocalCacheDatabase::apply(const QList<Write> &writes, const QList<Mark> &marks, const QList<StampWrite> &stamps)
{
    if (writes.isEmpty() && marks.isEmpty() && stamps.isEmpty())
        return true;
    d->settle();
    sqlite3 *db = sqliteHandle(d->db);
    if (!db) {
        d->writeFailed(QSqlError(u"Unable to write"_s, u"no SQLite connection"_s, QSqlError::ConnectionError));
        return false;
    }
    QSqlError failure;
    if (!writeTransaction(db, writes, marks, stamps, &failure)) {
        d->writeFailed(failure);
        return false;
    }
    d->written();
    return true;
}

void LocalCacheDatabase::applyLater(Save save, std::function<void(bool saved)> done)
{
    if (save.isEmpty()) {
        if (done)
            done(true);
        return;
    }
    sqlite3 *db = sqliteHandle(d->db);
    if (!db) {
        // No connection the writer could take over: written here, as one save all the same.
        QList<Write> writes;
        for (const std::function<Write()> &make : std::as_const(save.writes))
            writes.append(make());
        const bool saved = apply(writes, save.marks, save.stamps);
        if (done)
            done(saved);
        return;
    }
    d->startWriter();
    {
        std::lock_guard lock(d->writeMutex);
        d->queued.push_back({std::move(save), std::move(done), db});
    }
    d->writeWake.notify_one();
}

qsizetype LocalCacheDatabase::stampCount(const QList<StampWrite> &writes)
{
    qsizetype count = 0;
    for (const StampWrite &write : writes)
        count += write.stamps.size();
    return count;
}

bool LocalCacheDatabase::isWriting() const
{
    std::lock_guard lock(d->writeMutex);
    return d->writing || !d->queued.empty();
}

void LocalCacheDatabase::finishWrites()
{
    d->settle();
    d->deliver();
}

bool LocalCacheDatabase::removeCollection(const QString &key)
{
    d->settle();
    if (!d->db.transaction()) {
        d->writeFailed(d->db.lastError());
        return false;
    }
    QSqlQuery q(d->db);
    bool ok = q.prepare(u"DELETE FROM records WHERE key = ?"_s);
    q.addBindValue(key);
    ok = ok && q.exec();
    QSqlError failure = q.lastError();
    QSqlQuery m(d->db);
    if (ok) {
        ok = m.prepare(u"DELETE FROM collections WHERE key = ?"_s);
        m.addBindValue(key);
        ok = ok && m.exec();
        failure = m.lastError();
    }
    if (ok && !d->db.commit()) {
        ok = false;
        failure = d->db.lastError();
    }
    if (!ok) {
        d->db.rollback();
        q.finish();
        m.finish();
        d->writeFailed(failure);
        return false;
    }
    d->written();
    return true;
}
