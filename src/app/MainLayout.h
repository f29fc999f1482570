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
// and the detail area. Holds no state: the content view tells it what is active and visible. On a
// short window (a small laptop's screen) the bars are compact, leaving the screens more height.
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
    // Whether the bars are compact: on a short window (ui::whenWindowShort).
    bool isCompact() const { return m_compact; }

signals:
    void categoryChosen(TabCategory category);
    void tabChosen(AppTab tab);
    void vesselSwitcherClicked();
    void addVesselRequested();

private:
    void setCompact(bool compact);
    // The bars' scroll areas take the height of what they hold.
    void fitBars();

    HeaderBar *m_header;
    CategoryBar *m_categories;
    QScrollArea *m_categoryScroll;
    SubTabStrip *m_subTabs;
    QScrollArea *m_subTabScroll;
    TabRouter *m_router;
    bool m_compact = false;
};
