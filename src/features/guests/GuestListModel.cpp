#include "features/guests/GuestListModel.h"

#include "model/GuestNameOrder.h"
#include "model/TextSupport.h"
#include "store/RecordListModel.h"

bool GuestFilter::accepts(const GuestProfile &guest) const
{
    if (vessel && guest.vesselID != *vessel)
        return false;
    if (vipOnly && !guest.isVIP)
        return false;
    if (search.isEmpty())
        return true;
    return containsFolded(guest.displayName(), search) || containsFolded(guest.partyGroup, search)
        || containsFolded(guest.email, search);
}

GuestListModel::GuestListModel(RecordListModel<GuestProfile> &guests, QObject *parent)
    : QSortFilterProxyModel(parent), m_guests(guests), m_collator(GuestNameOrder::collator())
{
    const auto forgetKeys = [this] { m_keys.clear(); };
    // Connected before the proxy's own handlers run on the same signals, so a re-sort never reads
    // a key made for the rows as they were.
    connect(&guests, &QAbstractItemModel::rowsAboutToBeInserted, this, forgetKeys);
    connect(&guests, &QAbstractItemModel::rowsAboutToBeRemoved, this, forgetKeys);
    connect(&guests, &QAbstractItemModel::rowsAboutToBeMoved, this, forgetKeys);
    // Rows changed in place keep their places: only their own keys are made again.
    connect(&guests, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &first, const QModelIndex &last) {
        for (int row = first.row(); row <= last.row() && size_t(row) < m_keys.size(); ++row)
            m_keys[size_t(row)].reset();
    });
    connect(&guests, &QAbstractItemModel::modelAboutToBeReset, this, forgetKeys);
    connect(&guests, &QAbstractItemModel::layoutAboutToBeChanged, this, forgetKeys);
    setDynamicSortFilter(true);
    setSourceModel(&guests);
    sort(0);
}

void GuestListModel::setFilter(const GuestFilter &filter)
{
    m_filter = filter;
    invalidateFilter();
}

const GuestProfile &GuestListModel::guestAt(int row) const
{
    return m_guests.at(mapToSource(index(row, 0)).row());
}

int GuestListModel::rowOf(const QUuid &id) const
{
    const qsizetype stored = m_guests.rowOf(id);
    if (stored < 0)
        return -1;
    const QModelIndex shown = mapFromSource(m_guests.index(int(stored), 0));
    return shown.isValid() ? shown.row() : -1;
}

QList<GuestProfile> GuestListModel::filteredGuests() const
{
    QList<GuestProfile> guests;
    guests.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        guests.append(guestAt(row));
    return guests;
}

int GuestListModel::totalCount() const
{
    return int(m_guests.count());
}

bool GuestListModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return m_filter.accepts(m_guests.at(sourceRow));
}

const QCollatorSortKey &GuestListModel::keyOf(int sourceRow) const
{
    if (m_keys.size() != size_t(m_guests.count()))
        m_keys.assign(size_t(m_guests.count()), std::nullopt);
    std::optional<QCollatorSortKey> &key = m_keys[size_t(sourceRow)];
    if (!key)
        key.emplace(m_collator.sortKey(GuestNameOrder::key(m_guests.at(sourceRow))));
    return *key;
}

bool GuestListModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int order = keyOf(left.row()).compare(keyOf(right.row()));
    // Equal names keep the store's order.
    return order != 0 ? order < 0 : left.row() < right.row();
}
