#include "features/home/HomeDashboardView.h"

#include "app/AppNotificationNames.h"
#include "app/Shell.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "features/home/HomeFeature.h"
#include "features/home/HomeFigures.h"
#include "features/home/HomeSections.h"
#include "model/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/CrewBoardLoad.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

HomeDashboardView::HomeDashboardView(AppViewModel &vm, QWidget *parent) : QWidget(parent), m_vm(vm), m_now(Clock::now())
{
    setObjectName(u"homeDashboard"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(scroll);

    auto *page = new QWidget(scroll);
    page->setMinimumWidth(900);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new ui::Card(page);
    header->setFill(ui::ColorRole::window);
    header->setOutline(std::nullopt);
    header->setRadius(0);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 20, 14);
    headerRow->setSpacing(12);
    headerRow->addWidget(new ui::SymbolLabel(u"house.fill"_s, 20, ui::ColorRole::accentText));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Home"_s, ui::Text::screenTitle));
    titles->addWidget(
        new ui::Label(u"Fleet overview across all vessels"_s, ui::Text::body, ui::ColorRole::secondaryText));
    headerRow->addLayout(titles);
    headerRow->addStretch(1);
    auto *greeting = new QVBoxLayout;
    greeting->setSpacing(2);
    m_greeting = new ui::Label(QString(), ui::Text::headline);
    m_greeting->setObjectName(u"greeting"_s);
    m_greeting->setTextFormat(Qt::PlainText);
    m_greeting->setAlignment(Qt::AlignRight);
    m_dateLine = new ui::Label(QString(), ui::Text::footnote, ui::ColorRole::secondaryText);
    m_dateLine->setAlignment(Qt::AlignRight);
    greeting->addWidget(m_greeting);
    greeting->addWidget(m_dateLine);
    headerRow->addLayout(greeting);
    column->addWidget(header);
    column->addWidget(new ui::Divider(page));

    m_sectionsHost = new QWidget(page);
    m_sections = new QVBoxLayout(m_sectionsHost);
    m_sections->setContentsMargins(0, 16, 0, 36);
    m_sections->setSpacing(16);
    column->addWidget(m_sectionsHost);
    column->addStretch(1);
    scroll->setWidget(page);

    // Every collection the sections read, and the state they show.
    for (auto changed : {&AppViewModel::vesselsChanged, &AppViewModel::tasksChanged, &AppViewModel::shipsLogChanged,
             &AppViewModel::bunkeringRecordsChanged, &AppViewModel::documentsChanged,
             &AppViewModel::ismRecordsChanged, &AppViewModel::calendarEventsChanged,
             &AppViewModel::selectedVesselIDChanged, &AppViewModel::displayNameChanged,
             &AppViewModel::vesselPhotoCacheVersionChanged, &AppViewModel::reloadedForUser})
        connect(&m_vm, changed, this, &HomeDashboardView::scheduleRedraw);
    m_minuteTimer.setInterval(60'000);
    connect(&m_minuteTimer, &QTimer::timeout, this, &HomeDashboardView::tick);
    m_minuteTimer.start();
    redraw();
}

void HomeDashboardView::tick()
{
    m_now = Clock::now();
    redraw();
}

void HomeDashboardView::scheduleRedraw()
{
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_redrawPending)
            redraw();
    });
}

void HomeDashboardView::redraw()
{
    m_redrawPending = false;
    m_now = Clock::now();
    m_greeting->setText(HomeFigures::greeting(m_now, Clock::timeZone(), m_vm.displayName(),
        m_vm.defaults().string(u"sb_user_email"_s)));
    m_dateLine->setText(QLocale().toString(m_now.toTimeZone(Clock::timeZone()).date(), QLocale::LongFormat));
    rebuildSections();
}

void HomeDashboardView::rebuildSections()
{
    setUpdatesEnabled(false);
    while (QLayoutItem *item = m_sections->takeAt(0)) {
        // The weather card lives as long as the page: it keeps its own state and starts the
        // refresh once, not on every redraw.
        if (QWidget *widget = item->widget(); widget && widget != m_weatherCard)
            delete widget;
        delete item;
    }
    const HomeSections::Context context {m_vm, m_now, m_crewBoardPosts, this};
    const std::array<std::pair<QString, QWidget *(*)(const HomeSections::Context &)>, 9> sections {
        std::pair {u"staleNotices"_s, &HomeSections::staleNotices},
        std::pair {u"weatherCard"_s, &HomeSections::weatherCard},
        std::pair {u"fleetTiles"_s, &HomeSections::fleetTiles},
        std::pair {u"summaryCards"_s, &HomeSections::summaryCards},
        std::pair {u"vesselStatistics"_s, &HomeSections::vesselStatistics},
        std::pair {u"maintenanceRow"_s, &HomeSections::maintenanceRow},
        std::pair {u"expiringDocuments"_s, &HomeSections::expiringDocuments},
        std::pair {u"fuelBunkering"_s, &HomeSections::fuelBunkering},
        std::pair {u"ismStatus"_s, &HomeSections::ismStatus},
    };
    for (const auto &[name, build] : sections) {
        QWidget *widget = nullptr;
        if (name == u"weatherCard"_s) {
            if (!m_weatherCard)
                m_weatherCard = build(context);
            widget = m_weatherCard;
        } else {
            widget = build(context);
        }
        if (!widget)
            continue;
        widget->setObjectName(name);
        if (name == u"vesselStatistics"_s || name == u"expiringDocuments"_s || name == u"fuelBunkering"_s
            || name == u"ismStatus"_s)
            widget->setContentsMargins(20, 0, 20, 0);
        m_sections->addWidget(widget);
    }
    setUpdatesEnabled(true);
}

QWidget *HomeDashboardView::section(const QString &name) const
{
    if (name == u"openMaintenance"_s || name == u"taskStatus"_s)
        return m_sectionsHost->findChild<QWidget *>(name);
    for (int i = 0; i < m_sections->count(); ++i) {
        QWidget *widget = m_sections->itemAt(i)->widget();
        if (widget && widget->objectName() == name)
            return widget;
    }
    return nullptr;
}

void HomeDashboardView::setCrewBoardPosts(QList<CrewBoardPost> posts)
{
    m_crewBoardPosts = std::move(posts);
    scheduleRedraw();
}

QCoro::Task<> HomeDashboardView::loadCrewBoardPosts()
{
    QPointer<HomeDashboardView> guard(this);
    const quint64 generation = ++m_loadGeneration;
    const QString accountID = m_vm.accountID();
    std::optional<QList<CrewBoardPost>> loaded;
    try {
        CrewBoardCloud &cloud = m_crewBoardCloud ? *m_crewBoardCloud : CrewBoardCloud::shared();
        loaded = co_await loadCrewBoard(cloud, accountID);
    } catch (const std::exception &) {
        // A failed read keeps what the card shows.
    }
    if (!guard || !loaded || generation != m_loadGeneration)
        co_return;
    setCrewBoardPosts(std::move(*loaded));
}

void HomeDashboardView::presentUpdateHours()
{
    if (m_updateHoursSheet)
        return;
    if (Shell *shell = Shell::of(this))
        m_updateHoursSheet = shell->openSheet(HomeFeature::updateHoursSheet, {}, this);
}

void HomeDashboardView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_listening) {
        m_listening = true;
        NotificationCenter::shared().observe(
            AppNotificationName::openUpdateHours, this, [this](const Notification &) {
                if (isVisible())
                    presentUpdateHours();
            });
    }
    if (m_vm.isAuthenticated())
        loadCrewBoardPosts();
    redraw();
}

void HomeDashboardView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    ++m_loadGeneration; // a load still running belongs to the last showing
}
