/*
 * Paints each yard period as a card of fixed height and supplies the size the list view lays it
 * out with. `paint` takes the period straight from the model behind the index and places things
 * from the edges inwards: the status column at the left, the chevron at the right, then the text
 * lines in the space between. On each line the item with a fixed claim is measured first and the
 * rest gets what remains.
 */
#include "features/yard/YardPeriodList.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "features/yard/YardSupport.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "platform/gui/Symbols.h"

#include <QFontMetricsF>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

// --- Delegate ------------------------------------------------------------------------------------

YardPeriodCardDelegate::YardPeriodCardDelegate(QListView *view) : QStyledItemDelegate(view), m_view(view)
{
}

// An empty result also tells `paint` to give the name the whole line.
QString YardPeriodCardDelegate::estimateText(const YardPeriod &period)
{
    if (!period.estimatedCost)
        return QString();
    return Yard::amount(*period.estimatedCost, period.currency) + u" est."_s;
}

QSize YardPeriodCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The list view puts its spacing on both sides of an item, so it is taken off twice: a
    // viewport 400 wide with a spacing of 6 gives cards of 388. The lower bound of 0 covers a
    // viewport narrower than the spacing.
    Q_UNUSED(option)
    Q_UNUSED(index)
    return {std::max(0, m_view->viewport()->width() - 2 * m_view->spacing()), cardHeight};
}

void YardPeriodCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = dynamic_cast<const YardPeriodListModel *>(index.model());
    // An index of another model, or a row past the end, paints nothing; this comes before
    // `save()`, so no `restore()` is owed.
    if (!model || index.row() >= model->rowCount())
        return;
    const YardPeriod &period = model->at(index.row());
    const ui::Theme theme = ui::Theme::of(option.widget);
    const QColor secondary = theme.color(ColorRole::secondaryText);
    const QColor tint = theme.tint(Yard::statusTint(period.status));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The card: a faint shadow, the window colour, an outline in the status colour.
    const QRectF box = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -1.5);
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    // Drawn first and one pixel lower, so only its lower rim shows under the card. The 1.5 taken
    // off the bottom of `box` leaves it that room within the row.
    painter->fillPath(path.translated(0, 1), QColor(0, 0, 0, 10));
    painter->fillPath(path, theme.color(option.state & QStyle::State_MouseOver ? ColorRole::hover : ColorRole::window));
    QColor outline = tint;
    outline.setAlphaF(0.2);
    painter->setPen(QPen(outline, 1));
    painter->drawPath(path);

    const QRect inner = option.rect.adjusted(16, 14, -16, -14);
    // The status column, 64 wide: symbol over its text.
    const QRectF statusColumn(inner.left(), inner.top(), 64, inner.height());
    Symbols::paint(*painter, QRectF(statusColumn.center().x() - 12, statusColumn.center().y() - 20, 24, 24),
        Yard::statusIcon(period.status), tint);
    ui::paintText(*painter, QRectF(statusColumn.left(), statusColumn.center().y() + 8, 64, 14), rawValue(period.status),
        Text::caption.semibold(), theme.readable(tint, theme.color(ColorRole::window)), Qt::AlignCenter);

    // The chevron at the trailing edge.
    Symbols::paint(*painter, QRectF(inner.right() - 12, inner.center().y() - 6, 12, 12), u"chevron.right"_s, secondary);

    // The text column runs from 14 after the status column to 14 before the chevron, which is 12
    // wide.
    const qreal left = statusColumn.right() + 14;
    const qreal right = inner.right() - 12 - 14;
    qreal y = inner.top();
    // Name, and the estimate at the trailing edge.
    const QString estimate = estimateText(period);
    // With an estimate 100 wide, the name ends 110 before `right`: the text, 2 of slack and a gap
    // of 8.
    qreal nameRight = right;
    if (!estimate.isEmpty()) {
        const qreal width = QFontMetricsF(ui::font(Text::subheadline)).horizontalAdvance(estimate) + 2;
        ui::paintText(*painter, QRectF(right - width, y, width, 20), estimate, Text::subheadline, secondary,
            Qt::AlignRight | Qt::AlignVCenter);
        nameRight = right - width - 8;
    }
    ui::paintText(*painter, QRectF(left, y, std::max<qreal>(0, nameRight - left), 20), Yard::displayName(period),
        Text::headline, theme.color(ColorRole::text));
    y += 26;

    // Yard and start date, each after its symbol.
    qreal x = left;
    const QFontMetricsF detail(ui::font(Text::subheadline));
    // Draws one symbol with its text and moves `x` on for the next. From x 100, a text 80 wide
    // takes 82, so the next symbol stands at 100 + 18 + 82 + 12 = 212. A fact that would start at
    // or beyond `right` is left out.
    const auto fact = [&](const QString &symbol, const QString &text) {
        if (x >= right)
            return;
        Symbols::paint(*painter, QRectF(x, y + 2, 12, 12), symbol, secondary);
        const qreal width = std::min(detail.horizontalAdvance(text) + 2, right - x - 18);
        ui::paintText(*painter, QRectF(x + 18, y, width, 16), text, Text::subheadline, secondary);
        x += 18 + width + 12;
    };
    if (!period.yardName.isEmpty())
        fact(u"mappin.circle"_s, period.yardName);
    // Without a yard name the date moves to the start of the line, since `x` has not advanced.
    if (period.startDate)
        fact(u"calendar"_s, Formatting::mediumDate(*period.startDate));
    y += 22;

    // The two counts as badges.
    const auto badge = [&](qreal at, const QString &text, ui::Tint badgeTint) {
        // Returns where the next badge starts: one 90 wide at 100 puts the next at 196.
        const QSizeF size = ui::badgeSize(text, Text::footnote.medium(), {8, 3});
        ui::paintBadge(
            *painter, QRectF(QPointF(at, y), size), text, Text::footnote.medium(), badgeTint, option.widget, -1, 0.12);
        return at + size.width() + 6;
    };
    // Only open punch items are counted, while the work-order badge counts the whole list. The
    // punch badge is orange from one open item on and grey at zero.
    const int open = period.openPunchItemCount();
    const qreal next = badge(left, LocaleFormat::counted(period.workOrders.size(), u"work order"), ui::Tint::blue);
    badge(next, LocaleFormat::counted(open, u"punch item"), open > 0 ? ui::Tint::orange : ui::Tint::gray);
    painter->restore();
}
