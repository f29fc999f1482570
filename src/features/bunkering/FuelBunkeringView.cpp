/*
 * Builds the bunkering tab and keeps it in step with the store. The table, its row delegate, the
 * totals and the exports all read one BunkeringFilter, so they work on the same rows. The controls
 * change the filter or open a sheet, and signals from the filter and the view model lead to the
 * refresh methods, which read the current state anew. Text columns are sized from cached
 * measurements: in full when the shown rows or criteria change, row by row for an edit. Forms, the
 * detail and the export sheet go through showSheet, which keeps track of the open one.
 */
#include "features/bunkering/FuelBunkeringView.h"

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
#include "app/widgets/ExportFilterSheet.h"
#include "app/widgets/OnlySheet.h"
#include "app/widgets/RecordColumns.h"
#include "app/widgets/RowChanges.h"
#include "app/widgets/ScreenTitleRow.h"
#include "features/bunkering/BunkeringDetailView.h"
#include "features/bunkering/BunkeringFormView.h"
#include "model/AppTabPermissionKey.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

// Fuels that share a colour are told apart only by the badge's text. The switch has no default, so
// a compiler that warns about unhandled enumerators points here when a fuel type is added.
ui::Tint fuelTint(FuelType fuel)
{
    switch (fuel) {
    case FuelType::diesel: return ui::Tint::brown;
    case FuelType::hfo: return ui::Tint::red;
    case FuelType::mdo:
    case FuelType::mgo: return ui::Tint::blue;
    case FuelType::vlsfo:
    case FuelType::ulsfo: return ui::Tint::purple;
    case FuelType::lng: return ui::Tint::teal;
    case FuelType::other: return ui::Tint::gray;
    }
    // Reached only by a value outside the enumerators, which a cast could produce.
    return ui::Tint::gray;
}

constexpr int rowHeight = 40;
// Indexed by BunkeringColumn, so the order must follow those values and there must be an entry for
// each column. For the text columns these are the least widths: applyTextColumnWidths adds to them
// and never goes below.
constexpr int columnWidths[] {100, 140, 150, 160, 70, 90, 105, 130, 110, 70};
// What a cell leaves free at either side of its text.
constexpr int cellInset = 8;
// The columns of free text, which share the table's spare room by what their texts need; the
// invoice, the last of them, stretches over what is left.
constexpr int textColumns[] {
    // A column's position in this list, not its BunkeringColumn value, indexes m_widest,
    // m_lineWidths and each TextWidths.
    BunkeringColumn::vessel, BunkeringColumn::supplier, BunkeringColumn::place, BunkeringColumn::invoice};

// What a text column shows of a record: a line and, under it in caption text, a second one when
// there is one.
struct TextCell {
    QString first;
    QString second;
    // Applies to the first line only; the second is measured and painted as a caption.
    ui::TextStyle style;
};

// Painting and measuring both take their texts from here, so a change to what a cell says also
// changes the width it is given. The style does not depend on the record, which lets
// fitTextColumns ask for it with an empty one.
TextCell textCell(int column, const BunkeringRecord &record)
{
    // Only a first line gets the dash. An empty second line stays empty, which tells the painter
    // to centre the first one alone.
    const auto line = [](const QString &text) { return text.isEmpty() ? u"—"_s : text; };
    switch (column) {
    case BunkeringColumn::vessel:
        return {line(record.vesselName), record.vesselIMO.isEmpty() ? QString() : u"IMO: "_s + record.vesselIMO,
            Text::body.medium()};
    case BunkeringColumn::supplier: return {line(record.supplierName), record.supplierContact, Text::body};
    case BunkeringColumn::place: return {line(record.port), record.location, Text::body.medium()};
    case BunkeringColumn::invoice: return {line(record.invoiceNumber), QString(), Text::body};
    default: return {};
    }
}

// The width of a record's widest text in a text column, insets left out. Each text is measured once
// (`lineWidths`, `captionWidths` keep what was): a fleet's register repeats its vessels, suppliers
// and ports, and laying out every shown text again at each edit held the window for a tenth of a
// second.
double textWidth(int column, const BunkeringRecord &record, const QFontMetricsF &line, const QFontMetricsF &caption,
    QHash<QString, double> &lineWidths, QHash<QString, double> &captionWidths)
{
    const auto width = [](QHash<QString, double> &known, const QFontMetricsF &metrics, const QString &text) {
        // Empty captions are common, so they are answered without taking up an entry.
        if (text.isEmpty())
            return 0.0;
        // The check comes before the lookup, so a cache holds at most 20,001 texts. After a clear
        // the texts are simply measured again as they come up, with the same result.
        if (known.size() > 20'000)
            known.clear(); // a bound on what is kept, whatever is typed over time
        auto found = known.find(text);
        if (found == known.end())
            found = known.insert(text, metrics.horizontalAdvance(text));
        return *found;
    };
    const TextCell cell = textCell(column, record);
    // The wider of the two lines decides: a name of 120.5 over a caption of 84 gives 120.5.
    return std::max(width(lineWidths, line, cell.first), width(captionWidths, caption, cell.second));
}

} // namespace

// Paints a record's row from the record: two-line cells, the fuel badge, the amounts at the
// trailing edge and the row's edit and delete buttons, which it also answers.
class BunkeringRowDelegate : public QStyledItemDelegate {
public:
    // The filter is held by reference and asked for the record at each paint and click, so it must
    // exist as long as the table uses this delegate.
    BunkeringRowDelegate(const BunkeringFilter &filter, QObject *parent) : QStyledItemDelegate(parent), m_filter(filter)
    {
    }

    // These two flags steer the painting, the places of the buttons, the clicks and the tooltips
    // alike. They are plain fields, so whoever changes them must also repaint the viewport, as
    // refreshRights does.
    bool canEdit = true;
    bool canDelete = true;
    std::function<void(const QUuid &)> onEdit;
    std::function<void(const QUuid &)> onDelete;

    QRectF editRect(const QRect &cell) const
    {
        // With both buttons in a cell centred at x = 100, edit covers 80 to 96 and delete 104 to
        // 120, a gap of 8. A button that is there alone covers 92 to 108, the middle of the cell.
        return QRectF(cell.center().x() - (canDelete ? 20 : 8), cell.center().y() - 8, 16, 16);
    }
    QRectF deleteRect(const QRect &cell) const
    {
        return QRectF(cell.center().x() + (canEdit ? 4 : -8), cell.center().y() - 8, 16, 16);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const ui::Theme theme = ui::Theme::of(option.widget);
        // The table shows the filter itself as its model, so the index's row is the filter's row
        // and needs no mapping.
        const BunkeringRecord &record = m_filter.recordAt(index.row());
        painter->save();
        // Rows 1, 3, 5 and so on get a stripe, but only when paintRowWash reports that it painted
        // nothing, so the stripe never covers the wash.
        if (!ui::paintRowWash(*painter, option) && index.row() % 2 == 1)
            painter->fillRect(option.rect, theme.color(ColorRole::fill));
        const QRectF cell = QRectF(option.rect).adjusted(cellInset, 0, -cellInset, 0);
        const QColor text = theme.color(ColorRole::text);
        const QColor secondary = theme.color(ColorRole::secondaryText);
        auto twoLines = [&](const TextCell &shown) {
            if (shown.second.isEmpty()) {
                ui::paintText(*painter, cell, shown.first, shown.style, text);
                return;
            }
            // The two lines meet near the middle of the row. In a cell 40 high the first sits at
            // the bottom of 3 to 20 and the second at the top of 21 to 37.
            ui::paintText(*painter, cell.adjusted(0, 3, 0, -cell.height() / 2), shown.first, shown.style, text,
                Qt::AlignLeft | Qt::AlignBottom);
            ui::paintText(*painter, cell.adjusted(0, cell.height() / 2 + 1, 0, -3), shown.second, Text::caption,
                secondary, Qt::AlignLeft | Qt::AlignTop);
        };
        const Qt::Alignment trailing = Qt::AlignRight | Qt::AlignVCenter;
        switch (index.column()) {
        case BunkeringColumn::date:
            ui::paintText(*painter, cell, Formatting::mediumDate(record.date), Text::body, text);
            break;
        case BunkeringColumn::vessel:
        case BunkeringColumn::supplier:
        case BunkeringColumn::place: twoLines(textCell(index.column(), record)); break;
        case BunkeringColumn::fuel: {
            const QString fuel = rawValue(record.fuelType);
            const QSizeF size = ui::badgeSize(fuel, Text::caption.semibold(), QSizeF(7, 3));
            // The badge is as wide as its text asks, not as the column, and starts where the text
            // of other cells starts.
            const QRectF badge(cell.left(), cell.center().y() - size.height() / 2, size.width(), size.height());
            ui::paintBadge(
                *painter, badge, fuel, Text::caption.semibold(), fuelTint(record.fuelType), option.widget, 6, 0.15);
            break;
        }
        case BunkeringColumn::quantity:
            ui::paintText(*painter, cell, LocaleFormat::number(record.quantityGallons, 1), Text::body, text, trailing);
            break;
        case BunkeringColumn::price:
            ui::paintText(*painter, cell, BunkeringValues::unitPrice(record), Text::body, text, trailing);
            break;
        case BunkeringColumn::total:
            ui::paintText(*painter, cell, record.formattedTotal(), Text::body.semibold(),
                theme.readable(theme.tint(ui::Tint::green), theme.color(ColorRole::surface)), trailing);
            break;
        case BunkeringColumn::invoice:
            // Uses the same body style that textCell names for this column, so the measured width
            // matches what is painted; only the colour differs.
            ui::paintText(*painter, cell, textCell(BunkeringColumn::invoice, record).first, Text::body, secondary);
            break;
        case BunkeringColumn::actions:
            // The icons are painted at the very rectangles that editorEvent and helpEvent test, so
            // what is seen and what answers cannot drift apart.
            if (canEdit)
                ui::symbolIcon(u"pencil.circle.fill"_s, ColorRole::accent)
                    .paint(painter, editRect(option.rect).toRect());
            if (canDelete)
                ui::symbolIcon(u"trash"_s, ui::Tint::statusRed).paint(painter, deleteRect(option.rect).toRect());
            break;
        default: break;
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Each row has the same height whatever its texts, which is what the two-line layout in
        // paint counts on.
        return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight};
    }

    // Answers the row's buttons on release. Returning true marks the event as handled; a release
    // beside the buttons, or in another column, goes on to the base class.
    bool editorEvent(
        QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index) override
    {
        if (index.column() == BunkeringColumn::actions && event->type() == QEvent::MouseButtonRelease) {
            const QPointF at = static_cast<QMouseEvent *>(event)->position();
            // The id is copied out of the record, so it stays valid while onDelete removes the
            // record it came from.
            const QUuid id = m_filter.recordAt(index.row()).id;
            // The target is 3 pixels larger than the icon on each side, 22 by 22 in all. With both
            // buttons shown, 2 of the 8 pixels between them remain free, so no point belongs to
            // both.
            if (canEdit && editRect(option.rect).adjusted(-3, -3, 3, 3).contains(at) && onEdit) {
                onEdit(id);
                return true;
            }
            if (canDelete && deleteRect(option.rect).adjusted(-3, -3, 3, 3).contains(at) && onDelete) {
                onDelete(id);
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        // The tips use the same enlarged targets as the clicks, so a tip shows exactly where a
        // click would act. Elsewhere the base class answers.
        if (event->type() == QEvent::ToolTip && index.column() == BunkeringColumn::actions) {
            const QPointF at = event->pos();
            QString tip;
            if (canEdit && editRect(option.rect).adjusted(-3, -3, 3, 3).contains(at))
                tip = u"Edit this record"_s;
            else if (canDelete && deleteRect(option.rect).adjusted(-3, -3, 3, 3).contains(at))
                tip = u"Delete"_s;
            if (!tip.isEmpty()) {
                QToolTip::showText(event->globalPos(), tip, view);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    const BunkeringFilter &m_filter;
};

// Builds the widgets from top to bottom, then connects the signals, then fills in the state. The
// connections come late because the refresh methods touch the stack, the empty state and the
// delegate, which must exist by then.
FuelBunkeringView::FuelBunkeringView(AppViewModel &vm, QWidget *parent) : QWidget(parent), m_vm(vm)
{
    m_filter = new BunkeringFilter(vm.collection<BunkeringRecord>(), this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: symbol, title over the vessel's name.
    const ScreenTitleRow header(this, u"fuelpump.fill"_s, 18, u"Fuel Bunkering"_s);
    m_vesselName = header.line;
    column->addLayout(header.row);
    column->addWidget(new ui::Divider(this));

    // The totals strip: three statistics over the shown records.
    auto *stripBox = new ui::Card(this);
    stripBox->setFill(ColorRole::surface);
    // No outline and no corner radius: the card serves as a plain band across the full width.
    stripBox->setOutline(std::nullopt);
    stripBox->setRadius(0);
    auto *strip = new QHBoxLayout(stripBox);
    strip->setContentsMargins(16, 8, 16, 8);
    strip->setSpacing(0);
    struct Stat {
        QString symbol;
        ui::Tint tint;
        QString label;
    };
    const QList<Stat> stats {{u"doc.text.fill"_s, ui::Tint::blue, u"Records"_s},
        {u"fuelpump.fill"_s, ui::Tint::orange, u"Total (Gallons)"_s},
        {u"dollarsign.circle.fill"_s, ui::Tint::green, u"Total Cost"_s}};
    for (const Stat &stat : stats) {
        // m_stats is still empty for the first statistic, so dividers stand between the cells and
        // not before the first.
        if (!m_stats.isEmpty()) {
            auto *line = new ui::Divider(stripBox, Qt::Vertical);
            line->setFixedHeight(44);
            strip->addWidget(line);
        }
        auto *cell = new QHBoxLayout;
        cell->setContentsMargins(20, 0, 20, 0);
        cell->setSpacing(8);
        cell->addWidget(new ui::SymbolLabel(stat.symbol, 18, stat.tint, stripBox));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto *value = new ui::Label(QString(), Text::headline.bold(), ColorRole::text, stripBox);
        value->setObjectName(u"total:"_s + stat.label);
        texts->addWidget(value);
        texts->addWidget(new ui::Label(stat.label, Text::caption, ColorRole::secondaryText, stripBox));
        cell->addLayout(texts);
        strip->addLayout(cell);
        // The order of this list matters: showTotals fills the labels by position, and totalText
        // finds them by their label.
        m_stats.append({stat.label, value});
    }
    strip->addStretch(1);
    column->addWidget(stripBox);
    column->addWidget(new ui::Divider(this));

    // Filter bar: search, fuel type, order, exports, add.
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(16, 10, 16, 10);
    bar->setSpacing(12);
    m_search = new ui::SearchField(u"Search vessel, port, supplier…"_s, this);
    m_search->setFixedWidth(260);
    // The filter follows each change of the text, whether typed or set through setSearchText.
    connect(m_search->field(), &QLineEdit::textChanged, m_filter, &BunkeringFilter::setSearchText);
    bar->addWidget(m_search);

    m_fuelMenu = new ui::PillButton(QString(), ColorRole::text, ui::Fill::plain, this);
    m_fuelMenu->setObjectName(u"fuelMenu"_s);
    m_fuelMenu->setSymbol(u"line.3.horizontal.decrease.circle"_s, 13);
    m_fuelMenu->setTextStyle(Text::body);
    auto *fuelMenu = new QMenu(m_fuelMenu);
    // No fuel set means no restriction; refreshFilterBar then shows "Fuel Type" on the button
    // instead of a fuel's name.
    fuelMenu->addAction(u"All Fuel Types"_s, m_filter, [this] { m_filter->setFuel(std::nullopt); });
    fuelMenu->addSeparator();
    for (const FuelType fuel : allCases<FuelType>())
        fuelMenu->addAction(rawValue(fuel), m_filter, [this, fuel] { m_filter->selectFuel(fuel); });
    m_fuelMenu->setMenu(fuelMenu);
    bar->addWidget(m_fuelMenu);

    m_sort = new ui::PillButton(QString(), ColorRole::text, ui::Fill::plain, this);
    m_sort->setObjectName(u"sortButton"_s);
    m_sort->setTextStyle(Text::body);
    connect(m_sort, &QPushButton::clicked, this, &FuelBunkeringView::toggleSort);
    bar->addWidget(m_sort);
    bar->addStretch(1);

    m_export = new ui::PillButton(u"Export"_s, ui::Tint::blue, ui::Fill::tinted, this);
    m_export->setObjectName(u"exportMenu"_s);
    m_export->setSymbol(u"square.and.arrow.up"_s, 12);
    m_export->setTextStyle(Text::body.medium());
    m_export->setWash(0.1, 0.25);
    auto *exportMenu = new QMenu(m_export);
    exportMenu->addAction(u"Export CSV"_s, this, [this] { presentExport(BunkeringExport::Format::csv); });
    exportMenu->addAction(u"Export PDF"_s, this, [this] { presentExport(BunkeringExport::Format::pdf); });
    m_export->setMenu(exportMenu);
    bar->addWidget(m_export);

    m_add = new ui::PillButton(u"Add Record"_s, ColorRole::accent, ui::Fill::solid, this);
    m_add->setObjectName(u"addButton"_s);
    m_add->setSymbol(u"plus.circle.fill"_s, 12);
    m_add->setTextStyle(Text::body.medium());
    connect(m_add, &QPushButton::clicked, this, &FuelBunkeringView::presentAdd);
    bar->addWidget(m_add);
    column->addLayout(bar);
    column->addWidget(new ui::Divider(this));

    m_stack = new QStackedWidget(this);
    m_table = new QTableView(m_stack);
    m_table->setModel(m_filter);
    m_delegate = new BunkeringRowDelegate(*m_filter, m_table);
    // The delegate knows nothing of rights in the store or of sheets; presentEdit and deleteRecord
    // check the right again before they act.
    m_delegate->onEdit = [this](const QUuid &id) { presentEdit(id); };
    m_delegate->onDelete = [this](const QUuid &id) { deleteRecord(id); };
    m_table->setItemDelegate(m_delegate);
    setUpRecordTable(m_table, rowHeight);
    // The starting widths. The date column may be widened just below, and the text columns are
    // fitted again whenever rows or the viewport change.
    for (int c = 0; c < int(std::size(columnWidths)); ++c)
        m_table->setColumnWidth(c, columnWidths[c]);
    // The date column shows the locale's longest date whole.
    m_table->setColumnWidth(
        BunkeringColumn::date, std::max(columnWidths[BunkeringColumn::date], mediumDateColumnWidth(Text::body, 20)));
    // The invoice column takes the room left; the row's buttons stay together at the end.
    m_table->horizontalHeader()->setSectionResizeMode(BunkeringColumn::invoice, QHeaderView::Stretch);
    // The viewport is watched rather than the table, because its width is the room the columns
    // share; it also changes when a vertical scroll bar comes or goes.
    m_table->viewport()->installEventFilter(this);
    // The view reports a click in the actions column too, after the delegate has had the release.
    // Without this check the edit and delete buttons would also open the detail.
    connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == BunkeringColumn::actions) {
            m_table->clearSelection();
            return;
        }
        presentDetail(m_filter->recordAt(index.row()).id);
    });
    m_stack->addWidget(m_table);
    // The message depends only on whether a vessel is selected (refreshTotals sets it).
    m_empty = new ui::EmptyState(
        u"fuelpump.slash"_s, u"No Bunkering Records"_s, u"Select a vessel to view bunkering records."_s, m_stack);
    m_empty->setSymbolStyle(48, ColorRole::secondaryText);
    m_empty->setTitleStyle(Text::title2, ColorRole::secondaryText);
    m_empty->setMessageStyle(Text::body);
    m_empty->setSpacing(16);
    // A second way to presentAdd beside the one in the bar. refreshRights decides on both, and
    // this one also needs a selected vessel.
    m_emptyAdd = m_empty->addAction(u"Add Record"_s, true);
    connect(m_emptyAdd, &QPushButton::clicked, this, &FuelBunkeringView::presentAdd);
    m_stack->addWidget(m_empty);
    column->addWidget(m_stack, 1);

    onRowsChanged(m_filter, this, &FuelBunkeringView::refreshTotals);
    // Edits take their own path: refreshEdited measures only the rows the signal names, while
    // refreshTotals measures every shown row.
    connect(m_filter, &QAbstractItemModel::dataChanged, this, &FuelBunkeringView::refreshEdited);
    connect(m_filter, &BunkeringFilter::criteriaChanged, this, &FuelBunkeringView::refreshFilterBar);
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, &FuelBunkeringView::refreshVessel);
    connect(&vm, &AppViewModel::vesselsChanged, this, &FuelBunkeringView::refreshVessel);
    connect(&vm, &AppViewModel::accountMembersChanged, this, &FuelBunkeringView::refreshRights);
    // The signals only report later changes, so each part is brought up to date once by hand.
    refreshFilterBar();
    refreshVessel();
    refreshRights();
}

void FuelBunkeringView::refreshVessel()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    m_vesselName->setText(vessel ? vessel->name : QString());
    // The filter gets the new vessel before the rights and totals are refreshed, so both already
    // describe that vessel's rows.
    m_filter->setVessel(m_vm.selectedVesselID());
    refreshRights();
    refreshTotals();
}

// Applies the member's current rights to the buttons. It runs on a change of vessel as well as of
// members, since the empty state's button depends on both.
void FuelBunkeringView::refreshRights()
{
    const bool canAdd = m_vm.canAdd(AppTabPermissionKey::bunkering);
    m_add->setVisible(canAdd);
    m_emptyAdd->setVisible(canAdd && m_vm.selectedVessel().has_value());
    m_delegate->canEdit = m_vm.canEdit(AppTabPermissionKey::bunkering);
    m_delegate->canDelete = m_vm.canDelete(AppTabPermissionKey::bunkering);
    // Setting the delegate's flags repaints nothing by itself; without this the old buttons would
    // stay visible until the next paint.
    m_table->viewport()->update();
    // Needed even though no record changed: the hint in the empty state is hidden from members who
    // may not add.
    refreshTotals();
}

void FuelBunkeringView::refreshFilterBar()
{
    // The texts are read back from the filter and not from the menu entry chosen, so they are
    // right however the criteria were changed.
    m_fuelMenu->setText(m_filter->fuel() ? rawValue(*m_filter->fuel()) : u"Fuel Type"_s);
    m_sort->setText(sortText());
    m_sort->setSymbol(m_filter->ascending() ? u"arrow.up.circle"_s : u"arrow.down.circle"_s, 13);
    refreshTotals();
}

void FuelBunkeringView::refreshTotals()
{
    showTotals();
    fitTextColumns();
}

// The totals are summed again over all shown rows, which is cheap; only the measuring of texts is
// limited to the edited ones.
void FuelBunkeringView::refreshEdited(const QModelIndex &first, const QModelIndex &last)
{
    showTotals();
    fitEditedTextColumns(first.row(), last.row());
}

void FuelBunkeringView::showTotals()
{
    // Summed over the shown rows as they stand: an edit reads no copy of the register.
    BunkeringTotals totals;
    for (int row = 0; row < m_filter->rowCount(); ++row)
        totals.add(m_filter->recordAt(row));
    // The order must match the list of statistics in the constructor: records, gallons, cost.
    const QStringList values {LocaleFormat::count(totals.records), totals.gallonsText(), totals.costText()};
    for (qsizetype i = 0; i < m_stats.size(); ++i)
        m_stats[i].second->setText(values[i]);
    // The hint names a button only the members who may add have.
    const bool vessel = m_vm.selectedVessel().has_value();
    m_empty->messageLabel()->setText(vessel ? u"Click “Add Record” to log your first bunkering."_s
                                            : u"Select a vessel to view bunkering records."_s);
    // Without a vessel the message asks for one and concerns everybody. With a vessel it names the
    // add button, so it is shown only to those who have it.
    m_empty->messageLabel()->setVisible(!vessel || m_vm.canAdd(AppTabPermissionKey::bunkering));
    // The cast gives both branches one type, as two unrelated widget classes have no common
    // pointer type here.
    m_stack->setCurrentWidget(totals.records > 0 ? static_cast<QWidget *>(m_table) : m_empty);
}

bool FuelBunkeringView::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport already has its new width when this event arrives. The texts have not changed,
    // so the widths measured before are shared out again without measuring.
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        applyTextColumnWidths();
    return QWidget::eventFilter(watched, event);
}

void FuelBunkeringView::fitTextColumns()
{
    // The array here and the constant in the header must agree, as loops over the one index arrays
    // sized by the other.
    static_assert(std::size(textColumns) == textColumnCount);
    // Creates the caches on the first run and leaves them alone later. The per-record widths below
    // are cleared instead, so records no longer shown drop out while known texts need no new
    // layout.
    m_lineWidths.resize(textColumnCount);
    m_recordWidths.clear();
    m_widest.fill(0);
    QList<QFontMetricsF> lines;
    for (const int c : textColumns)
        lines.append(QFontMetricsF(ui::font(textCell(c, {}).style)));
    const QFontMetricsF caption(ui::font(Text::caption));
    for (int row = 0; row < m_filter->rowCount(); ++row) {
        const BunkeringRecord &record = m_filter->recordAt(row);
        TextWidths widths;
        for (qsizetype i = 0; i < textColumnCount; ++i) {
            // First lines have a cache per column because the styles differ, and a width is only
            // valid for its font. Captions share one style and so one cache.
            widths[i] = textWidth(textColumns[i], record, lines[i], caption, m_lineWidths[i], m_captionWidths);
            m_widest[i] = std::max(m_widest[i], widths[i]);
        }
        m_recordWidths.insert(record.id, widths);
    }
    applyTextColumnWidths();
}

// Falls back to fitTextColumns in two cases, and returns at once then, since that call has
// measured everything and applied the widths.
void FuelBunkeringView::fitEditedTextColumns(int first, int last)
{
    // The edited rows' texts alone: the widest grows with them, and only a row that was the widest
    // and narrowed has every shown text looked at again.
    m_lineWidths.resize(textColumnCount);
    const QFontMetricsF caption(ui::font(Text::caption));
    // The range is clamped to the rows there are, so an invalid first index, with row -1, starts
    // at 0.
    for (int row = std::max(first, 0); row <= last && row < m_filter->rowCount(); ++row) {
        const BunkeringRecord &record = m_filter->recordAt(row);
        const auto known = m_recordWidths.find(record.id);
        // A record without stored widths was not measured in the last full pass, so the stored
        // maxima cannot be relied on for it.
        if (known == m_recordWidths.end()) {
            fitTextColumns();
            return;
        }
        TextWidths widths;
        for (qsizetype i = 0; i < textColumnCount; ++i) {
            const QFontMetricsF line(ui::font(textCell(textColumns[i], {}).style));
            widths[i] = textWidth(textColumns[i], record, line, caption, m_lineWidths[i], m_captionWidths);
            // With a widest text of 180, a row going from 150 to 120 changes nothing for the
            // column. A row going from 180 to 120 may have been the only one that wide, and the
            // next widest is known only after a look at all rows.
            if (widths[i] < (*known)[i] && (*known)[i] >= m_widest[i]) {
                fitTextColumns();
                return;
            }
        }
        // Reached once no column of this row calls for a full pass, so here the maxima can only
        // grow or stay.
        for (qsizetype i = 0; i < textColumnCount; ++i)
            m_widest[i] = std::max(m_widest[i], widths[i]);
        *known = widths;
    }
    applyTextColumnWidths();
}

void FuelBunkeringView::applyTextColumnWidths()
{
    // The room beside the given widths goes to the text columns whose shown texts need more: to
    // each all it needs when the room holds that, else a share in proportion to its need, so that
    // no text is cut while room stays empty. The invoice stretches over the rest.
    int spare = m_table->viewport()->width();
    for (int c = 0; c < BunkeringColumn::count; ++c) {
        // Fixed columns count with their actual width, as the date may be wider than its entry.
        // Text columns count with their starting width, so the room given to them last time is
        // available again and they can shrink as well as grow.
        if (std::find(std::begin(textColumns), std::end(textColumns), c) == std::end(textColumns))
            spare -= m_table->columnWidth(c);
        else
            spare -= columnWidths[c];
    }
    QList<int> wants;
    int wanted = 0;
    for (qsizetype i = 0; i < textColumnCount; ++i) {
        const int c = textColumns[i];
        // Rounded up so that a fraction of a pixel cuts nothing, plus the inset on both sides: a
        // text of 151.2 needs 152 + 16 = 168, so a column of 150 wants 18 more.
        const int needed = int(std::ceil(m_widest[i])) + 2 * cellInset;
        wants << std::max(0, needed - columnWidths[c]);
        wanted += wants.back();
    }
    // In a table narrower than its columns nothing is shared out and the text columns keep their
    // starting widths.
    spare = std::max(spare, 0);
    for (qsizetype i = 0; i < wants.size(); ++i) {
        const int c = textColumns[i];
        // The header stretches this column by itself. Its want still counts in the sum, so the
        // others leave it a share when room is short.
        if (c == BunkeringColumn::invoice)
            continue;
        // Wants of 60, 30, 0 and 30 with 80 to spare give 40, 20, 0 and 20. The division rounds
        // down, so the shares never exceed the room, and it is reached only when wanted is above
        // spare and so not zero. The product is taken in 64 bits to keep it from overflowing.
        const int grow = wanted <= spare ? wants[i] : int(qint64(wants[i]) * spare / wanted);
        m_table->setColumnWidth(c, columnWidths[c] + grow);
    }
}

// The label must match exactly; an unknown one gives an empty string.
QString FuelBunkeringView::totalText(const QString &label) const
{
    for (const auto &[name, value] : m_stats) {
        if (name == label)
            return value->text();
    }
    return {};
}

QString FuelBunkeringView::fuelMenuText() const
{
    return m_fuelMenu->text();
}

QString FuelBunkeringView::sortText() const
{
    return m_filter->ascending() ? u"Oldest First"_s : u"Newest First"_s;
}

void FuelBunkeringView::toggleSort()
{
    // Only the filter is changed here. The button's text and arrow follow through criteriaChanged
    // and refreshFilterBar.
    m_filter->setAscending(!m_filter->ascending());
}

void FuelBunkeringView::setSearchText(const QString &text)
{
    // Goes through the field, so the box shows the text and its textChanged signal passes it on to
    // the filter.
    m_search->field()->setText(text);
}

bool FuelBunkeringView::showsEditButtons() const
{
    return m_delegate->canEdit;
}

bool FuelBunkeringView::showsDeleteButtons() const
{
    return m_delegate->canDelete;
}

void FuelBunkeringView::presentAdd()
{
    // Checked here as well as by hiding the buttons, since the method can be called from
    // elsewhere.
    if (!m_vm.canAdd(AppTabPermissionKey::bunkering))
        return;
    showSheet(new BunkeringFormView(m_vm, std::nullopt, this));
}

void FuelBunkeringView::presentEdit(const QUuid &id)
{
    if (!m_vm.canEdit(AppTabPermissionKey::bunkering))
        return;
    // Looked up by id at this moment, as the record may have been removed since the click, above
    // all when the call was queued behind the closing detail.
    const BunkeringRecord *record = m_vm.collection<BunkeringRecord>().find(id);
    if (!record)
        return;
    showSheet(new BunkeringFormView(m_vm, *record, this));
}

void FuelBunkeringView::presentDetail(const QUuid &id)
{
    const BunkeringRecord *record = m_vm.collection<BunkeringRecord>().find(id);
    // A record hidden by the search or filter does not open either. No sheet will close to clear
    // the selection the click left, so it is cleared here.
    if (!record || !m_filter->shows(id)) {
        m_table->clearSelection();
        return;
    }
    auto *detail = new BunkeringDetailView(m_vm, *record, this);
    // Edit closes the detail first; the form opens once it is gone.
    connect(detail, &BunkeringDetailView::editRequested, this, [this, id] {
        // Only notes the wish to edit; the finished handler below acts on it.
        if (m_vm.canEdit(AppTabPermissionKey::bunkering))
            m_editAfterDetail = id;
    });
    // Handlers run in the order they were connected, so this one comes before the one showSheet
    // adds, while m_sheet still names the detail. The queued call waits for the event loop, by
    // when the detail has been let go. The exchange empties the note, so a later detail closed
    // without Edit opens no form.
    connect(detail, &QDialog::finished, this, [this] {
        if (const std::optional<QUuid> id = std::exchange(m_editAfterDetail, std::nullopt))
            QMetaObject::invokeMethod(
                this, [this, id] { presentEdit(*id); }, Qt::QueuedConnection);
    });
    showSheet(detail);
}

void FuelBunkeringView::deleteRecord(const QUuid &id)
{
    if (!m_vm.canDelete(AppTabPermissionKey::bunkering))
        return;
    m_vm.collection<BunkeringRecord>().remove(id);
}

void FuelBunkeringView::presentExport(BunkeringExport::Format format)
{
    QStringList fuels;
    // The sheet offers the fuels by the same raw texts the table's badges show, and hands the
    // chosen one back as text.
    for (const FuelType fuel : allCases<FuelType>())
        fuels << rawValue(fuel);
    showSheet(new ExportFilterSheet(
        u"Fuel Bunkering Log"_s, format == BunkeringExport::Format::csv ? ExportFormat::csv : ExportFormat::pdf, true,
        fuels,
        [this, format](
            const ExportDateRange &range, const std::optional<QString> &fuel) { runExport(format, range, fuel); },
        this));
}

void FuelBunkeringView::runExport(
    BunkeringExport::Format format, const ExportDateRange &range, const std::optional<QString> &fuel)
{
    // The records are taken when the export runs, not when the sheet opens. The table's own search
    // and filters have already narrowed them; the range and the fuel narrow them further.
    BunkeringExport::save(format, BunkeringExport::subset(m_filter->shownRecords(), range, fuel), this);
}

void FuelBunkeringView::showSheet(QDialog *sheet)
{
    // When the sheet was not opened there is nothing to track, so no handler is connected.
    if (!openAsOnlySheet(m_sheet, sheet))
        return;
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // Compares before clearing, so a sheet that finishes late does not make the view forget a
        // newer one.
        if (m_sheet == sheet)
            m_sheet = nullptr;
        // The row whose click opened the sheet would otherwise stay highlighted after it closes.
        m_table->clearSelection();
    });
}
