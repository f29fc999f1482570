/*
 * Builds a flat push button whose whole look comes from two child labels, a title and a chevron.
 * setSortState() stores the two flags first and only then updates the labels, because
 * chevronName() works from the stored flags and not from arguments.
 */
#include "features/task_library/SortHeaderButton.h"

#include "app/ui/Label.h"

#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

SortHeaderButton::SortHeaderButton(const QString &title, int chevronSpacing, QWidget *parent) : QPushButton(parent)
{
    setObjectName(u"sort:"_s + title);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(chevronSpacing);
    m_title = new ui::Label(title, ui::Text::footnote.semibold(), ui::ColorRole::secondaryText, this);
    m_chevron = new ui::SymbolLabel(QString(), 9, ui::ColorRole::accentText, this);
    // Mouse events have to pass through the labels to the button beneath, or a press on the text
    // would not count as a click on the heading.
    for (QLabel *l : {static_cast<QLabel *>(m_title), static_cast<QLabel *>(m_chevron)})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_title);
    layout->addWidget(m_chevron);
    layout->addStretch(1);
    setSortState(false, true);
}

void SortHeaderButton::paintEvent(QPaintEvent *)
{
    // The labels are the whole look: no button face.
}

void SortHeaderButton::setSortState(bool active, bool ascending)
{
    m_active = active;
    m_ascending = ascending;
    m_title->setInk(active ? ui::ColorRole::accentText : ui::ColorRole::secondaryText);
    m_chevron->setSymbol(chevronName());
    m_chevron->setVisible(active);
}

QString SortHeaderButton::chevronName() const
{
    if (!m_active)
        return QString();
    return m_ascending ? u"chevron.up"_s : u"chevron.down"_s;
}
