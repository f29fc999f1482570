#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QScrollArea;
class QWidget;

// Small pieces the task form sheets (new task, log service) are both built from.
namespace TaskFormParts {

// A label in the interface font; in the palette's secondary colour unless `secondary` is false.
QLabel *textLabel(const QString &text, qreal pixels, QFont::Weight weight, QWidget *parent, bool secondary = true);
// The colour with its alpha set to `alpha` (not multiplied).
QColor withAlpha(QColor color, double alpha);
// A frameless scroll area that resizes its content to its width and scrolls only up and down.
QScrollArea *verticalScrollArea(QWidget *parent);

} // namespace TaskFormParts
