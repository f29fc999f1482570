/*
 * Builds the invitation form and sends one invitation at a time through the store's team service.
 * Edits to the e-mail and clicks on a role lead to refresh(), which derives the button and the
 * role description from the entries and m_sending. send() raises that flag and starts an
 * asynchronous call; its result comes back to finish(), which lowers the flag and either closes
 * the dialog or shows the fixed error text.
 */
#include "features/team_admin/InviteUserView.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SheetHeader.h"
#include "app/widgets/SheetRights.h"
#include "features/team_admin/TeamRules.h"
#include "store/AppViewModel.h"
#include "store/TeamService.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <QCoroTask>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stacks a caption, the control and, when below is not null, a second widget. The controls are
// created without a parent, and this is where they get the group as their owner.
QWidget *field(const QString &label, QWidget *control, QWidget *below, QWidget *parent)
{
    auto *group = new QWidget(parent);
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(
        new ui::Label(label, ui::Text::footnote.bold().spaced(0.5), ui::ColorRole::secondaryText, group));
    control->setParent(group);
    column->addWidget(control);
    if (below) {
        below->setParent(group);
        column->addWidget(below);
    }
    return group;
}

} // namespace

InviteUserView::InviteUserView(AppViewModel &store, QWidget *parent) : QDialog(parent), m_store(store)
{
    setObjectName(u"inviteUserView"_s);
    setWindowTitle(u"Invite User"_s);
    setWindowModality(Qt::WindowModal);
    setFixedSize(420, 340);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new ui::SheetHeader(u"Invite User"_s, u"Send Invite"_s, this);
    header->row()->setContentsMargins(16, 12, 16, 12);
    m_send = header->confirmButton();
    m_send->setObjectName(u"sendInviteButton"_s);
    connect(m_send, &QPushButton::clicked, this, &InviteUserView::send);
    column->addWidget(header);

    auto *form = new QVBoxLayout;
    form->setContentsMargins(16, 16, 16, 16);
    form->setSpacing(16);
    m_error = new ui::Label(failureMessage, ui::Text::footnote, ui::Tint::red, this);
    m_error->setObjectName(u"inviteError"_s);
    m_error->hide();
    form->addWidget(m_error);
    auto *note = new ui::Label(u"We'll create their account and email them login credentials."_s, ui::Text::footnote,
        ui::ColorRole::secondaryText, this);
    note->setWordWrap(true);
    form->addWidget(note);
    m_email = new QLineEdit;
    m_email->setObjectName(u"inviteEmailField"_s);
    m_email->setPlaceholderText(u"crew@example.com"_s);
    connect(m_email, &QLineEdit::textChanged, this, &InviteUserView::refresh);
    form->addWidget(field(u"EMAIL"_s, m_email, nullptr, this));
    m_name = new QLineEdit;
    m_name->setObjectName(u"inviteNameField"_s);
    m_name->setPlaceholderText(u"e.g. Sam Rivera"_s);
    form->addWidget(field(u"NAME (OPTIONAL)"_s, m_name, nullptr, this));
    m_role = new ui::SegmentedControl(nullptr, ui::SegmentedControl::Look::track);
    m_role->setAccessibleName(u"Role"_s);
    // Each segment's id is the role's enum value, so role() can cast the checked id straight back.
    for (const auto &roleRow : RawEnumTable<TeamRole>::rows)
        m_role->addSegment(QString::fromUtf8(roleRow.displayName), int(roleRow.value));
    m_description = new ui::Label(QString(), ui::Text::footnote, ui::ColorRole::secondaryText);
    m_description->setWordWrap(true);
    connect(m_role->group(), &QButtonGroup::idClicked, this, &InviteUserView::refresh);
    auto *roleBox = new QWidget;
    auto *roleColumn = new QHBoxLayout(roleBox);
    roleColumn->setContentsMargins(0, 0, 0, 0);
    roleColumn->addWidget(m_role);
    roleColumn->addStretch();
    form->addWidget(field(u"ROLE"_s, roleBox, m_description, this));
    form->addStretch();
    column->addLayout(form, 1);

    // Comes after all the widgets are built, since it runs refresh(), and it checks one segment
    // before role() is first read.
    setRole(TeamRole::editor);
    SheetRights::follow(m_send, m_store, [this] { return TeamRules::mayManage(m_store.currentMember()); });
}

TeamRole InviteUserView::role() const
{
    return TeamRole(m_role->group()->checkedId());
}

void InviteUserView::setRole(TeamRole role)
{
    // The role must have a segment, as button() returns null for an unknown id. Checking it from
    // code emits no idClicked, hence the explicit refresh().
    m_role->group()->button(int(role))->setChecked(true);
    refresh();
}

void InviteUserView::refresh()
{
    m_send->setText(m_sending ? u"Sending\u2026"_s : u"Send Invite"_s);
    m_send->setEnabled(!m_sending && TeamRules::inviteCanSend(m_email->text()));
    m_description->setText(description(role()));
}

void InviteUserView::send()
{
    // Tests again what the button's enabled state shows, because send() is public and can be
    // called without a click.
    if (m_sending || !TeamRules::inviteCanSend(m_email->text()))
        return;
    // Set before the call starts, so a second send() returns at once and refresh() shows the
    // button as busy.
    m_sending = true;
    m_error->hide();
    refresh();
    const QString email = TeamRules::trimSpacesAndTabs(m_email->text());
    const QString name = TeamRules::trimSpacesAndTabs(m_name->text());
    const TeamRole chosen = role();
    // The invitation runs to its end even when the sheet is cancelled meanwhile.
    QCoro::connect(m_store.team().inviteTeamMember(email, name, chosen), this, [this](bool invited) { finish(invited); });
}

void InviteUserView::finish(bool invited)
{
    // Lowered before refresh(), otherwise the button would stay disabled and keep its busy text
    // after a refusal.
    m_sending = false;
    if (!invited)
        m_error->show();
    refresh();
    // Emitted before accept(), so listeners hear of the result while the sheet is still open.
    emit sendFinished(invited);
    if (invited)
        accept();
}
