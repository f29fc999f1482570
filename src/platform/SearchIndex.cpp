#include "platform/SearchIndex.h"

#include "platform/AppPaths.h"
#include "platform/SqliteFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

std::atomic<int> connectionCounter {0};

void printLine(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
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

SearchIndex &SearchIndex::shared()
{
    static SearchIndex instance(QDir(AppPaths::dataDir()).filePath(u"search-index.sqlite"_s));
    return instance;
}

SearchIndex::SearchIndex(const QString &databasePath, QObject *parent)
    : QObject(parent), m_connection(u"corvanta-search-%1"_s.arg(connectionCounter.fetch_add(1)))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    db.setDatabaseName(databasePath);
    if (!db.open()) {
        printLine(u"[Spotlight] Indexing error: "_s + db.lastError().text());
        return;
    }
    SqliteFile::restrictToOwner(databasePath);
    // The content of an item is kept in `items`; the searchable text in `search_text`, full-text
    // indexed when the SQLite build has FTS5.
    exec(u"CREATE TABLE IF NOT EXISTS items (identifier TEXT PRIMARY KEY, domain TEXT NOT NULL, title TEXT NOT NULL,"
         " description TEXT NOT NULL, due_date TEXT, keywords TEXT NOT NULL, phones TEXT NOT NULL,"
         " emails TEXT NOT NULL)"_s,
        u"create"_s);
    QSqlQuery probe(db);
    m_fts = probe.exec(u"CREATE VIRTUAL TABLE IF NOT EXISTS search_text USING fts5(identifier UNINDEXED, body)"_s);
    if (!m_fts)
        exec(
            u"CREATE TABLE IF NOT EXISTS search_text (identifier TEXT PRIMARY KEY, body TEXT NOT NULL)"_s, u"create"_s);
}

SearchIndex::~SearchIndex()
{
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
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (q.exec(sql))
        return true;
    printLine(u"[Spotlight] %1 error: "_s.arg(what) + q.lastError().text());
    return false;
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

QList<SearchIndex::Item> SearchIndex::buildItems(const Records &r)
{
    QList<Item> items;
    for (const MaintenanceTask &t : r.tasks) {
        if (t.isCompleted)
            continue;
        const QString category = rawValue(t.category);
        const QString vessel = vesselName(t.vesselID, r.vessels);
        Item item;
        item.identifier = itemIdentifier(u"task"_s, t.id);
        item.domain = domain(".tasks");
        item.title = t.title;
        item.contentDescription = joined({category, vessel});
        item.dueDate = t.dueDate;
        item.keywords = {category, label(t.kind), vessel};
        items.append(item);
    }
    for (const ShipContact &c : r.contacts) {
        const QString role = rawValue(c.role);
        const QString vessel = vesselName(c.vesselID, r.vessels);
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
        items.append(item);
    }
    for (const EquipmentItem &e : r.equipment) {
        const QString system = rawValue(e.system);
        const QString vessel = vesselName(e.vesselID, r.vessels);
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
        items.append(item);
    }
    for (const GuestProfile &g : r.guestProfiles) {
        const QString vessel = vesselName(g.vesselID, r.vessels);
        Item item;
        item.identifier = itemIdentifier(u"guest"_s, g.id);
        item.domain = domain(".guests");
        item.title = g.displayName();
        item.contentDescription = vessel;
        if (!g.email.isEmpty())
            item.emailAddresses = {g.email};
        if (!g.nationality.isEmpty())
            item.keywords = {g.nationality, vessel};
        items.append(item);
    }
    return items;
}

void SearchIndex::reindexAll(const Records &records)
{
    index(buildItems(records));
}

void SearchIndex::index(const QList<Item> &items)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        return;
    db.transaction();
    QSqlQuery putItem(db), dropText(db), putText(db);
    putItem.prepare(u"INSERT OR REPLACE INTO items VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s);
    dropText.prepare(u"DELETE FROM search_text WHERE identifier = ?"_s);
    putText.prepare(u"INSERT INTO search_text (identifier, body) VALUES (?, ?)"_s);
    for (const Item &item : items) {
        putItem.addBindValue(item.identifier);
        putItem.addBindValue(item.domain);
        putItem.addBindValue(item.title);
        putItem.addBindValue(item.contentDescription);
        putItem.addBindValue(item.dueDate ? QVariant(item.dueDate->toUTC().toString(Qt::ISODate)) : QVariant());
        putItem.addBindValue(encodeList(item.keywords));
        putItem.addBindValue(encodeList(item.phoneNumbers));
        putItem.addBindValue(encodeList(item.emailAddresses));
        dropText.addBindValue(item.identifier);
        const QString body = QStringList {item.title, item.contentDescription, item.keywords.join(u' '),
            item.phoneNumbers.join(u' '), item.emailAddresses.join(u' ')}
                                 .join(u'\n');
        putText.addBindValue(item.identifier);
        putText.addBindValue(body);
        if (!putItem.exec() || !dropText.exec() || !putText.exec()) {
            const QString reason = !putItem.lastError().text().trimmed().isEmpty() ? putItem.lastError().text()
                : !dropText.lastError().text().trimmed().isEmpty()                 ? dropText.lastError().text()
                                                                                   : putText.lastError().text();
            db.rollback();
            printLine(u"[Spotlight] Indexing error: "_s + reason);
            return;
        }
    }
    if (!db.commit())
        printLine(u"[Spotlight] Indexing error: "_s + db.lastError().text());
}

void SearchIndex::removeAll()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        return;
    QSqlQuery q(db);
    if (!q.exec(u"DELETE FROM items"_s) || !q.exec(u"DELETE FROM search_text"_s))
        printLine(u"[Spotlight] Delete error: "_s + q.lastError().text());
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

QList<SearchIndex::Item> SearchIndex::search(const QString &query, int limit) const
{
    QList<Item> hits;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen() || query.trimmed().isEmpty())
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

std::optional<SearchIndex::Item> SearchIndex::item(const QString &identifier) const
{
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

bool SearchIndex::openItem(const QString &identifier)
{
    const auto parsed = parseItemIdentifier(identifier);
    if (!parsed)
        return false;
    emit itemOpened(parsed->first, parsed->second);
    return true;
}
