#pragma once

#include "model/MaintenanceTask.h"
#include "model/TaskCategory.h"

#include <QDateTime>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QUuid>

#include <optional>

class AppViewModel;

// Paints the rows of the task list (TaskSectionModel): a category header (chevron, symbol, name,
// count), or a task row — completion button, title and meta line, kind badge, the notes / photos /
// priority indicators, the snooze button and the status badge — faded while snoozed. Clicks on the
// row's buttons and on the row itself come out as signals; the list's owner acts on them. The
// completion and snooze buttons change the task: for a member who may not edit tasks they are
// drawn faint and answer no click.
class TaskRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 48;
    static constexpr int rowGap = 2;
    static constexpr int sideMargin = 10;
    static constexpr double snoozedOpacity = 0.45;

    // The places on a row that answer a click or show a tip.
    enum class Part { none, row, complete, notes, attachments, priority, snooze, kindBadge, statusBadge, header };

    TaskRowDelegate(AppViewModel &vm, QObject *parent = nullptr);

    // The task whose row is washed in the accent, as a selected row is: the one a search result
    // opened. None: no row is.
    std::optional<QUuid> highlightedTask() const { return m_highlighted; }
    void setHighlightedTask(std::optional<QUuid> id) { m_highlighted = id; }

    // "Overdue"; "Due Soon" / "On Track" with " (today)" or " (in Nd)" when the task has a due date.
    static QString statusText(TaskDueStatus status, std::optional<int> daysUntilDue);
    // The meta line's parts: category, "· 30d cycle", "· every 250h".
    static QStringList metaParts(const MaintenanceTask &task);
    // True while snoozedUntil lies after `now`.
    static bool isSnoozed(const MaintenanceTask &task, const QDateTime &now);
    // "1 photo", "3 photos"; empty for none.
    static QString attachmentTooltip(qsizetype count);
    // The title's font: struck through once completed.
    static QFont titleFont(const MaintenanceTask &task);

    // What a row shows of its task: the status badge's text (empty for a completed task, which
    // has no badge), whether an indicator (notes, attachments, priority, snooze) is lit, and the
    // opacity of the whole row (faded while snoozed).
    QString statusBadgeText(const MaintenanceTask &task) const;
    bool isLit(Part indicator, const MaintenanceTask &task) const;
    double opacity(const MaintenanceTask &task) const;
    // Whether the completion and snooze buttons work for the signed-in member.
    bool offersChanges() const;

    // Where `part` lies on the row of `index` drawn in `rect`; empty when the row has no such part.
    QRect partRect(Part part, const QModelIndex &index, const QRect &rect, const QWidget *widget) const;
    Part partAt(const QModelIndex &index, const QRect &rect, const QPoint &point, const QWidget *widget) const;
    // The tip a part shows; empty for none.
    QString toolTip(Part part, const MaintenanceTask &task) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(
        QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index) override;
    bool helpEvent(
        QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index) override;

signals:
    void rowClicked(const QUuid &taskID);
    void completeClicked(const QUuid &taskID);
    // `below` is the global point under the snooze button where its menu opens.
    void snoozeClicked(const QUuid &taskID, const QPoint &below);
    void headerClicked(TaskCategory category);

private:
    struct Layout;
    Layout layout(const MaintenanceTask &task, const QRect &rect, const QWidget *widget) const;
    void paintHeader(QPainter &painter, const QRect &rect, const QModelIndex &index, const QWidget *widget) const;
    void paintTask(QPainter &painter, const QRect &rect, const MaintenanceTask &task, const QWidget *widget) const;

    AppViewModel &m_vm;
    std::optional<QUuid> m_highlighted;
};
