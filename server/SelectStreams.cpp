#include "SelectStreams.h"

#include "CloudDatabase.h"
#include "RowsJson.h"
#include "ServerLog.h"

#include <QSqlDatabase>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

namespace {

// Rows are put into the stream in pieces of about this size: each is handed from thread to thread
// on its own, so a smaller one costs a reply that is read at once more than it saves.
constexpr qsizetype pieceBytes = 256 * 1024;
// How long one select is made, piece after piece while its client keeps up, before the others on
// its thread have their turn: in the thread's own time, so a busy machine shortens no turn.
constexpr std::chrono::nanoseconds turnLength = std::chrono::milliseconds(20);

std::chrono::nanoseconds threadTime()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}
// Database connections kept open for later selects once theirs are done, on each thread; past
// this many, a finished select's connection is closed (a burst of streams leaves no lasting hold
// on descriptors).
constexpr int idleConnectionsKept = 2;
// A select whose client has taken nothing for this long may lose its turn to one that waits; how
// often that is looked at while selects wait.
constexpr std::chrono::milliseconds stallBeforeWithdrawal {500};
constexpr std::chrono::milliseconds reclaimInterval {100};
// How many recent large selects are remembered (then forgotten all at once: a select that is no
// longer large is only streamed, and one still large is read once more to find out).
constexpr qsizetype latelyKept = 1024;
// How long new selects wait for the running ones to end so the write-ahead log can be emptied,
// and how soon after an attempt that failed another may be made.
constexpr std::chrono::milliseconds drainWait {300};
constexpr std::chrono::milliseconds foldRetry {1000};
// Emptying the log waits this long for the reads and the write under way, as the waiting selects
// wait behind it, and is tried this many times, this far apart: a writer's own checkpoint, under
// way, turns it away at once.
constexpr int foldWaitMs = 100;
constexpr int foldAttempts = 5;
constexpr unsigned long foldAttemptPause = 10; // milliseconds

QByteArray streamedKey(const SelectSpec &spec)
{
    QByteArray key = spec.sql.toUtf8();
    for (const QVariant &value : spec.binds)
        key += '\x1f' + QByteArray::number(value.typeId()) + ':' + value.toString().toUtf8();
    return key;
}

} // namespace

// Lives on a thread of its own: everything it holds is touched there only. It runs the selects
// it is given; which ones, and when, the owner decides.
class SelectStreams::Producer : public QObject {
public:
    Producer(SelectStreams &owner, const CloudDatabase &database, int index)
        : m_owner(owner), m_database(database), m_index(index)
    {
    }

    void run(Job job)
    {
        const quint64 id = job.id;
        Running &running = m_running[id];
        running.job = std::move(job);
        schedule(id);
    }
    void resume(quint64 id)
    {
        const auto found = m_running.find(id);
        if (found != m_running.end() && !found->second.scheduled)
            produce(id);
    }
    // Empties the write-ahead log, on this thread's own connection (a writing one).
    void foldLog()
    {
        QString error;
        bool emptied = false;
        for (int attempt = 0; attempt < foldAttempts && !emptied; ++attempt) {
            if (attempt > 0)
                QThread::msleep(foldAttemptPause);
            emptied = m_database.truncateLog(foldWaitMs, &error);
        }
        if (!emptied)
            ServerLog::write(u"the write-ahead log could not be emptied: "_s + error);
        m_owner.logFolded(emptied);
    }
    void shutdown()
    {
        for (auto &[id, running] : m_running) {
            running.query.reset();
            end(*running.job.buffer, false);
            if (!running.connection.isEmpty())
                m_idle << running.connection;
        }
        m_running.clear();
        for (const QString &name : std::as_const(m_idle))
            CloudDatabase::closeConnection(name);
        m_idle.clear();
        m_database.closeThreadConnection();
    }

    static void end(StreamBuffer &buffer, bool complete)
    {
        buffer.setResumeHandler(nullptr); // nothing may call back into a producer that is gone
        buffer.end(complete);
    }

private:
    struct Running {
        Job job;
        QString connection;
        std::unique_ptr<RowsStatement> query;
        std::unique_ptr<RowsJson> rows;
        bool first = true; // no row written yet
        bool scheduled = false; // a produce() is queued
    };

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
            running.query = std::make_unique<RowsStatement>(
                QSqlDatabase::database(running.connection, false), running.job.spec.sql, running.job.spec.binds);
            if (!running.query->error().isEmpty()) {
                fail(id, running.query->error());
                return;
            }
            running.rows = std::make_unique<RowsJson>(running.job.spec.columns);
        }

        // Pieces follow one another while the client takes them, for a turn of some length: a
        // select of a megabyte or two is made in one go, as a reply made at once would be, and
        // only longer ones share the thread with the others, turn by turn.
        const auto turnEnd = threadTime() + turnLength;
        for (;;) {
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
                if (!running.query->error().isEmpty()) {
                    fail(id, running.query->error());
                    return;
                }
                piece.append(running.first ? "[]" : "]");
                buffer.put(std::move(piece));
                end(buffer, true);
                finish(id);
                return;
            }
            buffer.put(std::move(piece));
            if (!buffer.wanted() || threadTime() >= turnEnd)
                break;
        }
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
        m_running.erase(found);
        m_owner.finished(id);
    }

    QString takeConnection(QString *error)
    {
        if (!m_idle.isEmpty())
            return m_idle.takeLast();
        const QString name = u"corvanta-cloud-stream-%1-%2"_s.arg(m_index).arg(++m_serial);
        return m_database.openReadConnection(name, error) ? name : QString();
    }

    SelectStreams &m_owner;
    const CloudDatabase &m_database;
    const int m_index;
    std::unordered_map<quint64, Running> m_running;
    QStringList m_idle; // connections no select uses now
    int m_serial = 0;
};

SelectStreams::SelectStreams(const CloudDatabase &database, int maxRunning, int maxPerGroup, qint64 budget,
    qint64 largestBudget, std::shared_ptr<ReplyMemory> memory, int threads, qint64 logLimit, QObject *parent)
    : QObject(parent), m_database(database), m_logLimit(logLimit), m_budget(budget), m_largestBudget(largestBudget),
      m_memory(std::move(memory)), m_maxRunning(qMax(1, maxRunning)),
      m_maxPerGroup(std::clamp(maxPerGroup, 1, qMax(1, maxRunning)))
{
    const int count = std::clamp(threads, 1, m_maxRunning);
    for (int i = 0; i < count; ++i) {
        auto thread = std::make_unique<QThread>();
        thread->setObjectName(u"select streams %1"_s.arg(i + 1));
        auto *producer = new Producer(*this, database, i);
        producer->moveToThread(thread.get());
        thread->start();
        m_threads.push_back(std::move(thread));
        m_producers.push_back(producer);
        m_load.push_back(0);
    }
    // A thread's event loop opens descriptors of its own (its wake-up pipe) when the thread first
    // runs, and a thread that cannot open them ends the process: they are taken here, before
    // connections can use up what the process may open.
    for (Producer *producer : m_producers)
        QMetaObject::invokeMethod(producer, [] {}, Qt::BlockingQueuedConnection);
    m_reclaim.setInterval(reclaimInterval);
    connect(&m_reclaim, &QTimer::timeout, this, &SelectStreams::reclaimTurns);
    m_reclaim.start();
}

SelectStreams::~SelectStreams()
{
    stop();
}

std::shared_ptr<ReplyStream> SelectStreams::start(SelectSpec spec, const QString &group, bool large)
{
    auto buffer = std::make_shared<StreamBuffer>(m_budget, m_largestBudget, m_memory);
    auto stream = std::make_shared<ReplyStream>(buffer);
    std::lock_guard lock(m_mutex);
    if (m_stopped) {
        buffer->end(false);
        return stream;
    }
    if (large) {
        if (m_lately.size() >= latelyKept)
            m_lately.clear();
        m_lately.insert(streamedKey(spec));
    }
    // Selects whose clients went away while they waited go first, so a group that opens and
    // drops connections leaves nothing behind.
    m_waiting.dropIf(group, [](const Job &waiting) { return waiting.buffer->cancelled(); });
    m_waiting.push(group, Job {++m_nextId, group, std::move(spec), buffer});
    admit();
    return stream;
}

bool SelectStreams::streamedLately(const SelectSpec &spec) const
{
    const QByteArray key = streamedKey(spec);
    std::lock_guard lock(m_mutex);
    return m_lately.contains(key);
}

void SelectStreams::logWritten()
{
    if (m_logLimit <= 0 || m_database.logBytes() <= m_logLimit)
        return;
    std::lock_guard lock(m_mutex);
    if (m_fold != Fold::None)
        return;
    drainIfPastLimit();
    admit();
}

void SelectStreams::drainIfPastLimit()
{
    if (m_fold == Fold::None && m_logLimit > 0 && !m_stopped && m_oldSnapshots.isEmpty()) {
        const auto now = StreamBuffer::Clock::now();
        if (now >= m_nextFold && m_database.logBytes() > m_logLimit) {
            m_fold = Fold::Draining;
            m_drainingSince = now;
        }
    }
}

void SelectStreams::admit()
{
    if (!m_waiting.empty())
        drainIfPastLimit();
    if (m_fold == Fold::Draining && m_running.empty() && !m_stopped) {
        m_fold = Fold::Folding;
        Producer *producer = m_producers.front();
        QMetaObject::invokeMethod(
            producer, [producer] { producer->foldLog(); }, Qt::QueuedConnection);
    }
    if (m_fold != Fold::None)
        return;
    while (!m_stopped && int(m_running.size()) < m_maxRunning) {
        // The group running the fewest selects goes first; a group at its share waits.
        std::optional<std::pair<QString, Job>> next;
        for (int fewest = 0; fewest < m_maxPerGroup && !next; ++fewest)
            next = m_waiting.takeOpen(
                [this, fewest](const QString &group) { return m_runningPerGroup.value(group) == fewest; });
        if (!next)
            break;
        Job job = std::move(next->second);
        if (job.buffer->cancelled()) {
            Producer::end(*job.buffer, false);
            continue;
        }
        const int producer = int(std::min_element(m_load.begin(), m_load.end()) - m_load.begin());
        ++m_load[producer];
        ++m_runningPerGroup[job.group];
        m_running[job.id] = Turn {job.group, job.buffer, producer, false};
        Producer *target = m_producers[producer];
        // Called on the connection's thread; the producer clears it before it goes.
        job.buffer->setResumeHandler([target, id = job.id] {
            QMetaObject::invokeMethod(
                target, [target, id] { target->resume(id); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            target, [target, job = std::move(job)]() mutable { target->run(std::move(job)); }, Qt::QueuedConnection);
    }
}

void SelectStreams::finished(quint64 id)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_running.find(id);
    if (found == m_running.end())
        return;
    --m_load[found->second.producer];
    const auto count = m_runningPerGroup.find(found->second.group);
    if (count != m_runningPerGroup.end() && --count.value() <= 0)
        m_runningPerGroup.erase(count);
    m_running.erase(found);
    m_oldSnapshots.remove(id);
    admit();
}

void SelectStreams::logFolded(bool emptied)
{
    std::lock_guard lock(m_mutex);
    m_fold = Fold::None;
    if (!emptied)
        m_nextFold = StreamBuffer::Clock::now() + foldRetry;
    admit();
}

void SelectStreams::reclaimTurns()
{
    std::lock_guard lock(m_mutex);
    if (m_fold == Fold::Draining && StreamBuffer::Clock::now() - m_drainingSince >= drainWait) {
        // The selects still running are held by their clients: the waiting ones go on, and the
        // log is emptied after those old ones end.
        for (const auto &[id, turn] : m_running)
            m_oldSnapshots.insert(id);
        m_fold = Fold::None;
        ServerLog::write(u"the write-ahead log is past its limit (%1 MB) while %2 streamed selects hold old "
                         "snapshots; it is emptied once they end"_s.arg(m_database.logBytes() / (1024 * 1024))
                             .arg(m_running.size()));
        admit();
    }
    if (m_stopped || m_waiting.empty() || int(m_running.size()) < m_maxRunning)
        return;
    for (const auto &[id, turn] : m_running)
        if (turn.withdrawn)
            return; // turns are on their way back already
    const QStringList lanes = m_waiting.lanes();
    for (const QString &lane : lanes)
        m_waiting.dropIf(lane, [](const Job &waiting) { return waiting.buffer->cancelled(); });

    // Who would take a turn that came back: the waiting groups under their share, fewest first.
    QHash<QString, int> counts = m_runningPerGroup;
    QList<std::pair<int, QString>> waiting;
    for (const QString &lane : m_waiting.lanes())
        if (counts.value(lane) < m_maxPerGroup)
            waiting.append({counts.value(lane), lane});
    std::stable_sort(waiting.begin(), waiting.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    const auto now = StreamBuffer::Clock::now();
    for (const auto &[ignored, lane] : std::as_const(waiting)) {
        // The stalled select of the group that runs the most, stalled longest; only from a group
        // that still runs more than the waiting one once the turn has changed hands.
        Turn *victim = nullptr;
        int victimCount = 0;
        StreamBuffer::Clock::duration victimStall {};
        const int mine = counts.value(lane);
        for (auto &[id, turn] : m_running) {
            if (turn.withdrawn)
                continue;
            const int theirs = counts.value(turn.group);
            if (theirs < mine + 2)
                continue;
            const std::optional<StreamBuffer::Clock::duration> stall = turn.buffer->stalledFor(now);
            if (!stall || *stall < stallBeforeWithdrawal)
                continue;
            if (!victim || theirs > victimCount || (theirs == victimCount && *stall > victimStall)) {
                victim = &turn;
                victimCount = theirs;
                victimStall = *stall;
            }
        }
        if (!victim)
            continue;
        victim->withdrawn = true;
        --counts[victim->group];
        ++counts[lane];
        ServerLog::write(
            u"a streamed select of %1 lost its turn: its client took nothing while others waited"_s.arg(victim->group));
        victim->buffer->withdraw();
    }
}

void SelectStreams::stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped)
            return;
        m_stopped = true;
        m_waiting.drain([](Job &job) { Producer::end(*job.buffer, false); });
    }
    m_reclaim.stop();
    for (Producer *producer : m_producers)
        QMetaObject::invokeMethod(
            producer, [producer] { producer->shutdown(); }, Qt::BlockingQueuedConnection);
    for (auto &thread : m_threads) {
        thread->quit();
        thread->wait();
    }
    for (Producer *producer : m_producers)
        delete producer;
    m_producers.clear();
    m_threads.clear();
    {
        std::lock_guard lock(m_mutex);
        m_running.clear();
        m_runningPerGroup.clear();
    }
}
