#include "features/service_history/HistoryTableModel.h"

#include "model/AwayWork.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

#include <QFutureWatcher>

#include <algorithm>
#include <atomic>

using namespace Qt::Literals::StringLiterals;

ServiceLogTable::ServiceLogTable(
    RecordListModel<ServiceLog> &logs, RecordListModel<EquipmentItem> &equipmentItems, QObject *parent)
    : QAbstractTableModel(parent), m_logs(logs), m_equipment(equipmentItems)
{
    reindexEquipment();
    forgetKeys(0, int(m_logs.count()) - 1);
    // The collection's row signals become the same rows of this table; the keys follow first, so
    // that a proxy sorting on the signal reads them current.
    connect(&logs, &QAbstractItemModel::rowsAboutToBeInserted, this,
        [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(&logs, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        if (m_keysKept) {
            m_costs.insert(first, last - first + 1, std::numeric_limits<double>::quiet_NaN());
            m_completed.insert(first, last - first + 1, unread);
        }
        endInsertRows();
    });
    connect(&logs, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
    connect(&logs, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        if (m_keysKept) {
            m_costs.remove(first, last - first + 1);
            m_completed.remove(first, last - first + 1);
        }
        endRemoveRows();
    });
    connect(&logs, &QAbstractItemModel::rowsAboutToBeMoved, this,
        [this](const QModelIndex &, int first, int last, const QModelIndex &, int destination) {
            beginMoveRows({}, first, last, {}, destination);
        });
    connect(&logs, &QAbstractItemModel::rowsMoved, this, [this] {
        forgetKeys(0, int(m_logs.count()) - 1);
        endMoveRows();
    });
    connect(&logs, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&logs, &QAbstractItemModel::modelReset, this, [this] {
        forgetKeys(0, int(m_logs.count()) - 1);
        endResetModel();
    });
    connect(&logs, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { emit layoutAboutToBeChanged(); });
    connect(&logs, &QAbstractItemModel::layoutChanged, this, [this] {
        forgetKeys(0, int(m_logs.count()) - 1);
        emit layoutChanged();
    });
    connect(&logs, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        forgetKeys(from.row(), to.row());
        emit dataChanged(index(from.row(), 0), index(to.row(), columnCount_ - 1));
    });
    // An equipment edit changes only the equipment texts.
    const auto equipmentEdited = [this] {
        reindexEquipment();
        if (rowCount() > 0)
            emit dataChanged(index(0, Column::equipment), index(rowCount() - 1, Column::equipment));
    };
    connect(&equipmentItems, &QAbstractItemModel::dataChanged, this, equipmentEdited);
    connect(&equipmentItems, &QAbstractItemModel::rowsInserted, this, equipmentEdited);
    connect(&equipmentItems, &QAbstractItemModel::rowsRemoved, this, equipmentEdited);
    connect(&equipmentItems, &QAbstractItemModel::modelReset, this, equipmentEdited);
}

void ServiceLogTable::forgetKeys(int first, int last)
{
    if (!m_keysKept)
        return;
    const qsizetype count = m_logs.count();
    m_costs.resize(count);
    m_completed.resize(count);
    first = std::max(first, 0);
    last = std::min<int>(last, int(count) - 1);
    if (first > last)
        return;
    std::fill(m_costs.begin() + first, m_costs.begin() + last + 1, std::numeric_limits<double>::quiet_NaN());
    std::fill(m_completed.begin() + first, m_completed.begin() + last + 1, unread);
}

void ServiceLogTable::reindexEquipment()
{
    m_equipmentIndex.reset();
}

const HistoryExport::EquipmentIndex &ServiceLogTable::equipmentIndex() const
{
    if (!m_equipmentIndex)
        m_equipmentIndex = HistoryExport::indexEquipment(m_equipment.items());
    return *m_equipmentIndex;
}

QModelIndex ServiceLogTable::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= m_logs.count() || column >= columnCount_)
        return {};
    return createIndex(row, column);
}

int ServiceLogTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_logs.items().size());
}

int ServiceLogTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant ServiceLogTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ServiceLog &log = m_logs.at(index.row());
    if (role == LogRole)
        return QVariant::fromValue(log.id);
    if (role == SecondaryRole) {
        switch (index.column()) {
        case equipment: return !log.equipmentID.has_value();
        case category:
        case notes: return true;
        default: return false;
        }
    }
    if (role == Qt::ToolTipRole) {
        // Record text shows as typed, also when it looks like markup.
        const QString text = data(index, Qt::DisplayRole).toString();
        return text.isEmpty() ? QVariant() : QVariant(u"<span>"_s + text.toHtmlEscaped() + u"</span>"_s);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (Column(index.column())) {
    case date: return Formatting::mediumDate(log.completedDate);
    case task: return log.taskTitle;
    case equipment: return HistoryExport::equipmentLabel(log.equipmentID, equipmentIndex());
    case category: return rawValue(log.category);
    case type: return rawValue(log.kind);
    case hours: return LocaleFormat::hours(log.engineHoursAtService);
    case cost: return HistoryExport::costCell(log);
    case completedBy: return log.completedBy.isEmpty() ? u"—"_s : log.completedBy;
    case notes: return log.technicianNotes.isEmpty() ? u"—"_s : log.technicianNotes;
    case columnCount_: break;
    }
    return {};
}

QVariant ServiceLogTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList titles {u"Date"_s, u"Task"_s, u"Equipment"_s, u"Category"_s, u"Type"_s, u"Eng hrs"_s,
        u"Cost"_s, u"Completed by"_s, u"Notes"_s};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titles.size())
        return titles.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

namespace {

std::atomic<int> filteredAwayFromRows {0};

// The order lessThan gives two records of the table, for a placement worked out away from the
// table: -1, 0 or 1 by the column, before the tie-break.
int compareLogs(const ServiceLog &a, const ServiceLog &b, int column, HistoryProxyModel::Ordering ordering,
    const QCollator &collator)
{
    const auto order = [](const auto &x, const auto &y) { return x < y ? -1 : (y < x ? 1 : 0); };
    const auto text = [&](const QString &x, const QString &y) {
        if (ordering == HistoryProxyModel::Ordering::plainNewestFirst)
            return order(x, y);
        const int c = collator.compare(x, y);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    switch (ServiceLogTable::Column(column)) {
    case ServiceLogTable::date: return order(a.completedDate, b.completedDate);
    case ServiceLogTable::task: return text(a.taskTitle, b.taskTitle);
    case ServiceLogTable::category: return text(rawValue(a.category), rawValue(b.category));
    case ServiceLogTable::type: return text(rawValue(a.kind), rawValue(b.kind));
    case ServiceLogTable::hours: return order(a.engineHoursAtService, b.engineHoursAtService);
    case ServiceLogTable::cost: return order(a.sortableCost(), b.sortableCost());
    case ServiceLogTable::completedBy: return text(a.completedBy, b.completedBy);
    case ServiceLogTable::notes: return text(a.technicianNotes, b.technicianNotes);
    case ServiceLogTable::equipment:
    case ServiceLogTable::columnCount_: break;
    }
    return 0;
}

} // namespace

void HistoryProxyModel::setFilteredAwayFrom(int rows)
{
    filteredAwayFromRows = rows;
}

HistoryProxyModel::Placement HistoryProxyModel::place(const QList<ServiceLog> &logs,
    const std::optional<QUuid> &vesselID, const HistoryFilterMatcher &matcher, int column, Qt::SortOrder order,
    Ordering ordering)
{
    Placement placement;
    placement.column = column;
    placement.order = order;
    placement.vesselID = vesselID;
    QList<int> rows;
    if (vesselID) {
        for (int row = 0; row < logs.size(); ++row) {
            const ServiceLog &log = logs.at(row);
            if (log.vesselID != *vesselID)
                continue;
            ++placement.vesselRecords;
            if (matcher.accepts(log))
                rows.append(row);
        }
    }
    QCollator collator {QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // As QSortFilterProxyModel sorts: the accepted rows in the table's order, stably, by lessThan
    // (its arguments swapped for a descending sort).
    const auto less = [&](int left, int right) {
        const ServiceLog &a = logs.at(left);
        const ServiceLog &b = logs.at(right);
        const int compare = compareLogs(a, b, column, ordering, collator);
        if (compare != 0)
            return compare < 0;
        if (ordering == Ordering::localeCollectionOrder)
            return order == Qt::DescendingOrder ? left > right : left < right;
        return order == Qt::DescendingOrder ? a.completedDate < b.completedDate : a.completedDate > b.completedDate;
    };
    if (column >= 0) {
        if (order == Qt::AscendingOrder)
            std::stable_sort(rows.begin(), rows.end(), less);
        else
            std::stable_sort(rows.begin(), rows.end(), [&](int left, int right) { return less(right, left); });
    } else if (order == Qt::DescendingOrder) {
        std::reverse(rows.begin(), rows.end());
    }
    placement.place = QList<int>(logs.size(), -1);
    for (int shown = 0; shown < rows.size(); ++shown) {
        placement.place[rows.at(shown)] = shown;
        placement.totalCost += logs.at(rows.at(shown)).totalCost();
    }
    return placement;
}

HistoryProxyModel::HistoryProxyModel(ServiceLogTable &table, QObject *parent)
    : QSortFilterProxyModel(parent), m_table(table), m_matcher(m_filters)
{
    // Any change of the table ends the placement, before QSortFilterProxyModel (connected after
    // this) files the changed rows by filterAcceptsRow and lessThan.
    const auto changed = [this] {
        setPlacement(nullptr);
        ++m_tableChanges;
    };
    connect(&table, &QAbstractItemModel::rowsAboutToBeInserted, this, changed);
    connect(&table, &QAbstractItemModel::rowsAboutToBeRemoved, this, changed);
    connect(&table, &QAbstractItemModel::rowsAboutToBeMoved, this, changed);
    connect(&table, &QAbstractItemModel::modelAboutToBeReset, this, changed);
    connect(&table, &QAbstractItemModel::layoutAboutToBeChanged, this, changed);
    connect(&table, &QAbstractItemModel::dataChanged, this, changed);
    setSourceModel(&table);
    setDynamicSortFilter(true);
    // A relative range ends now: read it again before new records are tested against it.
    connect(&table, &QAbstractItemModel::rowsAboutToBeInserted, this,
        [this] { m_matcher = HistoryFilterMatcher(m_filters); });
    connect(&table, &QAbstractItemModel::modelAboutToBeReset, this,
        [this] { m_matcher = HistoryFilterMatcher(m_filters); });
    sort(ServiceLogTable::date, Qt::DescendingOrder);
}

void HistoryProxyModel::setVesselID(const std::optional<QUuid> &vesselID)
{
    if (vesselID == m_vesselID)
        return;
    m_vesselID = vesselID;
    m_countedVesselRecords.reset();
    refilter();
}

void HistoryProxyModel::setFilters(const HistoryFilters &filters)
{
    m_filters = filters;
    m_matcher = HistoryFilterMatcher(m_filters);
    refilter();
}

void HistoryProxyModel::refilter()
{
    const int awayFrom = filteredAwayFromRows > 0 ? filteredAwayFromRows.load() : filteredAwayFrom;
    ++m_requests;
    if (m_table.rowCount() < awayFrom) {
        setPlacement(nullptr);
        m_awayPending = false;
        invalidateFilter();
        return;
    }
    // Worked out once for the changes of one turn (a new screen sets the vessel and the filters).
    m_awayPending = true;
    if (m_awayScheduled)
        return;
    m_awayScheduled = true;
    QMetaObject::invokeMethod(this, &HistoryProxyModel::placeAway, Qt::QueuedConnection);
}

void HistoryProxyModel::placeAway()
{
    m_awayScheduled = false;
    if (!m_awayPending)
        return;
    // The table's list as it is now (a copy that costs nothing; a later edit leaves it as it is).
    const quint64 request = m_requests;
    const quint64 changes = m_tableChanges;
    auto *watcher = new QFutureWatcher<std::shared_ptr<AwayWork::DoneAway<Placement>>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request, changes] {
        watcher->deleteLater();
        auto done = watcher->result();
        if (request != m_requests) {
            // A newer change of the filters is worked out meanwhile: it is the one shown.
            AwayWork::releaseAway(std::move(done));
            return;
        }
        if (changes != m_tableChanges) {
            // The records changed while they were placed: place them again.
            AwayWork::releaseAway(std::move(done));
            refilter();
            return;
        }
        setPlacement(std::make_shared<const Placement>(done->take()));
        AwayWork::releaseAway(std::move(done));
        m_awayPending = false;
        // One layout change: the rows are filed again by the placement, one lookup for each.
        invalidate();
        emit filtered();
    });
    watcher->setFuture(AwayWork::runAway(
        [logs = m_table.logs(), vesselID = m_vesselID, matcher = m_matcher, column = sortColumn(), order = sortOrder(),
            ordering = m_ordering] { return place(logs, vesselID, matcher, column, order, ordering); }));
}

void HistoryProxyModel::setPlacement(std::shared_ptr<const Placement> placement)
{
    m_placement = std::move(placement);
    m_placed = m_placement ? m_placement->place.constData() : nullptr;
    m_placedSort = m_placement && m_placement->column == sortColumn() && m_placement->order == sortOrder();
}

void HistoryProxyModel::sort(int column, Qt::SortOrder order)
{
    // Known before the rows are sorted again, which asks lessThan at every comparison.
    m_placedSort = m_placement && m_placement->column == column && m_placement->order == order;
    QSortFilterProxyModel::sort(column, order);
}

int HistoryProxyModel::placedOrder(const QModelIndex &left, const QModelIndex &right) const
{
    if (!m_placedSort || left.column() != m_placement->column)
        return 0;
    const int a = m_placed[left.row()];
    const int b = m_placed[right.row()];
    if (a < 0 || b < 0 || a == b)
        return 0;
    // Ascending, the earlier row is the lesser; descending, QSortFilterProxyModel asks with the
    // rows swapped.
    const bool earlier = a < b;
    return (m_placement->order == Qt::AscendingOrder ? earlier : !earlier) ? -1 : 1;
}

const ServiceLog &HistoryProxyModel::logAt(int row) const
{
    return m_table.logAt(mapToSource(index(row, 0)).row());
}

QList<ServiceLog> HistoryProxyModel::logs() const
{
    QList<ServiceLog> out;
    const int count = rowCount();
    out.reserve(count);
    for (int row = 0; row < count; ++row)
        out << logAt(row);
    return out;
}

double HistoryProxyModel::totalCost() const
{
    if (m_placement && m_placement->column == sortColumn() && m_placement->order == sortOrder())
        return m_placement->totalCost;
    double total = 0;
    const int count = rowCount();
    for (int row = 0; row < count; ++row)
        total += logAt(row).totalCost();
    return total;
}

int HistoryProxyModel::vesselRecordCount() const
{
    if (!m_vesselID)
        return 0;
    if (m_placement && m_placement->vesselID == m_vesselID)
        return m_placement->vesselRecords;
    if (m_countedVesselRecords && m_countedVesselRecords->first == m_tableChanges)
        return m_countedVesselRecords->second;
    int count = 0;
    for (const ServiceLog &log : m_table.logs())
        count += log.vesselID == *m_vesselID ? 1 : 0;
    m_countedVesselRecords = std::pair(m_tableChanges, count);
    return count;
}

bool HistoryProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (m_placed)
        return m_placed[sourceRow] >= 0;
    if (!m_vesselID)
        return false;
    const ServiceLog &log = m_table.logAt(sourceRow);
    return log.vesselID == *m_vesselID && m_matcher.accepts(log);
}

void HistoryProxyModel::setOrdering(Ordering ordering)
{
    m_ordering = ordering;
    setPlacement(nullptr);
    m_collator = QCollator(QLocale());
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(true);
    invalidate();
}

bool HistoryProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (const int placed = placedOrder(left, right); placed != 0)
        return placed < 0;
    const ServiceLog &a = m_table.logAt(left.row());
    const ServiceLog &b = m_table.logAt(right.row());
    const auto compare = [&]() -> int {
        const auto order = [](const auto &x, const auto &y) { return x < y ? -1 : (y < x ? 1 : 0); };
        const auto text = [&](const QString &x, const QString &y) {
            // One comparison of the two texts, as QString's < compares them.
            const int c = m_ordering == Ordering::plainNewestFirst ? QString::compare(x, y, Qt::CaseSensitive)
                                                                   : m_collator.compare(x, y);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        };
        switch (ServiceLogTable::Column(left.column())) {
        case ServiceLogTable::date:
            return m_table.completedBefore(left.row(), right.row())
                ? -1
                : (m_table.completedBefore(right.row(), left.row()) ? 1 : 0);
        case ServiceLogTable::task: return text(a.taskTitle, b.taskTitle);
        case ServiceLogTable::category: return text(rawValue(a.category), rawValue(b.category));
        case ServiceLogTable::type: return text(rawValue(a.kind), rawValue(b.kind));
        case ServiceLogTable::hours: return order(a.engineHoursAtService, b.engineHoursAtService);
        case ServiceLogTable::cost:
            return order(m_table.sortableCostAt(left.row()), m_table.sortableCostAt(right.row()));
        case ServiceLogTable::completedBy: return text(a.completedBy, b.completedBy);
        case ServiceLogTable::notes: return text(a.technicianNotes, b.technicianNotes);
        case ServiceLogTable::equipment:
        case ServiceLogTable::columnCount_: break;
        }
        return 0;
    }();
    if (compare != 0)
        return compare < 0;
    if (m_ordering == Ordering::localeCollectionOrder) {
        // Ties keep the collection's order whichever way the column runs (a descending sort asks
        // with the records swapped).
        return sortOrder() == Qt::DescendingOrder ? left.row() > right.row() : left.row() < right.row();
    }
    // Ties stay newest first whichever way the column runs (a descending sort asks with the
    // records swapped).
    const bool newerFirst = m_table.completedBefore(right.row(), left.row());
    const bool olderFirst = m_table.completedBefore(left.row(), right.row());
    return sortOrder() == Qt::DescendingOrder ? olderFirst : newerFirst;
}
