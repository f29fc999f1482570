/*
 * Stacks a caption label over a control in a box without margins; the box becomes the parent of
 * both, so deleting it deletes the control too.
 */
#include "app/widgets/Captioned.h"

#include "app/ui/Label.h"

#include <QVBoxLayout>

QWidget *captioned(const QString &caption, QWidget *control, QWidget *parent, const ui::TextStyle &style, int spacing,
    Qt::Alignment alignment)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(new ui::Label(caption, style, ui::ColorRole::secondaryText, box));
    control->setParent(box);
    column->addWidget(control, 0, alignment);
    return box;
}
