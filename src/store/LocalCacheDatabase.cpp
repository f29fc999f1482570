#include "store/LocalCacheDatabase.h"

#include "platform/AppPaths.h"
#include "platform/SqliteFile.h"
#include "store/LocalCacheStatus.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcCache, "corvanta.cache")

QString nextConnectionName()
{
    static QAtomicInt counter;
    return u"corvanta-cache-%1"_s.arg(counter.fetchAndAddRelaxed(1));
}

// The SQLite connection under Qt SQL's, for the reads of whole collections: QSqlQuery copies every
// blob into a QVariant and then a QByteArray, which at a hundred thousand rows costs as much as
// parsing them. Null when the driver is not Qt's SQLite driver.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// A prepared statement of the C API, finalised when it goes.
struct Statement {
    sqlite3_stmt *handle = nullptr;
    Statement(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
};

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

void LocalCacheDatabase::Impl::startFresh(const QString &reason, bool afterOpen)
{
    LocalCacheStatus::Damage damage {path, reason, QString(), afterOpen};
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
    return true;
}

bool LocalCacheDatabase::hasCollection(const QString &key) const
{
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
        const auto bindKey = [&](const Statement &statement) {
            return statement.handle
                && sqlite3_bind_text(statement.handle, 1, keyText.constData(), int(keyText.size()), SQLITE_STATIC)
                == SQLITE_OK;
        };
        int status = SQLITE_ERROR;
        const Statement reading(db, "SELECT slot, json FROM records WHERE key = ?1 ORDER BY slot");
        // One buffer for every row, its room kept from row to row; a caller that keeps a row
        // shares the buffer, and the next row's write leaves it that row's bytes.
        QByteArray json;
        if (bindKey(reading)) {
            while ((status = sqlite3_step(reading.handle)) == SQLITE_ROW) {
                const void *blob = sqlite3_column_blob(reading.handle, 1);
                const int size = sqlite3_column_bytes(reading.handle, 1);
                json.resize(size);
                if (size > 0)
                    std::memcpy(json.data(), blob, size_t(size));
                row(sqlite3_column_int64(reading.handle, 0), json);
            }
        }
        if (status == SQLITE_DONE)
            return true;
        // A read that stops at a damaged page is not the end of the collection.
        const QSqlError error(u"Unable to fetch row"_s, QString::fromUtf8(sqlite3_errmsg(db)),
            QSqlError::StatementError, QString::number(sqlite3_extended_errcode(db)));
        d->readFailed(error, key);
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

QHash<QString, QString> LocalCacheDatabase::stamps(const QString &user, const QString &table) const
{
    QHash<QString, QString> result;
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

bool LocalCacheDatabase::writeStamps(
    const QString &user, const QString &table, const QList<Stamp> &stamps, bool replaceAll)
{
    if (stamps.isEmpty() && !replaceAll)
        return true;
    if (!d->db.transaction()) {
        d->writeFailed(d->db.lastError());
        return false;
    }
    QSqlQuery clear(d->db), remove(d->db), upsert(d->db);
    QSqlError failure;
    bool ok = clear.prepare(u"DELETE FROM stamps WHERE user = ? AND tbl = ?"_s)
        && remove.prepare(u"DELETE FROM stamps WHERE user = ? AND tbl = ? AND id = ?"_s)
        && upsert.prepare(u"INSERT OR REPLACE INTO stamps (user, tbl, id, updated_at) VALUES (?, ?, ?, ?)"_s);
    for (const QSqlQuery *query : {&clear, &remove, &upsert}) {
        if (!ok && query->lastError().isValid() && !failure.isValid())
            failure = query->lastError();
    }
    if (ok && replaceAll) {
        clear.bindValue(0, user);
        clear.bindValue(1, table);
        ok = clear.exec();
        if (!ok)
            failure = clear.lastError();
    }
    for (qsizetype i = 0; ok && i < stamps.size(); ++i) {
        QSqlQuery &q = stamps[i].updatedAt.isEmpty() ? remove : upsert;
        q.bindValue(0, user);
        q.bindValue(1, table);
        q.bindValue(2, stamps[i].id);
        if (!stamps[i].updatedAt.isEmpty())
            q.bindValue(3, stamps[i].updatedAt);
        ok = q.exec();
        if (!ok)
            failure = q.lastError();
    }
    if (ok && !d->db.commit()) {
        ok = false;
        failure = d->db.lastError();
    }
    if (!ok) {
        d->db.rollback();
        for (QSqlQuery *query : {&clear, &remove, &upsert})
            query->finish();
        d->writeFailed(failure);
        return false;
    }
    d->written();
    return true;
}

bool LocalCacheDatabase::apply(const QList<Write> &writes, const QList<Mark> &marks)
{
    if (writes.isEmpty() && marks.isEmpty())
        return true;
    if (!d->db.transaction()) {
        d->writeFailed(d->db.lastError());
        return false;
    }
    QSqlQuery manifest(d->db), clear(d->db), remove(d->db), upsert(d->db), unmark(d->db), mark(d->db);
    const QList<QSqlQuery *> queries {&manifest, &clear, &remove, &upsert, &unmark, &mark};
    QSqlError failure;
    const auto run = [&failure](QSqlQuery &query) {
        if (query.exec())
            return true;
        failure = query.lastError();
        return false;
    };
    bool ok = manifest.prepare(u"INSERT OR IGNORE INTO collections (key) VALUES (?)"_s)
        && clear.prepare(u"DELETE FROM records WHERE key = ?"_s)
        && remove.prepare(u"DELETE FROM records WHERE key = ? AND slot = ?"_s)
        && upsert.prepare(u"INSERT OR REPLACE INTO records (key, slot, json) VALUES (?, ?, ?)"_s)
        && unmark.prepare(u"DELETE FROM marks WHERE user = ? AND tbl = ? AND id = ?"_s)
        && mark.prepare(u"INSERT OR REPLACE INTO marks (user, tbl, id, kind, base) VALUES (?, ?, ?, ?, ?)"_s);
    if (!ok) {
        for (const QSqlQuery *query : queries) {
            if (query->lastError().isValid() && !failure.isValid())
                failure = query->lastError();
        }
    }
    for (qsizetype i = 0; ok && i < marks.size(); ++i) {
        const Mark &m = marks[i];
        QSqlQuery &q = m.kind == MarkKind::none ? unmark : mark;
        q.bindValue(0, m.user);
        q.bindValue(1, m.table);
        q.bindValue(2, m.id);
        if (m.kind != MarkKind::none) {
            q.bindValue(3, int(m.kind));
            q.bindValue(4, m.base ? QVariant(*m.base) : QVariant(QMetaType::fromType<QByteArray>()));
        }
        ok = run(q);
    }
    for (const Write &write : writes) {
        if (!ok)
            break;
        manifest.bindValue(0, write.key);
        ok = run(manifest);
        if (ok && write.replaceAll) {
            clear.bindValue(0, write.key);
            ok = run(clear);
        }
        for (qsizetype i = 0; ok && i < write.deletes.size(); ++i) {
            remove.bindValue(0, write.key);
            remove.bindValue(1, write.deletes[i]);
            ok = run(remove);
        }
        for (qsizetype i = 0; ok && i < write.upserts.size(); ++i) {
            upsert.bindValue(0, write.key);
            upsert.bindValue(1, write.upserts[i].slot);
            upsert.bindValue(2, write.upserts[i].json);
            ok = run(upsert);
        }
    }
    if (ok && !d->db.commit()) {
        ok = false;
        failure = d->db.lastError();
    }
    if (!ok) {
        d->db.rollback();
        for (QSqlQuery *query : queries)
            query->finish();
        d->writeFailed(failure);
        return false;
    }
    d->written();
    return true;
}

bool LocalCacheDatabase::removeCollection(const QString &key)
{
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
