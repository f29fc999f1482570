/*
 * Builds the small widgets from which filter groups are made: a chip button, a grid layout that
 * picks its column count from its width, a grid of chips with a clear button, and a single
 * sideways-scrolling row. The chip grid keeps no selection of its own: a click calls the owner's
 * callback, and the look changes when refresh() asks the owner again which positions are chosen.
 * The owner therefore has to call refresh() after changing its set. The grid layout gives its rows
 * one common height, taken from the tallest item.
 */
#include "features/reports/FilterControls.h"

#include "app/ui/Metrics.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;

namespace reports {

namespace {
constexpr ui::TextStyle chipText = ui::Text::caption.medium();
constexpr int chipPaddingX = 8;
constexpr int chipPaddingY = 4;
constexpr double chipRadius = 5;
} // namespace

// --- OptionChip ------------------------------------------------------------------------------

OptionChip::OptionChip(const QString &text, QWidget *parent) : QAbstractButton(parent)
{
    setText(text);
    setToolTip(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    // Checkable so that assistive tools tell a chosen option; the filter's set decides the state.
    setCheckable(true);
}

void OptionChip::setChosen(bool chosen)
{
    // A click flips the checked state of a checkable button by itself, so that state is set again
    // even when the chosen flag has not changed. The repaint requested here is what the early
    // return skips.
    setChecked(chosen);
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    update();
}

QSize OptionChip::sizeHint() const
{
    const QFontMetrics metrics(ui::font(chipText));
    return {metrics.horizontalAdvance(text()) + 2 * chipPaddingX, metrics.height() + 2 * chipPaddingY};
}

QSize OptionChip::minimumSizeHint() const
{
    // Far narrower than most labels: 2 * 8 + 12 = 28 pixels, so a long text does not set the least
    // width of the chip. The tooltip still carries the whole text.
    return {2 * chipPaddingX + 12, sizeHint().height()};
}

void OptionChip::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void OptionChip::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void OptionChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::Theme theme = ui::Theme::of(this);
    QColor fill = m_chosen ? theme.color(ColorRole::accent)
                           : ui::withAlpha(theme.color(ColorRole::secondaryText), m_hovered ? 0.16 : 0.1);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), chipRadius, chipRadius);
    painter.fillPath(shape, fill);
    if (hasFocus()) {
        painter.setPen(QPen(theme.color(ColorRole::accent), 1.5));
        painter.drawPath(shape);
    }
    const QColor ink = theme.color(m_chosen ? ColorRole::onAccent : ColorRole::text);
    ui::paintText(
        painter, QRectF(rect()).adjusted(chipPaddingX, 0, -chipPaddingX, 0), text(), chipText, ink, Qt::AlignCenter);
}

// --- AdaptiveGridLayout -------------------------------------------------------------------------

AdaptiveGridLayout::AdaptiveGridLayout(int minimumColumn, int spacing, QWidget *parent)
    : QLayout(parent), m_minimumColumn(minimumColumn), m_gap(spacing)
{
    // setGeometry() and heightForWidth() do not take margins into account, so the margins have to
    // stay zero.
    setContentsMargins(0, 0, 0, 0);
}

AdaptiveGridLayout::~AdaptiveGridLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

int AdaptiveGridLayout::columnsFor(int width, int minimumColumn, int spacing)
{
    // n columns need n * minimumColumn + (n - 1) * spacing pixels; adding one spacing to the width
    // turns that into a plain division. With 110 and 6, a width of 458 gives 464 / 116 = 4 columns
    // and 457 gives 3. A width too small for one column gives 0, raised to 1 so that callers can
    // divide by the result.
    return std::max(1, (width + spacing) / (minimumColumn + spacing));
}

void AdaptiveGridLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *AdaptiveGridLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *AdaptiveGridLayout::takeAt(int index)
{
    // A null result past the end is what stops the destructor's loop. An item that is returned
    // belongs to the caller from then on.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int AdaptiveGridLayout::rowHeight() const
{
    int height = 0;
    for (QLayoutItem *item : m_items)
        height = std::max(height, item->sizeHint().height());
    return height;
}

QSize AdaptiveGridLayout::sizeHint() const
{
    // Four columns when there is room; the height then follows the width actually given.
    const int width = 4 * m_minimumColumn + 3 * m_gap;
    return {width, heightForWidth(width)};
}

QSize AdaptiveGridLayout::minimumSize() const
{
    // A height taken from the narrowest width would make every page as tall as a single column.
    return {m_minimumColumn, m_items.isEmpty() ? 0 : rowHeight()};
}

int AdaptiveGridLayout::heightForWidth(int width) const
{
    if (m_items.isEmpty())
        return 0;
    const int columns = columnsFor(width, m_minimumColumn, m_gap);
    // Rounds up, so a partly filled last row counts: 9 items in 4 columns are (9 + 3) / 4 = 3 rows
    // with two gaps between them.
    const int rows = int((m_items.size() + columns - 1) / columns);
    return rows * rowHeight() + (rows - 1) * m_gap;
}

void AdaptiveGridLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const int columns = columnsFor(rect.width(), m_minimumColumn, m_gap);
    // The cell width stays fractional and the edges are cut to whole pixels one by one, so
    // rounding does not add up across the row. At a width of 460 with 4 columns and a gap of 6, a
    // cell is 110.5; the cells come out 110 or 111 wide and the last ends exactly at 460.
    const double cell = double(rect.width() - (columns - 1) * m_gap) / columns;
    const int height = rowHeight();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const int row = int(i / columns);
        const int column = int(i % columns);
        const int left = rect.left() + int(column * (cell + m_gap));
        const int right = rect.left() + int((column + 1) * (cell + m_gap) - m_gap);
        m_items.at(i)->setGeometry(QRect(left, rect.top() + row * (height + m_gap), right - left, height));
    }
}

// --- OptionGrid ---------------------------------------------------------------------------------

OptionGrid::OptionGrid(const QStringList &labels, std::function<bool(int)> isChosen, std::function<void(int)> toggle,
    std::function<void()> clear, QWidget *parent)
    : QWidget(parent), m_isChosen(std::move(isChosen))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::Metrics::spaceSmall);
    auto *cells = new QWidget(this);
    auto *grid = new AdaptiveGridLayout(110, 6, cells);
    for (int i = 0; i < labels.size(); ++i) {
        auto *chip = new OptionChip(labels.at(i), cells);
        grid->addWidget(chip);
        m_chips.append(chip);
        connect(chip, &QAbstractButton::clicked, this, [toggle, i] { toggle(i); });
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    cells->setSizePolicy(policy);
    column->addWidget(cells);

    auto *clearButton = new ui::PillButton(u"Clear selection"_s, ColorRole::secondaryText, ui::Fill::plain, this);
    clearButton->setTextStyle(ui::Text::caption);
    clearButton->setPadding(0, 2);
    connect(clearButton, &QAbstractButton::clicked, this, [clear = std::move(clear)] { clear(); });
    column->addWidget(clearButton, 0, Qt::AlignLeft);
    m_clear = clearButton;
    // Comes last because refresh() uses both the chips and the clear button.
    refresh();
}

void OptionGrid::refresh()
{
    bool any = false;
    for (int i = 0; i < m_chips.size(); ++i) {
        const bool chosen = m_isChosen(i);
        m_chips.at(i)->setChosen(chosen);
        any = any || chosen;
    }
    m_clear->setVisible(any);
}

// --- FlowRow ------------------------------------------------------------------------------------

FlowRow::FlowRow(int spacing, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    m_strip = new QWidget;
    m_strip->setAutoFillBackground(false);
    m_row = new QHBoxLayout(m_strip);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(spacing);
    m_row->addStretch(1);
    setWidget(m_strip);
    // The row sits on its card: no background of its own (setWidget turns the strip's on).
    m_strip->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void FlowRow::addWidget(QWidget *widget)
{
    // The last entry of the row is the stretch that keeps the items to the left, so a new widget
    // goes just before it: the first at index 0, the next at 1.
    m_row->insertWidget(m_row->count() - 1, widget, 0, Qt::AlignVCenter);
    updateGeometry();
}

QSize FlowRow::sizeHint() const
{
    return {m_strip->sizeHint().width(), m_strip->sizeHint().height()};
}

QSize FlowRow::minimumSizeHint() const
{
    // No least width, so a long row does not force its parent wide; what is hidden is scrolled to
    // instead.
    return {0, m_strip->sizeHint().height()};
}

void FlowRow::wheelEvent(QWheelEvent *event)
{
    // A vertical wheel moves the row sideways; the page scrolls on when the row is at its end.
    QScrollBar *bar = horizontalScrollBar();
    const int delta = event->angleDelta().x() != 0 ? event->angleDelta().x() : event->angleDelta().y();
    const int before = bar->value();
    // The bar clamps the value to its range. At 0 a delta of 120 asks for -120 and stays 0, which
    // is how the end of the row is noticed and the event passed on.
    bar->setValue(before - delta);
    if (bar->value() == before)
        event->ignore();
    else
        event->accept();
}

} // namespace reports
