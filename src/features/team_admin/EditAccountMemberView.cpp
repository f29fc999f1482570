/*
 * Shows one team member in a dialog and saves changes to name, role, sign-in permission and
 * per-module access. The constructor fills the controls from the member it is given; module
 * choices are collected in a map as they are clicked, and the other values are read from the
 * controls on saving. Saving combines the form with the record now in the store, sends it to the
 * team service and waits for the answer. Success closes the dialog, and a refusal leaves it open
 * with the reason.
 */
#include "features/team_admin/EditAccountMemberView.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SheetHeader.h"
#include "app/ui/Typography.h"
#include "app/widgets/SheetRights.h"
#include "features/team_admin/TeamRules.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"
#include "store/TeamService.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <QCoroTask>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Makes the box the parent of the content, so callers may pass widgets created without a parent.
QWidget *group(const QString &label, QWidget *content, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(
        new ui::Label(label.toUpper(), ui::Text::footnote.bold().spaced(0.5), ui::ColorRole::secondaryText, box));
    content->setParent(box);
    column->addWidget(content);
    return box;
}

const char *overrideLabel(ModuleAccess access)
{
    switch (access) {
    case ModuleAccess::inherit:
        return "Default";
    case ModuleAccess::readOnly:
        return "View Only";
    case ModuleAccess::hidden:
        return "Hidden";
    }
    // Reached only by a value outside the enumeration, which is then labelled like inherit.
    return "Default";
}

} // namespace

// Built once on the first call and shared afterwards, which makes the returned reference valid for
// the whole run. The admin key is left out, so the dialog offers no override for it.
const QList<AppTabPermissionKey> &EditAccountMemberView::overridableKeys()
{
    static const QList<AppTabPermissionKey> keys = [] {
        QList<AppTabPermissionKey> list;
        for (const auto &row : RawEnumTable<AppTabPermissionKey>::rows) {
            if (row.value != AppTabPermissionKey::admin)
                list.append(row.value);
        }
        return list;
    }();
    return keys;
}

// Keeps a copy of the member as it was on opening. That copy later serves as the baseline for
// telling which values were edited, so nothing here writes to it.
EditAccountMemberView::EditAccountMemberView(
    AppViewModel &store, const AccountMember &member, bool roleEditable, QWidget *parent)
    : QDialog(parent), m_store(store), m_member(member), m_overrides(member.moduleOverrides)
{
    setObjectName(u"editAccountMemberView"_s);
    setWindowTitle(u"Edit User"_s);
    setWindowModality(Qt::WindowModal);
    setFixedSize(560, 520);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new ui::SheetHeader(u"Edit User"_s, u"Save"_s, this);
    header->row()->setContentsMargins(16, 12, 16, 12);
    m_save = header->confirmButton();
    m_save->setObjectName(u"saveMemberButton"_s);
    connect(m_save, &QPushButton::clicked, this, &EditAccountMemberView::save);
    column->addWidget(header);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(16, 16, 16, 16);
    form->setSpacing(16);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    m_error = new ui::Label(QString(), ui::Text::footnote, ui::Tint::red, body);
    m_error->setObjectName(u"memberSaveError"_s);
    // Both this text and the e-mail below come from outside the dialog and are shown literally,
    // not as markup.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->hide();
    form->addWidget(m_error);
    if (member.invitedEmail && !member.invitedEmail->isEmpty()) {
        m_email = new ui::Label(*member.invitedEmail, ui::Text::subheadline, ui::ColorRole::secondaryText, body);
        m_email->setTextFormat(Qt::PlainText);
        form->addWidget(m_email);
    }

    m_name = new QLineEdit(member.name);
    m_name->setObjectName(u"memberNameField"_s);
    m_name->setPlaceholderText(u"e.g. Sam Rivera"_s);
    form->addWidget(group(u"Name"_s, m_name, body));

    m_role = new ui::SegmentedControl(nullptr, ui::SegmentedControl::Look::track);
    m_role->setAccessibleName(u"Role"_s);
    m_role->setMaximumWidth(320);
    // Each segment's id is the number of its role, which is what lets setRole find a button and
    // edited turn the checked id back into a role.
    for (const auto &roleRow : RawEnumTable<TeamRole>::rows)
        m_role->addSegment(QString::fromUtf8(roleRow.displayName), int(roleRow.value));
    m_role->setEnabled(roleEditable);
    if (!roleEditable)
        m_role->setToolTip(u"You can't change your own role."_s);
    auto *roleBox = new QWidget;
    auto *roleRow = new QHBoxLayout(roleBox);
    roleRow->setContentsMargins(0, 0, 0, 0);
    roleRow->addWidget(m_role);
    roleRow->addStretch();
    form->addWidget(group(u"Role"_s, roleBox, body));
    // Needs the segments added above, since it looks up the button by role.
    setRole(member.role);

    m_active = new QCheckBox(u"Allow this user to sign in"_s);
    ui::setTextStyle(m_active, ui::Text::subheadline);
    m_active->setChecked(member.isActive);
    form->addWidget(group(u"Active"_s, m_active, body));

    auto *modules = new QWidget;
    auto *moduleColumn = new QVBoxLayout(modules);
    moduleColumn->setContentsMargins(0, 0, 0, 0);
    moduleColumn->setSpacing(6);
    auto *help = new ui::Label(u"Override the role above for specific modules \u2014 e.g. give an Editor view-only "
                               "access to Crew, or hide it completely."_s,
        ui::Text::footnote, ui::ColorRole::secondaryText, modules);
    help->setWordWrap(true);
    moduleColumn->addWidget(help);
    for (AppTabPermissionKey key : overridableKeys()) {
        auto *line = new QHBoxLayout;
        auto *label = new ui::Label(displayName(key), ui::Text::subheadline, ui::ColorRole::text, modules);
        label->setFixedWidth(170);
        line->addWidget(label);
        auto *picker = new ui::SegmentedControl(modules, ui::SegmentedControl::Look::track);
        for (ModuleAccess access : {ModuleAccess::inherit, ModuleAccess::readOnly, ModuleAccess::hidden})
            picker->addSegment(QString::fromUtf8(overrideLabel(access)), int(access));
        picker->setStretched(true);
        picker->setFixedWidth(240);
        // A module without an entry in the map shows Default. The ids are the access values, as
        // with the roles.
        picker->group()->button(int(m_overrides.value(key, ModuleAccess::inherit)))->setChecked(true);
        // The key is captured by value because the loop variable is gone by the time of a click.
        // Choosing Default stores inherit under the key and does not remove it; the lookup above
        // treats the two alike.
        connect(picker->group(), &QButtonGroup::idClicked, this,
            [this, key](int id) { m_overrides.insert(key, ModuleAccess(id)); });
        m_overridePickers.insert(key, picker);
        line->addWidget(picker);
        line->addStretch();
        moduleColumn->addLayout(line);
    }
    form->addWidget(group(u"Module Access"_s, modules, body));
    form->addStretch();
    // The edit right is worked out from the member as opened and the current member, not from the
    // values being typed.
    SheetRights::follow(
        m_save, m_store, [this] { return TeamRules::cardActions(m_member, m_store.currentMember()).edit; });
}

// Changes only the selection on screen; edited reads the role from there. It also works while the
// picker is disabled.
void EditAccountMemberView::setRole(TeamRole role)
{
    m_role->group()->button(int(role))->setChecked(true);
}

// Checking a button in code does not emit idClicked, so the map has to be updated here as well.
void EditAccountMemberView::setOverride(AppTabPermissionKey key, ModuleAccess access)
{
    m_overrides.insert(key, access);
    // A key without a picker, such as admin, is still recorded in the map but has nothing to show.
    if (ui::SegmentedControl *picker = m_overridePickers.value(key))
        picker->group()->button(int(access))->setChecked(true);
}

// Starts from the member as opened, so fields this dialog does not offer keep their values. Spaces
// and tabs around the name are trimmed.
AccountMember EditAccountMemberView::edited() const
{
    AccountMember member = m_member;
    member.name = TeamRules::trimSpacesAndTabs(m_name->text());
    // A disabled picker still shows the stored role, so one's own role goes back unchanged.
    member.role = m_role->isEnabled() ? TeamRole(m_role->group()->checkedId()) : m_member.role;
    member.isActive = m_active->isChecked();
    member.moduleOverrides = m_overrides;
    return member;
}

// Looks the member up again by id, because the store may have changed while the dialog was open.
// Three versions go into the result: the store's record, the member as opened and the edited form.
// None means the member is no longer in the store.
std::optional<AccountMember> EditAccountMemberView::toSave() const
{
    const QList<AccountMember> &members = m_store.accountMembers();
    const auto current
        = std::find_if(members.cbegin(), members.cend(), [&](const AccountMember &m) { return m.id == m_member.id; });
    if (current == members.cend())
        return std::nullopt;
    return RecordEdits::applied(*current, m_member, edited());
}

void EditAccountMemberView::save()
{
    // Stops a second request while one is under way, including calls that do not come from the
    // button.
    if (m_saving)
        return;
    const std::optional<AccountMember> member = toSave();
    // The member is gone from the store, so there is nothing to update; the dialog closes as
    // cancelled and saveFinished is not emitted.
    if (!member) {
        reject();
        return;
    }
    m_saving = true;
    m_save->setEnabled(false);
    m_error->hide();
    // The store reports a refusal's reason through its signal before the update answers.
    auto reason = std::make_shared<QString>();
    // Both lambdas run after this method may have returned, so they share the text through the
    // pointer. The connection must exist before the update starts, or an early refusal would be
    // missed.
    const QMetaObject::Connection listening = connect(&m_store.team(), &TeamService::accountMemberUpdateFailed, this,
        [reason](const QString &error) { *reason = error; });
    // With the dialog as context, the answer is not delivered once it has been destroyed.
    QCoro::connect(m_store.team().updateAccountMember(*member), this, [this, reason, listening](bool saved) {
        // Each attempt makes its own connection; removing it keeps listeners from piling up over
        // repeated tries.
        disconnect(listening);
        finish(saved, *reason);
    });
}

// Clears the saving state before the signal, so another attempt is possible after a refusal. The
// form keeps what was entered.
void EditAccountMemberView::finish(bool saved, const QString &error)
{
    m_saving = false;
    m_save->setEnabled(true);
    emit saveFinished(saved);
    if (saved) {
        accept();
        return;
    }
    // The general sentence covers a refusal for which no reason was reported.
    m_error->setText(error.isEmpty() ? u"The member could not be saved."_s : error);
    m_error->show();
}
