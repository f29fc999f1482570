/*
 * Shows the contacts of the selected vessel in a filterable column beside a detail pane, and opens
 * the forms and the confirmation that change them. The filter lives in the ContactListModel:
 * chips, search field and vessel changes copy it, alter the copy and pass it to applyFilter(), and
 * the model's countsChanged then brings refresh() to update the column. The selection is a
 * separate copy in m_selected, which followSelected() keeps in step with the store and
 * refreshDetail() turns into a panel. Permissions are read in refresh() to show the buttons and
 * again when an action is asked for.
 */
#include "features/contacts/ContactsView.h"

#include "app/ui/Band.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/DeleteConfirmation.h"
#include "app/widgets/SearchLine.h"
#include "features/contacts/AddContactView.h"
#include "features/contacts/ChipFlowLayout.h"
#include "features/contacts/ContactCard.h"
#include "features/contacts/ContactDetailPanel.h"
#include "features/contacts/ContactList.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

// These texts also identify the chips: highlightedChip() returns one of them and refresh() lights
// the chip whose text is equal, so no two chips may share a text.
const QString allChip = u"All"_s;
const QString favoritesChip = u"★ Favourites"_s;
const QString emergencyChip = u"🆘 Emergency"_s;

// The filter chips on as many lines as the column's width makes of them. Where the column is too
// short for them all beside the list (a small laptop's screen), they scroll, a line of them at the
// least in view, instead of being cut off.
class ChipArea : public QScrollArea {
public:
    ChipArea(QWidget *chips, QWidget *parent) : QScrollArea(parent)
    {
        setObjectName(u"contactChipArea"_s);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::NoFocus);
        // The strip takes the width of the viewport, the same width for which sizeHint() asks its
        // height.
        setWidgetResizable(true);
        setWidget(chips);
    }

    QSize sizeHint() const override
    {
        // The height follows from the present width: a narrower column breaks the chips onto more
        // lines and so asks for more height.
        return {widget()->minimumSizeHint().width(), widget()->heightForWidth(viewport()->width())};
    }
    QSize minimumSizeHint() const override
    {
        // One line: the height the chips take where they all fit side by side.
        return {widget()->minimumSizeHint().width(), std::min(sizeHint().height(), widget()->heightForWidth(QWIDGETSIZE_MAX))};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // Another width can mean another number of chip lines, so the layout has to ask for the
        // size hints again.
        if (event->oldSize().width() != width())
            updateGeometry();
    }
};

} // namespace

ContactsView::ContactsView(AppViewModel &vm, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_model(new ContactListModel(vm.collection<ShipContact>(), this))
{
    setObjectName(u"contactsView"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    // Creates the labels, buttons, list and chips that refresh() uses without a null check, so it
    // has to run before the first applyFilter() below.
    split->addWidget(buildListColumn());

    m_detail = new QStackedWidget(split);
    auto *placeholder = new ui::EmptyState(u"person.crop.circle"_s, u"Select a contact to view details"_s, QString(), m_detail);
    placeholder->setObjectName(u"contactPlaceholder"_s);
    placeholder->setSymbolStyle(52, ui::Ink(ColorRole::secondaryText).withAlpha(0.3));
    placeholder->setTitleStyle(Text::callout, ColorRole::secondaryText);
    placeholder->messageLabel()->hide();
    placeholder->setAutoFillBackground(true);
    placeholder->setBackgroundRole(QPalette::Base);
    m_placeholder = placeholder;
    m_detail->addWidget(placeholder);
    split->addWidget(m_detail);
    // Extra width goes to the detail pane. The column starts at 320, inside its own limits of 280
    // and 340.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({320, 900});
    row->addWidget(split);

    connect(m_model, &ContactListModel::countsChanged, this, [this] { refresh(); });
    // Only the vessel is replaced; search, role and favourites carry over to the next vessel.
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, [this] {
        ContactFilter filter = m_model->filter();
        filter.vessel = m_vm.selectedVesselID();
        applyFilter(filter);
    });
    // The vessel's name and the member's permissions can change without a change to the contact
    // rows, so these signals call refresh() directly.
    connect(&vm, &AppViewModel::vesselsChanged, this, [this] { refresh(); });
    connect(&vm, &AppViewModel::accountMembersChanged, this, [this] { refresh(); });
    connect(&vm, &AppViewModel::isAuthenticatedChanged, this, [this] { refresh(); });
    connect(&vm.collection<ShipContact>(), &RecordListModelBase::recordsChanged, this, [this] { followSelected(); });
    connect(&vm, &AppViewModel::spotlightHighlightIDChanged, this, &ContactsView::selectSpotlightContact);
    ContactFilter filter;
    filter.vessel = vm.selectedVesselID();
    // Also does the first refresh(), through countsChanged, which is why the connections are made
    // before it.
    applyFilter(filter);
    // A highlight set before this view existed sends no signal to it, so it is looked up once
    // here.
    selectSpotlightContact();
}

QWidget *ContactsView::buildListColumn()
{
    auto *column = ui::band(this, QPalette::Window);
    column->setObjectName(u"contactListColumn"_s);
    column->setMinimumWidth(280);
    column->setMaximumWidth(340);
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto *header = ui::band(column, QPalette::Window);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 14, 16, 14);
    headerRow->setSpacing(10);
    headerRow->addWidget(new ui::SymbolLabel(u"person.2.fill"_s, 18, ColorRole::accentText, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(new ui::Label(u"Contacts"_s, Text::screenTitle, ColorRole::text, header));
    m_subtitle = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, header);
    m_subtitle->setObjectName(u"contactVesselName"_s);
    // A vessel name that contains markup shows as typed instead of being rendered.
    m_subtitle->setTextFormat(Qt::PlainText);
    titles->addWidget(m_subtitle);
    headerRow->addLayout(titles);
    headerRow->addStretch();
    m_add = new ui::SymbolButton(u"plus.circle.fill"_s, 18, ColorRole::accentText, header);
    m_add->setObjectName(u"contactAdd"_s);
    m_add->setToolTip(u"Add new contact"_s);
    connect(m_add, &QToolButton::clicked, this, [this] { presentAdd(); });
    headerRow->addWidget(m_add);
    stack->addWidget(header);
    stack->addWidget(new ui::Divider(column));

    auto *searchBar = ui::band(column, QPalette::Base);
    auto *searchRow = new QHBoxLayout(searchBar);
    searchRow->setContentsMargins(14, 8, 14, 8);
    searchRow->setSpacing(8);
    const SearchLine::Parts search
        = SearchLine::add(searchRow, searchBar, 12, u"Search contacts…"_s, u"contactSearch"_s);
    m_search = search.field;
    m_clearSearch = search.clear;
    // Also runs when the field is cleared from code, as selectSpotlightContact() does, so the
    // filter's search follows the field.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        ContactFilter filter = m_model->filter();
        filter.search = text;
        applyFilter(filter);
    });
    stack->addWidget(searchBar);
    stack->addWidget(buildChips(column));
    stack->addWidget(new ui::Divider(column));

    m_body = new QStackedWidget(column);
    m_list = new ContactList(*m_model, m_body);
    connect(m_list, &ContactList::actionTriggered, this, [this](const QUuid &id, ContactList::Action action) {
        const ShipContact *contact = m_vm.collection<ShipContact>().find(id);
        if (!contact)
            return;
        // The handlers get a copy, which stays valid if the collection changes while they run.
        const ShipContact target = *contact;
        switch (action) {
        case ContactList::Action::select: select(target); break;
        case ContactList::Action::edit: requestEdit(target); break;
        case ContactList::Action::remove: requestDelete(target); break;
        }
    });
    m_body->addWidget(m_list);
    m_empty = new ui::EmptyState(u"person.2"_s, QString(), QString(), m_body);
    m_empty->setObjectName(u"contactEmptyState"_s);
    m_empty->setSymbolStyle(40, ui::Ink(ColorRole::secondaryText).withAlpha(0.3));
    m_empty->setTitleStyle(Text::callout.medium(), ColorRole::secondaryText);
    m_empty->messageLabel()->hide();
    m_emptyAdd = m_empty->addAction(u"Add First Contact"_s, true);
    m_emptyAdd->setObjectName(u"contactAddFirst"_s);
    connect(m_emptyAdd, &QPushButton::clicked, this, [this] { presentAdd(); });
    m_body->addWidget(m_empty);
    stack->addWidget(m_body, 1);
    stack->addWidget(new ui::Divider(column));

    auto *footer = ui::band(column, QPalette::Base);
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 7, 16, 7);
    m_count = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, footer);
    m_count->setObjectName(u"contactCount"_s);
    footerRow->addWidget(m_count);
    footerRow->addStretch();
    stack->addWidget(footer);
    return column;
}

QWidget *ContactsView::buildChips(QWidget *parent)
{
    // The chips go on to further lines where the column ends, so that every one shows whole.
    auto *strip = ui::band(parent, QPalette::Base);
    strip->setObjectName(u"contactChips"_s);
    auto *row = new ChipFlowLayout(6, strip);
    row->setContentsMargins(12, 6, 12, 8);
    const auto addChip = [this, strip, row](const QString &text, ui::Ink ink, std::function<void()> run) {
        auto *chip = new ui::Chip(text, ink, strip);
        chip->setTextStyle(Text::footnote);
        chip->setCheckable(true);
        // A checkable button has already flipped its own state when clicked arrives. refresh()
        // sets every chip from the filter again, so a click on the lit All chip leaves it lit.
        connect(chip, &QPushButton::clicked, this, [this, run] {
            run();
            refresh();
        });
        m_chips.append(chip);
        row->addWidget(chip);
    };
    addChip(allChip, ColorRole::accent, [this] { showAll(); });
    addChip(favoritesChip, Tint::yellow, [this] { toggleFavorites(); });
    addChip(emergencyChip, Tint::red, [this] { toggleEmergency(); });
    auto *divider = new ui::Divider(strip, Qt::Vertical);
    divider->setFixedHeight(16);
    row->addWidget(divider);
    for (ContactRole role : allCases<ContactRole>()) {
        // Every role that isEmergency() accepts is left out, since the emergency chip above stands
        // for them.
        if (!isEmergency(role))
            addChip(rawValue(role), ColorRole::accent, [this, role] { toggleRole(role); });
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    strip->setSizePolicy(policy);
    return new ChipArea(strip, parent);
}

// The model rebuilds and emits countsChanged within this call, so refresh() has already run when
// it returns.
void ContactsView::applyFilter(const ContactFilter &filter)
{
    m_model->setFilter(filter);
}

// Drops the role and favourites filters but keeps the vessel and the search text, so the All chip
// can be lit while a search still narrows the list.
void ContactsView::showAll()
{
    ContactFilter filter = m_model->filter();
    filter.role.reset();
    filter.favoritesOnly = false;
    applyFilter(filter);
}

void ContactsView::toggleFavorites()
{
    ContactFilter filter = m_model->filter();
    filter.favoritesOnly = !filter.favoritesOnly;
    // Favourites and role exclude each other in all the chip handlers, so one chip at a time
    // describes the filter.
    filter.role.reset();
    applyFilter(filter);
}

void ContactsView::toggleEmergency()
{
    ContactFilter filter = m_model->filter();
    // Any emergency role counts as switched on. From favourites, a first click gives the emergency
    // role with favourites off; a second click clears the role and All lights up.
    if (filter.role && isEmergency(*filter.role))
        filter.role.reset();
    else
        filter.role = ContactRole::emergency;
    filter.favoritesOnly = false;
    applyFilter(filter);
}

void ContactsView::toggleRole(ContactRole role)
{
    ContactFilter filter = m_model->filter();
    // An empty optional equals no role, so with no role chosen this goes to the else branch and
    // sets one.
    if (filter.role == role)
        filter.role.reset();
    else
        filter.role = role;
    filter.favoritesOnly = false;
    applyFilter(filter);
}

QString ContactsView::highlightedChip() const
{
    const ContactFilter &filter = m_model->filter();
    if (filter.favoritesOnly)
        return favoritesChip;
    if (!filter.role)
        return allChip;
    return isEmergency(*filter.role) ? emergencyChip : rawValue(*filter.role);
}

// Brings the whole column in line with the model and the view model. It changes neither the filter
// nor the selection, so it can be called at any time after the column is built, and repeating it
// does no harm.
void ContactsView::refresh()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    m_subtitle->setText(vessel ? vessel->name : QString());
    const bool mayAdd = m_vm.canAdd(AppTabPermissionKey::contacts);
    m_add->setVisible(mayAdd);
    m_list->setOffered(m_vm.canEdit(AppTabPermissionKey::contacts), m_vm.canDelete(AppTabPermissionKey::contacts));
    const int shown = m_model->filteredCount();
    // vesselCount() ignores search, role and favourites, which tells the two empty cases apart.
    // Five contacts and a search that hits none give "No matches" without the add button; a vessel
    // with none gives "No contacts yet", with the button if the member may add.
    const bool vesselEmpty = m_model->vesselCount() == 0;
    m_count->setText(ContactSections::countText(shown));
    m_empty->titleLabel()->setText(vesselEmpty ? u"No contacts yet"_s : u"No matches"_s);
    m_emptyAdd->setVisible(vesselEmpty && mayAdd);
    m_body->setCurrentWidget(shown > 0 ? static_cast<QWidget *>(m_list) : m_empty);
    const QString lit = highlightedChip();
    for (ui::Chip *chip : std::as_const(m_chips))
        chip->setChecked(chip->text() == lit);
}

// Builds a new detail panel even when the contact is already selected.
void ContactsView::select(const ShipContact &contact)
{
    m_selected = contact;
    m_list->setSelectedID(contact.id);
    refreshDetail();
}

void ContactsView::selectSpotlightContact()
{
    const std::optional<QUuid> id = m_vm.spotlightHighlightID();
    const ShipContact *contact = id ? m_vm.collection<ShipContact>().find(*id) : nullptr;
    // A highlight that is unset, is not in the contacts collection or belongs to another vessel
    // leaves the selection as it is.
    if (!contact || contact->vesselID != m_vm.selectedVesselID())
        return;
    // Copied before the filters change, since the pointer belongs to the collection.
    const ShipContact shown = *contact;
    // The contact is stored but filtered out. Search, role and favourites are all lifted, because
    // any of them may be what hides it.
    if (m_model->rowOf(shown.id) < 0) {
        m_search->clear();
        showAll();
        refresh();
    }
    select(shown);
    // Scrolling waits for the next turn of the event loop, as this can run from the constructor,
    // before the list has its size. The row is looked up again by id then, because a model reset
    // in between may have moved or removed it. With this as context, the call is dropped if the
    // view is destroyed first.
    QTimer::singleShot(0, this, [this, contactID = shown.id] {
        const int row = m_model->rowOf(contactID);
        if (row >= 0)
            m_list->scrollTo(m_model->index(row), QAbstractItemView::PositionAtCenter);
    });
}

// Runs on each change of the collection, and the three outcomes are: contact gone, so the detail
// closes; contact the same, so the panel stays; contact changed, so the panel is built again.
void ContactsView::followSelected()
{
    if (!m_selected)
        return;
    const ShipContact *stored = m_vm.collection<ShipContact>().find(m_selected->id);
    if (!stored) {
        // Deleted (here or by a sync): its detail, with its buttons, closes.
        m_selected.reset();
        m_list->setSelectedID(QUuid());
        refreshDetail();
        return;
    }
    // Contacts compare by id: whether the detail shows the stored contact is told by their forms.
    if (encodeJSON(*stored) == encodeJSON(*m_selected))
        return;
    m_selected = *stored;
    refreshDetail();
}

// Replaces the panel instead of updating it, so whoever changes m_selected has to call this
// afterwards.
void ContactsView::refreshDetail()
{
    if (m_panel) {
        m_detail->removeWidget(m_panel);
        // Deleted later, not at once, because the call may come from one of this panel's own
        // actions, whose code still has to return.
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    if (!m_selected) {
        m_detail->setCurrentWidget(m_placeholder);
        return;
    }
    // The actions hold their own copy, the contact as the panel shows it. An edited contact
    // reaches them through followSelected(), which has a new panel built.
    const ShipContact contact = *m_selected;
    // The actions can be held longer than this view lives; the guarded pointer is then null and
    // they do nothing.
    QPointer<ContactsView> self(this);
    ContactDetailPanel::Actions actions;
    actions.edit = [self, contact] {
        if (self)
            self->requestEdit(contact);
    };
    actions.remove = [self, contact] {
        if (self)
            self->requestDelete(contact);
    };
    actions.exportCard = [self, contact] {
        if (self) {
            // Read when the card is exported, so a vessel renamed since the panel was built gives
            // its present name.
            const std::optional<Vessel> vessel = self->m_vm.selectedVessel();
            ContactCard::exportCard(self, contact, vessel ? vessel->name : QString());
        }
    };
    m_panel = new ContactDetailPanel(m_vm, contact, std::move(actions), m_detail);
    m_detail->addWidget(m_panel);
    m_detail->setCurrentWidget(m_panel);
}

void ContactsView::presentAdd()
{
    // Checked here as well as in refresh(), since the permission may have changed since the button
    // was last shown.
    if (!m_vm.canAdd(AppTabPermissionKey::contacts))
        return;
    // Adding and editing share m_form, so opening either form first closes the one that is open.
    if (m_form)
        m_form->close();
    auto *form = new AddContactView(m_vm, std::nullopt, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    m_form = form;
    form->open();
}

void ContactsView::requestEdit(const ShipContact &contact)
{
    if (!m_vm.canEdit(AppTabPermissionKey::contacts))
        return;
    if (m_form)
        m_form->close();
    // Passing the contact makes this the form for an existing one; presentAdd() passes nullopt in
    // its place. It deletes itself on closing.
    auto *form = new AddContactView(m_vm, contact, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    m_form = form;
    form->open();
}

void ContactsView::requestDelete(const ShipContact &contact)
{
    if (!m_vm.canDelete(AppTabPermissionKey::contacts))
        return;
    // The callback needs its own copy, because the reference may be to a caller's local that is
    // gone by the time the question is answered.
    const ShipContact target = contact;
    askToDelete(m_confirm, this, u"Delete Contact?"_s,
        u"\""_s + contact.displayName() + u"\" will be permanently removed."_s, u"contactDeleteConfirmation"_s,
        [this, target] { deleteContact(target); });
}

// contact must not refer to the value inside m_selected: that is reset first, and contact.id is
// still read at the end. The confirmation callback passes its own copy.
void ContactsView::deleteContact(const ShipContact &contact)
{
    // The selection is cleared before the removal, so followSelected() finds nothing selected when
    // the collection reports the change, and the detail is closed once. Deleting a contact that is
    // not selected leaves the detail open.
    if (m_selected && m_selected->id == contact.id) {
        m_selected.reset();
        m_list->setSelectedID(QUuid());
        refreshDetail();
    }
    m_vm.collection<ShipContact>().remove(contact.id);
}
