#pragma once

#include "model/EquipmentItem.h"
#include "model/GuestProfile.h"
#include "model/MaintenanceTask.h"
#include "model/ShipContact.h"
#include "model/Vessel.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>
#include <utility>

// The desktop's stand-in for system-wide search: a local SQLite full-text index (FTS5, or a plain
// table searched with LIKE where the driver lacks FTS5) of the signed-in user's open tasks,
// contacts, equipment and guests. The desktop's shells search it through DesktopSearchService.
//
// Items are keyed by "corvanta.<kind>.<UPPER-CASE UUID>"; indexing an item again replaces it, so
// re-indexing never duplicates. The index holds one user's entries at a time and knows whose they
// are: a reindex for another user empties it first, and a search or a look-up answers only the
// user whose entries it holds. Opening a hit goes through openItem(), the one path the content
// view listens to (itemOpened); a hit handed to the application as a link (itemLink) reaches it
// the way any "corvanta:" link does. Failures only print one line; nothing here throws or blocks
// the caller on a broken index.
//
// Its calls are made on the thread that made it (the window's). Writing in steps happens on a
// thread of its own over a second connection, one writer at a time with the calls that write at
// once; searching reads the index as last written, so it never waits for a step.
class SearchIndex : public QObject {
    Q_OBJECT
public:
    static constexpr const char *bundleIdentifier = "com.corvanta.app";

    struct Item {
        QString identifier;
        QString domain;
        QString title;
        QString contentDescription;
        std::optional<QDateTime> dueDate;
        QStringList keywords;
        QStringList phoneNumbers;
        QStringList emailAddresses;
        friend bool operator==(const Item &, const Item &) = default;
    };

    struct Records {
        QList<MaintenanceTask> tasks;
        QList<ShipContact> contacts;
        QList<EquipmentItem> equipment;
        QList<GuestProfile> guestProfiles;
        QList<Vessel> vessels;
    };

    // The index in the application's data folder, opened on first use.
    static SearchIndex &shared();
    // An index in `databasePath` (":memory:" for a private in-memory index).
    explicit SearchIndex(const QString &databasePath, QObject *parent = nullptr);
    ~SearchIndex() override;

    bool isOpen() const;
    bool usesFullTextSearch() const { return m_fts; }

    // One item per open task, contact, equipment item and guest, in that order.
    static QList<Item> buildItems(const Records &records);
    static std::optional<Item> taskItem(const MaintenanceTask &task, const QList<Vessel> &vessels); // none when done
    static Item contactItem(const ShipContact &contact, const QList<Vessel> &vessels);
    static Item equipmentItem(const EquipmentItem &equipment, const QList<Vessel> &vessels);
    static Item guestItem(const GuestProfile &guest, const QList<Vessel> &vessels);
    static QString vesselName(const QUuid &vesselID, const QList<Vessel> &vessels);
    // "corvanta.<kind>.<uuid>" -> (kind, id); none for anything else. The kind is not checked.
    static std::optional<std::pair<QString, QUuid>> parseItemIdentifier(const QString &identifier);
    static QString itemIdentifier(const QString &kind, const QUuid &id);

    // Adds or replaces the items of `user`'s records; entries of records gone since stay until
    // removeAll(). An item whose entry reads the same is not written again. An index that holds
    // another user's entries is emptied first.
    void reindexAll(const QString &user, const Records &records);
    // The same as reindexAll, on a thread of the index's own a few milliseconds at a time, so
    // that indexing a whole fleet never holds up the window and searching goes on meanwhile (a
    // search finds what the steps have written so far); reindexFinished() follows the last step,
    // on the thread that made the index. The records are taken as they are now; a new call
    // replaces a reindex still running, and the updates still waiting (the records hold what they
    // would write). Another user's entries are gone when the call returns.
    void reindexAllInSteps(const QString &user, Records records);
    // The same, and then, in steps too, the entries of records not among `records` (gone, or a
    // task done) go: the index ends up holding exactly the records' entries.
    void replaceAllInSteps(const QString &user, Records records);
    // Writes `items` and takes away the entries named in `removed`: the records that just changed.
    // Written in steps like a reindex, on the index's own thread (reindexFinished() follows),
    // before what a reindex still running has left to write, which leaves these entries as they
    // are now. Nothing happens, and false comes back, unless the index holds `user`'s entries.
    bool update(const QString &user, const QList<Item> &items, const QStringList &removed);
    // Whether writing in steps is under way (a reindex, or updates).
    bool isReindexing() const;
    // Empties the index, whoever's entries it held.
    void removeAll();
    // The user whose entries the index holds; none while it holds none.
    std::optional<QString> owner() const;

    // `user`'s items matching every word of `query` (prefix match) in their title, description,
    // keywords, phone numbers or e-mail addresses, best first; nothing for anybody else.
    QList<Item> search(const QString &user, const QString &query, int limit = 50) const;
    std::optional<Item> item(const QString &user, const QString &identifier) const;
    int count() const;

    // Opens a hit: emits itemOpened for a well-formed identifier and returns true; a malformed one
    // is ignored.
    bool openItem(const QString &identifier);
    // A hit as a link, "corvanta://search-result?item=<identifier>", and back: the identifier of a
    // link of that form, none for any other link.
    static QUrl itemLink(const QString &identifier);
    static std::optional<QString> itemInLink(const QUrl &link);

signals:
    void itemOpened(const QString &kind, const QUuid &id);
    void reindexFinished();

private:
    class Writer;
    struct Job;
    class Worker;

    static qsizetype recordCount(const Records &records);
    // The item of the record at `position` of the records taken in buildItems' order.
    static std::optional<Item> itemAt(const Records &records, qsizetype position);
    static QUuid idAt(const Records &records, qsizetype position);
    // Writes what is left of `job` until `budgetNs` has passed on `clock` (always something); false
    // with the reason when a statement failed.
    static bool writeSome(Job &job, Writer &writer, qint64 budgetNs, const QElapsedTimer &clock, QString *error);
    // One step's share of taking away the entries a replacing reindex did not write.
    static bool pruneSome(Job &job, Writer &writer, qint64 budgetNs, const QElapsedTimer &clock, QString *error);
    void startJob(const QString &user, Records records, bool prune);
    // Ends writing in steps where it stands: nothing more of it is written once this returns.
    void dropJob();
    bool exec(const QString &sql, const QString &what) const;
    // The statements that write entries on the window's thread, prepared once.
    Writer &writer();
    // Makes `user` the owner, emptying an index that holds another user's entries; false when the
    // index cannot be used.
    bool claimFor(const QString &user);
    void index(const QList<Item> &items);
    // An index in memory has no second connection: its writing in steps is done at once.
    void runAtOnce(std::unique_ptr<Job> job);
    Worker &worker();

    QString m_path;
    QString m_connection;
    bool m_fts = false;
    bool m_inMemory = false;
    struct WriterDeleter {
        void operator()(Writer *writer) const;
    };
    struct WorkerDeleter {
        void operator()(Worker *worker) const;
    };
    std::unique_ptr<Writer, WriterDeleter> m_writer;
    std::unique_ptr<Worker, WorkerDeleter> m_worker;
};
