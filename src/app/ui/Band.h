#pragma once

#include <QPalette>
#include <QString>

class QWidget;

namespace ui {

// A strip across a screen (its title bar, a filter bar, a footer) filled with a colour of the
// palette, so that it follows the appearance.
QWidget *band(QWidget *parent, QPalette::ColorRole background, const QString &objectName = {});

} // namespace ui
