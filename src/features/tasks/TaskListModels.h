#pragma once

#include "features/tasks/TaskListOrdering.h"
#include "model/DueStatusJudge.h"
#include "model/MaintenanceTask.h"
#include "store/AppViewModel.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QUuid>

#include <optional>
#include <utility>

template <typename T>
class RecordListModel;

// The models between the store's task collection and the task list, top to bottom:
//
//   RecordListModel<MaintenanceTask>   every task, in store order
//   OpenTaskFilter                     the selected vessel's open tasks
//   TaskBucketFilter                   one due-status bucket, optionally one kind
//   TaskOrderProxy                     the flat order of one field, or the urgency order per category
//   TaskSectionModel                   the rows the list shows: category headers and tasks
//
// Each proxy hears one changed row as one changed row; only a change of vessel, meter reading,
// bucket, kind or order makes a proxy filter or sort again.

// The open tasks of the selected vessel.
class OpenTaskFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit OpenTaskFilter(AppViewModel &vm, QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void vesselChanged();

    AppViewModel &m_vm;
    const RecordListModel<MaintenanceTask> &m_tasks;
    std::optional<QUuid> m_vesselID;
};

// The tasks of one due-status bucket of the selected vessel (every open task for `all`), narrowed
// to one kind when a kind is set. The status is read against the vessel's meters as they are now.
class TaskBucketFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using FilterOption = AppViewModel::FilterOption;

    explicit TaskBucketFilter(AppViewModel &vm, QObject *parent = nullptr);

    FilterOption bucket() const { return m_bucket; }
    void setBucket(FilterOption bucket);
    std::optional<TaskKind> kind() const { return m_kind; }
    void setKind(std::optional<TaskKind> kind);
    // Reads the meters again (a new reading moves tasks between buckets).
    void refreshReadings();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    // The verdicts of this moment: judged with the day windows worked out once per millisecond of
    // the clock, not once per task, so a pass over a fleet's tasks reads the same as
    // MaintenanceTask::dueStatus at the moment of each row.
    const DueStatusJudge &judgeNow() const;

    AppViewModel &m_vm;
    FilterOption m_bucket = FilterOption::overdue;
    std::optional<TaskKind> m_kind;
    QList<double> m_readings; // per HourSource
    mutable std::optional<DueStatusJudge> m_judge;
    mutable QDateTime m_judgedAt;
    mutable QTimeZone m_judgedIn;
};

// The order of the list: with `grouped`, by category (declaration order), then urgency within
// each category; otherwise by one field, the whole order reversed when descending. Ties keep the
// order of the rows below, so the order is total and the same as TaskListOrdering's stable sorts.
class TaskOrderProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TaskOrderProxy(QObject *parent = nullptr);

    void setOrder(bool grouped, TaskSortField field, bool ascending);
    // Takes the rows below and orders them at once, as setOrder() does.
    void setSourceModel(QAbstractItemModel *source) override;
    bool grouped() const { return m_grouped; }
    // The moment urgency is measured from; taken again on each setOrder().
    QDateTime now() const { return m_now; }
    // While the rows below report a change of their data, the first and last of them (rows of the
    // model below): a layout change then is these rows taken to their new places, the others
    // keeping theirs. None otherwise (a sort of the whole order, say).
    std::optional<std::pair<int, int>> changingRows() const { return m_changing; }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // The order of two rows below by their keys; ties keep the rows' order.
    bool keyedLess(
        const TaskListOrdering::OrderKey &a, const TaskListOrdering::OrderKey &b, int leftRow, int rightRow) const;
    // Orders the rows below for the order set, with their keys read once.
    void resort();
    // Fills m_keys for the rows of `below`, at m_now.
    void readKeys(QAbstractItemModel *below);
    // Whether the order as it stands is the one of `now` too: no row's urgency changed since m_now.
    bool holdsAt(const QDateTime &now) const;

    bool m_grouped = true;
    TaskSortField m_field = TaskSortField::due;
    bool m_ascending = true;
    QDateTime m_now;
    // Per row below, only while setOrder() sorts; a sort the rows below start themselves (a row
    // that changed, arrived or left) compares the records.
    // Read once per row rather than twice per comparison through the filters below.
    QList<TaskListOrdering::OrderKey> m_keys;
    std::optional<std::pair<int, int>> m_changing;
    QMetaObject::Connection m_changeStarts, m_changeEnds;
};

// The rows of the task list: the ordered tasks, and with grouping a header before each category's
// tasks (with the category's full count) whose tasks are left out while it is collapsed. Rows are
// known by task id and category, never by a row of the model below: an edit of one task is a
// change of its one row; a task that moves, arrives or leaves relays out the rows around it.
class TaskSectionModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IsHeaderRole = Qt::UserRole + 100,
        CategoryRole, // TaskCategory as int
        CountRole, // a header's task count
        ExpandedRole, // a header's state
        TaskRole, // the task, as a MaintenanceTask
        TaskIdRole,
    };

    // Without `ordered`, the model has no rows until setOrdered() gives it them.
    TaskSectionModel(
        const RecordListModel<MaintenanceTask> &tasks, QAbstractItemModel *ordered, QObject *parent = nullptr);

    // Follows `ordered` from now on (a reset of the rows).
    void setOrdered(QAbstractItemModel *ordered);

    void setGrouped(bool grouped);
    bool grouped() const { return m_grouped; }
    const QSet<TaskCategory> &collapsed() const { return m_collapsed; }
    void toggleCategory(TaskCategory category);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isHeader(int row) const { return m_entries.at(row).header; }
    // The task of a task row; null for a header or an id the store no longer has.
    const MaintenanceTask *taskAt(int row) const;
    int rowOfTask(const QUuid &id) const { return m_rowOfTask.value(id, -1); }
    int rowOfHeader(TaskCategory category) const;
    // The shown tasks top to bottom; the headers' categories top to bottom.
    QList<MaintenanceTask> tasks() const;
    QList<TaskCategory> sections() const;

private:
    struct Entry {
        bool header = false;
        TaskCategory category = TaskCategory::engine;
        int count = 0;
        QUuid id;
    };
    // The rows for the order below as it is now; fills `categoryOf` with every ordered task's
    // category, collapsed ones included.
    QList<Entry> entries(QHash<QUuid, TaskCategory> *categoryOf) const;
    void relayout();
    void orderedLayoutChanged();
    // An edited task the order below took to another place within its section, moved there
    // alone; false when the change is more than that (the caller lays the rows out afresh).
    bool moveChangedTask(const TaskOrderProxy &order, int belowRow);
    void orderedDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    const RecordListModel<MaintenanceTask> &m_tasks;
    QAbstractItemModel *m_ordered = nullptr;
    bool m_grouped = true;
    QSet<TaskCategory> m_collapsed;
    QList<Entry> m_entries;
    QHash<QUuid, int> m_rowOfTask;
    QHash<QUuid, TaskCategory> m_categoryOf; // as of the last layout
};
