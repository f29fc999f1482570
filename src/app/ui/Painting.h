#pragma once

#include "app/ui/Ink.h"
#include "app/ui/Typography.h"

#include <QRectF>
#include <QSizeF>

class QPainter;
class QStyleOptionViewItem;
class QWidget;

// The kit's looks for rows that a delegate paints instead of building widgets: the same text
// styles, badges and check boxes the widgets show, drawn through the kit's style.
namespace ui {

// A text on one line, cut with "…" to the rectangle's width.
void paintText(QPainter &painter, const QRectF &rect, const QString &text, const TextStyle &style, const QColor &color,
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// The size of a badge of `text` with the given padding (horizontal, vertical).
QSizeF badgeSize(const QString &text, const TextStyle &style, QSizeF padding);
// A badge (see Badge): the ink at `washAlpha` behind text in the ink, made readable on what
// `widget` shows behind it. A negative radius draws a capsule.
void paintBadge(QPainter &painter, const QRectF &rect, const QString &text, const TextStyle &style, const Ink &ink,
    const QWidget *widget, double radius = -1, double washAlpha = 0.1);

// The wash behind a row's cell: the accent's when the row is selected, the hover fill under the
// pointer. False when the row has neither.
bool paintRowWash(QPainter &painter, const QStyleOptionViewItem &option);

// A rounded check box, 20 points square: the accent with a white tick when ticked, an outline
// otherwise.
void paintCheckBox(QPainter &painter, const QRectF &box, bool ticked, const QWidget *widget);

} // namespace ui
