#pragma once

#include "app/ShellServices.h"

#include <QList>
#include <QMainWindow>

class AppViewModel;
class ContentView;
class Feature;
class LocalCacheStatus;
class MenuBar;
class Shell;
class SplashView;
class SyncStatus;
class UserDefaults;
class ViewOptionsStore;

// The application's main window: 1400 x 900, the content view inside, the command set in its menu
// bar, and the appearance setting applied to it (and re-applied whenever the View menu changes it).
// It makes the window's shell and has every feature register with it before anything is shown.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 1400;
    static constexpr int defaultHeight = 900;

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
        // Search results opened from the shared search index select their record.
        bool openSearchResults = false;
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

private:
    UserDefaults &m_defaults;
    Shell *m_shell;
    ContentView *m_content;
    MenuBar *m_commands;
    SplashView *m_splash = nullptr;
};
