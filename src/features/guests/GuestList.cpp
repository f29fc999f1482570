#include "features/guests/GuestList.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "features/guests/GuestLooks.h"
#include "platform/gui/Symbols.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

constexpr int nameLine = 17;
constexpr int groupLine = 14;
constexpr int allergyLine = 12;
constexpr int lineGap = 2;

bool hasSevereAllergy(const GuestProfile &guest)
{
    return guest.allergies.severity == GuestAllergySeverity::severe;
}

int textHeight(const GuestProfile &guest)
{
    int height = nameLine;
    if (!guest.partyGroup.isEmpty())
        height += lineGap + groupLine;
    if (hasSevereAllergy(guest))
        height += lineGap + allergyLine;
    return height;
}

class GuestDelegate : public QStyledItemDelegate {
public:
    explicit GuestDelegate(GuestList *list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const GuestProfile &guest = m_list->guestModel().guestAt(index.row());
        return QSize(240, std::max(38, textHeight(guest)) + 16 + 1);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QPainter &painter = *p;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::Theme theme = ui::Theme::of(m_list);
        const GuestProfile &guest = m_list->guestModel().guestAt(index.row());
        const QRect rect = option.rect.adjusted(0, 0, 0, -1);
        const QColor window = theme.color(ColorRole::window);
        QColor background = window;
        if (guest.id == m_list->highlightedID()) {
            background = ui::composite(ui::withAlpha(theme.color(ColorRole::accent), 0.12), window);
            painter.fillRect(rect, background);
        }
        const QRectF avatar(rect.left() + 12, rect.center().y() - 19, 38, 38);
        GuestLooks::paintAvatar(painter, avatar, guest, std::nullopt, Text::body.semibold(), theme, background);

        const double left = avatar.right() + 11;
        const double width = rect.right() - 12 - left;
        double top = rect.center().y() - textHeight(guest) / 2.0;
        const QString name = guest.displayName();
        const double starRoom = guest.isVIP ? 13 : 0;
        const QRectF nameRect(left, top, width - starRoom, nameLine);
        ui::paintText(painter, nameRect, name, Text::body.medium(), theme.color(ColorRole::text));
        if (guest.isVIP) {
            const QFontMetricsF metrics(ui::font(Text::body.medium()));
            const double nameWidth = std::min<double>(metrics.horizontalAdvance(name), nameRect.width());
            Symbols::paint(painter, QRectF(left + nameWidth + 4, nameRect.center().y() - 4.5, 9, 9), u"star.fill"_s,
                theme.tint(Tint::yellow));
        }
        top += nameLine + lineGap;
        const QColor secondary = theme.color(ColorRole::secondaryText);
        if (!guest.partyGroup.isEmpty()) {
            ui::paintText(painter, QRectF(left, top, width, groupLine), guest.partyGroup, Text::footnote, secondary);
            top += groupLine + lineGap;
        }
        if (hasSevereAllergy(guest)) {
            const QColor red = theme.readable(theme.tint(Tint::red), background);
            Symbols::paint(painter, QRectF(left, top + 1.5, 9, 9), u"exclamationmark.triangle.fill"_s,
                theme.tint(Tint::red));
            ui::paintText(painter, QRectF(left + 12, top, width - 12, allergyLine), u"Severe allergy"_s,
                Text::caption2, red);
        }
        painter.setPen(theme.color(ColorRole::separator));
        painter.drawLine(QPointF(rect.left(), rect.bottom() + 0.5), QPointF(rect.right(), rect.bottom() + 0.5));
        painter.restore();
    }

private:
    GuestList *m_list;
};

} // namespace

GuestList::GuestList(GuestListModel &model, QWidget *parent) : ui::RowList(parent), m_model(model)
{
    setObjectName(u"guestList"_s);
    setModel(&model);
    setItemDelegate(new GuestDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Window);
}

void GuestList::setHighlightedID(const QUuid &id)
{
    if (id == m_highlighted)
        return;
    m_highlighted = id;
    viewport()->update();
}

void GuestList::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        emit guestClicked(m_model.guestAt(index.row()).id);
    ui::RowList::mouseReleaseEvent(event);
}
