#pragma once

#include "model/GuestProfile.h"

#include <QCollator>
#include <QSortFilterProxyModel>

#include <optional>
#include <vector>

template <typename T>
class RecordListModel;

// What the guest list shows: one vessel's guests (every vessel's when none is selected), the VIPs
// only when asked, and a search text found in the display name, the party group or the e-mail.
struct GuestFilter {
    std::optional<QUuid> vessel;
    bool vipOnly = false;
    QString search; // used as typed: never trimmed or split

    bool accepts(const GuestProfile &guest) const;
};

// The store's guests, filtered and in name order (GuestNameOrder); guests with equal names keep
// their stored order. It follows the store one row at a time.
class GuestListModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GuestListModel(RecordListModel<GuestProfile> &guests, QObject *parent = nullptr);

    const GuestFilter &filter() const { return m_filter; }
    void setFilter(const GuestFilter &filter);

    const GuestProfile &guestAt(int row) const;
    // The row of a guest; -1 when it is not listed.
    int rowOf(const QUuid &id) const;
    // The listed guests in order.
    QList<GuestProfile> filteredGuests() const;
    // Every guest of the store, of every vessel, before any filter.
    int totalCount() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    const QCollatorSortKey &keyOf(int sourceRow) const;

    RecordListModel<GuestProfile> &m_guests;
    GuestFilter m_filter;
    QCollator m_collator;
    // Sort keys by source row, made on first use and dropped whenever the store's rows change.
    mutable std::vector<std::optional<QCollatorSortKey>> m_keys;
};
