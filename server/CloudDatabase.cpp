#include "CloudDatabase.h"

#include "Schema.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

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

} // namespace

CloudDatabase::~CloudDatabase()
{
    close();
}

void CloudDatabase::close()
{
    if (!m_open)
        return;
    {
        QSqlDatabase db = connection();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_open = false;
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
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
    db.setDatabaseName(path);
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    m_open = true;
    if (!exec(u"PRAGMA journal_mode=WAL"_s, error) || !exec(u"PRAGMA synchronous=FULL"_s, error))
        return false;
    for (const char *sql : fixedTables)
        if (!exec(QLatin1StringView(sql), error))
            return false;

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

        QSet<QString> existing;
        QSqlQuery info(connection());
        info.exec(u"PRAGMA table_info("_s + table.quotedName() + u')');
        while (info.next())
            existing.insert(info.value(1).toString());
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
    }
    return true;
}
