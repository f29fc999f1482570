#include "features/task_library/SortHeaderButton.h"

#include "app/ShellStyle.h"
#include "features/task_library/TaskSheetStyle.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

SortHeaderButton::SortHeaderButton(const QString &title, int chevronSpacing, QWidget *parent) : QPushButton(parent)
{
    setObjectName(u"sort:"_s + title);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(u"QPushButton { border: none; background: transparent; text-align: left; }"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(chevronSpacing);
    m_title = new QLabel(title, this);
    m_title->setFont(ShellStyle::font(11, QFont::DemiBold));
    m_chevron = new QLabel(this);
    m_chevron->setFont(ShellStyle::symbolFont(9));
    for (QLabel *l : {m_title, m_chevron})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_title);
    layout->addWidget(m_chevron);
    layout->addStretch(1);
    setSortState(false, true);
}

void SortHeaderButton::setSortState(bool active, bool ascending)
{
    m_active = active;
    m_ascending = ascending;
    const QColor color = active ? ShellStyle::accent() : TaskSheetStyle::secondary();
    m_title->setStyleSheet(u"color: %1; background: transparent;"_s.arg(ShellStyle::css(color)));
    m_chevron->setText(active ? ShellStyle::symbolGlyph(chevronName()) : QString());
    m_chevron->setStyleSheet(u"color: %1; background: transparent;"_s.arg(ShellStyle::css(ShellStyle::accent())));
    m_chevron->setVisible(active);
}

QString SortHeaderButton::chevronName() const
{
    if (!m_active)
        return QString();
    return m_ascending ? u"chevron.up"_s : u"chevron.down"_s;
}
