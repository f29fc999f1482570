#pragma once

#include "app/AppTab.h"

#include <QPointer>
#include <QWidget>

class AppViewModel;
class QScrollArea;
class QVBoxLayout;
class Shell;

// The detail area: shows the empty state while no vessel is selected, otherwise the screen of the
// selected tab. Feature screens are registered with the shell by the features themselves (they
// live above the shell); a tab without a registered screen shows the coming-soon page with its own
// title, never a stand-in screen. The router keeps no state of its own: changing the tab discards
// the previous screen, and hidden modules or rights play no part here (they only decide what the
// bars offer). A screen scrolls in the area where the window is smaller than the screen needs.
// Only while the empty state shows on Home does it hold a Home screen made ahead,
// hidden, which the first vessel then shows.
class TabRouter : public QWidget {
    Q_OBJECT
public:
    // The title of the coming-soon page of a tab that has no screen.
    static QString comingSoonTitle(AppTab tab);

    explicit TabRouter(Shell &shell, QWidget *parent = nullptr);

    AppTab tab() const { return m_tab; }
    void setTab(AppTab tab);
    QWidget *currentScreen() const { return m_screen; }
    bool isShowingNoVesselState() const { return m_showingNoVessel; }

signals:
    void addVesselRequested();

private:
    void vesselsMayHaveChanged();
    void prepareHomeAhead();
    void paintHomeAheadSome();
    void refresh(bool force);

    Shell &m_shell;
    AppViewModel &m_store;
    AppTab m_tab = AppTab::home;
    QVBoxLayout *m_layout;
    QScrollArea *m_scroll;
    QPointer<QWidget> m_screen;
    bool m_showingNoVessel = false;
    bool m_showingLoading = false;
    bool m_built = false;
    bool m_refreshQueued = false;
    QPointer<QWidget> m_homeAhead;
    QList<QPointer<QWidget>> m_homeAheadToPaint; // its widgets not painted ahead yet
    bool m_homeAheadQueued = false;
};
