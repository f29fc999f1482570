#pragma once

#include "app/ShellServices.h"

#include <QList>
#include <QMainWindow>
#include <QUrl>

class AppViewModel;
class ContentView;
class DesktopNotifications;
class DesktopSearchService;
class Feature;
class QScreen;
class LocalCacheStatus;
class MenuBar;
class SearchIndex;
class Shell;
class SplashView;
class SyncStatus;
class UserDefaults;
class ViewOptionsStore;

// The application's main window: 1400 x 900 where the screen has room for it, the content view inside, the command set in its menu
// bar, and the appearance setting applied to it (and re-applied whenever the View menu changes it).
// It makes the window's shell and has every feature register with it before anything is shown.
// Links reach it the same way whoever hands them over: a later launch of the application, or a
// hit the user chose in the desktop's search (bringUp).
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 1400;
    static constexpr int defaultHeight = 900;
    // The size a window opens at on `screen`: the default, made smaller where the screen's free
    // area (less the window manager's frame) cannot hold it.
    static QSize openingSize(const QScreen &screen);

    struct Parts {
        AppViewModel *store = nullptr;
        UserDefaults *defaults = nullptr;
        SyncStatus *sync = nullptr;
        ViewOptionsStore *viewOptions = nullptr;
        // The store's local copy: damage found in it is shown (and the store reloaded), failing
        // saves appear in the header. Null: not watched.
        LocalCacheStatus *cacheStatus = nullptr;
        ShellServices services;
        // The features that register with the window's shell (features/Features.h lists the
        // application's); none: the bare shell, with placeholder gates and coming-soon pages.
        QList<Feature *> features;
        std::function<void()> showAbout;
        // The search index whose hits the window opens: its links ("corvanta://search-result?…")
        // select their record, and answerDesktopSearch() answers the desktop's search from it.
        // Null: none.
        SearchIndex *searchIndex = nullptr;
        // The animated title card in front of the content for its first seconds (the
        // application's own window; tests and pictures go straight to the content).
        bool showSplash = false;
    };

    // The shared store, defaults and services.
    static Parts sharedParts();
    explicit MainWindow(QWidget *parent = nullptr);
    explicit MainWindow(Parts parts, QWidget *parent = nullptr);

    // The content view exists from the start; with the splash it is shown once the card hands over.
    ContentView *contentView() const { return m_content; }
    Shell *shell() const { return m_shell; }
    SplashView *splash() const { return m_splash; }
    MenuBar *commands() const { return m_commands; }
    void applyStoredAppearance();

    // Shows the window in front (restored when minimised) and offers each link to the shell's
    // link handlers in turn.
    void bringUp(const QList<QUrl> &links = {});
    // Answers GNOME Shell's and KRunner's searches on the session bus from the window's search
    // index, for the user signed in at each call. A chosen hit brings the window up with the hit's
    // link; the shell's "show all results" brings it up as it is. The service exists at once
    // (desktopSearch()); its registration goes on without the window waiting for the bus, and
    // `done` tells what it came to: the reason when the search cannot be offered (no index, no bus,
    // the name held elsewhere), the service then gone.
    void answerDesktopSearch(std::function<void(bool registered, const QString &why)> done = {});
    DesktopSearchService *desktopSearch() const { return m_desktopSearch; }
    // A click on one of `alerts` brings the window up on the task it is about, highlighted on its
    // vessel's task screen (an alert's identifier is its task's id); the count of those missed
    // opens the task screen as it was.
    void openTasksOnAlertClick(DesktopNotifications &alerts);

signals:
    // The window showed for the first time.
    void firstShown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    UserDefaults &m_defaults;
    SearchIndex *m_searchIndex = nullptr;
    DesktopSearchService *m_desktopSearch = nullptr;
    bool m_shown = false;
    Shell *m_shell;
    ContentView *m_content;
    MenuBar *m_commands;
    SplashView *m_splash = nullptr;
};
