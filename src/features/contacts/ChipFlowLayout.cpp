/*
 * Wraps items into lines like words in a paragraph. Measuring and placing share arrange():
 * heightForWidth() runs it for the height alone and setGeometry() runs it to move the items, so
 * for the same width both come to the same lines. The layout owns its items until takeAt() hands
 * one out.
 */
#include "features/contacts/ChipFlowLayout.h"

#include <QWidget>

#include <algorithm>

ChipFlowLayout::ChipFlowLayout(int spacing, QWidget *parent) : QLayout(parent), m_gap(spacing) { }

ChipFlowLayout::~ChipFlowLayout()
{
    // takeAt() gives null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void ChipFlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int ChipFlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *ChipFlowLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *ChipFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int ChipFlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize ChipFlowLayout::minimumSize() const
{
    // As narrow as its widest chip.
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize ChipFlowLayout::sizeHint() const
{
    // On one line where there is room for it.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // The gap goes between chips, not before the first: widths 40 and 30 with a gap of 8 give
        // 78.
        width += (width > 0 ? m_gap : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void ChipFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ChipFlowLayout::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // The first item on a line stays there even if it is too wide, since a new line would give
        // it no more room. right() is the last pixel inside, hence the + 1. In a width of 100 with
        // a gap of 8, chips of 40 start at 0 and 48; a third at 96 would end at 136, so it wraps.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight + m_gap;
            lineHeight = 0;
        }
        lineHeight = std::max(lineHeight, size.height());
        if (place)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + m_gap;
    }
    const QMargins margins = contentsMargins();
    return y + lineHeight - rect.y() + margins.bottom();
}
