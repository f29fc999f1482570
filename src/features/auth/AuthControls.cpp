/*
 * Builds two ready-styled kit widgets for the sign-in screens; each call returns a new widget
 * under the given parent, for the caller to place.
 */
#include "features/auth/AuthControls.h"

#include "app/ui/FormRow.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"

#include <QLineEdit>

ui::FieldFrame *authInputRow(const QString &symbol, QWidget *field, QWidget *parent)
{
    auto *row = new ui::FieldFrame(symbol, field, parent);
    row->setObjectName(QStringLiteral("authInputRow"));
    row->setOnBrand(true);
    row->setMargins(12, 12);
    row->symbolLabel()->setInk(ui::Ink(ui::ColorRole::onBrand).withAlpha(0.4));
    field->setFixedHeight(18);
    return row;
}

ui::PillButton *authTextButton(const QString &text, const ui::TextStyle &style, QWidget *parent, bool underline)
{
    auto *button = new ui::PillButton(text, ui::ColorRole::onBrandTertiary, ui::Fill::plain, parent);
    button->setTextStyle(style);
    button->setPadding(0, 0);
    if (underline) {
        // Taken after setTextStyle, so the underline is added to the font in force by then; the
        // copy has no effect until it is set back.
        QFont f = button->font();
        f.setUnderline(true);
        button->setFont(f);
    }
    return button;
}
