/*
 * Shows a picker's records as painted cards in one list view and turns a click on a card's Export
 * button, or a key press on the current card, into a signal with the row number. Setting new rows
 * resets the model, and that reset makes the list refit its height. A row is built when first read
 * and kept until the next reset. Painting and mouse handling get the button's place from the same
 * function, so the spot that reacts is the spot that is drawn, and they share the number of the
 * hovered row.
 */
#include "features/reports/PickerList.h"

#include "app/ui/Painting.h"
#include "app/ui/Style.h"
#include "app/ui/Theme.h"
#include "model/LocaleFormat.h"
#include "platform/gui/Symbols.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace reports {

namespace {
// The card's height; an item is 48 + 8 = 56 high, with the gap at its lower edge.
constexpr int rowHeight = 48;
constexpr int rowGap = 8;

// Used both to measure the button and to draw it, so a change of font, symbol or padding here
// moves the painted and the clickable area together.
ui::KitOption exportButtonOption(const QWidget *widget, bool hovered)
{
    ui::KitOption option;
    // Takes over the whole widget's rectangle as well; paint() replaces it with the button's
    // before drawing.
    option.initFrom(widget);
    option.ink = ColorRole::accent;
    option.fill = ui::Fill::bordered;
    option.text = u"Export"_s;
    option.symbol = u"square.and.arrow.up"_s;
    option.symbolSize = 11;
    option.textStyle = Text::footnote.medium();
    option.padding = QSize(9, 4);
    option.radius = 6;
    option.hovered = hovered;
    return option;
}
} // namespace

// `make` is kept and called later, as rows are read, so whatever it refers to must stay valid
// until the next call of setRows().
void PickerRowModel::setRows(qsizetype count, RowMaker make)
{
    beginResetModel();
    m_count = count;
    m_make = std::move(make);
    // Cleared before endResetModel(), whose signal makes views read again: a row left here would
    // be served for a new record at the same index.
    m_made.clear();
    endResetModel();
}

// The reference stays good while other rows are made, but not past the next setRows(). The index
// is checked by an assertion only, so callers must pass one below the row count.
const PickerRow &PickerRowModel::row(int index) const
{
    Q_ASSERT(index >= 0 && index < m_count);
    auto it = m_made.find(index);
    if (it == m_made.end())
        it = m_made.emplace(index, m_make(index)).first;
    return it->second;
}

int PickerRowModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows exist under the invalid root index only, and a row has no children.
    return parent.isValid() ? 0 : int(m_count);
}

QVariant PickerRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_count)
        return {};
    // Asking for a title makes the whole row if it was not read before. The accessible text is the
    // same title, because the cards are painted and have no label widgets to read from.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return row(index.row()).title;
    return {};
}

// Paints one card from both sides towards the middle: avatar or symbol from the left, button and
// counts from the right, and the texts in the width that remains. It is a child of the list it
// points to, so the pointer holds for the delegate's lifetime.
class PickerRowDelegate : public QStyledItemDelegate {
public:
    explicit PickerRowDelegate(PickerList *list) : QStyledItemDelegate(list), m_list(list) { }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {200, rowHeight + rowGap};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const PickerRow &row = m_list->rows()->row(index.row());
        const ui::Theme theme = ui::Theme::of(m_list);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF frame = QRectF(option.rect).adjusted(0, 0, 0, -rowGap);
        QPainterPath shape;
        shape.addRoundedRect(frame, 8, 8);
        const QColor surface = theme.color(ColorRole::surface);
        painter->fillPath(shape, surface);
        // The outline marks the row that Return or Space would export, so it is drawn only while
        // the list itself has keyboard focus.
        if (option.state & QStyle::State_HasFocus && m_list->hasFocus()) {
            painter->setPen(QPen(theme.color(ColorRole::accent), 1.5));
            painter->drawPath(shape);
        }

        double x = frame.left() + 12;
        const double middle = frame.center().y();
        if (row.avatar) {
            const QRectF circle(x, middle - 14, 28, 28);
            QPainterPath round;
            round.addEllipse(circle);
            // The circle's fill is laid over the card's surface, and the initials' ink is worked
            // out against that same blended colour.
            painter->fillPath(round, ui::composite(row.avatarFill.in(theme), surface));
            ui::paintText(*painter, circle, row.initials, Text::caption.semibold(),
                row.avatarInk.textIn(theme, ui::composite(row.avatarFill.in(theme), surface)), Qt::AlignCenter);
            x += 28 + 10;
        } else {
            // A 12-wide symbol in an 18-wide slot: the texts start 12 + 18 + 10 = 40 from the
            // card's edge, against 12 + 28 + 10 = 50 with an avatar.
            Symbols::paint(*painter, QRectF(x + 3, middle - 6, 12, 12), row.symbol, row.symbolInk.in(theme));
            x += 18 + 10;
        }

        const QRect button = m_list->exportButtonRect(index.row());
        double right = button.left() - 10;
        // The counts, right to left before the button.
        for (qsizetype i = row.counts.size() - 1; i >= 0; --i) {
            // Going from the last count to the first keeps their given order when read left to
            // right. For a number 20 wide, the symbol takes the 10 before `right`, the number ends
            // 12 before it, and `right` moves left by 12 + 20 + 6 = 38.
            const auto &[number, symbol] = row.counts.at(i);
            const QString text = LocaleFormat::count(number);
            const double width = QFontMetricsF(ui::font(Text::caption)).horizontalAdvance(text);
            const QColor ink = theme.color(ColorRole::secondaryText);
            Symbols::paint(*painter, QRectF(right - 10, middle - 5, 10, 10), symbol, ink);
            ui::paintText(
                *painter, QRectF(right - 12 - width, frame.top(), width, frame.height()), text, Text::caption, ink);
            right -= 12 + width + 6;
        }

        // Kept at zero or more, as a narrow list with many counts can leave no room for texts.
        const double textWidth = std::max(0.0, right - x - 4);
        const bool twoLines = !row.subtitle.isEmpty();
        // With a subtitle, the title's 18 high box starts 17 above the middle and so ends exactly
        // where the subtitle's begins, at middle + 1.
        const QRectF titleLine(x, twoLines ? middle - 17 : middle - 9, textWidth, 18);
        const QColor textColor = theme.color(ColorRole::text);
        // Each mark reserves 14 beside the title. With 120 of room, two marks and a title 100
        // wide, the title gets min(120 - 28, 101) = 92; the marks start at 97 and 111, and the
        // last ends at 120, just inside.
        const double titleWidth = std::min(textWidth - 14.0 * row.marks.size(),
            QFontMetricsF(ui::font(Text::body.medium())).horizontalAdvance(row.title) + 1);
        ui::paintText(*painter, QRectF(titleLine.left(), titleLine.top(), std::max(0.0, titleWidth), 18), row.title,
            Text::body.medium(), textColor);
        double markX = titleLine.left() + std::max(0.0, titleWidth) + 5;
        for (const auto &[symbol, ink] : row.marks) {
            Symbols::paint(*painter, QRectF(markX, titleLine.center().y() - 4.5, 9, 9), symbol, ink.in(theme));
            markX += 14;
        }
        if (twoLines)
            ui::paintText(*painter, QRectF(x, middle + 1, textWidth, 16), row.subtitle, Text::footnote,
                theme.color(ColorRole::secondaryText));

        const ui::KitOption kit = exportButtonOption(m_list, m_list->m_hoveredButton == index.row());
        ui::KitOption placed = kit;
        // Same viewport coordinates as the mouse handlers use for their hit test.
        placed.rect = button;
        ui::Style::of(m_list)->drawControl(QStyle::ControlElement(ui::CE_KitButton), &placed, painter, m_list);
        painter->restore();
    }

private:
    PickerList *m_list;
};

PickerList::PickerList(QWidget *parent) : QListView(parent), m_model(new PickerRowModel(this))
{
    setModel(m_model);
    setItemDelegate(new PickerRowDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Holds because the delegate's size hint ignores the index; the view can then lay out
    // thousands of items without asking for each one's size.
    setUniformItemSizes(true);
    // Without tracking, move events arrive only while a button is held down, and hovering would
    // not be noticed.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    connect(m_model, &QAbstractItemModel::modelReset, this, &PickerList::fitHeight);
    // No reset has happened yet, so the first fit is made by hand; with no rows the height is 0.
    fitHeight();
}

// Right-aligned 12 inside the card and centred on it without the gap. QRect::right() is the last
// pixel inside, hence the + 1: for a card over pixels 0 to 399 and a button 70 wide, the left is
// 399 - 12 - 70 + 1 = 318 and the button covers 318 to 387.
QRect PickerList::exportButtonRect(int index) const
{
    const QRect row = visualRect(m_model->index(index, 0)).adjusted(0, 0, 0, -rowGap);
    // Measured as not hovered, so the button's place cannot change under the pointer.
    const ui::KitOption kit = exportButtonOption(this, false);
    const QSize size = ui::Style::of(this)->sizeFromContents(QStyle::ContentsType(ui::CT_KitButton), &kit, {}, this);
    return QRect(
        row.right() - 12 - size.width() + 1, row.center().y() - size.height() / 2, size.width(), size.height());
}

QSize PickerList::sizeHint() const
{
    const int rows = m_model->rowCount();
    // The gap below the last card is left off: three rows give 3 * 56 - 8 = 160. Without the test,
    // an empty list would come out at -8.
    return {200, rows * (rowHeight + rowGap) - (rows > 0 ? rowGap : 0)};
}

void PickerList::fitHeight()
{
    setFixedHeight(sizeHint().height());
    updateGeometry();
}

void PickerList::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const int hovered
        = index.isValid() && exportButtonRect(index.row()).contains(event->position().toPoint()) ? index.row() : -1;
    // Repaints only when the pointer enters or leaves a button, not on each move; the whole
    // viewport is updated, which covers both the old and the new row.
    if (hovered != m_hoveredButton) {
        m_hoveredButton = hovered;
        setCursor(hovered >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
    QListView::mouseMoveEvent(event);
}

void PickerList::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()
        && exportButtonRect(index.row()).contains(event->position().toPoint()))
        emit exportRequested(index.row());
    QListView::mouseReleaseEvent(event);
}

void PickerList::keyPressEvent(QKeyEvent *event)
{
    // The row in focus exports with Return or Space.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        && currentIndex().isValid()) {
        // Returns without the base class, so the view does not handle the same key press as well.
        emit exportRequested(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

void PickerList::leaveEvent(QEvent *event)
{
    // No further move events come once the pointer is outside, so the last button would stay
    // highlighted.
    m_hoveredButton = -1;
    viewport()->update();
    QListView::leaveEvent(event);
}

void PickerList::wheelEvent(QWheelEvent *event)
{
    // The list shows every row: the page around it scrolls.
    event->ignore();
}

} // namespace reports
