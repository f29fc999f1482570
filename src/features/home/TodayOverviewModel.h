#pragma once

#include "features/home/HomeFigures.h"

#include <QAbstractListModel>
#include <QList>

// The rows of today's overview on the home dashboard, one per item of HomeFigures::todayItems, for
// a list view that draws only the rows in sight (a selected vessel can have thousands of overdue
// tasks). Display is the title; the other roles give the row's time of day, subtitle and kind.
//
// A new list that holds the same items as before (same kinds and texts, in the same order) changes
// only the rows whose time moved, as the minute clock moves the tasks' time: the view keeps its
// place. Any other new list replaces the rows.
class TodayOverviewModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        TimeTextRole = Qt::UserRole + 1, // the time of day, to the minute, in the user's zone and locale
        SubtitleRole,
        KindRole, // HomeFigures::OverviewItem::Kind as an int
    };

    explicit TodayOverviewModel(QObject *parent = nullptr);

    void setItems(QList<HomeFigures::OverviewItem> items);
    const QList<HomeFigures::OverviewItem> &items() const { return m_items; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QString timeText(const QDateTime &time) const;

    QList<HomeFigures::OverviewItem> m_items;
    QString m_timeFormat;
};
