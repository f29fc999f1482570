/*
 * Builds labels as plain text, so markup typed into a record is shown literally.
 */
#include "features/yard/YardLabel.h"

namespace Yard {

ui::Label *plainLabel(const QString &text, const ui::TextStyle &style, const ui::Ink &ink)
{
    auto *label = new ui::Label(text, style, ink);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace Yard
