#pragma once

#include "app/TabCategory.h"
#include "app/TabVisibility.h"

#include <QWidget>

class QHBoxLayout;
class ShellTabButton;

// The row of category buttons: one per visible category, in declaration order.
class CategoryBar : public QWidget {
    Q_OBJECT
public:
    explicit CategoryBar(QWidget *parent = nullptr);
    void refresh(const TabVisibility &visibility, TabCategory active);
    // Its buttons in less padding: the bar of a short window.
    void setCompact(bool compact);
    QList<TabCategory> shownCategories() const;
    ShellTabButton *button(TabCategory category) const;

signals:
    void categoryChosen(TabCategory category);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_row;
    QList<std::pair<TabCategory, ShellTabButton *>> m_buttons;
    bool m_compact = false;
};

// The strip of sub-tab buttons of the active category: its visible tabs in list order.
class SubTabStrip : public QWidget {
    Q_OBJECT
public:
    explicit SubTabStrip(QWidget *parent = nullptr);
    void refresh(const TabVisibility &visibility, TabCategory active, AppTab tab);
    // Its buttons in less padding, each symbol beside its title: the strip of a short window.
    void setCompact(bool compact);
    QList<AppTab> shownTabs() const;
    ShellTabButton *button(AppTab tab) const;

signals:
    void tabChosen(AppTab tab);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_row;
    QList<std::pair<AppTab, ShellTabButton *>> m_buttons;
    bool m_compact = false;
};
