/*
 * Builds the service history screen: a filter panel on the left, and a header, totals, search bar
 * and record table on the right. The controls write into m_draft, and nothing in the table changes
 * until applyFilters hands that draft to the proxy, which holds the applied filters. Changes of
 * the proxy's rows come back through its model signals to refreshSummary, which rebuilds the
 * figures and picks the page to show. syncControls runs the other way, from the draft to the
 * controls. Exports start from the proxy's shown rows and narrow them by the date range and
 * category chosen in a sheet.
 */
#include "features/service_history/HistoryView.h"

#include "app/SheetNames.h"
#include "app/Shell.h"
#include "app/export/ExportFile.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SearchField.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "app/widgets/ExportFilterSheet.h"
#include "app/widgets/RecordColumns.h"
#include "app/widgets/SummaryCard.h"
#include "features/service_history/HistoryExport.h"
#include "features/service_history/HistoryTableDelegate.h"
#include "features/service_history/HistoryTableModel.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QAbstractButton>
#include <QAbstractListModel>
#include <QCollator>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The equipment picker's entries: "All equipment", "— Unassigned —", a separator and the
// vessel's items, each with its id as the entry's data. A fleet's thousands of items go in as one
// reset of this list, where the picker's own list took them one row, and one round of signals, at
// a time.
class HistoryEquipmentChoices : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The items as label and id, in the picker's order.
    void setItems(QList<std::pair<QString, QString>> items)
    {
        // A reset invalidates the persistent index behind the picker's current entry, so the
        // caller has to set the current index again afterwards, as syncControls does.
        beginResetModel();
        m_items = std::move(items);
        endResetModel();
    }

    // With no items there are 2 rows; with 5 items there are 8: two fixed entries, the separator
    // and the items. The list is flat, so a valid parent has no rows.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(fixedRows() + m_items.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const int row = index.row();
        // QComboBox's own delegate draws a row as a separator line when its accessible description
        // is "separator", the mark insertSeparator also leaves. With no items separatorRow() is -1
        // and this branch is not taken.
        if (row == separatorRow())
            return role == Qt::AccessibleDescriptionRole ? QVariant(u"separator"_s) : QVariant();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (row == 0)
                return u"All equipment"_s;
            if (row == 1)
                return u"— Unassigned —"_s;
            // Rows 0 and 1 are handled above and the separator has returned already, so items
            // exist here and fixedRows() is 3: row 3 is item 0, row 4 is item 1.
            return m_items.at(row - fixedRows()).first;
        // The role that QComboBox::itemData and findData use by default. "All equipment" has no
        // data, which the picker's handler turns into no equipment filter.
        case Qt::UserRole:
            if (row == 0)
                return {};
            // Unassigned equipment is an id of its own, so it passes through the draft and
            // findData like any item's id.
            if (row == 1)
                return HistoryFilters::unassignedEquipmentID().toString();
            return m_items.at(row - fixedRows()).second;
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Without flags the separator can be neither highlighted nor chosen, by mouse or by
        // keyboard.
        if (!index.isValid() || index.row() == separatorRow())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

private:
    // The two fixed entries, and the separator when there are items below it.
    qsizetype fixedRows() const { return m_items.isEmpty() ? 2 : 3; }
    // -1 equals no valid row, so the comparisons in data() and flags() need no extra test for an
    // empty list.
    int separatorRow() const { return m_items.isEmpty() ? -1 : 2; }

    QList<std::pair<QString, QString>> m_items;
};

namespace {

// Applies the filters from anywhere in the screen; the Apply button's tooltip names it as the
// desktop writes keys.
const QKeySequence applyKey(QKeyCombination(Qt::ControlModifier, Qt::Key_Return));

// One date preset of the panel: a radio symbol and the preset's label, without button chrome.
class PresetRow : public QAbstractButton {
public:
    // The row is put together from child labels in a layout. The text set on the button itself is
    // never painted, as paintEvent is empty.
    PresetRow(const QString &text, QWidget *parent) : QAbstractButton(parent)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        m_symbol = new ui::SymbolLabel(u"circle"_s, 11, ui::ColorRole::secondaryText, this);
        row->addWidget(m_symbol);
        row->addWidget(new ui::Label(text, ui::Text::subheadline, ui::ColorRole::text, this));
        row->addStretch();
    }
    // The mark is separate from QAbstractButton's checked state, which stays unused. syncControls
    // calls this on each row after a change, so the earlier choice is emptied in the same pass
    // that fills the new one.
    void setChosen(bool chosen)
    {
        m_symbol->setSymbol(chosen ? u"largecircle.fill.circle"_s : u"circle"_s);
        m_symbol->setInk(chosen ? ui::Ink(ui::ColorRole::accent) : ui::Ink(ui::ColorRole::secondaryText));
    }

protected:
    // QAbstractButton leaves paintEvent pure virtual, so it must be defined; the child labels do
    // the drawing.
    void paintEvent(QPaintEvent *) override { }

private:
    ui::SymbolLabel *m_symbol;
};

ui::Label *caption(const QString &text, QWidget *parent)
{
    return new ui::Label(text, ui::Text::caption.semibold(), ui::ColorRole::secondaryText, parent);
}

// Returns the box for the caller's layout and hands out its column through the reference, whatever
// it held before. The caller then adds its controls to that column, below the caption.
QWidget *section(const QString &title, QWidget *parent, QVBoxLayout *&column)
{
    auto *box = new QWidget(parent);
    column = new QVBoxLayout(box);
    column->setContentsMargins(14, 0, 14, 0);
    column->setSpacing(6);
    column->addWidget(caption(title, box));
    return box;
}

} // namespace

// The order matters: the models come first, since buildBody attaches the proxy to the table, then
// the panes, then the connections, and last the refreshes, which write to widgets from several
// panes.
HistoryView::HistoryView(AppViewModel &store, QWidget *parent)
    : QWidget(parent), m_store(store), m_draft(HistoryFilters::initial(Clock::now()))
{
    setWindowTitle(u"Service history"_s);
    m_source = new ServiceLogTable(store.collection<ServiceLog>(), store.collection<EquipmentItem>(), this);
    m_proxy = new HistoryProxyModel(*m_source, this);
    // Draft and proxy start with the same filters. Both these and the vessel are set before the
    // view or any handler listens to the proxy.
    m_proxy->setFilters(m_draft);
    m_proxy->setVesselID(store.selectedVesselID());

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildFilterPanel());
    row->addWidget(new ui::Divider(this, Qt::Vertical));
    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    right->addWidget(buildHeader());
    right->addWidget(new ui::Divider(this));
    right->addWidget(buildTotals());
    right->addWidget(new ui::Divider(this));
    right->addWidget(buildSearchBar());
    right->addWidget(new ui::Divider(this));
    right->addWidget(buildBody(), 1);
    row->addLayout(right, 1);

    // One record's change refreshes the figures at once; a whole refilter refreshes them once, at
    // its end, however many row ranges it moved.
    const auto summary = [this] {
        if (!m_refiltering)
            refreshSummary();
    };
    // Connected after the panes are built, because refreshSummary uses the cards, the export
    // button, the body pages and the apply bar.
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, summary);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, summary);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, summary);
    // The proxy swaps its shown rows in a layout change. Rows worked out away arrive after
    // setFilters or setVesselID has returned and m_refiltering is false again, so the refresh then
    // comes from here and not from the caller.
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, summary);
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, summary);
    connect(&store, &AppViewModel::selectedVesselIDChanged, this, [this] {
        // Holds back the summary handler during the call. Without the flag the cards would be
        // deleted and rebuilt for each signal the proxy sends, and then once more below.
        m_refiltering = true;
        m_proxy->setVesselID(m_store.selectedVesselID());
        m_refiltering = false;
        refreshVessel();
        refreshSummary();
    });
    connect(&store, &AppViewModel::vesselsChanged, this, [this] { refreshVessel(); });
    // The picker lists items by label, so added, renamed or removed equipment needs its list built
    // anew. The draft's choices are kept, as syncControls reads them and does not reset them.
    connect(&store, &AppViewModel::equipmentChanged, this, [this] { syncControls(); });

    // The context takes in the child widgets, so the key works while the focus is in the search
    // field or an hours field, but not from another window.
    auto *apply = new QShortcut(applyKey, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(apply, &QShortcut::activated, this, [this] {
        // Matches the Apply button, which is disabled when nothing is pending; otherwise the key
        // would refilter for nothing.
        if (hasUnappliedChanges())
            applyFilters();
    });

    // The connections above report changes alone, so the first state has to be shown by hand.
    refreshVessel();
    syncControls();
    refreshSummary();
}

// The proxy's filters are the single record of what is applied; m_draft may already differ from
// them.
const HistoryFilters &HistoryView::applied() const
{
    return m_proxy->filters();
}

bool HistoryView::showsClear() const
{
    // isVisible() would be false as long as the screen itself is not on display. isHidden() tells
    // whether refreshApplyBar has hidden the button, whatever the state of its parents.
    return !m_clear->isHidden();
}

// Read back from the page on display rather than worked out again, so it agrees with
// refreshSummary's last choice. Whatever is not one of the two placeholders counts as the table,
// also while rows are being worked out.
HistoryView::Body HistoryView::body() const
{
    if (m_body->currentWidget() == m_emptyHistory)
        return Body::emptyHistory;
    return m_body->currentWidget() == m_noMatches ? Body::noMatches : Body::table;
}

bool HistoryView::isFiltering() const
{
    return m_proxy->isFiltering();
}

QList<ServiceLog> HistoryView::filteredLogs() const
{
    return m_proxy->logs();
}

// The sections scroll, while the apply bar is added below the scroll area and so stays in reach in
// a low window. Apart from Clear and Apply, the controls here change m_draft and leave the proxy
// alone.
QWidget *HistoryView::buildFilterPanel()
{
    auto *panel = new ui::Card(this);
    panel->setObjectName(u"historyFilters"_s);
    panel->setFill(ui::ColorRole::surface);
    panel->setOutline(std::nullopt);
    panel->setRadius(0);
    panel->setFixedWidth(240);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *scroll = new QScrollArea(panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *items = new QVBoxLayout(content);
    items->setContentsMargins(0, 14, 0, 8);
    items->setSpacing(18);

    auto *heading = new QHBoxLayout;
    heading->setContentsMargins(14, 0, 14, 0);
    heading->addWidget(new ui::Label(u"Filters"_s, ui::Text::callout.semibold(), ui::ColorRole::text, content));
    heading->addStretch();
    m_clear = new ui::PillButton(u"Clear"_s, ui::ColorRole::accent, ui::Fill::plain, content);
    m_clear->setTextStyle(ui::Text::footnote);
    connect(m_clear, &QPushButton::clicked, this, &HistoryView::clearFilters);
    heading->addWidget(m_clear);
    items->addLayout(heading);
    items->addWidget(new ui::Divider(content));

    QVBoxLayout *dates = nullptr;
    items->addWidget(section(u"DATE RANGE"_s, content, dates));
    // m_presetRows gets its rows in allCases order, and syncControls pairs rows and presets by
    // position. Adding a row elsewhere would put the mark on the wrong preset.
    for (HistoryDatePreset preset : allCases<HistoryDatePreset>()) {
        auto *presetRow = new PresetRow(rawValue(preset), content);
        connect(presetRow, &QAbstractButton::clicked, this, [this, preset] {
            m_draft.datePreset = preset;
            // A full sync rather than refreshApplyBar alone, since a new preset moves the radio
            // mark and may show or hide the custom date fields.
            syncControls();
        });
        m_presetRows << presetRow;
        dates->addWidget(presetRow);
    }
    m_customRange = new QWidget(content);
    auto *custom = new QVBoxLayout(m_customRange);
    custom->setContentsMargins(0, 4, 0, 0);
    custom->setSpacing(4);
    // Serves both ends of the range: the picker is handed back through the reference, and the
    // pointer to member tells the handler which date of the draft to write.
    const auto datePicker = [this](const QString &label, QDateEdit *&picker, QDateTime HistoryFilters::*field) {
        auto *line = new QHBoxLayout;
        line->addWidget(new ui::Label(label, ui::Text::footnote, ui::ColorRole::secondaryText, m_customRange));
        picker = new QDateEdit(m_customRange);
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(LocaleFormat::dateFormat());
        ui::setTextStyle(picker, ui::Text::footnote);
        line->addWidget(picker, 1);
        connect(picker, &QDateEdit::dateChanged, this, [this, field](QDate day) {
            // Must be the zone syncControls uses to fill the picker, or a date could move by a day
            // on its way through. For example, 5 March 23:30 UTC is 6 March 00:30 at UTC+1;
            // picking 10 March there stores 10 March 00:30 at UTC+1.
            const QTimeZone zone = Clock::timeZone();
            QDateTime &value = m_draft.*field;
            const QDateTime local = value.toTimeZone(zone);
            // The draft is left untouched when the day is the one it already holds.
            if (local.date() == day)
                return;
            // The picked day at the time of day the value had; the filter covers whole days.
            value = QDateTime(day, local.time(), zone);
            refreshApplyBar();
        });
        return line;
    };
    custom->addLayout(datePicker(u"From"_s, m_from, &HistoryFilters::customStart));
    custom->addLayout(datePicker(u"To"_s, m_to, &HistoryFilters::customEnd));
    dates->addWidget(m_customRange);
    items->addWidget(new ui::Divider(content));

    QVBoxLayout *equipment = nullptr;
    items->addWidget(section(u"EQUIPMENT"_s, content, equipment));
    m_equipment = new QComboBox(content);
    m_equipment->setAccessibleName(u"Equipment"_s);
    ui::makePlain(m_equipment);
    ui::setTextStyle(m_equipment, ui::Text::subheadline);
    // The picker fills the panel's column whatever its entries: sized to the widest of a fleet's
    // thousands of items, it measured every one of them when the screen was first laid out.
    m_equipment->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_equipmentChoices = new HistoryEquipmentChoices(m_equipment);
    m_equipment->setModel(m_equipmentChoices);
    // activated comes from the user's choice alone, not from setCurrentIndex, so syncControls can
    // move this picker without the draft being written back. The category picker relies on the
    // same.
    connect(m_equipment, &QComboBox::activated, this, [this](int index) {
        const QString id = m_equipment->itemData(index).toString();
        m_draft.equipmentID = id.isEmpty() ? std::nullopt : std::optional<QUuid>(QUuid(id));
        refreshApplyBar();
    });
    equipment->addWidget(m_equipment);
    items->addWidget(new ui::Divider(content));

    QVBoxLayout *category = nullptr;
    items->addWidget(section(u"CATEGORY"_s, content, category));
    m_category = new QComboBox(content);
    m_category->setAccessibleName(u"Category"_s);
    ui::makePlain(m_category);
    ui::setTextStyle(m_category, ui::Text::subheadline);
    // Has to stay the first entry: it carries no data, and syncControls selects index 0 when the
    // draft has no category.
    m_category->addItem(u"All categories"_s);
    for (TaskCategory value : allCases<TaskCategory>())
        m_category->addItem(rawValue(value), rawValue(value));
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        m_draft.category = fromRawValue<TaskCategory>(m_category->itemData(index).toString());
        refreshApplyBar();
    });
    category->addWidget(m_category);
    items->addWidget(new ui::Divider(content));

    QVBoxLayout *hours = nullptr;
    items->addWidget(section(u"ENGINE HOURS RANGE"_s, content, hours));
    auto *bounds = new QHBoxLayout;
    bounds->setSpacing(6);
    // The bounds go into the draft as the text typed, with no conversion here. textEdited is used
    // because it stays silent on setText, so syncControls can fill the fields without setting off
    // this handler.
    const auto boundField = [this, content](const QString &placeholder, QString HistoryFilters::*field) {
        auto *edit = new ui::NumberField(content);
        edit->setFilter(true);
        edit->setPlaceholderText(placeholder);
        ui::setTextStyle(edit, ui::Text::footnote);
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) {
            m_draft.*field = text;
            refreshApplyBar();
        });
        return edit;
    };
    m_hoursMin = boundField(u"Min"_s, &HistoryFilters::hoursMin);
    m_hoursMax = boundField(u"Max"_s, &HistoryFilters::hoursMax);
    bounds->addWidget(m_hoursMin, 1);
    bounds->addWidget(new ui::Label(u"–"_s, ui::Text::footnote, ui::ColorRole::secondaryText, content));
    bounds->addWidget(m_hoursMax, 1);
    hours->addLayout(bounds);
    items->addStretch();

    // Set once the content has its layout and sections; the scroll area owns the widget from here
    // on.
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    column->addWidget(new ui::Divider(panel));
    column->addWidget(buildApplyBar());
    return panel;
}

// The text, colour and fill given here are starting values. refreshApplyBar sets them anew
// according to whether changes are pending.
QWidget *HistoryView::buildApplyBar()
{
    auto *bar = new ui::Card(this);
    bar->setFill(ui::ColorRole::window);
    bar->setOutline(std::nullopt);
    bar->setRadius(0);
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    m_apply = new ui::PillButton(u"Apply Filters"_s, ui::ColorRole::accent, ui::Fill::solid, bar);
    m_apply->setTextStyle(ui::Text::subheadline.medium());
    m_apply->setRadius(7);
    m_apply->setPadding(12, 7);
    m_apply->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Taken from the same constant as the shortcut, so the two cannot disagree. On macOS Qt's
    // ControlModifier is the Command key, and NativeText writes it that way.
    m_apply->setToolTip(u"Apply Filters (%1)"_s.arg(applyKey.toString(QKeySequence::NativeText)));
    connect(m_apply, &QPushButton::clicked, this, &HistoryView::applyFilters);
    column->addWidget(m_apply);
    m_unapplied = new ui::Label(u"Unapplied changes — click to filter"_s, ui::Text::caption, ui::Tint::orange, bar);
    column->addWidget(m_unapplied, 0, Qt::AlignHCenter);
    return bar;
}

QWidget *HistoryView::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(12);
    row->addWidget(new ui::SymbolLabel(u"clock"_s, 18, ui::ColorRole::accent, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Service History"_s, ui::Text::screenTitle, ui::ColorRole::text, header));
    m_vesselName = new ui::Label(QString(), ui::Text::body, ui::ColorRole::secondaryText, header);
    // A name is the user's own text: with automatic detection, one holding something like "<b>"
    // could be shown as markup instead of as typed.
    m_vesselName->setTextFormat(Qt::PlainText);
    titles->addWidget(m_vesselName);
    row->addLayout(titles);
    row->addStretch();

    m_export = new ui::PillButton(u"Export"_s, ui::Tint::blue, ui::Fill::tinted, header);
    m_export->setSymbol(u"square.and.arrow.up"_s, 12);
    m_export->setTextStyle(ui::Text::subheadline.medium());
    m_export->setRadius(7);
    m_export->setPadding(11, 7);
    auto *menu = new QMenu(m_export);
    const auto entry = [this, menu](const QString &text, const QString &symbol, ExportFormat format) {
        QAction *action = menu->addAction(ui::symbolIcon(symbol, ui::ColorRole::text), text);
        connect(action, &QAction::triggered, this, [this, format] { startExport(format); });
    };
    entry(u"Export CSV"_s, u"doc.text"_s, ExportFormat::csv);
    entry(u"Export for Excel (.csv)"_s, u"tablecells"_s, ExportFormat::excel);
    entry(u"Export PDF"_s, u"doc.richtext"_s, ExportFormat::pdf);
    // With a menu set, a click opens it, so the button has no clicked handler; the export begins
    // in the chosen action.
    m_export->setMenu(menu);
    row->addWidget(m_export);
    return header;
}

QWidget *HistoryView::buildTotals()
{
    auto *totals = new QWidget(this);
    auto *row = new QHBoxLayout(totals);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    m_cards = new QWidget(totals);
    QSizePolicy keepsPlace = m_cards->sizePolicy();
    // refreshSummary hides the cards while the vessel's count is unknown. Keeping their place
    // stops the cost card, which takes the row's spare width, from spreading over it and shrinking
    // back.
    keepsPlace.setRetainSizeWhenHidden(true);
    m_cards->setSizePolicy(keepsPlace);
    auto *cards = new QHBoxLayout(m_cards);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    row->addWidget(m_cards);

    auto *cost = new ui::Card(totals);
    cost->setFill(ui::Ink(ui::ColorRole::secondaryText).withAlpha(0.08));
    cost->setOutline(std::nullopt);
    cost->setRadius(8);
    auto *costColumn = new QVBoxLayout(cost);
    costColumn->setContentsMargins(10, 10, 10, 10);
    costColumn->setSpacing(4);
    costColumn->addWidget(
        new ui::Label(u"TOTAL COST (filtered)"_s, ui::Text::footnote.medium(), ui::ColorRole::secondaryText, cost));
    m_totalCost = new ui::Label(u"$0"_s, ui::TextStyle {24, QFont::Medium}, ui::ColorRole::text, cost);
    costColumn->addWidget(m_totalCost);
    row->addWidget(cost, 1);
    return totals;
}

QWidget *HistoryView::buildSearchBar()
{
    auto *bar = new ui::Card(this);
    bar->setFill(ui::ColorRole::surface);
    bar->setOutline(std::nullopt);
    bar->setRadius(0);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 9, 14, 9);
    m_search = new ui::SearchField(u"Search task, category, notes… (press Enter or Apply)"_s, bar);
    row->addWidget(m_search);
    // Typing changes just the draft; the rows follow on Enter or Apply. textChanged also fires on
    // setText, which is why syncControls blocks this field's signals.
    connect(m_search->field(), &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.search = text;
        refreshApplyBar();
    });
    connect(m_search->field(), &QLineEdit::returnPressed, this, &HistoryView::applyFilters);
    // Applies at once, and with the whole draft: a date preset chosen but not yet applied takes
    // effect too.
    connect(m_search->clearButton(), &QAbstractButton::clicked, this, [this] {
        m_search->field()->clear();
        // clear() sends no textChanged when the field is already empty, so the draft is cleared
        // here in its own right.
        m_draft.search.clear();
        applyFilters();
    });
    return bar;
}

QWidget *HistoryView::buildBody()
{
    m_body = new QStackedWidget(this);
    auto *empty = new ui::EmptyState(
        u"clock"_s, u"No service history yet"_s, u"Complete maintenance tasks to build up your service log."_s, m_body);
    empty->setSymbolStyle(40, ui::ColorRole::secondaryText);
    empty->setTitleStyle(ui::Text::headline.medium());
    empty->setSpacing(12);
    m_emptyHistory = empty;
    auto *none = new ui::EmptyState(u"magnifyingglass"_s, u"No records match your filters"_s, QString(), m_body);
    none->setSymbolStyle(36, ui::ColorRole::secondaryText);
    none->setTitleStyle(ui::Text::callout, ui::ColorRole::secondaryText);
    none->setSpacing(10);
    m_clearFiltersButton = none->addAction(u"Clear filters"_s);
    connect(m_clearFiltersButton, &QPushButton::clicked, this, &HistoryView::clearFilters);
    m_noMatches = none;

    m_table = new QTableView(m_body);
    // Comes before the header settings and widths below: the header has no sections until a model
    // is set, and a width given to a missing section is lost.
    m_table->setModel(m_proxy);
    m_table->setItemDelegate(new HistoryTableDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSortingEnabled(true);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(28);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The view's own link from header to model is still in place here, so the indicator and the
    // proxy both end up at the date column, newest first, before the handler below takes over.
    m_table->horizontalHeader()->setSortIndicator(ServiceLogTable::date, Qt::DescendingOrder);
    // Eight widths for nine columns: the last one, notes, stretches over what is left.
    static constexpr int ideal[] = {105, 220, 180, 140, 110, 90, 80, 130};
    for (int column = 0; column < int(std::size(ideal)); ++column)
        m_table->setColumnWidth(column, ideal[column]);
    // The date column is never narrower than 105, but grows when the locale's dates need more: a
    // measured 118 gives 118, a measured 90 gives 105.
    m_table->setColumnWidth(
        ServiceLogTable::date, std::max(ideal[ServiceLogTable::date], mediumDateColumnWidth(ui::Text::body, 12)));
    // The receiver is this view and not m_table, so the disconnect below, which cuts every link
    // from this signal to m_table, leaves this one standing.
    connect(
        m_table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
            // The equipment column is not sortable: keep the order the table had.
            if (column == ServiceLogTable::equipment) {
                // The header has already moved its indicator to the clicked column by now. Putting
                // it back would send the same signal again and sort once more for nothing, hence
                // the block around it.
                m_table->horizontalHeader()->blockSignals(true);
                m_table->horizontalHeader()->setSortIndicator(m_proxy->sortColumn(), m_proxy->sortOrder());
                m_table->horizontalHeader()->blockSignals(false);
                return;
            }
            m_proxy->sort(column, order);
        });
    // The header sorts through the handler above only.
    disconnect(m_table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, m_table, nullptr);
    connect(m_table, &QTableView::clicked, this, &HistoryView::openDetail);
    // Opens the same sheet from the keyboard, when Enter is pressed on the current row.
    connect(m_table, &QTableView::activated, this, &HistoryView::openDetail);

    m_body->addWidget(m_emptyHistory);
    m_body->addWidget(m_noMatches);
    m_body->addWidget(m_table);
    return m_body;
}

// The index is the proxy's, so its row counts in the shown order and logAt finds the record. The
// sheet is given the record's id and not the row, which can shift with the next sort or change of
// the table.
void HistoryView::openDetail(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QUuid id = m_proxy->logAt(index.row()).id;
    Shell *shell = Shell::of(this);
    if (!shell)
        return;
    // The callback is kept by the sheet and may run after this view is gone; the guarded pointer
    // is null by then.
    QPointer<HistoryView> self(this);
    shell->openSheet(SheetName::serviceLogDetail, id, window(), [self] {
        // Closing the record's sheet clears the selection, so the same row opens it again.
        if (self)
            self->m_table->clearSelection();
    });
}

// With a large table the proxy may still be working when setFilters returns. The refresh below
// then shows the state in between, and the proxy's signals bring another one with the rows.
void HistoryView::applyFilters()
{
    m_refiltering = true;
    m_proxy->setFilters(m_draft);
    m_refiltering = false;
    refreshApplyBar();
    refreshSummary();
}

// Starts over from the same initial filters as the constructor, taken at the present moment, and
// applies them without waiting for Apply.
void HistoryView::clearFilters()
{
    m_draft = HistoryFilters::initial(Clock::now());
    syncControls();
    applyFilters();
}

// Writes the draft into each control and rebuilds the equipment list. It does not touch the
// applied filters, so pending changes stay pending.
void HistoryView::syncControls()
{
    // dateChanged and textChanged fire for changes made by code too and would run their handlers
    // while the controls are half filled. The other controls need no blocker, since the signals
    // they are connected by come from the user alone.
    const QSignalBlocker blockFrom(m_from);
    const QSignalBlocker blockTo(m_to);
    const QSignalBlocker blockSearch(m_search->field());
    const auto presets = allCases<HistoryDatePreset>();
    for (int i = 0; i < m_presetRows.size(); ++i)
        static_cast<PresetRow *>(m_presetRows.at(i))->setChosen(presets.at(i) == m_draft.datePreset);
    m_customRange->setVisible(m_draft.datePreset == HistoryDatePreset::custom);
    const QTimeZone zone = Clock::timeZone();
    m_from->setDate(m_draft.customStart.toTimeZone(zone).date());
    m_to->setDate(m_draft.customEnd.toTimeZone(zone).date());

    // By component in the locale's order: one sort key for each of a fleet's thousands of items
    // rather than a collation at every comparison. The items are read where the collection keeps
    // them, none copied.
    const RecordListModel<EquipmentItem> &equipment = m_store.collection<EquipmentItem>();
    // Without a selected vessel the loop below does not run, and the picker holds just its two
    // fixed entries.
    const std::optional<QUuid> vessel = m_store.selectedVesselID();
    const QCollator collator(QLocale::system().collation());
    // Pairs a sort key with a row number, so sorting moves these small pairs and never the items.
    // The rows hold good because nothing here changes the collection.
    std::vector<std::pair<QCollatorSortKey, qsizetype>> order;
    for (qsizetype row = 0; vessel && row < equipment.count(); ++row) {
        if (equipment.at(row).vesselID == *vessel)
            order.emplace_back(collator.sortKey(equipment.at(row).component), row);
    }
    // Stable, so items of the same component keep the collection's order: two pumps at rows 4 and
    // 9 stay in that order each time the list is rebuilt.
    std::stable_sort(
        order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    QList<std::pair<QString, QString>> choices;
    choices.reserve(qsizetype(order.size()));
    for (const auto &[key, row] : std::as_const(order))
        choices.append({HistoryExport::equipmentPickerLabel(equipment.at(row)), equipment.at(row).id.toString()});
    m_equipmentChoices->setItems(std::move(choices));
    // Needed after each setItems, whose reset loses the current entry. findData gives -1 for an id
    // that is not among the choices, and qMax turns that into 0; the unassigned id is found at 1.
    const int equipmentIndex = m_draft.equipmentID ? m_equipment->findData(m_draft.equipmentID->toString()) : 0;
    m_equipment->setCurrentIndex(qMax(0, equipmentIndex));
    m_category->setCurrentIndex(m_draft.category ? m_category->findData(rawValue(*m_draft.category)) : 0);
    m_hoursMin->setText(m_draft.hoursMin);
    m_hoursMax->setText(m_draft.hoursMax);
    // setText moves the cursor to the end and drops the undo history, so equal text is left alone:
    // an equipment change must not disturb someone who is typing.
    if (m_search->field()->text() != m_draft.search)
        m_search->field()->setText(m_draft.search);
    refreshApplyBar();
}

// To be called after each change of the draft or of the applied filters, as it compares nothing by
// itself between calls. It also writes to the button on the "no matches" page, so it cannot run
// before buildBody.
void HistoryView::refreshApplyBar()
{
    const bool pending = hasUnappliedChanges();
    m_apply->setEnabled(pending);
    m_apply->setText(pending ? u"Apply Filters"_s : u"Up to date"_s);
    m_apply->setSymbol(pending ? u"arrow.right.circle.fill"_s : u"checkmark.circle"_s, 12);
    m_apply->setInk(pending ? ui::Ink(ui::ColorRole::accent) : ui::Ink(ui::ColorRole::secondaryText));
    m_apply->setFill(pending ? ui::Fill::solid : ui::Fill::tinted);
    m_unapplied->setVisible(pending);
    m_clear->setVisible(hasActiveFilters());
    m_clearFiltersButton->setVisible(hasActiveFilters());
}

// Without a selected vessel the name is cleared, so the last vessel's does not linger.
void HistoryView::refreshVessel()
{
    const std::optional<Vessel> vessel = m_store.selectedVessel();
    m_vesselName->setText(vessel ? vessel->name : QString());
}

void HistoryView::refreshSummary()
{
    const int shown = m_proxy->rowCount();
    // The proxy follows the selected vessel. A fleet's count comes with its rows worked out away
    // (a pass over every record of the fleet on this thread took longer than the rest of the
    // screen's first show): until then the two counts keep their place, blank.
    const std::optional<int> all = m_proxy->knownVesselRecordCount();
    // takeAt hands over the layout item but does not delete its widget, so both are deleted here.
    // The widget goes first, as it is reached through the item.
    while (QLayoutItem *item = m_cards->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const ui::Theme theme = ui::Theme::of(this);
    // The 0 standing in for an unknown count is not seen: the cards are hidden below in that case.
    m_cards->layout()->addWidget(new SummaryCard(
        u"Total services"_s, all.value_or(0), theme.tint(ui::Tint::blue), std::nullopt, {}, {}, m_cards));
    m_cards->layout()->addWidget(new SummaryCard(
        u"Filtered"_s, shown, theme.color(ui::ColorRole::secondaryText), std::nullopt, {}, {}, m_cards));
    m_cards->setVisible(all.has_value());
    m_totalCost->setText(HistoryExport::totalCostText(m_proxy->totalCost()));
    m_export->setEnabled(shown > 0);
    // Rows worked out away are not yet "no matches".
    const bool noMatches = shown == 0 && !m_proxy->isFiltering();
    // An unknown count is not equal to 0, so it does not pass for an empty history. With 0 records
    // the empty page shows; with 12 records and none shown, "no matches"; with none shown while
    // filtering goes on and the count is unknown, the table.
    m_body->setCurrentWidget(all == 0 ? m_emptyHistory : (noMatches ? m_noMatches : static_cast<QWidget *>(m_table)));
    refreshApplyBar();
}

// The categories are offered as raw values, the same form exportRecords compares them in. open()
// returns at once, so the export itself runs later from the callback.
void HistoryView::startExport(ExportFormat format)
{
    QPointer<HistoryView> self(this);
    QStringList categories;
    for (TaskCategory value : allCases<TaskCategory>())
        categories << rawValue(value);
    auto *sheet = new ExportFilterSheet(
        u"Service History"_s, format, true, categories,
        [self, format](const ExportDateRange &range, const std::optional<QString> &category) {
            if (self)
                self->exportRecords(format, range, category);
        },
        this);
    // Nothing here holds on to the sheet after this function, so it deletes itself on closing
    // instead of piling up under its parent with each export.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

// Narrows the shown records further, so the export keeps the table's filters and order.
void HistoryView::exportRecords(
    ExportFormat format, const ExportDateRange &range, const std::optional<QString> &category)
{
    QList<ServiceLog> kept;
    for (const ServiceLog &log : filteredLogs()) {
        // Both ends belong to the range: a record completed exactly at range.start or range.end is
        // kept.
        if (log.completedDate < range.start || log.completedDate > range.end)
            continue;
        if (category && rawValue(log.category) != *category)
            continue;
        kept << log;
    }
    // A copy, like kept: the lambdas below capture both by value, so they can run after this
    // function has returned.
    const HistoryExport::EquipmentIndex equipment = m_source->equipmentIndex();
    const std::optional<Vessel> vessel = m_store.selectedVessel();
    const QString vesselName = vessel ? vessel->name : QString();
    switch (format) {
    case ExportFormat::csv:
        ExportFile::saveText(this, HistoryExport::proposedName(vesselName, u".csv"_s),
            [kept, equipment] { return HistoryExport::csv(kept, equipment); });
        break;
    case ExportFormat::excel:
        ExportFile::saveText(this, HistoryExport::proposedName(vesselName, u" (Excel).csv"_s),
            [kept, equipment] { return HistoryExport::excelCsv(kept, equipment); });
        break;
    // The braces give rows and self a scope of their own within the switch. The cells are made
    // before the destination is asked for, so they show the records as they were when the export
    // was confirmed.
    case ExportFormat::pdf: {
        QList<QStringList> rows;
        rows.reserve(kept.size());
        for (const ServiceLog &log : kept)
            rows << HistoryExport::pdfCells(log, equipment);
        QPointer<HistoryView> self(this);
        ExportFile::askForDestination(this, HistoryExport::proposedName(vesselName, u".pdf"_s), ExportFile::pdfFilter(),
            [self, vesselName, rows](const QString &path) {
                // The view may have been closed while the destination was being chosen; without it
                // there is no parent for the writer and nothing is written.
                if (!self)
                    return;
                ExportFile::writePDFTable(self, path, u"Service History — "_s + vesselName,
                    HistoryExport::pdfSubtitle(rows.size()), HistoryExport::pdfColumns(), rows);
            });
        break;
    }
    }
}
