#pragma once

#include <functional>

class QWidget;

namespace ui {

// Calls `apply` with whether `widget`'s window is short (below Metrics::compactBelowHeight: a
// laptop's screen at a larger text size) once the widget is first laid out, and again each time
// the window becomes short or tall: the shell's bars and a screen's fixed parts take less room
// there. Follows the widget's own resizes, which every change of the window's height brings.
void whenWindowShort(QWidget *widget, std::function<void(bool isShort)> apply);

} // namespace ui
