#pragma once

#include "app/ui/RowList.h"
#include <QRect>

#include <span>

class QPainter;
namespace ui {
class Theme;
}

// What the equipment and the document register's tables share: cells laid across a row, the
// trailing action buttons, the washes under a row and the sortable column titles. Each table keeps
// its own widths, columns and actions.
namespace RegisterTable {

// The cell `index` of `row`: the cells follow one another from `inset` in, each `widths` wide but
// the `flexible` one, which takes the width the others leave (80 at the least).
QRect cell(std::span<const int> widths, int flexible, int inset, int index, const QRect &row);
// Action button `index` of `count`: 18 pixels square, 6 apart, the last at the end of `cell`.
QRect actionButton(const QRect &cell, int index, int count);
// The accent at `hoverAlpha` under the hovered row, a faint surface under every other row, and
// the rule at the foot of each.
void paintRowBackground(
    QPainter &painter, const QRect &row, const ui::Theme &theme, bool hovered, bool even, double hoverAlpha);
// A sortable column's title: in the accent with a chevron after it while the table is sorted by
// it, in secondary text otherwise.
void paintSortTitle(
    QPainter &painter, const QRect &cell, const QString &title, bool current, bool ascending, const ui::Theme &theme);

} // namespace RegisterTable

// The rows of a register table: a list without selection or focus that scrolls by the pixel over
// the window colour and keeps the row under the pointer, for its delegate to wash and to show the
// row's buttons on. The hovered row is let go when the pointer leaves and when rows move or go.
class RegisterRowList : public ui::RowList {
    Q_OBJECT
public:
    int hoveredRow() const { return m_hoveredRow; }

protected:
    RegisterRowList(QAbstractItemModel &model, QWidget *parent);
    void setHoveredRow(int row);
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_hoveredRow = -1;
};
