#pragma once

#include "model/DueStatusJudge.h"
#include "model/TaskCategory.h"
#include "model/TaskDueStatus.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimeZone>

#include <array>
#include <optional>
#include <utility>

class AppViewModel;
class QAbstractProxyModel;
template <typename T>
class RecordListModel;
struct MaintenanceTask;

// The figures of the task screen's summary cards: how many rows of `openTasks` (a proxy on the
// store's task collection, the selected vessel's open tasks) are overdue, due soon and on track,
// and of those how many per category.
//
// The verdicts are kept per row, so that a row that changed in place, arrived or left is judged
// alone and the counts follow it; a new layout of the rows judges them all. The figures are those
// of MaintenanceTask::dueStatus at the moment they are asked for: when the clock has since carried
// a day window past a due date, or the time zone or a meter reading changed, every row is judged
// again first.
class TaskCardCounts : public QObject {
    Q_OBJECT
public:
    // Per card (overdue, due soon, on track): its count, and the count of each category that has
    // tasks there, in category order, by the category's raw text.
    using Figures = QList<std::pair<int, QList<std::pair<QString, int>>>>;

    TaskCardCounts(AppViewModel &vm, QAbstractProxyModel &openTasks, QObject *parent = nullptr);

    Figures figures();

signals:
    // The rows changed and the counts with them (the figures may read as before).
    void changed();

private:
    struct Verdict {
        TaskDueStatus status = TaskDueStatus::notDue;
        TaskCategory category = TaskCategory::engine;
    };

    QList<double> readings() const;
    void judgeAll();
    Verdict judge(int row);
    void count(const Verdict &verdict, int by);
    // Whether every kept verdict reads the same judged by `later`.
    bool holdsAt(const DueStatusJudge &later) const;
    void rowsArrived(int first, int last);
    void rowsLeft(int first, int last);
    void rowsChanged(int first, int last);

    AppViewModel &m_vm;
    QAbstractProxyModel &m_rows;
    const RecordListModel<MaintenanceTask> &m_tasks;
    std::optional<DueStatusJudge> m_judge; // the moment the verdicts hold for
    QTimeZone m_zone;
    QList<double> m_readings; // per HourSource, as judged
    QList<Verdict> m_verdicts; // per row of m_rows
    int m_counts[3] = {0, 0, 0};
    QHash<TaskCategory, int> m_byCategory[3];
    // Per date boundary of m_judge: the earliest due date judged at or after it and the latest
    // before it (of rows judged since the last full pass, some of which may have left since), so
    // that a later moment tells whether the boundary crossed a due date.
    std::array<qint64, 3> m_nextDue {};
    std::array<qint64, 3> m_lastDue {};
};
