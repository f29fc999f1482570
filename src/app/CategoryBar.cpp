#include "app/CategoryBar.h"

#include "app/ShellTabButton.h"
#include "app/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {
void clearRow(QHBoxLayout *row)
{
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// The bars' margins, around their buttons.
QMargins categoryMargins(bool compact)
{
    return compact ? QMargins(10, 3, 10, 3) : QMargins(10, 6, 10, 6);
}

QMargins subTabMargins(bool compact)
{
    return compact ? QMargins(12, 2, 12, 2) : QMargins(12, 4, 12, 4);
}
} // namespace

CategoryBar::CategoryBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"categoryBar"_s);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(categoryMargins(false));
    m_row->setSpacing(4);
}

void CategoryBar::setCompact(bool compact)
{
    m_compact = compact;
    m_row->setContentsMargins(categoryMargins(compact));
    for (const auto &[category, button] : std::as_const(m_buttons))
        button->setCompact(compact);
}

void CategoryBar::refresh(const TabVisibility &visibility, TabCategory active)
{
    clearRow(m_row);
    m_buttons.clear();
    for (TabCategory category : allCases<TabCategory>()) {
        if (!visibility.isCategoryVisible(category))
            continue;
        auto *button = new ShellTabButton(ShellTabButton::Kind::category, symbol(category), title(category), this);
        button->setCurrent(category == active);
        button->setCompact(m_compact);
        connect(button, &ShellTabButton::clicked, this, [this, category] { emit categoryChosen(category); });
        m_row->addWidget(button);
        // Shown now, not when the event loop next turns: the bar's height is read from its size
        // hint right after a rebuild, and hidden buttons count for nothing there.
        button->show();
        m_buttons.append({category, button});
    }
    m_row->addStretch(1);
}

QList<TabCategory> CategoryBar::shownCategories() const
{
    QList<TabCategory> shown;
    for (const auto &[category, button] : m_buttons)
        shown.append(category);
    return shown;
}

ShellTabButton *CategoryBar::button(TabCategory category) const
{
    for (const auto &[c, button] : m_buttons) {
        if (c == category)
            return button;
    }
    return nullptr;
}

void CategoryBar::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ui::Theme::of(this).color(ui::ColorRole::brandBar));
}

SubTabStrip::SubTabStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"subTabStrip"_s);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(subTabMargins(false));
    m_row->setSpacing(2);
}

void SubTabStrip::setCompact(bool compact)
{
    m_compact = compact;
    m_row->setContentsMargins(subTabMargins(compact));
    for (const auto &[tab, button] : std::as_const(m_buttons))
        button->setCompact(compact);
}

void SubTabStrip::refresh(const TabVisibility &visibility, TabCategory active, AppTab tab)
{
    clearRow(m_row);
    m_buttons.clear();
    for (AppTab subTab : subTabs(active)) {
        if (!visibility.isTabVisible(subTab))
            continue;
        const TabDescription description = tabDescription(subTab);
        auto *button = new ShellTabButton(ShellTabButton::Kind::subTab, description.symbol, description.title, this);
        button->setToolTip(description.help);
        button->setCurrent(subTab == tab);
        button->setCompact(m_compact);
        connect(button, &ShellTabButton::clicked, this, [this, subTab] { emit tabChosen(subTab); });
        m_row->addWidget(button);
        button->show(); // as in the category bar
        m_buttons.append({subTab, button});
    }
    m_row->addStretch(1);
}

QList<AppTab> SubTabStrip::shownTabs() const
{
    QList<AppTab> shown;
    for (const auto &[tab, button] : m_buttons)
        shown.append(tab);
    return shown;
}

ShellTabButton *SubTabStrip::button(AppTab tab) const
{
    for (const auto &[t, button] : m_buttons) {
        if (t == tab)
            return button;
    }
    return nullptr;
}

void SubTabStrip::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ui::Theme::of(this).color(ui::ColorRole::brandSubBar));
}
