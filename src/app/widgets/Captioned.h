#pragma once

#include "app/ui/Typography.h"

#include <Qt>

class QString;
class QWidget;

// `control` under `caption` in the secondary text colour, as one block for a form's column: the
// caption in `style`, `spacing` pixels above the control, which `alignment` places in the column.
// A child of `parent` from the start when one is given.
QWidget *captioned(const QString &caption, QWidget *control, QWidget *parent = nullptr,
    const ui::TextStyle &style = ui::Text::subheadline.medium(), int spacing = 5, Qt::Alignment alignment = {});
