#pragma once

#include "app/ui/FormRow.h"
#include "app/ui/PillButton.h"

#include <QString>

// The two controls every sign-in screen repeats, made of the kit's widgets on the navy.

// A framed input row: the symbol (14 points, white at 40 %, 20 points wide), 10 points, the field;
// 12 points inside, the field fill behind, a 1-point outline, corner radius 8.
ui::FieldFrame *authInputRow(const QString &symbol, QWidget *field, QWidget *parent = nullptr);

// A borderless button showing only its text, in the navy's quiet text colour.
ui::PillButton *authTextButton(
    const QString &text, const ui::TextStyle &style, QWidget *parent = nullptr, bool underline = false);
