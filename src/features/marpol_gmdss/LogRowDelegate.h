#pragma once

#include "app/ui/Ink.h"

#include <QStyledItemDelegate>

#include <functional>

// How one entry of a compliance log looks as a row: a symbol, a title with a badge, a line of
// labelled details and an optional extra line.
struct LogRowLook {
    QString symbol;
    ui::Ink symbolInk = ui::ColorRole::accent;
    QString title;
    QString badge;
    ui::Ink badgeInk = ui::ColorRole::secondaryText;
    QList<QPair<QString, QString>> details; // symbol, text
    QString extra;
};

// Paints the entries of the MARPOL and GMDSS logs (no widget per entry) with three buttons at the
// trailing edge: the one-entry PDF always, edit and delete when the member may.
class LogRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Button { pdf, edit, remove };
    using Look = std::function<LogRowLook(const QModelIndex &)>;

    LogRowDelegate(Look look, QObject *parent = nullptr);

    void setRights(bool canEdit, bool canDelete);
    static constexpr int rowHeight = 66;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

    // Where a button sits in a row's rectangle; empty when the button is not offered.
    QRect buttonRect(const QRect &row, Button button) const;

signals:
    void buttonClicked(const QModelIndex &index, LogRowDelegate::Button button);

private:
    Look m_look;
    bool m_canEdit = true;
    bool m_canDelete = true;
};
