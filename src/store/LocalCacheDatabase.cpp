#include "store/LocalCacheDatabase.h"

#include "platform/AppPaths.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcCache, "corvanta.cache")

QString nextConnectionName()
{
    static QAtomicInt counter;
    return u"corvanta-cache-%1"_s.arg(counter.fetchAndAddRelaxed(1));
}

std::unique_ptr<LocalCacheDatabase> &sharedInstance()
{
    static std::unique_ptr<LocalCacheDatabase> instance;
    return instance;
}
} // namespace

struct LocalCacheDatabase::Impl {
    QString connectionName;
    QSqlDatabase db;
};

LocalCacheDatabase::LocalCacheDatabase(QString connectionName) : d(std::make_unique<Impl>())
{
    d->connectionName = std::move(connectionName);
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
    if (!cache->initialise(error))
        return nullptr;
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
        instance = open(AppPaths::dataDir() + u"/local-cache.sqlite"_s, &error);
        if (!instance) {
            qCCritical(lcCache).noquote() << "❌ local cache cannot be opened:" << error << "— kept in memory only";
            instance = inMemory();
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
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

bool LocalCacheDatabase::hasCollection(const QString &key) const
{
    QSqlQuery q(d->db);
    q.prepare(u"SELECT 1 FROM collections WHERE key = ?"_s);
    q.addBindValue(key);
    return q.exec() && q.next();
}

std::optional<QList<LocalCacheDatabase::Row>> LocalCacheDatabase::rows(const QString &key) const
{
    if (!hasCollection(key))
        return std::nullopt;
    QSqlQuery q(d->db);
    q.setForwardOnly(true);
    q.prepare(u"SELECT slot, json FROM records WHERE key = ? ORDER BY slot"_s);
    q.addBindValue(key);
    if (!q.exec()) {
        qCWarning(lcCache).noquote() << "❌ cache read of" << key << "failed:" << q.lastError().text();
        return std::nullopt;
    }
    QList<Row> result;
    while (q.next())
        result.append(Row {q.value(0).toLongLong(), q.value(1).toByteArray()});
    return result;
}

bool LocalCacheDatabase::forEachRow(
    const QString &key, const std::function<void(qint64 slot, const QByteArray &json)> &row) const
{
    if (!hasCollection(key))
        return false;
    QSqlQuery q(d->db);
    q.setForwardOnly(true);
    q.prepare(u"SELECT slot, json FROM records WHERE key = ? ORDER BY slot"_s);
    q.addBindValue(key);
    if (!q.exec()) {
        qCWarning(lcCache).noquote() << "❌ cache read of" << key << "failed:" << q.lastError().text();
        return false;
    }
    while (q.next())
        row(q.value(0).toLongLong(), q.value(1).toByteArray());
    return true;
}

QList<LocalCacheDatabase::Mark> LocalCacheDatabase::marks(const QString &user) const
{
    QList<Mark> result;
    QSqlQuery q(d->db);
    q.setForwardOnly(true);
    q.prepare(u"SELECT tbl, id, kind, base FROM marks WHERE user = ?"_s);
    q.addBindValue(user);
    if (!q.exec()) {
        qCWarning(lcCache).noquote() << "❌ cache read of the sync marks failed:" << q.lastError().text();
        return result;
    }
    while (q.next()) {
        Mark mark {user, q.value(0).toString(), q.value(1).toString(), MarkKind(q.value(2).toInt()), std::nullopt};
        if (!q.value(3).isNull())
            mark.base = q.value(3).toByteArray();
        result.append(std::move(mark));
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
    if (!q.exec()) {
        qCWarning(lcCache).noquote() << "❌ cache read of the pulled stamps failed:" << q.lastError().text();
        return result;
    }
    while (q.next())
        result.insert(q.value(0).toString(), q.value(1).toString());
    return result;
}

bool LocalCacheDatabase::writeStamps(
    const QString &user, const QString &table, const QList<Stamp> &stamps, bool replaceAll)
{
    if (stamps.isEmpty() && !replaceAll)
        return true;
    if (!d->db.transaction())
        return false;
    QSqlQuery clear(d->db), remove(d->db), upsert(d->db);
    bool ok = clear.prepare(u"DELETE FROM stamps WHERE user = ? AND tbl = ?"_s)
        && remove.prepare(u"DELETE FROM stamps WHERE user = ? AND tbl = ? AND id = ?"_s)
        && upsert.prepare(u"INSERT OR REPLACE INTO stamps (user, tbl, id, updated_at) VALUES (?, ?, ?, ?)"_s);
    if (ok && replaceAll) {
        clear.bindValue(0, user);
        clear.bindValue(1, table);
        ok = clear.exec();
    }
    for (qsizetype i = 0; ok && i < stamps.size(); ++i) {
        QSqlQuery &q = stamps[i].updatedAt.isEmpty() ? remove : upsert;
        q.bindValue(0, user);
        q.bindValue(1, table);
        q.bindValue(2, stamps[i].id);
        if (!stamps[i].updatedAt.isEmpty())
            q.bindValue(3, stamps[i].updatedAt);
        ok = q.exec();
    }
    if (!ok || !d->db.commit()) {
        qCWarning(lcCache) << "❌ cache write of the pulled stamps failed:" << d->db.lastError().text();
        d->db.rollback();
        return false;
    }
    return true;
}

bool LocalCacheDatabase::apply(const QList<Write> &writes, const QList<Mark> &marks)
{
    if (writes.isEmpty() && marks.isEmpty())
        return true;
    if (!d->db.transaction()) {
        qCWarning(lcCache) << "❌ cache: cannot begin a transaction:" << d->db.lastError().text();
        return false;
    }
    QSqlQuery manifest(d->db), clear(d->db), remove(d->db), upsert(d->db), unmark(d->db), mark(d->db);
    bool ok = manifest.prepare(u"INSERT OR IGNORE INTO collections (key) VALUES (?)"_s)
        && clear.prepare(u"DELETE FROM records WHERE key = ?"_s)
        && remove.prepare(u"DELETE FROM records WHERE key = ? AND slot = ?"_s)
        && upsert.prepare(u"INSERT OR REPLACE INTO records (key, slot, json) VALUES (?, ?, ?)"_s)
        && unmark.prepare(u"DELETE FROM marks WHERE user = ? AND tbl = ? AND id = ?"_s)
        && mark.prepare(u"INSERT OR REPLACE INTO marks (user, tbl, id, kind, base) VALUES (?, ?, ?, ?, ?)"_s);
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
        ok = q.exec();
    }
    for (const Write &write : writes) {
        if (!ok)
            break;
        manifest.bindValue(0, write.key);
        ok = manifest.exec();
        if (ok && write.replaceAll) {
            clear.bindValue(0, write.key);
            ok = clear.exec();
        }
        for (qsizetype i = 0; ok && i < write.deletes.size(); ++i) {
            remove.bindValue(0, write.key);
            remove.bindValue(1, write.deletes[i]);
            ok = remove.exec();
        }
        for (qsizetype i = 0; ok && i < write.upserts.size(); ++i) {
            upsert.bindValue(0, write.key);
            upsert.bindValue(1, write.upserts[i].slot);
            upsert.bindValue(2, write.upserts[i].json);
            ok = upsert.exec();
        }
    }
    if (!ok || !d->db.commit()) {
        qCWarning(lcCache) << "❌ cache write failed:" << d->db.lastError().text();
        d->db.rollback();
        return false;
    }
    return true;
}

bool LocalCacheDatabase::removeCollection(const QString &key)
{
    if (!d->db.transaction())
        return false;
    QSqlQuery q(d->db);
    bool ok = q.prepare(u"DELETE FROM records WHERE key = ?"_s);
    q.addBindValue(key);
    ok = ok && q.exec();
    QSqlQuery m(d->db);
    ok = ok && m.prepare(u"DELETE FROM collections WHERE key = ?"_s);
    m.addBindValue(key);
    ok = ok && m.exec();
    if (!ok || !d->db.commit()) {
        d->db.rollback();
        return false;
    }
    return true;
}
