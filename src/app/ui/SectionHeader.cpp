/*
 * Builds a heading as a button made of child labels in one row, which paint everything there is to
 * see. The title and the stretch after it are made up front; the count label appears with the
 * first setCount. While the header is collapsible its labels let the mouse through, so a press
 * anywhere on them reaches the button. A click only emits clicked(): the expanded state and the
 * chevron change through setCollapsible alone.
 */
#include "app/ui/SectionHeader.h"

#include "app/ui/Label.h"
#include "app/ui/Metrics.h"
#include "model/LocaleFormat.h"

#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

SectionHeader::SectionHeader(const QString &symbol, const QString &title, QWidget *parent) : QAbstractButton(parent)
{
    // Not drawn, since paintEvent paints nothing, but it gives the button its accessible name.
    setText(title);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(Metrics::spaceHair, 0, 0, 0);
    m_row->setSpacing(Metrics::spaceSmall);
    m_chevron = new SymbolLabel(u"chevron.right"_s, 10, ColorRole::secondaryText, this);
    m_chevron->hide();
    m_row->addWidget(m_chevron);
    if (!symbol.isEmpty()) {
        m_symbol = new SymbolLabel(symbol, 12, ColorRole::secondaryText, this);
        m_row->addWidget(m_symbol);
    }
    m_title = new Label(title, Text::subheadline.semibold(), ColorRole::secondaryText, this);
    m_title->setObjectName(u"sectionName"_s);
    m_row->addWidget(m_title);
    m_row->addStretch(1);
    setFocusPolicy(Qt::NoFocus);
}

void SectionHeader::setTitleStyle(const TextStyle &style, const Ink &ink)
{
    m_title->setTextStyle(style);
    m_title->setInk(ink);
}

void SectionHeader::setSymbolStyle(int size, const Ink &ink)
{
    // An empty symbol in the constructor leaves no label to style, and the call does nothing.
    if (!m_symbol)
        return;
    m_symbol->setFixedSize(size, size);
    m_symbol->setInk(ink);
}

void SectionHeader::setCount(qsizetype count)
{
    if (!m_count) {
        m_count = new Label(QString(), Text::footnote, ColorRole::secondaryText, this);
        m_count->setObjectName(u"sectionCount"_s);
        // setCollapsible may have run before this label existed, so the label takes on the current
        // state here.
        m_count->setAttribute(Qt::WA_TransparentForMouseEvents, m_collapsible);
        m_row->insertWidget(m_row->indexOf(m_title) + 1, m_count);
    }
    m_count->setText(u"("_s + LocaleFormat::count(count) + u")"_s);
}

void SectionHeader::setCollapsible(bool collapsible, bool expanded)
{
    m_expanded = expanded;
    m_collapsible = collapsible;
    m_chevron->setVisible(collapsible);
    m_chevron->setRotation(expanded ? 90 : 0);
    setCursor(collapsible ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The whole line is the button: its labels let the pointer through.
    for (QWidget *child : {static_cast<QWidget *>(m_chevron), static_cast<QWidget *>(m_symbol),
             static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_count)}) {
        // The symbol and the count are optional and may be null.
        if (child)
            child->setAttribute(Qt::WA_TransparentForMouseEvents, collapsible);
    }
}

void SectionHeader::addBesideTitle(QWidget *widget)
{
    widget->setParent(this);
    // Each widget goes directly behind the count or title, so later ones land before earlier ones:
    // adding A, then B gives title, B, A.
    QWidget *before = m_count ? static_cast<QWidget *>(m_count) : static_cast<QWidget *>(m_title);
    m_row->insertWidget(m_row->indexOf(before) + 1, widget);
}

void SectionHeader::addTrailing(QWidget *widget)
{
    widget->setParent(this);
    // Behind the constructor's stretch, so these widgets sit at the far end in call order.
    m_row->addWidget(widget);
}

QSize SectionHeader::sizeHint() const
{
    return m_row->sizeHint();
}

// QAbstractButton leaves this pure virtual, so it has to be defined even though it draws nothing.
void SectionHeader::paintEvent(QPaintEvent *)
{
}

} // namespace ui
