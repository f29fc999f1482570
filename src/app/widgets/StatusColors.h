#pragma once

#include <QColor>

// The three status colours the task list, the home dashboard and the record books share. They are
// also the theme's status tints (ui::Tint::statusRed, ...); the colour names that records keep
// ("red", "orange", ...) are read by ui::tintNamed.
namespace StatusColors {

const QColor &statusRed();
const QColor &statusAmber();
const QColor &statusGreen();

} // namespace StatusColors
