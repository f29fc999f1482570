/*
 * Filters and sorts the store's ship documents as a proxy over the record list, without changing
 * the list itself. Each setter stores its criterion and invalidates the filter, which sends the
 * source rows through filterAcceptsRow again; toggleSort does the same for the order, which
 * lessThan decides. Rows given to the public methods are proxy rows, while the filter and
 * comparison overrides receive source rows. The counts read the source list directly, so they do
 * not depend on what is shown.
 */
#include "features/equipment_documents/DocumentRegisterModel.h"

#include "features/equipment_documents/EquipmentRegisterModel.h"
#include "model/Clock.h"
#include "model/TextSupport.h"
#include "store/RecordListModel.h"

#include <algorithm>

namespace {

// A missing date lies in the distant future: after every date.
int compareDates(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    // With one date missing the result puts the missing one last: no date against 1 May gives 1.
    // Two missing dates tie at 0. A descending sort reverses this, so undated documents then come
    // first.
    if (!a || !b)
        return a ? -1 : (b ? 1 : 0);
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

} // namespace

DocumentRegisterModel::DocumentRegisterModel(RecordListModel<ShipDocument> &documents, QObject *parent)
    : QSortFilterProxyModel(parent), m_documents(documents)
{
    setSourceModel(&documents);
    setDynamicSortFilter(true);
    // A sort filter proxy leaves the source order alone until sort() names a column. The model
    // column stays 0 throughout; the real sort key is m_sortColumn, read in lessThan.
    sort(0, Qt::AscendingOrder);
}

void DocumentRegisterModel::setVessel(std::optional<QUuid> vesselID)
{
    if (vesselID == m_vessel)
        return;
    m_vessel = vesselID;
    invalidateFilter();
}

void DocumentRegisterModel::setSearch(const QString &search)
{
    if (search == m_search)
        return;
    m_search = search;
    invalidateFilter();
}

void DocumentRegisterModel::setCategory(std::optional<DocumentCategory> category)
{
    if (category == m_category)
        return;
    m_category = category;
    invalidateFilter();
}

void DocumentRegisterModel::setExpiringOnly(bool on)
{
    if (on == m_expiringOnly)
        return;
    m_expiringOnly = on;
    invalidateFilter();
}

void DocumentRegisterModel::toggleSort(SortColumn column)
{
    if (column == m_sortColumn) {
        m_ascending = !m_ascending;
    } else {
        m_sortColumn = column;
        m_ascending = true;
    }
    // Changing from one column to another in the same direction leaves sort() with unchanged
    // arguments, which Qt may treat as nothing to do. Invalidating forces the new comparison to
    // run, so both members must be set before this line.
    invalidate();
    sort(0, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// The row must be one currently shown, from 0 to rowCount() - 1; it is mapped to the source before
// the store is read.
const ShipDocument &DocumentRegisterModel::documentAt(int row) const
{
    return m_documents.at(mapToSource(index(row, 0)).row());
}

QList<ShipDocument> DocumentRegisterModel::shownDocuments() const
{
    QList<ShipDocument> shown;
    shown.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        shown.append(documentAt(row));
    return shown;
}

int DocumentRegisterModel::vesselCount() const
{
    if (!m_vessel)
        return 0;
    return int(std::count_if(m_documents.items().cbegin(), m_documents.items().cend(),
        [this](const ShipDocument &document) { return document.vesselID == *m_vessel; }));
}

int DocumentRegisterModel::vesselCount(DocumentExpiryStatus status) const
{
    if (!m_vessel)
        return 0;
    return int(std::count_if(
        m_documents.items().cbegin(), m_documents.items().cend(), [this, status](const ShipDocument &document) {
            return document.vesselID == *m_vessel && document.expiryStatus() == status;
        }));
}

bool DocumentRegisterModel::matchesSearch(const ShipDocument &document, const QString &search)
{
    return containsFolded(document.title, search) || containsFolded(rawValue(document.category), search)
        || containsFolded(document.documentNumber, search) || containsFolded(document.issuingAuthority, search);
}

int DocumentRegisterModel::compare(const ShipDocument &a, const ShipDocument &b, SortColumn column)
{
    switch (column) {
    case SortColumn::title: return comparePlain(a.title, b.title);
    case SortColumn::category: return comparePlain(rawValue(a.category), rawValue(b.category));
    case SortColumn::docNumber: return comparePlain(a.documentNumber, b.documentNumber);
    case SortColumn::issueDate: return compareDates(a.issueDate, b.issueDate);
    case SortColumn::expiry: return compareDates(a.expiryDate, b.expiryDate);
    case SortColumn::status: return comparePlain(label(a.expiryStatus()), label(b.expiryStatus()));
    }
    return 0;
}

bool DocumentRegisterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (!m_vessel)
        return false;
    const ShipDocument &document = m_documents.at(sourceRow);
    if (document.vesselID != *m_vessel)
        return false;
    if (m_expiringOnly) {
        // Expired documents pass this switch as well as expiring ones; valid and undated ones are
        // dropped.
        const DocumentExpiryStatus status = document.expiryStatus();
        if (status != DocumentExpiryStatus::expired && status != DocumentExpiryStatus::expiring)
            return false;
    }
    if (m_category && document.category != *m_category)
        return false;
    return m_search.isEmpty() || matchesSearch(document, m_search);
}

QString DocumentRegisterModel::statusKey(const ShipDocument &document) const
{
    if (!document.expiryDate)
        return label(document.expiryStatus());
    // Whole minutes since the epoch: seconds 120 to 179 all give 2, and second 180 gives 3 and
    // empties the cache.
    const qint64 minute = Clock::now().toSecsSinceEpoch() / 60;
    if (minute != m_statusMinute) {
        m_statusByExpiry.clear();
        m_statusMinute = minute;
    }
    const qint64 key = document.expiryDate->toMSecsSinceEpoch();
    auto found = m_statusByExpiry.constFind(key);
    if (found == m_statusByExpiry.constEnd())
        found = m_statusByExpiry.insert(key, label(document.expiryStatus()));
    return *found;
}

bool DocumentRegisterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Qt hands lessThan source indexes, so their rows address the store without mapToSource.
    const ShipDocument &a = m_documents.at(left.row());
    const ShipDocument &b = m_documents.at(right.row());
    if (m_sortColumn == SortColumn::status)
        return comparePlain(statusKey(a), statusKey(b)) < 0;
    return compare(a, b, m_sortColumn) < 0;
}
