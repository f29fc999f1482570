#include "features/tasks/TaskListModels.h"

#include "model/Clock.h"
#include "store/RecordListModel.h"

namespace {

const MaintenanceTask *taskOf(const QAbstractItemModel *model, int row)
{
    // Every proxy here sits on the task collection, which answers the typed record by id.
    QAbstractItemModel *source = const_cast<QAbstractItemModel *>(model);
    QModelIndex index = model->index(row, 0);
    while (auto *proxy = qobject_cast<QAbstractProxyModel *>(source)) {
        index = proxy->mapToSource(index);
        source = proxy->sourceModel();
    }
    const auto *tasks = static_cast<const RecordListModel<MaintenanceTask> *>(source);
    return index.isValid() ? &tasks->at(index.row()) : nullptr;
}

const MaintenanceTask &sourceTask(const QAbstractItemModel *sourceModel, int sourceRow)
{
    return *taskOf(sourceModel, sourceRow);
}

// taskOf for a pass over many rows of one model: the proxies down to the collection found once.
class TaskRows {
public:
    explicit TaskRows(const QAbstractItemModel *model) : m_model(model)
    {
        QAbstractItemModel *source = const_cast<QAbstractItemModel *>(model);
        while (auto *proxy = qobject_cast<QAbstractProxyModel *>(source)) {
            m_proxies.append(proxy);
            source = proxy->sourceModel();
        }
        m_tasks = static_cast<const RecordListModel<MaintenanceTask> *>(source);
    }

    const MaintenanceTask *at(int row) const
    {
        QModelIndex index = m_model->index(row, 0);
        for (const QAbstractProxyModel *proxy : m_proxies)
            index = proxy->mapToSource(index);
        return index.isValid() ? &m_tasks->at(index.row()) : nullptr;
    }

private:
    const QAbstractItemModel *m_model;
    QList<const QAbstractProxyModel *> m_proxies;
    const RecordListModel<MaintenanceTask> *m_tasks = nullptr;
};

} // namespace

// --- OpenTaskFilter ------------------------------------------------------------------------------

OpenTaskFilter::OpenTaskFilter(AppViewModel &vm, QObject *parent)
    : QSortFilterProxyModel(parent), m_vm(vm), m_tasks(vm.collection<MaintenanceTask>()),
      m_vesselID(vm.selectedVesselID())
{
    setDynamicSortFilter(true);
    setSourceModel(&vm.collection<MaintenanceTask>());
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, &OpenTaskFilter::vesselChanged);
}

void OpenTaskFilter::vesselChanged()
{
    if (m_vesselID == m_vm.selectedVesselID())
        return;
    m_vesselID = m_vm.selectedVesselID();
    invalidateRowsFilter();
}

bool OpenTaskFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const MaintenanceTask &task = m_tasks.at(sourceRow);
    return m_vesselID && task.vesselID == *m_vesselID && !task.isCompleted;
}

// --- TaskBucketFilter ----------------------------------------------------------------------------

TaskBucketFilter::TaskBucketFilter(AppViewModel &vm, QObject *parent) : QSortFilterProxyModel(parent), m_vm(vm)
{
    setDynamicSortFilter(true);
    m_bucket = vm.selectedFilter();
    for (HourSource source : allCases<HourSource>())
        m_readings.append(vm.currentHours(source));
}

void TaskBucketFilter::setBucket(FilterOption bucket)
{
    if (bucket == m_bucket)
        return;
    m_bucket = bucket;
    invalidateRowsFilter();
}

void TaskBucketFilter::setKind(std::optional<TaskKind> kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    invalidateRowsFilter();
}

void TaskBucketFilter::refreshReadings()
{
    QList<double> readings;
    for (HourSource source : allCases<HourSource>())
        readings.append(m_vm.currentHours(source));
    if (readings == m_readings)
        return;
    m_readings = readings;
    invalidateRowsFilter();
}

bool TaskBucketFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const MaintenanceTask &task = sourceTask(sourceModel(), sourceRow);
    if (m_kind && task.kind != *m_kind)
        return false;
    const TaskDueStatus status = bucketOf(judgeNow().status(task, m_readings.value(qsizetype(task.hourSource))));
    switch (m_bucket) {
    case FilterOption::all: return true;
    case FilterOption::overdue: return status == TaskDueStatus::overdue;
    case FilterOption::dueSoon: return status == TaskDueStatus::dueSoon;
    case FilterOption::onTrack: return status == TaskDueStatus::onTrack;
    }
    return false;
}

const DueStatusJudge &TaskBucketFilter::judgeNow() const
{
    const QDateTime now = Clock::now();
    const QTimeZone zone = Clock::timeZone();
    if (!m_judge || now != m_judgedAt || zone != m_judgedIn) {
        m_judge.emplace(now, zone);
        m_judgedAt = now;
        m_judgedIn = zone;
    }
    return *m_judge;
}

// --- TaskOrderProxy ------------------------------------------------------------------------------

TaskOrderProxy::TaskOrderProxy(QObject *parent) : QSortFilterProxyModel(parent), m_now(Clock::now())
{
    setDynamicSortFilter(true);
}

void TaskOrderProxy::setOrder(bool grouped, TaskSortField field, bool ascending)
{
    const QDateTime now = Clock::now();
    // The same order asked for again (a screen shown again, say) is sorted again only when time
    // moved a task across an urgency boundary.
    if (sortColumn() == 0 && grouped == m_grouped && field == m_field && ascending == m_ascending && holdsAt(now)) {
        m_now = now;
        return;
    }
    m_grouped = grouped;
    m_field = field;
    m_ascending = ascending;
    m_now = now;
    resort();
}

void TaskOrderProxy::setSourceModel(QAbstractItemModel *source)
{
    m_now = Clock::now();
    const bool another = source != sourceModel();
    if (another) {
        // Around the proxy's own handling of a change below (connected in between, so called in
        // between), which re-sorts the changed rows.
        disconnect(m_changeStarts);
        disconnect(m_changeEnds);
        m_changing.reset();
        if (source) {
            m_changeStarts = connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    if (topLeft.isValid() && bottomRight.isValid() && !topLeft.parent().isValid())
                        m_changing = std::pair(topLeft.row(), bottomRight.row());
                });
        }
    }
    if (sortColumn() != 0) {
        QSortFilterProxyModel::setSourceModel(source);
        resort();
    } else {
        // The order is set: the rows are sorted as they are taken (at once or on the first look),
        // with the keys read first.
        readKeys(source);
        QSortFilterProxyModel::setSourceModel(source);
        rowCount();
        m_keys.clear();
    }
    if (another && source)
        m_changeEnds = connect(source, &QAbstractItemModel::dataChanged, this, [this] { m_changing.reset(); });
}

void TaskOrderProxy::resort()
{
    readKeys(sourceModel());
    if (sortColumn() != 0)
        sort(0, Qt::AscendingOrder);
    else
        invalidate();
    rowCount(); // ordered now, while the keys hold
    m_keys.clear();
}

void TaskOrderProxy::readKeys(QAbstractItemModel *below)
{
    // A fleet's bucket holds thousands of tasks: each comparison reading its two records through
    // the filters below made the sort the longest part of the screen's first show.
    m_keys.clear();
    if (below) {
        const int rows = below->rowCount();
        const qint64 nowMs = m_now.toMSecsSinceEpoch();
        m_keys.resize(rows);
        const TaskRows tasks(below);
        for (int row = 0; row < rows; ++row)
            m_keys[row] = TaskListOrdering::orderKey(*tasks.at(row), m_now, nowMs);
    }
}

bool TaskOrderProxy::holdsAt(const QDateTime &now) const
{
    if (!m_grouped && m_field != TaskSortField::status)
        return true; // the urgency plays no part
    QAbstractItemModel *below = sourceModel();
    const int rows = below ? below->rowCount() : 0;
    const qint64 wasMs = m_now.toMSecsSinceEpoch();
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const TaskRows tasks(below);
    for (int row = 0; row < rows; ++row) {
        const MaintenanceTask &task = *tasks.at(row);
        if (TaskListOrdering::urgencyRank(task, m_now, wasMs) != TaskListOrdering::urgencyRank(task, now, nowMs))
            return false;
    }
    return true;
}

bool TaskOrderProxy::keyedLess(
    const TaskListOrdering::OrderKey &a, const TaskListOrdering::OrderKey &b, int leftRow, int rightRow) const
{
    if (m_grouped) {
        const int order = TaskListOrdering::compareGrouped(a, b);
        return order != 0 ? order < 0 : leftRow < rightRow;
    }
    // Reversing a total order (ties broken by the row below) reverses the whole sequence.
    const int order = TaskListOrdering::compare(a, b, m_field);
    if (order != 0)
        return m_ascending ? order < 0 : order > 0;
    return m_ascending ? leftRow < rightRow : rightRow < leftRow;
}

bool TaskOrderProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (left.row() < m_keys.size() && right.row() < m_keys.size())
        return keyedLess(m_keys[left.row()], m_keys[right.row()], left.row(), right.row());
    const qint64 nowMs = m_now.toMSecsSinceEpoch();
    return keyedLess(TaskListOrdering::orderKey(sourceTask(sourceModel(), left.row()), m_now, nowMs),
        TaskListOrdering::orderKey(sourceTask(sourceModel(), right.row()), m_now, nowMs), left.row(), right.row());
}

// --- TaskSectionModel ----------------------------------------------------------------------------

TaskSectionModel::TaskSectionModel(
    const RecordListModel<MaintenanceTask> &tasks, QAbstractItemModel *ordered, QObject *parent)
    : QAbstractListModel(parent), m_tasks(tasks)
{
    if (ordered)
        setOrdered(ordered);
}

void TaskSectionModel::setOrdered(QAbstractItemModel *ordered)
{
    if (ordered == m_ordered)
        return;
    beginResetModel();
    if (m_ordered)
        disconnect(m_ordered, nullptr, this, nullptr);
    m_ordered = ordered;
    m_entries = entries(&m_categoryOf);
    m_rowOfTask.clear();
    for (int row = 0; row < m_entries.size(); ++row) {
        if (!m_entries[row].header)
            m_rowOfTask.insert(m_entries[row].id, row);
    }
    if (m_ordered) {
        connect(m_ordered, &QAbstractItemModel::dataChanged, this, &TaskSectionModel::orderedDataChanged);
        connect(m_ordered, &QAbstractItemModel::rowsInserted, this, &TaskSectionModel::relayout);
        connect(m_ordered, &QAbstractItemModel::rowsRemoved, this, &TaskSectionModel::relayout);
        connect(m_ordered, &QAbstractItemModel::rowsMoved, this, &TaskSectionModel::relayout);
        connect(m_ordered, &QAbstractItemModel::layoutChanged, this, &TaskSectionModel::orderedLayoutChanged);
        connect(m_ordered, &QAbstractItemModel::modelReset, this, &TaskSectionModel::relayout);
    }
    endResetModel();
}

void TaskSectionModel::setGrouped(bool grouped)
{
    if (grouped == m_grouped)
        return;
    m_grouped = grouped;
    relayout();
}

void TaskSectionModel::toggleCategory(TaskCategory category)
{
    if (!m_collapsed.remove(category))
        m_collapsed.insert(category);
    relayout();
}

QList<TaskSectionModel::Entry> TaskSectionModel::entries(QHash<QUuid, TaskCategory> *categoryOf) const
{
    QList<Entry> result;
    categoryOf->clear();
    if (!m_ordered)
        return result;
    const int count = m_ordered->rowCount();
    result.reserve(count + (m_grouped ? 8 : 0));
    categoryOf->reserve(count);
    qsizetype headerAt = -1;
    const TaskRows tasks(m_ordered);
    for (int row = 0; row < count; ++row) {
        const MaintenanceTask *task = tasks.at(row);
        if (!task)
            continue;
        categoryOf->insert(task->id, task->category);
        if (m_grouped) {
            if (headerAt < 0 || result[headerAt].category != task->category) {
                headerAt = result.size();
                result.append(Entry {true, task->category, 0, {}});
            }
            ++result[headerAt].count;
            if (m_collapsed.contains(task->category))
                continue;
        }
        result.append(Entry {false, task->category, 0, task->id});
    }
    return result;
}

void TaskSectionModel::relayout()
{
    QList<Entry> next = entries(&m_categoryOf);
    // Rows that only changed their contents are reported as such; anything else is a relayout,
    // which keeps the rows that stay (selection, hover) by what they show.
    if (next.size() == m_entries.size()) {
        bool sameRows = true;
        for (qsizetype i = 0; i < next.size() && sameRows; ++i)
            sameRows = next[i].header == m_entries[i].header && next[i].id == m_entries[i].id
                && next[i].category == m_entries[i].category;
        if (sameRows) {
            for (qsizetype i = 0; i < next.size(); ++i) {
                if (next[i].count != m_entries[i].count) {
                    m_entries[i].count = next[i].count;
                    emit dataChanged(index(int(i)), index(int(i)));
                }
            }
            return;
        }
    }
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    const QList<Entry> previous = std::exchange(m_entries, std::move(next));
    m_rowOfTask.clear();
    QHash<TaskCategory, int> rowOfHeader;
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].header)
            rowOfHeader.insert(m_entries[row].category, row);
        else
            m_rowOfTask.insert(m_entries[row].id, row);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before) {
        const Entry &was = previous[old.row()];
        const int row = was.header ? rowOfHeader.value(was.category, -1) : m_rowOfTask.value(was.id, -1);
        after.append(row < 0 ? QModelIndex() : index(row));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void TaskSectionModel::orderedLayoutChanged()
{
    // An edit that moves its task (a title that now sorts after its neighbour's, a due date) is
    // the common layout change: one row moves, and laying out a fleet's list afresh for it made
    // the edit several times as long as the edit itself.
    const auto *order = qobject_cast<const TaskOrderProxy *>(m_ordered);
    const std::optional<std::pair<int, int>> changing = order ? order->changingRows() : std::nullopt;
    if (changing && changing->first == changing->second && moveChangedTask(*order, changing->first))
        return;
    relayout();
}

bool TaskSectionModel::moveChangedTask(const TaskOrderProxy &order, int belowRow)
{
    const QAbstractItemModel *below = order.sourceModel();
    if (!below || belowRow < 0 || belowRow >= below->rowCount())
        return false;
    const int orderedRow = order.mapFromSource(below->index(belowRow, 0)).row();
    const MaintenanceTask *task = orderedRow >= 0 ? taskOf(m_ordered, orderedRow) : nullptr;
    if (!task)
        return false;
    // Another category is another section, with other counts on two headers.
    const auto known = m_categoryOf.constFind(task->id);
    if (known == m_categoryOf.cend() || *known != task->category)
        return false;
    const bool grouped = m_grouped;
    if (grouped && m_collapsed.contains(task->category))
        return true; // its section shows no rows; the count stays
    const int from = m_rowOfTask.value(task->id, -1);
    if (from < 0)
        return false;
    // Its neighbours in the new order, when they are in its section: it goes right after the one
    // before, or first in its section (after its header, or at the top), and the one after must
    // then follow it.
    const auto neighbour = [&](int row) -> const MaintenanceTask * {
        if (row < 0 || row >= m_ordered->rowCount())
            return nullptr;
        const MaintenanceTask *other = taskOf(m_ordered, row);
        return other && (!grouped || other->category == task->category) ? other : nullptr;
    };
    const MaintenanceTask *before = neighbour(orderedRow - 1);
    const MaintenanceTask *after = neighbour(orderedRow + 1);
    int to = 0; // its row once moved
    if (before) {
        const int anchor = m_rowOfTask.value(before->id, -1);
        if (anchor < 0 || anchor == from)
            return false;
        to = anchor < from ? anchor + 1 : anchor;
    } else if (grouped) {
        int header = from - 1;
        while (header >= 0 && !m_entries[header].header)
            --header;
        if (header < 0 || m_entries[header].category != task->category)
            return false;
        to = header + 1;
    }
    // The row that follows it once moved, in today's rows.
    const int next = to < from ? to : to + 1;
    if (after) {
        if (next >= m_entries.size() || m_entries[next].header || m_entries[next].id != after->id)
            return false;
    } else if (next < m_entries.size() && !m_entries[next].header) {
        return false;
    }
    if (to == from)
        return true;
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    m_entries.move(from, to);
    for (int row = std::min(from, to); row <= std::max(from, to); ++row) {
        if (!m_entries[row].header)
            m_rowOfTask.insert(m_entries[row].id, row);
    }
    endMoveRows();
    return true;
}

void TaskSectionModel::orderedDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!topLeft.isValid())
        return;
    // A task that changed category in place (the order below had no reason to move it) belongs
    // under another header now: that is a new layout, not a changed row.
    if (m_grouped) {
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            const MaintenanceTask *task = taskOf(m_ordered, row);
            if (task && m_categoryOf.value(task->id, task->category) != task->category) {
                relayout();
                return;
            }
        }
    }
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex index = m_ordered->index(row, 0);
        const QUuid id = index.data(RecordListModelBase::IdRole).value<QUuid>();
        const int shown = m_rowOfTask.value(id, -1);
        if (shown >= 0)
            emit dataChanged(this->index(shown), this->index(shown));
    }
}

int TaskSectionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

const MaintenanceTask *TaskSectionModel::taskAt(int row) const
{
    if (row < 0 || row >= m_entries.size() || m_entries[row].header)
        return nullptr;
    return m_tasks.find(m_entries[row].id);
}

int TaskSectionModel::rowOfHeader(TaskCategory category) const
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].header && m_entries[row].category == category)
            return row;
    }
    return -1;
}

QVariant TaskSectionModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = m_entries[index.row()];
    switch (role) {
    case IsHeaderRole: return entry.header;
    case CategoryRole: return int(entry.category);
    case CountRole: return entry.header ? QVariant(entry.count) : QVariant();
    case ExpandedRole: return entry.header ? QVariant(!m_collapsed.contains(entry.category)) : QVariant();
    case TaskIdRole: return entry.header ? QVariant() : QVariant::fromValue(entry.id);
    case TaskRole:
        if (const MaintenanceTask *task = taskAt(index.row()))
            return QVariant::fromValue(*task);
        return {};
    case Qt::DisplayRole:
        if (entry.header)
            return rawValue(entry.category);
        if (const MaintenanceTask *task = taskAt(index.row()))
            return task->title;
        return {};
    default: return {};
    }
}

QHash<int, QByteArray> TaskSectionModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IsHeaderRole, "isHeader");
    names.insert(CategoryRole, "category");
    names.insert(CountRole, "count");
    names.insert(ExpandedRole, "expanded");
    names.insert(TaskRole, "task");
    names.insert(TaskIdRole, "taskId");
    return names;
}

QList<MaintenanceTask> TaskSectionModel::tasks() const
{
    QList<MaintenanceTask> result;
    for (int row = 0; row < m_entries.size(); ++row) {
        if (const MaintenanceTask *task = taskAt(row))
            result.append(*task);
    }
    return result;
}

QList<TaskCategory> TaskSectionModel::sections() const
{
    QList<TaskCategory> result;
    for (const Entry &entry : m_entries) {
        if (entry.header)
            result.append(entry.category);
    }
    return result;
}
