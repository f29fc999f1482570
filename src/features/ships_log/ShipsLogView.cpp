/*
 * Shows the log of the selected vessel: a header, a bar of totals, a search field, and a table
 * that gives way to an empty state when no passage is shown. Rows pass from the store's collection
 * through the columns and the filter into the table. Changes of rows, vessel, search or rights all
 * end in refreshTotals, which recomputes the bar and picks the table or the empty state. Sheets
 * and deletions work from a passage's id, looked up again in the store when it is needed.
 */
#include "features/ships_log/ShipsLogView.h"

#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/Metrics.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/SearchField.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "app/widgets/OnlySheet.h"
#include "app/widgets/RecordColumns.h"
#include "app/widgets/RowChanges.h"
#include "app/widgets/ScreenTitleRow.h"
#include "features/ships_log/AddShipsLogEntryView.h"
#include "features/ships_log/ShipsLogDetailView.h"
#include "features/ships_log/ShipsLogSearchView.h"
#include "features/ships_log/ShipsLogValues.h"
#include "model/AppTabPermissionKey.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

// The place of the notes in ShipsLogValues::cells, counted from 0. It must move when a column is
// put in before them.
constexpr int notesColumn = 10;

// Paints a cell of the log in the kit's body text: the notes in the secondary colour, the row
// under the pointer washed, the selected row in the accent's wash.
class LogCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the whole cell without calling the base class, so anything else a cell should show has
    // to be painted here. The wash goes first and the text over it, six pixels in from either
    // side.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const ui::Theme theme = ui::Theme::of(option.widget);
        painter->save();
        ui::paintRowWash(*painter, option);
        const QColor ink
            = theme.color(index.column() == notesColumn ? ColorRole::secondaryText : ColorRole::text);
        ui::paintText(*painter, QRectF(option.rect).adjusted(6, 0, -6, 0), index.data().toString(), Text::body, ink);
        painter->restore();
    }

    // The height matches the 26 given to setUpRecordTable below; the two belong together.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 26};
    }
};

struct ColumnWidth {
    int minimum;
    int ideal;
};
// Ten entries for eleven columns: the notes have none, because the last section stretches over the
// width that is left.
constexpr ColumnWidth columnWidths[] {
    {90, 105}, {100, 130}, {100, 130}, {70, 90}, {80, 95}, {70, 85}, {65, 80}, {70, 85}, {65, 80}, {90, 120}};

ui::PillButton *headerButton(const QString &symbol, const QString &text, const ui::Ink &ink, ui::Fill fill, QWidget *parent)
{
    auto *button = new ui::PillButton(text, ink, fill, parent);
    button->setSymbol(symbol, 12);
    button->setTextStyle(Text::subheadline.medium());
    button->setRadius(ui::Metrics::radiusPill);
    button->setPadding(ui::Metrics::pillPaddingX, ui::Metrics::pillPaddingY);
    return button;
}

} // namespace

// Built from the data up: the columns, then the filter that refers to them, then the widgets. The
// refresh calls stand at the end because they write to the total cells, the empty state and the
// stack.
ShipsLogView::ShipsLogView(AppViewModel &vm, QWidget *parent) : QWidget(parent), m_vm(vm)
{
    m_columns = new ShipsLogColumns(vm.collection<ShipsLogEntry>(), this);
    m_filter = new ShipsLogFilter(*m_columns, this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: symbol, title over the vessel's name, and the buttons at the trailing edge.
    const ScreenTitleRow title(this, u"book.pages.fill"_s, 18, u"Ship's Log"_s);
    m_vesselName = title.line;
    QHBoxLayout *header = title.row;
    header->setContentsMargins(20, 16, 20, 16);
    auto *search = headerButton(u"magnifyingglass"_s, u"Search"_s, ColorRole::text, ui::Fill::bordered, this);
    search->setObjectName(u"searchButton"_s);
    search->setToolTip(u"Search and export past trips"_s);
    connect(search, &QPushButton::clicked, this, [this] { present(Sheet::search); });
    header->addWidget(search);
    m_newEntry = headerButton(u"plus"_s, u"New entry"_s, ColorRole::accent, ui::Fill::solid, this);
    m_newEntry->setObjectName(u"newEntryButton"_s);
    connect(m_newEntry, &QPushButton::clicked, this, [this] { present(Sheet::addEntry); });
    header->addWidget(m_newEntry);
    column->addLayout(header);
    column->addWidget(new ui::Divider(this));

    // The totals bar: nine cells of equal width, value above label.
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(20, 10, 20, 10);
    bar->setSpacing(ui::Metrics::spaceLarge);
    // The order must be that of the values in refreshTotals, which are matched to these cells by
    // position. The texts also serve as keys for totalText and as part of the object names.
    const QStringList labels {u"Passages"_s, u"Total distance"_s, u"Total fuel"_s, u"Engine 1"_s, u"Engine 2"_s,
        u"Engine 3"_s, u"Gen 1"_s, u"Gen 2"_s, u"Hydraulic"_s};
    for (const QString &label : labels) {
        // A divider goes before each cell but the first, so nine cells get eight dividers.
        if (!m_cells.isEmpty()) {
            auto *line = new ui::Divider(this, Qt::Vertical);
            line->setFixedHeight(36);
            bar->addWidget(line);
        }
        auto *cell = new QVBoxLayout;
        cell->setSpacing(3);
        auto *value = new ui::Label(QString(), Text::callout.semibold(), ColorRole::text, this);
        value->setObjectName(u"total:"_s + label);
        cell->addWidget(value);
        cell->addWidget(new ui::Label(label, Text::caption.medium(), ColorRole::secondaryText, this));
        bar->addLayout(cell, 1);
        m_cells.append({label, value});
    }
    column->addLayout(bar);
    column->addWidget(new ui::Divider(this));

    m_search = new ui::SearchField(u"Search by port, captain or notes…"_s, this);
    m_search->setContentsMargins(12, 6, 12, 6);
    // The filter takes the text first, since the totals are then summed over the rows it shows.
    connect(m_search->field(), &QLineEdit::textChanged, this, [this](const QString &text) {
        m_filter->setSearchText(text);
        refreshTotals();
    });
    column->addWidget(m_search);
    column->addWidget(new ui::Divider(this));

    m_stack = new QStackedWidget(this);
    m_table = new QTableView(m_stack);
    m_table->setModel(m_filter);
    m_table->setItemDelegate(new LogCellDelegate(m_table));
    setUpRecordTable(m_table, 26);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The header has one minimum for all its sections, so this is the smallest minimum in the
    // table of widths above.
    m_table->horizontalHeader()->setMinimumSectionSize(65);
    for (int c = 0; c < int(std::size(columnWidths)); ++c)
        m_table->setColumnWidth(c, columnWidths[c].ideal);
    // The date column shows the locale's longest date whole.
    m_table->setColumnWidth(0, std::max(columnWidths[0].ideal, mediumDateColumnWidth(Text::body, 16)));
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point is in the viewport's coordinates, as indexAt expects, and is mapped to the screen
    // from the viewport too; mapping from the table would be off by the header's height. Below the
    // last row there is no index and no menu.
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const QModelIndex index = m_table->indexAt(at);
        if (!index.isValid())
            return;
        QMenu *menu = contextMenuFor({m_filter->entryAt(index.row()).id}, this);
        // A new menu is made for each request. Without this attribute they would pile up as
        // children of the view until it is destroyed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_table->viewport()->mapToGlobal(at));
    });
    connect(m_table, &QAbstractItemView::clicked, this,
        [this](const QModelIndex &index) { openEntry(m_filter->entryAt(index.row()).id); });
    m_stack->addWidget(m_table);
    m_empty = new ui::EmptyState(u"book.closed"_s, u"No log entries yet"_s,
        u"Click 'New entry' to record your first passage."_s, m_stack);
    m_empty->setSymbolStyle(40, ColorRole::secondaryText);
    m_empty->setTitleStyle(Text::headline.medium());
    m_empty->setMessageStyle(Text::body);
    m_stack->addWidget(m_empty);
    column->addWidget(m_stack, 1);

    // Rows arrive one at a time; the totals and the empty state follow them.
    onRowsChanged(m_filter, this, &ShipsLogView::refreshTotals);
    // A passage edited in place adds and removes no row, yet its distance or fuel may have changed
    // the totals.
    connect(m_filter, &QAbstractItemModel::dataChanged, this, &ShipsLogView::refreshTotals);
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, &ShipsLogView::refreshVessel);
    connect(&vm, &AppViewModel::vesselsChanged, this, &ShipsLogView::refreshVessel);
    connect(&vm, &AppViewModel::accountMembersChanged, this, &ShipsLogView::refreshRights);
    refreshVessel();
    refreshRights();
}

ShipsLogView::~ShipsLogView() = default;

// Runs when another vessel is selected and also when the vessels change, so a new name or meter
// reading appears without a new selection. With no vessel the name is blank and the filter shows
// nothing, which brings up the empty state.
void ShipsLogView::refreshVessel()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    m_vesselName->setText(vessel ? vessel->name : QString());
    m_filter->setVessel(m_vm.selectedVesselID());
    refreshTotals();
}

// The totals are refreshed as well because the hint in the empty state depends on the same right
// as the button.
void ShipsLogView::refreshRights()
{
    m_newEntry->setVisible(m_vm.canAdd(AppTabPermissionKey::shipslog));
    refreshTotals();
}

// The first three figures cover the passages shown, so they shrink as a search narrows the list.
// The other six are the vessel's own meter readings and do not follow the search.
void ShipsLogView::refreshTotals()
{
    const ShipsLogTotals totals = ShipsLogTotals::of(*m_filter);
    // Without a selected vessel a default one stands in, so the six meter cells still have
    // something to format.
    const Vessel vessel = m_vm.selectedVessel().value_or(Vessel {});
    const QStringList values {LocaleFormat::count(totals.passages), totals.distanceText(), totals.fuelText(),
        LocaleFormat::hours(vessel.engineHours), LocaleFormat::hours(vessel.engine2Hours),
        LocaleFormat::hours(vessel.engine3Hours), LocaleFormat::hours(vessel.generator1Hours),
        LocaleFormat::hours(vessel.generator2Hours), LocaleFormat::hours(vessel.hydraulicHours)};
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        m_cells[i].second->setText(values[i]);

    // Any text counts as a search, even a single space, in line with the filter. An empty list
    // then reads "No results" rather than claiming that the log has no entries.
    const bool searching = !m_filter->searchText().isEmpty();
    m_empty->titleLabel()->setText(searching ? u"No results"_s : u"No log entries yet"_s);
    // The hint names a button only the members who may add have.
    m_empty->messageLabel()->setVisible(!searching && m_vm.canAdd(AppTabPermissionKey::shipslog));
    // The cast gives both branches one type: pointers to two different widget classes do not
    // convert to each other.
    m_stack->setCurrentWidget(totals.passages > 0 ? static_cast<QWidget *>(m_table) : m_empty);
}

// Finds a figure by the exact label under it, for example "Total fuel"; an unknown label gives an
// empty string.
QString ShipsLogView::totalText(const QString &label) const
{
    for (const auto &[name, value] : m_cells) {
        if (name == label)
            return value->text();
    }
    return {};
}

// Goes through the field, so its textChanged signal updates the filter and the totals just as
// typing does. Setting the text already there emits no signal and changes nothing.
void ShipsLogView::setSearchText(const QString &text)
{
    m_search->field()->setText(text);
}

void ShipsLogView::present(Sheet sheet)
{
    switch (sheet) {
    case Sheet::addEntry:
        // The right is asked again here, since the button's visibility is only as recent as the
        // last refreshRights. The search sheet asks for no right.
        if (!m_vm.canAdd(AppTabPermissionKey::shipslog))
            return;
        showSheet(new AddShipsLogEntryView(m_vm, std::nullopt, this));
        return;
    case Sheet::search:
        showSheet(new ShipsLogSearchView(m_vm, this));
        return;
    }
}

void ShipsLogView::openEntry(const QUuid &id)
{
    const ShipsLogEntry *entry = m_vm.collection<ShipsLogEntry>().find(id);
    // The passage may have left the store since its row was drawn. No sheet opens then, so the
    // selection made by the click is cleared here instead of when a sheet finishes.
    if (!entry) {
        m_table->clearSelection();
        return;
    }
    showSheet(new ShipsLogDetailView(m_vm, *entry, this));
}

// The selection is cleared when the sheet finishes, however it was closed, and only for a sheet
// that openAsOnlySheet reports as opened.
void ShipsLogView::showSheet(QDialog *sheet)
{
    if (openAsOnlySheet(m_sheet, sheet))
        connect(sheet, &QDialog::finished, m_table, &QAbstractItemView::clearSelection);
}

// The parent owns the menu. A member without the right to delete gets a menu with no actions,
// never a null pointer.
QMenu *ShipsLogView::contextMenuFor(const QList<QUuid> &ids, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    if (!m_vm.canDelete(AppTabPermissionKey::shipslog))
        return menu;
    QAction *remove = menu->addAction(ui::symbolIcon(u"trash"_s, ui::Tint::statusRed), u"Delete"_s);
    // The ids are copied into the action, because the caller's list is gone before the user
    // chooses and rows may have moved by then.
    connect(remove, &QAction::triggered, this, [this, ids] { deleteEntries(ids); });
    return menu;
}

// Looks up each id afresh, since every removal changes the collection. The entry pointer is used
// only for the checks before remove and not after it. An unknown id is passed over, and with no
// vessel selected the comparison fails for every passage, so nothing is removed.
void ShipsLogView::deleteEntries(const QList<QUuid> &ids)
{
    RecordListModel<ShipsLogEntry> &log = m_vm.collection<ShipsLogEntry>();
    for (const QUuid &id : ids) {
        const ShipsLogEntry *entry = log.find(id);
        // Only a passage the list shows now: one of another vessel or hidden by the search stays.
        if (!entry || entry->vesselID != m_vm.selectedVesselID() || !ShipsLogFilter::matches(*entry, m_filter->searchText()))
            continue;
        log.remove(id);
    }
}
