#include "app/MainLayout.h"

#include "app/CategoryBar.h"
#include "app/HeaderBar.h"
#include "app/Shell.h"
#include "app/TabRouter.h"
#include "app/ui/Divider.h"
#include "app/ui/ShortWindow.h"
#include "app/ui/Theme.h"

#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
QScrollArea *horizontalScroller(QWidget *content, ui::ColorRole background, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The navy is the same in both appearances.
    QPalette palette = scroll->palette();
    palette.setColor(QPalette::Window, ui::Theme::light().color(background));
    scroll->setPalette(palette);
    scroll->setBackgroundRole(QPalette::Window);
    scroll->viewport()->setBackgroundRole(QPalette::Window);
    scroll->setAutoFillBackground(true);
    return scroll;
}
} // namespace

MainLayout::MainLayout(Shell &shell, SyncStatus &sync, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"mainLayout"_s);
    // Room for it on a 1280 × 720 screen at 125 %; the screens scroll where they need more.
    setMinimumSize(900, 480);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new HeaderBar(shell.store(), sync, this);
    column->addWidget(m_header);

    m_categories = new CategoryBar;
    m_categoryScroll = horizontalScroller(m_categories, ui::ColorRole::brandBar, this);
    column->addWidget(m_categoryScroll);

    m_subTabs = new SubTabStrip;
    m_subTabScroll = horizontalScroller(m_subTabs, ui::ColorRole::brandSubBar, this);
    column->addWidget(m_subTabScroll);

    // A divider at 30 % of the platform's divider, which is fainter than the separator colour.
    auto *divider = new ui::Divider(this);
    divider->setInk(ui::Ink(ui::ColorRole::separator).withAlpha(0.6));
    column->addWidget(divider);

    m_router = new TabRouter(shell, this);
    column->addWidget(m_router, 1);

    ui::whenWindowShort(this, [this](bool isShort) { setCompact(isShort); });

    connect(m_categories, &CategoryBar::categoryChosen, this, &MainLayout::categoryChosen);
    connect(m_subTabs, &SubTabStrip::tabChosen, this, &MainLayout::tabChosen);
    connect(m_header, &HeaderBar::vesselSwitcherClicked, this, &MainLayout::vesselSwitcherClicked);
    connect(m_router, &TabRouter::addVesselRequested, this, &MainLayout::addVesselRequested);
}

void MainLayout::refresh(const TabVisibility &visibility, TabCategory activeCategory, AppTab tab)
{
    m_categories->refresh(visibility, activeCategory);
    // The strip shows for a category with sub-tabs, even when all of them are hidden.
    m_subTabs->refresh(visibility, activeCategory, tab);
    m_subTabScroll->setVisible(!subTabs(activeCategory).isEmpty());
    fitBars();
    m_router->setTab(tab);
}

void MainLayout::setCompact(bool compact)
{
    m_compact = compact;
    m_header->setCompact(compact);
    m_categories->setCompact(compact);
    m_subTabs->setCompact(compact);
    fitBars();
}

void MainLayout::fitBars()
{
    m_categoryScroll->setFixedHeight(m_categories->sizeHint().height());
    // An empty strip keeps the height of one with buttons: its margins and a button's padding
    // around a symbol over a title (beside it, compact).
    const int emptyStrip = m_compact ? 4 + 2 * 5 + 18 : 8 + 18 + 4 + 14 + 12;
    m_subTabScroll->setFixedHeight(std::max(m_subTabs->sizeHint().height(), emptyStrip));
}

bool MainLayout::isSubTabStripShown() const
{
    return !m_subTabScroll->isHidden();
}
