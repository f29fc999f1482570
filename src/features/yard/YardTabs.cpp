/*
 * Builds the tabs of a yard period: a summary, work orders, a punch list, a daily log and a
 * budget. YardTab holds its own copy of the period, and the tabs draw from that copy in refresh(),
 * which runs at the end of a tab's constructor, on a new period and when account members change.
 * An edit copies the period, changes the copy and passes it to update(), which stores it, redraws
 * and then tells the owner through the callback. The summary and budget tabs have no callback and
 * build their columns anew, while the other three keep their widgets and feed new records to list
 * models. Rights are read from the view model in refresh(), so buttons and row actions follow
 * them.
 */
#include "features/yard/YardTabs.h"

#include "app/ui/Badge.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/SheetRights.h"
#include "features/yard/WorkOrderRows.h"
#include "features/yard/YardLabel.h"
#include "features/yard/YardReports.h"
#include "features/yard/YardRowDelegates.h"
#include "features/yard/YardSheets.h"
#include "features/yard/YardSupport.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "model/YardPeriodOrdering.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;
using Yard::plainLabel;

namespace {

// Shared by the summary's figure cards and the budget cards, so both keep the same faint look: one
// tint at 6% for the fill and 15% for the outline. The card has no parent until a layout adopts
// it.
ui::Card *tintedCard(ui::Tint tint)
{
    auto *card = new ui::Card;
    card->setFill(ui::Ink(tint).withAlpha(0.06));
    card->setOutline(ui::Ink(tint).withAlpha(0.15), 0.5);
    card->setRadius(10);
    return card;
}

// A figure card: symbol, value, title over subtitle.
QWidget *statCard(const QString &symbol, const QString &value, const QString &title, const QString &subtitle, ui::Tint tint)
{
    ui::Card *card = tintedCard(tint);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    column->addWidget(new ui::SymbolLabel(symbol, 16, tint, card));
    column->addWidget(plainLabel(value, Text::count, tint));
    // Title and subtitle sit in a column of their own so they stay 1 pixel apart while the rest of
    // the card keeps 8.
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(plainLabel(title, Text::subheadline.medium()));
    titles->addWidget(plainLabel(subtitle, Text::caption, ColorRole::secondaryText));
    column->addLayout(titles);
    return card;
}

// Builds the panel shown in place of an empty list. The message label gets a fixed object name
// because showEmptyHint() finds it by that name later; rename one and the other must follow. An
// empty message is allowed and leaves just symbol and title, and extra is an optional widget, such
// as a button, placed under the text.
QWidget *emptyPanel(const QString &symbol, const QString &title, const QString &message, QWidget *extra = nullptr)
{
    auto *panel = new ui::Card;
    panel->setFill(ui::Ink(ColorRole::secondaryText).withAlpha(0.05));
    panel->setOutline(std::nullopt);
    panel->setRadius(10);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(10);
    column->addWidget(new ui::SymbolLabel(symbol, 36, ColorRole::secondaryText, panel), 0, Qt::AlignHCenter);
    column->addWidget(plainLabel(title, Text::callout.medium(), ColorRole::secondaryText), 0, Qt::AlignHCenter);
    auto *text = plainLabel(message, Text::footnote, ColorRole::secondaryText);
    text->setObjectName(u"emptyHint"_s);
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    text->setVisible(!message.isEmpty());
    column->addWidget(text);
    if (extra)
        column->addWidget(extra, 0, Qt::AlignHCenter);
    return panel;
}

// Switches only the message line, not the panel. A panel built with an empty message keeps its
// label hidden even when shown is true, so no blank line takes up space.
void showEmptyHint(QWidget *panel, bool shown)
{
    // The search stops at direct children. The label qualifies because the panel's own column
    // layout makes the panel its parent.
    if (auto *hint = panel->findChild<QLabel *>(u"emptyHint"_s, Qt::FindDirectChildrenOnly))
        hint->setVisible(shown && !hint->text().isEmpty());
}

// A filled button that adds a record, labelled in the medium or the regular weight.
enum class AddLabel { medium, plain };
// Gives add buttons one look; the enum picks just which helper draws the label, and size goes to
// that helper unchanged.
ui::PillButton *makeAddButton(const QString &title, AddLabel label, int size)
{
    auto *button = new ui::PillButton(title, ColorRole::accent, ui::Fill::solid);
    if (label == AddLabel::medium)
        FormControls::addButtonLabel(button, title, size);
    else
        FormControls::plainAddButtonLabel(button, title, size);
    return button;
}

// A list of rows that a delegate paints, as tall as its rows, scrolling with the tab around it.
QListView *rowList(QWidget *parent, QAbstractItemModel *model, const QString &name)
{
    auto *list = new QListView(parent);
    list->setObjectName(name);
    // A view does not take ownership of its model or its delegate, so callers create the model
    // with the tab as parent to have it freed with the tab.
    list->setModel(model);
    list->setResizeMode(QListView::Adjust);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setFrameShape(QFrame::NoFrame);
    // With both scroll bars off, rows beyond the list's height could not be reached. Callers
    // therefore pair the list with a ListHeightFitter; a new list made here needs one too.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->viewport()->setAutoFillBackground(false);
    // Without tracking, mouse moves reach the list only while a button is held down.
    list->setMouseTracking(true);
    return list;
}

} // namespace

// --- YardTab ---------------------------------------------------------------------------------------

YardTab::YardTab(AppViewModel &vm, const YardPeriod &period, OnUpdate onUpdate, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_period(period), m_onUpdate(std::move(onUpdate))
{
    // What a tab offers follows the member's rights as they change.
    connect(&vm, &AppViewModel::accountMembersChanged, this, [this] { refresh(); });
}

// Entry point for a period that comes from outside. It does not call the callback, so the owner is
// not told about its own change. An equal period returns early, which also ends the round trip
// when the owner hands back what update() has just sent.
void YardTab::setPeriod(const YardPeriod &period)
{
    if (period == m_period)
        return;
    m_period = period;
    refresh();
}

// Entry point for a change made in the tab itself. The copy is stored and drawn before the
// callback runs, so an owner that answers with setPeriod() and the same value finds nothing to
// redo. Tabs built with an empty callback skip the last step.
void YardTab::update(const YardPeriod &period)
{
    m_period = period;
    refresh();
    if (m_onUpdate)
        m_onUpdate(period);
}

// Takes items out of a column so that refresh() can fill it again. takeAt() hands each item over
// to the caller, which is why the loop must delete it, and taking index 0 until null comes back
// avoids counting in a shrinking layout.
void YardTab::clear(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide(); // gone from the screen now, even before the deferred delete
            // Deferred because a refresh may start from a signal of a widget in this very column;
            // deleting that widget at once would pull it away under its own handler.
            widget->deleteLater();
        }
        if (QLayout *inner = item->layout()) {
            // A nested column, such as the budget's trade rows, goes through this function again.
            // The cast gives null for a horizontal row, which the inner loop handles.
            auto *box = qobject_cast<QVBoxLayout *>(inner);
            if (box)
                clear(box);
            else
                while (QLayoutItem *child = inner->takeAt(0)) {
                    if (child->widget()) {
                        child->widget()->hide();
                        child->widget()->deleteLater();
                    }
                    delete child;
                }
        }
        // For a nested layout the item is the layout object itself, so this delete must come after
        // its contents were taken out.
        delete item;
    }
}

// --- Overview ------------------------------------------------------------------------------------

YardOverviewTab::YardOverviewTab(AppViewModel &vm, const YardPeriod &period, QWidget *parent)
    : YardTab(vm, period, {}, parent)
{
    setObjectName(u"yardOverviewTab"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(20);
    refresh();
}

// Lays out figure cards, a divider, then the period's details with the notes beside them. Nothing
// is kept in members except the column, so new content belongs here and not in the constructor.
void YardOverviewTab::refresh()
{
    clear(m_column);
    const YardPeriod &p = m_period;
    auto *cards = new QHBoxLayout;
    cards->setSpacing(12);
    for (const Yard::StatCard &card : Yard::overviewCards(p))
        cards->addWidget(statCard(card.symbol, card.value, card.title, card.subtitle, card.tint), 1);
    m_column->addLayout(cards);
    m_column->addWidget(new ui::Divider);

    auto *details = new QHBoxLayout;
    details->setSpacing(24);
    auto *info = new QVBoxLayout;
    info->setSpacing(8);
    // Adds one caption and value line to the info column. The fixed caption width makes the values
    // line up under each other, and an empty value shows a dash so the line does not look
    // unfilled. It captures locals by reference, so it must not outlive this call.
    const auto infoRow = [&](const QString &label, const QString &value) {
        auto *line = new QHBoxLayout;
        auto *caption = plainLabel(label, Text::subheadline, ColorRole::secondaryText);
        caption->setFixedWidth(100);
        line->addWidget(caption);
        auto *shown = plainLabel(value.isEmpty() ? u"—"_s : value, Text::body);
        shown->setWordWrap(true);
        line->addWidget(shown, 1);
        info->addLayout(line);
    };
    infoRow(u"Yard"_s, p.yardName);
    infoRow(u"Location"_s, p.location);
    infoRow(u"Start Date"_s, Formatting::mediumDate(p.startDate));
    infoRow(u"End Date"_s, Formatting::mediumDate(p.endDate));
    infoRow(u"Currency"_s, p.currency);
    info->addStretch(1);
    details->addLayout(info, 1);
    // Info and notes have the same stretch and share the width in halves. Without notes the second
    // column is not created, and the info takes the full width.
    if (!p.notes.isEmpty()) {
        auto *notes = new QVBoxLayout;
        notes->setSpacing(6);
        notes->addWidget(plainLabel(u"Notes"_s, Text::subheadline.medium(), ColorRole::secondaryText));
        auto *block = new ui::Card;
        block->setFill(ui::Ink(ColorRole::secondaryText).withAlpha(0.06));
        block->setOutline(std::nullopt);
        block->setRadius(8);
        auto *blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(12, 12, 12, 12);
        auto *text = plainLabel(p.notes, Text::body);
        text->setWordWrap(true);
        blockColumn->addWidget(text);
        notes->addWidget(block);
        // Keeps the notes block at the top when the info column beside it is taller.
        notes->addStretch(1);
        details->addLayout(notes, 1);
    }
    m_column->addLayout(details);
    m_column->addStretch(1);
}

// --- Work orders ---------------------------------------------------------------------------------

YardWorkOrdersTab::YardWorkOrdersTab(AppViewModel &vm, const YardPeriod &period, OnUpdate onUpdate, QWidget *parent)
    : YardTab(vm, period, std::move(onUpdate), parent)
{
    // Creates the widgets once; refresh() later changes just their text, visibility and records.
    // It has to come last here, because it uses the count label, the add button, the empty panel,
    // the delegate and the model.
    setObjectName(u"yardWorkOrdersTab"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *bar = new QHBoxLayout;
    bar->setSpacing(8);

    m_tradeMenu = new ui::PillButton(u"All Trades"_s, ColorRole::text, ui::Fill::tinted, this);
    m_tradeMenu->setSymbol(u"line.3.horizontal.decrease.circle"_s);
    // The button does not take ownership of a menu set on it, so the menu is given the button as
    // parent.
    auto *trades = new QMenu(m_tradeMenu);
    trades->addAction(u"All Trades"_s, this, [this] { setTradeFilter(std::nullopt); });
    trades->addSeparator();
    // The entries come from the enum's cases, so a new trade turns up in the menu without a change
    // here. Each action holds its own copy of the trade; a captured reference would point at a
    // loop variable that is gone.
    for (WorkOrderTrade trade : allCases<WorkOrderTrade>())
        trades->addAction(rawValue(trade), this, [this, trade] { setTradeFilter(trade); });
    m_tradeMenu->setMenu(trades);
    bar->addWidget(m_tradeMenu);

    m_statusMenu = new ui::PillButton(u"All Statuses"_s, ColorRole::text, ui::Fill::tinted, this);
    auto *statuses = new QMenu(m_statusMenu);
    statuses->addAction(u"All Statuses"_s, this, [this] { setStatusFilter(std::nullopt); });
    statuses->addSeparator();
    for (WorkOrderStatus status : allCases<WorkOrderStatus>())
        statuses->addAction(rawValue(status), this, [this, status] { setStatusFilter(status); });
    m_statusMenu->setMenu(statuses);
    bar->addWidget(m_statusMenu);
    bar->addStretch(1);
    m_count = new ui::Label(QString(), Text::subheadline, ColorRole::secondaryText, this);
    bar->addWidget(m_count);
    m_add = makeAddButton(u"Add Work Order"_s, AddLabel::plain, 12);
    m_add->setObjectName(u"addWorkOrder"_s);
    connect(m_add, &QPushButton::clicked, this, [this] { openSheet(std::nullopt); });
    bar->addWidget(m_add);
    column->addLayout(bar);
    m_empty = emptyPanel(u"list.bullet.clipboard"_s, u"No work orders yet"_s,
        u"Add work orders to track jobs, contractors and costs."_s);
    m_empty->setParent(this);
    column->addWidget(m_empty);
    m_model = new YardRecordListModel<WorkOrder>(this);
    m_list = rowList(this, m_model, u"workOrderList"_s);
    // Rows are painted, not built from widgets, so clicks in them come back through these two
    // callbacks with the order's id. The id is looked up again in the current period when it
    // arrives.
    m_delegate = new WorkOrderRowDelegate(
        m_list, [this](const QUuid &id, WorkOrderStatus status) { updateStatus(id, status); },
        [this](const QUuid &id) { openSheet(id); });
    m_list->setItemDelegate(m_delegate);
    // The view then measures one row and uses that size for the rest. Rows whose height depends on
    // their content would be cut off or spaced wrongly.
    m_list->setUniformItemSizes(true);
    new ListHeightFitter(m_list);
    column->addWidget(m_list);
    column->addStretch(1);
    refresh();
}

// A null trade means no filter. The button takes the choice as its text, and refresh() applies it
// together with the status filter, which stays as it was.
void YardWorkOrdersTab::setTradeFilter(std::optional<WorkOrderTrade> trade)
{
    m_trade = trade;
    m_tradeMenu->setText(trade ? rawValue(*trade) : u"All Trades"_s);
    refresh();
}

void YardWorkOrdersTab::setStatusFilter(std::optional<WorkOrderStatus> status)
{
    m_status = status;
    m_statusMenu->setText(status ? rawValue(*status) : u"All Statuses"_s);
    refresh();
}

// Applies both filters to the stored orders. The result is for display only; edits go by id to the
// full list, so hidden orders are never lost on save.
QList<WorkOrder> YardWorkOrdersTab::shownOrders() const
{
    return Yard::filteredWorkOrders(m_period.workOrders, m_trade, m_status);
}

void YardWorkOrdersTab::refresh()
{
    const QList<WorkOrder> orders = shownOrders();
    // Counts the orders left after filtering: with 8 orders of which 3 pass both filters, the
    // label counts 3.
    m_count->setText(LocaleFormat::counted(orders.size(), u"order"));
    m_empty->setVisible(orders.isEmpty());
    const bool mayAdd = m_vm.canAdd(AppTabPermissionKey::yardRefit);
    m_add->setVisible(mayAdd);
    // The hint asks for what only a member who may add can do.
    showEmptyHint(m_empty, mayAdd);
    // Touches the delegate only when the right has changed. New rights alone do not alter the
    // records, so the view is asked to repaint here.
    if (const bool canEdit = m_vm.canEdit(AppTabPermissionKey::yardRefit); canEdit != m_delegate->canEdit()) {
        m_delegate->setCanEdit(canEdit);
        m_list->viewport()->update();
    }
    m_model->setRecords(orders);
}

// Opens the sheet for a new order when id is null, otherwise for the order with that id. It
// returns null, with nothing opened, when a new order is asked for without the right to add, or
// when the id is no longer in the period.
QWidget *YardWorkOrdersTab::openSheet(std::optional<QUuid> id)
{
    if (!id && !m_vm.canAdd(AppTabPermissionKey::yardRefit))
        return nullptr;
    std::optional<WorkOrder> order;
    if (id) {
        for (const WorkOrder &candidate : std::as_const(m_period.workOrders)) {
            if (candidate.id == *id)
                order = candidate;
        }
        if (!order)
            return nullptr;
    }
    // A member who may not edit the order reads it.
    const auto access = order && !m_vm.canEdit(AppTabPermissionKey::yardRefit) ? WorkOrderEditSheet::Access::readOnly
                                                                               : WorkOrderEditSheet::Access::edit;
    // The callback holds a copy of the order as it was opened. open() returns at once, so the
    // period may change while the sheet is up, and saveWorkOrder() needs that earlier state to
    // combine the two.
    auto *sheet = new WorkOrderEditSheet(
        m_vm, order, m_period, [this, order](const WorkOrder &saved) { saveWorkOrder(saved, order); }, this, access);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The last argument tells an existing order from a new one, so the confirm button can follow
    // the right that fits.
    SheetRights::follow(sheet->confirmButton(), m_vm, AppTabPermissionKey::yardRefit, order.has_value());
    sheet->open();
    return sheet;
}

// Writes a saved sheet back into the period, with opened being the order as the sheet first showed
// it, or null for a new one. An opened order that has since been removed stays removed: the save
// is dropped and no update is sent. Otherwise the stored, opened and saved versions are combined,
// so the stored one is not simply overwritten. A new order is appended, or replaces one that
// already has its id, so saving the same new order twice leaves one entry.
void YardWorkOrdersTab::saveWorkOrder(const WorkOrder &order, const std::optional<WorkOrder> &opened)
{
    YardPeriod period = m_period;
    auto it = std::find_if(period.workOrders.begin(), period.workOrders.end(),
        [&](const WorkOrder &candidate) { return candidate.id == order.id; });
    if (opened) {
        if (it == period.workOrders.end())
            return;
        *it = RecordEdits::applied(*it, *opened, order);
    } else if (it != period.workOrders.end()) {
        *it = order;
    } else {
        period.workOrders.append(order);
    }
    update(period);
}

// Changes the status from the row itself, without a sheet. An unknown id ends the loop with no
// update, so neither a redraw nor a callback happens.
void YardWorkOrdersTab::updateStatus(const QUuid &id, WorkOrderStatus status)
{
    YardPeriod period = m_period;
    for (WorkOrder &order : period.workOrders) {
        if (order.id == id) {
            order.status = status;
            update(period);
            return;
        }
    }
}

// --- Punch list ----------------------------------------------------------------------------------

YardPunchListTab::YardPunchListTab(AppViewModel &vm, const YardPeriod &period, OnUpdate onUpdate, QWidget *parent)
    : YardTab(vm, period, std::move(onUpdate), parent)
{
    // Sets up two painted lists, open above resolved, that share one action handler. The resolved
    // list sits under a toggle and starts out as m_showResolved says.
    setObjectName(u"yardPunchListTab"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *bar = new QHBoxLayout;
    m_header = new ui::Label(QString(), Text::subheadline, ColorRole::secondaryText, this);
    bar->addWidget(m_header);
    bar->addStretch(1);
    auto *report = new ui::PillButton(u"Report"_s, ColorRole::text, ui::Fill::bordered, this);
    report->setSymbol(u"doc.text.magnifyingglass"_s);
    report->setObjectName(u"punchListReport"_s);
    connect(report, &QPushButton::clicked, this, [this] { openReport(); });
    bar->addWidget(report);
    m_add = makeAddButton(u"Add Item"_s, AddLabel::medium, 12);
    m_add->setObjectName(u"addPunchItem"_s);
    connect(m_add, &QPushButton::clicked, this, [this] { openSheet(std::nullopt); });
    bar->addWidget(m_add);
    column->addLayout(bar);

    // A second way to add, placed inside the empty panel. It is kept as a member because refresh()
    // hides it together with the add button in the bar when the member may not add.
    m_addFirst = makeAddButton(u"Add First Item"_s, AddLabel::plain, 13);
    connect(m_addFirst, &QPushButton::clicked, this, [this] { openSheet(std::nullopt); });
    m_empty = emptyPanel(u"checkmark.square"_s, u"Punch list is clear"_s,
        u"Click Add Item to log issues found during the yard period."_s, m_addFirst);
    m_empty->setParent(this);
    column->addWidget(m_empty);

    // One handler serves both lists, since an id is enough to find the item whichever list it was
    // clicked in.
    const auto onAction = [this](const QUuid &id, PunchItemRowDelegate::Action action) {
        switch (action) {
        case PunchItemRowDelegate::Action::toggleResolved:
            for (const PunchListItem &item : std::as_const(m_period.punchList)) {
                if (item.id == id) {
                    // The new state is the opposite of what the period holds now, not of what the
                    // row was painted with.
                    setResolved(id, !item.isResolved);
                    // setResolved() replaces m_period, and with it the list this loop walks over,
                    // so the loop must end right here.
                    return;
                }
            }
            return;
        case PunchItemRowDelegate::Action::edit:
            openSheet(id);
            return;
        case PunchItemRowDelegate::Action::remove:
            deleteItem(id);
            return;
        }
    };
    auto *lists = new QVBoxLayout;
    lists->setSpacing(6);
    m_openLabel = plainLabel(QString(), Text::subheadline.semibold(), ColorRole::secondaryText);
    lists->addWidget(m_openLabel);
    m_openModel = new YardRecordListModel<PunchListItem>(this);
    m_openList = rowList(this, m_openModel, u"openPunchItems"_s);
    m_openDelegate = new PunchItemRowDelegate(m_openList, onAction);
    m_openList->setItemDelegate(m_openDelegate);
    new ListHeightFitter(m_openList);
    lists->addWidget(m_openList);
    m_resolvedToggle = new ui::PillButton(QString(), ui::Tint::green, ui::Fill::plain, this);
    m_resolvedToggle->setObjectName(u"resolvedToggle"_s);
    connect(m_resolvedToggle, &QPushButton::clicked, this, [this] {
        // The flag lives only in this tab and is not part of the period, so flipping it calls
        // refresh() and not update().
        m_showResolved = !m_showResolved;
        refresh();
    });
    lists->addWidget(m_resolvedToggle, 0, Qt::AlignLeft);
    m_resolvedModel = new YardRecordListModel<PunchListItem>(this);
    m_resolvedList = rowList(this, m_resolvedModel, u"resolvedPunchItems"_s);
    m_resolvedDelegate = new PunchItemRowDelegate(m_resolvedList, onAction);
    m_resolvedList->setItemDelegate(m_resolvedDelegate);
    new ListHeightFitter(m_resolvedList);
    lists->addWidget(m_resolvedList);
    column->addLayout(lists);
    column->addStretch(1);
    refresh();
}

// The report gets the period as it is at the click and has no callback, so nothing flows back from
// it to this tab.
QDialog *YardPunchListTab::openReport()
{
    auto *sheet = new PunchListReportSheet(m_period, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

QStringList YardPunchListTab::crewNames() const
{
    // The active crew; with nobody active, everybody, so an assignee can still be picked. Names
    // are offered as "first last", untrimmed, so a stored assignee reads back as it was chosen.
    const QList<CrewMember> &crew = m_vm.crewMembers();
    QStringList names;
    for (const CrewMember &member : crew) {
        // Both parts are joined with a blank even if one is empty: first name "Ana" with no last
        // name gives "Ana " with the blank at the end.
        if (member.isActive)
            names.append(member.firstName + u' ' + member.lastName);
    }
    if (names.isEmpty()) {
        for (const CrewMember &member : crew)
            names.append(member.firstName + u' ' + member.lastName);
    }
    return names;
}

// Splits the punch list by state and updates labels, rights and both models. With 5 items of which
// 2 are resolved, the header counts 5 items and 3 open, and the toggle counts 2.
void YardPunchListTab::refresh()
{
    const QList<PunchListItem> open = Yard::punchItems(m_period.punchList, false);
    const QList<PunchListItem> resolved = Yard::punchItems(m_period.punchList, true);
    m_header->setText(LocaleFormat::counted(m_period.punchList.size(), u"item") + u" · "_s
        + LocaleFormat::count(open.size()) + u" open"_s);
    // Depends on the whole list, not on the open items. When each item is resolved the panel stays
    // hidden and the toggle is still there to reach them.
    m_empty->setVisible(m_period.punchList.isEmpty());
    const bool mayAdd = m_vm.canAdd(AppTabPermissionKey::yardRefit);
    m_add->setVisible(mayAdd);
    m_addFirst->setVisible(mayAdd);
    showEmptyHint(m_empty, mayAdd);
    m_openLabel->setText(u"%1 Open"_s.arg(LocaleFormat::count(open.size())));
    m_openLabel->setVisible(!open.isEmpty());
    m_resolvedToggle->setText(u"%1 Resolved"_s.arg(LocaleFormat::count(resolved.size())));
    m_resolvedToggle->setSymbol(m_showResolved ? u"chevron.down"_s : u"chevron.right"_s);
    m_resolvedToggle->setVisible(!resolved.isEmpty());
    const bool canEdit = m_vm.canEdit(AppTabPermissionKey::yardRefit);
    const bool canDelete = m_vm.canDelete(AppTabPermissionKey::yardRefit);
    // Both delegates get the same rights, and a layout pass is run only for a list whose rights
    // really changed.
    for (const auto &[list, delegate] : {std::pair {m_openList, m_openDelegate}, std::pair {m_resolvedList, m_resolvedDelegate}}) {
        if (delegate->canEdit() != canEdit || delegate->canDelete() != canDelete) {
            delegate->setRights(canEdit, canDelete);
            list->doItemsLayout(); // the buttons take width from the texts
        }
    }
    m_openModel->setRecords(open);
    // A collapsed section gets an empty list rather than being hidden, while the toggle above
    // keeps the true count.
    m_resolvedModel->setRecords(m_showResolved ? resolved : QList<PunchListItem>());
}

// Opens the sheet on a copy of the item. An id that is not in the period gives null and opens
// nothing.
QWidget *YardPunchListTab::openSheet(std::optional<QUuid> id)
{
    PunchListItem item;
    std::optional<PunchListItem> opened;
    if (id) {
        const auto it = std::find_if(m_period.punchList.cbegin(), m_period.punchList.cend(),
            [&](const PunchListItem &candidate) { return candidate.id == *id; });
        if (it == m_period.punchList.cend())
            return nullptr;
        item = *it;
        opened = item;
    } else {
        // A new item must carry the ids of the vessel and the period it is created in; an existing
        // one already has them.
        item.vesselID = m_period.vesselID;
        item.yardPeriodID = m_period.id;
    }
    auto *sheet = new PunchListEditSheet(
        m_vm, item, crewNames(), !opened, [this, opened](const PunchListItem &saved) { saveItem(saved, opened); },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    SheetRights::follow(sheet->confirmButton(), m_vm, AppTabPermissionKey::yardRefit, opened.has_value());
    sheet->open();
    return sheet;
}

// Follows the same rules as saveWorkOrder(): an edit of an item that is gone is dropped, an edit
// of a stored item is combined with it, and a new item is appended unless its id is already there.
void YardPunchListTab::saveItem(const PunchListItem &item, const std::optional<PunchListItem> &opened)
{
    YardPeriod period = m_period;
    auto it = std::find_if(period.punchList.begin(), period.punchList.end(),
        [&](const PunchListItem &candidate) { return candidate.id == item.id; });
    if (opened) {
        if (it == period.punchList.end())
            return;
        *it = RecordEdits::applied(*it, *opened, item);
    } else if (it != period.punchList.end()) {
        *it = item;
    } else {
        period.punchList.append(item);
    }
    update(period);
}

// Keeps the flag and the date in step: resolving stamps the current time, and reopening clears it,
// so an open item has no resolved date left over from before.
void YardPunchListTab::setResolved(const QUuid &id, bool resolved)
{
    YardPeriod period = m_period;
    for (PunchListItem &item : period.punchList) {
        if (item.id != id)
            continue;
        item.isResolved = resolved;
        if (resolved)
            item.resolvedDate = Clock::now();
        else
            item.resolvedDate.reset();
        update(period);
        return;
    }
}

void YardPunchListTab::deleteItem(const QUuid &id)
{
    YardPeriod period = m_period;
    // removeIf() returns how many items it removed. Zero means the id was already gone, and then
    // no update is sent.
    if (period.punchList.removeIf([&](const PunchListItem &item) { return item.id == id; }) > 0)
        update(period);
}

// --- Daily log -----------------------------------------------------------------------------------

YardLogTab::YardLogTab(AppViewModel &vm, const YardPeriod &period, OnUpdate onUpdate, QWidget *parent)
    : YardTab(vm, period, std::move(onUpdate), parent)
{
    setObjectName(u"yardLogTab"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // The entry bar shows while the member may add (refresh()).
    {
        auto *bar = new ui::Card(this);
        bar->setRadius(10);
        auto *line = new QHBoxLayout(bar);
        line->setContentsMargins(10, 8, 10, 8);
        m_category = new QComboBox(bar);
        // The enum value is stored as the item's data, and addEntry() reads it back from there.
        // The order of the entries in the box can change without changing what is saved.
        for (YardLogCategory category : allCases<YardLogCategory>())
            m_category->addItem(ui::symbolIcon(Yard::logCategoryIcon(category), Yard::logCategoryTint(category)),
                rawValue(category), int(category));
        line->addWidget(m_category);
        m_title = new QLineEdit(bar);
        m_title->setObjectName(u"yardLogTitle"_s);
        m_title->setPlaceholderText(u"Entry title or short summary…"_s);
        line->addWidget(m_title, 1);
        m_author = new QLineEdit(bar);
        m_author->setPlaceholderText(u"Author"_s);
        m_author->setFixedWidth(120);
        line->addWidget(m_author);
        m_send = new ui::SymbolButton(u"arrow.up.circle.fill"_s, 22, ColorRole::accent, bar);
        m_send->setObjectName(u"yardLogAdd"_s);
        m_send->setToolTip(u"Add log entry"_s);
        connect(m_send, &QToolButton::clicked, this, [this] { addEntry(); });
        // Enter calls addEntry() directly and does not pass through the button, so a disabled
        // arrow does not stop it; the checks in addEntry() do.
        connect(m_title, &QLineEdit::returnPressed, this, [this] { addEntry(); });
        // The arrow waits for a title; a title of blanks lights it, and adding then does nothing.
        const auto sync = [this] {
            const bool typed = !m_title->text().isEmpty();
            m_send->setEnabled(typed);
            m_send->setInk(typed ? ui::Ink(ColorRole::accent) : ui::Ink(ColorRole::secondaryText));
        };
        connect(m_title, &QLineEdit::textChanged, this, sync);
        // Run once by hand, because textChanged does not fire for a field that starts out empty
        // and the arrow would begin enabled.
        sync();
        line->addWidget(m_send);
        column->addWidget(bar);
        m_entryBar = bar;
    }
    // This panel has no message, so there is no hint for refresh() to switch with the member's
    // rights.
    m_empty = emptyPanel(u"book.pages"_s, u"No log entries yet"_s, QString());
    m_empty->setParent(this);
    column->addWidget(m_empty);
    m_model = new YardRecordListModel<YardLogEntry>(this);
    m_list = rowList(this, m_model, u"yardLogEntries"_s);
    m_delegate = new LogEntryRowDelegate(m_list, [this](const QUuid &id) { deleteEntry(id); });
    m_list->setItemDelegate(m_delegate);
    new ListHeightFitter(m_list);
    column->addWidget(m_list);
    column->addStretch(1);
    refresh();
}

// Turns the entry bar into a log entry stamped with the current time. The title and the right to
// add are checked here because both the arrow and Enter lead to this method.
void YardLogTab::addEntry()
{
    if (!m_title || !isValidYardTitle(m_title->text()) || !m_vm.canAdd(AppTabPermissionKey::yardRefit))
        return;
    YardLogEntry entry;
    entry.vesselID = m_period.vesselID;
    entry.yardPeriodID = m_period.id;
    entry.timestamp = Clock::now();
    entry.title = m_title->text();
    entry.author = m_author->text();
    entry.category = static_cast<YardLogCategory>(m_category->currentData().toInt());
    YardPeriod period = m_period;
    period.logEntries.append(entry);
    // Comes after the title was copied into the entry. Clearing fires textChanged, which dims the
    // arrow again. Author and category stay as they are for the next entry.
    m_title->clear();
    update(period);
}

void YardLogTab::deleteEntry(const QUuid &id)
{
    YardPeriod period = m_period;
    if (period.logEntries.removeIf([&](const YardLogEntry &entry) { return entry.id == id; }) > 0)
        update(period);
}

void YardLogTab::refresh()
{
    QList<YardLogEntry> entries = m_period.logEntries;
    // Puts the newest entry first, in a local copy. The period keeps its entries in the order they
    // were added.
    sortYardLogEntriesByTimestamp(entries, [](const QDateTime &a, const QDateTime &b) { return a > b; });
    m_empty->setVisible(entries.isEmpty());
    m_entryBar->setVisible(m_vm.canAdd(AppTabPermissionKey::yardRefit));
    if (const bool canDelete = m_vm.canDelete(AppTabPermissionKey::yardRefit); canDelete != m_delegate->canDelete()) {
        m_delegate->setCanDelete(canDelete);
        m_list->doItemsLayout();
    }
    m_model->setRecords(entries);
}

// --- Budget --------------------------------------------------------------------------------------

YardBudgetTab::YardBudgetTab(AppViewModel &vm, const YardPeriod &period, QWidget *parent)
    : YardTab(vm, period, {}, parent)
{
    setObjectName(u"yardBudgetTab"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    refresh();
}

// Draws the totals, then one row for each trade that budgetTradeRows() returns. Like the summary
// tab, it keeps no widgets between calls.
void YardBudgetTab::refresh()
{
    clear(m_column);
    const YardPeriod &p = m_period;
    auto *cards = new QHBoxLayout;
    cards->setSpacing(12);
    for (const Yard::BudgetCard &card : Yard::budgetCards(p)) {
        ui::Card *box = tintedCard(card.tint);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(14, 14, 14, 14);
        column->setSpacing(6);
        column->addWidget(plainLabel(card.label, Text::footnote, ColorRole::secondaryText));
        // A card without a value shows a dash in the secondary colour, so a missing figure is not
        // taken for a zero.
        auto *shown = plainLabel(card.value.value_or(u"—"_s), Text::screenTitle.bold(),
            card.value ? ui::Ink(card.tint) : ui::Ink(ColorRole::secondaryText));
        shown->setObjectName(u"budget"_s + card.label);
        shown->setWordWrap(true);
        column->addWidget(shown);
        cards->addWidget(box, 1);
    }
    m_column->addLayout(cards);
    m_column->addWidget(new ui::Divider);
    if (p.workOrders.isEmpty()) {
        m_column->addWidget(
            plainLabel(u"Add work orders to track budget by trade."_s, Text::subheadline, ColorRole::secondaryText));
        // This early way out needs its own stretch; without it the cards and the hint would spread
        // over the height of the tab.
        m_column->addStretch(1);
        return;
    }
    m_column->addWidget(plainLabel(u"By Trade"_s, Text::body.semibold()));
    auto *rows = new QVBoxLayout;
    rows->setSpacing(6);
    for (const Yard::BudgetTradeRow &trade : Yard::budgetTradeRows(p)) {
        ui::Card *row = new ui::Card;
        row->setFill(ColorRole::surface);
        row->setOutline(ui::Ink(ColorRole::secondaryText).withAlpha(0.1), 0.5);
        row->setRadius(8);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(12, 8, 12, 8);
        line->setSpacing(12);
        auto *symbol = new ui::SymbolLabel(icon(trade.trade), 13, ColorRole::accent, row);
        symbol->setFixedWidth(20);
        line->addWidget(symbol);
        line->addWidget(plainLabel(rawValue(trade.trade), Text::body));
        line->addWidget(
            plainLabel(LocaleFormat::counted(trade.orderCount, u"order"), Text::footnote, ColorRole::secondaryText));
        line->addStretch(1);
        // An empty amount adds no label at all. The stretch before it keeps whatever amounts there
        // are at the right edge.
        if (!trade.quoted.isEmpty())
            line->addWidget(plainLabel(trade.quoted, Text::subheadline, ColorRole::secondaryText));
        if (!trade.actual.isEmpty())
            line->addWidget(plainLabel(trade.actual, Text::subheadline.medium(),
                trade.overQuote ? ui::Ink(ui::Tint::red) : ui::Ink(ColorRole::text)));
        rows->addWidget(row);
    }
    m_column->addLayout(rows);
    m_column->addStretch(1);
}
