#pragma once

#include "model/PunchListItem.h"
#include "model/YardLogEntry.h"

#include <QObject>
#include <QStyledItemDelegate>

#include <functional>

class QListView;

// Keeps a list view as tall as all its rows, so that it scrolls with the page around it instead
// of inside itself: again after rows come or go or change, and when its width changes (rows with
// wrapped text change height with it).
class ListHeightFitter : public QObject {
    Q_OBJECT
public:
    explicit ListHeightFitter(QListView *list);
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListView *m_list;
    int m_width = -1;
};

// Paints a punch-list item as its card: the check box (resolve or reopen; only with the edit
// right), the title (struck through once resolved), the assignee and the resolution date, the
// description in full, the priority badge, and the edit and delete buttons as the member's rights
// allow. The view's model is a YardRecordListModel<PunchListItem>.
class PunchItemRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Action { toggleResolved, edit, remove };
    using OnAction = std::function<void(const QUuid &, Action)>;

    PunchItemRowDelegate(QListView *view, OnAction onAction);
    void setRights(bool canEdit, bool canDelete);
    bool canEdit() const { return m_canEdit; }
    bool canDelete() const { return m_canDelete; }

    // Where a row's control for `action` is; empty when the rights do not offer it.
    QRect actionRect(const QRect &row, Action action) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(
        QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    const PunchListItem *itemAt(const QModelIndex &index) const;
    // Where the texts' column starts in a card, and its width in a row `width` wide.
    int textLeft(const QRect &card) const;
    int textWidth(int width) const;

    QListView *m_view;
    OnAction m_onAction;
    bool m_canEdit = false;
    bool m_canDelete = false;
};

// Paints a daily-log entry: the category symbol, the title, time, category and author, the notes
// in full, a delete button with the delete right, and a divider below. The view's model is a
// YardRecordListModel<YardLogEntry>.
class LogEntryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using OnDelete = std::function<void(const QUuid &)>;

    LogEntryRowDelegate(QListView *view, OnDelete onDelete);
    void setCanDelete(bool canDelete) { m_canDelete = canDelete; }
    bool canDelete() const { return m_canDelete; }
    QRect deleteRect(const QRect &row) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(
        QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    const YardLogEntry *entryAt(const QModelIndex &index) const;
    int textWidth(int width) const;

    QListView *m_view;
    OnDelete m_onDelete;
    bool m_canDelete = false;
};
