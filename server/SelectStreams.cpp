#include "SelectStreams.h"

#include "CloudDatabase.h"
#include "Lanes.h"
#include "RowsJson.h"
#include "ServerLog.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

namespace {

// Rows are put into the stream in pieces of about this size.
constexpr qsizetype pieceBytes = 64 * 1024;
// Database connections kept open for later selects once theirs are done; past this many, a
// finished select's connection is closed (a burst of streams leaves no lasting hold on descriptors).
constexpr int idleConnectionsKept = 8;

} // namespace

// Lives on the streams' thread: everything it holds is touched there only.
class SelectStreams::Producer : public QObject {
public:
    struct Job {
        quint64 id = 0;
        QString group;
        SelectSpec spec;
        std::shared_ptr<StreamBuffer> buffer;
    };

    Producer(const CloudDatabase &database, int maxRunning, int maxPerGroup)
        : m_database(database), m_maxRunning(maxRunning), m_maxPerGroup(maxPerGroup)
    {
    }

    void enqueue(Job job)
    {
        // Selects whose clients went away while they waited go first, so a group that opens and
        // drops connections leaves nothing behind.
        const QString group = job.group;
        m_waiting.dropIf(group, [](const Job &waiting) { return waiting.buffer->cancelled(); });
        m_waiting.push(group, std::move(job));
        admit();
    }
    void resume(quint64 id)
    {
        const auto found = m_running.find(id);
        if (found != m_running.end() && !found->second.scheduled)
            produce(id);
    }
    void shutdown()
    {
        for (auto &[id, running] : m_running) {
            running.query.reset();
            end(*running.job.buffer, false);
            m_idle << running.connection;
        }
        m_running.clear();
        m_runningPerGroup.clear();
        m_waiting.drain([this](Job &job) { end(*job.buffer, false); });
        for (const QString &name : std::as_const(m_idle))
            CloudDatabase::closeConnection(name);
        m_idle.clear();
    }

private:
    struct Running {
        Job job;
        QString connection;
        std::unique_ptr<QSqlQuery> query;
        std::unique_ptr<RowsJson> rows;
        bool first = true; // no row written yet
        bool scheduled = false; // a produce() is queued
    };

    static void end(StreamBuffer &buffer, bool complete)
    {
        buffer.setResumeHandler(nullptr); // nothing may call back into a producer that is gone
        buffer.end(complete);
    }

    // Starts waiting selects while turns are free. A client group runs a few at most, however
    // many it has waiting: the others' selects start at once while its own wait behind each other.
    void admit()
    {
        const auto open = [this](const QString &group) { return m_runningPerGroup.value(group) < m_maxPerGroup; };
        while (int(m_running.size()) < m_maxRunning) {
            std::optional<std::pair<QString, Job>> next = m_waiting.takeOpen(open);
            if (!next)
                break;
            Job job = std::move(next->second);
            if (job.buffer->cancelled()) {
                end(*job.buffer, false);
                continue;
            }
            const quint64 id = job.id;
            ++m_runningPerGroup[job.group];
            Running &running = m_running[id];
            running.job = std::move(job);
            schedule(id);
        }
    }

    void schedule(quint64 id)
    {
        m_running[id].scheduled = true;
        // Through the event loop: every running select gets a piece in turn.
        QMetaObject::invokeMethod(
            this, [this, id] { produce(id); }, Qt::QueuedConnection);
    }

    void fail(quint64 id, const QString &error)
    {
        Running &running = m_running[id];
        ServerLog::write(u"select of "_s + running.job.spec.table + u" failed while its reply was sent: "_s + error);
        end(*running.job.buffer, false);
        finish(id);
    }

    void produce(quint64 id)
    {
        const auto found = m_running.find(id);
        if (found == m_running.end())
            return;
        Running &running = found->second;
        running.scheduled = false;
        StreamBuffer &buffer = *running.job.buffer;
        if (buffer.cancelled()) {
            end(buffer, false);
            finish(id);
            return;
        }
        if (!running.query) {
            QString error;
            running.connection = takeConnection(&error);
            if (running.connection.isEmpty()) {
                fail(id, error);
                return;
            }
            running.query = std::make_unique<QSqlQuery>(QSqlDatabase::database(running.connection, false));
            running.query->setForwardOnly(true);
            running.query->prepare(running.job.spec.sql);
            for (const QVariant &value : std::as_const(running.job.spec.binds))
                running.query->addBindValue(value);
            if (!CloudDatabase::run(*running.query)) {
                fail(id, running.query->lastError().text());
                return;
            }
            running.rows = std::make_unique<RowsJson>(running.job.spec.columns);
        }

        QByteArray piece;
        piece.reserve(pieceBytes + pieceBytes / 4);
        bool more = true;
        while (piece.size() < pieceBytes) {
            if (!running.query->next()) {
                more = false;
                break;
            }
            piece.append(running.first ? '[' : ',');
            running.first = false;
            running.rows->appendObject(piece, *running.query);
        }
        if (!more) {
            // A failure part way through is a failure, never a shorter list.
            if (running.query->lastError().isValid()) {
                fail(id, running.query->lastError().text());
                return;
            }
            piece.append(running.first ? "[]" : "]");
            buffer.put(std::move(piece));
            end(buffer, true);
            finish(id);
            return;
        }
        buffer.put(std::move(piece));
        if (buffer.wanted()) {
            schedule(id);
        } else if (buffer.cancelled()) {
            // The connection went while the piece was put (the first piece is what tells a select
            // that waited for its turn that its client is gone): nothing will ask for more.
            end(buffer, false);
            finish(id);
        }
        // Otherwise the client has yet to take what was made: the stream asks for more (resume()).
    }

    void finish(quint64 id)
    {
        const auto found = m_running.find(id);
        if (found == m_running.end())
            return;
        // The statement ends its read of the database before the connection serves another.
        found->second.query.reset();
        const QString &connection = found->second.connection;
        if (!connection.isEmpty()) {
            if (m_idle.size() < idleConnectionsKept)
                m_idle << connection;
            else
                CloudDatabase::closeConnection(connection);
        }
        const auto count = m_runningPerGroup.find(found->second.job.group);
        if (count != m_runningPerGroup.end() && --count.value() <= 0)
            m_runningPerGroup.erase(count);
        m_running.erase(found);
        admit();
    }

    QString takeConnection(QString *error)
    {
        if (!m_idle.isEmpty())
            return m_idle.takeLast();
        const QString name = u"corvanta-cloud-stream-"_s + QString::number(++m_serial);
        return m_database.openReadConnection(name, error) ? name : QString();
    }

    const CloudDatabase &m_database;
    const int m_maxRunning;
    const int m_maxPerGroup;
    Lanes<Job> m_waiting;
    std::unordered_map<quint64, Running> m_running;
    QHash<QString, int> m_runningPerGroup;
    QStringList m_idle; // connections no select uses now
    int m_serial = 0;
};

SelectStreams::SelectStreams(
    const CloudDatabase &database, int maxRunning, int maxPerGroup, qint64 budget, QObject *parent)
    : QObject(parent), m_budget(budget)
{
    m_thread.setObjectName(u"select streams"_s);
    m_producer = new Producer(database, qMax(1, maxRunning), std::clamp(maxPerGroup, 1, qMax(1, maxRunning)));
    m_producer->moveToThread(&m_thread);
    m_thread.start();
}

SelectStreams::~SelectStreams()
{
    stop();
}

std::shared_ptr<ReplyStream> SelectStreams::start(SelectSpec spec, const QString &group)
{
    auto buffer = std::make_shared<StreamBuffer>(m_budget);
    auto stream = std::make_shared<ReplyStream>(buffer);
    std::lock_guard lock(m_mutex);
    if (m_stopped) {
        buffer->end(false);
        return stream;
    }
    Producer *producer = m_producer;
    const quint64 id = ++m_nextId;
    // Called on the connection's thread; the producer clears it before it goes.
    buffer->setResumeHandler([producer, id] {
        QMetaObject::invokeMethod(
            producer, [producer, id] { producer->resume(id); }, Qt::QueuedConnection);
    });
    QMetaObject::invokeMethod(
        producer,
        [producer, job = Producer::Job {id, group, std::move(spec), buffer}]() mutable {
            producer->enqueue(std::move(job));
        },
        Qt::QueuedConnection);
    return stream;
}

void SelectStreams::stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped)
            return;
        m_stopped = true;
    }
    QMetaObject::invokeMethod(
        m_producer, [producer = m_producer] { producer->shutdown(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_producer;
    m_producer = nullptr;
}
