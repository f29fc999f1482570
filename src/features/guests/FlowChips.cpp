/*
 * Arranges a list of texts as centred capsules in equal columns and paints them. The geometry has
 * one source, chipRects, which measures each text through textBox. The height for a width, both
 * size hints and the painting all go through it, so the reserved height and the drawn chips agree.
 * No result is kept: each call lays the texts out again from the list given to the constructor.
 */
#include "features/guests/FlowChips.h"

#include "app/ui/Theme.h"
#include "app/ui/Typography.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {
constexpr double padX = 8;
constexpr double padY = 3;
const ui::TextStyle chipText = ui::Text::caption.medium();

// A chip's text laid out in `room`: it wraps between words, and a word wider than the room wraps
// inside itself, so no part of it is cut off. The lines are centred.
void layOut(QTextLayout &layout, double room)
{
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double top = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the height is read or the next line is created, because
        // it decides where this line breaks and so where the next one starts.
        line.setLineWidth(room);
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    layout.endLayout();
}
} // namespace

FlowChips::FlowChips(const QStringList &items, QWidget *parent) : QWidget(parent), m_items(items)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRectF FlowChips::textBox(const QString &item, double columnWidth) const
{
    QTextLayout layout(item, ui::font(chipText));
    // The room never falls below 1 pixel, so a column narrower than its 16 pixels of padding still
    // gives the layout a positive width.
    layOut(layout, std::max(1.0, columnWidth - 2 * padX));
    double width = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        width = std::max(width, layout.lineAt(i).naturalTextWidth());
    // Rounded up, so that painting the text in a box of this size does not wrap it sooner than it
    // did here.
    return QRectF(0, 0, std::ceil(width), std::ceil(layout.boundingRect().height()));
}

QList<QRectF> FlowChips::chipRects(int width) const
{
    QList<QRectF> rects;
    if (m_items.isEmpty())
        return rects;
    // The added spacing stands for the gap the last column does not have. At width 252 this is 258
    // / 86 = 3 columns of 80, where 252 / 86 would give 2; at 300 it is again 3, each 96 wide.
    const int columns = std::max(1, (width + spacing) / (minimumColumn + spacing));
    const double column = (width - spacing * (columns - 1)) / double(columns);
    double top = 0;
    for (qsizetype start = 0; start < m_items.size(); start += columns) {
        double rowHeight = 0;
        QList<QSizeF> sizes;
        for (qsizetype i = start; i < std::min(m_items.size(), start + columns); ++i) {
            const QRectF text = textBox(m_items.at(i), column);
            const QSizeF size(std::min(column, text.width() + 2 * padX), text.height() + 2 * padY);
            sizes.append(size);
            rowHeight = std::max(rowHeight, size.height());
        }
        for (qsizetype n = 0; n < sizes.size(); ++n) {
            const double cellLeft = n * (column + spacing);
            const QSizeF size = sizes.at(n);
            rects.append(QRectF(cellLeft + (column - size.width()) / 2, top + (rowHeight - size.height()) / 2,
                size.width(), size.height()));
        }
        top += rowHeight + spacing;
    }
    return rects;
}

int FlowChips::heightForWidth(int width) const
{
    double bottom = 0;
    // The last chip need not reach lowest: a shorter one is centred in its row and ends above its
    // taller neighbour. No items give 0.
    for (const QRectF &rect : chipRects(width))
        bottom = std::max(bottom, rect.bottom());
    return int(std::ceil(bottom));
}

QSize FlowChips::sizeHint() const
{
    return QSize(2 * minimumColumn + spacing, heightForWidth(2 * minimumColumn + spacing));
}

QSize FlowChips::minimumSizeHint() const
{
    return QSize(minimumColumn, heightForWidth(minimumColumn));
}

void FlowChips::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::Theme theme = ui::Theme::of(this);
    const QColor accent = theme.color(ui::ColorRole::accent);
    const QColor fill = ui::withAlpha(accent, 0.15);
    // The fill is translucent, so the text colour is judged against the fill laid over the
    // surface.
    const QColor under = ui::composite(fill, theme.color(ui::ColorRole::surface));
    painter.setFont(ui::font(chipText));
    const QList<QRectF> rects = chipRects(width());
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const QRectF rect = rects.at(i);
        QPainterPath capsule;
        const double radius = std::min(rect.height() / 2, 10.0);
        capsule.addRoundedRect(rect, radius, radius);
        painter.fillPath(capsule, fill);
        painter.setPen(theme.readable(theme.color(ui::ColorRole::text), under));
        const QRectF room = rect.adjusted(padX, padY, -padX, -padY);
        QTextLayout layout(m_items.at(i), ui::font(chipText));
        layOut(layout, room.width());
        layout.draw(&painter, QPointF(room.left(), room.top() + (room.height() - layout.boundingRect().height()) / 2));
    }
}
