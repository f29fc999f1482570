#pragma once

#include "model/WorkOrder.h"

#include <QStyledItemDelegate>

#include <functional>

class QListView;

// Paints a work order of the work-orders tab as its card: a bar in the status colour along the
// leading edge, the trade tile tinted while the order is open (Yard::workOrderRowLook), the title
// (struck through when cancelled, grey once closed) with the quoted amount, trade and contractor,
// then the priority and status badges; for members who may edit, the status badge opens a menu of
// the statuses and an edit button stands at the trailing edge. A click anywhere else on the card
// opens the order (the caller shows it read only to a member who may not edit it). The view's
// model is a YardRecordListModel<WorkOrder>.
class WorkOrderRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 92; // the card and the 8 points below it

    using OnStatus = std::function<void(const QUuid &, WorkOrderStatus)>;
    using OnOpen = std::function<void(const QUuid &)>;

    WorkOrderRowDelegate(QListView *view, OnStatus onStatus, OnOpen onOpen);

    void setCanEdit(bool canEdit) { m_canEdit = canEdit; }
    bool canEdit() const { return m_canEdit; }

    // The card of a row, and its status and edit areas.
    static QRect cardRect(const QRect &row);
    QRect statusRect(const QRect &row, const WorkOrder &order) const;
    QRect editRect(const QRect &row) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(
        QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    const WorkOrder *orderAt(const QModelIndex &index) const;
    void openStatusMenu(const QUuid &id, const QPoint &globalAt) const;

    QListView *m_view;
    OnStatus m_onStatus;
    OnOpen m_onOpen;
    bool m_canEdit = false;
};
