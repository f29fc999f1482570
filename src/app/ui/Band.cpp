/*
 * Makes a plain widget that Qt fills from a palette role; without autoFillBackground the role
 * would not be painted.
 */
#include "app/ui/Band.h"

#include <QWidget>

namespace ui {

QWidget *band(QWidget *parent, QPalette::ColorRole background, const QString &objectName)
{
    auto *widget = new QWidget(parent);
    if (!objectName.isEmpty())
        widget->setObjectName(objectName);
    widget->setAutoFillBackground(true);
    widget->setBackgroundRole(background);
    return widget;
}

} // namespace ui
