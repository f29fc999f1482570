#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QPlainTextEdit;
class QWidget;
namespace ui {
class PillButton;
class SymbolButton;
} // namespace ui

// Small pieces that record forms and their lists share: the prominent add button, quiet icon
// buttons, a currency picker and a captioned description editor.
namespace RecordFormParts {

// A prominent button that adds a record: `title` after the "plus.circle.fill" symbol, medium
// weight at `size`.
ui::PillButton *addButton(const QString &title, int size, QWidget *parent = nullptr);

// A small borderless button showing only `symbol` at `size`, in the secondary text colour.
ui::SymbolButton *secondarySymbolButton(const QString &symbol, int size, QWidget *parent = nullptr);

// Fills `picker` with one entry per code, in order: the code as text and as data. A code outside
// the list set as current afterwards shows no entry selected.
void fillCurrencyPicker(QComboBox *picker, const QStringList &codes);
// Selects `code` in a picker filled by fillCurrencyPicker; none selected when it is not offered.
void selectCurrency(QComboBox *picker, const QString &code);

// The caption "Description" above `editor`, as one widget the caller places in its column.
QWidget *descriptionEditorField(QPlainTextEdit *editor, QWidget *parent = nullptr);

} // namespace RecordFormParts
