#pragma once

#include "app/ui/Ink.h"

#include <QString>

#include <functional>

class AppViewModel;
class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QObject;
class QWidget;
class RecordListModelBase;
class RegisterCounter;
namespace ui {
class EmptyState;
class Label;
class PillButton;
class SymbolButton;
} // namespace ui

// The bands the equipment and the document register are built from: the title band with its
// counters and buttons, the filter bar, the empty state and the footer. Both screens lay them out
// alike; their texts, symbols, object names and the few sizes that differ are the parameters.
namespace RegisterScreenParts {

struct TitleBand {
    QWidget *widget = nullptr;
    QHBoxLayout *row = nullptr;
    ui::Label *subtitle = nullptr;
};
// The screen's symbol, its title and under it an empty line for the vessel's name (named
// `subtitleName`); the counters and buttons follow in `row`.
TitleBand titleBand(QWidget *screen, const QString &objectName, const QString &symbol, const QString &title,
    const QString &subtitleName);
RegisterCounter *addCounter(
    const TitleBand &band, const QString &label, const ui::Ink &ink, bool greyAtZero, const QString &objectName);

struct ExportEntries {
    std::function<void()> csv;
    std::function<void()> excel;
    std::function<void()> pdf;
};
// A divider, then the tinted export button; its menu offers CSV, Excel and PDF, which run in
// `receiver`'s context.
ui::PillButton *addExportButton(const TitleBand &band, const QString &text, const QString &objectName,
    QObject *receiver, const ExportEntries &entries);
// The solid add button; the screen connects it.
ui::PillButton *addAddButton(
    const TitleBand &band, const QString &text, const QString &objectName, const QString &toolTip);

struct FilterBar {
    QWidget *widget = nullptr;
    QHBoxLayout *row = nullptr;
    QLineEdit *search = nullptr;
    ui::SymbolButton *clearSearch = nullptr;
};
// The search line and a divider after it; the filters follow in `row`.
FilterBar filterBar(QWidget *screen, const QString &objectName, const QString &placeholder, const QString &searchName);
// A picker `width` wide whose first entry, "all", carries no data; the screen adds the rest.
QComboBox *addPicker(
    const FilterBar &bar, const QString &objectName, const QString &accessibleName, int width, const QString &allText);
// A check box that narrows the rows, with a small tinted symbol.
QCheckBox *addSwitch(
    const FilterBar &bar, const QString &text, const QString &objectName, const QString &symbol, ui::Tint tint);

// The empty register: a large faint symbol, a title and a wrapped message, in secondary text.
ui::EmptyState *emptyState(
    QWidget *parent, const QString &symbol, const QString &objectName, double symbolAlpha, int messageWidth);

struct Footer {
    QWidget *widget = nullptr;
    QHBoxLayout *row = nullptr;
    ui::Label *count = nullptr;
};
// The row count on the left; anything more follows in `row`, then addHint.
Footer footer(QWidget *screen, const QString &objectName, const QString &countName);
// The hint on how to use the table, at the far end.
// The hint after a stretch, in footnote size and secondary text; the screen may change its words.
ui::Label *addHint(const Footer &footer, const QString &hint);

struct Updates {
    std::function<void()> refresh;
    std::function<void()> showVessel;
    std::function<void()> refreshRights;
};
// Keeps the screen current: `refresh` when the shown rows change, when any record of `collection`
// does (the header counts the rows the filters hide too) and when the vessels do; `showVessel`
// when another vessel is selected; `refreshRights` when the members or the sign-in change.
void keepCurrent(QWidget *screen, AppViewModel &vm, QAbstractItemModel &rows, RecordListModelBase &collection,
    const Updates &updates);

} // namespace RegisterScreenParts
