#pragma once

#include <QString>

class AppViewModel;
class QLineEdit;
class QToolButton;
class QWidget;
namespace ui {
class PillButton;
} // namespace ui

// Pieces the two ISM check sheets share.
namespace ISMSheetParts {

// The menu beside "Completed By": "Type a name…", then the vessel's crew (every vessel's without a
// selection, inactive members too); choosing a member writes the full name into `completedBy`.
QToolButton *crewNameMenu(AppViewModel &vm, QLineEdit *completedBy, QWidget *parent);

// The sheet's prominent confirm button.
ui::PillButton *confirmButton(const QString &title, const QString &symbol, QWidget *parent);
ui::PillButton *cancelButton(QWidget *parent);

} // namespace ISMSheetParts
