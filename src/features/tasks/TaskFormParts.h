#pragma once

class QScrollArea;
class QWidget;

// Small pieces the task form sheets (new task, log service) are both built from.
namespace TaskFormParts {

// A frameless scroll area that resizes its content to its width and scrolls only up and down.
QScrollArea *verticalScrollArea(QWidget *parent);

} // namespace TaskFormParts
