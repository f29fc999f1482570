#pragma once

#include "app/ui/Ink.h"
#include "app/ui/Style.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class AppViewModel;
class QCheckBox;
class QDate;
class QDateEdit;
class QDialog;
class QTableView;
class QVBoxLayout;
class QWidget;
class TickedRowsFilter;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The pieces the search sheets over every vessel's records share: the header, the date range and
// vessel filters, the table of ticked results and the footer's buttons.
namespace SearchSheetParts {

// The magnifying glass, `title` over `subtitle`, and Close (it rejects the sheet), over a divider.
void addHeader(QDialog *sheet, QVBoxLayout *outer, const QString &title, const QString &subtitle);

// `control` under a small caption, as one widget; `alignment` places the control in its column.
QWidget *captioned(const QString &caption, QWidget *control, QWidget *parent, Qt::Alignment alignment = {});

// "Date range" and, while it is ticked, the first and last day ("to" between them).
struct DateRange {
    QCheckBox *use;
    QDateEdit *start;
    QDateEdit *end;
};
// Adds the row to `column`; `changed` runs after every change of the tick or a day.
DateRange addDateRange(QVBoxLayout *column, const QDate &start, const QDate &end, QWidget *parent, QObject *context,
    const std::function<void()> &changed);

// A picker that opens a menu, its title the choice.
ui::PillButton *menuButton(QWidget *parent);
// Gives `button` a menu of "Any vessel" and then every vessel, read as it opens; a choice hands the
// vessel's id (none for any) to `picked`.
void setVesselMenu(ui::PillButton *button, AppViewModel &vm, QObject *context,
    const std::function<void(std::optional<QUuid>)> &picked);
// The vessel's name; "—" for a vessel the store does not hold.
QString vesselName(const AppViewModel &vm, const QUuid &vesselID);
// The vessel picker's title: the vessel's name, "Any vessel" for none or one the store does not hold.
QString vesselChoiceText(const AppViewModel &vm, const std::optional<QUuid> &vesselID);

// The summary line with "Select All Filtered" and "Clear Selection", over the table of the results
// with their tick boxes; a divider under each.
struct TickedResults {
    ui::Label *summary;
    ui::PillButton *selectAll;
    ui::PillButton *clear;
    QTableView *table;

    // The summary line shows `summaryText`; each button is offered while it has rows to act on.
    void refresh(const TickedRowsFilter &results, const QString &summaryText) const;
};
// The table's columns are `widths` wide from the left, the last one stretched; a click in the tick
// column ticks the row or takes its tick away.
TickedResults addTickedResults(QDialog *sheet, QVBoxLayout *outer, TickedRowsFilter *results, const QList<int> &widths);

// A footer button: `text` after `symbol`, in the subheadline style, with `toolTip`.
ui::PillButton *footerButton(const QString &text, const QString &symbol, const QString &toolTip, const ui::Ink &ink,
    ui::Fill fill, QWidget *parent);

} // namespace SearchSheetParts
