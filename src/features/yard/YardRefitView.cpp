/*
 * Shows the selected vessel's yard periods as a list of cards, or one of them in a detail view
 * with six tabs. The store holds the periods; the views keep ids and look the period up again when
 * they need it. Changes made in a tab or a sheet go through a check of the member's rights to the
 * store, whose signals run `YardRefitView::refresh`. That method updates the list, picks the page
 * to show and passes the new state on to the open detail view, which hands it to its tab. Loading
 * starts when the centre is first shown, not when it is built.
 */
#include "features/yard/YardRefitView.h"

#include "app/RightsAlert.h"
#include "app/ui/Badge.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Style.h"
#include "app/ui/Theme.h"
#include "app/widgets/LoadingPage.h"
#include "app/widgets/RecordFormParts.h"
#include "app/widgets/SheetRights.h"
#include "features/yard/YardLabel.h"
#include "features/yard/YardPeriodList.h"
#include "features/yard/YardReports.h"
#include "features/yard/YardSheets.h"
#include "features/yard/YardSupport.h"
#include "features/yard/YardTabs.h"
#include "model/Formatting.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"
#include "store/YardPeriodStore.h"

#include <QHBoxLayout>
#include <QListView>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;
using Yard::plainLabel;

namespace {
// Plain character pointers let the table below be `constexpr`; they become `QString` when the
// buttons are made.
struct TabLook {
    YardPeriodDetailView::DetailTab tab;
    const char *title;
    const char *symbol;
};
// The order here is the order of the buttons. `setActiveTab` pairs button and entry by index, so
// the buttons must be made from this table alone, one for each entry.
constexpr TabLook tabLooks[] {
    {YardPeriodDetailView::DetailTab::overview, "Overview", "square.grid.2x2"},
    {YardPeriodDetailView::DetailTab::workOrders, "Work Orders", "list.bullet.clipboard"},
    {YardPeriodDetailView::DetailTab::punchList, "Punch List", "checkmark.square"},
    {YardPeriodDetailView::DetailTab::log, "Daily Log", "book.pages"},
    {YardPeriodDetailView::DetailTab::budget, "Budget", "dollarsign.circle"},
    {YardPeriodDetailView::DetailTab::reports, "Reports", "doc.text.magnifyingglass"},
};
} // namespace

// --- Detail view ---------------------------------------------------------------------------------

YardPeriodDetailView::YardPeriodDetailView(
    AppViewModel &vm, YardPeriodStore &store, const QUuid &periodID, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_store(store), m_id(periodID)
{
    setObjectName(u"yardPeriodDetailView"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    auto *headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(16, 12, 20, 12);
    headerLine->setSpacing(12);
    auto *back = new ui::PillButton(u"All Periods"_s, ColorRole::accent, ui::Fill::plain, header);
    back->setObjectName(u"yardBack"_s);
    back->setSymbol(u"chevron.left"_s);
    // The view does not close itself: `YardRefitView` clears its selection and then removes the
    // view.
    connect(back, &QPushButton::clicked, this, &YardPeriodDetailView::backRequested);
    headerLine->addWidget(back);
    auto *rule = new ui::Divider(header, Qt::Vertical);
    rule->setFixedHeight(16);
    headerLine->addWidget(rule);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = plainLabel(QString(), Text::title3, ColorRole::text);
    m_subtitle = plainLabel(QString(), Text::subheadline, ColorRole::secondaryText);
    // A long name or yard wraps in the header rather than widen the screen past the window.
    m_title->setWordWrap(true);
    m_subtitle->setWordWrap(true);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    headerLine->addLayout(titles, 1);
    // A holder with its own layout lets `refresh` swap the badge without disturbing the header's
    // other items.
    m_badgeHolder = new QWidget(header);
    auto *badgeLine = new QHBoxLayout(m_badgeHolder);
    badgeLine->setContentsMargins(0, 0, 0, 0);
    headerLine->addWidget(m_badgeHolder);
    // Shown while the member may edit (refresh(), which follows the member's rights).
    m_edit = new ui::PillButton(u"Edit"_s, ColorRole::text, ui::Fill::bordered, header);
    m_edit->setObjectName(u"yardEditPeriod"_s);
    m_edit->setSymbol(u"pencil"_s);
    connect(m_edit, &QPushButton::clicked, this, [this] { openEditSheet(); });
    headerLine->addWidget(m_edit);
    column->addWidget(header);

    auto *bar = new QWidget(this);
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::AlternateBase);
    auto *barLine = new QHBoxLayout(bar);
    barLine->setContentsMargins(16, 6, 16, 6);
    barLine->setSpacing(4);
    for (const TabLook &look : tabLooks) {
        auto *button = new ui::PillButton(QString::fromUtf8(look.title), ColorRole::secondaryText, ui::Fill::plain, bar);
        button->setSymbol(QString::fromUtf8(look.symbol));
        button->setRadius(7);
        const DetailTab tab = look.tab;
        connect(button, &QPushButton::clicked, this, [this, tab] { setActiveTab(tab); });
        barLine->addWidget(button);
        m_tabButtons.append(button);
    }
    barLine->addStretch(1);
    column->addWidget(bar);
    column->addWidget(new ui::Divider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling, a tab has to fit the width it is given.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget(scroll);
    m_tabHolder = new QVBoxLayout(page);
    m_tabHolder->setContentsMargins(20, 20, 20, 20);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);

    // Needs the buttons and `m_tabHolder`, so it runs after both are built.
    setActiveTab(DetailTab::overview);
    // A change of rights need not change a period, so it is followed here for the edit button.
    connect(&m_vm, &AppViewModel::accountMembersChanged, this, [this] { refresh(); });
    refresh();
}

// Looked up at each call, so the result reflects the store as it is now. It is null once the store
// has no period with this id, and callers check for that.
const YardPeriod *YardPeriodDetailView::period() const
{
    return m_store.find(m_id);
}

// The tabs that can change a period and the edit sheet all save through here, so the rights are
// checked at the moment of saving, not just when the control was shown.
void YardPeriodDetailView::save(const YardPeriod &period)
{
    // A sheet that was up when the member's rights changed saves nothing.
    if (!m_vm.canEdit(AppTabPermissionKey::yardRefit)) {
        RightsAlert::show(this, u"change yard periods"_s);
        return;
    }
    m_store.savePeriod(period);
}

// Restyles the buttons and builds the tab anew, even when it is already the active one; whatever
// the old tab held on screen is lost. New data for the same tab goes through `refresh` instead,
// which keeps the widget.
void YardPeriodDetailView::setActiveTab(DetailTab tab)
{
    m_tab = tab;
    for (int i = 0; i < m_tabButtons.size(); ++i) {
        const bool selected = tabLooks[i].tab == tab;
        ui::PillButton *button = m_tabButtons[i];
        button->setInk(selected ? ui::Ink(ColorRole::accent) : ui::Ink(ColorRole::secondaryText));
        button->setFill(selected ? ui::Fill::tinted : ui::Fill::plain);
        button->setTextStyle(selected ? Text::body.semibold() : Text::body);
    }
    // Hidden at once because `deleteLater` waits for the event loop, and the old tab would
    // otherwise still be visible beside the new one. The pointer is cleared so that the return
    // below leaves no reference to it.
    if (m_tabView) {
        m_tabHolder->removeWidget(m_tabView);
        m_tabView->hide();
        m_tabView->deleteLater();
        m_tabView = nullptr;
    }
    const YardPeriod *shown = period();
    if (!shown)
        return;
    // Given to the tabs that change the period; overview, budget and reports get no way to save.
    const auto onUpdate = [this](const YardPeriod &changed) { save(changed); };
    switch (tab) {
    case DetailTab::overview:
        m_tabView = new YardOverviewTab(m_vm, *shown);
        break;
    case DetailTab::workOrders:
        m_tabView = new YardWorkOrdersTab(m_vm, *shown, onUpdate);
        break;
    case DetailTab::punchList:
        m_tabView = new YardPunchListTab(m_vm, *shown, onUpdate);
        break;
    case DetailTab::log:
        m_tabView = new YardLogTab(m_vm, *shown, onUpdate);
        break;
    case DetailTab::budget:
        m_tabView = new YardBudgetTab(m_vm, *shown);
        break;
    case DetailTab::reports:
        m_tabView = new YardReportsTab(m_vm, *shown);
        break;
    }
    // The tabs are built without a parent; adding one to the layout makes the scrolled page its
    // owner.
    m_tabHolder->addWidget(m_tabView);
}

void YardPeriodDetailView::refresh()
{
    // Set before the period is looked up, so the button follows the rights even when the period is
    // gone.
    m_edit->setVisible(m_vm.canEdit(AppTabPermissionKey::yardRefit));
    const YardPeriod *shown = period();
    if (!shown)
        return;
    m_title->setText(Yard::displayName(*shown));
    // A yard "North" with the location "Pier 4" gives "North · Pier 4"; without a location the
    // separator is left out too.
    QString place = shown->yardName;
    if (!place.isEmpty() && !shown->location.isEmpty())
        place += u" · "_s + shown->location;
    m_subtitle->setText(place);
    m_subtitle->setVisible(!place.isEmpty());
    // `takeAt` only takes the item out of the layout, so both the badge and its layout item have
    // to be deleted here. On the first call the layout is empty and there is nothing to take.
    if (QLayoutItem *old = m_badgeHolder->layout()->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    auto *badge = new ui::Badge(rawValue(shown->status), Yard::statusTint(shown->status), m_badgeHolder);
    badge->setSymbol(Yard::statusIcon(shown->status), 12);
    badge->setTextStyle(Text::subheadline.semibold());
    badge->setObjectName(u"yardStatusBadge"_s);
    m_badgeHolder->layout()->addWidget(badge);
    // Updates the tab in place, so a change in the store does not rebuild it. It is null when no
    // period was found as the tab was chosen.
    if (m_tabView)
        m_tabView->setPeriod(*shown);
}

// Returns the sheet, or null when the period is gone or the member may not edit.
QWidget *YardPeriodDetailView::openEditSheet()
{
    const YardPeriod *shown = period();
    if (!shown || !m_vm.canEdit(AppTabPermissionKey::yardRefit))
        return nullptr;
    const QUuid id = m_id;
    YardPeriodStore *store = &m_store;
    // The sheet edits a copy: only the fields changed in it go onto the period as stored at save
    // time (its work orders, punch list and log as they are then), and a period deleted meanwhile
    // stays deleted.
    const YardPeriod opened = *shown;
    auto *sheet = new EditYardPeriodSheet(
        opened, m_vm.canDelete(AppTabPermissionKey::yardRefit),
        [this, opened](const YardPeriod &saved) {
            // Three versions meet here: the period as stored now, as the sheet opened it and as
            // the sheet returns it. If the sheet changed the name while a work order was added
            // elsewhere, the stored period keeps that order and gets the new name.
            if (const YardPeriod *stored = period())
                save(RecordEdits::applied(*stored, opened, saved));
        },
        [store, id] { store->deletePeriod(id); }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    SheetRights::follow(sheet->confirmButton(), m_vm, AppTabPermissionKey::yardRefit, true);
    // `open` returns at once, so the outcome arrives through the callbacks above.
    sheet->open();
    return sheet;
}

// --- Centre --------------------------------------------------------------------------------------

YardRefitView::YardRefitView(AppViewModel &vm, QWidget *parent) : QWidget(parent), m_vm(vm)
{
    setObjectName(u"yardRefitView"_s);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // A child of this view, so it goes with it. The detail view holds a reference to it and must
    // not outlive it.
    m_store = new YardPeriodStore(vm, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    auto *headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(20, 16, 20, 16);
    headerLine->setSpacing(12);
    headerLine->addWidget(new ui::SymbolLabel(u"wrench.and.screwdriver.fill"_s, 24, ColorRole::accent, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(plainLabel(u"Yard & Refit Center"_s, Text::screenTitle.semibold()));
    m_vesselName = plainLabel(QString(), Text::subheadline, ColorRole::secondaryText);
    titles->addWidget(m_vesselName);
    headerLine->addLayout(titles, 1);
    // The adding controls show while the member may add (refresh(), which follows the rights).
    m_new = RecordFormParts::addButton(u"New Yard Period"_s, 13, header);
    m_new->setObjectName(u"newYardPeriod"_s);
    connect(m_new, &QPushButton::clicked, this, [this] { presentNewPeriod(); });
    headerLine->addWidget(m_new);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    // The pages for loading, list and empty are permanent, while the detail page comes and goes.
    // `refresh` therefore chooses a page by its widget, not by its index.
    m_stack = new QStackedWidget(this);
    m_loading = loadingPage(u"Loading yard periods…"_s, m_stack);
    m_stack->addWidget(m_loading);

    // The cards: a list view over the periods, painted by the card delegate; 24 and 20 points
    // around the list and 12 between cards (6 on each side of a card).
    auto *listPage = new QWidget(m_stack);
    auto *listColumn = new QVBoxLayout(listPage);
    // Together with the list's spacing of 6 these make up the outer distances: 18 + 6 = 24 at the
    // sides and 14 + 6 = 20 above and below.
    listColumn->setContentsMargins(18, 14, 18, 14);
    m_periodModel = new YardPeriodListModel(this);
    m_periodList = new QListView(listPage);
    m_periodList->setObjectName(u"yardPeriodList"_s);
    m_periodList->setModel(m_periodModel);
    // `setItemDelegate` does not take ownership; the delegate is deleted because the list is its
    // parent.
    m_periodList->setItemDelegate(new YardPeriodCardDelegate(m_periodList));
    m_periodList->setSpacing(6);
    // Lets the view measure one item for all of them, which holds as long as the delegate's size
    // does not depend on the row.
    m_periodList->setUniformItemSizes(true);
    // The cards take their width from the viewport, so a resize has to lay them out again.
    m_periodList->setResizeMode(QListView::Adjust);
    m_periodList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_periodList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_periodList->setSelectionMode(QAbstractItemView::NoSelection);
    m_periodList->setFrameShape(QFrame::NoFrame);
    m_periodList->setMouseTracking(true);
    m_periodList->viewport()->setCursor(Qt::PointingHandCursor);
    m_periodList->viewport()->setBackgroundRole(QPalette::Base);
    // Passes the id on, not the row, because rows shift as periods come and go.
    connect(m_periodList, &QListView::clicked, this,
        [this](const QModelIndex &index) { openPeriod(index.data(YardPeriodListModel::IdRole).toUuid()); });
    listColumn->addWidget(m_periodList);
    m_stack->addWidget(listPage);

    m_empty = new ui::EmptyState(u"wrench.and.screwdriver"_s, u"No yard periods yet"_s,
        u"Create a yard period to track work orders, punch lists,\nbudget and daily logs for a haul-out or refit."_s,
        m_stack);
    m_empty->setSymbolStyle(48, ColorRole::secondaryText);
    m_empty->setTitleStyle(Text::title2.semibold());
    m_empty->setMessageStyle(Text::subheadline, ColorRole::secondaryText);
    m_createFirst = new ui::PillButton(u"Create First Yard Period"_s, ColorRole::accent, ui::Fill::solid, m_empty);
    m_createFirst->setObjectName(u"createFirstYardPeriod"_s);
    m_createFirst->setSymbol(u"plus.circle.fill"_s, 14);
    m_createFirst->setTextStyle(Text::callout.semibold());
    connect(m_createFirst, &QPushButton::clicked, this, [this] { presentNewPeriod(); });
    m_empty->layout()->addWidget(m_createFirst);
    m_empty->layout()->setAlignment(m_createFirst, Qt::AlignHCenter);
    m_stack->addWidget(m_empty);
    column->addWidget(m_stack, 1);

    // These signals all lead to `refresh`, which reads the whole state afresh, so it does not
    // matter which comes first or whether several come for one change.
    connect(m_store, &YardPeriodStore::periodsChanged, this, [this] { refresh(); });
    connect(m_store, &YardPeriodStore::loadingChanged, this, [this] { refresh(); });
    connect(&m_vm, &AppViewModel::selectedVesselIDChanged, this, [this] { refresh(); });
    connect(&m_vm, &AppViewModel::vesselsChanged, this, [this] { refresh(); });
    connect(&m_vm, &AppViewModel::accountMembersChanged, this, [this] { refresh(); });
    refresh();
}

// The flag is set before the load starts, so being shown again, even during the load, does not
// start another from here.
void YardRefitView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loadedOnce) {
        m_loadedOnce = true;
        m_store->startLoad();
    }
}

// The id is not checked here; `refresh` shows the detail view only if the store has that period.
void YardRefitView::openPeriod(const QUuid &id)
{
    m_selected = id;
    refresh();
}

void YardRefitView::closePeriod()
{
    m_selected.reset();
    refresh();
}

// Returns the sheet, or null for a member who may not add. `addNewPeriod` checks the right again,
// since it can change while the sheet is up.
QWidget *YardRefitView::presentNewPeriod()
{
    if (!m_vm.canAdd(AppTabPermissionKey::yardRefit))
        return nullptr;
    const QUuid vessel = m_vm.selectedVesselID().value_or(QUuid::createUuid());
    auto *sheet = new NewYardPeriodSheet(vessel, [this](const YardPeriod &period) { addNewPeriod(period); }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    SheetRights::follow(sheet->confirmButton(), m_vm, AppTabPermissionKey::yardRefit, false);
    sheet->open();
    return sheet;
}

void YardRefitView::addNewPeriod(const YardPeriod &period)
{
    if (!m_vm.canAdd(AppTabPermissionKey::yardRefit)) {
        RightsAlert::show(this, u"add yard periods"_s);
        return;
    }
    m_store->savePeriod(period);
    // Opens the new period only if the store really has it; otherwise the selection stays as it
    // was.
    if (m_store->find(period.id))
        m_selected = period.id;
    // Needed even if saving has already caused a refresh: that one ran before `m_selected` was set
    // and could not show the new period.
    refresh();
}

// Brings the screen in line with the store, the rights and the selection. The steps are ordered:
// controls and list first, then an outdated detail view is dropped, then one page is chosen:
// loading, detail, empty or list.
void YardRefitView::refresh()
{
    const bool mayAdd = m_vm.canAdd(AppTabPermissionKey::yardRefit);
    m_new->setVisible(mayAdd);
    m_createFirst->setVisible(mayAdd);
    // The hint asks for what only a member who may add can do.
    m_empty->messageLabel()->setVisible(mayAdd);
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    m_vesselName->setText(vessel ? vessel->name : QString());

    const QList<YardPeriod> &periods = m_store->periods();
    // Done whichever page is shown, so the list is current when the member returns to it.
    m_periodModel->setRecords(periods);
    // A selected period missing from the store falls back to the other pages, but `m_selected`
    // stays set, so the detail view returns if the period does.
    const bool showDetail = m_selected && m_store->find(*m_selected);
    // A detail view is tied to one id, so another selection needs a new one. `*m_selected` is read
    // only when `showDetail` holds, which means a selection exists.
    if (m_detail && (!showDetail || m_detail->periodID() != *m_selected)) {
        m_stack->removeWidget(m_detail);
        m_detail->hide();
        // The back button's click leads here while the detail view is still sending its signal, so
        // deleting it on the spot would destroy the sender in mid-call.
        m_detail->deleteLater();
        m_detail = nullptr;
    }
    // The loading page appears only while there is nothing to show; a reload with periods at hand
    // leaves them on screen.
    if (m_store->isLoading() && periods.isEmpty()) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (showDetail) {
        // A new detail view fills itself in its constructor, so only an existing one needs
        // `refresh`, which also keeps its active tab.
        if (!m_detail) {
            m_detail = new YardPeriodDetailView(m_vm, *m_store, *m_selected, m_stack);
            connect(m_detail, &YardPeriodDetailView::backRequested, this, [this] { closePeriod(); });
            m_stack->addWidget(m_detail);
        } else {
            m_detail->refresh();
        }
        m_stack->setCurrentWidget(m_detail);
        return;
    }
    if (periods.isEmpty()) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    // The stack holds the page around the list, not the list itself, hence the parent.
    m_stack->setCurrentWidget(m_periodList->parentWidget());
}
