/*
 * Draws the contact rows with a delegate and turns left-button releases on them into
 * actionTriggered signals that carry the contact's id and an action. The list holds the selected
 * id, the hovered row and the offered actions; the delegate reads them while painting, so their
 * setters and the mouse handlers ask the viewport to repaint. buttonRect() places the edit and
 * delete buttons for painting, clicks and tooltips alike, which keeps what is seen and what reacts
 * in the same spot.
 */
#include "features/contacts/ContactList.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "platform/gui/Symbols.h"

#include <QHelpEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

constexpr int buttonSize = 22;

// Delete sits at the right end and edit to its left. In a row whose right() is 299, delete spans
// 266 to 287 and edit 240 to 261, with 4 pixels between them. Edit keeps this place even when
// delete is not offered.
QRect buttonRect(const QRect &row, ContactList::Action action)
{
    const int right = row.right() - 12 - (action == ContactList::Action::edit ? buttonSize + 4 : 0);
    return QRect(right - buttonSize + 1, row.center().y() - buttonSize / 2, buttonSize, buttonSize);
}

class ContactDelegate : public QStyledItemDelegate {
public:
    explicit ContactDelegate(ContactList *list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const auto kind = ContactListModel::Kind(index.data(ContactListModel::KindRole).toInt());
        // Headers and contacts differ in height, which is why the list turns uniform item sizes
        // off.
        return QSize(200, kind == ContactListModel::Kind::contact ? ContactList::rowHeight : ContactList::headerHeight);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QPainter &painter = *p;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::Theme theme = ui::Theme::of(m_list);
        const QRect rect = option.rect;
        const ContactListModel &model = m_list->contactModel();
        const int row = index.row();
        const QColor secondary = theme.color(ColorRole::secondaryText);
        switch (model.kindAt(row)) {
        case ContactListModel::Kind::emergencyHeader: {
            const QColor red = theme.tint(Tint::red);
            const QColor background = ui::composite(ui::withAlpha(red, 0.06), theme.color(ColorRole::surface));
            painter.fillRect(rect, background);
            const QColor text = theme.readable(red, background);
            Symbols::paint(painter, QRectF(rect.left() + 14, rect.center().y() - 5, 10, 10), u"sos.circle.fill"_s, text);
            ui::paintText(painter, rect.adjusted(30, 0, -8, 0), u"EMERGENCY & RESCUE"_s, Text::footnote.bold(), text);
            break;
        }
        case ContactListModel::Kind::letterHeader:
            painter.fillRect(rect, ui::withAlpha(theme.color(ColorRole::surface), 0.95));
            ui::paintText(painter, rect.adjusted(14, 0, -8, 0), model.keyAt(row), Text::footnote.bold(), secondary);
            break;
        case ContactListModel::Kind::contact: {
            const ShipContact &contact = model.contactAt(row);
            const bool selected = contact.id == m_list->selectedID();
            const bool hovered = row == m_list->hoveredRow();
            const QColor accent = theme.color(ColorRole::accent);
            const QColor window = theme.color(ColorRole::window);
            if (selected || hovered)
                painter.fillRect(rect, ui::withAlpha(accent, selected ? 0.12 : 0.05));
            // Works out the colour that lies behind the contact, against which the initials are
            // made readable below. Its alphas must match the fill just painted; selection wins
            // over hover in both.
            const QColor background = ui::composite(
                selected ? ui::withAlpha(accent, 0.12) : (hovered ? ui::withAlpha(accent, 0.05) : window), window);
            const QColor roleColor = isEmergency(contact.role) ? theme.tint(Tint::red) : accent;
            const QRectF avatar(rect.left() + 14, rect.center().y() - 19, 38, 38);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ui::withAlpha(roleColor, contact.isFavorite ? 0.2 : 0.1));
            painter.drawEllipse(avatar);
            // The avatar's fill as it comes out on that background. It repeats the brush's alphas,
            // so change the two together.
            const QColor avatarFill = ui::composite(ui::withAlpha(roleColor, contact.isFavorite ? 0.2 : 0.1), background);
            ui::paintText(painter, avatar, contact.initials(), Text::body.semibold(),
                theme.readable(roleColor, avatarFill), Qt::AlignCenter);

            const int textLeft = int(avatar.right()) + 10;
            // A hovered row ends its text before the edit button. With left() at 0 and right() at
            // 299 the text starts at 62 and runs to 234 when hovered, and to 287 otherwise.
            const int textRight = hovered ? buttonRect(rect, ContactList::Action::edit).left() - 6 : rect.right() - 12;
            const QString name = contact.displayName();
            // A favourite gives up 14 pixels for its star, which needs a gap of 4 and a width of
            // 9.
            const QRect nameRect(textLeft, rect.top() + 9, textRight - textLeft - (contact.isFavorite ? 14 : 0), 18);
            ui::paintText(painter, nameRect, name, Text::body.medium(), theme.color(ColorRole::text));
            if (contact.isFavorite) {
                const QFontMetricsF metrics(ui::font(Text::body.medium()));
                // The star follows the end of a short name and stops at the box's edge for a long
                // one. In a box of 200, a name of 80 puts it 84 from the text's left, and a name
                // of 300 puts it at 204.
                const double width = std::min<double>(metrics.horizontalAdvance(name), nameRect.width());
                Symbols::paint(painter, QRectF(textLeft + width + 4, nameRect.center().y() - 4.5, 9, 9),
                    u"star.fill"_s, theme.tint(Tint::yellow));
            }
            Symbols::paint(painter, QRectF(textLeft, rect.top() + 33, 9, 9), icon(contact.role), secondary);
            ui::paintText(painter, QRect(textLeft + 13, rect.top() + 29, textRight - textLeft - 13, 16),
                rawValue(contact.role), Text::footnote, secondary);
            // Drawn for the hovered row and an offered action, the same two conditions that
            // mouseReleaseEvent() tests.
            if (hovered && m_list->offers(ContactList::Action::edit))
                Symbols::paint(painter,
                    QRectF(buttonRect(rect, ContactList::Action::edit)).adjusted(5, 5, -5, -5), u"pencil"_s,
                    theme.color(ColorRole::accentText));
            if (hovered && m_list->offers(ContactList::Action::remove))
                Symbols::paint(painter,
                    QRectF(buttonRect(rect, ContactList::Action::remove)).adjusted(5, 5, -5, -5), u"trash"_s,
                    theme.tint(Tint::red));
            painter.setPen(ui::withAlpha(theme.color(ColorRole::separator), 0.4));
            // The half pixel centres the line on the row's last line of pixels, so that
            // antialiasing does not spread it over two.
            painter.drawLine(QPointF(rect.left() + 14, rect.bottom() + 0.5), QPointF(rect.right(), rect.bottom() + 0.5));
            break;
        }
        }
        painter.restore();
    }

private:
    ContactList *m_list;
};

} // namespace

// The model is held by reference and must outlive the list. Qt's own selection is switched off;
// the selected contact is marked by its id, which still names it after the model is rebuilt and
// the rows have moved.
ContactList::ContactList(ContactListModel &model, QWidget *parent) : QListView(parent), m_model(model)
{
    setObjectName(u"contactList"_s);
    setModel(&model);
    // setItemDelegate() takes no ownership; the delegate is deleted as a child of the list.
    setItemDelegate(new ContactDelegate(this));
    // Without tracking, move events arrive only while a button is held, and hovering would not
    // show.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setUniformItemSizes(false);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Window);
    // A row number may mean another row after a reset, so hovering ends until the mouse moves
    // again.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { m_hoveredRow = -1; });
}

void ContactList::setSelectedID(const QUuid &id)
{
    m_selectedID = id;
    viewport()->update();
}

// Gives viewport coordinates, like the mouse positions it is compared with. It returns a button's
// place whether or not the action is offered, so callers ask offers() first.
QRect ContactList::actionRect(int row, Action action) const
{
    const QRect rect = visualRect(m_model.index(row));
    return action == Action::select ? rect : buttonRect(rect, action);
}

void ContactList::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Headers and the empty space below the rows count as no row.
    const int row = index.isValid() && m_model.kindAt(index.row()) == ContactListModel::Kind::contact ? index.row() : -1;
    // Repaints when the row changes, not on every small move within it.
    if (row != m_hoveredRow) {
        m_hoveredRow = row;
        viewport()->update();
    }
    QListView::mouseMoveEvent(event);
}

void ContactList::leaveEvent(QEvent *event)
{
    // No more moves arrive once the mouse is outside, so the last row would otherwise keep its
    // highlight and buttons.
    m_hoveredRow = -1;
    viewport()->update();
    QListView::leaveEvent(event);
}

void ContactList::setOffered(bool edit, bool remove)
{
    m_offersEdit = edit;
    m_offersRemove = remove;
    viewport()->update();
}

bool ContactList::offers(Action action) const
{
    switch (action) {
    case Action::select: return true;
    case Action::edit: return m_offersEdit;
    case Action::remove: return m_offersRemove;
    }
    // Reached only by a value outside the enum, since its cases above return.
    return false;
}

void ContactList::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()
        && m_model.kindAt(index.row()) == ContactListModel::Kind::contact) {
        // Copied before the signal goes out, since a slot may change the model and the row would
        // then stand for something else.
        const QUuid id = m_model.contactAt(index.row()).id;
        const QPoint point = event->position().toPoint();
        Action action = Action::select;
        // A release selects unless it lands on an offered button. Buttons count on the hovered row
        // alone, because they are not drawn elsewhere; right after a model reset, a click on their
        // spot therefore selects until the mouse has moved.
        if (index.row() == m_hoveredRow) {
            if (offers(Action::edit) && actionRect(index.row(), Action::edit).contains(point))
                action = Action::edit;
            else if (offers(Action::remove) && actionRect(index.row(), Action::remove).contains(point))
                action = Action::remove;
        }
        emit actionTriggered(id, action);
    }
    QListView::mouseReleaseEvent(event);
}

bool ContactList::viewportEvent(QEvent *event)
{
    // Tooltips are settled here and true is returned either way, so the view's own tooltip
    // handling does not run. Off the buttons, a tip that is still showing is hidden.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && index.row() == m_hoveredRow) {
            if (offers(Action::edit) && actionRect(index.row(), Action::edit).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), u"Edit"_s, this);
                return true;
            }
            if (offers(Action::remove) && actionRect(index.row(), Action::remove).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), u"Delete"_s, this);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QListView::viewportEvent(event);
}
