#include "features/tasks/TaskFormParts.h"

#include <QScrollArea>

namespace TaskFormParts {

QScrollArea *verticalScrollArea(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

} // namespace TaskFormParts
