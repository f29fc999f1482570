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
        view.setCrewBoardPosts({post});
        QCoro::waitFor(view.loadCrewBoardPosts());
        QCOMPARE(view.crewBoardPosts().size(), 1);
        QCOMPARE(view.crewBoardPosts().first().title, post.title);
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
        QTRY_VERIFY(!view->isSheetShown(HomeFeature::updateHoursSheet));
        QVERIFY(f.store->vessels().first().engineHoursUpdatedAt);
    }
};

QTEST_MAIN(TestHomeFeature)
#include "tst_home_feature.moc"
