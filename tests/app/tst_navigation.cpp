/*
 * Drives the shell's navigation from its several entry points (menu commands, shortcuts, posted
 * notifications and the choice of a category or tab) and checks where each one leads: the screen
 * or sheet shown, the buttons lit in the bars, and what is stored. Most tests build a
 * ShellFixture, set up its user and settings, and then act through a MainWindow or a ContentView
 * made from it. Sign-in and accepted terms are put in place before that window or view is made.
 * Posts go through the one shared NotificationCenter, where Recorder listens to show what was
 * posted, or that nothing was.
 */
#include "ShellFixture.h"

#include "app/AppNotificationNames.h"
#include "app/AppNotifications.h"
#include "app/CategoryBar.h"
#include "app/ComingSoonView.h"
#include "app/MainLayout.h"
#include "app/MenuBar.h"
#include "app/SheetNames.h"
#include "app/ShellTabButton.h"
#include "app/TabRouter.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
namespace N = AppNotificationName;
// navigatingLightsTheTabInTheBars uses the enum as a data column, which Qt Test keeps in a
// QVariant.
Q_DECLARE_METATYPE(TabCategory)

namespace {
// Records every posted name of interest with its object text ("" for none).
struct Recorder : QObject {
    // In order of posting, each entry either the bare name or name and text joined by a colon, as
    // in "navigateToTab:crew".
    QStringList posts;
    explicit Recorder(const QStringList &names)
    {
        for (const QString &name : names) {
            // The name is captured by value because the list it comes from may be a temporary that
            // is gone once the constructor returns, while the handler runs later. Passing this as
            // the observer ties the handler to the recorder.
            NotificationCenter::shared().observe(name, this, [this, name](const Notification &n) {
                const QVariant object = n.userInfo.value(N::objectKey);
                QString text;
                // A tab is tried first and written as its raw value; any other object falls back
                // to its string form, and a post with neither leaves the text empty, so only the
                // name is recorded.
                if (auto tab = AppNotifications::tabFromUserInfo(n.userInfo))
                    text = rawValue(*tab);
                else if (object.isValid())
                    text = object.toString();
                posts << (text.isEmpty() ? name : name + u':' + text);
            });
        }
    }
};

// commandsActDirectly listens for these and expects silence. A post under a name that is not
// listed here would go unnoticed, so a new command notification has to be added.
const QStringList allNames {N::navigateToTab, N::signOutRequested, N::openReports, N::openManageVessels,
    N::openPreferences, N::openWaypointLibrary, N::openShipsLogSearch, N::openAddShipsLog, N::openVoyagePlanSearch,
    N::openAddBunkering, N::openAddISM, N::openAddTask, N::openTemplateLibrary, N::openRecurringTasks,
    N::openImportTasksCSV, N::openUpdateHours, N::adminForceSync, N::adminResetVoyagePlans, N::adminClearLocalCache};

// A signed-in user past every gate, with one vessel.
void passGates(ShellFixture &f, const QString &email = {})
{
    f.signIn(u"user-1"_s, email);
    // The key ends in the user id, so it has to match the id signed in with on the line above.
    f.defaults->setBoolean(u"termsAccepted_user-1"_s, true);
    f.addVessel();
}
} // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    // Commands act at once — a tab shown, a sheet opened — and post nothing for a screen to pick
    // up later.
    void commandsActDirectly_data()
    {
        // Empty cells have a meaning: no shortcut means the action must have none, no tab means
        // the dashboard must stay, and no sheet means none is looked for.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("Manage Vessels") << u"Manage Vessels…"_s << u"Shift+Ctrl+V"_s << QString()
                                        << SheetName::manageVessels;
        QTest::newRow("Preferences") << u"Preferences…"_s << u"Ctrl+,"_s << QString() << SheetName::preferences;
        QTest::newRow("Add Crew Member") << u"Add Crew Member…"_s << QString() << u"crew"_s << QString();
        QTest::newRow("Waypoint Library")
            << u"Waypoint Library…"_s << u"Shift+Ctrl+W"_s << QString() << SheetName::waypointLibrary;
        QTest::newRow("Vessel Profile (Ctrl+, is Preferences')")
            << u"Vessel Profile"_s << QString() << u"settings"_s << QString();
        QTest::newRow("Calendar") << u"Calendar"_s << u"Ctrl+K"_s << u"calendar"_s << QString();
        QTest::newRow("Open Reports") << u"Open Reports…"_s << u"Shift+Ctrl+P"_s << QString() << SheetName::reports;
        QTest::newRow("report kind") << u"Service History (Detailed)"_s << QString() << QString() << SheetName::reports;
    }
    void commandsActDirectly()
    {
        QFETCH(QString, item);
        QFETCH(QString, shortcut);
        QFETCH(QString, tab);
        QFETCH(QString, sheet);
        ShellFixture f;
        passGates(f);
        MainWindow window(f.windowParts());
        ContentView *view = window.contentView();
        // No row leads to the dashboard, so a command that changes the tab can be told from one
        // that only opens a sheet.
        view->selectTab(AppTab::dashboard);
        // Made after the tab is chosen, so that it hears only what the command itself posts.
        Recorder recorder(allNames);
        QAction *action = window.commands()->action(item);
        QVERIFY2(action, qPrintable(item));
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
        // Triggering the action needs no visible or active window; the shortcut is compared above
        // but not pressed.
        action->trigger();
        QCOMPARE(rawValue(view->tab()), tab.isEmpty() ? u"dashboard"_s : tab);
        if (!sheet.isEmpty())
            QVERIFY(view->isSheetShown(sheet));
        QCOMPARE(recorder.posts, QStringList());
    }

    void menusFollowTheirPlaces()
    {
        ShellFixture f;
        MainWindow window(f.windowParts());
        // Lists the entries of the menu with this title, with "-" for a separator. findChildren
        // also goes into submenus, so menus nested in others are found too. The result is empty
        // both for a title no menu has and for a menu without entries, as with File below.
        const auto texts = [&](const QString &title) {
            QStringList items;
            for (QMenu *menu : window.menuBar()->findChildren<QMenu *>()) {
                if (menu->title() != title)
                    continue;
                // Only the part before the first tab character is kept, since Qt shows what
                // follows it as a shortcut hint: "Item\tCtrl+K" would be listed as "Item".
                for (QAction *action : menu->actions())
                    items << (action->isSeparator() ? u"-"_s : action->text().section(u'\t', 0, 0));
            }
            return items;
        };
        QCOMPARE(texts(u"Corvanta"_s),
            (QStringList {u"About Corvanta"_s, u"-"_s, u"Account"_s, u"-"_s, u"Check for Updates…"_s, u"Sign Out"_s,
                u"-"_s, u"Quit Corvanta"_s}));
        QCOMPARE(texts(u"File"_s), QStringList());
        // The first entry exists but has no text in this fixture, where nobody was signed in.
        QCOMPARE(texts(u"Account"_s),
            (QStringList {QString(), u"-"_s, u"Manage Vessels…"_s, u"Preferences…"_s, u"-"_s, u"Add Crew Member…"_s,
                u"-"_s, u"Waypoint Library…"_s}));
        QCOMPARE(texts(u"Navigate"_s).count(u"-"_s), 3);
        // Without the update feature the item is there, disabled.
        QVERIFY(!window.commands()->action(u"Check for Updates…"_s)->isEnabled());
    }

    void signOutPostsAfterTheServerCall()
    {
        ShellFixture f;
        // Starts as a function that does nothing, and Sign Out is expected to put its completion
        // here. If it did not, the call below would post nothing and the comparison would fail,
        // instead of an empty function being called.
        f.pendingSignOut = [] {};
        MainWindow window(f.windowParts());
        Recorder recorder({N::signOutRequested});
        window.commands()->action(u"Sign Out"_s)->trigger();
        // Nothing may be posted yet: the server call counts as unanswered until the test runs the
        // completion itself.
        QVERIFY(recorder.posts.isEmpty());
        f.pendingSignOut();
        QCOMPARE(recorder.posts, QStringList {u"signOutRequested"_s});
    }

    void adminMenuOnlyForTheAdministrator_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("tools");
        QTest::newRow("administrator") << u"admin@corvanta.test"_s << true;
        // The address is compared with its case, so the same address in capitals gets no tools.
        QTest::newRow("other case") << u"ADMIN@corvanta.test"_s << false;
        QTest::newRow("signed out") << QString() << false;
    }
    void adminMenuOnlyForTheAdministrator()
    {
        QFETCH(QString, email);
        QFETCH(bool, tools);
        ShellFixture f;
        // For the signed-out row the address is not written at all, rather than written as an
        // empty text.
        if (!email.isEmpty())
            f.defaults->setString(u"sb_user_email"_s, email);
        MainWindow window(f.windowParts());
        // Rebuilt by hand, as the test never opens the menu on screen. Without tools the menu
        // still holds one entry, the notice, so first() has something to return in either case.
        window.commands()->rebuildAdminMenu();
        const QList<QAction *> items = window.commands()->adminMenu()->actions();
        QCOMPARE(items.first()->text(), tools ? u"Force Sync Now"_s : u"No admin tools available"_s);
    }

    void switchVesselMenuSortsAndSelects()
    {
        ShellFixture f;
        MainWindow window(f.windowParts());
        window.commands()->rebuildSwitchVesselMenu();
        // With no vessels the menu holds a notice instead of being empty.
        QCOMPARE(window.commands()->switchVesselMenu()->actions().first()->text(), u"No vessels yet"_s);
        Vessel b(u"Bravo"_s, QString(), 0, 0), a(u"Alpha"_s, QString(), 0, 0), c(u"Charlie"_s, QString(), 0, 0);
        b.sortOrder = 2;
        a.sortOrder = 1;
        c.sortOrder = 1;
        // Bravo has order 2 and the others 1, so Bravo moves from first to last. Alpha stays
        // before Charlie in the tie, which is their order both by name and in this list.
        f.store->setVessels({b, a, c});
        QStringList names;
        // The menu is not rebuilt by hand after setVessels, so it has to follow the store by
        // itself.
        for (QAction *action : window.commands()->switchVesselMenu()->actions())
            names << action->text();
        QCOMPARE(names, (QStringList {u"Alpha"_s, u"Charlie"_s, u"Bravo"_s}));
        // Bravo is last in the menu but first in the list given to the store; an action that went
        // by its position in that list would select Charlie.
        window.commands()->switchVesselMenu()->actions().last()->trigger();
        QCOMPARE(f.store->selectedVesselID(), std::optional<QUuid>(b.id));
    }

    void appearanceIsStoredAndUnknownTextMeansSystem()
    {
        ShellFixture f;
        // Stored texts are matched with their case: "Dark" is not "dark", so it counts as unknown
        // and Match System is ticked. Choosing the third entry then writes "dark" over it.
        f.defaults->setString(u"corvanta.appearance"_s, u"Dark"_s);
        MainWindow window(f.windowParts());
        window.commands()->rebuildAppearanceMenu();
        const QList<QAction *> items = window.commands()->appearanceMenu()->actions();
        QCOMPARE(items.at(0)->text(), u"Match System"_s);
        QVERIFY(items.at(0)->isChecked());
        items.at(2)->trigger();
        QCOMPARE(f.defaults->string(u"corvanta.appearance"_s), std::optional<QString>(u"dark"_s));
    }

    // However a tab is reached (its shortcut, a Navigate item, "navigateToTab"), the category bar
    // and the sub-tab strip light it as if it had been chosen there; nothing is remembered.
    void navigatingLightsTheTabInTheBars_data()
    {
        QTest::addColumn<QString>("shortcut"); // empty: posted as "navigateToTab"
        QTest::addColumn<AppTab>("tab");
        QTest::addColumn<TabCategory>("category");
        QTest::newRow("Ctrl+2 from Home") << u"Ctrl+2"_s << AppTab::tasks << TabCategory::operations;
        QTest::newRow("Ctrl+R") << u"Ctrl+R"_s << AppTab::crew << TabCategory::crew;
        QTest::newRow("posted marpol") << QString() << AppTab::marpol << TabCategory::compliance;
        // For this tab and for reports, categoryForTab answers Home (see
        // tabsAndStoredHiddenModules), yet navigating to them has to light their own categories.
        // What is lit therefore cannot rest on that function alone.
        QTest::newRow("posted compliance") << QString() << AppTab::compliance << TabCategory::compliance;
        QTest::newRow("posted reports") << QString() << AppTab::reports << TabCategory::reports;
    }
    void navigatingLightsTheTabInTheBars()
    {
        QFETCH(QString, shortcut);
        QFETCH(AppTab, tab);
        QFETCH(TabCategory, category);
        ShellFixture f;
        passGates(f);
        MainWindow window(f.windowParts());
        ContentView *view = window.contentView();
        window.show();
        // Key events reach shortcuts only in an active window, so being exposed is not enough
        // here.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The starting point is a category that no row expects, so each row has to bring about a
        // change.
        QCOMPARE(view->activeCategory(), TabCategory::home);
        if (shortcut.isEmpty())
            AppNotifications::postNavigateToTab(tab);
        else
            QTest::keySequence(&window, QKeySequence(shortcut));
        QCOMPARE(view->tab(), tab);
        QCOMPARE(view->activeCategory(), category);
        MainLayout *layout = view->mainLayout();
        // Looks at every button shown, not just the expected one, so a button left lit from before
        // is caught as well.
        for (TabCategory shown : layout->categoryBar()->shownCategories())
            QCOMPARE(layout->categoryBar()->button(shown)->isCurrent(), shown == category);
        QCOMPARE(layout->isSubTabStripShown(), !subTabs(category).isEmpty());
        // If the tab is not among those offered, every button has to be unlit; with no tabs
        // offered there is nothing to compare.
        for (AppTab offered : layout->subTabStrip()->shownTabs())
            QCOMPARE(layout->subTabStrip()->button(offered)->isCurrent(), offered == tab);
        // Only the place is changed: arriving this way must not write to the sub-tab memory that
        // subTabMemory relies on.
        QVERIFY(!f.defaults->contains(ContentView::lastSubTabKey));
    }

    void navigateToTabIgnoresWhatIsNoTab()
    {
        ShellFixture f;
        passGates(f);
        MainWindow window(f.windowParts());
        ContentView *view = window.contentView();
        // Moves away from the starting tab first, so that the ignored posts below can be seen to
        // leave the tab alone. No screen is registered for MARPOL here, which is why a
        // ComingSoonView is expected.
        AppNotifications::postNavigateToTab(AppTab::marpol);
        auto *page = qobject_cast<ComingSoonView *>(view->mainLayout()->router()->currentScreen());
        QVERIFY(page);
        QCOMPARE(page->title(), u"MARPOL Compliance"_s);
        // The first post names a real tab but carries it as plain text, which is not taken for a
        // tab; the second carries no object at all.
        NotificationCenter::shared().post(N::navigateToTab, {{N::objectKey, u"tasks"_s}});
        NotificationCenter::shared().post(N::navigateToTab);
        QCOMPARE(view->tab(), AppTab::marpol);
    }

    // While no vessel is selected, Home is made ahead, hidden, and the first vessel shows that very
    // screen; on another tab the first vessel makes that tab's screen, and the one made ahead goes.
    void homeIsMadeAheadWhileTheEmptyStateWaits()
    {
        for (const AppTab tab : {AppTab::home, AppTab::ism}) {
            ShellFixture f;
            f.signIn(u"user-1"_s);
            f.defaults->setBoolean(u"termsAccepted_user-1"_s, true);
            // Counts how often the Home screen is built. It has to stay at 1 to the end: the first
            // vessel shows the screen already made, or, on the ISM tab, discards it without
            // building another.
            int made = 0;
            f.shell->registerTab(AppTab::home, [&made](Shell &) {
                ++made;
                return new QLabel(u"Home screen"_s);
            });
            f.shell->registerTab(AppTab::ism, [](Shell &) { return new QLabel(u"ISM screen"_s); });
            auto view = f.contentView();
            TabRouter *router = view->mainLayout()->router();
            QVERIFY(router->isShowingNoVesselState());
            // The screen is not expected to be there at once, so the event loop gets time to build
            // it.
            QTRY_COMPARE(made, 1);
            // Direct children only, so that labels nested deeper, inside another page, are not
            // taken for the screen.
            auto *ahead = router->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(ahead && ahead->text() == u"Home screen"_s);
            QVERIFY(ahead->isHidden());
            // Turns null when the label is deleted, which a plain pointer could not show; the ISM
            // round waits for that below.
            QPointer<QLabel> aheadAlive(ahead);
            if (tab != AppTab::home)
                view->selectTab(tab);

            f.addVessel();
            QTRY_VERIFY(!router->isShowingNoVesselState());
            auto *shown = qobject_cast<QLabel *>(router->currentScreen());
            QVERIFY(shown);
            QVERIFY(!shown->isHidden());
            if (tab == AppTab::home) {
                // Compares the pointers, since a second Home screen would carry the same text.
                QCOMPARE(shown, ahead);
            } else {
                QCOMPARE(shown->text(), u"ISM screen"_s);
                QTRY_VERIFY(!aheadAlive);
            }
            QCOMPARE(made, 1);
        }
    }

    void routerShowsRegisteredScreensAndComingSoonPages()
    {
        ShellFixture f;
        passGates(f);
        auto view = f.contentView();
        TabRouter *router = view->mainLayout()->router();
        // None of these tabs has a registered screen, so the router falls back to a page that
        // carries the tab's own title.
        const QList<std::pair<AppTab, QString>> pages {{AppTab::crewCerts, u"Crew Certifications"_s},
            {AppTab::crewLeave, u"Crew Leave Management"_s}, {AppTab::crewDocs, u"Crew Documents"_s},
            {AppTab::bunkering, u"Fuel Bunkering"_s}, {AppTab::updateHours, u"Update Hours"_s}};
        for (const auto &[tab, title] : pages) {
            view->selectTab(tab);
            auto *page = qobject_cast<ComingSoonView *>(router->currentScreen());
            QVERIFY(page);
            QCOMPARE(page->title(), title);
        }
        f.shell->registerTab(AppTab::ism, [](Shell &) { return new QLabel(u"ISM screen"_s); });
        // Both tabs get labels with the same text, so only the identity of the widget can tell
        // whether a new screen was made.
        f.shell->registerTab(AppTab::compliance, [](Shell &) { return new QLabel(u"ISM screen"_s); });
        view->selectTab(AppTab::ism);
        // If the old screen is deleted, this pointer becomes null. A plain pointer would keep the
        // old address, which the new screen might be given, and the comparison below could then
        // fail by chance.
        QPointer<QWidget> ism = router->currentScreen();
        QCOMPARE(qobject_cast<QLabel *>(ism.data())->text(), u"ISM screen"_s);
        AppNotifications::postNavigateToTab(AppTab::compliance);
        QVERIFY(router->currentScreen() != ism.data()); // a new screen, not the same one

        // A selected id that matches no vessel shows the empty state and keeps the tab.
        f.store->setSelectedVesselID(QUuid::createUuid());
        QVERIFY(router->isShowingNoVesselState());
        QCOMPARE(view->tab(), AppTab::compliance);
    }

    void visibilityFollowsHiddenModulesMembersAndAdministrator()
    {
        ShellFixture f;
        passGates(f);
        auto view = f.contentView();
        CategoryBar *bar = view->mainLayout()->categoryBar();
        // Nobody with the administrator's address is signed in yet, so the category is absent.
        QVERIFY(!bar->shownCategories().contains(TabCategory::admin));
        for (AppTab tab : {AppTab::ism, AppTab::marpol, AppTab::gmdss})
            f.viewOptions->setHidden(tab, true);
        // A category goes once all its tabs are hidden. Below, ISM and GMDSS come back while
        // MARPOL stays hidden, and that is enough to bring it back.
        QVERIFY(!bar->shownCategories().contains(TabCategory::compliance));
        f.viewOptions->setHidden(AppTab::ism, false);
        f.viewOptions->setHidden(AppTab::gmdss, false);
        QVERIFY(bar->shownCategories().contains(TabCategory::compliance));

        AccountMember member;
        member.userId = QUuid(u"0f8fad5b-d9cb-469f-a165-70867728950e"_s);
        member.moduleOverrides.insert(AppTabPermissionKey::crew, ModuleAccess::hidden);
        member.moduleOverrides.insert(AppTabPermissionKey::bunkering, ModuleAccess::readOnly);
        // The same UUID as the member's, but in capitals. The overrides take effect only if the
        // two are matched regardless of case.
        f.defaults->setString(u"sb_user_id"_s, u"0F8FAD5B-D9CB-469F-A165-70867728950E"_s);
        f.store->setAccountMembers({member});
        view->selectCategory(TabCategory::crew);
        // The crew tab falls to the member's override. crewBoard has no permission key, so no
        // override can reach it.
        QCOMPARE(
            view->mainLayout()->subTabStrip()->shownTabs(), (QList<AppTab> {AppTab::crewBoard, AppTab::crewLeave}));
        QCOMPARE(view->tab(), AppTab::home); // the default tab is hidden: the screen stays
        // Read-only access limits a module but does not hide it; only the hidden level takes a tab
        // away.
        QVERIFY(view->visibility().isTabVisible(AppTab::bunkering));

        f.defaults->setString(u"sb_user_email"_s, f.adminEmail);
        // For the administrator the Admin tab stays visible even when it is marked as hidden, so
        // this setting cannot shut them out of it.
        f.viewOptions->setHidden(AppTab::admin, true);
        QVERIFY(view->visibility().isTabVisible(AppTab::admin));
        QVERIFY(view->visibility().isCategoryVisible(TabCategory::admin));
    }

    void barsKeepTheirHeightWhenRebuiltWhileShown()
    {
        ShellFixture f;
        passGates(f);
        auto view = f.contentView();
        view->resize(1400, 900);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        CategoryBar *bar = view->mainLayout()->categoryBar();
        const int height = bar->height();
        // Guards the comparison below: two collapsed bars would also be equally high.
        QVERIFY(height > 30);
        // Resolving the account's members rebuilds the bars of a window that is already shown.
        f.store->setAccountMembers({});
        view->selectCategory(TabCategory::crew);
        // Rebuilt bars may get their layout only when events are handled, so the height is read
        // after that.
        QApplication::processEvents();
        QCOMPARE(bar->height(), height);
        QVERIFY(view->mainLayout()->subTabStrip()->height() > 30);
    }

    void subTabMemory()
    {
        ShellFixture f;
        passGates(f);
        {
            auto view = f.contentView();
            view->selectCategory(TabCategory::operations);
            // Nothing is remembered for Operations yet, so its default tab opens.
            QCOMPARE(view->tab(), AppTab::dashboard);
            view->selectCategory(TabCategory::vessel);
            view->selectTab(AppTab::equipment);
            view->selectCategory(TabCategory::home);
            view->selectCategory(TabCategory::vessel);
            // Equipment was chosen while Vessel was active, so Vessel returns to it after the
            // detour to Home.
            QCOMPARE(view->tab(), AppTab::equipment);
            // MARPOL is chosen while Vessel is active, not from within Compliance. It is
            // remembered for neither: Compliance opens at its default, ISM, and Vessel still has
            // equipment after the relaunch below.
            view->selectTab(AppTab::marpol);
            view->selectCategory(TabCategory::modules);
            view->selectCategory(TabCategory::compliance);
            QCOMPARE(view->tab(), AppTab::ism);
        }
        // Stands for a new start of the application: the first view is gone with its block, so
        // equipment can only come from what the fixture still stores.
        auto relaunched = f.contentView();
        relaunched->selectCategory(TabCategory::vessel);
        QCOMPARE(relaunched->tab(), AppTab::equipment);
        // A remembered tab that is now hidden gives way to the default tab.
        f.viewOptions->setHidden(AppTab::equipment, true);
        relaunched->selectCategory(TabCategory::vessel);
        QCOMPARE(relaunched->tab(), AppTab::settings);
        // Nothing visible for Modules: the category is active, the screen stays.
        f.viewOptions->setHidden(AppTab::voyage, true);
        relaunched->selectCategory(TabCategory::modules);
        QCOMPARE(relaunched->activeCategory(), TabCategory::modules);
        QCOMPARE(relaunched->tab(), AppTab::settings);
        // Tabs no category lists make Home active and store nothing.
        const QString before = f.defaults->string(ContentView::lastSubTabKey).value_or(QString());
        relaunched->selectTab(AppTab::crewCerts);
        QCOMPARE(relaunched->activeCategory(), TabCategory::home);
        // Compared with the text read just before, so earlier entries neither change nor vanish.
        QCOMPARE(f.defaults->string(ContentView::lastSubTabKey).value_or(QString()), before);
    }

    void unreadableMemoryActsAsEmpty()
    {
        ShellFixture f;
        passGates(f);
        // Not valid JSON. It must not get in the way: the category opens at its default tab, and
        // the next choice replaces the text.
        f.defaults->setString(ContentView::lastSubTabKey, u"not json"_s);
        auto view = f.contentView();
        view->selectCategory(TabCategory::guestServices);
        QCOMPARE(view->tab(), AppTab::guests);
        view->selectTab(AppTab::pantry);
        // The stored form is one JSON object that maps a category's name to a tab's name. Nothing
        // of the unreadable text is left in it.
        QCOMPARE(f.defaults->string(ContentView::lastSubTabKey),
            std::optional<QString>(u"{\"Guest Services\":\"pantry\"}"_s));
    }

    void tabsAndStoredHiddenModules()
    {
        // Raw values are matched with their case, so "Home" is no tab while "home" is.
        QCOMPARE(fromRawValue<AppTab>(u"Home"_s), std::nullopt);
        QCOMPARE(fromRawValue<AppTab>(u"home"_s), std::optional<AppTab>(AppTab::home));
        // Fails as soon as a tab is added or dropped; the key, category and title checks that
        // follow are the ones to go through then.
        QCOMPARE(allCases<AppTab>().size(), 28);
        // These tabs have no permission key, so callers must expect an empty result and not read
        // it unchecked.
        for (AppTab tab : {AppTab::admin, AppTab::crewBoard, AppTab::compliance, AppTab::reports, AppTab::pantry,
                 AppTab::updateHours})
            QVERIFY(!permissionKey(tab));
        QCOMPARE(permissionKey(AppTab::crewDocs), std::optional<AppTabPermissionKey>(AppTabPermissionKey::crewDocs));
        // Tabs that no category lists fall back to Home, even where the name suggests another
        // category.
        for (AppTab tab : {AppTab::reports, AppTab::compliance, AppTab::crewCerts, AppTab::crewDocs})
            QCOMPARE(categoryForTab(tab), TabCategory::home);
        // Not the page's title: for the same tab, routerShowsRegisteredScreensAndComingSoonPages
        // expects "Update Hours".
        QCOMPARE(moduleIconAndTitle(AppTab::updateHours).second, u"Updatehours"_s);

        auto defaults = UserDefaults::inMemory();
        // Split at the commas, the empty pieces are dropped, "Pantry" fails on its capital and
        // "nothing" is no tab, which leaves marpol and gmdss.
        defaults->setString(ViewOptionsStore::storageKey, u",marpol,,Pantry,nothing,gmdss,"_s);
        ViewOptionsStore options(*defaults);
        QCOMPARE(options.hidden(), (QSet<AppTab> {AppTab::marpol, AppTab::gmdss}));
        // Neither call changes the set, as marpol is already hidden and crew already visible, yet
        // the stored text ends up without the unusable pieces. A QSet has no order of its own, so
        // the text compared below depends on the store writing the tabs in a fixed one.
        options.setHidden(AppTab::marpol, true);
        options.setHidden(AppTab::crew, false);
        QCOMPARE(defaults->string(ViewOptionsStore::storageKey), std::optional<QString>(u"marpol,gmdss"_s));
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
