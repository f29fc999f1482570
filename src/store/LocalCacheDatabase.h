#pragma once

#include "cloud/sync/RowStamp.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class LocalCacheStatus;
struct sqlite3;

// The store's local copy of its collections, one row per record.
//
// Why rows and not one JSON array per collection: an edit of one task among 20,000 must not
// re-encode and rewrite megabytes. Each record is kept as its own JSON text under (collection
// key, slot); the slot orders the records of a collection and stays with a record while it is
// edited, so one edit writes one row. A collection key ("<user>_tasks") is listed in the
// collections table once its rows are the authoritative copy; until then the older form, one
// JSON array under the same key in the user defaults, is still read (and converted).
//
// Beside the records it keeps the sync marks of each user, one row per (user, table, id): dirty
// (with the record as it was last synced, its base, when it had one) or deleted. And, per (user,
// table, id), the `updated_at` stamp of the row as this device last pulled it, so a sync fetches only
// rows that changed on the server.
//
// All writes of one save go in one SQLite transaction (WAL, synchronous=FULL: a committed save
// survives a power cut): after a crash the copy is the one before or after the save, never a
// mixture. The store's saves run on a writer thread of the copy's own (applyLater): the records
// are encoded there and the commit waits for the disk there, so a save after a pull of hundreds of
// thousands of rows never holds the window. Saves are written in the order they were queued, and
// every other use of the copy first waits for the writer, so it reads what was saved before it.
// Copying the log into the file (a checkpoint) runs on a thread of its own as well. Called from
// the main thread only.
//
// A read error is never taken for "no data": a file that cannot be read (not a database, damaged
// pages, found at open or by any later read or write) is never written to again. It is moved aside
// whole ("<file>.damaged-<time>") and a fresh, empty copy is started at its path, for the next sync
// to fill; status() reports the incident, and saves that fail, for the application to show.
class LocalCacheDatabase {
public:
    struct Row {
        qint64 slot = 0;
        QByteArray json;
    };
    // The changes of one collection: either its whole content, or rows to drop and rows to write.
    struct Write {
        QString key;
        bool replaceAll = false;
        QList<qint64> deletes;
        QList<Row> upserts;
        // Rows to write after `upserts`, a batch at a time as they are encoded: each call gives the
        // next batch in `rows`, false once there is none. The rows of a large collection are encoded
        // as they are written, never held all at once.
        std::function<bool(QList<Row> &rows)> moreUpserts = {};
    };
    enum class MarkKind { none = 0, dirty = 1, deleted = 2 };
    // One stored sync mark; kind `none` removes the mark.
    struct Mark {
        QString user;
        QString table;
        QString id;
        MarkKind kind = MarkKind::none;
        std::optional<QByteArray> base;
    };
    // The stamp of one pulled row; an empty stamp removes it.
    using Stamp = RowStamp;
    // Stamps of one user's table; `replaceAll` first drops every stamp of the table.
    struct StampWrite {
        QString user;
        QString table;
        bool replaceAll = false;
        QList<Stamp> stamps;
    };
    // The stamps of `writes`, over every table.
    static qsizetype stampCount(const QList<StampWrite> &writes);
    // A save of at least this many stamps is a large one (a first pull's, or a large table's): the
    // writer gives it a larger page cache, and the store gives the heap back after it (a pull of
    // that many rows leaves tens of megabytes free; an edit's save leaves nothing worth the trim).
    // A sync run writes a pull this large after the step that pulled it, not at its end.
    static constexpr qsizetype largeSaveStamps = 10'000;

    static std::unique_ptr<LocalCacheDatabase> open(const QString &path, QString *error = nullptr);
    // Turns off SQLite's count of the memory it holds, which takes one lock for every allocation of
    // every connection in the process: while the copy's reader thread read a fleet's stamps, the
    // window waited up to 150 ms for that lock to read a setting. Call once, before any database
    // is opened.
    static void configureLibrary();
    static std::unique_ptr<LocalCacheDatabase> inMemory();

    // What went wrong with this copy: damage found, saves failing.
    LocalCacheStatus &status() const;

    // The application's copy, in the data folder; replaceable by tests.
    static LocalCacheDatabase &shared();
    static void setShared(std::unique_ptr<LocalCacheDatabase> database);

    ~LocalCacheDatabase();
    LocalCacheDatabase(const LocalCacheDatabase &) = delete;
    LocalCacheDatabase &operator=(const LocalCacheDatabase &) = delete;

    // The rows of a collection in slot order; nothing when the collection was never stored here.
    std::optional<QList<Row>> rows(const QString &key) const;
    // Hands each row of a collection to `row` in slot order as the query returns it, without
    // collecting them first; false when the collection was never stored here, and when the read
    // failed part way (the rows handed over are then no collection: the copy was found damaged).
    bool forEachRow(const QString &key, const std::function<void(qint64 slot, const QByteArray &json)> &row) const;
    bool hasCollection(const QString &key) const;
    // Applies every write, mark and stamp in one transaction; false (and nothing changed) on failure.
    bool apply(const QList<Write> &writes, const QList<Mark> &marks = {}, const QList<StampWrite> &stamps = {});
    // A save for the writer thread: each maker gives one collection's write, encoded there from the
    // records as they stood when the save was queued (so it must hold what it reads, not point at it).
    struct Save {
        QList<std::function<Write()>> writes;
        QList<Mark> marks;
        QList<StampWrite> stamps;
        bool isEmpty() const { return writes.isEmpty() && marks.isEmpty() && stamps.isEmpty(); }
    };
    // Queues `save` for the writer thread, which encodes it and applies it in one transaction, after
    // every save queued before it. `done` runs on this thread afterwards: true once it was written;
    // false when it failed, or was not tried because an earlier save had failed and that failure was
    // not handled yet (nothing of it was written either way; the status tells why).
    void applyLater(Save save, std::function<void(bool saved)> done);
    // Waits for every queued save and runs what waits on them (quitting, tests, benchmarks).
    void finishWrites();
    // Whether the writer thread has a save in hand or queued: a write made here now would wait
    // for it.
    bool isWriting() const;
    bool removeCollection(const QString &key);
    // Returns once the checkpoints the saves so far have asked for have run (tests, benchmarks).
    void waitForCheckpoints() const;

    // The sync marks of a user.
    QList<Mark> marks(const QString &user) const;
    // The stamps of the rows of `table` this device last pulled, by lower-case id.
    QHash<QString, QString> stamps(const QString &user, const QString &table) const;
    // A read of the same stamps that runs on any thread, over a connection of its own: nothing when
    // it failed (read stamps() then, which handles a damaged copy). Empty for a copy in memory. It
    // reads what is written: the stamps of a save still queued are not in it yet.
    std::function<std::optional<QHash<QString, QString>>()> stampsReader(
        const QString &user, const QString &table) const;
    // Reads the rows of collections from another thread, over a connection of its own that it opens
    // read-only: made and used on that one thread. It reads what is written (a save still queued is
    // not in it), and it handles no damage: a read that fails is left to the copy's own connection.
    class RowsReader {
    public:
        explicit RowsReader(const QString &path);
        ~RowsReader();
        RowsReader(const RowsReader &) = delete;
        RowsReader &operator=(const RowsReader &) = delete;

        // Whether `key` is stored in rows, and the slots of its first and last rows (last < first:
        // none); nothing when the read failed.
        struct Extent {
            bool stored = false;
            qint64 first = 0;
            qint64 last = -1;
        };
        std::optional<Extent> extent(const QString &key);
        // Hands each row of `key` with a slot in [first, last] to `row`, in slot order; false when
        // the read failed, part way or at once.
        bool forEachRow(const QString &key, qint64 first, qint64 last,
            const std::function<void(qint64 slot, const QByteArray &json)> &row);

    private:
        sqlite3 *m_db = nullptr;
    };
    // The file a RowsReader opens to read this copy; empty for a copy in memory (and one kept in
    // memory because its file could not be used), which only its own connection can read.
    QString readerPath() const;
    // Stores stamps (an empty stamp removes one); `replaceAll` first drops every stamp of the table.
    bool writeStamps(const QString &user, const QString &table, const QList<Stamp> &stamps, bool replaceAll = false);

private:
    explicit LocalCacheDatabase(QString connectionName);
    bool initialise(QString *error);
    struct Impl;
    std::unique_ptr<Impl> d;
};
