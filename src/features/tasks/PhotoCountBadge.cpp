#include "features/tasks/PhotoCountBadge.h"

#include "app/ShellStyle.h"
#include "features/tasks/TaskListStyle.h"

using namespace Qt::Literals::StringLiterals;

PhotoCountBadge::PhotoCountBadge(int count, QWidget *parent) : QLabel(parent)
{
    setFont(TaskListStyle::font(11, QFont::DemiBold));
    const QColor accent = ShellStyle::accent();
    const int height = fontMetrics().height() + 2;
    setStyleSheet(u"QLabel { color: %1; background: %2; padding: 1px 6px; border-radius: %3px; }"_s
                      .arg(TaskListStyle::css(accent), TaskListStyle::css(TaskListStyle::withAlpha(accent, 0.15)))
                      .arg(height / 2));
    setCount(count);
}

void PhotoCountBadge::setCount(int count)
{
    m_count = count;
    setText(QString::number(count));
}
