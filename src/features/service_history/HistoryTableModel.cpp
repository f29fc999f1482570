#include "features/service_history/HistoryTableModel.h"

#include "model/Formatting.h"
#include "model/LocaleFormat.h"

using namespace Qt::Literals::StringLiterals;

ServiceLogTable::ServiceLogTable(
    RecordListModel<ServiceLog> &logs, RecordListModel<EquipmentItem> &equipmentItems, QObject *parent)
    : QAbstractTableModel(parent), m_logs(logs), m_equipment(equipmentItems)
{
    reindexEquipment();
    readKeys(0, int(m_logs.count()) - 1);
    // The collection's row signals become the same rows of this table; the costs follow first, so
    // that a proxy sorting on the signal reads them current.
    connect(&logs, &QAbstractItemModel::rowsAboutToBeInserted, this,
        [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(&logs, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        m_costs.insert(first, last - first + 1, 0);
        m_completed.insert(first, last - first + 1, unkept);
        readKeys(first, last);
        endInsertRows();
    });
    connect(&logs, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
    connect(&logs, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        m_costs.remove(first, last - first + 1);
        m_completed.remove(first, last - first + 1);
        endRemoveRows();
    });
    connect(&logs, &QAbstractItemModel::rowsAboutToBeMoved, this,
        [this](const QModelIndex &, int first, int last, const QModelIndex &, int destination) {
            beginMoveRows({}, first, last, {}, destination);
        });
    connect(&logs, &QAbstractItemModel::rowsMoved, this, [this] {
        readKeys(0, int(m_logs.count()) - 1);
        endMoveRows();
    });
    connect(&logs, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&logs, &QAbstractItemModel::modelReset, this, [this] {
        readKeys(0, int(m_logs.count()) - 1);
        endResetModel();
    });
    connect(&logs, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { emit layoutAboutToBeChanged(); });
    connect(&logs, &QAbstractItemModel::layoutChanged, this, [this] {
        readKeys(0, int(m_logs.count()) - 1);
        emit layoutChanged();
    });
    connect(&logs, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        readKeys(from.row(), to.row());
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

void ServiceLogTable::readKeys(int first, int last)
{
    m_costs.resize(m_logs.count());
    m_completed.resize(m_logs.count());
    for (int row = std::max(first, 0); row <= last && row < m_costs.size(); ++row) {
        const ServiceLog &log = m_logs.at(row);
        m_costs[row] = log.sortableCost();
        m_completed[row] = log.completedDate.isValid() && log.completedDate.timeSpec() != Qt::LocalTime
            ? log.completedDate.toMSecsSinceEpoch()
            : unkept;
    }
}

void ServiceLogTable::reindexEquipment()
{
    m_equipmentIndex = HistoryExport::indexEquipment(m_equipment.items());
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
    case equipment: return HistoryExport::equipmentLabel(log.equipmentID, m_equipmentIndex);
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

HistoryProxyModel::HistoryProxyModel(ServiceLogTable &table, QObject *parent)
    : QSortFilterProxyModel(parent), m_table(table), m_matcher(m_filters)
{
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
    invalidateFilter();
}

void HistoryProxyModel::setFilters(const HistoryFilters &filters)
{
    m_filters = filters;
    m_matcher = HistoryFilterMatcher(m_filters);
    invalidateFilter();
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
    double total = 0;
    const int count = rowCount();
    for (int row = 0; row < count; ++row)
        total += logAt(row).totalCost();
    return total;
}

bool HistoryProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (!m_vesselID)
        return false;
    const ServiceLog &log = m_table.logAt(sourceRow);
    return log.vesselID == *m_vesselID && m_matcher.accepts(log);
}

void HistoryProxyModel::setOrdering(Ordering ordering)
{
    m_ordering = ordering;
    m_collator = QCollator(QLocale());
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(true);
    invalidate();
}

bool HistoryProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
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
