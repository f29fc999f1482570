#pragma once

#include "app/ActionRegistry.h"

#include <QObject>
#include <QString>

#include <functional>

class AppViewModel;
class QAction;
class QMenu;
class QMenuBar;
class Shell;
class UserDefaults;

// The menu bar of a main window, laid out from the commands registered with the window's shell
// (ActionRegistry): the features register theirs before the bar is made, and the bar adds the
// shell's own — About, the Account, Appearance and Switch Vessel submenus, Sign Out, Quit, the
// Navigate menu, the sheets of the content view, Reports and the administrator's tools — plus a
// plain tab switch for each command whose screen has not been built yet.
//
// Commands act directly (show a tab, open a sheet); none posts a notification for a screen to
// pick up later. Sign Out still posts "signOutRequested" once the cloud sign-out is over: that is
// the application-wide event, not a command. A key runs exactly one command and is shown beside
// that command only: should two commands ask for one key, the first in menu order keeps it and the
// later one loses it (logged), rather than showing a key that runs something else.
class MenuBar : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> showAbout;
        std::function<void()> quit;
        // The cloud sign-out; `done` runs when it is over, whatever the outcome.
        std::function<void(std::function<void()> done)> signOut;
        std::function<QString()> administratorEmail;
        // Called after the appearance setting was stored.
        std::function<void()> appearanceChanged;
    };

    // The command the update feature registers, and its place; disabled while none is registered.
    static inline const QString checkForUpdatesCommand = QStringLiteral("updater/checkForUpdates");
    static constexpr MenuPlace checkForUpdatesPlace {ShellMenu::application, 2, 0};

    MenuBar(QMenuBar &bar, Shell &shell, UserDefaults &defaults, Actions actions, QObject *parent = nullptr);

    static QString menuTitle(ShellMenu menu);

    // The submenus whose content follows the store and the stored e-mail; rebuilt each time they
    // open (and callable directly).
    void rebuildAccountMenu();
    void rebuildAppearanceMenu();
    void rebuildSwitchVesselMenu();
    void rebuildAdminMenu();

    QMenu *accountMenu() const { return m_account; }
    QMenu *appearanceMenu() const { return m_appearance; }
    QMenu *switchVesselMenu() const { return m_switchVessel; }
    QMenu *adminMenu() const { return m_admin; }
    // The command item with this text, searched through every menu; null when none.
    QAction *action(const QString &text) const;

    static bool isAdministrator(const UserDefaults &defaults, const QString &administratorEmail);

private:
    void registerShellCommands();
    void registerTabCommands();
    void bindEachShortcutOnce();
    void fill(QMenu *menu, ShellMenu which);
    void signOut();

    QMenuBar &m_bar;
    Shell &m_shell;
    AppViewModel &m_store;
    UserDefaults &m_defaults;
    Actions m_actions;
    QMenu *m_account = nullptr;
    QMenu *m_appearance = nullptr;
    QMenu *m_switchVessel = nullptr;
    QMenu *m_admin = nullptr;
};
