#pragma once

#include <QStyledItemDelegate>

class QTableView;

// Paints the cells of a service-record table (ServiceLogTable's columns) with the kit: secondary
// texts in the secondary colour, the task's title in medium weight, the type as a badge. The
// history tab and an equipment item's history draw their tables with it.
class HistoryTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
