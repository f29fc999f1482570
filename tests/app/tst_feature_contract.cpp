#include "ShellFixture.h"

#include "app/ComingSoonView.h"
#include "app/Feature.h"
#include "app/MainLayout.h"
#include "app/MenuBar.h"
#include "app/SheetNames.h"
#include "app/TabRouter.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {
// A feature made of call-backs, so each test registers just what it looks at.
struct ProbeFeature : Feature {
    std::function<void(Shell &)> registration;
    explicit ProbeFeature(std::function<void(Shell &)> r) : registration(std::move(r)) { }
    void registerWith(Shell &shell) override { registration(shell); }
};

// A signed-in user past every gate, with one vessel.
void passGates(ShellFixture &f)
{
    f.signIn(u"user-1"_s);
    f.defaults->setBoolean(u"termsAccepted_user-1"_s, true);
    f.addVessel();
}

QAction *command(const QString &text, const QString &shortcut = {})
{
    auto *action = new QAction(text);
    action->setShortcut(QKeySequence(shortcut));
    return action;
}

// The items of the bar's menu titled `title`, dividers as "-" and shown shortcuts dropped.
QStringList items(QMenuBar *bar, const QString &title)
{
    QStringList texts;
    for (QMenu *menu : bar->findChildren<QMenu *>()) {
        if (menu->title() != title)
            continue;
        for (QAction *action : menu->actions())
            texts << (action->isSeparator() ? u"-"_s : action->text().section(u'\t', 0, 0));
    }
    return texts;
}
} // namespace

class TestFeatureContract : public QObject {
    Q_OBJECT
private slots:
    void aRegisteredTabShowsItsScreen()
    {
        ShellFixture f;
        passGates(f);
        ProbeFeature feature([](Shell &shell) {
            QVERIFY(shell.registerTab(AppTab::ism, [](Shell &) { return new QLabel(u"ISM screen"_s); }));
            // One screen a tab: a second registration is refused and the first stays.
            QVERIFY(!shell.registerTab(AppTab::ism, [](Shell &) { return new QLabel(u"second"_s); }));
        });
        MainWindow::Parts parts = f.windowParts();
        parts.features = {&feature};
        MainWindow window(std::move(parts));
        auto *screen = qobject_cast<QLabel *>(window.shell()->showTab(AppTab::ism));
        QVERIFY(screen);
        QCOMPARE(screen->text(), u"ISM screen"_s);
        QCOMPARE(window.contentView()->mainLayout()->router()->currentScreen(), screen);
        QCOMPARE(window.contentView()->tab(), AppTab::ism);
        // A tab nobody registered shows its coming-soon page.
        QVERIFY(qobject_cast<ComingSoonView *>(window.shell()->showTab(AppTab::marpol)));
    }

    void noTabWhileAGateIsUp()
    {
        ShellFixture f;
        MainWindow window(f.windowParts());
        QCOMPARE(window.contentView()->shownGate(), ContentView::Gate::welcome);
        QVERIFY(!window.shell()->showTab(AppTab::tasks));
    }

    void sheetsOpenByNameForTheirSubject()
    {
        ShellFixture f;
        const QUuid known = QUuid::createUuid();
        QList<QVariant> asked;
        QVERIFY(f.shell->registerSheet(
            u"probe"_s, u"Probe"_s, [&](Shell &, const Shell::SheetRequest &request) -> QWidget * {
                asked << request.subject;
                if (request.subject.toUuid() != known)
                    return nullptr;
                auto *done = new QLabel(u"probe"_s, request.over);
                done->setObjectName(u"probeView"_s);
                QObject::connect(done, &QLabel::linkActivated, done, [close = request.close] { close(); });
                return done;
            }));
        QVERIFY(!f.shell->registerSheet(u"probe"_s, u"Again"_s, {}));
        auto view = f.contentView();

        QVERIFY(!f.shell->openSheet(u"probe"_s, QUuid::createUuid())); // an unknown subject opens nothing
        QVERIFY(!f.shell->isSheetShown(u"probe"_s));
        QVERIFY(!f.shell->openSheet(u"nothing"_s));

        int closed = 0;
        QPointer<QDialog> sheet = f.shell->openSheet(u"probe"_s, known, nullptr, [&] { ++closed; });
        QVERIFY(sheet);
        QCOMPARE(sheet->objectName(), u"sheet:Probe"_s);
        QCOMPARE(sheet->windowTitle(), u"Probe"_s);
        QCOMPARE(sheet->parentWidget(), view.get());
        QVERIFY(f.shell->isSheetShown(u"probe"_s));
        QCOMPARE(f.shell->openSheet(u"probe"_s, known), sheet.data()); // one at a time
        QCOMPARE(asked.size(), 2);
        // Views inside find their window's shell.
        auto *inside = sheet->findChild<QLabel *>(u"probeView"_s);
        QCOMPARE(Shell::of(inside), f.shell.get());
        emit inside->linkActivated({}); // the view closes itself through its request
        QVERIFY(!f.shell->isSheetShown(u"probe"_s));
        QCOMPARE(closed, 1);
        QVERIFY(!Shell::of(nullptr));
    }

    void theShellsOwnSheetsShowComingSoonUntilRegistered()
    {
        ShellFixture f;
        auto view = f.contentView();
        QDialog *sheet = f.shell->openSheet(SheetName::manageVessels);
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<ComingSoonView *>()->title(), u"Manage Vessels"_s);
        QVERIFY(view->isSheetShown(SheetName::manageVessels));
    }

    void gateScreensHaveOneOwner()
    {
        ShellFixture f;
        const auto welcome = [](const QString &text) {
            return [text](AppViewModel &) -> QWidget * {
                auto *page = new QLabel(text);
                page->setObjectName(u"welcomeProbe"_s);
                return page;
            };
        };
        GateScreens first;
        first.welcome = welcome(u"first welcome"_s);
        GateScreens second;
        second.welcome = welcome(u"second welcome"_s);
        QVERIFY(f.shell->registerGateScreens(first));
        QVERIFY(!f.shell->registerGateScreens(second));
        auto view = f.contentView();
        QCOMPARE(view->shownGate(), ContentView::Gate::welcome);
        QCOMPARE(view->findChild<QLabel *>(u"welcomeProbe"_s)->text(), u"first welcome"_s);
    }

    void linksGoToTheFirstHandlerThatTakesThem()
    {
        ShellFixture f;
        QStringList seen;
        f.shell->registerLinkHandler([&](const QUrl &url) {
            seen << u"reset:"_s + url.host();
            return url.host() == u"reset-password"_s;
        });
        f.shell->registerLinkHandler([&](const QUrl &url) {
            seen << u"other:"_s + url.host();
            return true;
        });
        QVERIFY(f.shell->openLink(QUrl(u"corvanta://reset-password"_s)));
        QVERIFY(f.shell->openLink(QUrl(u"corvanta://elsewhere"_s)));
        QCOMPARE(seen, (QStringList {u"reset:reset-password"_s, u"reset:elsewhere"_s, u"other:elsewhere"_s}));
    }

    // --- The action registry ---------------------------------------------------------------------

    void commandsSitInTheirPlaceAndAnswerTheirShortcut()
    {
        ShellFixture f;
        int triggered = 0;
        ProbeFeature feature([&](Shell &shell) {
            QAction *late = command(u"Probe Late"_s, u"Ctrl+Shift+J"_s);
            QObject::connect(late, &QAction::triggered, late, [&] { ++triggered; });
            QVERIFY(shell.registerAction(u"probe/late"_s, late, {ShellMenu::file, 5, 1}));
            QVERIFY(shell.registerAction(u"probe/early"_s, command(u"Probe Early"_s), {ShellMenu::file, 5, 0}));
            QVERIFY(shell.registerAction(u"probe/first"_s, command(u"Probe First"_s), {ShellMenu::file, -1, 0}));
        });
        MainWindow::Parts parts = f.windowParts();
        parts.features = {&feature};
        MainWindow window(std::move(parts));
        QCOMPARE(items(window.menuBar(), u"File"_s),
            (QStringList {u"Probe First"_s, u"-"_s, u"Probe Early"_s, u"Probe Late"_s}));
        QCOMPARE(window.shell()->actions().place(u"probe/late"_s)->group, 5);
        QAction *late = window.shell()->actions().action(u"probe/late"_s);
        QCOMPARE(late->shortcut(), QKeySequence(u"Ctrl+Shift+J"_s));

        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keySequence(&window, QKeySequence(u"Ctrl+Shift+J"_s));
        QCOMPARE(triggered, 1);
    }

    void aTakenIdIsRefused()
    {
        ActionRegistry registry;
        QPointer<QAction> first = command(u"First"_s);
        QPointer<QAction> second = command(u"Second"_s);
        QVERIFY(registry.registerAction(u"probe/same"_s, first, {ShellMenu::reports, 0, 0}));
        QVERIFY(!registry.registerAction(u"probe/same"_s, second, {ShellMenu::file, 0, 0}));
        QVERIFY(!second); // dropped, so it can never fire
        QCOMPARE(registry.action(u"probe/same"_s), first.data());
        QCOMPARE(registry.place(u"probe/same"_s)->menu, ShellMenu::reports);
        QCOMPARE(registry.entries(ShellMenu::reports).size(), 1);
        QVERIFY(registry.entries(ShellMenu::file).isEmpty());
    }

    // A key runs one command and is shown beside that one only: of two commands asking for it,
    // the first in menu order keeps it and the other is left without a key.
    void aSharedShortcutStaysWithTheFirstItemOnly()
    {
        ShellFixture f;
        ProbeFeature feature([](Shell &shell) {
            shell.registerAction(
                u"probe/report"_s, command(u"Probe Report"_s, u"Ctrl+Shift+J"_s), {ShellMenu::reports, 9, 0});
            shell.registerAction(u"probe/file"_s, command(u"Probe File"_s, u"Ctrl+Shift+J"_s), {ShellMenu::file, 9, 0});
        });
        MainWindow::Parts parts = f.windowParts();
        parts.features = {&feature};
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"shortcut Ctrl\\+Shift\\+J of probe/report"_s));
        MainWindow window(std::move(parts));
        // The File menu comes first in the bar: its item keeps the key.
        QCOMPARE(window.commands()->action(u"Probe File"_s)->shortcut(), QKeySequence(u"Ctrl+Shift+J"_s));
        QAction *other = window.commands()->action(u"Probe Report"_s);
        QVERIFY(other->shortcut().isEmpty());
        QCOMPARE(other->text(), u"Probe Report"_s);
    }
};

QTEST_MAIN(TestFeatureContract)
#include "tst_feature_contract.moc"
