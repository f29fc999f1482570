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
    // The collection's row signals become the same rows of this table.
    connect(&logs, &QAbstractItemModel::rowsAboutToBeInserted, this,
        [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(&logs, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(&logs, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
    connect(&logs, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(&logs, &QAbstractItemModel::rowsAboutToBeMoved, this,
        [this](const QModelIndex &, int first, int last, const QModelIndex &, int destination) {
            beginMoveRows({}, first, last, {}, destination);
        });
    connect(&logs, &QAbstractItemModel::rowsMoved, this, [this] { endMoveRows(); });
    connect(&logs, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&logs, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(&logs, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { emit layoutAboutToBeChanged(); });
    connect(&logs, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
    connect(&logs, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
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

// The order of two records by a column: -1, 0 or 1, before the tie-break.
int compareLogs(const ServiceLog &a, const ServiceLog &b, int column, HistoryProxyModel::Ordering ordering,
    const QCollator &collator)
{
    const auto order = [](const auto &x, const auto &y) { return x < y ? -1 : (y < x ? 1 : 0); };
    const auto text = [&](const QString &x, const QString &y) {
        const int c = ordering == HistoryProxyModel::Ordering::plainNewestFirst
            ? QString::compare(x, y, Qt::CaseSensitive)
            : collator.compare(x, y);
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

// Whether the record of table row `left` is shown before that of `right`. By the column, either
// way; records that tie stay newest first (the history screen) or in the table's order, either way
// (an item's history); what ties still keeps the table's order. Without a column, the table's
// order, either way.
bool shownFirst(const QList<ServiceLog> &logs, int left, int right, int column, Qt::SortOrder order,
    HistoryProxyModel::Ordering ordering, const QCollator &collator)
{
    const bool descending = order == Qt::DescendingOrder;
    if (column < 0)
        return descending ? left > right : left < right;
    const ServiceLog &a = logs.at(left);
    const ServiceLog &b = logs.at(right);
    const int compare = compareLogs(a, b, column, ordering, collator);
    if (compare != 0)
        return descending ? compare > 0 : compare < 0;
    if (ordering == HistoryProxyModel::Ordering::plainNewestFirst) {
        if (b.completedDate < a.completedDate)
            return true;
        if (a.completedDate < b.completedDate)
            return false;
    }
    return left < right;
}

// Sorts `rows` by the date column as shownFirst does (the date either way, ties in the table's
// order), on each record's moment read once: a fleet's rows compared as dates took most of the
// time their placing took. False, leaving the rows as they are, for another column or when a
// date is invalid (compared as QDateTime orders it).
bool sortByDate(const QList<ServiceLog> &logs, QList<int> &rows, int column, Qt::SortOrder order)
{
    if (column != ServiceLogTable::date)
        return false;
    std::vector<std::pair<qint64, int>> keyed;
    keyed.reserve(rows.size());
    for (const int row : std::as_const(rows)) {
        const QDateTime &date = logs.at(row).completedDate;
        if (!date.isValid())
            return false;
        keyed.emplace_back(date.toMSecsSinceEpoch(), row);
    }
    if (order == Qt::DescendingOrder)
        std::sort(keyed.begin(), keyed.end(),
            [](const auto &a, const auto &b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    else
        std::sort(keyed.begin(), keyed.end());
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = keyed[size_t(i)].second;
    return true;
}

// Sorts `rows` by a text column of the history screen's plain order as shownFirst does (the text
// compared case-sensitively either way, ties newest first, then in the table's order), on keys
// gathered once: a fleet's rows compared through their records spent most of the sort reaching
// into each record again. False, leaving the rows as they are, for another column or ordering or
// when a date is invalid (compared as QDateTime orders it).
bool sortByText(const QList<ServiceLog> &logs, QList<int> &rows, int column, Qt::SortOrder order,
    HistoryProxyModel::Ordering ordering)
{
    if (ordering != HistoryProxyModel::Ordering::plainNewestFirst)
        return false;
    const QString ServiceLog::*field = nullptr;
    switch (ServiceLogTable::Column(column)) {
    case ServiceLogTable::task: field = &ServiceLog::taskTitle; break;
    case ServiceLogTable::completedBy: field = &ServiceLog::completedBy; break;
    case ServiceLogTable::notes: field = &ServiceLog::technicianNotes; break;
    default: return false;
    }
    struct Key {
        QStringView text;
        qint64 moment;
        int row;
    };
    std::vector<Key> keyed;
    keyed.reserve(rows.size());
    for (const int row : std::as_const(rows)) {
        const ServiceLog &log = logs.at(row);
        if (!log.completedDate.isValid())
            return false;
        keyed.push_back({log.*field, log.completedDate.toMSecsSinceEpoch(), row});
    }
    const bool descending = order == Qt::DescendingOrder;
    std::sort(keyed.begin(), keyed.end(), [descending](const Key &a, const Key &b) {
        const int c = a.text.compare(b.text, Qt::CaseSensitive);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        if (a.moment != b.moment)
            return a.moment > b.moment;
        return a.row < b.row;
    });
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = keyed[size_t(i)].row;
    return true;
}

// Sorts `rows` on keys gathered once where the column and ordering allow it (sortByDate,
// sortByText); false, leaving them as they are, where the records must be compared instead.
bool sortOnKeys(const QList<ServiceLog> &logs, QList<int> &rows, int column, Qt::SortOrder order,
    HistoryProxyModel::Ordering ordering)
{
    return sortByDate(logs, rows, column, order) || sortByText(logs, rows, column, order, ordering);
}

QCollator peopleCollator()
{
    QCollator collator {QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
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
    placement.ordering = ordering;
    placement.vesselID = vesselID;
    QList<int> &rows = placement.rows;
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
    if (!sortOnKeys(logs, rows, column, order, ordering)) {
        const QCollator collator = peopleCollator();
        std::sort(rows.begin(), rows.end(),
            [&](int left, int right) { return shownFirst(logs, left, right, column, order, ordering, collator); });
    }
    placement.place = QList<int>(logs.size(), -1);
    for (int shown = 0; shown < rows.size(); ++shown) {
        placement.place[rows.at(shown)] = shown;
        placement.totalCost += logs.at(rows.at(shown)).totalCost();
    }
    return placement;
}

HistoryProxyModel::HistoryProxyModel(ServiceLogTable &table, QObject *parent)
    : QAbstractProxyModel(parent), m_table(table), m_collator(peopleCollator()), m_matcher(m_filters)
{
    QAbstractProxyModel::setSourceModel(&table);
    m_shownAt = QList<int>(table.rowCount(), -1);
    m_sortColumn = ServiceLogTable::date;
    m_sortOrder = Qt::DescendingOrder;
    // A relative range ends now: read it again before new records are tested against it.
    connect(&table, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        ++m_tableChanges;
        m_matcher = HistoryFilterMatcher(m_filters);
    });
    connect(&table, &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex &, int first, int last) { tableRowsInserted(first, last); });
    connect(&table, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex &, int first, int last) { tableRowsAboutToBeRemoved(first, last); });
    connect(&table, &QAbstractItemModel::rowsRemoved, this,
        [this](const QModelIndex &, int first, int last) { tableRowsRemoved(first, last); });
    connect(&table, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) { tableDataChanged(topLeft, bottomRight); });
    // A reset, a move or a new layout of the table renumbers its rows: the shown rows are worked
    // out again.
    connect(&table, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&table, &QAbstractItemModel::modelReset, this, [this] { tableReset(); });
    connect(&table, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { beginResetModel(); });
    connect(&table, &QAbstractItemModel::layoutChanged, this, [this] { tableReset(); });
    connect(&table, &QAbstractItemModel::rowsAboutToBeMoved, this, [this] { beginResetModel(); });
    connect(&table, &QAbstractItemModel::rowsMoved, this, [this] { tableReset(); });
}

QModelIndex HistoryProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= m_rows.size() || column >= ServiceLogTable::columnCount_)
        return {};
    return createIndex(row, column);
}

QModelIndex HistoryProxyModel::parent(const QModelIndex &) const
{
    return {};
}

QModelIndex HistoryProxyModel::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

int HistoryProxyModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HistoryProxyModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ServiceLogTable::columnCount_;
}

bool HistoryProxyModel::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_rows.isEmpty();
}

QVariant HistoryProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal)
        return m_table.headerData(section, orientation, role);
    return QAbstractItemModel::headerData(section, orientation, role);
}

QModelIndex HistoryProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.row() >= m_rows.size())
        return {};
    return m_table.index(m_rows.at(proxyIndex.row()), proxyIndex.column());
}

QModelIndex HistoryProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.row() >= m_shownAt.size())
        return {};
    const int shown = m_shownAt.at(sourceIndex.row());
    return shown < 0 ? QModelIndex() : index(shown, sourceIndex.column());
}

bool HistoryProxyModel::accepts(int tableRow) const
{
    if (!m_vesselID)
        return false;
    const ServiceLog &log = m_table.logAt(tableRow);
    return log.vesselID == *m_vesselID && m_matcher.accepts(log);
}

bool HistoryProxyModel::shownBefore(int a, int b) const
{
    return shownFirst(m_table.logs(), a, b, m_sortColumn, m_sortOrder, m_ordering, m_collator);
}

int HistoryProxyModel::placeFor(int tableRow) const
{
    int low = 0;
    int high = int(m_rows.size());
    while (low < high) {
        const int middle = (low + high) / 2;
        if (shownBefore(m_rows.at(middle), tableRow))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void HistoryProxyModel::renumber(int fromShownRow)
{
    for (int shown = std::max(fromShownRow, 0); shown < m_rows.size(); ++shown)
        m_shownAt[m_rows.at(shown)] = shown;
}

void HistoryProxyModel::insertShown(int tableRow)
{
    const int at = placeFor(tableRow);
    beginInsertRows({}, at, at);
    m_rows.insert(at, tableRow);
    renumber(at);
    m_totalCost.reset();
    endInsertRows();
}

void HistoryProxyModel::removeShown(int shownRow)
{
    beginRemoveRows({}, shownRow, shownRow);
    m_shownAt[m_rows.at(shownRow)] = -1;
    m_rows.remove(shownRow);
    renumber(shownRow);
    m_totalCost.reset();
    endRemoveRows();
}

void HistoryProxyModel::tableRowsInserted(int first, int last)
{
    const int count = last - first + 1;
    for (int &row : m_rows) {
        if (row >= first)
            row += count;
    }
    m_shownAt.insert(first, count, -1);
    QList<int> added;
    for (int row = first; row <= last; ++row) {
        if (accepts(row))
            added.append(row);
    }
    if (added.size() <= 16) {
        for (const int row : std::as_const(added))
            insertShown(row);
        return;
    }
    // Many at once (a pull): merged into the shown in one layout change rather than one by one,
    // each renumbering the rows after it.
    const auto before = [this](int a, int b) { return shownBefore(a, b); };
    std::sort(added.begin(), added.end(), before);
    QList<int> rows;
    rows.reserve(m_rows.size() + added.size());
    std::merge(m_rows.cbegin(), m_rows.cend(), added.cbegin(), added.cend(), std::back_inserter(rows), before);
    m_totalCost.reset();
    showRows(std::move(rows));
}

void HistoryProxyModel::tableRowsAboutToBeRemoved(int first, int last)
{
    ++m_tableChanges;
    QList<int> shown;
    for (int row = first; row <= last && row < m_shownAt.size(); ++row) {
        if (m_shownAt.at(row) >= 0)
            shown.append(m_shownAt.at(row));
    }
    // From the last, so the earlier rows keep their numbers; runs of shown rows go at once.
    std::sort(shown.begin(), shown.end());
    while (!shown.isEmpty()) {
        const int end = shown.takeLast();
        int start = end;
        while (!shown.isEmpty() && shown.last() == start - 1)
            start = shown.takeLast();
        beginRemoveRows({}, start, end);
        for (int at = start; at <= end; ++at)
            m_shownAt[m_rows.at(at)] = -1;
        m_rows.remove(start, end - start + 1);
        renumber(start);
        m_totalCost.reset();
        endRemoveRows();
    }
}

void HistoryProxyModel::tableRowsRemoved(int first, int last)
{
    const int count = last - first + 1;
    m_shownAt.remove(first, std::min<qsizetype>(count, m_shownAt.size() - first));
    for (int &row : m_rows) {
        if (row > last)
            row -= count;
    }
}

void HistoryProxyModel::tableDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    // An equipment item's edit changes only that column's texts: no record moves or leaves.
    if (topLeft.column() == ServiceLogTable::equipment && bottomRight.column() == ServiceLogTable::equipment) {
        if (!m_rows.isEmpty())
            emit dataChanged(
                index(0, ServiceLogTable::equipment), index(int(m_rows.size()) - 1, ServiceLogTable::equipment));
        return;
    }
    ++m_tableChanges;
    m_totalCost.reset();
    for (int row = topLeft.row(); row <= bottomRight.row() && row < m_shownAt.size(); ++row) {
        const int shown = m_shownAt.at(row);
        const bool kept = accepts(row);
        if (shown < 0) {
            if (kept)
                insertShown(row);
            continue;
        }
        if (!kept) {
            removeShown(shown);
            continue;
        }
        const bool inOrder = (shown == 0 || shownBefore(m_rows.at(shown - 1), row))
            && (shown + 1 == m_rows.size() || shownBefore(row, m_rows.at(shown + 1)));
        if (!inOrder) {
            // Moved to its new place, as one row: a selection of it follows it.
            m_rows.remove(shown);
            const int to = placeFor(row);
            m_rows.insert(shown, row);
            const int destination = to > shown ? to + 1 : to;
            if (to != shown && beginMoveRows({}, shown, shown, {}, destination)) {
                m_rows.remove(shown);
                m_rows.insert(to, row);
                renumber(std::min(shown, to));
                endMoveRows();
            }
        }
        const int now = m_shownAt.at(row);
        emit dataChanged(index(now, 0), index(now, ServiceLogTable::columnCount_ - 1));
    }
}

void HistoryProxyModel::tableReset()
{
    ++m_tableChanges;
    m_rows.clear();
    m_shownAt = QList<int>(m_table.rowCount(), -1);
    m_totalCost.reset();
    m_countedVesselRecords.reset();
    m_matcher = HistoryFilterMatcher(m_filters);
    endResetModel();
    refilter();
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

void HistoryProxyModel::setOrdering(Ordering ordering)
{
    m_ordering = ordering;
    sort(m_sortColumn, m_sortOrder);
}

void HistoryProxyModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    // The shown rows in their new order; rows worked out away meanwhile for the old one are
    // worked out again when they come.
    QList<int> rows = m_rows;
    const QList<ServiceLog> &logs = m_table.logs();
    if (!sortOnKeys(logs, rows, column, order, m_ordering))
        std::sort(rows.begin(), rows.end(), [this](int a, int b) { return shownBefore(a, b); });
    showRows(std::move(rows));
}

void HistoryProxyModel::showRows(QList<int> rows, std::optional<QList<int>> shownAt)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<std::pair<int, int>> records; // the table row and column of each
    records.reserve(before.size());
    for (const QModelIndex &index : before)
        records.append({index.isValid() && index.row() < m_rows.size() ? m_rows.at(index.row()) : -1, index.column()});
    if (shownAt) {
        m_shownAt = std::move(*shownAt);
        m_rows = std::move(rows);
    } else {
        for (const int row : std::as_const(m_rows))
            m_shownAt[row] = -1;
        m_rows = std::move(rows);
        renumber(0);
    }
    QModelIndexList after;
    after.reserve(records.size());
    for (const auto &[row, column] : std::as_const(records))
        after.append(row >= 0 && m_shownAt.at(row) >= 0 ? index(m_shownAt.at(row), column) : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void HistoryProxyModel::take(Placement placement)
{
    if (placement.vesselID == m_vesselID)
        m_countedVesselRecords = std::pair(m_tableChanges, placement.vesselRecords);
    // The place of every table row comes with the rows: none is looked up.
    showRows(std::move(placement.rows), std::move(placement.place));
    m_totalCost = placement.totalCost;
}

void HistoryProxyModel::refilter()
{
    const int awayFrom = filteredAwayFromRows > 0 ? filteredAwayFromRows.load() : filteredAwayFrom;
    ++m_requests;
    if (m_table.rowCount() < awayFrom) {
        m_awayPending = false;
        take(place(m_table.logs(), m_vesselID, m_matcher, m_sortColumn, m_sortOrder, m_ordering));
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
        Placement placement = done->take();
        AwayWork::releaseAway(std::move(done));
        if (changes != m_tableChanges || placement.column != m_sortColumn || placement.order != m_sortOrder
            || placement.ordering != m_ordering) {
            // The records or the order changed while they were placed: place them again.
            refilter();
            return;
        }
        m_awayPending = false;
        take(std::move(placement));
        emit filtered();
    });
    watcher->setFuture(AwayWork::runAway(
        [logs = m_table.logs(), vesselID = m_vesselID, matcher = m_matcher, column = m_sortColumn, order = m_sortOrder,
            ordering = m_ordering] { return place(logs, vesselID, matcher, column, order, ordering); }));
}

const ServiceLog &HistoryProxyModel::logAt(int row) const
{
    return m_table.logAt(m_rows.at(row));
}

QList<ServiceLog> HistoryProxyModel::logs() const
{
    QList<ServiceLog> out;
    out.reserve(m_rows.size());
    for (const int row : m_rows)
        out << m_table.logAt(row);
    return out;
}

double HistoryProxyModel::totalCost() const
{
    if (!m_totalCost) {
        double total = 0;
        for (const int row : m_rows)
            total += m_table.logAt(row).totalCost();
        m_totalCost = total;
    }
    return *m_totalCost;
}

int HistoryProxyModel::vesselRecordCount() const
{
    if (!m_vesselID)
        return 0;
    if (m_countedVesselRecords && m_countedVesselRecords->first == m_tableChanges)
        return m_countedVesselRecords->second;
    int count = 0;
    for (const ServiceLog &log : m_table.logs())
        count += log.vesselID == *m_vesselID ? 1 : 0;
    m_countedVesselRecords = std::pair(m_tableChanges, count);
    return count;
}

std::optional<int> HistoryProxyModel::knownVesselRecordCount() const
{
    if (!m_vesselID)
        return 0;
    if (m_countedVesselRecords && m_countedVesselRecords->first == m_tableChanges)
        return m_countedVesselRecords->second;
    if (m_awayPending)
        return std::nullopt;
    return vesselRecordCount();
}
