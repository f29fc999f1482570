#include "app/TabRouter.h"

#include "app/ComingSoonView.h"
#include "app/Shell.h"
#include "app/widgets/LoadingPage.h"
#include "store/AppViewModel.h"
#include "store/VesselRights.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

QString TabRouter::comingSoonTitle(AppTab tab)
{
    switch (tab) {
    case AppTab::crewCerts: return u"Crew Certifications"_s;
    case AppTab::crewLeave: return u"Crew Leave Management"_s;
    case AppTab::crewDocs: return u"Crew Documents"_s;
    default: break;
    }
    // The screen's full name, as its help text begins ("Fuel Bunkering — …").
    const TabDescription description = tabDescription(tab);
    const qsizetype dash = description.help.indexOf(u" — "_s);
    return dash > 0 ? description.help.left(dash) : description.title;
}

TabRouter::TabRouter(Shell &shell, QWidget *parent) : QWidget(parent), m_shell(shell), m_store(shell.store())
{
    setObjectName(u"tabRouter"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    connect(&m_store, &AppViewModel::selectedVesselIDChanged, this, [this] { refresh(false); });
    connect(&m_store, &AppViewModel::vesselsChanged, this, [this] { refresh(false); });
    // The no-vessel state offers adding one only to members who may.
    connect(&m_store, &AppViewModel::accountMembersChanged, this, [this] {
        if (m_showingNoVessel)
            refresh(true);
    });
    connect(&m_store, &AppViewModel::localCopyLoaded, this, [this] {
        if (m_showingLoading)
            refresh(true);
    });
    refresh(true);
}

void TabRouter::setTab(AppTab tab)
{
    if (tab == m_tab && m_built)
        return;
    m_tab = tab;
    refresh(true);
}

void TabRouter::refresh(bool force)
{
    const bool noVessel = !m_store.selectedVessel().has_value();
    // A store change keeps the screen that is up (its own state lives on); only a change of tab or
    // of having a vessel at all replaces it.
    if (!force && m_built && noVessel == m_showingNoVessel)
        return;
    if (m_screen) {
        m_layout->removeWidget(m_screen);
        m_screen->hide();
        m_screen->deleteLater();
    }
    m_showingNoVessel = noVessel;
    m_built = true;
    // A screen is built over its records: while the local copy is read, the shell says so.
    m_showingLoading = m_store.isLoadingLocal();
    QWidget *screen = nullptr;
    if (m_showingLoading) {
        screen = loadingPage(u"Loading your records…"_s, this);
        screen->setObjectName(u"loadingRecords"_s);
    } else if (noVessel) {
        auto *empty = new NoVesselView(VesselRights::canChange(m_store), this);
        connect(empty, &NoVesselView::addVesselRequested, this, &TabRouter::addVesselRequested);
        screen = empty;
    } else if (auto factory = m_shell.tabScreen(m_tab)) {
        screen = factory(m_shell);
    }
    if (!screen)
        screen = new ComingSoonView(comingSoonTitle(m_tab));
    screen->setParent(this);
    screen->setProperty("routedTab", QVariant::fromValue(m_tab));
    m_layout->addWidget(screen);
    screen->show();
    m_screen = screen;
}
