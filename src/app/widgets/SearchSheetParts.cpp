/*
 * Builds the parts of a search sheet from top to bottom, adding most of them straight to the
 * layout the caller passes in. User actions leave through callbacks or go to the TickedRowsFilter,
 * which holds the ticks; the widgets hold no results of their own. The vessel menu and the vessel
 * texts read the view model when needed, so they follow its current list. The summary and its
 * buttons change only when the sheet calls refresh.
 */
#include "app/widgets/SearchSheetParts.h"

#include "app/widgets/Captioned.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/Metrics.h"
#include "app/ui/PillButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/SheetTitleRow.h"
#include "app/widgets/TickedRowsFilter.h"
#include "store/AppViewModel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace SearchSheetParts {

void addHeader(QDialog *sheet, QVBoxLayout *outer, const QString &title, const QString &subtitle)
{
    const SheetTitleRow top(sheet, u"magnifyingglass.circle.fill"_s, ColorRole::accentText, title);
    top.titles->addWidget(new ui::Label(subtitle, Text::subheadline, ColorRole::secondaryText, sheet));
    auto *close = new ui::PillButton(u"Close"_s, ColorRole::text, ui::Fill::bordered, sheet);
    close->setTextStyle(Text::body);
    close->setRadius(ui::Metrics::radiusBadge);
    close->setPadding(8, 4);
    QObject::connect(close, &QPushButton::clicked, sheet, &QDialog::reject);
    // AlignTop keeps the button level with the top of the title block instead of centred against
    // its two lines.
    top.row->addWidget(close, 0, Qt::AlignTop);
    outer->addLayout(top.row);
    outer->addWidget(new ui::Divider(sheet));
}

QWidget *captioned(const QString &caption, QWidget *control, QWidget *parent, Qt::Alignment alignment)
{
    // The leading colons reach the shared function outside this namespace; without them the name
    // would find this function itself.
    return ::captioned(caption, control, parent, Text::caption.medium(), 3, alignment);
}

DateRange addDateRange(QVBoxLayout *column, const QDate &start, const QDate &end, QWidget *parent, QObject *context,
    const std::function<void()> &changed)
{
    auto *dates = new QHBoxLayout;
    dates->setSpacing(12);
    DateRange range {};
    range.use = new QCheckBox(u"Date range"_s, parent);
    ui::setTextStyle(range.use, Text::subheadline);
    range.start = new QDateEdit(start, parent);
    range.start->setCalendarPopup(true);
    range.end = new QDateEdit(end, parent);
    range.end->setCalendarPopup(true);
    auto *to = new ui::Label(u"to"_s, Text::subheadline, ColorRole::secondaryText, parent);
    // The box starts unticked and toggled comes only with a change, so the dates are hidden here
    // to match.
    for (QWidget *w : std::initializer_list<QWidget *> {range.start, to, range.end})
        w->setVisible(false);
    // The lambda copies the struct's pointers, so both date fields must exist before this line.
    // The callback runs last, when the fields already show the new state.
    QObject::connect(range.use, &QCheckBox::toggled, context, [range, to, changed](bool on) {
        range.start->setVisible(on);
        to->setVisible(on);
        range.end->setVisible(on);
        changed();
    });
    QObject::connect(range.start, &QDateEdit::dateChanged, context, changed);
    QObject::connect(range.end, &QDateEdit::dateChanged, context, changed);
    dates->addWidget(range.use);
    dates->addWidget(range.start);
    dates->addWidget(to);
    dates->addWidget(range.end);
    dates->addStretch(1);
    column->addLayout(dates);
    return range;
}

// The button starts without text; the caller sets it, for instance from vesselChoiceText.
ui::PillButton *menuButton(QWidget *parent)
{
    auto *button = new ui::PillButton(QString(), ColorRole::text, ui::Fill::tinted, parent);
    button->setTextStyle(Text::subheadline);
    button->setRadius(ui::Metrics::radiusControl);
    button->setPadding(8, 4);
    return button;
}

// The view model is captured by reference and must stay alive as long as the menu can open.
// Picking an entry only calls the callback; the button's text is left to the caller.
void setVesselMenu(
    ui::PillButton *button, AppViewModel &vm, QObject *context, const std::function<void(std::optional<QUuid>)> &picked)
{
    auto *vessels = new QMenu(button);
    // Filling the menu each time it opens picks up vessels added, renamed or removed since the
    // last time; clearing it first prevents doubled entries.
    QObject::connect(vessels, &QMenu::aboutToShow, context, [&vm, vessels, context, picked] {
        vessels->clear();
        vessels->addAction(u"Any vessel"_s, context, [picked] { picked(std::nullopt); });
        vessels->addSeparator();
        for (const Vessel &vessel : vm.vessels()) {
            // The id is copied because the action can be triggered after this loop and its
            // reference are gone.
            const QUuid id = vessel.id;
            vessels->addAction(vessel.name, context, [picked, id] { picked(id); });
        }
    });
    button->setMenu(vessels);
}

QString vesselName(const AppViewModel &vm, const QUuid &vesselID)
{
    for (const Vessel &vessel : vm.vessels()) {
        if (vessel.id == vesselID)
            return vessel.name;
    }
    return u"—"_s;
}

// Takes the dash from vesselName as the sign that no vessel matched, so the two texts must change
// together. A filter still set to a removed vessel thus reads "Any vessel" rather than a dash.
QString vesselChoiceText(const AppViewModel &vm, const std::optional<QUuid> &vesselID)
{
    const QString vessel = vesselID ? vesselName(vm, *vesselID) : QString();
    return !vesselID || vessel == u"—"_s ? u"Any vessel"_s : vessel;
}

// Selecting depends on the rows shown and clearing on the ticks held: with no rows shown but two
// ticks held, only the clear button is enabled. Nothing connected in addTickedResults calls this,
// so the sheet has to do so after a change of rows or ticks.
void TickedResults::refresh(const TickedRowsFilter &results, const QString &summaryText) const
{
    summary->setText(summaryText);
    selectAll->setEnabled(results.rowCount() > 0);
    clear->setEnabled(!results.ticked().isEmpty());
}

TickedResults addTickedResults(QDialog *sheet, QVBoxLayout *outer, TickedRowsFilter *results, const QList<int> &widths)
{
    TickedResults parts {};
    auto *summaryRow = new QHBoxLayout;
    summaryRow->setContentsMargins(20, 8, 20, 8);
    parts.summary = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, sheet);
    summaryRow->addWidget(parts.summary);
    summaryRow->addStretch(1);
    parts.selectAll = new ui::PillButton(u"Select All Filtered"_s, ColorRole::accentText, ui::Fill::plain, sheet);
    parts.selectAll->setTextStyle(Text::footnote);
    QObject::connect(parts.selectAll, &QPushButton::clicked, results, &TickedRowsFilter::tickAllShown);
    summaryRow->addWidget(parts.selectAll);
    parts.clear = new ui::PillButton(u"Clear Selection"_s, ColorRole::accentText, ui::Fill::plain, sheet);
    parts.clear->setTextStyle(Text::footnote);
    QObject::connect(parts.clear, &QPushButton::clicked, results, &TickedRowsFilter::clearTicks);
    summaryRow->addWidget(parts.clear);
    outer->addLayout(summaryRow);
    outer->addWidget(new ui::Divider(sheet));

    QTableView *table = parts.table = new QTableView(sheet);
    table->setModel(results);
    // Rows are chosen by their ticks, so the view's own selection is turned off to avoid a second
    // kind of marking.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(24);
    table->horizontalHeader()->setSectionsClickable(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setStretchLastSection(true);
    // The header has sections only once the model is set, so widths given before setModel would be
    // lost. With widths 30, 90 and 200, columns 0, 1 and 2 get them in that order, though a last
    // column is stretched regardless.
    for (int c = 0; c < widths.size(); ++c)
        table->setColumnWidth(c, widths[c]);
    ui::setTextStyle(table, Text::subheadline);
    // The table shows the filter directly, so the clicked row is already the filter's row and
    // needs no mapping. Clicks outside column 0 do nothing.
    QObject::connect(table, &QAbstractItemView::clicked, sheet, [results](const QModelIndex &index) {
        if (index.column() == 0)
            results->toggleTicked(index.row());
    });
    // The table alone has a stretch factor here, so it takes the height the summary and dividers
    // leave.
    outer->addWidget(table, 1);
    outer->addWidget(new ui::Divider(sheet));
    return parts;
}

// The caller chooses ink and fill, which lets one footer mix prominent and quiet buttons with the
// same symbol size and text style.
ui::PillButton *footerButton(const QString &text, const QString &symbol, const QString &toolTip, const ui::Ink &ink,
    ui::Fill fill, QWidget *parent)
{
    auto *button = new ui::PillButton(text, ink, fill, parent);
    button->setSymbol(symbol, 12);
    button->setTextStyle(Text::subheadline);
    button->setToolTip(toolTip);
    return button;
}

} // namespace SearchSheetParts
