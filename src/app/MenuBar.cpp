#include "app/MenuBar.h"

#include "app/AppNotificationNames.h"
#include "app/AppearanceScheme.h"
#include "app/MenuCommands.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
namespace N = AppNotificationName;
using MenuCommands::navigateThenOpen;
using MenuCommands::postCommand;
using MenuCommands::postNavigateToTab;

namespace {

QAction *addItem(QMenu *menu, const QString &text, const QKeySequence &shortcut, std::function<void()> run)
{
    QAction *action = menu->addAction(text);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, action, [run = std::move(run)] { run(); });
    return action;
}

// An item whose shortcut another item already answers: the key is shown, not bound.
QAction *addItemShowingShortcut(
    QMenu *menu, const QString &text, const QKeySequence &shortcut, std::function<void()> run)
{
    QAction *action = addItem(menu, text + u'\t' + shortcut.toString(QKeySequence::NativeText), {}, std::move(run));
    action->setProperty("displayedShortcut", shortcut.toString(QKeySequence::PortableText));
    return action;
}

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

struct NavigateItem {
    const char *title;
    const char *shortcut; // portable text; empty for none
    AppTab tab;
    bool dividerBefore;
    bool shortcutTakenEarlier;
};
constexpr std::array navigateItems {
    NavigateItem {"Home Dashboard", "Ctrl+1", AppTab::home, false, false},
    NavigateItem {"Tasks", "Ctrl+2", AppTab::tasks, false, false},
    NavigateItem {"Service History", "Ctrl+3", AppTab::history, false, false},
    NavigateItem {"Statistics", "Ctrl+4", AppTab::dashboard, false, false},
    NavigateItem {"Equipment", "Ctrl+5", AppTab::equipment, true, false},
    NavigateItem {"Documents", "Ctrl+6", AppTab::documents, false, false},
    NavigateItem {"Contacts", "Ctrl+7", AppTab::contacts, false, false},
    NavigateItem {"Vessel Profile", "Ctrl+,", AppTab::settings, true, true},
    NavigateItem {"Calendar", "Ctrl+K", AppTab::calendar, false, false},
    NavigateItem {"Ship's Log", "Ctrl+8", AppTab::shipslog, true, false},
    NavigateItem {"Fuel Bunkering", "Ctrl+9", AppTab::bunkering, false, false},
    NavigateItem {"Voyage Planner", "Ctrl+0", AppTab::voyage, false, false},
    NavigateItem {"ISM Safety", "Ctrl+I", AppTab::ism, false, false},
    NavigateItem {"Crew", "Ctrl+R", AppTab::crew, false, false},
    NavigateItem {"Guest Preferences", "Ctrl+G", AppTab::guests, false, false},
};

MenuBar::UpdateCommandInstaller &updateCommandInstaller()
{
    static MenuBar::UpdateCommandInstaller installer;
    return installer;
}

} // namespace

void MenuBar::setUpdateCommandInstaller(UpdateCommandInstaller installer)
{
    updateCommandInstaller() = std::move(installer);
}

MenuBar::MenuBar(QMenuBar &bar, AppViewModel &store, UserDefaults &defaults, Actions actions, QObject *parent)
    : QObject(parent), m_bar(bar), m_store(store), m_defaults(defaults), m_actions(std::move(actions))
{
    const auto key = [](const char *portable) { return QKeySequence(QString::fromLatin1(portable)); };

    // Application menu.
    QMenu *app = m_bar.addMenu(u"Corvanta"_s);
    addItem(app, u"About Corvanta"_s, {}, [this] {
        if (m_actions.showAbout)
            m_actions.showAbout();
    });
    app->addSeparator();
    m_account = app->addMenu(u"Account"_s);
    connect(m_account, &QMenu::aboutToShow, this, &MenuBar::rebuildAccountMenu);
    rebuildAccountMenu();
    app->addSeparator();
    // Disabled until the update feature takes the item (and whenever its updater cannot check).
    QAction *updates = app->addAction(u"Check for Updates…"_s);
    updates->setEnabled(false);
    app->setToolTipsVisible(true);
    if (updateCommandInstaller())
        updateCommandInstaller()(*updates, *m_bar.window());
    addItem(app, u"Sign Out"_s, key("Shift+Ctrl+Q"), [this] { signOut(); });
    app->addSeparator();
    QAction *quit = addItem(app, u"Quit Corvanta"_s, QKeySequence::Quit, [this] {
        if (m_actions.quit)
            m_actions.quit();
    });
    quit->setMenuRole(QAction::QuitRole);

    // File menu.
    QMenu *file = m_bar.addMenu(u"File"_s);
    addItem(file, u"Add Ship's Log Entry…"_s, {}, [] { navigateThenOpen(AppTab::shipslog, N::openAddShipsLog); });
    addItem(file, u"Add Fuel Bunkering Log…"_s, {}, [] { navigateThenOpen(AppTab::bunkering, N::openAddBunkering); });
    file->addSeparator();
    addItem(file, u"Add ISM Check…"_s, {}, [] { navigateThenOpen(AppTab::ism, N::openAddISM); });

    // View menu.
    QMenu *view = m_bar.addMenu(u"View"_s);
    m_appearance = view->addMenu(u"Appearance"_s);
    connect(m_appearance, &QMenu::aboutToShow, this, &MenuBar::rebuildAppearanceMenu);
    rebuildAppearanceMenu();
    m_switchVessel = view->addMenu(u"Switch Vessel"_s);
    connect(m_switchVessel, &QMenu::aboutToShow, this, &MenuBar::rebuildSwitchVesselMenu);
    connect(&m_store, &AppViewModel::vesselsChanged, this, &MenuBar::rebuildSwitchVesselMenu);
    connect(&m_store, &AppViewModel::selectedVesselIDChanged, this, &MenuBar::rebuildSwitchVesselMenu);
    rebuildSwitchVesselMenu();

    // Navigate.
    QMenu *navigate = m_bar.addMenu(u"Navigate"_s);
    for (const NavigateItem &item : navigateItems) {
        if (item.dividerBefore)
            navigate->addSeparator();
        const AppTab tab = item.tab;
        const QString title = QString::fromUtf8(item.title);
        if (item.shortcutTakenEarlier)
            addItemShowingShortcut(navigate, title, key(item.shortcut), [tab] { postNavigateToTab(tab); });
        else
            addItem(navigate, title, key(item.shortcut), [tab] { postNavigateToTab(tab); });
    }

    // Maintenance Tasks.
    QMenu *tasks = m_bar.addMenu(u"Maintenance Tasks"_s);
    addItem(tasks, u"Add Task…"_s, key("Shift+Ctrl+N"), [] { navigateThenOpen(AppTab::tasks, N::openAddTask); });
    addItemShowingShortcut(tasks, u"Template Library…"_s, key("Shift+Ctrl+L"),
        [] { navigateThenOpen(AppTab::tasks, N::openTemplateLibrary); });
    addItem(
        tasks, u"Task Library…"_s, key("Shift+Ctrl+R"), [] { navigateThenOpen(AppTab::tasks, N::openRecurringTasks); });
    addItem(tasks, u"Import Tasks from CSV…"_s, key("Shift+Ctrl+I"),
        [] { navigateThenOpen(AppTab::tasks, N::openImportTasksCSV); });
    tasks->addSeparator();
    addItem(tasks, u"Update Hours…"_s, key("Shift+Ctrl+H"), [] { navigateThenOpen(AppTab::home, N::openUpdateHours); });

    // Reports.
    QMenu *reports = m_bar.addMenu(u"Reports"_s);
    addItem(reports, u"Open Reports…"_s, key("Shift+Ctrl+P"), [] { postCommand(N::openReports); });
    reports->addSeparator();
    for (const ReportKind &report : reportKinds) {
        const QString kind = QString::fromUtf8(report.kind);
        addItem(reports, QString::fromUtf8(report.item), {}, [kind] { MenuCommands::postReportRequest(kind); });
    }

    // Admin: always in the bar, filled only for the administrator.
    m_admin = m_bar.addMenu(u"Admin"_s);
    connect(m_admin, &QMenu::aboutToShow, this, &MenuBar::rebuildAdminMenu);
    rebuildAdminMenu();
}

void MenuBar::rebuildAccountMenu()
{
    m_account->clear();
    QAction *email = m_account->addAction(m_defaults.string(u"sb_user_email"_s).value_or(QString()));
    email->setEnabled(false);
    email->setObjectName(u"accountEmail"_s);
    m_account->addSeparator();
    addItem(
        m_account, u"Manage Vessels…"_s, QKeySequence(u"Shift+Ctrl+V"_s), [] { postCommand(N::openManageVessels); });
    addItem(m_account, u"Preferences…"_s, QKeySequence(u"Ctrl+,"_s), [] { postCommand(N::openPreferences); });
    m_account->addSeparator();
    addItem(m_account, u"Add Crew Member…"_s, {}, [] { postNavigateToTab(AppTab::crew); });
    m_account->addSeparator();
    addItem(m_account, u"Waypoint Library…"_s, QKeySequence(u"Shift+Ctrl+W"_s),
        [] { postCommand(N::openWaypointLibrary); });
    addItem(m_account, u"Search Ship's Log…"_s, QKeySequence(u"Shift+Ctrl+L"_s),
        [] { navigateThenOpen(AppTab::shipslog, N::openShipsLogSearch); });
    addItemShowingShortcut(m_account, u"Search Voyage Plans…"_s, QKeySequence(u"Shift+Ctrl+V"_s),
        [] { navigateThenOpen(AppTab::voyage, N::openVoyagePlanSearch); });
}

void MenuBar::rebuildAppearanceMenu()
{
    m_appearance->clear();
    const AppearanceScheme current
        = appearanceFromStoredText(m_defaults.string(QString::fromLatin1(appearanceKey)).value_or(u"system"_s));
    for (AppearanceScheme scheme : allCases<AppearanceScheme>()) {
        QAction *action = addItem(m_appearance, title(scheme), {}, [this, scheme] {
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
        QAction *action = addItem(m_switchVessel, vessel.name, {}, [this, id] { m_store.setSelectedVesselID(id); });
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
    addItem(m_admin, u"Force Sync Now"_s, QKeySequence(u"Alt+Shift+Ctrl+S"_s), [] { postCommand(N::adminForceSync); });
    m_admin->addSeparator();
    addItem(m_admin, u"Reset ALL Voyage Plans…"_s, {}, [] { postCommand(N::adminResetVoyagePlans); });
    addItem(m_admin, u"Clear Local Cache…"_s, {}, [] { postCommand(N::adminClearLocalCache); });
}

QAction *MenuBar::action(const QString &text) const
{
    const QList<QAction *> all = m_bar.findChildren<QAction *>();
    for (QAction *a : all) {
        if (a->text() == text || a->text().section(u'\t', 0, 0) == text)
            return a;
    }
    return nullptr;
}

void MenuBar::signOut()
{
    auto post = [] { postCommand(N::signOutRequested); };
    if (m_actions.signOut)
        m_actions.signOut(post);
    else
        post();
}
