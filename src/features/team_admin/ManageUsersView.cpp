/*
 * Shows the account's members as painted cards and starts editing, removing and inviting from
 * them. The delegate draws each card and turns a mouse release into a Hit, which the dialog's
 * callback passes to edit() or askToRemove() with the member's id. The drawn buttons, the click
 * test and the card actions all ask TeamRules::cardActions about the current member, so they agree
 * on what is offered. Changes go through the store's team service, and the list follows when
 * accountMembersChanged runs refresh(). Failures arrive as signals and appear in the label above
 * the list.
 */
#include "features/team_admin/ManageUsersView.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "app/widgets/DeleteConfirmation.h"
#include "features/team_admin/EditAccountMemberView.h"
#include "features/team_admin/InviteUserView.h"
#include "features/team_admin/TeamMembersModel.h"
#include "features/team_admin/TeamRules.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"
#include "store/TeamService.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Paints one member card and finds which of its buttons a click hit.
class MemberCardDelegate : public QStyledItemDelegate {
public:
    enum class Hit { none, edit, remove };

    MemberCardDelegate(AppViewModel &store, TeamMembersModel &model, QObject *parent)
        : QStyledItemDelegate(parent), m_store(store), m_model(model)
    {
    }

    std::function<void(Hit, const QUuid &)> onHit;

    // The card leaves 10 below it before the next one.
    static QRectF cardRect(const QRect &row) { return QRectF(row).adjusted(0, 0, 0, -10); }
    // A 22 by 22 square centred on the card's height, 10 in from its right edge: on a card from 0
    // to 488 it spans 456 to 478.
    static QRectF removeRect(const QRectF &card) { return {card.right() - 32, card.center().y() - 11, 22, 22}; }
    // Sits 28 to the left of the remove button, which leaves a gap of 6, or takes that button's
    // place when there is none. On the same card that gives 428 to 450, or 456 to 478. Painting
    // and hit testing must pass the same withRemove, or clicks would miss the icon.
    static QRectF editRect(const QRectF &card, bool withRemove)
    {
        return withRemove ? removeRect(card).translated(-28, 0) : removeRect(card);
    }

    // The height holds a card of 54 and the gap of 10 that cardRect() cuts off; the icon and text
    // offsets in paint() are measured from the middle of those 54.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), 64};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const AccountMember &member = m_model.at(index.row());
        const TeamRules::CardActions actions = TeamRules::cardActions(member, m_store.currentMember());
        const QWidget *widget = option.widget;
        const ui::Theme theme = ui::Theme::of(widget);
        const QRectF card = cardRect(option.rect);
        // The view uses one painter for its rows, so the antialiasing set here must not leak into
        // the next one.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(card, 8, 8);
        painter->fillPath(path, ui::Ink(ui::ColorRole::secondaryText).withAlpha(0.05).in(theme));

        const QRectF symbol(card.left() + 10, card.center().y() - 12, 24, 24);
        if (member.isOwner)
            ui::symbolIcon(u"person.crop.circle.fill.badge.checkmark"_s, ui::ColorRole::accent)
                .paint(painter, symbol.toRect());
        else
            ui::symbolIcon(u"person.crop.circle"_s, ui::ColorRole::secondaryText).paint(painter, symbol.toRect());

        // Right limit for the name and the custom rule text, 6 before the leftmost button. With
        // both buttons on a card from 0 to 488 the text runs from 44 to 422; with no edit button
        // the limit is 478.
        double right = card.right() - 10;
        if (actions.edit)
            right = editRect(card, actions.remove).left() - 6;
        const double left = symbol.right() + 10;
        ui::paintText(*painter, QRectF(left, card.center().y() - 18, right - left, 18),
            TeamRules::memberLabel(member, u"Unnamed User"_s), ui::Text::body.medium(), theme.color(ui::ColorRole::text));

        // The badge line: role, "Invite Pending", "Disabled", custom rules.
        double x = left;
        const double lineTop = card.center().y() + 2;
        const QString role = TeamRules::roleText(member);
        const ui::TextStyle roleStyle = ui::Text::footnote;
        // The role's width is measured because the badges follow it: a role 40 wide starting at 44
        // puts the next item at 90.
        const double roleWidth = QFontMetricsF(ui::font(roleStyle)).horizontalAdvance(role);
        ui::paintText(*painter, QRectF(x, lineTop, roleWidth + 1, 16), role, roleStyle,
            theme.color(ui::ColorRole::secondaryText));
        x += roleWidth + 6;
        // Draws a badge centred in the line's 16 and moves x past it, so the order of the calls
        // below is the order on the card and a state that does not apply leaves no gap.
        const auto badge = [&](const QString &text, ui::Tint tint) {
            const QSizeF size = ui::badgeSize(text, ui::Text::caption.semibold(), {6, 1});
            ui::paintBadge(*painter, QRectF(QPointF(x, lineTop + (16 - size.height()) / 2), size), text,
                ui::Text::caption.semibold(), tint, widget, -1, 0.15);
            x += size.width() + 6;
        };
        if (member.isInvitePending())
            badge(u"Invite Pending"_s, ui::Tint::orange);
        if (!member.isActive)
            badge(u"Disabled"_s, ui::Tint::red);
        const int rules = TeamRules::customRuleCount(member);
        if (!member.isOwner && rules > 0)
            ui::paintText(*painter, QRectF(x, lineTop, right - x, 16), LocaleFormat::counted(rules, u"custom rule"),
                ui::Text::caption, theme.color(ui::ColorRole::secondaryText));

        if (actions.edit)
            ui::symbolIcon(u"pencil.circle"_s, ui::ColorRole::text)
                .paint(painter, editRect(card, actions.remove).toRect());
        if (actions.remove)
            ui::symbolIcon(u"trash.circle"_s, ui::Tint::red).paint(painter, removeRect(card).toRect());
        painter->restore();
    }

    // The row must be the whole item rectangle, in the same coordinates as the point. The actions
    // are worked out afresh, so a button the current member is not offered cannot be hit, and the
    // gap between the two buttons gives none.
    Hit hitAt(const QPointF &at, const QRect &row, const AccountMember &member) const
    {
        const TeamRules::CardActions actions = TeamRules::cardActions(member, m_store.currentMember());
        const QRectF card = cardRect(row);
        if (actions.remove && removeRect(card).contains(at))
            return Hit::remove;
        if (actions.edit && editRect(card, actions.remove).contains(at))
            return Hit::edit;
        return Hit::none;
    }

    // A release over an offered button is consumed; returning false leaves any other event to the
    // view.
    bool editorEvent(
        QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option, const QModelIndex &index) override
    {
        if (event->type() != QEvent::MouseButtonRelease || !onHit)
            return false;
        const AccountMember &member = m_model.at(index.row());
        const Hit hit = hitAt(static_cast<QMouseEvent *>(event)->position(), option.rect, member);
        if (hit == Hit::none)
            return false;
        onHit(hit, member.id);
        return true;
    }

    // Uses the same hit test to set the view's tooltip text, clearing it away from the buttons.
    // Returning false leaves the event unhandled, so Qt goes on to show that text.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        switch (hitAt(event->pos(), option.rect, m_model.at(index.row()))) {
        case Hit::edit:
            view->setToolTip(u"Edit role / permissions"_s);
            break;
        case Hit::remove:
            view->setToolTip(u"Remove user"_s);
            break;
        case Hit::none:
            view->setToolTip(QString());
            break;
        }
        return false;
    }

private:
    AppViewModel &m_store;
    TeamMembersModel &m_model;
};

} // namespace

ManageUsersView::ManageUsersView(AppViewModel &store, QWidget *parent) : QDialog(parent), m_store(store)
{
    setObjectName(u"manageUsersView"_s);
    setWindowTitle(u"Manage Users"_s);
    setWindowModality(Qt::WindowModal);
    setFixedSize(520, 480);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 12);
    row->addWidget(new ui::Label(u"Manage Users"_s, ui::Text::title3, ui::ColorRole::text, header));
    row->addStretch();
    auto *done = new ui::PillButton(u"Done"_s, ui::ColorRole::accent, ui::Fill::solid, header);
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(done);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(10);
    m_error = new ui::Label(QString(), ui::Text::footnote, ui::Tint::red, this);
    m_error->setObjectName(u"teamError"_s);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->hide();
    body->addWidget(m_error);

    m_model = new TeamMembersModel(this);
    m_list = new QListView(this);
    m_list->setModel(m_model);
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->viewport()->setAutoFillBackground(false);
    // setItemDelegate() takes no ownership, so the list is made the delegate's parent. The
    // callback's captured this stays valid because the dialog in turn owns the list.
    auto *delegate = new MemberCardDelegate(store, *m_model, m_list);
    delegate->onHit = [this](MemberCardDelegate::Hit hit, const QUuid &id) {
        if (hit == MemberCardDelegate::Hit::edit)
            edit(id);
        else if (hit == MemberCardDelegate::Hit::remove)
            askToRemove(id);
    };
    m_list->setItemDelegate(delegate);
    body->addWidget(m_list, 1);

    m_invite = new ui::PillButton(u"Invite User"_s, ui::ColorRole::accent, ui::Fill::solid, this);
    m_invite->setObjectName(u"inviteUserButton"_s);
    m_invite->setSymbol(u"envelope.badge.person.crop"_s, 12);
    m_invite->setTextStyle(ui::Text::subheadline.medium());
    connect(m_invite, &QPushButton::clicked, this, &ManageUsersView::invite);
    body->addWidget(m_invite, 0, Qt::AlignLeft);
    column->addLayout(body, 1);

    connect(&store, &AppViewModel::accountMembersChanged, this, &ManageUsersView::refresh);
    connect(&store.team(), &TeamService::teamMemberRemovalFailed, this, [this](const QUuid &, const QString &error) {
        m_error->setText(u"Couldn't remove the user: "_s + error);
        m_error->show();
    });
    // Listened to here because the invitation sheet closes once the invitation is recorded and
    // could not show this.
    connect(&store.team(), &TeamService::inviteEmailFailed, this, [this](const QString &email, const QString &error) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the address is
        // not taken for a placeholder.
        m_error->setText(u"The invitation for %1 was recorded, but its e-mail could not be sent: %2"_s.arg(email, error));
        m_error->show();
    });
    refresh();
}

void ManageUsersView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window, and
    // starts no new fetch.
    if (!event->spontaneous())
        m_store.team().resolveAccountAndMembership();
}

// Runs at construction and on each change of the members. The explicit repaint covers the cards'
// buttons, which depend on the current member's rights and not just on the model's rows.
void ManageUsersView::refresh()
{
    m_model->setMembers(m_store.accountMembers());
    m_invite->setVisible(TeamRules::mayManage(m_store.currentMember()));
    m_list->viewport()->update();
}

QString ManageUsersView::removeMessage(const AccountMember &member)
{
    return TeamRules::memberLabel(member, u"This user"_s) + u" will lose access immediately. This can't be undone."_s;
}

// Looks the member up by id in the store's current list, so an id that has gone, or a card that no
// longer offers editing, does nothing. The editor opens without blocking and deletes itself on
// closing.
void ManageUsersView::edit(const QUuid &memberID)
{
    const std::optional<AccountMember> current = m_store.currentMember();
    for (const AccountMember &member : m_store.accountMembers()) {
        if (member.id != memberID)
            continue;
        const TeamRules::CardActions actions = TeamRules::cardActions(member, current);
        if (!actions.edit)
            return;
        auto *editor = new EditAccountMemberView(m_store, member, actions.roleEditable, this);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->open();
        return;
    }
}

// Returns the open alert, or null when the member is gone or the current member may not remove
// them. Nothing is removed here: remove() runs after the alert's Remove button is clicked.
QMessageBox *ManageUsersView::askToRemove(const QUuid &memberID)
{
    const auto found = std::find_if(m_store.accountMembers().cbegin(), m_store.accountMembers().cend(),
        [&](const AccountMember &m) { return m.id == memberID; });
    if (found == m_store.accountMembers().cend() || !TeamRules::cardActions(*found, m_store.currentMember()).remove)
        return nullptr;
    auto *alert = new QMessageBox(QMessageBox::Warning, u"Remove user?"_s, removeMessage(*found), QMessageBox::NoButton,
        this);
    alert->setObjectName(u"removeUserAlert"_s);
    alert->setTextFormat(Qt::PlainText);
    QPushButton *removeButton = alert->addButton(u"Remove"_s, QMessageBox::DestructiveRole);
    addCancelAsDefault(alert);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ManageUsersView> self(this);
    // The id is captured by value, because the alert outlives this call and the reference passed
    // in may not.
    connect(alert, &QMessageBox::buttonClicked, this, [self, removeButton, memberID](QAbstractButton *clicked) {
        if (self && clicked == removeButton)
            self->remove(memberID);
    });
    alert->open();
    return alert;
}

// Checks presence and rights a second time, as both can change while the alert is open.
void ManageUsersView::remove(const QUuid &memberID)
{
    const auto found = std::find_if(m_store.accountMembers().cbegin(), m_store.accountMembers().cend(),
        [&](const AccountMember &m) { return m.id == memberID; });
    if (found == m_store.accountMembers().cend() || !TeamRules::cardActions(*found, m_store.currentMember()).remove)
        return;
    // Clears the message of an earlier failure, which otherwise stays until another one replaces
    // it.
    m_error->hide();
    // The card goes once the server confirmed; a refusal is shown above the list.
    m_store.team().removeTeamMember(memberID);
}

void ManageUsersView::invite()
{
    if (!TeamRules::mayManage(m_store.currentMember()))
        return;
    auto *sheet = new InviteUserView(m_store, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}
