#include "app/TabRouter.h"

#include "app/ComingSoonView.h"
#include "app/Shell.h"
#include "app/widgets/LoadingPage.h"
#include "store/AppViewModel.h"
#include "store/VesselRights.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the router's scroll area shows: the screen at the area's size, or at the least the screen
// needs at the area's width where the area is smaller, sized again whenever the area or what the
// screen needs changes. (A scroll area that resizes what it holds gives a screen whose height
// follows its width, one with a wrapped caption, its preferred height instead, and scrolls where
// the screen could have taken less.)
class ScreenHolder : public QWidget {
public:
    ScreenHolder(QWidget *screen, QScrollArea *area) : m_screen(screen), m_area(area)
    {
        screen->setParent(this);
        area->viewport()->installEventFilter(this);
    }

    QSize sizeHint() const override { return m_screen->sizeHint(); }

    void fit()
    {
        if (!m_area)
            return;
        const QSize view = m_area->viewport()->size();
        const QSize least = m_screen->minimumSizeHint().expandedTo(m_screen->minimumSize());
        const int width = std::max(view.width(), least.width());
        int height = std::max(view.height(), least.height());
        if (QLayout *layout = m_screen->layout(); layout && layout->hasHeightForWidth()) {
            // Laid out first: a part that changed since (a chip's text, a line shown) is counted.
            layout->activate();
            height = std::max(height, layout->totalMinimumHeightForWidth(width));
        }
        resize(width, height);
        m_screen->setGeometry(rect());
    }

protected:
    bool event(QEvent *event) override
    {
        // The screen asks again for room once it has laid itself out anew.
        if (event->type() == QEvent::LayoutRequest)
            fit();
        return QWidget::event(event);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_area && watched == m_area->viewport() && event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    QWidget *m_screen;
    QPointer<QScrollArea> m_area;
};

} // namespace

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
    // A screen fills the area, and keeps the height and width it needs where the window is
    // smaller (a laptop's screen at a larger text size): the area scrolls then, instead of
    // squeezing the screen's parts into each other or cutting them off.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"tabScreenScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_layout->addWidget(m_scroll);
    connect(&m_store, &AppViewModel::selectedVesselIDChanged, this, &TabRouter::vesselsMayHaveChanged);
    connect(&m_store, &AppViewModel::vesselsChanged, this, &TabRouter::vesselsMayHaveChanged);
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

void TabRouter::vesselsMayHaveChanged()
{
    // The first vessel (a first sign-in's first answer, or the first one added) replaces the empty
    // state in a turn of its own: the first screen with records is built and painted apart from
    // the work that brought the vessel, which the window would otherwise wait for in one piece.
    const bool leavingNoVessel = m_built && m_showingNoVessel && !m_showingLoading && m_store.selectedVessel();
    if (!leavingNoVessel) {
        refresh(false);
        return;
    }
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_refreshQueued = false;
        refresh(false);
    }, Qt::QueuedConnection);
}

void TabRouter::prepareHomeAhead()
{
    // Home is the screen a new computer opens on once the first answer brings a vessel, and it
    // copes with a fleet of none: made (and laid out) while the empty state waits, the window then
    // only shows it. Made at once, its fonts, text and layout would be the longest turn of a first
    // sign-in.
    if (m_homeAhead || m_homeAheadQueued || m_tab != AppTab::home || !m_shell.tabScreen(AppTab::home))
        return;
    m_homeAheadQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_homeAheadQueued = false;
        if (m_homeAhead || !m_showingNoVessel || m_showingLoading || m_tab != AppTab::home)
            return;
        const auto factory = m_shell.tabScreen(AppTab::home);
        if (!factory)
            return;
        QWidget *screen = factory(m_shell);
        screen->setParent(this);
        screen->hide(); // until it is routed, whatever shows the router again meanwhile
        screen->resize(size());
        screen->ensurePolished();
        if (QLayout *layout = screen->layout())
            layout->activate();
        m_homeAhead = screen;
        // Painted once where nobody sees it: the glyphs of its fonts are made while the empty state
        // waits, not in the first paint of Home. A few widgets a turn, each alone: at fleet scale
        // the whole page in one turn held the window for a frame and more.
        m_homeAheadToPaint.clear();
        const QList<QWidget *> widgets = screen->findChildren<QWidget *>();
        m_homeAheadToPaint.reserve(widgets.size() + 1);
        m_homeAheadToPaint.append(screen);
        for (QWidget *widget : widgets)
            m_homeAheadToPaint.append(widget);
        QTimer::singleShot(0, this, &TabRouter::paintHomeAheadSome);
    });
}

void TabRouter::paintHomeAheadSome()
{
    if (!m_homeAhead || !m_homeAhead->isHidden()) {
        m_homeAheadToPaint.clear();
        return;
    }
    // A turn's share: well under a frame, so that the window answers between two.
    constexpr qint64 turnNs = 4'000'000;
    QElapsedTimer turn;
    turn.start();
    QImage sheet(m_homeAhead->size(), QImage::Format_ARGB32_Premultiplied);
    while (!m_homeAheadToPaint.isEmpty() && turn.nsecsElapsed() < turnNs) {
        const QPointer<QWidget> widget = m_homeAheadToPaint.takeFirst();
        if (!widget || !widget->isVisibleTo(m_homeAhead))
            continue;
        // Only what lies within the page: a list's content can be far taller than the window.
        const QRect page(widget->mapFrom(m_homeAhead.data(), QPoint(0, 0)), m_homeAhead->size());
        const QRect part = widget->rect() & page;
        if (part.isEmpty())
            continue;
        widget->render(&sheet, QPoint(), QRegion(part), QWidget::DrawWindowBackground);
    }
    if (!m_homeAheadToPaint.isEmpty())
        QTimer::singleShot(0, this, &TabRouter::paintHomeAheadSome);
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
        // The holder goes with the screen it holds.
        QWidget *holder = m_scroll->takeWidget();
        m_screen->hide();
        (holder ? holder : m_screen.data())->deleteLater();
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
        prepareHomeAhead();
    } else if (m_homeAhead && m_tab == AppTab::home) {
        screen = std::exchange(m_homeAhead, nullptr);
    } else if (auto factory = m_shell.tabScreen(m_tab)) {
        screen = factory(m_shell);
    }
    if (!noVessel && m_homeAhead)
        std::exchange(m_homeAhead, nullptr)->deleteLater();
    if (!screen)
        screen = new ComingSoonView(comingSoonTitle(m_tab));
    screen->setProperty("routedTab", QVariant::fromValue(m_tab));
    auto *holder = new ScreenHolder(screen, m_scroll);
    m_scroll->setWidget(holder);
    screen->show();
    holder->fit();
    m_screen = screen;
}
