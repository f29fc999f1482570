#include "app/support/ShellFixture.h"

#include "app/MainLayout.h"
#include "app/MenuBar.h"
#include "app/SheetNames.h"
#include "app/TabRouter.h"
#include "features/tasks/MainTaskView.h"
#include "features/tasks/TaskDetailView.h"
#include "features/tasks/TasksFeature.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Sheet = MainTaskView::Sheet;

// What the tasks feature offers a window: the tasks tab, the Maintenance Tasks commands and the
// task detail sheet that other features open by id.
class TestTasksFeature : public QObject {
    Q_OBJECT

    struct Window {
        ShellFixture f;
        TasksFeature tasks;
        std::unique_ptr<MainWindow> window;

        Window()
        {
            f.signIn(u"user-1"_s);
            f.defaults->setBoolean(u"termsAccepted_user-1"_s, true);
            f.addVessel();
            MainWindow::Parts parts = f.windowParts();
            parts.features = {&tasks};
            window = std::make_unique<MainWindow>(std::move(parts));
        }
        MainTaskView *screen() const
        {
            return qobject_cast<MainTaskView *>(window->contentView()->mainLayout()->router()->currentScreen());
        }
    };

private slots:
    // The command shows the tasks tab and opens its sheet on the screen it made, at once: no
    // notification, no delay.
    void commandsOpenTheirSheetAtOnce_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<Sheet>("sheet");
        QTest::newRow("Add Task") << u"Add Task…"_s << u"Shift+Ctrl+N"_s << Sheet::addTask;
        // Shift+Ctrl+L is the ship's log search's.
        QTest::newRow("Template Library") << u"Template Library…"_s << QString() << Sheet::templateLibrary;
        QTest::newRow("Task Library") << u"Task Library…"_s << u"Shift+Ctrl+R"_s << Sheet::recurring;
        // Tasks beyond the list's buckets are reachable from the menu.
        QTest::newRow("All Open Tasks") << u"All Open Tasks…"_s << QString() << Sheet::allTasksLibrary;
        QTest::newRow("Import") << u"Import Tasks from CSV…"_s << u"Shift+Ctrl+I"_s << Sheet::import;
    }
    void commandsOpenTheirSheetAtOnce()
    {
        QFETCH(QString, item);
        QFETCH(QString, shortcut);
        QFETCH(Sheet, sheet);
        Window w;
        w.window->contentView()->selectTab(AppTab::history);
        QAction *action = w.window->commands()->action(item);
        QVERIFY2(action, qPrintable(item));
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
        action->trigger();
        QCOMPARE(w.window->contentView()->tab(), AppTab::tasks);
        QVERIFY(w.screen());
        QVERIFY(w.screen()->isSheetShown(sheet));
    }

    // The status legend sends the user to the Maintenance Tasks menu for tasks beyond the buckets.
    void allOpenTasksIsInTheMaintenanceTasksMenu()
    {
        Window w;
        QStringList items;
        for (QMenu *menu : w.window->findChildren<QMenu *>()) {
            if (menu->title() != MenuBar::menuTitle(ShellMenu::maintenanceTasks))
                continue;
            for (QAction *action : menu->actions())
                items.append(action->text());
        }
        QVERIFY2(items.contains(u"All Open Tasks…"_s), qPrintable(items.join(u", "_s)));
    }

    void theTaskDetailOpensByID()
    {
        Window w;
        MaintenanceTask task;
        task.vesselID = *w.f.store->selectedVesselID();
        task.title = u"Change impeller"_s;
        w.f.store->addTask(task);
        Shell *shell = w.window->shell();
        QVERIFY(!shell->openSheet(SheetName::taskDetail, QUuid::createUuid()));
        QWidget *over = w.window->contentView();
        QDialog *sheet = shell->openSheet(SheetName::taskDetail, task.id, over);
        auto *detail = qobject_cast<TaskDetailView *>(sheet);
        QVERIFY(detail);
        QCOMPARE(detail->parentWidget(), over);
        QVERIFY(shell->isSheetShown(SheetName::taskDetail));
        sheet->reject();
        QVERIFY(!shell->isSheetShown(SheetName::taskDetail));
    }
};

QTEST_MAIN(TestTasksFeature)
#include "tst_tasks_feature.moc"
