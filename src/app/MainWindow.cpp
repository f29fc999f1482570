#include "app/MainWindow.h"

#include "app/AppearanceScheme.h"
#include "app/ContentView.h"
#include "app/Feature.h"
#include "app/LocalDataAlerts.h"
#include "app/MenuBar.h"
#include "app/Shell.h"
#include "app/SyncStatus.h"
#include "app/ViewOptionsStore.h"
#include "app/widgets/SplashView.h"
#include "platform/SearchIndex.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/LocalCacheDatabase.h"

#include <QApplication>
#include <QMenuBar>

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
    parts.openSearchResults = true;
    return parts;
}

MainWindow::MainWindow(QWidget *parent) : MainWindow(sharedParts(), parent)
{
}

MainWindow::MainWindow(Parts parts, QWidget *parent) : QMainWindow(parent), m_defaults(*parts.defaults)
{
    setWindowTitle(u"Corvanta"_s);
    resize(defaultWidth, defaultHeight);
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
    if (parts.cacheStatus) {
        new LocalCopyWatch(*parts.cacheStatus, *parts.store, *this);
        if (parts.sync)
            parts.sync->follow(*parts.cacheStatus);
    }
    // Opening a search result goes the same way as a search hit of the desktop.
    if (parts.openSearchResults)
        connect(&SearchIndex::shared(), &SearchIndex::itemOpened, m_content, &ContentView::openSearchResult);
    applyStoredAppearance();
}

void MainWindow::applyStoredAppearance()
{
    const QString stored = m_defaults.string(QString::fromLatin1(appearanceKey)).value_or(u"system"_s);
    applyAppearance(appearanceFromStoredText(stored));
}
