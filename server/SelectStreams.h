#pragma once

#include "ReplyStream.h"
#include "Schema.h"

#include <QList>
#include <QObject>
#include <QThread>
#include <QVariantList>

#include <memory>
#include <mutex>

class CloudDatabase;

// What a streamed select runs: its statement with the values it binds, and the columns of its rows.
struct SelectSpec {
    QString sql;
    QVariantList binds;
    QList<const Column *> columns;
    QString table; // for the log
};

// Selects whose replies are too large to hold, read from the database as the replies are sent. A
// thread of their own steps each one's statement, on a database connection of its own, a piece of
// rows at a time into the reply's stream (ReplyStream.h), and leaves a select alone while its
// client has not taken what was made: a client that reads slowly, or not at all, holds the budget
// of one stream and no more. A number of selects run at once, and a few of them at most for one
// client group, so clients that hold their selects without reading them cannot hold every turn; the
// others wait for their turn, which client groups take in turns (Lanes.h). A statement reads one
// snapshot of the database from its first row to its last, so the reply is the rows as they were
// when it began, however long the client takes (meanwhile the write-ahead log is not folded back
// past that snapshot); the rows are written as a reply made at once would hold them (RowsJson.h).
class SelectStreams : public QObject {
    Q_OBJECT
public:
    // At most `maxRunning` selects run at once, `maxPerGroup` of them for one client group.
    SelectStreams(
        const CloudDatabase &database, int maxRunning, int maxPerGroup, qint64 budget, QObject *parent = nullptr);
    ~SelectStreams() override;

    // Queues `spec` for its client group's turn; the reply's body is read from the stream.
    // Safe to call from any thread.
    std::shared_ptr<ReplyStream> start(SelectSpec spec, const QString &group);
    // Ends every select (their replies fail) and closes the connections: before the database goes.
    void stop();

private:
    class Producer;

    const qint64 m_budget;
    QThread m_thread;
    Producer *m_producer = nullptr;
    std::mutex m_mutex;
    quint64 m_nextId = 0;
    bool m_stopped = false;
};
