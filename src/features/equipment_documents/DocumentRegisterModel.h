#pragma once

#include "model/ShipDocument.h"

#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>
#include <QUuid>

#include <optional>

template <typename T>
class RecordListModel;

// The document register's rows: the store's ship documents narrowed to the selected vessel, the
// expiring-or-expired switch, one category and the search text, sorted by one column.
//
// The sort is stable (equal keys keep their stored order). Texts compare in the plain text order;
// a missing date counts as the distant future; the status column orders by its text, not by
// urgency. Statuses are worked out against the clock whenever the filter or sort runs.
class DocumentRegisterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum class SortColumn { title, category, docNumber, issueDate, expiry, status };

    explicit DocumentRegisterModel(RecordListModel<ShipDocument> &documents, QObject *parent = nullptr);

    void setVessel(std::optional<QUuid> vesselID);
    std::optional<QUuid> vessel() const { return m_vessel; }
    void setSearch(const QString &search);
    QString search() const { return m_search; }
    void setCategory(std::optional<DocumentCategory> category);
    std::optional<DocumentCategory> category() const { return m_category; }
    void setExpiringOnly(bool on);
    bool expiringOnly() const { return m_expiringOnly; }

    SortColumn sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_ascending; }
    void toggleSort(SortColumn column);

    const ShipDocument &documentAt(int row) const;
    QList<ShipDocument> shownDocuments() const;
    // Over every document of the vessel, whatever the filters.
    int vesselCount() const;
    int vesselCount(DocumentExpiryStatus status) const;

    static bool matchesSearch(const ShipDocument &document, const QString &search);
    // Negative, zero or positive as `a` sorts before, with or after `b` in ascending order.
    static int compare(const ShipDocument &a, const ShipDocument &b, SortColumn column);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    RecordListModel<ShipDocument> &m_documents;
    std::optional<QUuid> m_vessel;
    QString m_search;
    std::optional<DocumentCategory> m_category;
    bool m_expiringOnly = false;
    SortColumn m_sortColumn = SortColumn::expiry;
    // The status text of each expiry moment seen while sorting by status: working it out takes a
    // calendar difference in the user's time zone, too slow for every comparison. Dropped when the
    // clock's minute moves on.
    mutable QHash<qint64, QString> m_statusByExpiry;
    mutable qint64 m_statusMinute = -1;
    QString statusKey(const ShipDocument &document) const;
    bool m_ascending = true;
};
