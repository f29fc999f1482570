#pragma once

#include "app/ui/Label.h"

namespace Yard {

// A label of the yard screens that shows its text as typed, record text included.
ui::Label *plainLabel(const QString &text, const ui::TextStyle &style, const ui::Ink &ink = ui::ColorRole::text);

} // namespace Yard
