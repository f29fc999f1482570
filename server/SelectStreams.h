#pragma once

#include "Lanes.h"
#include "ReplyStream.h"
#include "Schema.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QVariantList>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class CloudDatabase;
class ReplyMemory;

// What a streamed select runs: its statement with the values it binds, and the columns of its rows.
struct SelectSpec {
    QString sql;
    QVariantList binds;
    QList<const Column *> columns;
    QString table; // for the log
};

// Selects whose replies are too large to hold, read from the database as the replies are sent. A
// few threads of their own step the statements, each on a database connection of its own, a piece
// of rows at a time into the reply's stream (ReplyStream.h), and leave a select alone while its
// client has not taken what was made: a client that reads slowly, or not at all, holds the budget
// of one stream and no more. A number of selects run at once, and a few of them at most for one
// client group; the others wait for their turn, which goes first to the groups that run the
// fewest, and among those in turns (Lanes.h). A turn comes back when others wait: a select whose
// client has taken nothing for a while, of a group that runs more selects than the waiting one,
// is withdrawn (its reply cut) so the waiting one starts, so clients that hold selects they do not
// read, from however many addresses, cannot keep everyone else waiting. A statement reads one
// snapshot of the database from its first row to its last, so the reply is the rows as they were
// when it began, however long the client takes (meanwhile the write-ahead log is not folded back
// past that snapshot); the rows are written as a reply made at once would hold them (RowsJson.h).
//
// Selects that overlap one another always hold some snapshot, so under a steady load of them the
// log could never be emptied and would grow without end. Once it is past its limit, new selects
// wait, briefly, for the running ones to end; then the log is folded into the database and
// emptied, and the waiting selects start on fresh snapshots. Selects that outlast the wait (held
// by clients that read slowly or not at all) do not hold the others longer: they start, and the
// log is emptied once those old ones have ended (a client that reads nothing is closed at its
// write time-out).
class SelectStreams : public QObject {
    Q_OBJECT
public:
    // At most `maxRunning` selects run at once, `maxPerGroup` of them for one client group, made
    // on `threads` threads. Past `logLimit` bytes of write-ahead log (0: never) new selects wait for
    // the log to be emptied. A stream's budget starts at `budget`; with a `memory`, it may grow to
    // `largestBudget` for a client that keeps taking, held against that memory (ReplyStream.h).
    SelectStreams(const CloudDatabase &database, int maxRunning, int maxPerGroup, qint64 budget, qint64 largestBudget,
        std::shared_ptr<ReplyMemory> memory, int threads, qint64 logLimit = 0, QObject *parent = nullptr);
    ~SelectStreams() override;

    // Queues `spec` for its client group's turn; the reply's body is read from the stream.
    // `large`: its reply is too large to be made at once whatever the memory free, so it is
    // streamed from its start the next time (streamedLately()). Safe to call from any thread.
    std::shared_ptr<ReplyStream> start(SelectSpec spec, const QString &group, bool large);
    // Ends every select (their replies fail) and closes the connections: before the database goes.
    void stop();
    // Whether a select of this statement with these values was streamed lately for its size: it
    // is then streamed from its start, without being read once more only to find it too large.
    bool streamedLately(const SelectSpec &spec) const;
    // From any thread, after a write: past the log's limit, the log is emptied now (once the
    // running selects have ended) even when no select waits, as reads made at once hold it too.
    void logWritten();

private:
    class Producer;
    struct Job {
        quint64 id = 0;
        QString group;
        SelectSpec spec;
        std::shared_ptr<StreamBuffer> buffer;
    };
    struct Turn {
        QString group;
        std::shared_ptr<StreamBuffer> buffer;
        int producer = 0;
        bool withdrawn = false;
    };

    // Under m_mutex: starts waiting selects while turns are free.
    void admit();
    // Under m_mutex: new selects begin to wait for the log to be emptied if it is past its limit.
    void drainIfPastLimit();
    // From a producer's thread: the select `id` ended, its turn is free.
    void finished(quint64 id);
    // On the owner's thread, now and then: withdraws stalled selects that others wait behind.
    void reclaimTurns();
    // From a producer's thread: the write-ahead log was folded back (or could not be).
    void logFolded(bool emptied);

    // Where emptying the write-ahead log stands.
    enum class Fold {
        None,
        Draining, // the log is past its limit: new selects wait for the running ones to end
        Folding, // no select runs: a producer empties the log
    };

    const CloudDatabase &m_database;
    const qint64 m_logLimit;
    const qint64 m_budget;
    const qint64 m_largestBudget;
    const std::shared_ptr<ReplyMemory> m_memory;
    const int m_maxRunning;
    const int m_maxPerGroup;
    std::vector<std::unique_ptr<QThread>> m_threads;
    std::vector<Producer *> m_producers;
    QTimer m_reclaim;

    mutable std::mutex m_mutex; // guards what follows
    Lanes<Job> m_waiting;
    std::unordered_map<quint64, Turn> m_running;
    QHash<QString, int> m_runningPerGroup;
    std::vector<int> m_load; // selects running on each producer
    quint64 m_nextId = 0;
    bool m_stopped = false;
    Fold m_fold = Fold::None;
    StreamBuffer::Clock::time_point m_drainingSince;
    StreamBuffer::Clock::time_point m_nextFold; // no drain begins before this
    // Selects that outlasted a drain: the next one waits until they have ended.
    QSet<quint64> m_oldSnapshots;
    QSet<QByteArray> m_lately; // the statements and values of recent selects, as streamedKey() writes them
};
