/*
 * Builds the guests page and keeps it in step with the store. Signals from the list model and the
 * store lead to refresh(), which sets the vessel name, the count, the buttons and the page shown,
 * then has refreshDetail() update or replace the detail pane. Changes to search, VIP switch or
 * vessel go through applyFilter(), which holds those refreshes back until the filter is set. The
 * selection is kept as a guest, but its id is looked up in the store again before use, so edits
 * and deletions made elsewhere show.
 */
#include "features/guests/GuestsView.h"

#include "app/RightsAlert.h"
#include "app/ui/Band.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"
#include "features/guests/AddGuestView.h"
#include "features/guests/GuestDetailView.h"
#include "features/guests/GuestFiles.h"
#include "features/guests/GuestList.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

QString countText(int count)
{
    return LocaleFormat::counted(count, u"guest");
}

} // namespace

GuestsView::GuestsView(AppViewModel &vm, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_model(new GuestListModel(vm.collection<GuestProfile>(), this))
{
    setObjectName(u"guestsView"_s);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(buildHeader());
    stack->addWidget(new ui::Divider(this));
    stack->addWidget(buildSearchBar());
    stack->addWidget(new ui::Divider(this));

    m_body = new QStackedWidget(this);
    m_columns = new QWidget(m_body);
    auto *columns = new QHBoxLayout(m_columns);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    m_list = new GuestList(*m_model, m_columns);
    // The columns share the width 1 to 3 within these limits: at about 1000 pixels a quarter would
    // be 250, so the list takes 260; at 1600 it would be 400, so it stops at 320.
    m_list->setMinimumWidth(260);
    m_list->setMaximumWidth(320);
    // The click brings only an id; a guest no longer in the store by then is ignored.
    connect(m_list, &GuestList::guestClicked, this, [this](const QUuid &id) {
        if (const GuestProfile *guest = m_vm.collection<GuestProfile>().find(id))
            select(*guest);
    });
    columns->addWidget(m_list, 1);
    columns->addWidget(new ui::Divider(m_columns, Qt::Vertical));
    m_detailColumn = ui::band(m_columns, QPalette::Base);
    auto *detail = new QVBoxLayout(m_detailColumn);
    detail->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(m_detailColumn, 3);
    m_body->addWidget(m_columns);

    m_empty = new ui::EmptyState(u"person.crop.circle.badge.checkmark"_s, u"No guest profiles yet"_s,
        u"Click “Add First Guest” to create the first profile and record their preferences."_s, m_body);
    m_empty->setObjectName(u"guestEmptyState"_s);
    m_empty->setSymbolStyle(44, ui::Ink(ColorRole::secondaryText).withAlpha(0.5));
    m_empty->setTitleStyle(Text::headline.medium());
    m_empty->setMessageStyle(Text::subheadline);
    m_empty->setMessageWidth(360);
    m_empty->messageLabel()->setMinimumWidth(360);
    m_empty->messageLabel()->setAlignment(Qt::AlignCenter);
    // The label's style must be applied before heightForWidth() measures it, or the height could
    // be worked out for another font. The 360 matches the minimum width set above, so the wrapped
    // text fits.
    m_empty->messageLabel()->ensurePolished();
    m_empty->messageLabel()->setMinimumHeight(m_empty->messageLabel()->heightForWidth(360));
    m_empty->setSpacing(14);
    m_emptyAdd = m_empty->addAction(u"Add First Guest"_s, true);
    m_emptyAdd->setObjectName(u"guestAddFirst"_s);
    connect(m_emptyAdd, &QPushButton::clicked, this, [this] { presentAdd(); });
    m_body->addWidget(m_empty);
    stack->addWidget(m_body, 1);

    // Setting a filter makes the model emit row signals while it works; m_filtering turns those
    // away, and whoever set the flag refreshes once at the end.
    const auto again = [this] {
        if (!m_filtering)
            refresh();
    };
    connect(m_model, &QAbstractItemModel::rowsInserted, this, again);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, again);
    connect(m_model, &QAbstractItemModel::modelReset, this, again);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, again);
    connect(m_model, &QAbstractItemModel::dataChanged, this, again);
    // The store's list is followed besides the filtered model, because the selected guest may be
    // shown in the detail without having a row.
    connect(&vm.collection<GuestProfile>(), &QAbstractItemModel::dataChanged, this, again);
    connect(&vm.collection<GuestProfile>(), &RecordListModelBase::recordsChanged, this, again);
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this,
        [this] { applyFilter([this](GuestFilter &filter) { filter.vessel = m_vm.selectedVesselID(); }); });
    connect(&vm, &AppViewModel::vesselsChanged, this, again);
    connect(&vm, &AppViewModel::accountMembersChanged, this, again);
    connect(&vm, &AppViewModel::isAuthenticatedChanged, this, again);
    connect(&vm, &AppViewModel::spotlightHighlightIDChanged, this, [this] { selectSpotlightGuest(); });
    // The first filter is set without applyFilter(), so a highlighted guest can be selected before
    // the closing refresh(). That refresh is still needed: with no highlight nothing else has
    // filled the page yet.
    m_filtering = true;
    GuestFilter filter;
    filter.vessel = vm.selectedVesselID();
    m_model->setFilter(filter);
    m_filtering = false;
    selectSpotlightGuest();
    refresh();
}

// Changes a copy of the filter in force, so the other conditions stay: typing "ann" with the VIP
// switch on sets search and leaves vipOnly true. The flag must be down again before refresh(), or
// later changes in the model would go unseen.
void GuestsView::applyFilter(const std::function<void(GuestFilter &)> &change)
{
    GuestFilter filter = m_model->filter();
    change(filter);
    m_filtering = true;
    m_model->setFilter(filter);
    m_filtering = false;
    refresh();
}

QWidget *GuestsView::buildHeader()
{
    auto *header = ui::band(this, QPalette::Window);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    row->addWidget(new ui::SymbolLabel(u"person.crop.circle.badge.checkmark"_s, 18, ColorRole::accentText, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(new ui::Label(u"Guest Preferences"_s, Text::screenTitle, ColorRole::text, header));
    m_vesselName = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, header);
    m_vesselName->setObjectName(u"guestVesselName"_s);
    // Shown as typed: with Qt's automatic detection a name containing tags could be taken for rich
    // text.
    m_vesselName->setTextFormat(Qt::PlainText);
    titles->addWidget(m_vesselName);
    row->addLayout(titles);
    row->addStretch();
    m_add = new ui::SymbolButton(u"plus.circle.fill"_s, 18, ColorRole::accentText, header);
    m_add->setObjectName(u"guestAdd"_s);
    m_add->setToolTip(u"Add new guest"_s);
    connect(m_add, &QToolButton::clicked, this, [this] { presentAdd(); });
    row->addWidget(m_add);
    return header;
}

QWidget *GuestsView::buildSearchBar()
{
    auto *bar = ui::band(this, QPalette::Base);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    row->addWidget(new ui::SymbolLabel(u"magnifyingglass"_s, 12, ColorRole::secondaryText, bar));
    m_search = new QLineEdit(bar);
    m_search->setObjectName(u"guestSearch"_s);
    m_search->setPlaceholderText(u"Search by name, group, or email"_s);
    ui::makePlain(m_search);
    ui::setTextStyle(m_search, Text::body);
    m_search->setMinimumWidth(240);
    row->addWidget(m_search);
    m_clearSearch = new ui::SymbolButton(u"xmark.circle.fill"_s, 12, ColorRole::secondaryText, bar);
    m_clearSearch->setObjectName(u"guestClearSearch"_s);
    m_clearSearch->setToolTip(u"Clear search"_s);
    m_clearSearch->hide();
    // Clearing the field emits textChanged, so the handler below drops the search from the filter
    // and hides this button; nothing else is needed here.
    connect(m_clearSearch, &QToolButton::clicked, m_search, &QLineEdit::clear);
    row->addWidget(m_clearSearch);
    row->addStretch();
    m_count = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, bar);
    m_count->setObjectName(u"guestCount"_s);
    row->addWidget(m_count);
    m_vip = new QCheckBox(u"VIP only"_s, bar);
    m_vip->setObjectName(u"guestVipOnly"_s);
    m_vip->setIcon(ui::symbolIcon(u"star.fill"_s, ui::Tint::yellow));
    ui::setTextStyle(m_vip, Text::footnote);
    row->addWidget(m_vip);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clearSearch->setVisible(!text.isEmpty());
        applyFilter([&text](GuestFilter &filter) { filter.search = text; });
    });
    connect(m_vip, &QCheckBox::toggled, this,
        [this](bool on) { applyFilter([on](GuestFilter &filter) { filter.vipOnly = on; }); });
    return bar;
}

// Safe to repeat, as it works everything out from the current state. The selection is settled
// first, because the highlight and the detail both depend on it.
void GuestsView::refresh()
{
    // A guest deleted from the store is no longer selected: its detail, with its buttons, closes.
    if (m_selected && !m_vm.collection<GuestProfile>().find(m_selected->id))
        m_selected.reset();
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    m_vesselName->setText(vessel ? vessel->name : u"All vessels"_s);
    const bool mayAdd = m_vm.canAdd(AppTabPermissionKey::guests);
    m_add->setVisible(mayAdd);
    m_emptyAdd->setVisible(mayAdd);
    // The hint names a button only the members who may add have.
    m_empty->messageLabel()->setVisible(mayAdd);
    m_count->setText(countText(m_model->totalCount()));
    // The filtered rows decide the page, and refreshDetail() makes the same test, so no pane is
    // kept behind the empty page.
    const bool listed = m_model->rowCount() > 0;
    m_body->setCurrentWidget(listed ? m_columns : static_cast<QWidget *>(m_empty));
    // Without a selection a null id is passed, although the detail then shows the first listed
    // guest.
    m_list->setHighlightedID(m_selected ? m_selected->id : QUuid());
    refreshDetail();
}

// Returns a copy read from the store, using only the id of m_selected, so an edit made since the
// selection is included. Empty when nothing usable is selected and no row is listed.
std::optional<GuestProfile> GuestsView::shownGuest() const
{
    if (m_selected) {
        if (const GuestProfile *stored = m_vm.collection<GuestProfile>().find(m_selected->id))
            return *stored;
    }
    if (m_model->rowCount() > 0)
        return m_model->guestAt(0);
    return std::nullopt;
}

// Keeps the pane while the guest's id stays the same and only hands it the new record; another
// guest gets a new pane, and no guest leaves the column empty.
void GuestsView::refreshDetail()
{
    const std::optional<GuestProfile> shown = m_model->rowCount() > 0 ? shownGuest() : std::nullopt;
    if (m_pane && (!shown || m_pane->guestID() != shown->id)) {
        // Hidden at once, since deleteLater() waits for the event loop. Deleting directly would
        // destroy the pane inside its own callback when its Delete button led here through
        // requestDelete().
        m_pane->hide();
        m_pane->deleteLater();
        m_pane = nullptr;
    }
    if (!shown)
        return;
    if (m_pane) {
        m_pane->setGuest(*shown);
        return;
    }
    // The callbacks hold a guarded pointer, so one that runs after this view is gone does nothing.
    QPointer<GuestsView> self(this);
    m_pane = new GuestDetailView(
        m_vm, *shown,
        [self] {
            if (self)
                self->requestEdit();
        },
        [self] {
            if (self)
                self->requestDelete();
        },
        m_detailColumn);
    m_detailColumn->layout()->addWidget(m_pane);
}

void GuestsView::select(const GuestProfile &guest)
{
    // A guest missing from the store does not stay selected: refresh() clears it again.
    m_selected = guest;
    refresh();
}

// Without a highlighted id, or with one that matches no guest, the selection stays as it was.
void GuestsView::selectSpotlightGuest()
{
    const std::optional<QUuid> id = m_vm.spotlightHighlightID();
    if (!id)
        return;
    const GuestProfile *guest = m_vm.collection<GuestProfile>().find(*id);
    if (!guest)
        return;
    // Copied, because clearing the filters and refreshing below should not depend on a pointer
    // into the store's list.
    const GuestProfile shown = *guest;
    // The search or the VIP switch would hide the guest's row: they are cleared.
    if (m_model->rowOf(shown.id) < 0 && shown.vesselID == m_vm.selectedVesselID()) {
        // Both calls reach applyFilter() through their signals, so the filter is already renewed
        // when select() runs. A guest of another vessel leaves the search and the switch alone.
        m_search->clear();
        m_vip->setChecked(false);
    }
    select(shown);
    // The scroll waits for the event loop's next turn, after the current changes are done. The row
    // is looked up anew by id, as it may have moved or gone by then.
    QTimer::singleShot(0, this, [this, guestID = shown.id] {
        const int row = m_model->rowOf(guestID);
        if (row >= 0)
            m_list->scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtCenter);
    });
}

void GuestsView::presentAdd()
{
    // Checked here too, since this method is public and can be called without the buttons that
    // refresh() hides.
    if (!m_vm.canAdd(AppTabPermissionKey::guests))
        return;
    // One form at a time, shared by Add and Edit: the earlier one is closed before m_form takes
    // the next.
    if (m_form)
        m_form->close();
    auto *form = new AddGuestView(m_vm, std::nullopt, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // The new guest becomes the selected one, so the next Edit or Delete is about it.
    connect(form, &AddGuestView::added, this, [this](const QUuid &id) {
        if (const GuestProfile *guest = m_vm.collection<GuestProfile>().find(id))
            select(*guest);
    });
    m_form = form;
    // open() returns at once instead of waiting for the form, so the result arrives through the
    // signal connected above.
    form->open();
}

// Edits what the detail shows, which is the first listed guest when none is selected. The form is
// given a copy of the record.
void GuestsView::requestEdit()
{
    const std::optional<GuestProfile> shown = shownGuest();
    if (!shown)
        return;
    if (!m_vm.canEdit(AppTabPermissionKey::guests)) {
        RightsAlert::show(this, u"edit guests"_s);
        return;
    }
    if (m_form)
        m_form->close();
    auto *form = new AddGuestView(m_vm, *shown, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    m_form = form;
    form->open();
}

void GuestsView::requestDelete()
{
    const std::optional<GuestProfile> shown = shownGuest();
    if (!shown)
        return;
    // Asked after the pane's confirmation: the member's rights may have changed meanwhile.
    if (!m_vm.canDelete(AppTabPermissionKey::guests)) {
        RightsAlert::show(this, u"delete guests"_s);
        return;
    }
    // Works by id on the guest read above. With A, B and C listed and B selected, the detail falls
    // back to A once B is gone.
    GuestFiles::deleteGuest(m_vm, shown->id);
    if (m_selected && m_selected->id == shown->id)
        m_selected.reset();
    refresh();
}
