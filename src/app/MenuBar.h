#pragma once

#include <QObject>
#include <QString>

#include <functional>

class AppViewModel;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class UserDefaults;

// The menu bar's command set: every command, its shortcut and the notification it posts.
//
// Commands only post notifications (or change a setting); they never hold a screen. Three
// shortcuts are shared by two items each (Shift+Ctrl+V, Shift+Ctrl+L, Ctrl+,): the first item in
// menu order keeps the working shortcut and the second shows it without binding it, because two
// bound copies of one key would make neither respond.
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

    MenuBar(QMenuBar &bar, AppViewModel &store, UserDefaults &defaults, Actions actions, QObject *parent = nullptr);

    // What "Check for Updates…" does: installed by the feature that owns update checking, called
    // with the item and the bar's window each time a menu bar is made. The installer connects the
    // item and keeps its enabled state; without one the item stays disabled.
    using UpdateCommandInstaller = std::function<void(QAction &item, QWidget &window)>;
    static void setUpdateCommandInstaller(UpdateCommandInstaller installer);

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
    void signOut();

    QMenuBar &m_bar;
    AppViewModel &m_store;
    UserDefaults &m_defaults;
    Actions m_actions;
    QMenu *m_account = nullptr;
    QMenu *m_appearance = nullptr;
    QMenu *m_switchVessel = nullptr;
    QMenu *m_admin = nullptr;
};
