#pragma once

#include "model/YardPeriod.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

class QListView;

// The centre's periods as a list model. The store hands over its whole list after every change;
// setPeriods works out which rows were removed, moved, inserted or changed, so a view repaints and
// re-lays out only those rows and keeps its scroll position.
class YardPeriodListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit YardPeriodListModel(QObject *parent = nullptr);

    void setPeriods(const QList<YardPeriod> &periods);
    const QList<YardPeriod> &periods() const { return m_periods; }
    const YardPeriod &at(int row) const { return m_periods.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    int rowOf(const QUuid &id, int from) const;

    QList<YardPeriod> m_periods;
};

// Paints one period as its card: status symbol and text, name and estimate, yard and start date,
// the work-order and open punch-item counts, and a chevron. The card is as wide as the view.
class YardPeriodCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int cardHeight = 96;

    explicit YardPeriodCardDelegate(QListView *view);

    // The estimate text ("EUR 125000 est."), empty without an estimate.
    static QString estimateText(const YardPeriod &period);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QListView *m_view;
};
