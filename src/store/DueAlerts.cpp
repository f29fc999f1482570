/*
 * Keeps one pending alert per task, turns it into a desktop notification once its due day begins,
 * and mirrors the schedule into a local row store. Changes pass through put() or forget(), which
 * alter the queue and note what the next write must carry; takeWrite() later gathers those notes
 * into a PendingWrite. The timer runs showDue(), which takes the due alerts, looks their tasks up
 * in the store and sets the timer again. load() must come first, because with m_key empty
 * schedule(), showDue() and takeWrite() do nothing. When the user changes, the old changes are
 * saved before the state is cleared and the key replaced.
 */
#include "store/DueAlerts.h"

#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/JsonCoding.h"
#include "model/JsonRowReader.h"
#include "platform/LocalNotifications.h"
#include "store/AppViewModel.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcDueAlerts, "corvanta.alerts")

using namespace Qt::Literals::StringLiterals;

namespace {
// A minute at most between two looks at the clock: a timer does not count the time a computer
// sleeps, and the clock or the zone may change meanwhile.
constexpr qint64 longestWaitMs = 60'000;

// 2001-01-01 00:00:00 UTC, from which the local copy counts the seconds of its dates.
constexpr qint64 referenceMs = 978'307'200'000;

// One stored alert, in the local copy's form: {"identifier":"<task id>","dueDate":<seconds since
// 2001-01-01 UTC>}.
constexpr QByteArrayView rowHead = R"({"identifier":")";
constexpr QByteArrayView rowMiddle = R"(","dueDate":)";
// The length of a UUID written without braces: 32 hex digits and 4 hyphens.
constexpr qsizetype uuidLength = 36;

// Seventeen significant digits are enough for a double to read back as the same value. A due
// moment 1500 ms after the reference is written as 1.5. The result must keep the exact layout of
// rowHead and rowMiddle, or decodeRow() falls back to its slower general path.
QByteArray encodeRow(const QUuid &id, qint64 due)
{
    return rowHead.toByteArray() + id.toByteArray(QUuid::WithoutBraces).toUpper() + rowMiddle.toByteArray()
        + QByteArray::number(double(due - referenceMs) / 1000.0, 'g', 17) + '}';
}

// Rounds instead of cutting off, since a decimal fraction of a second may sit a hair below its
// millisecond as a double. 1.5 gives 978307201500.
qint64 dueFromSeconds(double seconds)
{
    return referenceMs + std::llround(seconds * 1000.0);
}

// The rows written above are read straight from their layout; any other JSON form of the same
// object is read the general way.
std::optional<std::pair<QUuid, qint64>> decodeRow(QByteArrayView json)
{
    // The seconds start at a fixed place: 15 bytes of head, 36 of id and 12 of middle make 63.
    const qsizetype secondsAt = rowHead.size() + uuidLength + rowMiddle.size();
    // The size is tested first, because sliced() requires its range to lie inside the row. More
    // than 64 bytes leaves room for at least one digit before the closing brace.
    if (json.size() > secondsAt + 1 && json.startsWith(rowHead) && json.endsWith('}')
        && json.sliced(rowHead.size() + uuidLength, rowMiddle.size()) == rowMiddle) {
        const QUuid id = QUuid::fromString(QLatin1StringView(json.sliced(rowHead.size(), uuidLength)));
        bool ok = false;
        // The whole rest up to the brace must be one number. A row with a further field after the
        // date fails here and goes on to the general reader, as does one with a null id.
        const double seconds = json.sliced(secondsAt, json.size() - secondsAt - 1).toDouble(&ok);
        if (!id.isNull() && ok && std::isfinite(seconds))
            return std::pair {id, dueFromSeconds(seconds)};
    }
    JsonRow row;
    if (!row.parse(json))
        return std::nullopt;
    const JsonRow::Value *identifier = row.find("identifier"_L1);
    const JsonRow::Value *due = row.find("dueDate"_L1);
    if (!identifier || identifier->kind != JsonRow::Kind::string || !due || due->kind != JsonRow::Kind::number
        || !std::isfinite(due->number))
        return std::nullopt;
    const std::optional<QUuid> id = JsonValues::parseUuid(JsonRow::string(*identifier));
    if (!id)
        return std::nullopt;
    return std::pair {*id, dueFromSeconds(due->number)};
}
} // namespace

DueAlerts::DueAlerts(const AppViewModel &store, LocalCacheDatabase &cache, LocalNotifications &desktop, QObject *parent)
    : QObject(parent), m_store(store), m_cache(cache), m_desktop(desktop)
{
    // Single shot, because arm() works out a new wait after every look at the clock.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DueAlerts::showDue);
}

DueAlerts::~DueAlerts()
{
    // The cache must still be alive here. Should this last write fail after the object is gone,
    // restore() finds its QPointer null and does nothing.
    save();
}

LocalNotification DueAlerts::notificationFor(const MaintenanceTask &task, const Vessel *vessel)
{
    // The alert names the task's own vessel (not whichever is selected) and, for an hour-based
    // target, the meter it follows.
    QString body = vessel ? u"Vessel: "_s + vessel->name : QString();
    // A purely date-based task may still carry engine hours; they are left out of its alert.
    if (task.dueAtEngineHours && task.triggerType != TriggerType::date) {
        body += (body.isEmpty() ? QString() : u"\n"_s)
            + u"%1 at %2 h"_s.arg(::rawValue(task.hourSource), Formatting::number(*task.dueAtEngineHours));
    }
    LocalNotification notification;
    // withdraw() names the notification by this same text, so the two must be formed alike.
    notification.identifier = JsonValues::uuidText(task.id);
    notification.title = u"Maintenance due: "_s + task.title;
    notification.body = body;
    return notification;
}

qint64 DueAlerts::tomorrowStart()
{
    const qint64 now = Clock::now().toMSecsSinceEpoch();
    QTimeZone zone = Clock::timeZone();
    // Both ends of the day are tested, so a clock set back to yesterday also brings a new
    // calculation, not only one that has passed midnight.
    if (now >= m_today.start && now < m_today.tomorrow && zone == m_today.zone)
        return m_today.tomorrow;
    const QDate today = QDateTime::fromMSecsSinceEpoch(now, zone).date();
    m_today.start = today.startOfDay(zone).toMSecsSinceEpoch();
    // Asks the calendar for the next day's start instead of adding 24 hours: a day on which the
    // zone changes its offset may last 23 or 25.
    m_today.tomorrow = today.addDays(1).startOfDay(zone).toMSecsSinceEpoch();
    m_today.zone = std::move(zone);
    return m_today.tomorrow;
}

void DueAlerts::reserve(qsizetype count)
{
    m_pending.reserve(count);
    m_unsaved.reserve(count);
}

void DueAlerts::schedule(const QUuid &taskID, const QDateTime &due)
{
    if (m_key.isEmpty() || !due.isValid())
        return;
    // Read before the queue changes, so that followEarliest() can tell whether the timer still
    // waits for the right alert.
    const std::optional<std::pair<QUuid, qint64>> before = earliest();
    put(taskID, due.toMSecsSinceEpoch(), tomorrowStart());
    followEarliest(before);
}

void DueAlerts::schedule(const QList<std::pair<QUuid, QDateTime>> &alerts)
{
    if (m_key.isEmpty() || alerts.isEmpty())
        return;
    const std::optional<std::pair<QUuid, qint64>> before = earliest();
    const qint64 tomorrow = tomorrowStart();
    for (const auto &[taskID, due] : alerts) {
        if (due.isValid())
            put(taskID, due.toMSecsSinceEpoch(), tomorrow);
    }
    followEarliest(before);
}

// Leaves one of three results: nothing changed, the alert dropped, or the alert placed and listed
// for saving. An unchanged moment returns early, so a pull that repeats known dates causes no
// writes.
void DueAlerts::put(const QUuid &taskID, qint64 moment, qint64 tomorrow)
{
    const DueAlertQueue::Alert *pending = m_pending.find(taskID);
    if (pending && pending->due == moment)
        return;
    if (moment < tomorrow) {
        // Its day has begun: the request would never fire, so nothing is kept for it.
        forget(taskID);
    } else {
        // A moved alert keeps its slot, so its stored row is overwritten in place; a new one takes
        // the next number. If the next slot is 8, moving the alert in slot 3 leaves it at 3, while
        // a new task gets 8 and the counter goes to 9.
        m_pending.put({taskID, moment, pending ? pending->slot : m_nextSlot++});
        m_unsaved.append(taskID);
    }
}

void DueAlerts::remove(const QList<QUuid> &taskIDs)
{
    if (taskIDs.isEmpty() || m_pending.isEmpty())
        return;
    const std::optional<std::pair<QUuid, qint64>> before = earliest();
    for (const QUuid &id : taskIDs)
        forget(id);
    followEarliest(before);
}

void DueAlerts::withdraw(const QList<QUuid> &taskIDs)
{
    if (m_shown.isEmpty())
        return;
    for (const QUuid &id : taskIDs) {
        // The set answers whether this run showed the alert, so the desktop is not asked about
        // other tasks.
        if (m_shown.remove(id))
            m_desktop.withdraw(JsonValues::uuidText(id));
    }
}

// Notes the slot for deletion as the alert leaves the queue. The id may remain in m_unsaved;
// takeWrite() skips it there because it is no longer pending. A task without an alert changes
// nothing.
void DueAlerts::forget(const QUuid &taskID)
{
    if (const std::optional<DueAlertQueue::Alert> gone = m_pending.take(taskID))
        m_unsavedDeletes.append(gone->slot);
}

// Returns a copy of id and moment, not the queue's pointer, so the value can be compared after the
// queue has changed.
std::optional<std::pair<QUuid, qint64>> DueAlerts::earliest() const
{
    const DueAlertQueue::Alert *first = m_pending.earliest();
    return first ? std::optional(std::pair {first->id, first->due}) : std::nullopt;
}

void DueAlerts::followEarliest(std::optional<std::pair<QUuid, qint64>> before)
{
    if (earliest() != before)
        arm();
}

std::optional<QDate> DueAlerts::pendingDay(const QUuid &taskID) const
{
    const DueAlertQueue::Alert *pending = m_pending.find(taskID);
    if (!pending)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(pending->due, Clock::timeZone()).date();
}

std::optional<QDateTime> DueAlerts::nextMoment() const
{
    const DueAlertQueue::Alert *first = m_pending.earliest();
    if (!first)
        return std::nullopt;
    const QTimeZone zone = Clock::timeZone();
    // The alert fires at the start of its due day, not at the due time: one due on 15 June at
    // 14:30 fires as 15 June begins.
    return QDateTime::fromMSecsSinceEpoch(first->due, zone).date().startOfDay(zone);
}

QList<QUuid> DueAlerts::takeDue(qint64 before)
{
    QList<QUuid> due;
    while (const DueAlertQueue::Alert *first = m_pending.earliest()) {
        if (first->due >= before)
            break;
        // The id is copied before forget() removes the entry that `first` points to.
        const QUuid id = first->id;
        due.append(id);
        forget(id);
    }
    return due;
}

void DueAlerts::arm()
{
    const std::optional<QDateTime> moment = nextMoment();
    if (!moment) {
        m_timer.stop();
        return;
    }
    // A moment already past gives 0, so the timer fires on the next turn of the event loop; one 20
    // seconds away gives 20000, one five hours away 60000. Waking before the moment is expected:
    // showDue() then takes nothing and arms again.
    m_timer.start(int(std::clamp(Clock::now().msecsTo(*moment), qint64(0), longestWaitMs)));
}

// Reads the task as it stands now, so a title or vessel changed since scheduling shows its present
// value.
std::optional<LocalNotification> DueAlerts::notificationOf(const QUuid &taskID) const
{
    const MaintenanceTask *task = m_store.collection<MaintenanceTask>().find(taskID);
    if (!task || task->isCompleted || !task->dueDate)
        return std::nullopt;
    return notificationFor(*task, m_store.collection<Vessel>().find(task->vesselID));
}

void DueAlerts::showDue()
{
    if (m_key.isEmpty())
        return;
    // Taking the alerts out also notes their rows for deletion, even where no notification follows
    // because the task is done or gone.
    const QList<QUuid> due = takeDue(tomorrowStart());
    for (const QUuid &id : due) {
        if (const std::optional<LocalNotification> notification = notificationOf(id)) {
            m_desktop.show(*notification);
            m_shown.insert(id);
        }
    }
    arm();
    // The regular wake-ups that find nothing due write nothing.
    if (!due.isEmpty())
        save();
}

void DueAlerts::load(const QString &userKey, std::shared_ptr<const StoredDueAlerts> read)
{
    const QString key = userKey + storedSuffix;
    if (!m_key.isEmpty() && m_key != key) {
        m_desktop.withdrawAll(); // the previous user's alerts are not this user's to see
        m_shown.clear();
    }
    // Must come before clear() and the new key: the unsaved changes belong to the old key, and
    // clear() throws them away.
    save();
    clear();
    m_key = key;

    qsizetype unreadable = 0;
    // Puts rows straight into the queue, not through put(): they are stored already, so they need
    // no saving, and those with a past moment must stay in until the missed ones are taken below.
    const auto take = [&](qint64 slot, const std::optional<std::pair<QUuid, qint64>> &row) {
        // Counts unreadable rows too. Slots 1 and 4 leave the next at 5, whether or not row 4
        // could be read.
        m_nextSlot = std::max(m_nextSlot, slot + 1);
        if (!row) {
            ++unreadable; // left as it is: its slot is never given to another alert
            return;
        }
        if (const std::optional<DueAlertQueue::Alert> earlier = m_pending.take(row->first))
            m_unsavedDeletes.append(earlier->slot); // the same task twice: the later row stands
        m_pending.put({row->first, row->second, slot});
    };
    bool stored = false;
    if (read && !read->failed) {
        stored = read->stored;
        reserve(read->rows.size());
        for (const auto &[slot, row] : read->rows)
            take(slot, row);
    } else {
        stored = m_cache.forEachRow(m_key, [&](qint64 slot, const QByteArray &json) { take(slot, decodeRow(json)); });
    }
    if (unreadable)
        qCWarning(lcDueAlerts).noquote() << "⚠️" << unreadable << "stored alerts under" << m_key << "could not be read";

    // An empty but registered copy does not come here, so its alerts are not built again from the
    // tasks. schedule() needs m_key, set above, and drops tasks due today or earlier, so these do
    // not count as missed.
    if (!stored) {
        // Kept from now on; until now the alerts lived only while the application ran.
        m_registerKey = true;
        const QList<MaintenanceTask> &tasks = m_store.tasks();
        reserve(tasks.size());
        for (const MaintenanceTask &task : tasks) {
            if (!task.isCompleted && task.dueDate)
                schedule(task.id, *task.dueDate);
        }
    }

    // Missed while the application was closed: shown once, as a desktop keeps them.
    QList<std::pair<QUuid, LocalNotification>> missed;
    // The store must already hold this user's tasks: an alert whose task is not found is taken out
    // without being shown.
    for (const QUuid &id : takeDue(tomorrowStart())) {
        if (std::optional<LocalNotification> notification = notificationOf(id))
            missed.append({id, std::move(*notification)});
    }
    // Three missed alerts appear singly, four as a summary. The summarised tasks do not enter
    // m_shown, so withdraw() leaves the summary in place.
    if (missed.size() > mostShownOneByOne) {
        LocalNotification summary;
        summary.identifier = summaryIdentifier;
        summary.title = u"%1 maintenance tasks are due"_s.arg(missed.size());
        m_desktop.show(summary);
    } else {
        for (const auto &[id, notification] : std::as_const(missed)) {
            m_desktop.show(notification);
            m_shown.insert(id);
        }
    }
    arm();
    // Writes the removal of the missed rows, so that they are not shown again at the next load,
    // along with rows just seeded.
    save();
}

// Uses its own reader and no member of the object, which is what lets it run on another thread.
StoredDueAlerts DueAlerts::readStored(const QString &readerPath, const QString &userKey)
{
    StoredDueAlerts read;
    const QString key = userKey + storedSuffix;
    LocalCacheDatabase::RowsReader reader(readerPath);
    const std::optional<LocalCacheDatabase::RowsReader::Extent> extent = reader.extent(key);
    if (!extent) {
        read.failed = true;
        return read;
    }
    read.stored = extent->stored;
    // A registered key without rows is a success with an empty list, distinct from a failed read.
    if (!extent->stored || extent->last < extent->first)
        return read;
    read.failed = !reader.forEachRow(key, extent->first, extent->last,
        [&](qint64 slot, const QByteArray &json) { read.rows.append({slot, decodeRow(json)}); });
    return read;
}

void DueAlerts::unload()
{
    // Saved while m_key is still set, since takeWrite() returns nothing without it. clear() notes
    // no deletions, so the stored rows remain.
    save();
    clear();
    m_key.clear();
    m_shown.clear();
    m_desktop.withdrawAll();
}

// Drops unsaved changes too, so callers save first. m_key and m_shown are left to them.
void DueAlerts::clear()
{
    m_pending.clear();
    m_unsaved.clear();
    m_unsavedDeletes.clear();
    m_registerKey = false;
    m_nextSlot = 1;
    m_timer.stop();
}

std::optional<DueAlerts::PendingWrite> DueAlerts::takeWrite()
{
    // A key still to be registered is reason enough for a write, even one without rows.
    if (m_key.isEmpty() || (m_unsaved.isEmpty() && m_unsavedDeletes.isEmpty() && !m_registerKey))
        return std::nullopt;
    struct Row {
        qint64 slot;
        QUuid id;
        qint64 due;
    };
    QList<Row> rows;
    rows.reserve(m_unsaved.size());
    // Copies slot and moment now, on the main thread, because `make` runs on the writer thread and
    // must not touch the queue.
    for (const QUuid &id : std::as_const(m_unsaved)) {
        if (const DueAlertQueue::Alert *pending = m_pending.find(id))
            rows.append({pending->slot, id, pending->due});
    }
    QList<QUuid> ids = std::exchange(m_unsaved, {});
    QList<qint64> deletes = std::exchange(m_unsavedDeletes, {});
    const bool registers = std::exchange(m_registerKey, false);

    PendingWrite write;
    write.make = [key = m_key, rows = std::move(rows), deletes] {
        LocalCacheDatabase::Write rowsWrite {key, false, deletes, {}};
        rowsWrite.upserts.reserve(rows.size());
        QSet<qint64> written; // an alert moved twice since the last save is listed twice, alike
        for (const Row &row : rows) {
            if (!written.contains(row.slot)) {
                written.insert(row.slot);
                rowsWrite.upserts.append({row.slot, encodeRow(row.id, row.due)});
            }
        }
        return rowsWrite;
    };
    // Hands back ids, not rows, so the next save writes each alert's moment as it is by then. If
    // another user's alerts are loaded meanwhile, the changes are dropped rather than written
    // under the wrong key.
    write.restore = [self = QPointer(this), key = m_key, ids = std::move(ids), deletes = std::move(deletes),
                        registers] {
        if (!self || self->m_key != key)
            return;
        self->m_unsaved += ids;
        self->m_unsavedDeletes += deletes;
        self->m_registerKey = self->m_registerKey || registers;
    };
    return write;
}

void DueAlerts::save()
{
    std::optional<PendingWrite> write = takeWrite();
    if (!write)
        return;
    LocalCacheDatabase::Save save;
    save.writes.append(std::move(write->make));
    m_cache.applyLater(std::move(save), [restore = std::move(write->restore)](bool saved) {
        if (!saved)
            restore();
    });
}
