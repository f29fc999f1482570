#include "app/MainWindow.h"

#include "app/AppearanceScheme.h"
#include "app/ContentView.h"
#include "app/Feature.h"
#include "app/LocalDataAlerts.h"
#include "app/MenuBar.h"
#include "app/Shell.h"
#include "app/SyncNotices.h"
#include "app/SyncStatus.h"
#include "app/ViewOptionsStore.h"
#include "app/ui/ScreenFit.h"
#include "app/widgets/SplashView.h"
#include "platform/DesktopNotifications.h"
#include "platform/DesktopSearchService.h"
#include "platform/SearchIndex.h"
#include "platform/UserDefaults.h"
#include "platform/UserKeyPrefix.h"
#include "store/AppViewModel.h"
#include "store/LocalCacheDatabase.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

MainWindow::Parts MainWindow::sharedParts()
{
    MainWindow::Parts parts;
    parts.store = &AppViewModel::shared();
    parts.defaults = &UserDefaults::standard();
    parts.sync = &SyncStatus::shared();
    parts.viewOptions = &ViewOptionsStore::shared();
    parts.cacheStatus = &LocalCacheDatabase::shared().status();
    parts.services = defaultShellServices();
    parts.searchIndex = &SearchIndex::shared();
    return parts;
}

QSize MainWindow::openingSize(const QScreen &screen)
{
    return QSize(defaultWidth, defaultHeight).boundedTo(ui::ScreenFit::room(screen).size());
}

MainWindow::MainWindow(QWidget *parent) : MainWindow(sharedParts(), parent)
{
}

MainWindow::MainWindow(Parts parts, QWidget *parent)
    : QMainWindow(parent), m_defaults(*parts.defaults), m_searchIndex(parts.searchIndex)
{
    setWindowTitle(u"Corvanta"_s);
    resize(openingSize(*screen()));
    QFont font(u"Inter"_s);
    font.setPixelSize(13);
    setFont(font);

    m_shell = new Shell(*parts.store, this);
    for (Feature *feature : std::as_const(parts.features))
        feature->registerWith(*m_shell);

    MenuBar::Actions actions;
    actions.showAbout = parts.showAbout;
    actions.quit = [] { QApplication::quit(); };
    actions.signOut = parts.services.signOut;
    actions.administratorEmail = parts.services.administratorEmail;
    actions.appearanceChanged = [this] { applyStoredAppearance(); };
    m_commands = new MenuBar(*menuBar(), *m_shell, *parts.defaults, std::move(actions), this);

    m_content
        = new ContentView(*m_shell, *parts.defaults, std::move(parts.services), *parts.sync, *parts.viewOptions, this);
    if (parts.showSplash) {
        // The content waits hidden until the card hands over, so its start-up (session resume,
        // gates) runs when it first appears, after the card.
        m_content->hide();
        m_splash = new SplashView([this] { return m_content; }, this);
        setCentralWidget(m_splash);
    } else {
        setCentralWidget(m_content);
    }
    if (parts.sync)
        new SyncNoticeWatch(*parts.sync, *parts.store, *this);
    if (parts.cacheStatus) {
        new LocalCopyWatch(*parts.cacheStatus, *parts.store, *this);
        if (parts.sync)
            parts.sync->follow(*parts.cacheStatus);
    }
    // A hit of the desktop's search arrives as a link, like any other handed to the application,
    // and opens through the index, the one way a search result reaches the content.
    if (SearchIndex *index = m_searchIndex) {
        m_shell->registerLinkHandler([index](const QUrl &url) {
            const std::optional<QString> identifier = SearchIndex::itemInLink(url);
            if (!identifier)
                return false;
            index->openItem(*identifier);
            return true;
        });
        connect(index, &SearchIndex::itemOpened, m_content, &ContentView::openSearchResult);
    }
    applyStoredAppearance();
}

void MainWindow::bringUp(const QList<QUrl> &links)
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    for (const QUrl &link : links)
        m_shell->openLink(link);
}

void MainWindow::answerDesktopSearch(std::function<void(bool registered, const QString &why)> done)
{
    if (!m_searchIndex || m_desktopSearch) {
        const QString why
            = m_desktopSearch ? u"the window answers the desktop's search already"_s : u"no search index"_s;
        if (done)
            QMetaObject::invokeMethod(
                this, [done, why] { done(false, why); }, Qt::QueuedConnection);
        return;
    }
    UserDefaults *defaults = &m_defaults;
    auto *service = new DesktopSearchService(
        *m_searchIndex,
        [defaults]() -> std::optional<QString> {
            const std::optional<QString> user = defaults->string(QString::fromLatin1(UserKeyPrefix::signedInUserKey));
            return user && !user->isEmpty() ? user : std::nullopt;
        },
        this);
    connect(service, &DesktopSearchService::resultActivated, this,
        [this](const QString &identifier) { bringUp({SearchIndex::itemLink(identifier)}); });
    connect(service, &DesktopSearchService::searchLaunched, this, [this] { bringUp(); });
    m_desktopSearch = service;
    service->registerOnSessionBus([this, service, done = std::move(done)](bool registered, const QString &why) {
        if (!registered) {
            if (m_desktopSearch == service)
                m_desktopSearch = nullptr;
            service->deleteLater();
        }
        if (done)
            done(registered, why);
    });
}

void MainWindow::openTasksOnAlertClick(DesktopNotifications &alerts)
{
    connect(&alerts, &DesktopNotifications::activated, this, [this](const QString &identifier) {
        bringUp();
        const QUuid task = QUuid::fromString(identifier);
        if (task.isNull())
            m_shell->showTab(AppTab::tasks);
        else
            m_content->openSearchResult(u"task"_s, task);
    });
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        emit firstShown();
    }
}

void MainWindow::applyStoredAppearance()
{
    const QString stored = m_defaults.string(QString::fromLatin1(appearanceKey)).value_or(u"system"_s);
    applyAppearance(appearanceFromStoredText(stored));
}
