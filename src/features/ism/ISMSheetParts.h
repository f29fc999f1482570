#pragma once

#include <QString>

class AppViewModel;
class QDialog;
class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QWidget;
namespace ui {
class PillButton;
class SymbolButton;
} // namespace ui

// Pieces the two ISM check sheets share.
namespace ISMSheetParts {

// The menu beside "Completed By": "Type a name…", then the vessel's crew (every vessel's without a
// selection, inactive members too); choosing a member writes the full name into `completedBy`.
QToolButton *crewNameMenu(AppViewModel &vm, QLineEdit *completedBy, QWidget *parent);

// The sheet's prominent confirm button.
ui::PillButton *confirmButton(const QString &title, const QString &symbol, QWidget *parent);
// The sheet's footer row, `margin` pixels in: "Cancel" (it rejects the sheet), then `confirm` at the
// trailing edge.
QHBoxLayout *footer(QDialog *sheet, ui::PillButton *confirm, int margin);
// The round "xmark" at the end of the sheet's title row; it rejects the sheet.
ui::SymbolButton *closeButton(QDialog *sheet, int size);

} // namespace ISMSheetParts
