#include "app/MenuBar.h"

#include "app/AppNotificationNames.h"
#include "app/AppNotifications.h"
#include "app/AppearanceScheme.h"
#include "app/ContentView.h"
#include "app/SheetNames.h"
#include "app/Shell.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"

#include <QAction>
#include <QDebug>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::array topMenus {ShellMenu::application, ShellMenu::file, ShellMenu::view, ShellMenu::navigate,
    ShellMenu::maintenanceTasks, ShellMenu::reports, ShellMenu::admin};

QAction *command(const QString &text, const QKeySequence &shortcut, QObject *context, std::function<void()> run)
{
    auto *action = new QAction(text);
    action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, context, [run = std::move(run)] { run(); });
    return action;
}

QKeySequence key(const char *portable)
{
    return QKeySequence(QString::fromLatin1(portable));
}

// A command that only shows a tab.
struct TabCommand {
    const char *id;
    const char *text;
    const char *shortcut; // portable text; empty for none
    MenuPlace place;
    AppTab tab;
};

constexpr std::array navigateCommands {
    TabCommand {"navigate/home", "Home Dashboard", "Ctrl+1", {ShellMenu::navigate, 0, 0}, AppTab::home},
    TabCommand {"navigate/tasks", "Tasks", "Ctrl+2", {ShellMenu::navigate, 0, 1}, AppTab::tasks},
    TabCommand {"navigate/history", "Service History", "Ctrl+3", {ShellMenu::navigate, 0, 2}, AppTab::history},
    TabCommand {"navigate/dashboard", "Statistics", "Ctrl+4", {ShellMenu::navigate, 0, 3}, AppTab::dashboard},
    TabCommand {"navigate/equipment", "Equipment", "Ctrl+5", {ShellMenu::navigate, 1, 0}, AppTab::equipment},
    TabCommand {"navigate/documents", "Documents", "Ctrl+6", {ShellMenu::navigate, 1, 1}, AppTab::documents},
    TabCommand {"navigate/contacts", "Contacts", "Ctrl+7", {ShellMenu::navigate, 1, 2}, AppTab::contacts},
    // Ctrl+, is Preferences'.
    TabCommand {"navigate/settings", "Vessel Profile", "", {ShellMenu::navigate, 2, 0}, AppTab::settings},
    TabCommand {"navigate/calendar", "Calendar", "Ctrl+K", {ShellMenu::navigate, 2, 1}, AppTab::calendar},
    TabCommand {"navigate/shipslog", "Ship's Log", "Ctrl+8", {ShellMenu::navigate, 3, 0}, AppTab::shipslog},
    TabCommand {"navigate/bunkering", "Fuel Bunkering", "Ctrl+9", {ShellMenu::navigate, 3, 1}, AppTab::bunkering},
    TabCommand {"navigate/voyage", "Voyage Planner", "Ctrl+0", {ShellMenu::navigate, 3, 2}, AppTab::voyage},
    TabCommand {"navigate/ism", "ISM Safety", "Ctrl+I", {ShellMenu::navigate, 3, 3}, AppTab::ism},
    TabCommand {"navigate/crew", "Crew", "Ctrl+R", {ShellMenu::navigate, 3, 4}, AppTab::crew},
    TabCommand {"navigate/guests", "Guest Preferences", "Ctrl+G", {ShellMenu::navigate, 3, 5}, AppTab::guests},
    TabCommand {"shell/addCrewMember", "Add Crew Member…", "", {ShellMenu::account, 1, 0}, AppTab::crew},
};

struct ReportKind {
    const char *item;
    const char *kind;
};
constexpr std::array reportKinds {
    ReportKind {"Maintenance Tasks", "maintenanceTasks"},
    ReportKind {"Service History", "serviceHistory"},
    ReportKind {"Service History (Detailed)", "serviceHistoryDetailed"},
    ReportKind {"ISM Safety Log", "ismSafetyLog"},
    ReportKind {"Crew Roster", "crewRoster"},
    ReportKind {"Fuel Bunkering", "fuelBunkering"},
    ReportKind {"Ship's Log", "shipsLog"},
};

} // namespace

QString MenuBar::menuTitle(ShellMenu menu)
{
    switch (menu) {
    case ShellMenu::application: return u"Corvanta"_s;
    case ShellMenu::account: return u"Account"_s;
    case ShellMenu::file: return u"File"_s;
    case ShellMenu::view: return u"View"_s;
    case ShellMenu::navigate: return u"Navigate"_s;
    case ShellMenu::maintenanceTasks: return u"Maintenance Tasks"_s;
    case ShellMenu::reports: return u"Reports"_s;
    case ShellMenu::admin: return u"Admin"_s;
    }
    return {};
}

MenuBar::MenuBar(QMenuBar &bar, Shell &shell, UserDefaults &defaults, Actions actions, QObject *parent)
    : QObject(parent), m_bar(bar), m_shell(shell), m_store(shell.store()), m_defaults(defaults),
      m_actions(std::move(actions))
{
    m_account = new QMenu(menuTitle(ShellMenu::account), &m_bar);
    m_appearance = new QMenu(u"Appearance"_s, &m_bar);
    m_switchVessel = new QMenu(u"Switch Vessel"_s, &m_bar);
    registerShellCommands();
    registerTabCommands();
    bindEachShortcutOnce();

    for (ShellMenu which : topMenus) {
        QMenu *menu = m_bar.addMenu(menuTitle(which));
        if (which == ShellMenu::admin) {
            // Always in the bar, filled only for the administrator.
            m_admin = menu;
            connect(m_admin, &QMenu::aboutToShow, this, &MenuBar::rebuildAdminMenu);
            rebuildAdminMenu();
            continue;
        }
        fill(menu, which);
        if (which == ShellMenu::application)
            menu->setToolTipsVisible(true);
    }
    connect(m_account, &QMenu::aboutToShow, this, &MenuBar::rebuildAccountMenu);
    rebuildAccountMenu();
    connect(m_appearance, &QMenu::aboutToShow, this, &MenuBar::rebuildAppearanceMenu);
    rebuildAppearanceMenu();
    connect(m_switchVessel, &QMenu::aboutToShow, this, &MenuBar::rebuildSwitchVesselMenu);
    connect(&m_store, &AppViewModel::vesselsChanged, this, &MenuBar::rebuildSwitchVesselMenu);
    connect(&m_store, &AppViewModel::selectedVesselIDChanged, this, &MenuBar::rebuildSwitchVesselMenu);
    rebuildSwitchVesselMenu();
}

void MenuBar::registerShellCommands()
{
    Shell &shell = m_shell;
    const auto add = [&shell](const char *id, QAction *action, MenuPlace place) {
        shell.registerAction(QString::fromLatin1(id), action, place);
    };
    const auto sheet = [this](const QString &name, const QVariant &subject = {}) {
        return [this, name, subject] { m_shell.openSheet(name, subject); };
    };

    // The application menu.
    add("shell/about",
        command(u"About Corvanta"_s, {}, this,
            [this] {
                if (m_actions.showAbout)
                    m_actions.showAbout();
            }),
        {ShellMenu::application, 0, 0});
    add("shell/account", m_account->menuAction(), {ShellMenu::application, 1, 0});
    if (!shell.actions().contains(checkForUpdatesCommand)) {
        // Disabled until the update feature registers the command.
        auto *updates = new QAction(u"Check for Updates…"_s);
        updates->setEnabled(false);
        shell.registerAction(checkForUpdatesCommand, updates, checkForUpdatesPlace);
    }
    add("shell/signOut", command(u"Sign Out"_s, key("Shift+Ctrl+Q"), this, [this] { signOut(); }),
        {ShellMenu::application, 2, 1});
    QAction *quit = command(u"Quit Corvanta"_s, QKeySequence::Quit, this, [this] {
        if (m_actions.quit)
            m_actions.quit();
    });
    quit->setMenuRole(QAction::QuitRole);
    add("shell/quit", quit, {ShellMenu::application, 3, 0});

    // The content view's sheets, in the Account submenu.
    add("shell/manageVessels",
        command(u"Manage Vessels…"_s, key("Shift+Ctrl+V"), this, sheet(SheetName::manageVessels)),
        {ShellMenu::account, 0, 0});
    add("shell/preferences", command(u"Preferences…"_s, key("Ctrl+,"), this, sheet(SheetName::preferences)),
        {ShellMenu::account, 0, 1});
    add("shell/waypointLibrary",
        command(u"Waypoint Library…"_s, key("Shift+Ctrl+W"), this, sheet(SheetName::waypointLibrary)),
        {ShellMenu::account, 2, 0});

    // The View menu's submenus.
    add("shell/appearance", m_appearance->menuAction(), {ShellMenu::view, 0, 0});
    add("shell/switchVessel", m_switchVessel->menuAction(), {ShellMenu::view, 0, 1});

    // Reports: the sheet, then one item per report kind.
    add("shell/openReports", command(u"Open Reports…"_s, key("Shift+Ctrl+P"), this, sheet(SheetName::reports)),
        {ShellMenu::reports, 0, 0});
    int order = 0;
    for (const ReportKind &report : reportKinds) {
        const QString kind = QString::fromUtf8(report.kind);
        shell.registerAction(u"shell/report/"_s + kind,
            command(QString::fromUtf8(report.item), {}, this, sheet(SheetName::reports, kind)),
            {ShellMenu::reports, 1, order++});
    }

    // The administrator's tools; the content view ignores anybody else.
    const auto admin = [this](void (ContentView::*tool)()) {
        return [this, tool] {
            if (ContentView *content = m_shell.contentView())
                (content->*tool)();
        };
    };
    add("admin/forceSync",
        command(u"Force Sync Now"_s, key("Alt+Shift+Ctrl+S"), this, admin(&ContentView::adminForceSync)),
        {ShellMenu::admin, 0, 0});
    add("admin/resetVoyagePlans",
        command(u"Reset ALL Voyage Plans…"_s, {}, this, admin(&ContentView::adminAskToResetVoyagePlans)),
        {ShellMenu::admin, 1, 0});
    add("admin/clearLocalCache",
        command(u"Clear Local Cache…"_s, {}, this, admin(&ContentView::adminAskToClearLocalCache)),
        {ShellMenu::admin, 1, 1});
}

void MenuBar::registerTabCommands()
{
    for (const TabCommand &item : navigateCommands) {
        const AppTab tab = item.tab;
        m_shell.registerAction(QString::fromLatin1(item.id),
            command(QString::fromUtf8(item.text), key(item.shortcut), this, [this, tab] { m_shell.showTab(tab); }),
            item.place);
    }
    // Named for adding: offered to the members who may add crew members.
    if (QAction *addCrew = m_shell.actions().action(u"shell/addCrewMember"_s))
        m_shell.enableWhile(addCrew, [](const AppViewModel &store) { return store.canAdd(AppTabPermissionKey::crew); });
}

void MenuBar::bindEachShortcutOnce()
{
    // Menu order: the bar's menus left to right, each submenu's items where the submenu sits.
    QSet<QKeySequence> bound;
    std::function<void(ShellMenu)> walk = [&](ShellMenu which) {
        for (const ActionRegistry::Entry &entry : m_shell.actions().entries(which)) {
            if (entry.action == m_account->menuAction()) {
                walk(ShellMenu::account);
                continue;
            }
            const QKeySequence shortcut = entry.action->shortcut();
            if (shortcut.isEmpty())
                continue;
            if (bound.contains(shortcut)) {
                qWarning().noquote() << "⚠️ the shortcut" << shortcut.toString() << "of" << entry.id
                                     << "is taken by an earlier command; it is left without one";
                entry.action->setShortcut({});
            } else {
                bound.insert(shortcut);
            }
        }
    };
    for (ShellMenu which : topMenus)
        walk(which);
}

void MenuBar::fill(QMenu *menu, ShellMenu which)
{
    std::optional<int> group;
    for (const ActionRegistry::Entry &entry : m_shell.actions().entries(which)) {
        if (group && *group != entry.place.group)
            menu->addSeparator();
        group = entry.place.group;
        menu->addAction(entry.action);
    }
}

void MenuBar::rebuildAccountMenu()
{
    m_account->clear();
    QAction *email = m_account->addAction(m_defaults.string(u"sb_user_email"_s).value_or(QString()));
    email->setEnabled(false);
    email->setObjectName(u"accountEmail"_s);
    m_account->addSeparator();
    fill(m_account, ShellMenu::account);
}

void MenuBar::rebuildAppearanceMenu()
{
    m_appearance->clear();
    const AppearanceScheme current
        = appearanceFromStoredText(m_defaults.string(QString::fromLatin1(appearanceKey)).value_or(u"system"_s));
    for (AppearanceScheme scheme : allCases<AppearanceScheme>()) {
        QAction *action = m_appearance->addAction(title(scheme), this, [this, scheme] {
            m_defaults.setString(QString::fromLatin1(appearanceKey), rawValue(scheme));
            if (m_actions.appearanceChanged)
                m_actions.appearanceChanged();
        });
        action->setCheckable(true);
        action->setChecked(scheme == current);
    }
}

void MenuBar::rebuildSwitchVesselMenu()
{
    m_switchVessel->clear();
    QList<Vessel> vessels = m_store.vessels();
    if (vessels.isEmpty()) {
        m_switchVessel->addAction(u"No vessels yet"_s)->setEnabled(false);
        return;
    }
    std::stable_sort(
        vessels.begin(), vessels.end(), [](const Vessel &a, const Vessel &b) { return a.sortOrder < b.sortOrder; });
    const std::optional<QUuid> selected = m_store.selectedVesselID();
    for (const Vessel &vessel : vessels) {
        const QUuid id = vessel.id;
        QAction *action = m_switchVessel->addAction(vessel.name, this, [this, id] { m_store.setSelectedVesselID(id); });
        action->setCheckable(true);
        action->setChecked(selected && *selected == id);
    }
}

bool MenuBar::isAdministrator(const UserDefaults &defaults, const QString &administratorEmail)
{
    const std::optional<QString> email = defaults.string(u"sb_user_email"_s);
    return email && !administratorEmail.isEmpty() && *email == administratorEmail;
}

void MenuBar::rebuildAdminMenu()
{
    m_admin->clear();
    const QString adminEmail = m_actions.administratorEmail ? m_actions.administratorEmail() : QString();
    if (!isAdministrator(m_defaults, adminEmail)) {
        m_admin->addAction(u"No admin tools available"_s)->setEnabled(false);
        return;
    }
    fill(m_admin, ShellMenu::admin);
}

QAction *MenuBar::action(const QString &text) const
{
    // The registered commands, then what the bar holds itself (the e-mail line, the appearance
    // and vessel items).
    QList<QAction *> all = m_shell.actions().actions();
    all += m_bar.findChildren<QAction *>();
    for (QAction *a : std::as_const(all)) {
        if (a->text() == text || a->text().section(u'\t', 0, 0) == text)
            return a;
    }
    return nullptr;
}

void MenuBar::signOut()
{
    auto post = [] { AppNotifications::post(AppNotificationName::signOutRequested); };
    if (m_actions.signOut)
        m_actions.signOut(post);
    else
        post();
}
