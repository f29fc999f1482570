/*
 * Exercises the search index from records to results: records become items, items are written to
 * an SQLite file under one user's name, and searches and links lead back to a record's kind and
 * id. Many tests index a small fixture in a temporary folder and query the same object, or a
 * second one opened later on the same path. The tests of a reindex in steps depend on the event
 * loop, since the steps advance while it runs. Others prepare an old or damaged file first, to
 * check what opening does with it.
 */
#include "platform/SearchIndex.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

const QUuid someId = QUuid::fromString(u"6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b"_s);
const QString ann = u"ann"_s;
const QString bob = u"bob"_s;

// One vessel with both well-filled and sparse records. They give six items: two tasks, one
// contact, one piece of equipment and two guests. The counts in the tests below rest on this
// number.
SearchIndex::Records fixture()
{
    SearchIndex::Records r;
    Vessel aurora;
    aurora.name = u"Aurora"_s;
    r.vessels = {aurora};

    MaintenanceTask open;
    open.vesselID = aurora.id;
    open.title = u"Replace raw-water impeller"_s;
    open.category = TaskCategory::engine;
    open.kind = TaskKind::deficiencySquawk;
    open.dueDate = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
    // The copy needs an id of its own, or both tasks would share one identifier in the index.
    MaintenanceTask done = open;
    done.id = QUuid::createUuid();
    done.isCompleted = true;
    MaintenanceTask orphan;
    orphan.vesselID = QUuid::createUuid(); // vessel no longer exists
    orphan.title = u"Service watermaker"_s;
    orphan.category = TaskCategory::hull;
    r.tasks = {open, done, orphan};

    ShipContact contact = ShipContact::newForVessel(aurora.id);
    contact.firstName = u"Ana"_s;
    contact.company = u"Marina Bay"_s;
    contact.port = u"Palma"_s;
    contact.email = u"ana@example.com"_s;
    r.contacts = {contact};

    // No name is set, so the item's title has to come from a fallback.
    EquipmentItem blank;
    blank.vesselID = aurora.id;
    blank.serialNumber = u"SN-77"_s;
    r.equipment = {blank};

    GuestProfile noNationality(aurora.id);
    noNationality.firstName = u"Lee"_s;
    GuestProfile withNationality(aurora.id);
    withNationality.lastName = u"Moreau"_s;
    withNationality.nationality = u"French"_s;
    r.guestProfiles = {noNationality, withNationality};
    return r;
}

// The fixture and 3,000 more tasks, "Task number 0" to "Task number 2999": enough to be written
// over several steps.
SearchIndex::Records manyTasks()
{
    SearchIndex::Records many = fixture();
    for (int i = 0; i < 3000; ++i) {
        // The copies come from the open task, so they are all indexed and belong to Aurora. With
        // the fixture's six that makes 3006 entries.
        MaintenanceTask task = many.tasks.first();
        task.id = QUuid::createUuid();
        task.title = u"Task number %1"_s.arg(i);
        many.tasks.append(task);
    }
    return many;
}
} // namespace

class TestSearchIndex : public QObject {
    Q_OBJECT
private slots:
    void identifiers_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("kind"); // empty: gives none
        const QString id = someId.toString(QUuid::WithoutBraces);
        QTest::newRow("task") << u"corvanta.task."_s + id.toUpper() << u"task"_s;
        QTest::newRow("lower-case uuid") << u"corvanta.guest."_s + id << u"guest"_s;
        // Parsing returns the kind as it stands and does not check it against the known ones.
        QTest::newRow("unknown kind") << u"corvanta.yacht."_s + id << u"yacht"_s;
        // The empty piece between the two dots is dropped, which leaves the three pieces that are
        // expected.
        QTest::newRow("doubled dot") << u"corvanta..task."_s + id << u"task"_s;
        QTest::newRow("other prefix") << u"othertool.task."_s + id << QString();
        QTest::newRow("missing piece") << u"corvanta."_s + id << QString();
        QTest::newRow("malformed uuid") << u"corvanta.task.1234"_s << QString();
        // QUuid::fromString accepts braces, so the parser has to refuse this form itself.
        QTest::newRow("uuid with braces") << u"corvanta.task.{"_s + id + u"}"_s << QString();
        QTest::newRow("extra piece") << u"corvanta.task.x."_s + id << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void identifiers()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, kind);
        const auto parsed = SearchIndex::parseItemIdentifier(identifier);
        QCOMPARE(parsed.has_value(), !kind.isEmpty());
        if (parsed) {
            QCOMPARE(parsed->first, kind);
            QCOMPARE(parsed->second, someId);
        }
    }

    void identifierRoundTripsUpperCase()
    {
        const QString id = SearchIndex::itemIdentifier(u"contact"_s, someId);
        QCOMPARE(id, u"corvanta.contact.6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B"_s);
        QCOMPARE(SearchIndex::parseItemIdentifier(id)->second, someId);
    }

    void itemsFollowTheRecords()
    {
        const auto r = fixture();
        const auto items = SearchIndex::buildItems(r);
        // Items come out by record type: tasks, contacts, equipment, guests. The positions used
        // below depend on that order.
        QCOMPARE(items.size(), 2 + 1 + 1 + 2); // the completed task is left out

        const auto &task = items[0];
        QCOMPARE(task.identifier, SearchIndex::itemIdentifier(u"task"_s, r.tasks[0].id));
        QCOMPARE(task.domain, u"com.corvanta.app.tasks"_s);
        QCOMPARE(task.contentDescription, u"Engine \u00B7 Aurora"_s);
        QCOMPARE(task.keywords, (QStringList {u"Engine"_s, u"Deficiency / Squawk"_s, u"Aurora"_s}));
        QCOMPARE(task.dueDate, r.tasks[0].dueDate);

        const auto &orphan = items[1];
        // Without a vessel the description is the category alone, with no separator, while the
        // keyword list keeps an empty third place.
        QCOMPARE(orphan.contentDescription, u"Hull"_s);
        QCOMPARE(orphan.keywords.size(), 3);
        QCOMPARE(orphan.keywords[2], QString());
        QVERIFY(!orphan.dueDate);

        const auto &contact = items[2];
        QVERIFY(contact.phoneNumbers.isEmpty());
        QCOMPARE(contact.emailAddresses, QStringList {u"ana@example.com"_s});
        QCOMPARE(contact.keywords[1], u"Palma"_s);

        QCOMPARE(items[3].title, u"Equipment"_s);
        // The list keeps its five places although the fixture sets little more than a serial
        // number.
        QCOMPARE(items[3].keywords.size(), 5);

        // A guest without a nationality gets no keywords at all, not even the vessel's name, which
        // then appears in the description only.
        QVERIFY(items[4].keywords.isEmpty());
        QCOMPARE(items[4].contentDescription, u"Aurora"_s);
        QCOMPARE(items[5].keywords, (QStringList {u"French"_s, u"Aurora"_s}));
    }

    void reindexReplacesAndSearchFinds()
    {
        QTemporaryDir dir;
        SearchIndex index(dir.filePath(u"search.sqlite"_s));
        QVERIFY(index.isOpen());
        QVERIFY(index.usesFullTextSearch());
        const auto r = fixture();
        index.reindexAll(ann, r);
        // The second run writes the same identifiers again, so it has to replace entries instead
        // of adding them.
        index.reindexAll(ann, r);
        QCOMPARE(index.count(), 6); // one entry per record, not two

        // Words match by their beginnings, and all of them must match: "aur" alone would fit the
        // five entries that name Aurora, and "impel" narrows them to one.
        const auto hits = index.search(ann, u"impel aur"_s);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].title, u"Replace raw-water impeller"_s);
        QCOMPARE(hits[0].dueDate, r.tasks[0].dueDate);
        // FTS5 does not allow "@" or "-" in an unquoted query word, so typed text like this cannot
        // go into the query as it is.
        QCOMPARE(index.search(ann, u"ana@example"_s).size(), 1);
        QCOMPARE(index.search(ann, u"SN-77"_s).size(), 1);
        QVERIFY(index.search(ann, u"\"unbalanced"_s).size() <= 1); // odd input never fails the caller

        // A task completed since stays until everything is cleared.
        auto changed = r;
        // A completed task yields no item, so a reindex for the same user neither rewrites nor
        // deletes its earlier entry.
        changed.tasks[0].isCompleted = true;
        index.reindexAll(ann, changed);
        QCOMPARE(index.search(ann, u"impeller"_s).size(), 1);
        index.removeAll();
        QCOMPARE(index.count(), 0);
    }

    // The index answers only the user whose entries it holds: another user's reindex empties it
    // before writing, also one still in steps, and clearing it leaves nobody's entries.
    void entriesAreOneUsers()
    {
        QTemporaryDir dir;
        SearchIndex index(dir.filePath(u"search.sqlite"_s));
        const auto r = fixture();
        const QString impeller = SearchIndex::itemIdentifier(u"task"_s, r.tasks[0].id);
        index.reindexAll(ann, r);
        QCOMPARE(index.owner(), ann);
        QCOMPARE(index.search(bob, u"impeller"_s).size(), 0);
        QVERIFY(!index.item(bob, impeller));
        QCOMPARE(index.item(ann, impeller)->title, u"Replace raw-water impeller"_s);
        // An empty user name matches no owner and does not stand for all users.
        QCOMPARE(index.search(QString(), u"impeller"_s).size(), 0);

        SearchIndex::Records bobs;
        MaintenanceTask windlass;
        windlass.title = u"Grease the windlass"_s;
        bobs.tasks = {windlass};
        index.reindexAllInSteps(bob, bobs);
        // Gone at once, whatever the steps have written of Bob's yet.
        QCOMPARE(index.search(bob, u"impeller"_s).size(), 0);
        QVERIFY(!index.item(bob, impeller));
        QCOMPARE(index.search(ann, u"impeller"_s).size(), 0);
        // The spy can be set up after the call because the steps wait for the event loop, which
        // has not run since. Had the work finished inside the call, the signal would be missed and
        // the wait would time out.
        QSignalSpy finished(&index, &SearchIndex::reindexFinished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(index.owner(), bob);
        QCOMPARE(index.search(bob, u"windlass"_s).size(), 1);
        QCOMPARE(index.search(bob, u"impeller"_s).size(), 0);

        // Ann's reindex replaces Bob's steps still under way: none of his entries comes back.
        index.reindexAllInSteps(bob, bobs);
        index.reindexAll(ann, r);
        // Runs the event loop, so that a leftover step of Bob's would get its turn and show up in
        // the checks below.
        QTest::qWait(50);
        QCOMPARE(index.owner(), ann);
        QCOMPARE(index.search(ann, u"windlass"_s).size(), 0);
        QCOMPARE(index.count(), 6);

        index.removeAll();
        // Clearing removes the owner together with the entries, so Ann finds nothing either.
        QVERIFY(!index.owner());
        QCOMPARE(index.search(ann, u"impeller"_s).size(), 0);
    }

    // An index written before it recorded whose entries it holds is emptied on opening: nothing
    // says whom they belong to.
    void indexOfNobodyKnownIsEmptied()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"search.sqlite"_s);
        {
            // The inner scope closes the index before another connection changes its file.
            SearchIndex index(path);
            index.reindexAll(ann, fixture());
        }
        {
            // The block ends the life of the connection and query objects before removeDatabase is
            // called. Qt warns that the connection is still in use if a copy of it is left.
            QSqlDatabase old = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"previous-layout"_s);
            old.setDatabaseName(path);
            QVERIFY(old.open());
            QSqlQuery q(old);
            QVERIFY(q.exec(u"DROP TABLE owner"_s));
            // The missing owner table and this version number together make the file look like one
            // written in the earlier layout.
            QVERIFY(q.exec(u"PRAGMA user_version = 1"_s));
            old.close();
        }
        QSqlDatabase::removeDatabase(u"previous-layout"_s);
        SearchIndex again(path);
        QCOMPARE(again.count(), 0);
        QVERIFY(!again.owner());
    }

    void indexSurvivesReopening()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"search.sqlite"_s);
        {
            SearchIndex index(path);
            index.reindexAll(ann, fixture());
        }
        SearchIndex again(path);
        // Entries and owner are both read back from the file, with no reindex in between.
        QCOMPARE(again.count(), 6);
        QCOMPARE(again.owner(), ann);
    }

    // A reindex in steps leaves the caller at once and writes the same entries as reindexAll over
    // later turns of the event loop; clearing the index stops it.
    void reindexInStepsYieldsToTheEventLoop()
    {
        QTemporaryDir dir;
        SearchIndex index(dir.filePath(u"search.sqlite"_s));
        const SearchIndex::Records many = manyTasks();
        QSignalSpy finished(&index, &SearchIndex::reindexFinished);
        index.reindexAllInSteps(ann, many);
        QVERIFY(index.isReindexing());
        // No turn of the event loop has passed yet, so the full set cannot have been written.
        QVERIFY(index.count() < 3006);
        QVERIFY(finished.wait(10'000));
        QVERIFY(!index.isReindexing());
        QCOMPARE(index.count(), 3006);
        // The last task in the list is found, so the steps ran to the end and the text index was
        // filled along with the items.
        QCOMPARE(index.search(ann, u"number 2999"_s).size(), 1);
        // The index merges in turns of its own: the full-text index's own merging, which would
        // merge inside the commits that write it, stays off.
        {
            QSqlDatabase look = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"look"_s);
            look.setDatabaseName(dir.filePath(u"search.sqlite"_s));
            QVERIFY(look.open());
            QSqlQuery q(look);
            // FTS5 keeps its settings as key and value rows in a table beside the index. A missing
            // row reads as -1 and fails, because FTS5 merges automatically unless told otherwise.
            if (q.exec(u"SELECT v FROM search_text_config WHERE k = 'automerge'"_s))
                QCOMPARE(q.next() ? q.value(0).toInt() : -1, 0);
        }
        QSqlDatabase::removeDatabase(u"look"_s);

        index.reindexAllInSteps(ann, many);
        index.removeAll();
        // Gives a step that was still queued the time to run. If clearing had not stopped the
        // reindex, entries would come back here.
        QTest::qWait(50);
        QCOMPARE(index.count(), 0);
        QVERIFY(!index.isReindexing());
    }

    // Entries updated while a reindex is under way stay as the update left them: the reindex's
    // records are older. A search meanwhile answers from what is written so far.
    void updatesDuringAReindexStayNewest()
    {
        QTemporaryDir dir;
        SearchIndex index(dir.filePath(u"search.sqlite"_s));
        const SearchIndex::Records many = manyTasks();
        index.reindexAll(ann, fixture());
        QSignalSpy finished(&index, &SearchIndex::reindexFinished);
        index.replaceAllInSteps(ann, many);
        // Keeps the id of "Task number 2999", so the update and the reindex compete for the same
        // entry. The reindex still holds the old title.
        MaintenanceTask renamed = many.tasks.last();
        renamed.title = u"Renamed mid-way"_s;
        // The first three tasks come from the fixture, so position 10 holds "Task number 7". The
        // reindex must not write it again once the update has removed it.
        const QString gone = SearchIndex::itemIdentifier(u"task"_s, many.tasks[10].id);
        QVERIFY(index.update(ann, {*SearchIndex::taskItem(renamed, many.vessels)}, {gone}));
        QVERIFY(!index.search(ann, u"impeller"_s).isEmpty());
        QVERIFY(finished.wait(10'000));
        // 3006 less the removed task. The renamed one keeps its identifier and still counts once.
        QCOMPARE(index.count(), 3005);
        QCOMPARE(index.search(ann, u"renamed mid"_s).size(), 1);
        QCOMPARE(index.search(ann, u"number 2999"_s).size(), 0);
        QVERIFY(!index.item(ann, gone));
    }

    // An item indexed again with other texts is found by its new words only, also in an index
    // written by an earlier version, whose texts were not linked to their items by rowid (it is
    // emptied on opening and filled by the next reindex).
    void replacedItemsLeaveNoOldText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"search.sqlite"_s);
        {
            QSqlDatabase old = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"old-layout"_s);
            old.setDatabaseName(path);
            QVERIFY(old.open());
            QSqlQuery q(old);
            // Builds the earlier layout by hand: the text table repeats the identifier in a column
            // of its own, and nothing ties its rowids to those of the items.
            QVERIFY(q.exec(u"CREATE TABLE items (identifier TEXT PRIMARY KEY, domain TEXT NOT NULL, title TEXT NOT "
                           "NULL, description TEXT NOT NULL, due_date TEXT, keywords TEXT NOT NULL, phones TEXT NOT "
                           "NULL, emails TEXT NOT NULL)"_s));
            QVERIFY(q.exec(u"CREATE VIRTUAL TABLE search_text USING fts5(identifier UNINDEXED, body)"_s));
            QVERIFY(
                q.exec(u"INSERT INTO items VALUES ('corvanta.task.X', 'd', 'Stale', '', NULL, '[]', '[]', '[]')"_s));
            // The item and its text both go in, so the file holds a real entry that opening has to
            // clear away.
            QVERIFY(q.exec(u"INSERT INTO search_text (identifier, body) VALUES ('corvanta.task.X', 'Stale')"_s));
            old.close();
        }
        QSqlDatabase::removeDatabase(u"old-layout"_s);
        SearchIndex index(path);
        QCOMPARE(index.count(), 0);
        SearchIndex::Records r = fixture();
        index.reindexAll(ann, r);
        QCOMPARE(index.count(), 6);
        // Only the title changes. The id stays, so this is a replacement, and the word "impeller"
        // must leave the text index with the old title.
        r.tasks[0].title = u"Overhaul the windlass"_s;
        index.reindexAll(ann, r);
        QCOMPARE(index.count(), 6);
        QCOMPARE(index.search(ann, u"impeller"_s).size(), 0);
        QCOMPARE(index.search(ann, u"windlass"_s).size(), 1);
        // Five of the six entries name Aurora. The sixth is the task whose vessel no longer
        // exists.
        QCOMPARE(index.search(ann, u"Aurora"_s).size(), 5); // the other entries kept their texts
    }

    // A damaged index file is put aside and a new index takes its place.
    void damagedIndexIsBuiltAgain()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"search.sqlite"_s);
        QFile garbage(path);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // SQLite recognises its files by a fixed header, which this content lacks, so reading it
        // as a database fails.
        garbage.write(QByteArray(8192, 'x'));
        garbage.close();
        SearchIndex index(path);
        QVERIFY(index.isOpen());
        index.reindexAll(ann, fixture());
        QCOMPARE(index.count(), 6);
        // The damaged file is renamed and kept beside the new one, not deleted.
        QCOMPARE(QDir(dir.path()).entryList({u"search.sqlite.damaged-*"_s}).size(), 1);
    }

    void links_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("identifier"); // empty: not a search result's link
        const QString id = SearchIndex::itemIdentifier(u"task"_s, someId);
        QTest::newRow("made") << SearchIndex::itemLink(id).toString() << id;
        // QUrl turns scheme and host to lower case when it parses, so capitals there do no harm.
        QTest::newRow("host in capitals") << u"CORVANTA://Search-Result?item="_s + id << id;
        // Password reset links use the same scheme, so the host has to tell the two kinds apart.
        QTest::newRow("reset link") << u"corvanta://reset-password#access_token=x"_s << QString();
        QTest::newRow("other host") << u"corvanta://search?item="_s + id << QString();
        QTest::newRow("with a path") << u"corvanta://search-result/x?item="_s + id << QString();
        QTest::newRow("no item") << u"corvanta://search-result"_s << QString();
        QTest::newRow("other scheme") << u"https://search-result?item="_s + id << QString();
    }
    void links()
    {
        QFETCH(QString, link);
        QFETCH(QString, identifier);
        const std::optional<QString> read = SearchIndex::itemInLink(QUrl(link));
        QCOMPARE(read.has_value(), !identifier.isEmpty());
        if (read)
            QCOMPARE(*read, identifier);
    }

    void openingGoesThroughOnePath()
    {
        // SQLite keeps this database in memory, so the test needs no folder.
        SearchIndex index(u":memory:"_s);
        QSignalSpy opened(&index, &SearchIndex::itemOpened);
        // Nothing has been indexed, and opening still succeeds: it depends on a well-formed
        // identifier, not on an entry in the index.
        QVERIFY(index.openItem(SearchIndex::itemIdentifier(u"equipment"_s, someId)));
        QVERIFY(!index.openItem(u"corvanta.task.nope"_s));
        // The refused identifier sent no signal, so the one counted here belongs to the equipment
        // item.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].toString(), u"equipment"_s);
        QCOMPARE(opened[0][1].value<QUuid>(), someId);
    }
};

QTEST_GUILESS_MAIN(TestSearchIndex)
#include "tst_search_index.moc"
