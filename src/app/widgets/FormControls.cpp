/*
 * Fills in buttons and combo boxes that the caller owns; both button labels go through one helper
 * and differ only in font weight.
 */
#include "app/widgets/FormControls.h"

#include "app/ui/PillButton.h"

#include <QComboBox>

using namespace Qt::Literals::StringLiterals;

namespace FormControls {

namespace {
void label(ui::PillButton *button, const QString &title, int size, QFont::Weight weight)
{
    button->setText(title);
    button->setSymbol(u"plus.circle.fill"_s, size);
    button->setTextStyle(ui::TextStyle {size, weight});
}
} // namespace

void addButtonLabel(ui::PillButton *button, const QString &title, int size)
{
    label(button, title, size, QFont::Medium);
}

void plainAddButtonLabel(ui::PillButton *button, const QString &title, int size)
{
    label(button, title, size, QFont::Normal);
}

// The list is built on the first call and shared afterwards, so the returned reference stays valid
// between calls.
const QStringList &currencyCodes()
{
    static const QStringList codes {u"USD"_s, u"EUR"_s, u"GBP"_s, u"AUD"_s, u"CAD"_s};
    return codes;
}

void textPickerRow(QComboBox *picker, const QString &text)
{
    picker->addItem(text, text);
}

// `row` decides what a row shows and carries. It must not be empty when there are codes, since
// calling an empty std::function throws.
void currencyPickerRows(QComboBox *picker, const QStringList &codes, const PickerRowBuilder &row)
{
    for (const QString &code : codes)
        row(picker, code);
}

} // namespace FormControls
