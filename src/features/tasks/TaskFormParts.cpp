#include "features/tasks/TaskFormParts.h"

#include "app/ShellStyle.h"

#include <QLabel>
#include <QScrollArea>

using namespace Qt::Literals::StringLiterals;

namespace TaskFormParts {

QLabel *textLabel(const QString &text, qreal pixels, QFont::Weight weight, QWidget *parent, bool secondary)
{
    auto *label = new QLabel(text, parent);
    label->setFont(ShellStyle::font(pixels, weight));
    if (secondary)
        label->setStyleSheet(u"color: %1;"_s.arg(ShellStyle::css(ShellStyle::secondary(parent))));
    return label;
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QScrollArea *verticalScrollArea(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

} // namespace TaskFormParts
