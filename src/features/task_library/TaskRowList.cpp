/*
 * Shows tasks as a scrolling list whose rows are drawn by functions the caller supplies. The model
 * holds the tasks, while the delegate reads them back through the list widget and calls the
 * caller's painter and height function for the row at hand. New tasks arrive in a model reset,
 * which makes the view ask for rows and heights again. Pointer moves become a hovered row number
 * that the painter receives with the task. Clicks and menu requests leave as signals that carry
 * the task itself, so receivers need no row numbers.
 */
#include "features/task_library/TaskRowList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

class TaskRowList::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(tasks.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The tooltip is the only role answered here; the delegate takes the task from the list
        // directly, not through a role.
        if (role == Qt::ToolTipRole && index.isValid())
            return tooltip;
        return {};
    }
    void setTasks(QList<MaintenanceTask> value)
    {
        beginResetModel();
        tasks = std::move(value);
        endResetModel();
    }
    QList<MaintenanceTask> tasks;
    QString tooltip;
};

class TaskRowList::Delegate : public QStyledItemDelegate {
public:
    Delegate(TaskRowList *list, RowPainter painter)
        : QStyledItemDelegate(list), m_list(list), m_painter(std::move(painter))
    {
    }
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QList<MaintenanceTask> &tasks = m_list->tasks();
        // A row number past the end paints nothing instead of indexing outside the list.
        if (!index.isValid() || index.row() >= tasks.size())
            return;
        // The painter may change pen, font and clip; save and restore keep that from leaking into
        // the next row, and the clip keeps long content inside this one.
        p->save();
        p->setClipRect(option.rect);
        m_painter(*p, option.rect, tasks[index.row()], RowState {index.row(), index.row() == m_list->hoveredRow()});
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const QList<MaintenanceTask> &tasks = m_list->tasks();
        if (!index.isValid() || index.row() >= tasks.size())
            return QSize(100, 0);
        return QSize(100, m_list->rowHeight(tasks[index.row()]));
    }

private:
    TaskRowList *m_list;
    RowPainter m_painter;
};

void TaskRowList::setRowToolTip(const QString &tooltip)
{
    m_tooltip = tooltip;
    // No change signal is needed, because the view asks the model for the tooltip each time it is
    // about to show one.
    m_model->tooltip = tooltip;
}

TaskRowList::TaskRowList(RowHeight rowHeight, RowPainter painter, QString tooltip, QWidget *parent)
    : QListView(parent), m_rowHeight(std::move(rowHeight)), m_tooltip(std::move(tooltip)), m_model(new Model(this))
{
    // Copied from the member, since the constructor parameter has already been moved from.
    m_model->tooltip = m_tooltip;
    setModel(m_model);
    setItemDelegate(new Delegate(this, std::move(painter)));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, move events come only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::CustomContextMenu);
    viewport()->setCursor(Qt::PointingHandCursor);
    // The rows lie on the sheet's own background.
    viewport()->setBackgroundRole(QPalette::Window);

    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.row() < m_model->tasks.size())
            emit taskClicked(m_model->tasks[index.row()]);
    });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The position is in viewport coordinates, which suits indexAt() and is why the viewport
        // maps it to the screen.
        const QModelIndex index = indexAt(pos);
        if (index.isValid() && index.row() < m_model->tasks.size())
            emit taskContextMenuRequested(m_model->tasks[index.row()], viewport()->mapToGlobal(pos));
    });
}

void TaskRowList::setTasks(QList<MaintenanceTask> tasks)
{
    // The old number could now mean a different task, so no row counts as hovered until the
    // pointer moves again.
    m_hoveredRow = -1;
    m_model->setTasks(std::move(tasks));
}

// The reference is to the model's own list, whose content the next setTasks() replaces.
const QList<MaintenanceTask> &TaskRowList::tasks() const
{
    return m_model->tasks;
}

QRect TaskRowList::rowRect(int index) const
{
    return visualRect(m_model->index(index));
}

void TaskRowList::setHoveredRow(int row)
{
    // Moves within one row end here, so only a change of row costs a repaint.
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    viewport()->update();
}

void TaskRowList::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    setHoveredRow(index.isValid() ? index.row() : -1);
    QListView::mouseMoveEvent(event);
}

void TaskRowList::leaveEvent(QEvent *event)
{
    setHoveredRow(-1);
    QListView::leaveEvent(event);
}
