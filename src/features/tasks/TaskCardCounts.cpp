/*
 * Keeps a verdict, a due status with its category, for each top-level row of the proxy, and
 * running totals per card built from them. The constructor judges all rows; after that the model's
 * signals either patch the rows they name or, when rows were moved or reset, rebuild everything.
 * Only figures() compares the kept moment, zone and readings with the present, so a patch in
 * between still judges by the kept ones. Verdicts match rows by index, so each handler must leave
 * the list in the model's order.
 */
#include "features/tasks/TaskCardCounts.h"

#include "model/Clock.h"
#include "model/MaintenanceTask.h"
#include "store/AppViewModel.h"
#include "store/RecordListModel.h"

#include <QAbstractProxyModel>

#include <limits>

namespace {

// The card a verdict counts on; -1 for none.
int cardOf(TaskDueStatus status)
{
    switch (status) {
    case TaskDueStatus::overdue: return 0;
    case TaskDueStatus::dueSoon: return 1;
    case TaskDueStatus::onTrack:
    case TaskDueStatus::notDue: return 2; // not yet due is on track, as on Home
    case TaskDueStatus::completed: return -1;
    }
    return -1;
}

} // namespace

TaskCardCounts::TaskCardCounts(AppViewModel &vm, QAbstractProxyModel &openTasks, QObject *parent)
    : QObject(parent), m_vm(vm), m_rows(openTasks), m_tasks(vm.collection<MaintenanceTask>())
{
    judgeAll();
    connect(&m_rows, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
        if (!parent.isValid())
            rowsArrived(first, last);
    });
    connect(&m_rows, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent, int first, int last) {
        if (!parent.isValid())
            rowsLeft(first, last);
    });
    connect(&m_rows, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
            if (topLeft.isValid() && bottomRight.isValid())
                rowsChanged(topLeft.row(), bottomRight.row());
        });
    const auto relaid = [this] {
        judgeAll();
        emit changed();
    };
    connect(&m_rows, &QAbstractItemModel::rowsMoved, this, relaid);
    connect(&m_rows, &QAbstractItemModel::layoutChanged, this, relaid);
    connect(&m_rows, &QAbstractItemModel::modelReset, this, relaid);
}

QList<double> TaskCardCounts::readings() const
{
    QList<double> readings;
    for (HourSource source : allCases<HourSource>())
        readings.append(m_vm.currentHours(source));
    return readings;
}

TaskCardCounts::Figures TaskCardCounts::figures()
{
    const QTimeZone zone = Clock::timeZone();
    const DueStatusJudge now(Clock::now(), zone);
    // holdsAt looks at day boundaries alone, so a changed zone or meter reading has to be caught
    // separately.
    if (zone != m_zone || readings() != m_readings || !holdsAt(now))
        judgeAll();
    else
        m_judge = now; // every verdict reads the same at this moment
    Figures figures;
    for (int card = 0; card < 3; ++card) {
        QList<std::pair<QString, int>> categories;
        for (const TaskCategory category : allCases<TaskCategory>()) {
            if (const int count = m_byCategory[card].value(category); count > 0)
                categories.append({::rawValue(category), count});
        }
        figures.append({m_counts[card], categories});
    }
    return figures;
}

void TaskCardCounts::judgeAll()
{
    m_zone = Clock::timeZone();
    m_judge.emplace(Clock::now(), m_zone);
    m_readings = readings();
    // These start values stand for "no due date on that side", so an empty side does not force a
    // new full pass.
    m_nextDue.fill(std::numeric_limits<qint64>::max());
    m_lastDue.fill(std::numeric_limits<qint64>::min());
    for (int card = 0; card < 3; ++card) {
        m_counts[card] = 0;
        m_byCategory[card].clear();
    }
    const int rows = m_rows.rowCount();
    m_verdicts.clear();
    m_verdicts.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        m_verdicts.append(judge(row));
        count(m_verdicts.last(), 1);
    }
}

TaskCardCounts::Verdict TaskCardCounts::judge(int row)
{
    const MaintenanceTask &task = m_tasks.at(m_rows.mapToSource(m_rows.index(row, 0)).row());
    // Completed rows and rows without a valid due date leave the limits alone.
    if (task.dueDate && task.dueDate->isValid() && !task.isCompleted) {
        const qint64 due = task.dueDate->toMSecsSinceEpoch();
        const std::array<qint64, 3> boundaries = m_judge->dateBoundaries();
        for (int k = 0; k < 3; ++k) {
            // With a boundary at 100, a task due at 150 can lower m_nextDue to 150 and one due at
            // 90 can raise m_lastDue to 90.
            if (due >= boundaries[k])
                m_nextDue[k] = std::min(m_nextDue[k], due);
            else
                m_lastDue[k] = std::max(m_lastDue[k], due);
        }
    }
    // The enum value serves as the index, so HourSource must count from 0 in the order of
    // allCases; an index out of range reads as 0.
    return {m_judge->status(task, m_readings.value(qsizetype(task.hourSource))), task.category};
}

void TaskCardCounts::count(const Verdict &verdict, int by)
{
    if (const int card = cardOf(verdict.status); card >= 0) {
        m_counts[card] += by;
        m_byCategory[card][verdict.category] += by;
    }
}

bool TaskCardCounts::holdsAt(const DueStatusJudge &later) const
{
    // A verdict by date changes only where a boundary passed a due date: forward past the earliest
    // one at or after it, or back to the latest one before it.
    const std::array<qint64, 3> was = m_judge->dateBoundaries();
    const std::array<qint64, 3> is = later.dateBoundaries();
    for (int k = 0; k < 3; ++k) {
        // With m_nextDue 150 and m_lastDue 90, a boundary moved from 100 to 150 still holds and
        // 151 does not; moved back, 91 holds and 90 does not.
        if (is[k] >= was[k] ? is[k] > m_nextDue[k] : is[k] <= m_lastDue[k])
            return false;
    }
    return true;
}

void TaskCardCounts::rowsArrived(int first, int last)
{
    // The new rows are judged at their final positions, and only then is a gap opened in
    // m_verdicts, which moves the later verdicts along with their rows.
    QList<Verdict> arrived;
    arrived.reserve(last - first + 1);
    for (int row = first; row <= last; ++row) {
        arrived.append(judge(row));
        count(arrived.last(), 1);
    }
    m_verdicts.insert(first, arrived.size(), Verdict {});
    std::copy(arrived.cbegin(), arrived.cend(), m_verdicts.begin() + first);
    emit changed();
}

void TaskCardCounts::rowsLeft(int first, int last)
{
    // The rows have already left the model, so the kept verdicts are the only record of what to
    // subtract.
    for (int row = first; row <= last; ++row)
        count(m_verdicts.at(row), -1);
    m_verdicts.remove(first, last - first + 1);
    emit changed();
}

void TaskCardCounts::rowsChanged(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        // The old verdict must come off the totals before it is overwritten. The limits may still
        // include the row's former due date, which at worst costs one extra full pass.
        count(m_verdicts.at(row), -1);
        m_verdicts[row] = judge(row);
        count(m_verdicts.at(row), 1);
    }
    emit changed();
}
