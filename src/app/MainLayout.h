#pragma once

#include "app/TabVisibility.h"

#include <QWidget>

class AppViewModel;
class CategoryBar;
class HeaderBar;
class QScrollArea;
class Shell;
class SubTabStrip;
class SyncStatus;
class TabRouter;

// The signed-in window: header bar, category bar, the active category's sub-tab strip, a divider
// and the detail area. Holds no state: the content view tells it what is active and visible.
class MainLayout : public QWidget {
    Q_OBJECT
public:
    MainLayout(Shell &shell, SyncStatus &sync, QWidget *parent = nullptr);

    void refresh(const TabVisibility &visibility, TabCategory activeCategory, AppTab tab);

    HeaderBar *headerBar() const { return m_header; }
    CategoryBar *categoryBar() const { return m_categories; }
    SubTabStrip *subTabStrip() const { return m_subTabs; }
    bool isSubTabStripShown() const;
    TabRouter *router() const { return m_router; }

signals:
    void categoryChosen(TabCategory category);
    void tabChosen(AppTab tab);
    void vesselSwitcherClicked();
    void addVesselRequested();

private:
    HeaderBar *m_header;
    CategoryBar *m_categories;
    QScrollArea *m_categoryScroll;
    SubTabStrip *m_subTabs;
    QScrollArea *m_subTabScroll;
    TabRouter *m_router;
};
