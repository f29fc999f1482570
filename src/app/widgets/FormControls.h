#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
namespace ui {
class PillButton;
}

// Labels and picker rows that the record forms of several features share: the add buttons' label,
// the rows of text pickers and the currency picker's rows.
namespace FormControls {

// Labels `button` as one that adds something: `title` after the "plus.circle.fill" symbol, both
// at `size` points, the title in medium weight.
void addButtonLabel(ui::PillButton *button, const QString &title, int size);
// The same label with the title in the regular weight.
void plainAddButtonLabel(ui::PillButton *button, const QString &title, int size);

// The currencies every currency picker offers, in menu order: USD, EUR, GBP, AUD, CAD.
const QStringList &currencyCodes();

// Adds a row that shows `text` and carries it as its data, so that choosing it picks the text.
void textPickerRow(QComboBox *picker, const QString &text);

using PickerRowBuilder = std::function<void(QComboBox *, const QString &)>;
// Adds one row per code of `codes`, in order, each built by `row`.
void currencyPickerRows(QComboBox *picker, const QStringList &codes, const PickerRowBuilder &row = textPickerRow);

} // namespace FormControls
