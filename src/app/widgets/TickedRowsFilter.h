#pragma once

#include <QSet>
#include <QSortFilterProxyModel>
#include <QUuid>

// The rows of a search with a tick box in the first column. Ticks are kept by record id, so they
// survive a change of the filters; what the search then does takes the ticked rows shown. A
// subclass filters and orders its collection and says which record each shown row holds.
class TickedRowsFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    const QSet<QUuid> &ticked() const { return m_ticked; }
    void setTicked(const QUuid &id, bool ticked);
    // Ticks the row's record when it is not ticked, and the other way round.
    void toggleTicked(int row);
    void tickAllShown();
    void clearTicks();
    // The shown rows whose record is ticked, in their shown order.
    QList<int> tickedRows() const;
    // Whether the filters show any ticked record (without listing them).
    bool anyTickedShown() const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void ticksChanged();

protected:
    // The id of the record shown at `row`.
    virtual QUuid idAt(int row) const = 0;

private:
    QSet<QUuid> m_ticked;
};
