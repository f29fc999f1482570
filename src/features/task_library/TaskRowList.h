#pragma once

#include "model/MaintenanceTask.h"

#include <QAbstractListModel>
#include <QListView>

#include <functional>

// The body of the task tables: one painted row per task, built only as rows scroll into view.
//
// The sheet supplies how a row is painted; the list tracks the pointer (the hovered row), reports
// a click and a context-menu request on a row, and shows the row tooltip. It holds copies of the
// tasks it shows and never changes a task.
class TaskRowList : public QListView {
    Q_OBJECT
public:
    struct RowState {
        int index = 0; // position in the list, from 0
        bool hovered = false;
    };
    using RowPainter = std::function<void(QPainter &, const QRect &, const MaintenanceTask &, const RowState &)>;

    using RowHeight = std::function<int(const MaintenanceTask &)>;

    TaskRowList(RowHeight rowHeight, RowPainter painter, QString tooltip, QWidget *parent = nullptr);

    void setTasks(QList<MaintenanceTask> tasks);
    // The tooltip every row gives (what a click on it does).
    void setRowToolTip(const QString &tooltip);
    const QList<MaintenanceTask> &tasks() const;
    int rowHeight(const MaintenanceTask &task) const { return m_rowHeight(task); }
    int hoveredRow() const { return m_hoveredRow; }
    // Where row `index` sits in the viewport (for tests and menus).
    QRect rowRect(int index) const;

signals:
    void taskClicked(const MaintenanceTask &task);
    void taskContextMenuRequested(const MaintenanceTask &task, const QPoint &globalPos);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    class Model;
    class Delegate;
    void setHoveredRow(int row);

    RowHeight m_rowHeight;
    QString m_tooltip;
    Model *m_model;
    int m_hoveredRow = -1;
};
