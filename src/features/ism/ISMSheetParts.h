#pragma once

#include <QList>
#include <QString>

class AppViewModel;
class QDialog;
class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;
namespace ui {
class FormRow;
class PillButton;
class SymbolButton;
} // namespace ui

// Pieces the ISM check sheets share.
namespace ISMSheetParts {

// The top of a check form: `symbol` and `title` in the headline and, when given, `aside` after them
// in secondary text; the close button at the trailing edge; over a divider.
void addFormTitle(
    QDialog *sheet, QVBoxLayout *outer, const QString &symbol, const QString &title, const QString &aside = {});

// A sheet's scrolling form, `margin` pixels in with `spacing` between its parts, and under it the
// footer. The sheet fills `form` (its widgets on `content`), then calls finish.
class FormBody {
public:
    FormBody(QDialog *sheet, int margin, int spacing);

    // A row of `controls` after a caption `labelWidth` wide, the controls stretched.
    ui::FormRow *addRow(const QString &caption, QList<QWidget *> controls, int labelWidth) const;
    // Ends the form with free room, and lays it, a divider and the footer with `confirm` into `outer`.
    void finish(QVBoxLayout *outer, ui::PillButton *confirm) const;

    QWidget *content;
    QVBoxLayout *form;

private:
    QDialog *m_sheet;
    QScrollArea *m_scroll;
    int m_margin;
};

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
