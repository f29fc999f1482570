#include "features/equipment_documents/EquipmentRegisterModel.h"

#include "model/TextSupport.h"
#include "store/RecordListModel.h"

#include <algorithm>

namespace {

// Below U+0300 no character composes or decomposes, so code units already are the plain key.
bool isPlainAlready(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x300; });
}

} // namespace

int comparePlain(const QString &a, const QString &b)
{
    if (isPlainAlready(a) && isPlainAlready(b))
        return QString::compare(a, b, Qt::CaseSensitive);
    const QList<uint> left = plainKey(a);
    const QList<uint> right = plainKey(b);
    const auto [l, r] = std::mismatch(left.cbegin(), left.cend(), right.cbegin(), right.cend());
    if (l == left.cend())
        return r == right.cend() ? 0 : -1;
    if (r == right.cend())
        return 1;
    return *l < *r ? -1 : 1;
}

EquipmentRegisterModel::EquipmentRegisterModel(RecordListModel<EquipmentItem> &items, QObject *parent)
    : QSortFilterProxyModel(parent), m_items(items)
{
    setSourceModel(&items);
    setDynamicSortFilter(true);
    sort(0, Qt::AscendingOrder);
}

void EquipmentRegisterModel::setVessel(std::optional<QUuid> vesselID)
{
    if (vesselID == m_vessel)
        return;
    m_vessel = vesselID;
    refilter();
}

void EquipmentRegisterModel::setSearch(const QString &search)
{
    if (search == m_search)
        return;
    m_search = search;
    refilter();
}

void EquipmentRegisterModel::setSystem(std::optional<EquipmentSystem> system)
{
    if (system == m_system)
        return;
    m_system = system;
    refilter();
}

void EquipmentRegisterModel::setCriticalOnly(bool criticalOnly)
{
    if (criticalOnly == m_criticalOnly)
        return;
    m_criticalOnly = criticalOnly;
    refilter();
}

bool EquipmentRegisterModel::isFiltering() const
{
    return !m_search.isEmpty() || m_system || m_criticalOnly;
}

void EquipmentRegisterModel::toggleSort(SortColumn column)
{
    if (column == m_sortColumn) {
        m_ascending = !m_ascending;
    } else {
        m_sortColumn = column;
        m_ascending = true;
    }
    resort();
}

const EquipmentItem &EquipmentRegisterModel::itemAt(int row) const
{
    return m_items.at(mapToSource(index(row, 0)).row());
}

int EquipmentRegisterModel::rowOf(const QUuid &id) const
{
    const qsizetype stored = m_items.rowOf(id);
    if (stored < 0)
        return -1;
    const QModelIndex shown = mapFromSource(m_items.index(int(stored), 0));
    return shown.isValid() ? shown.row() : -1;
}

QList<EquipmentItem> EquipmentRegisterModel::shownItems() const
{
    QList<EquipmentItem> shown;
    shown.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        shown.append(itemAt(row));
    return shown;
}

int EquipmentRegisterModel::vesselCount() const
{
    if (!m_vessel)
        return 0;
    return int(std::count_if(m_items.items().cbegin(), m_items.items().cend(),
        [this](const EquipmentItem &item) { return item.vesselID == *m_vessel; }));
}

int EquipmentRegisterModel::vesselCriticalCount() const
{
    if (!m_vessel)
        return 0;
    return int(std::count_if(m_items.items().cbegin(), m_items.items().cend(),
        [this](const EquipmentItem &item) { return item.vesselID == *m_vessel && item.isCritical; }));
}

bool EquipmentRegisterModel::matchesSearch(const EquipmentItem &item, const QString &search)
{
    return containsFolded(item.component, search) || containsFolded(item.make, search)
        || containsFolded(item.model, search) || containsFolded(item.serialNumber, search)
        || containsFolded(rawValue(item.system), search);
}

QString EquipmentRegisterModel::sortKey(const EquipmentItem &item, SortColumn column)
{
    switch (column) {
    case SortColumn::component: return item.component;
    case SortColumn::make: return item.make;
    case SortColumn::model: return item.model;
    case SortColumn::serial: return item.serialNumber;
    case SortColumn::system: return rawValue(item.system);
    }
    return {};
}

bool EquipmentRegisterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (!m_vessel)
        return false;
    const EquipmentItem &item = m_items.at(sourceRow);
    if (item.vesselID != *m_vessel)
        return false;
    if (m_criticalOnly && !item.isCritical)
        return false;
    if (m_system && item.system != *m_system)
        return false;
    return m_search.isEmpty() || matchesSearch(item, m_search);
}

bool EquipmentRegisterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // The proxy asks with its own order applied: descending sorts call lessThan(right, left), so
    // this compares ascending and equal keys keep their stored order either way.
    return comparePlain(sortKey(m_items.at(left.row()), m_sortColumn), sortKey(m_items.at(right.row()), m_sortColumn))
        < 0;
}

void EquipmentRegisterModel::refilter()
{
    invalidateFilter();
}

void EquipmentRegisterModel::resort()
{
    invalidate();
    sort(0, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}
