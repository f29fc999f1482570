/*
 * Keeps the count as a number and as the badge's text, both written together in setCount().
 */
#include "features/tasks/PhotoCountBadge.h"

PhotoCountBadge::PhotoCountBadge(int count, QWidget *parent) : ui::Badge(QString(), ui::ColorRole::accentText, parent)
{
    setTextStyle(ui::Text::footnote.semibold());
    setWash(0.15);
    setPadding(6, 1);
    setCount(count);
}

void PhotoCountBadge::setCount(int count)
{
    m_count = count;
    setText(QString::number(count));
}
