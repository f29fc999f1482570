#include "platform/SearchIndex.h"

#include "platform/AppPaths.h"
#include "platform/SqliteFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

std::atomic<int> connectionCounter {0};

// The index's layout: 1 links each text row to its item by rowid; 2 records whose entries it holds.
constexpr int ownedSchema = 2;

// A step of writing in steps takes about this long, its commit included, before it lets the
// window's writes at once (a claim, a clearing) have the index.
constexpr qint64 stepBudgetNs = 8'000'000;
// The log is copied into the index after this many steps, and after the last, in a step of its
// own: SQLite's own checkpoint, after every thousand pages, fell inside a step's commit on top of
// the full-text index's merging and made that step several times as long.
constexpr int stepsPerCheckpoint = 2;
// The full-text index would merge its segments as it is written, in the commit that writes them:
// now and then for 20-25 ms, whatever the commit wrote. Its own merging is off (set at every
// open) and the index merges in steps of their own after each write instead, about this many
// pages a step (a few milliseconds).
constexpr int pagesPerMerge = 64;

void printLine(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Runs `sql` on `db`; a failure is printed, named `what`.
bool execOn(const QSqlDatabase &db, const QString &sql, const QString &what)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    printLine(u"[Spotlight] %1 error: "_s.arg(what) + q.lastError().text());
    return false;
}

// A · B: the non-empty texts joined by " · ".
QString joined(const QStringList &parts)
{
    QStringList nonEmpty;
    for (const QString &p : parts) {
        if (!p.isEmpty())
            nonEmpty.append(p);
    }
    return nonEmpty.join(u" \u00B7 "_s);
}

QString domain(const char *suffix)
{
    return QString::fromUtf8(SearchIndex::bundleIdentifier) + QString::fromUtf8(suffix);
}

QString encodeList(const QStringList &list)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

QStringList decodeList(const QString &text)
{
    QStringList out;
    for (const auto &v : QJsonDocument::fromJson(text.toUtf8()).array())
        out.append(v.toString());
    return out;
}

// The words of a query, each quoted for FTS5 and matched as a prefix.
QString ftsQuery(const QString &query)
{
    static const QRegularExpression spaces(u"\\s+"_s);
    QStringList terms;
    for (QString word : query.split(spaces, Qt::SkipEmptyParts)) {
        word.replace(u'"', u"\"\""_s);
        terms.append(u"\""_s + word + u"\"*"_s);
    }
    return terms.join(u' ');
}

} // namespace

// Writing in steps: the entries update() asked for, written first, then (for a reindex) the
// records as they were when it began, and how far it has come.
struct SearchIndex::Job {
    QList<Item> items;
    QStringList removed;
    qsizetype nextItem = 0, nextRemoved = 0;
    Records records;
    bool prune = false; // the entries of records not among `records` go at the end
    qsizetype next = 0;
    // The records whose entries it wrote, for the pruning; and the entries written or taken away
    // by update() since it began, which are newer than its records.
    QSet<QUuid> kept;
    QSet<QString> settled;
    qint64 prunedUpTo = 0; // the rowid up to which the pruning has looked
    bool pruned = false;
    qint64 lastCommitNs = 0; // what the last step's commit took
    bool mergeDue = false; // a step of merging follows the last write

    bool hasWork() const
    {
        return nextItem < items.size() || nextRemoved < removed.size() || next < recordCount(records)
            || (prune && !pruned);
    }
};

SearchIndex &SearchIndex::shared()
{
    static SearchIndex instance(QDir(AppPaths::dataDir()).filePath(u"search-index.sqlite"_s));
    return instance;
}

SearchIndex::SearchIndex(const QString &databasePath, QObject *parent)
    : QObject(parent), m_path(databasePath), m_connection(u"corvanta-search-%1"_s.arg(connectionCounter.fetch_add(1))),
      m_inMemory(databasePath.isEmpty() || databasePath == u":memory:"_s)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    db.setDatabaseName(databasePath);
    if (!db.open()) {
        printLine(u"[Spotlight] Indexing error: "_s + db.lastError().text());
        return;
    }
    SqliteFile::restrictToOwner(databasePath);
    QSqlQuery version(db);
    bool versionRead = version.exec(u"PRAGMA user_version"_s) && version.next();
    if (!versionRead && SqliteFile::classify(version.lastError()) == SqliteFile::Failure::damaged) {
        // The index never waits for the disk (below), so a system crash can leave it damaged: it
        // holds nothing the records do not, so it is put aside and built again.
        version = QSqlQuery();
        db.close();
        QString why;
        if (!SqliteFile::setAside(databasePath, &why) || !db.open()) {
            printLine(u"[Spotlight] Indexing error: the index is damaged and cannot be replaced: "_s + why);
            return;
        }
        SqliteFile::restrictToOwner(databasePath);
        version = QSqlQuery(db);
        versionRead = version.exec(u"PRAGMA user_version"_s) && version.next();
    }
    const int schema = versionRead ? version.value(0).toInt() : 0;
    version.finish(); // a statement still open would lock the tables against the drops below
    // The index can always be built again from the records: nothing waits for the disk, so a
    // checkpoint of its log never holds the window up while a fleet is indexed.
    exec(u"PRAGMA journal_mode=WAL"_s, u"open"_s);
    exec(u"PRAGMA synchronous=OFF"_s, u"open"_s);
    // The content of an item is kept in `items`; the searchable text in `search_text`, full-text
    // indexed when the SQLite build has FTS5. A text row has the rowid of its item, so replacing an
    // item finds its text by rowid: a full-text table has no index on its other columns, and a
    // lookup by identifier would read the whole table for every item.
    if (schema < ownedSchema) {
        // An index of an earlier layout is dropped and built again by the next reindex: its texts
        // were not linked by rowid, or nothing says whose entries it holds, so none may be shown.
        exec(u"DROP TABLE IF EXISTS search_text"_s, u"upgrade"_s);
        exec(u"DROP TABLE IF EXISTS items"_s, u"upgrade"_s);
        exec(u"DROP TABLE IF EXISTS owner"_s, u"upgrade"_s);
        exec(u"PRAGMA user_version = %1"_s.arg(ownedSchema), u"upgrade"_s);
    }
    // The user whose entries the index holds: one row, or none while it holds nothing.
    exec(u"CREATE TABLE IF NOT EXISTS owner (user TEXT NOT NULL)"_s, u"create"_s);
    exec(u"CREATE TABLE IF NOT EXISTS items (identifier TEXT PRIMARY KEY, domain TEXT NOT NULL, title TEXT NOT NULL,"
         " description TEXT NOT NULL, due_date TEXT, keywords TEXT NOT NULL, phones TEXT NOT NULL,"
         " emails TEXT NOT NULL)"_s,
        u"create"_s);
    QSqlQuery probe(db);
    m_fts = probe.exec(u"CREATE VIRTUAL TABLE IF NOT EXISTS search_text USING fts5(identifier UNINDEXED, body)"_s);
    if (!m_fts)
        exec(u"CREATE TABLE IF NOT EXISTS search_text (identifier TEXT NOT NULL, body TEXT NOT NULL)"_s, u"create"_s);
    else
        exec(u"INSERT INTO search_text(search_text, rank) VALUES('automerge', 0)"_s, u"merge"_s);
}

SearchIndex::~SearchIndex()
{
    m_worker.reset(); // its step ends, and its connection closes on its thread
    m_writer.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool SearchIndex::isOpen() const
{
    return QSqlDatabase::database(m_connection, false).isOpen();
}

bool SearchIndex::exec(const QString &sql, const QString &what) const
{
    return execOn(QSqlDatabase::database(m_connection, false), sql, what);
}

QString SearchIndex::vesselName(const QUuid &vesselID, const QList<Vessel> &vessels)
{
    for (const Vessel &v : vessels) {
        if (v.id == vesselID)
            return v.name;
    }
    return QString();
}

QString SearchIndex::itemIdentifier(const QString &kind, const QUuid &id)
{
    return u"corvanta."_s + kind + u'.' + id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<std::pair<QString, QUuid>> SearchIndex::parseItemIdentifier(const QString &identifier)
{
    // At most two splits from the left, empty pieces dropped: "corvanta..task.<id>" still parses.
    QStringList pieces;
    qsizetype from = 0;
    while (pieces.size() < 2) {
        const qsizetype dot = identifier.indexOf(u'.', from);
        if (dot < 0)
            break;
        const QString piece = identifier.mid(from, dot - from);
        if (!piece.isEmpty())
            pieces.append(piece);
        from = dot + 1;
    }
    const QString rest = identifier.mid(from);
    if (!rest.isEmpty())
        pieces.append(rest);
    if (pieces.size() != 3 || pieces[0] != u"corvanta"_s)
        return std::nullopt;
    static const QRegularExpression uuidText(
        u"^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"_s);
    if (!uuidText.match(pieces[2]).hasMatch())
        return std::nullopt;
    return std::make_pair(pieces[1], QUuid::fromString(pieces[2]));
}

std::optional<SearchIndex::Item> SearchIndex::taskItem(const MaintenanceTask &t, const QList<Vessel> &vessels)
{
    if (t.isCompleted)
        return std::nullopt;
    const QString category = rawValue(t.category);
    const QString vessel = vesselName(t.vesselID, vessels);
    Item item;
    item.identifier = itemIdentifier(u"task"_s, t.id);
    item.domain = domain(".tasks");
    item.title = t.title;
    item.contentDescription = joined({category, vessel});
    item.dueDate = t.dueDate;
    item.keywords = {category, label(t.kind), vessel};
    return item;
}

SearchIndex::Item SearchIndex::contactItem(const ShipContact &c, const QList<Vessel> &vessels)
{
    const QString role = rawValue(c.role);
    const QString vessel = vesselName(c.vesselID, vessels);
    Item item;
    item.identifier = itemIdentifier(u"contact"_s, c.id);
    item.domain = domain(".contacts");
    item.title = c.displayName();
    item.contentDescription = joined({role, vessel});
    if (!c.phone.isEmpty())
        item.phoneNumbers = {c.phone};
    if (!c.email.isEmpty())
        item.emailAddresses = {c.email};
    item.keywords = {role, c.port, vessel};
    return item;
}

SearchIndex::Item SearchIndex::equipmentItem(const EquipmentItem &e, const QList<Vessel> &vessels)
{
    const QString system = rawValue(e.system);
    const QString vessel = vesselName(e.vesselID, vessels);
    QStringList names;
    for (const QString &n : {e.component, e.make, e.model}) {
        if (!n.isEmpty())
            names.append(n);
    }
    Item item;
    item.identifier = itemIdentifier(u"equipment"_s, e.id);
    item.domain = domain(".equipment");
    item.title = names.isEmpty() ? u"Equipment"_s : names.join(u' ');
    item.contentDescription = joined({system, vessel});
    item.keywords = {system, e.make, e.model, e.serialNumber, vessel};
    return item;
}

SearchIndex::Item SearchIndex::guestItem(const GuestProfile &g, const QList<Vessel> &vessels)
{
    const QString vessel = vesselName(g.vesselID, vessels);
    Item item;
    item.identifier = itemIdentifier(u"guest"_s, g.id);
    item.domain = domain(".guests");
    item.title = g.displayName();
    item.contentDescription = vessel;
    if (!g.email.isEmpty())
        item.emailAddresses = {g.email};
    if (!g.nationality.isEmpty())
        item.keywords = {g.nationality, vessel};
    return item;
}

qsizetype SearchIndex::recordCount(const Records &r)
{
    return r.tasks.size() + r.contacts.size() + r.equipment.size() + r.guestProfiles.size();
}

QUuid SearchIndex::idAt(const Records &r, qsizetype position)
{
    if (position < r.tasks.size())
        return r.tasks[position].id;
    position -= r.tasks.size();
    if (position < r.contacts.size())
        return r.contacts[position].id;
    position -= r.contacts.size();
    if (position < r.equipment.size())
        return r.equipment[position].id;
    position -= r.equipment.size();
    return r.guestProfiles.at(position).id;
}

std::optional<SearchIndex::Item> SearchIndex::itemAt(const Records &r, qsizetype position)
{
    if (position < r.tasks.size())
        return taskItem(r.tasks[position], r.vessels);
    position -= r.tasks.size();
    if (position < r.contacts.size())
        return contactItem(r.contacts[position], r.vessels);
    position -= r.contacts.size();
    if (position < r.equipment.size())
        return equipmentItem(r.equipment[position], r.vessels);
    position -= r.equipment.size();
    return guestItem(r.guestProfiles.at(position), r.vessels);
}

QList<SearchIndex::Item> SearchIndex::buildItems(const Records &r)
{
    QList<Item> items;
    const qsizetype count = recordCount(r);
    items.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        if (std::optional<Item> item = itemAt(r, i))
            items.append(std::move(*item));
    }
    return items;
}

// Writes items into the index inside one transaction: an item whose stored copy reads the same is
// left alone, so reindexing unchanged records reads and writes nothing else.
class SearchIndex::Writer {
public:
    explicit Writer(const QSqlDatabase &db)
        : m_database(db), m_find(db), m_update(db), m_insert(db), m_dropText(db), m_putText(db), m_dropItem(db)
    {
        m_find.setForwardOnly(true);
        m_find.prepare(u"SELECT rowid, domain, title, description, due_date, keywords, phones, emails FROM items"
                       " WHERE identifier = ?"_s);
        m_update.prepare(u"UPDATE items SET domain = ?, title = ?, description = ?, due_date = ?, keywords = ?,"
                         " phones = ?, emails = ? WHERE rowid = ?"_s);
        m_insert.prepare(u"INSERT INTO items (domain, title, description, due_date, keywords, phones, emails,"
                         " identifier) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s);
        m_dropText.prepare(u"DELETE FROM search_text WHERE rowid = ?"_s);
        m_putText.prepare(u"INSERT INTO search_text (rowid, identifier, body) VALUES (?, ?, ?)"_s);
        m_dropItem.prepare(u"DELETE FROM items WHERE rowid = ?"_s);
    }

    // False with the reason when a statement failed (the caller rolls the transaction back).
    bool write(const Item &item, QString *error)
    {
        const QStringList columns {item.domain, item.title, item.contentDescription,
            item.dueDate ? item.dueDate->toUTC().toString(Qt::ISODate) : QString(), encodeList(item.keywords),
            encodeList(item.phoneNumbers), encodeList(item.emailAddresses)};
        m_find.addBindValue(item.identifier);
        if (!m_find.exec())
            return fail(m_find, error);
        std::optional<qint64> rowid;
        bool same = false;
        if (m_find.next()) {
            rowid = m_find.value(0).toLongLong();
            same = true;
            for (qsizetype c = 0; c < columns.size() && same; ++c) {
                const QVariant stored = m_find.value(int(c) + 1);
                // A missing due date is stored as NULL.
                same = c == 3 && columns[c].isEmpty() ? stored.isNull() : stored.toString() == columns[c];
            }
        }
        m_find.finish();
        if (same)
            return true;
        QSqlQuery &put = rowid ? m_update : m_insert;
        for (qsizetype c = 0; c < columns.size(); ++c)
            put.addBindValue(c == 3 && columns[c].isEmpty() ? QVariant() : QVariant(columns[c]));
        put.addBindValue(rowid ? QVariant(*rowid) : QVariant(item.identifier));
        if (!put.exec())
            return fail(put, error);
        if (rowid) {
            m_dropText.addBindValue(*rowid);
            if (!m_dropText.exec())
                return fail(m_dropText, error);
        } else {
            rowid = put.lastInsertId().toLongLong();
        }
        const QString body = QStringList {item.title, item.contentDescription, item.keywords.join(u' '),
            item.phoneNumbers.join(u' '), item.emailAddresses.join(u' ')}
                                 .join(u'\n');
        m_putText.addBindValue(*rowid);
        m_putText.addBindValue(item.identifier);
        m_putText.addBindValue(body);
        if (!m_putText.exec())
            return fail(m_putText, error);
        return true;
    }

    // Takes the entry of `identifier` away; none is no error.
    bool remove(const QString &identifier, QString *error)
    {
        m_find.addBindValue(identifier);
        if (!m_find.exec())
            return fail(m_find, error);
        const std::optional<qint64> rowid = m_find.next() ? std::optional(m_find.value(0).toLongLong()) : std::nullopt;
        m_find.finish();
        return !rowid || removeRow(*rowid, error);
    }

    bool removeRow(qint64 rowid, QString *error)
    {
        m_dropText.addBindValue(rowid);
        if (!m_dropText.exec())
            return fail(m_dropText, error);
        m_dropItem.addBindValue(rowid);
        if (!m_dropItem.exec())
            return fail(m_dropItem, error);
        return true;
    }

    QSqlDatabase database() const { return m_database; }

private:
    static bool fail(const QSqlQuery &query, QString *error)
    {
        *error = query.lastError().text();
        return false;
    }

    QSqlDatabase m_database;
    QSqlQuery m_find, m_update, m_insert, m_dropText, m_putText;
    QSqlQuery m_dropItem;
};

void SearchIndex::WriterDeleter::operator()(Writer *writer) const
{
    delete writer;
}

// The thread that writes in steps, over a connection of its own. The window's thread hands it work
// (a reindex, updates) and takes work away under `m_state`, which no statement is run under; one
// writer at a time goes through `m_writing`, which each step holds for its transaction and which
// the writes made at once on the window's thread (a claim, a clearing, reindexAll) take too.
class SearchIndex::Worker : public QThread {
public:
    Worker(SearchIndex &index, const QString &path, const QString &connection)
        : m_index(index), m_path(path), m_connection(connection)
    {
        setObjectName(u"search index"_s);
    }

    ~Worker() override
    {
        {
            QMutexLocker state(&m_state);
            m_stop = true;
            ++m_generation;
        }
        m_wake.wakeAll();
        wait();
    }

    // A reindex in place of whatever is under way or waiting, updates included.
    void replaceWith(std::unique_ptr<Job> job)
    {
        {
            QMutexLocker state(&m_state);
            ++m_generation;
            m_fresh = std::move(job);
            m_items.clear();
            m_removed.clear();
            m_working = true;
        }
        startOrWake();
    }

    // Updates, written before what a reindex under way has left.
    void add(const QList<Item> &items, const QStringList &removed)
    {
        {
            QMutexLocker state(&m_state);
            m_items += items;
            m_removed += removed;
            m_working = true;
        }
        startOrWake();
    }

    // Nothing under way or waiting is written once this returns: a step in its transaction ends
    // first and the next one finds its work gone.
    void drop()
    {
        {
            QMutexLocker state(&m_state);
            ++m_generation;
            m_fresh.reset();
            m_items.clear();
            m_removed.clear();
            m_working = false;
        }
        QMutexLocker writing(&m_writing);
    }

    bool isWorking() const
    {
        QMutexLocker state(&m_state);
        return m_working;
    }

    QMutex &writing() { return m_writing; }

protected:
    void run() override
    {
#ifdef Q_OS_LINUX
        // Below the window's thread: where the two want the same core (a start, with the copy's
        // readers busy too), the window's turns come first and the index waits.
        setpriority(PRIO_PROCESS, 0, 10);
#endif
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
            db.setDatabaseName(m_path);
            if (db.open()) {
                // As the window's connection: the index can always be built again.
                execOn(db, u"PRAGMA synchronous=OFF"_s, u"open"_s);
                work(db);
            } else {
                printLine(u"[Spotlight] Indexing error: "_s + db.lastError().text());
                QMutexLocker state(&m_state);
                m_fresh.reset();
                m_working = false;
            }
            m_writer.reset();
            m_job.reset();
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }

private:
    void startOrWake()
    {
        if (!isRunning())
            start();
        m_wake.wakeAll();
    }

    void work(const QSqlDatabase &db)
    {
        for (;;) {
            {
                QMutexLocker state(&m_state);
                while (!m_stop && !takeWork())
                    m_wake.wait(&m_state);
                if (m_stop)
                    return;
            }
            step(db);
        }
    }

    // Under `m_state`: the work handed over since the last step made the job's; false when there
    // is none.
    bool takeWork()
    {
        if (m_jobGeneration != m_generation) {
            m_job.reset();
            m_jobGeneration = m_generation;
        }
        if (m_fresh)
            m_job = std::move(m_fresh);
        if (!m_items.isEmpty() || !m_removed.isEmpty()) {
            if (!m_job)
                m_job = std::make_unique<Job>();
            for (const Item &item : std::as_const(m_items))
                m_job->settled.insert(item.identifier);
            for (const QString &identifier : std::as_const(m_removed))
                m_job->settled.insert(identifier);
            m_job->items += std::exchange(m_items, {});
            m_job->removed += std::exchange(m_removed, {});
        }
        if (!m_job && m_stepsSinceCheckpoint == 0)
            m_working = false;
        return m_job || m_stepsSinceCheckpoint > 0;
    }

    // One transaction's worth of the job, or a turn of merging or of copying the log into the
    // index: a few milliseconds with the index to itself.
    void step(const QSqlDatabase &db)
    {
        QMutexLocker writing(&m_writing);
        {
            QMutexLocker state(&m_state);
            if (m_jobGeneration != m_generation)
                return; // taken away while the window's thread wrote
        }
        if (m_job && m_job->mergeDue) {
            // Positive: it merges only where a level holds several segments, as the index's own would.
            execOn(
                db, u"INSERT INTO search_text(search_text, rank) VALUES('merge', %1)"_s.arg(pagesPerMerge), u"merge"_s);
            m_job->mergeDue = false;
            return;
        }
        const bool hasWork = m_job && m_job->hasWork();
        if (m_stepsSinceCheckpoint >= stepsPerCheckpoint || (!hasWork && m_stepsSinceCheckpoint > 0)) {
            // Passive: it never waits for a reader, and copies what it can.
            execOn(db, u"PRAGMA wal_checkpoint(PASSIVE)"_s, u"checkpoint"_s);
            m_stepsSinceCheckpoint = 0;
            return;
        }
        if (!hasWork) {
            finish();
            return;
        }
        QElapsedTimer clock;
        clock.start();
        // The commit writes the full-text index's new terms: a step leaves time for it, as long as
        // the last one took, but always writes something.
        const qint64 writeBudgetNs = stepBudgetNs - std::min(m_job->lastCommitNs, stepBudgetNs / 2);
        QSqlDatabase connection = db;
        connection.transaction();
        if (!m_writer)
            m_writer = std::make_unique<Writer>(db);
        QString error;
        if (!writeSome(*m_job, *m_writer, writeBudgetNs, clock, &error)) {
            connection.rollback();
            printLine(u"[Spotlight] Indexing error: "_s + error);
            m_job.reset();
            finish();
            return;
        }
        const qint64 committing = clock.nsecsElapsed();
        if (!connection.commit())
            printLine(u"[Spotlight] Indexing error: "_s + connection.lastError().text());
        m_job->lastCommitNs = clock.nsecsElapsed() - committing;
        ++m_stepsSinceCheckpoint;
        m_job->mergeDue = m_index.m_fts;
    }

    // The job is written: done, unless work came meanwhile (the next step takes it).
    void finish()
    {
        QMutexLocker state(&m_state);
        if (m_jobGeneration != m_generation || m_fresh || !m_items.isEmpty() || !m_removed.isEmpty())
            return;
        m_job.reset();
        m_working = false;
        QMetaObject::invokeMethod(
            &m_index, [index = &m_index] { emit index->reindexFinished(); }, Qt::QueuedConnection);
    }

    SearchIndex &m_index;
    const QString m_path;
    const QString m_connection;

    mutable QMutex m_state;
    QWaitCondition m_wake;
    bool m_stop = false;
    // Raised by every reindex and every clearing: a job of an earlier one is never written on.
    quint64 m_generation = 0;
    std::unique_ptr<Job> m_fresh;
    QList<Item> m_items;
    QStringList m_removed;
    bool m_working = false;

    QMutex m_writing;

    // The worker's own, touched on its thread only.
    std::unique_ptr<Job> m_job;
    quint64 m_jobGeneration = 0;
    std::unique_ptr<Writer> m_writer;
    int m_stepsSinceCheckpoint = 0;
};

void SearchIndex::WorkerDeleter::operator()(Worker *worker) const
{
    delete worker;
}

SearchIndex::Worker &SearchIndex::worker()
{
    if (!m_worker)
        m_worker.reset(new Worker(*this, m_path, m_connection + u"-steps"_s));
    return *m_worker;
}

void SearchIndex::reindexAll(const QString &user, const Records &records)
{
    if (claimFor(user))
        index(buildItems(records));
}

void SearchIndex::reindexAllInSteps(const QString &user, Records records)
{
    startJob(user, std::move(records), false);
}

void SearchIndex::replaceAllInSteps(const QString &user, Records records)
{
    startJob(user, std::move(records), true);
}

void SearchIndex::startJob(const QString &user, Records records, bool prune)
{
    if (!claimFor(user))
        return;
    // The records are as they are now: what an update still waiting would write is among them.
    auto job = std::make_unique<Job>();
    job->records = std::move(records);
    job->prune = prune;
    if (prune)
        job->kept.reserve(recordCount(job->records));
    if (m_inMemory)
        runAtOnce(std::move(job));
    else
        worker().replaceWith(std::move(job));
}

bool SearchIndex::update(const QString &user, const QList<Item> &items, const QStringList &removed)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen() || user.isEmpty() || owner() != user)
        return false;
    if (items.isEmpty() && removed.isEmpty())
        return true;
    if (m_inMemory) {
        auto job = std::make_unique<Job>();
        job->items = items;
        job->removed = removed;
        runAtOnce(std::move(job));
    } else {
        worker().add(items, removed);
    }
    return true;
}

void SearchIndex::runAtOnce(std::unique_ptr<Job> job)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    db.transaction();
    QElapsedTimer clock;
    clock.start();
    QString error;
    bool written = true;
    while (written && job->hasWork())
        written = writeSome(*job, writer(), std::numeric_limits<qint64>::max(), clock, &error);
    if (!written) {
        db.rollback();
        printLine(u"[Spotlight] Indexing error: "_s + error);
        return;
    }
    if (!db.commit())
        printLine(u"[Spotlight] Indexing error: "_s + db.lastError().text());
    QMetaObject::invokeMethod(
        this, [this] { emit reindexFinished(); }, Qt::QueuedConnection);
}

SearchIndex::Writer &SearchIndex::writer()
{
    if (!m_writer)
        m_writer.reset(new Writer(QSqlDatabase::database(m_connection, false)));
    return *m_writer;
}

std::optional<QString> SearchIndex::owner() const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(u"SELECT user FROM owner LIMIT 1"_s) || !q.next())
        return std::nullopt;
    return q.value(0).toString();
}

bool SearchIndex::claimFor(const QString &user)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen() || user.isEmpty())
        return false;
    if (owner() == user)
        return true;
    // Another user's entries go before any of this user's are written, in one transaction: the
    // index never answers one user with another's records.
    dropJob();
    std::optional<QMutexLocker<QMutex>> writing;
    if (m_worker)
        writing.emplace(&m_worker->writing());
    db.transaction();
    QSqlQuery q(db);
    q.prepare(u"INSERT INTO owner (user) VALUES (?)"_s);
    q.addBindValue(user);
    QSqlQuery clear(db);
    if (!clear.exec(u"DELETE FROM items"_s) || !clear.exec(u"DELETE FROM search_text"_s)
        || !clear.exec(u"DELETE FROM owner"_s) || !q.exec()) {
        const QString error = (clear.lastError().isValid() ? clear : q).lastError().text();
        db.rollback();
        printLine(u"[Spotlight] Indexing error: "_s + error);
        return false;
    }
    if (!db.commit()) {
        printLine(u"[Spotlight] Indexing error: "_s + db.lastError().text());
        return false;
    }
    return true;
}

void SearchIndex::dropJob()
{
    if (m_worker)
        m_worker->drop();
}

bool SearchIndex::isReindexing() const
{
    return m_worker && m_worker->isWorking();
}

bool SearchIndex::writeSome(Job &job, Writer &writer, qint64 budgetNs, const QElapsedTimer &clock, QString *error)
{
    bool written = true;
    // What update() asked for first: it is the newest.
    while (written && job.nextItem < job.items.size() && clock.nsecsElapsed() < budgetNs)
        written = writer.write(job.items.at(job.nextItem++), error);
    while (written && job.nextRemoved < job.removed.size() && clock.nsecsElapsed() < budgetNs)
        written = writer.remove(job.removed.at(job.nextRemoved++), error);
    const Records &records = job.records;
    const qsizetype count = recordCount(records);
    while (written && job.next < count && clock.nsecsElapsed() < budgetNs) {
        const qsizetype position = job.next++;
        const std::optional<Item> item = itemAt(records, position);
        if (!item)
            continue;
        if (job.prune)
            job.kept.insert(idAt(records, position));
        // An entry update() wrote or took away since this reindex began is newer than its records.
        if (!job.settled.contains(item->identifier))
            written = writer.write(*item, error);
    }
    if (written && job.next == count && job.prune && !job.pruned)
        written = pruneSome(job, writer, budgetNs, clock, error);
    return written;
}

bool SearchIndex::pruneSome(Job &job, Writer &writer, qint64 budgetNs, const QElapsedTimer &clock, QString *error)
{
    // Read a page of entries at a time, in rowid order, and drop those of no record written.
    constexpr int page = 256;
    QSqlQuery rows(writer.database());
    rows.setForwardOnly(true);
    rows.prepare(u"SELECT rowid, identifier FROM items WHERE rowid > ? ORDER BY rowid LIMIT %1"_s.arg(page));
    while (clock.nsecsElapsed() < budgetNs) {
        rows.addBindValue(job.prunedUpTo);
        if (!rows.exec()) {
            *error = rows.lastError().text();
            return false;
        }
        QList<qint64> gone;
        int read = 0;
        while (rows.next()) {
            ++read;
            const qint64 rowid = rows.value(0).toLongLong();
            const QString identifier = rows.value(1).toString();
            job.prunedUpTo = rowid;
            const QUuid id = identifier.size() >= 36 ? QUuid::fromString(QStringView(identifier).last(36)) : QUuid();
            if (!job.settled.contains(identifier) && (id.isNull() || !job.kept.contains(id)))
                gone.append(rowid);
        }
        rows.finish();
        for (const qint64 rowid : std::as_const(gone)) {
            if (!writer.removeRow(rowid, error))
                return false;
        }
        if (read < page) {
            job.pruned = true;
            return true;
        }
    }
    return true;
}

void SearchIndex::index(const QList<Item> &items)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        return;
    std::optional<QMutexLocker<QMutex>> writing;
    if (m_worker)
        writing.emplace(&m_worker->writing());
    db.transaction();
    Writer &writer = this->writer();
    QString error;
    for (const Item &item : items) {
        if (!writer.write(item, &error)) {
            db.rollback();
            printLine(u"[Spotlight] Indexing error: "_s + error);
            return;
        }
    }
    if (!db.commit())
        printLine(u"[Spotlight] Indexing error: "_s + db.lastError().text());
}

void SearchIndex::removeAll()
{
    dropJob(); // a reindex still running would bring entries back
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        return;
    std::optional<QMutexLocker<QMutex>> writing;
    if (m_worker)
        writing.emplace(&m_worker->writing());
    db.transaction();
    QSqlQuery q(db);
    if (!q.exec(u"DELETE FROM items"_s) || !q.exec(u"DELETE FROM search_text"_s) || !q.exec(u"DELETE FROM owner"_s)) {
        const QString error = q.lastError().text();
        db.rollback();
        printLine(u"[Spotlight] Delete error: "_s + error);
        return;
    }
    if (!db.commit())
        printLine(u"[Spotlight] Delete error: "_s + db.lastError().text());
}

namespace {

SearchIndex::Item readItem(const QSqlQuery &q)
{
    SearchIndex::Item item;
    item.identifier = q.value(0).toString();
    item.domain = q.value(1).toString();
    item.title = q.value(2).toString();
    item.contentDescription = q.value(3).toString();
    if (!q.value(4).isNull())
        item.dueDate = QDateTime::fromString(q.value(4).toString(), Qt::ISODate);
    item.keywords = decodeList(q.value(5).toString());
    item.phoneNumbers = decodeList(q.value(6).toString());
    item.emailAddresses = decodeList(q.value(7).toString());
    return item;
}

const QString itemColumns = u"items.identifier, domain, title, description, due_date, keywords, phones, emails"_s;

} // namespace

QList<SearchIndex::Item> SearchIndex::search(const QString &user, const QString &query, int limit) const
{
    QList<Item> hits;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen() || query.trimmed().isEmpty() || user.isEmpty() || owner() != user)
        return hits;
    QSqlQuery q(db);
    if (m_fts) {
        q.prepare(u"SELECT %1 FROM search_text JOIN items ON items.identifier = search_text.identifier"
                  " WHERE search_text MATCH ? ORDER BY rank LIMIT ?"_s.arg(itemColumns));
        q.addBindValue(ftsQuery(query));
    } else {
        static const QRegularExpression spaces(u"\\s+"_s);
        QStringList words = query.split(spaces, Qt::SkipEmptyParts);
        QStringList where;
        for (qsizetype i = 0; i < words.size(); ++i)
            where.append(u"search_text.body LIKE ? ESCAPE '\\'"_s);
        q.prepare(u"SELECT %1 FROM search_text JOIN items ON items.identifier = search_text.identifier WHERE %2"
                  " ORDER BY title LIMIT ?"_s.arg(itemColumns, where.join(u" AND "_s)));
        for (QString w : words) {
            w.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
            q.addBindValue(u'%' + w + u'%');
        }
    }
    q.addBindValue(limit);
    if (!q.exec())
        return hits; // a query the tokenizer refuses finds nothing
    while (q.next())
        hits.append(readItem(q));
    return hits;
}

std::optional<SearchIndex::Item> SearchIndex::item(const QString &user, const QString &identifier) const
{
    if (user.isEmpty() || owner() != user)
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(u"SELECT %1 FROM items WHERE identifier = ?"_s.arg(itemColumns));
    q.addBindValue(identifier);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return readItem(q);
}

int SearchIndex::count() const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(u"SELECT COUNT(*) FROM items"_s) || !q.next())
        return 0;
    return q.value(0).toInt();
}

QUrl SearchIndex::itemLink(const QString &identifier)
{
    QUrl link;
    link.setScheme(u"corvanta"_s);
    link.setHost(u"search-result"_s);
    QUrlQuery query;
    query.addQueryItem(u"item"_s, identifier);
    link.setQuery(query);
    return link;
}

std::optional<QString> SearchIndex::itemInLink(const QUrl &link)
{
    if (link.scheme().compare(u"corvanta"_s, Qt::CaseInsensitive) != 0
        || link.host().compare(u"search-result"_s, Qt::CaseInsensitive) != 0 || !link.path().isEmpty())
        return std::nullopt;
    const QUrlQuery query(link);
    if (!query.hasQueryItem(u"item"_s))
        return std::nullopt;
    return query.queryItemValue(u"item"_s, QUrl::FullyDecoded);
}

bool SearchIndex::openItem(const QString &identifier)
{
    const auto parsed = parseItemIdentifier(identifier);
    if (!parsed)
        return false;
    emit itemOpened(parsed->first, parsed->second);
    return true;
}
