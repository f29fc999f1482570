/*
 * Builds small widgets for record forms, leaving the shared button label and currency rows to
 * FormControls. The currency functions work as a pair: the picker is filled first, and a code is
 * then selected by the data stored with its entry.
 */
#include "app/widgets/RecordFormParts.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/FormControls.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace RecordFormParts {

ui::PillButton *addButton(const QString &title, int size, QWidget *parent)
{
    auto *button = new ui::PillButton(title, ui::ColorRole::accent, ui::Fill::solid, parent);
    FormControls::addButtonLabel(button, title, size);
    return button;
}

ui::SymbolButton *secondarySymbolButton(const QString &symbol, int size, QWidget *parent)
{
    return new ui::SymbolButton(symbol, size, ui::ColorRole::secondaryText, parent);
}

void fillCurrencyPicker(QComboBox *picker, const QStringList &codes)
{
    // Emptying the picker first lets it be filled again without doubling its entries.
    picker->clear();
    FormControls::currencyPickerRows(picker, codes);
}

void selectCurrency(QComboBox *picker, const QString &code)
{
    // findData gives -1 for a code that is not offered, and an index of -1 leaves the picker with
    // nothing selected.
    picker->setCurrentIndex(picker->findData(code));
}

QWidget *descriptionEditorField(QPlainTextEdit *editor, QWidget *parent)
{
    auto *field = new QWidget(parent);
    auto *column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(
        new ui::Label(u"Description"_s, ui::Text::subheadline.medium(), ui::ColorRole::secondaryText, field));
    // The new field becomes the editor's parent, so the editor is deleted with it.
    editor->setParent(field);
    // AlignTop keeps the editor at its preferred height when the field is given more room; it
    // still fills the width.
    column->addWidget(editor, 0, Qt::AlignTop);
    return field;
}

} // namespace RecordFormParts
