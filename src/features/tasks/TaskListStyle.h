#pragma once

#include "app/ShellStyle.h"
#include "model/TaskDueStatus.h"
#include "model/TaskEnums.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QPalette;
class QWidget;

// Colours, fonts and small widgets the task list and its rows share, so the screen, the rows, the
// hours editor and the legend draw with one set of values. Sizes are logical pixels.
namespace TaskListStyle {

// The engine meters' blue, sRGB 0.09, 0.37, 0.65.
QColor meterBlue(double alpha = 1.0);
// The pure red of overdue counts and the status legend (not the platform's red).
QColor overdueRed();
// A platform colour by name: "red", "orange", "green", "blue", "purple", "teal", ...
QColor named(const QString &name, double alpha = 1.0);
// The secondary text colour of the palette.
QColor secondary(const QPalette &palette, double alpha = 1.0);
// `color` with its opacity multiplied by `alpha`.
using ShellStyle::withAlpha;
// "rgba(r, g, b, a)" for style sheets.
QString css(const QColor &color);

// The system font at a pixel size and weight.
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
QLabel *label(const QString &text, int pixelSize, QFont::Weight weight, const QColor &color, QWidget *parent);
// A label showing one symbol tinted in `color`, `pixelSize` high.
QLabel *symbolLabel(const QString &symbolName, int pixelSize, const QColor &color, QWidget *parent);

// The task row's colour of a status: red, orange, green, or secondary once completed.
QColor statusColor(TaskDueStatus status, const QPalette &palette);

// The kind badge and kind chip of a task kind: symbol, short label, long name, colour.
struct KindStyle {
    QString symbol;
    QString shortLabel;
    QString tooltip;
    QColor color;
};
KindStyle kindStyle(TaskKind kind, const QPalette &palette);

} // namespace TaskListStyle
