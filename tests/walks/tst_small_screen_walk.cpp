// Everything a user acts on is on the screen of a small laptop: a 1366 × 768 screen at 125 %
// (1093 × 614 logical pixels). The main window opens within the screen and its minimum fits a
// 1280 × 720 screen at 125 %; every command, every registered tab and the header bar are walked,
// and every window they open (sheets, the sheets those open, alerts) keeps each enabled button on
// the screen, whatever the walk opened or typed in it. A button in a scrolling body counts as
// reachable while the part of the body on the screen can show it; one cut off by a window too
// small for what it holds does not.
#include "ScreenWalker.h"
#include "SmallScreen.h"
#include "WalkedWindow.h"

#include "app/ActionRegistry.h"
#include "app/ContentView.h"
#include "app/HeaderBar.h"
#include "app/MainLayout.h"
#include "app/MainWindow.h"
#include "app/Shell.h"
#include "app/ui/Style.h"
#include "features/Features.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class Walk { command, tab, headerBar, firstRun };

QString nameOf(const QWidget *window)
{
    QString name = QString::fromLatin1(window->metaObject()->className());
    if (!window->objectName().isEmpty())
        name += u'#' + window->objectName();
    if (!window->windowTitle().isEmpty())
        name += u" \""_s + window->windowTitle() + u'"';
    return name;
}

QString nameOf(const QAbstractButton *button)
{
    QString text = button->text().remove(u'&').simplified();
    if (text.isEmpty())
        text = button->toolTip().simplified();
    if (text.isEmpty())
        text = button->accessibleName();
    if (text.isEmpty())
        text = button->objectName();
    return QString::fromLatin1(button->metaObject()->className()) + u" \""_s + text + u'"';
}

// The scroll area whose viewport `widget` is, if it is one: what is in it scrolls into view.
const QAbstractScrollArea *scrollAreaOf(const QWidget *widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget ? area : nullptr;
}

// Whether `button` can be brought wholly onto `screen` by the user: the widgets around it do not
// cut it off, and the part of its window that shows it (the button itself, or the scrolling area
// it sits in, which scrolls to it) lies on the screen.
bool reachable(const QAbstractButton *button, const QRect &screen)
{
    const QWidget *window = button->window();
    QRect shown(button->mapTo(window, QPoint(0, 0)), button->size());
    // How much of what is shown must stay visible: the button, or as much of it as a scrolling
    // area it sits in shows at once.
    QSize needed = button->size();
    const auto holds = [&needed](const QRect &part) {
        return part.width() >= needed.width() && part.height() >= needed.height();
    };
    for (const QWidget *w = button->parentWidget(); w && w != window; w = w->parentWidget()) {
        const QRect bounds(w->mapTo(window, QPoint(0, 0)), w->size());
        if (scrollAreaOf(w)) {
            // What lies within the scrolled content is brought into view anywhere in the viewport;
            // what the content's own parts cut off stays cut.
            if (!holds(shown))
                return false;
            shown = bounds;
            needed = needed.boundedTo(bounds.size());
        } else {
            shown &= bounds;
        }
    }
    shown &= window->rect();
    return holds(QRect(window->mapToGlobal(shown.topLeft()), shown.size()) & screen);
}

// What keeps a user from the actions of `window` on `screen`: the window's frame beyond the
// screen, content cut because the window is smaller than its layout needs, enabled buttons that
// cannot be brought onto the screen.
QStringList unreachableIn(QWidget *window, const QRect &screen)
{
    QStringList found;
    const QString name = nameOf(window);
    const QRect frame = window->frameGeometry();
    if (!screen.contains(frame)) {
        found << name + u": its frame "_s + QString::number(frame.width()) + u'×' + QString::number(frame.height())
                + u" at "_s + QString::number(frame.x()) + u',' + QString::number(frame.y()) + u" leaves the screen"_s;
    }
    if (const QLayout *layout = window->layout()) {
        const QSize needed = layout->totalMinimumSize();
        if (needed.height() > window->height() || needed.width() > window->width()) {
            found << name + u": its content needs "_s + QString::number(needed.width()) + u'×'
                    + QString::number(needed.height()) + u" but the window has "_s + QString::number(window->width())
                    + u'×' + QString::number(window->height());
        }
    }
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || !button->isEnabled() || button->window() != window)
            continue;
        if (!reachable(button, screen))
            found << name + u": "_s + nameOf(button) + u" is off the screen"_s;
    }
    return found;
}

} // namespace

Q_DECLARE_METATYPE(Walk)
Q_DECLARE_METATYPE(WalkedWindow::Start)

class TestSmallScreenWalk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void theWindowOpensOnTheScreen_data();
    void theWindowOpensOnTheScreen();
    void everyActionIsOnTheScreen_data();
    void everyActionIsOnTheScreen();
};

void TestSmallScreenWalk::initTestCase()
{
    ui::install(*qApp);
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    // The screen this walk is about, as the platform was told to give it (main() below).
    QCOMPARE(screen->availableGeometry().size(), SmallScreen::logicalSize);
}

void TestSmallScreenWalk::theWindowOpensOnTheScreen_data()
{
    QTest::addColumn<WalkedWindow::Start>("start");
    QTest::addColumn<bool>("splash");
    QTest::newRow("signed in") << WalkedWindow::Start::seeded << false;
    QTest::newRow("behind the title card") << WalkedWindow::Start::seeded << true;
    QTest::newRow("first run") << WalkedWindow::Start::firstRun << false;
}

void TestSmallScreenWalk::theWindowOpensOnTheScreen()
{
    QFETCH(WalkedWindow::Start, start);
    QFETCH(bool, splash);
    WalkedWindow w(std::nullopt, u"Aurora"_s, start);
    if (QTest::currentTestFailed())
        return;
    // The walked window is made at the size of a large screen: this one as the application makes
    // the window it opens.
    MainWindow::Parts parts = w.f.windowParts();
    parts.features = corvantaFeatures();
    parts.showSplash = splash;
    MainWindow opened(std::move(parts));
    opened.show();
    QVERIFY(QTest::qWaitForWindowExposed(&opened));
    QTest::qWait(50);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(available.contains(opened.frameGeometry()),
        qPrintable(u"the window opens at %1×%2"_s.arg(opened.frameGeometry().width()).arg(opened.frameGeometry().height())));
    // The smallest the window can be made, with a window manager's title bar and borders around it.
    const QSize least = opened.minimumSizeHint().expandedTo(opened.minimumSize()) + QSize(8, 44);
    QVERIFY2(least.width() <= SmallScreen::smallestLogicalSize.width()
            && least.height() <= SmallScreen::smallestLogicalSize.height(),
        qPrintable(u"the window framed cannot be made smaller than %1×%2"_s.arg(least.width()).arg(least.height())));
}

void TestSmallScreenWalk::everyActionIsOnTheScreen_data()
{
    QTest::addColumn<Walk>("walk");
    QTest::addColumn<QString>("command");
    QTest::addColumn<AppTab>("tab");
    const auto [commands, tabs] = WalkedWindow::walkable(std::nullopt);
    for (const QString &id : std::as_const(commands))
        QTest::addRow("command %s", qPrintable(id)) << Walk::command << id << AppTab::home;
    for (const AppTab tab : std::as_const(tabs))
        QTest::addRow("tab %s", qPrintable(rawValue(tab))) << Walk::tab << QString() << tab;
    QTest::addRow("header bar") << Walk::headerBar << QString() << AppTab::home;
    QTest::addRow("first run") << Walk::firstRun << QString() << AppTab::home;
}

void TestSmallScreenWalk::everyActionIsOnTheScreen()
{
    QFETCH(Walk, walk);
    QFETCH(QString, command);
    QFETCH(AppTab, tab);
    // Without a member record everything is offered: every sheet and every button in it.
    WalkedWindow w(std::nullopt, u"Aurora"_s, walk == Walk::firstRun ? WalkedWindow::Start::firstRun : WalkedWindow::Start::seeded);
    if (QTest::currentTestFailed())
        return;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window as the application opens it on this screen.
    w.window->resize(MainWindow::openingSize(*QGuiApplication::primaryScreen()));
    w.window->move(screen.topLeft());
    QTest::qWait(20);

    ScreenWalker walker([&w, walk, tab] {
        if (walk == Walk::tab && w.content()->tab() != tab)
            w.show(tab);
    });
    walker.skipControls({u"Sign Out"_s});
    QStringList problems;
    QStringList looked; // every kind of window looked at, for CORVANTA_WALK_TRACE
    const auto look = [&](QWidget *window) {
        // As the user sees it: laid out anew after what changed, one level of widgets a round.
        for (int round = 0; round < 12; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (!looked.contains(nameOf(window)))
            looked << nameOf(window);
        for (const QString &found : unreachableIn(window, screen)) {
            const QString problem = found + u"\n    shown at "_s + walker.path();
            // One line for each finding, where the walk first met it.
            if (!std::any_of(problems.cbegin(), problems.cend(), [&found](const QString &p) { return p.startsWith(found + u'\n'); }))
                problems << problem;
        }
    };
    const auto lookAtEveryWindow = [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !qobject_cast<QMenu *>(window) && !window->inherits("QTipLabel"))
                look(window);
        }
    };
    walker.onWindow(look);
    // A sheet that grows as it is filled in (a section opened, a choice that shows more) is
    // looked at again after every step.
    walker.afterEachStep(lookAtEveryWindow);
    switch (walk) {
    case Walk::command:
        walker.trigger(w.window->shell()->actions().action(command), command, w.window.get());
        break;
    case Walk::tab:
        walker.walk(w.show(tab));
        break;
    case Walk::headerBar:
        walker.walk(w.content()->mainLayout()->headerBar());
        break;
    case Walk::firstRun:
        // The wizard that sets up the first vessel, step by step.
        walker.walk(w.content());
        break;
    }

    if (qEnvironmentVariableIsSet("CORVANTA_WALK_TRACE")) {
        qInfo().noquote() << "worked:" << walker.worked().join(u"\n    "_s);
        qInfo().noquote() << "windows looked at:" << looked.join(u"\n    "_s);
    }
    // In the message itself: a walk's warnings (the map's tiles, say) may pass QtTest's limit.
    QVERIFY2(problems.isEmpty(),
        qPrintable(u"what a user of a 1366 × 768 screen at 125 % cannot reach:\n"_s + problems.join(u'\n')));
    QVERIFY2(!walker.worked().isEmpty(), "nothing was worked");
}

SMALL_SCREEN_TEST_MAIN(TestSmallScreenWalk)

#include "tst_small_screen_walk.moc"
