/*
 * Runs the home feature on a ShellFixture store, either inside a whole MainWindow or as a bare
 * HomeDashboardView, with fake crew board clouds instead of a network. Each test first calls
 * passGates() to get a signed-in user with a vessel, then builds the view or window. Board loads
 * are coroutines, so results are read only after the event loop has run, through waitFor,
 * processEvents or a QTRY macro. The clouds and features are handed over as plain pointers and are
 * declared before the object that uses them, so they outlive it.
 */
#include "app/AppNotificationNames.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/MenuBar.h"
#include "app/support/ShellFixture.h"
#include "features/home/HomeDashboardView.h"
#include "features/home/HomeFeature.h"
#include "features/home/UpdateHoursView.h"
#include "platform/NotificationCenter.h"
#include "store/CrewBoardLoad.h"

#include <QAction>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A cloud that has no board to give: every read fails, as without a network.
class UnreachableCrewBoard final : public CrewBoardCloud {
public:
    QCoro::Task<QList<SBCrewBoardPostRow>> selectPosts(QString) override
    {
        // The co_return below is never reached, but it makes this function a coroutine: the
        // exception is kept in the task and thrown again where the task is awaited. Without it the
        // throw would leave the call itself.
        throw std::runtime_error("offline");
        co_return {};
    }
    QCoro::Task<QList<CrewBoardAckRow>> selectAcknowledgments(QString) override
    {
        throw std::runtime_error("offline");
        co_return {};
    }
    QCoro::Task<> upsertPost(SBCrewBoardPostRow) override { co_return; }
    QCoro::Task<> upsertAcknowledgment(CrewBoardAckRow) override { co_return; }
    QCoro::Task<> deletePost(QUuid) override { co_return; }
};

// A cloud holding one notice of the account "ACCOUNT-1"; it remembers what it was asked.
class OneAccountBoard final : public CrewBoardCloud {
public:
    // Filters in the order they were asked, repeats included, so a test can prove that exactly one
    // read was made.
    QStringList queries;
    QCoro::Task<QList<SBCrewBoardPostRow>> selectPosts(QString query) override
    {
        queries.append(query);
        QList<SBCrewBoardPostRow> rows;
        // Only this exact filter yields the notice. Any other query, such as one with an empty
        // account, is still recorded but gets no rows.
        if (query == u"account_id=eq.ACCOUNT-1"_s) {
            SBCrewBoardPostRow row;
            row.id = u"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B"_s;
            row.title = u"Owner arrives Friday"_s;
            row.type = u"Announcement"_s;
            rows.append(row);
        }
        co_return rows;
    }
    QCoro::Task<QList<CrewBoardAckRow>> selectAcknowledgments(QString) override { co_return {}; }
    QCoro::Task<> upsertPost(SBCrewBoardPostRow) override { co_return; }
    QCoro::Task<> upsertAcknowledgment(CrewBoardAckRow) override { co_return; }
    QCoro::Task<> deletePost(QUuid) override { co_return; }
};

// The terms key ends in the id signed in just above it, so the two strings must change together.
void passGates(ShellFixture &f)
{
    f.signIn(u"user-1"_s);
    f.defaults->setBoolean(u"termsAccepted_user-1"_s, true);
    f.addVessel();
}

} // namespace

class TestHomeFeature : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function, so each one starts with a fresh shared
    // cloud.
    void init() { CrewBoardCloud::setShared(std::make_unique<UnreachableCrewBoard>()); }

    void tabsShowTheirScreens()
    {
        ShellFixture f;
        passGates(f);
        HomeFeature home;
        MainWindow::Parts parts = f.windowParts();
        parts.features = {&home};
        MainWindow window(parts);
        ContentView *view = window.contentView();
        view->selectTab(AppTab::updateHours);
        // findChild searches the whole tree and ignores visibility: this proves that the screen
        // exists once its tab is chosen, not that it is on top.
        QVERIFY(window.findChild<UpdateHoursView *>());
        view->selectTab(AppTab::home);
        QVERIFY(window.findChild<HomeDashboardView *>());
    }

    void failedBoardLoadKeepsTheCard()
    {
        ShellFixture f;
        passGates(f);
        UnreachableCrewBoard offline;
        HomeDashboardView view(*f.store);
        view.setCrewBoardCloud(&offline);
        CrewBoardPost post;
        post.title = u"Owner arrives Friday"_s;
        // The card starts with one post, so a failed load that replaced the list with an empty one
        // would show.
        view.setCrewBoardPosts({post});
        QCoro::waitFor(view.loadCrewBoardPosts());
        QCOMPARE(view.crewBoardPosts().size(), 1);
        QCOMPARE(view.crewBoardPosts().first().title, post.title);
    }

    // At launch the page is up before the first sync has resolved the account: the card loads the
    // account's notices once it is known, and not again while the page stays up.
    void boardLoadsOnceTheAccountIsKnown()
    {
        ShellFixture f;
        passGates(f);
        f.store->setAuthenticated(true);
        OneAccountBoard board;
        HomeDashboardView view(*f.store);
        view.setCrewBoardCloud(&board);
        view.show();
        QCoreApplication::processEvents();
        // The page has been shown and its pending events have run, but no account is set yet, so
        // the card must still be empty.
        QVERIFY(view.crewBoardPosts().isEmpty());
        f.store->setAccountID(u"ACCOUNT-1"_s);
        QTRY_COMPARE(view.crewBoardPosts().size(), 1);
        QCOMPARE(view.crewBoardPosts().first().title, u"Owner arrives Friday"_s);
        f.store->setAccountID(u"ACCOUNT-1"_s); // resolved again by a later sync
        QCoreApplication::processEvents();
        // Comparing the whole list rules out two mistakes at once: a query sent before the account
        // was known, and a second one after the same id was set again.
        QCOMPARE(board.queries, QStringList {u"account_id=eq.ACCOUNT-1"_s});
    }

    void updateHoursCommandOpensTheSheetOverHome()
    {
        ShellFixture f;
        passGates(f);
        HomeFeature home;
        MainWindow::Parts parts = f.windowParts();
        parts.features = {&home};
        MainWindow window(parts);
        window.show();
        ContentView *view = window.contentView();
        // Starting on another tab makes the later check of the home tab prove that the command
        // switched to it.
        view->selectTab(AppTab::dashboard);
        QAction *action = window.commands()->action(u"Update Hours…"_s);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence(u"Shift+Ctrl+H"_s));
        action->trigger();
        QCOMPARE(view->tab(), AppTab::home);
        QVERIFY(view->isSheetShown(HomeFeature::updateHoursSheet));
        // A second request while the sheet is up changes nothing.
        NotificationCenter::shared().post(AppNotificationName::openUpdateHours);
        QVERIFY(view->isSheetShown(HomeFeature::updateHoursSheet));
        auto *sheet = window.findChild<UpdateHoursView *>();
        QVERIFY(sheet);
        QCOMPARE(sheet->save(), UpdateHoursView::SaveResult::saved);
        // The sheet may close only after control is back in the event loop, so this waits instead
        // of checking once.
        QTRY_VERIFY(!view->isSheetShown(HomeFeature::updateHoursSheet));
        QVERIFY(f.store->vessels().first().engineHoursUpdatedAt);
    }
};

// The tests create widgets, so they need the application object with GUI support that this macro
// sets up.
QTEST_MAIN(TestHomeFeature)
#include "tst_home_feature.moc"
