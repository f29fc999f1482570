#include "platform/UserDefaults.h"

#include "platform/SqliteCheckpointer.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

Q_LOGGING_CATEGORY(lcDefaults, "corvanta.defaults")

namespace {
// Stored type tags: a value reads back with the type it was written with.
enum class Tag : int { text = 1, bytes = 2, boolean = 3, integer = 4, number = 5 };

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("corvanta-defaults-%1").arg(counter.fetchAndAddRelaxed(1));
}

std::unique_ptr<UserDefaults> &standardInstance()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

// While one connection writes, the other retries every tenth of a millisecond, for about 5 s. SQLite's
// own busy wait sleeps 1, 2, 5, 10 ms and more between tries: a setting written just as the writer
// thread commits a large value would wait for the next try, up to 18 ms, rather than for the commit.
int retrySoon(void *, int tries)
{
    constexpr int triesInFiveSeconds = 50'000;
    if (tries >= triesInFiveSeconds)
        return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    return 1;
}

constexpr const char *upsertStatement = "INSERT INTO defaults (key, tag, value) VALUES (?, ?, ?) "
                                        "ON CONFLICT(key) DO UPDATE SET tag = excluded.tag, value = excluded.value "
                                        "WHERE tag IS NOT excluded.tag OR value IS NOT excluded.value";

// A value as stored: its type tag and its bytes.
using Stored = std::pair<Tag, QByteArray>;

// The writes handed over to the writer thread (setDataInBackground, and every write once the
// store writes in the background), made on a thread of their own over a connection of their own
// (WAL: the store's own connection reads beside it), in the order they were handed over, only the
// newest value of a key. What is waiting when the thread wakes goes in one transaction, so that a
// burst of settings waits for the disk once, and the writes handed over together (setValues) land
// together. Until a value is in the file, the store reads it from here.
class BackgroundWrites {
public:
    // Null when the file cannot be opened a second time.
    static std::unique_ptr<BackgroundWrites> start(const QString &path)
    {
        sqlite3 *own = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
                != SQLITE_OK
            || sqlite3_exec(own, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_busy_handler(own, &retrySoon, nullptr) != SQLITE_OK) {
            qCWarning(lcDefaults).noquote() << "⚠️ defaults: no writer thread, values are written at once:"
                                            << (own ? sqlite3_errmsg(own) : "no connection");
            sqlite3_close(own);
            return nullptr;
        }
        std::unique_ptr<BackgroundWrites> writes(new BackgroundWrites(own));
        writes->m_thread = std::thread([raw = writes.get()] { raw->run(); });
        return writes;
    }

    // Everything handed over is written first.
    ~BackgroundWrites()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
        sqlite3_close(m_own);
    }
    BackgroundWrites(const BackgroundWrites &) = delete;
    BackgroundWrites &operator=(const BackgroundWrites &) = delete;

    // Each value replaces what waits for its key; nothing stands for a removal.
    void put(const QList<std::pair<QString, std::optional<Stored>>> &values)
    {
        {
            std::lock_guard lock(m_mutex);
            for (const auto &[key, value] : values) {
                Entry &entry = m_waiting[key];
                entry.value = value;
                entry.generation = ++m_generation;
                if (!entry.queued) {
                    entry.queued = true;
                    m_order.push_back(key);
                }
            }
        }
        m_wake.notify_one();
    }

    // The value waiting for `key`: nothing when none waits; a waiting removal is an empty value.
    std::optional<std::optional<Stored>> waiting(const QString &key) const
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_waiting.constFind(key);
        if (it == m_waiting.cend())
            return std::nullopt;
        return it->value;
    }

    // The keys waiting, each with whether it waits to be removed.
    QList<std::pair<QString, bool>> waitingKeys() const
    {
        std::lock_guard lock(m_mutex);
        QList<std::pair<QString, bool>> keys;
        keys.reserve(m_waiting.size());
        for (auto it = m_waiting.cbegin(); it != m_waiting.cend(); ++it)
            keys.append({it.key(), !it->value.has_value()});
        return keys;
    }

    // Returns once the value handed over for `key`, if any, is in the file (or failed to get there).
    void waitFor(const QString &key)
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [&] { return !m_waiting.contains(key); });
    }

    void finish()
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [&] { return m_waiting.isEmpty(); });
    }

private:
    struct Entry {
        std::optional<Stored> value;
        quint64 generation = 0;
        bool queued = false; // in m_order, not taken by the thread yet
    };
    struct Taken {
        QString key;
        std::optional<Stored> value;
        quint64 generation = 0;
    };

    explicit BackgroundWrites(sqlite3 *own) : m_own(own) { }

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return !m_order.empty() || m_stopping; });
            if (m_order.empty())
                break; // stopping, and nothing left
            QList<Taken> taken;
            taken.reserve(qsizetype(m_order.size()));
            for (const QString &key : m_order) {
                Entry &entry = m_waiting[key];
                entry.queued = false;
                taken.append({key, entry.value, entry.generation});
            }
            m_order.clear();
            lock.unlock();
            const bool written = write(taken);
            if (!written)
                qCWarning(lcDefaults).noquote()
                    << "❌ defaults: write of" << taken.size() << "values failed:" << sqlite3_errmsg(m_own);
            lock.lock();
            // A newer value handed over meanwhile stays, for its own write; a value that could not
            // be written is not read any more: the store answers what its file holds.
            for (const Taken &one : std::as_const(taken)) {
                if (const auto it = m_waiting.find(one.key); it != m_waiting.end() && it->generation == one.generation)
                    m_waiting.erase(it);
            }
            m_idle.notify_all();
        }
        sqlite3_finalize(m_upsert);
        sqlite3_finalize(m_delete);
        m_upsert = nullptr;
        m_delete = nullptr;
    }

    // All of `taken` in one transaction, or none.
    bool write(const QList<Taken> &taken)
    {
        if (sqlite3_exec(m_own, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        for (const Taken &one : taken) {
            if (!writeOne(one)) {
                sqlite3_exec(m_own, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
        }
        if (sqlite3_exec(m_own, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_exec(m_own, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        return true;
    }

    bool writeOne(const Taken &one)
    {
        const QByteArray keyText = one.key.toUtf8();
        if (!one.value) {
            if (!m_delete
                && sqlite3_prepare_v2(m_own, "DELETE FROM defaults WHERE key = ?", -1, &m_delete, nullptr) != SQLITE_OK)
                return false;
            const bool ok
                = sqlite3_bind_text(m_delete, 1, keyText.constData(), int(keyText.size()), SQLITE_STATIC) == SQLITE_OK
                && sqlite3_step(m_delete) == SQLITE_DONE;
            sqlite3_reset(m_delete);
            sqlite3_clear_bindings(m_delete);
            return ok;
        }
        if (!m_upsert && sqlite3_prepare_v2(m_own, upsertStatement, -1, &m_upsert, nullptr) != SQLITE_OK)
            return false;
        const QByteArray &value = one.value->second;
        const bool ok
            = sqlite3_bind_text(m_upsert, 1, keyText.constData(), int(keyText.size()), SQLITE_STATIC) == SQLITE_OK
            && sqlite3_bind_int(m_upsert, 2, static_cast<int>(one.value->first)) == SQLITE_OK
            && sqlite3_bind_blob(m_upsert, 3, value.constData(), int(value.size()), SQLITE_STATIC) == SQLITE_OK
            && sqlite3_step(m_upsert) == SQLITE_DONE;
        sqlite3_reset(m_upsert);
        sqlite3_clear_bindings(m_upsert);
        return ok;
    }

    sqlite3 *m_own;
    sqlite3_stmt *m_upsert = nullptr;
    sqlite3_stmt *m_delete = nullptr;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    QHash<QString, Entry> m_waiting;
    std::deque<QString> m_order;
    quint64 m_generation = 0;
    bool m_stopping = false;
};

QVariant decoded(const Stored &stored)
{
    const QByteArray &raw = stored.second;
    switch (stored.first) {
    case Tag::text: return QString::fromUtf8(raw);
    case Tag::bytes: return raw;
    case Tag::boolean: return raw == "1";
    case Tag::integer: return raw.toLongLong();
    case Tag::number: return raw.toDouble();
    }
    return {};
}
} // namespace

struct UserDefaults::Impl {
    QString connectionName;
    QSqlDatabase db;
    std::unique_ptr<SqliteCheckpointer> checkpointer; // for a store in a file
    std::unique_ptr<BackgroundWrites> background; // started by the first write handed over
    bool noBackground = false; // the writer thread could not be started: values are written at once
    bool everyWriteInBackground = false;

    // The writer thread, started when first wanted; null in memory or when it cannot be started.
    BackgroundWrites *writer()
    {
        if (!background && !noBackground && db.databaseName() != u":memory:") {
            background = BackgroundWrites::start(db.databaseName());
            noBackground = !background;
        }
        return background.get();
    }
    // The value as the file holds it.
    std::optional<Stored> fileValue(const QString &key) const
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT tag, value FROM defaults WHERE key = ?"));
        q.addBindValue(key);
        if (!q.exec() || !q.next())
            return std::nullopt;
        return Stored {static_cast<Tag>(q.value(0).toInt()), q.value(1).toByteArray()};
    }
    // The value as reads answer it: the one waiting for the writer thread, else the file's.
    std::optional<Stored> currentValue(const QString &key) const
    {
        if (background) {
            if (std::optional<std::optional<Stored>> waiting = background->waiting(key))
                return *waiting;
        }
        return fileValue(key);
    }
};

UserDefaults::UserDefaults(QString connectionName) : d(std::make_unique<Impl>())
{
    d->connectionName = std::move(connectionName);
}

UserDefaults::~UserDefaults()
{
    const QString name = d->connectionName;
    d->background.reset();
    d->checkpointer.reset();
    d->db.close();
    d->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

std::unique_ptr<UserDefaults> UserDefaults::open(const QString &path, QString *error)
{
    return openChecked(path, nullptr, error);
}

std::unique_ptr<UserDefaults> UserDefaults::openChecked(
    const QString &path, SqliteFile::Failure *failure, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::unique_ptr<UserDefaults> defaults(new UserDefaults(nextConnectionName()));
    defaults->d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), defaults->d->connectionName);
    defaults->d->db.setDatabaseName(path);
    if (!defaults->initialise(error, failure))
        return nullptr;
    return defaults;
}

std::unique_ptr<UserDefaults> UserDefaults::openOrStartFresh(const QString &path, std::optional<OpenProblem> *problem)
{
    SqliteFile::Failure failure = SqliteFile::Failure::none;
    QString error;
    if (std::unique_ptr<UserDefaults> defaults = openChecked(path, &failure, &error))
        return defaults;

    OpenProblem found;
    found.kind = failure == SqliteFile::Failure::damaged ? OpenProblem::Kind::damaged : OpenProblem::Kind::unwritable;
    found.path = path;
    found.reason = error;
    qCCritical(lcDefaults).noquote() << "❌ defaults store" << path << "cannot be used:" << error;
    // A file that another process holds is left alone; a damaged or unwritable one makes way for a
    // fresh store, kept whole beside it.
    if (failure == SqliteFile::Failure::damaged || failure == SqliteFile::Failure::unwritable) {
        QString moveError;
        if (const std::optional<QString> kept = SqliteFile::setAside(path, &moveError)) {
            found.keptAs = *kept;
            if (!kept->isEmpty())
                qCWarning(lcDefaults).noquote() << "⚠️ defaults store kept as" << *kept;
            QString freshError;
            if (std::unique_ptr<UserDefaults> fresh = openChecked(path, nullptr, &freshError)) {
                if (problem)
                    *problem = found;
                return fresh;
            }
            qCCritical(lcDefaults).noquote() << "❌ no fresh defaults store at" << path << ":" << freshError;
        } else {
            qCCritical(lcDefaults).noquote() << "❌ defaults store" << path << "could not be moved aside:" << moveError;
        }
    }
    found.inMemory = true;
    if (problem)
        *problem = found;
    return inMemory();
}

std::unique_ptr<UserDefaults> UserDefaults::inMemory()
{
    std::unique_ptr<UserDefaults> defaults(new UserDefaults(nextConnectionName()));
    defaults->d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), defaults->d->connectionName);
    defaults->d->db.setDatabaseName(QStringLiteral(":memory:"));
    QString error;
    if (!defaults->initialise(&error))
        qFatal("in-memory defaults: %s", qPrintable(error));
    return defaults;
}

bool UserDefaults::initialise(QString *error, SqliteFile::Failure *failure)
{
    const auto fail = [&](const QSqlError &sqlError, const QString &text) {
        if (error)
            *error = text;
        if (failure)
            *failure = SqliteFile::classify(sqlError);
        return false;
    };
    if (!d->db.open())
        return fail(d->db.lastError(), d->db.lastError().text());
    QSqlQuery q(d->db);
    // WAL keeps readers and the writer apart; FULL synchronous makes a saved setting survive a power
    // cut, not only a crash of the application.
    for (const char *statement : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
             "CREATE TABLE IF NOT EXISTS defaults (key TEXT PRIMARY KEY NOT NULL,"
             " tag INTEGER NOT NULL, value BLOB)"}) {
        if (!q.exec(QString::fromLatin1(statement)))
            return fail(q.lastError(), q.lastError().text());
    }
    // Damaged pages are found here, not later by a read that would quietly answer "no value".
    if (!q.exec(QStringLiteral("PRAGMA quick_check")))
        return fail(q.lastError(), q.lastError().text());
    if (const QString verdict = q.next() ? q.value(0).toString() : QString(); verdict != u"ok") {
        if (error)
            *error = QStringLiteral("integrity check failed: ") + verdict;
        if (failure)
            *failure = SqliteFile::Failure::damaged;
        return false;
    }
    q.finish();
    // A store that opens but cannot be written would lose every setting without a word.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(q.lastError(), q.lastError().text());
    q.exec(QStringLiteral("ROLLBACK"));
    SqliteFile::restrictToOwner(d->db.databaseName());
    if (sqlite3 *handle = sqliteHandle(d->db))
        sqlite3_busy_handler(handle, &retrySoon, nullptr);
    if (d->db.databaseName() != u":memory:")
        d->checkpointer = SqliteCheckpointer::start(
            sqliteHandle(d->db), d->db.databaseName(), QStringLiteral("the defaults store"));
    return true;
}

UserDefaults &UserDefaults::standard()
{
    auto &instance = standardInstance();
    if (!instance)
        instance = inMemory();
    return *instance;
}

void UserDefaults::setStandard(std::unique_ptr<UserDefaults> defaults)
{
    standardInstance() = std::move(defaults);
}

bool UserDefaults::contains(const QString &key) const
{
    if (d->background) {
        if (std::optional<std::optional<Stored>> waiting = d->background->waiting(key))
            return waiting->has_value();
    }
    QSqlQuery q(d->db);
    q.prepare(QStringLiteral("SELECT 1 FROM defaults WHERE key = ?"));
    q.addBindValue(key);
    return q.exec() && q.next();
}

QVariant UserDefaults::value(const QString &key) const
{
    const std::optional<Stored> stored = d->currentValue(key);
    return stored ? decoded(*stored) : QVariant();
}

std::optional<QString> UserDefaults::string(const QString &key) const
{
    const QVariant v = value(key);
    if (!v.isValid() || v.typeId() == QMetaType::QByteArray)
        return std::nullopt;
    return v.toString();
}

std::optional<QByteArray> UserDefaults::data(const QString &key) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

bool UserDefaults::boolean(const QString &key) const
{
    return value(key).toBool();
}

qint64 UserDefaults::integer(const QString &key) const
{
    return value(key).toLongLong();
}

double UserDefaults::number(const QString &key) const
{
    return value(key).toDouble();
}

namespace {
std::optional<Stored> encode(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return std::pair {Tag::text, value.toString().toUtf8()};
    case QMetaType::QByteArray: return std::pair {Tag::bytes, value.toByteArray()};
    case QMetaType::Bool: return std::pair {Tag::boolean, QByteArray(value.toBool() ? "1" : "0")};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return std::pair {Tag::integer, QByteArray::number(value.toLongLong())};
    case QMetaType::Double:
    case QMetaType::Float:
        return std::pair {Tag::number, QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)};
    default: return std::nullopt;
    }
}
} // namespace

bool UserDefaults::setValues(const QList<std::pair<QString, QVariant>> &values)
{
    if (d->everyWriteInBackground && d->writer()) {
        // Encoded first: a value that cannot be stored writes none of them.
        QList<std::pair<QString, std::optional<Stored>>> changed;
        for (const auto &[key, value] : values) {
            std::optional<Stored> encoded;
            if (value.isValid()) {
                encoded = encode(value);
                if (!encoded) {
                    qCWarning(lcDefaults)
                        << "❌ defaults: cannot store a value of type" << value.typeName() << "under" << key;
                    return false;
                }
            }
            // A value stored as it is already is not written again: the writer thread has nothing
            // to wait for the disk for.
            if (d->currentValue(key) != encoded)
                changed.append({key, std::move(encoded)});
        }
        if (!changed.isEmpty())
            d->background->put(changed);
        return true;
    }
    // A key's writes reach the file in the order they were made.
    if (d->background) {
        for (const auto &[key, value] : values)
            d->background->waitFor(key);
    }
    if (!d->db.transaction()) {
        qCWarning(lcDefaults) << "❌ defaults: cannot begin a transaction:" << d->db.lastError().text();
        return false;
    }
    QSqlQuery q(d->db);
    for (const auto &[key, value] : values) {
        bool ok = false;
        if (!value.isValid()) {
            q.prepare(QStringLiteral("DELETE FROM defaults WHERE key = ?"));
            q.addBindValue(key);
            ok = q.exec();
        } else if (auto encoded = encode(value)) {
            // A value stored as it is already changes no page, so its commit waits for no disk.
            q.prepare(QString::fromLatin1(upsertStatement));
            q.addBindValue(key);
            q.addBindValue(static_cast<int>(encoded->first));
            q.addBindValue(encoded->second);
            ok = q.exec();
        } else {
            qCWarning(lcDefaults) << "❌ defaults: cannot store a value of type" << value.typeName() << "under" << key;
        }
        if (!ok) {
            if (q.lastError().isValid())
                qCWarning(lcDefaults) << "❌ defaults: write of" << key << "failed:" << q.lastError().text();
            d->db.rollback();
            return false;
        }
    }
    if (!d->db.commit()) {
        qCWarning(lcDefaults) << "❌ defaults: commit failed:" << d->db.lastError().text();
        d->db.rollback();
        return false;
    }
    return true;
}

bool UserDefaults::setValue(const QString &key, const QVariant &value)
{
    return setValues({{key, value}});
}

bool UserDefaults::remove(const QString &key)
{
    return setValues({{key, QVariant()}});
}

void UserDefaults::setDataInBackground(const QString &key, const QByteArray &value)
{
    if (BackgroundWrites *writer = d->writer())
        writer->put({{key, Stored {Tag::bytes, value}}});
    else
        setData(key, value);
}

void UserDefaults::setWritesInBackground(bool inBackground)
{
    d->everyWriteInBackground = inBackground;
}

void UserDefaults::finishBackgroundWrites()
{
    if (d->background)
        d->background->finish();
}

QStringList UserDefaults::keys(const QString &prefix) const
{
    QSqlQuery q(d->db);
    if (prefix.isEmpty()) {
        q.prepare(QStringLiteral("SELECT key FROM defaults ORDER BY key"));
    } else {
        q.prepare(QStringLiteral("SELECT key FROM defaults WHERE substr(key, 1, ?) = ? ORDER BY key"));
        q.addBindValue(prefix.size());
        q.addBindValue(prefix);
    }
    QStringList out;
    if (q.exec())
        while (q.next())
            out.append(q.value(0).toString());
    if (d->background) {
        bool changed = false;
        for (const auto &[key, removal] : d->background->waitingKeys()) {
            if (!key.startsWith(prefix))
                continue;
            if (removal) {
                changed = out.removeOne(key) || changed;
            } else if (!out.contains(key)) {
                out.append(key);
                changed = true;
            }
        }
        if (changed)
            std::sort(out.begin(), out.end());
    }
    return out;
}
