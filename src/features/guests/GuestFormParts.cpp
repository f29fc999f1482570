#include "features/guests/GuestFormParts.h"

#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "platform/gui/Symbols.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {
constexpr int gridSpacing = 6;
} // namespace

AdaptiveGrid::AdaptiveGrid(int minimumColumn, bool fillCells, QWidget *parent)
    : QWidget(parent), m_minimumColumn(minimumColumn), m_fill(fillCells)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AdaptiveGrid::addItem(QWidget *item)
{
    item->setParent(this);
    m_items.append(item);
    item->show();
    updateGeometry();
    place(width(), true);
}

void AdaptiveGrid::clearItems()
{
    qDeleteAll(m_items);
    m_items.clear();
    updateGeometry();
}

int AdaptiveGrid::place(int width, bool apply) const
{
    if (m_items.isEmpty())
        return 0;
    width = std::max(width, m_minimumColumn);
    const int columns = std::max(1, (width + gridSpacing) / (m_minimumColumn + gridSpacing));
    const double column = (width - gridSpacing * (columns - 1)) / double(columns);
    int top = 0;
    for (qsizetype start = 0; start < m_items.size(); start += columns) {
        int rowHeight = 0;
        const qsizetype end = std::min(m_items.size(), start + columns);
        for (qsizetype i = start; i < end; ++i)
            rowHeight = std::max(rowHeight, m_items.at(i)->sizeHint().height());
        for (qsizetype i = start; i < end; ++i) {
            QWidget *item = m_items.at(i);
            const int left = int(std::round((i - start) * (column + gridSpacing)));
            const int itemWidth = m_fill ? int(column) : std::min(int(column), item->sizeHint().width());
            if (apply)
                item->setGeometry(left, top, itemWidth, rowHeight);
        }
        top += rowHeight + gridSpacing;
    }
    return top - gridSpacing;
}

int AdaptiveGrid::heightForWidth(int width) const
{
    return place(width, false);
}

QSize AdaptiveGrid::sizeHint() const
{
    const int width = 3 * m_minimumColumn + 2 * gridSpacing;
    return QSize(width, heightForWidth(width));
}

QSize AdaptiveGrid::minimumSizeHint() const
{
    return QSize(m_minimumColumn, heightForWidth(m_minimumColumn));
}

void AdaptiveGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
}

ToggleChip::ToggleChip(const QString &title, QWidget *parent) : QAbstractButton(parent)
{
    setText(title);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
}

QSize ToggleChip::sizeHint() const
{
    const QFontMetrics metrics(ui::font(Text::footnote));
    return QSize(8 + 14 + 5 + metrics.horizontalAdvance(text()) + 8, std::max(14, metrics.height()) + 8);
}

void ToggleChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::Theme theme = ui::Theme::of(this);
    const QRectF bounds = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath shape;
    shape.addRoundedRect(bounds, 6, 6);
    const QColor accent = theme.color(ColorRole::accent);
    if (isChecked())
        painter.fillPath(shape, ui::withAlpha(accent, 0.10));
    painter.setPen(QPen(ui::withAlpha(theme.color(ColorRole::secondaryText), 0.2), 0.5));
    painter.drawPath(shape);
    const QRectF mark(8, height() / 2.0 - 6, 12, 12);
    Symbols::paint(painter, mark, isChecked() ? u"checkmark.circle.fill"_s : u"circle"_s,
        isChecked() ? theme.color(ColorRole::accentText) : theme.color(ColorRole::secondaryText));
    ui::paintText(painter, QRectF(mark.right() + 5, 0, width() - mark.right() - 13, height()), text(), Text::footnote,
        theme.color(ColorRole::text));
}

QWidget *formCaption(const QString &label, QWidget *parent)
{
    auto *caption = new ui::Label(label.toUpper(), Text::caption2.bold().spaced(1), ColorRole::secondaryText, parent);
    caption->setTextFormat(Qt::PlainText);
    return caption;
}
