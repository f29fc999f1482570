#include "ShellFixture.h"

#include "app/MenuBar.h"
#include "app/SheetNames.h"
#include "features/Features.h"
#include "features/home/HomeFeature.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// The application's own window, with every feature, past the gates with one vessel.
struct Application {
    ShellFixture f;
    std::unique_ptr<MainWindow> window;

    Application()
    {
        f.signIn(u"user-1"_s);
        f.defaults->setBoolean(u"termsAccepted_user-1"_s, true);
        f.defaults->setBoolean(ContentView::featureTourKey, true);
        f.addVessel();
        MainWindow::Parts parts = f.windowParts();
        parts.features = corvantaFeatures();
        window = std::make_unique<MainWindow>(std::move(parts));
    }

    // Every item of the menu bar under its path ("Corvanta ▸ Account ▸ Preferences…").
    QHash<QString, QAction *> menuItems() const
    {
        window->commands()->rebuildAdminMenu();
        QHash<QString, QAction *> items;
        std::function<void(QMenu *, const QString &)> walk = [&](QMenu *menu, const QString &path) {
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                const QString itemPath = path + u" ▸ "_s + action->text();
                items.insert(itemPath, action);
                if (action->menu())
                    walk(action->menu(), itemPath);
            }
        };
        for (QAction *top : window->menuBar()->actions())
            walk(top->menu(), top->text());
        return items;
    }
};
} // namespace

// The commands of the whole application as the user meets them in the menu bar.
class TestApplicationCommands : public QObject {
    Q_OBJECT
private slots:
    // A key runs exactly one command, and a menu shows a key only beside the command it runs.
    void everyShortcutRunsOneCommand()
    {
        Application app;
        QHash<QKeySequence, QString> owners;
        const QHash<QString, QAction *> items = app.menuItems();
        for (auto it = items.begin(); it != items.end(); ++it) {
            QVERIFY2(!it.key().contains(u'\t'), qPrintable(it.key() + u" shows a key it does not run"_s));
            const QKeySequence key = it.value()->shortcut();
            if (key.isEmpty())
                continue;
            QVERIFY2(!owners.contains(key),
                qPrintable(key.toString() + u" is bound to "_s + owners.value(key) + u" and "_s + it.key()));
            owners.insert(key, it.key());
        }
        QVERIFY(owners.size() > 20);
    }

    // The keys that two items shared run the command that shows them.
    void formerlySharedKeysRunTheirCommand_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("tab");
        QTest::newRow("Preferences") << u"Ctrl+,"_s << SheetName::preferences << u"home"_s;
        QTest::newRow("Manage Vessels") << u"Ctrl+Shift+V"_s << SheetName::manageVessels << u"home"_s;
        QTest::newRow("Search Ship's Log") << u"Ctrl+Shift+L"_s << QString() << u"shipslog"_s;
        // Once claimed by the shell's stand-in for the screen as well as by the feature.
        QTest::newRow("Update Hours") << u"Shift+Ctrl+H"_s << HomeFeature::updateHoursSheet << u"home"_s;
    }
    void formerlySharedKeysRunTheirCommand()
    {
        QFETCH(QString, key);
        QFETCH(QString, sheet);
        QFETCH(QString, tab);
        Application app;
        app.window->show();
        QVERIFY(QTest::qWaitForWindowActive(app.window.get()));
        QTest::keySequence(app.window.get(), QKeySequence(key));
        ContentView *view = app.window->contentView();
        QCOMPARE(rawValue(view->tab()), tab);
        if (!sheet.isEmpty())
            QVERIFY(view->isSheetShown(sheet));
    }

    // Every menu path the README names ("Corvanta ▸ Account ▸ Preferences…") is in the menu bar.
    void readmeNamesTheMenusAsTheyAre()
    {
        QFile readme(qEnvironmentVariable("CORVANTA_SOURCE_DIR") + u"/README.md"_s);
        QVERIFY2(readme.open(QIODevice::ReadOnly), qPrintable(readme.fileName()));
        const QString text = QString::fromUtf8(readme.readAll()).replace(u'\n', u' ');
        const QString item = uR"([A-Z][\w'’]*…?(?: [A-Z][\w'’]*…?)*)"_s;
        const QRegularExpression path(item + u"(?: ▸ "_s + item + u")+"_s);
        Application app;
        const QHash<QString, QAction *> items = app.menuItems();
        int named = 0;
        for (const QRegularExpressionMatch &match : path.globalMatch(text)) {
            QVERIFY2(items.contains(match.captured()), qPrintable(match.captured() + u" is not in the menus"_s));
            ++named;
        }
        QVERIFY(named > 0);
    }
};

QTEST_MAIN(TestApplicationCommands)
#include "tst_application_commands.moc"
