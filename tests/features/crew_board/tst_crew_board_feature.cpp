/*
 * Builds a main window for a signed-in user with a vessel, with the board as its one feature, then
 * posts a notification and follows it through to the selected tab and the router's current screen.
 */
#include "app/support/ShellFixture.h"

#include "app/AppNotificationNames.h"
#include "app/AppNotifications.h"
#include "app/MainLayout.h"
#include "app/TabRouter.h"
#include "features/crew_board/CrewBoardFeature.h"
#include "features/crew_board/CrewBoardView.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The crew board in a window: its tab shows the board, and the home dashboard's "openCrewBoard"
// request goes to it.
class TestCrewBoardFeature : public QObject {
    Q_OBJECT
private slots:
    void tabAndOpenRequest()
    {
        ShellFixture f;
        f.signIn(u"user-1"_s);
        f.defaults->setBoolean(u"termsAccepted_user-1"_s, true);
        f.addVessel();
        // Declared before the window, which gets its address, so it is destroyed after the window.
        CrewBoardFeature board;
        MainWindow::Parts parts = f.windowParts();
        parts.features = {&board};
        MainWindow window(std::move(parts));
        // Without this check the later comparison could pass with no request handled.
        QVERIFY(window.contentView()->tab() != AppTab::crewBoard);
        AppNotifications::post(AppNotificationName::openCrewBoard);
        QTRY_COMPARE(window.contentView()->tab(), AppTab::crewBoard);
        QVERIFY(qobject_cast<CrewBoardView *>(window.contentView()->mainLayout()->router()->currentScreen()));
    }
};

QTEST_MAIN(TestCrewBoardFeature)
#include "tst_crew_board_feature.moc"
