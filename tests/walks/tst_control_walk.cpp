// Every control a user clicks does what it shows: on every registered tab, the bars above them,
// every detail pane a row opens, every sheet and every report page, as the owner and as a
// view-only member, in the light and the dark appearance, over a window holding one record of
// every kind. Each visible, enabled button, chip, drop-down, tab, row, row icon and menu entry is
// clicked with the mouse (ControlWalker) and must open, change or show something; a disabled
// button looks disabled on the dark appearance; an icon-only button has a tooltip; a text that
// does not fit is given whole in one. The walk counts the screens and controls it reached, so a
// screen it stops reaching fails it too.
#include "ControlWalker.h"
#include "WalkedWindow.h"

#include "app/AppearanceScheme.h"
#include "app/CategoryBar.h"
#include "app/ContentView.h"
#include "app/HeaderBar.h"
#include "app/MainLayout.h"
#include "app/MainWindow.h"
#include "app/ShellTabButton.h"
#include "app/TabCategory.h"
#include "app/TabRouter.h"
#include "app/ui/Style.h"
#include "app/ui/Theme.h"
#include "features/reports/ReportPage.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QStyleHints>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class Who { owner, viewer };

QString nameOf(Who who)
{
    return who == Who::owner ? u"owner"_s : u"view-only member"_s;
}

std::optional<TeamRole> roleOf(Who who)
{
    // The owner is signed in without a membership of its own, which may do everything.
    return who == Who::owner ? std::nullopt : std::optional(TeamRole::viewOnly);
}

// What a click can change beyond its window: the records and what was sent, the tab and vessel
// shown, the clipboard and the links handed to the desktop.
QByteArray stateOf(const WalkedWindow &w)
{
    QByteArray state;
    const QHash<QString, QByteArray> records = w.records();
    QStringList keys = records.keys();
    keys.sort();
    for (const QString &key : std::as_const(keys))
        state += key.toUtf8() + '=' + records.value(key) + '\n';
    // A request sent is something done, the reads included (a refresh asks again).
    state += "writes " + QByteArray::number(w.cloud->writes.size()) + '\n';
    state += "reads " + QByteArray::number(w.cloud->reads) + '\n';
    state += "tab " + rawValue(w.content()->tab()).toUtf8() + '\n';
    state += "vessel " + w.store().selectedVesselID().value_or(QUuid()).toByteArray() + '\n';
    state += "clipboard " + QGuiApplication::clipboard()->text().toUtf8() + '\n';
    state += "links " + QByteArray::number(LinkSink::opened.size()) + '\n';
    return state;
}

struct Totals {
    QStringList problems;
    QSet<QString> screens;
    int controls = 0;
};

// The walks, in parts that each take well under a minute: the registered tabs in two halves,
// the report pages in two halves, the second with the bars above the tabs.
enum class Part { firstTabs, lastTabs, firstPages, lastPagesAndBars };

// The screens and controls each part of the walk reaches at the least.
std::pair<int, int> minimumReached(Who who, Part part)
{
    // Measured when set, less a tenth: screens are tabs, pages, bars and the kinds of window
    // opened; a view-only member is offered fewer of them.
    const bool owner = who == Who::owner;
    switch (part) {
    case Part::firstTabs: return owner ? std::pair(45, 495) : std::pair(25, 265);
    case Part::lastTabs: return owner ? std::pair(26, 455) : std::pair(14, 134);
    case Part::firstPages: return std::pair(10, 165);
    case Part::lastPagesAndBars: return owner ? std::pair(19, 305) : std::pair(18, 305);
    }
    return {0, 0};
}

} // namespace

Q_DECLARE_METATYPE(Who)

class TestControlWalk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ownerLightFirstTabs() { walkPart(Who::owner, false, Part::firstTabs); }
    void ownerLightLastTabs() { walkPart(Who::owner, false, Part::lastTabs); }
    void ownerLightFirstPages() { walkPart(Who::owner, false, Part::firstPages); }
    void ownerLightLastPagesAndBars() { walkPart(Who::owner, false, Part::lastPagesAndBars); }
    void ownerDarkFirstTabs() { walkPart(Who::owner, true, Part::firstTabs); }
    void ownerDarkLastTabs() { walkPart(Who::owner, true, Part::lastTabs); }
    void ownerDarkFirstPages() { walkPart(Who::owner, true, Part::firstPages); }
    void ownerDarkLastPagesAndBars() { walkPart(Who::owner, true, Part::lastPagesAndBars); }
    void viewerLightFirstTabs() { walkPart(Who::viewer, false, Part::firstTabs); }
    void viewerLightLastTabs() { walkPart(Who::viewer, false, Part::lastTabs); }
    void viewerLightFirstPages() { walkPart(Who::viewer, false, Part::firstPages); }
    void viewerLightLastPagesAndBars() { walkPart(Who::viewer, false, Part::lastPagesAndBars); }
    void viewerDarkFirstTabs() { walkPart(Who::viewer, true, Part::firstTabs); }
    void viewerDarkLastTabs() { walkPart(Who::viewer, true, Part::lastTabs); }
    void viewerDarkFirstPages() { walkPart(Who::viewer, true, Part::firstPages); }
    void viewerDarkLastPagesAndBars() { walkPart(Who::viewer, true, Part::lastPagesAndBars); }
    // Every tab with its lists empty: the empty states' words, for each kind of member.
    void emptyStatesNameWhatTheMemberMayDo_data();
    void emptyStatesNameWhatTheMemberMayDo();

private:
    void walkPart(Who who, bool dark, Part part);
    // Walks one screen of a window of its own; `prepare` brings it up, and back after a control
    // took the window elsewhere.
    // A screen that may not be there (a category without a strip of tabs, one this member does
    // not see) is then left out.
    enum class Absent { fails, allowed };
    void walkScreen(Who who, bool dark, const QString &screen, const QStringList &skipped,
        const std::function<QWidget *(WalkedWindow &)> &prepare, Totals &totals, Absent absent = Absent::fails);

    QList<AppTab> m_tabs;
    QStringList m_catalogue;
};

void TestControlWalk::initTestCase()
{
    ui::install(*qApp);
    // A text cursor that blinks would change the pixels of a window between two looks.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    WalkedWindow probe(std::nullopt);
    m_tabs = probe.registeredTabs();
    for (const reports::CatalogueRow *row : probe.show(AppTab::reports)->findChildren<reports::CatalogueRow *>())
        m_catalogue << row->objectName();
}

void TestControlWalk::walkScreen(Who who, bool dark, const QString &screen, const QStringList &skipped,
    const std::function<QWidget *(WalkedWindow &)> &prepare, Totals &totals, Absent absent)
{
    WalkedWindow w(roleOf(who));
    if (QTest::currentTestFailed())
        return;
    // The window takes the appearance its preferences hold (the desktop's, in a fresh home):
    // the walk's is chosen as a user chooses it.
    applyAppearance(dark ? AppearanceScheme::dark : AppearanceScheme::light);
    QWidget *root = prepare(w);
    if (!root && absent == Absent::allowed)
        return;
    ControlWalker walker([&w] { return stateOf(w); }, [&w, &prepare] { return prepare(w); });
    walker.skipControls(QStringList {u"Sign Out"_s, u"Quit"_s} + skipped);
    walker.checkDisabledLook(dark);
    // Escape is tried once per kind of window, in one appearance: the owner reaches every sheet.
    walker.checkEscapeCloses(who == Who::owner && !dark);
    walker.forbidEditHints(who == Who::viewer);
    walker.onDeleted(w.keep());
    QElapsedTimer timer;
    timer.start();
    walker.walk(root, screen);
    if (qEnvironmentVariableIsSet("CORVANTA_WALK_TRACE")) {
        qInfo().noquote() << screen << walker.controlsWorked() << "controls," << timer.elapsed() << "ms";
        qInfo().noquote() << walker.trace().join(u"\n    "_s);
    }
    totals.problems += walker.problems();
    totals.screens += walker.screens();
    totals.controls += walker.controlsWorked();
}

void TestControlWalk::walkPart(Who who, bool dark, Part part)
{
    Totals totals;
    const QString only = qEnvironmentVariable("CORVANTA_WALK_ONLY");
    const auto wanted = [&only](const QString &screen) { return only.isEmpty() || screen.startsWith(only); };
    const qsizetype half = (m_tabs.size() + 1) / 2;
    const QList<AppTab> tabs = part == Part::firstTabs ? m_tabs.mid(0, half)
        : part == Part::lastTabs                       ? m_tabs.mid(half)
                                                       : QList<AppTab> {};
    for (const AppTab tab : tabs) {
        const QString screen = rawValue(tab);
        if (!wanted(screen))
            continue;
        walkScreen(who, dark, screen, {}, [tab](WalkedWindow &w) {
            if (w.content()->tab() != tab)
                return w.show(tab);
            return w.content()->mainLayout()->router()->currentScreen();
        }, totals);
    }
    if (part == Part::firstPages || part == Part::lastPagesAndBars) {
        // Each report page, brought up by its row of the catalogue. The catalogue is walked with
        // the tab; a page's walk leaves it alone.
        const qsizetype pages = (m_catalogue.size() + 1) / 2;
        const QStringList rows = part == Part::firstPages ? m_catalogue.mid(0, pages) : m_catalogue.mid(pages);
        for (const QString &row : rows) {
            const QString screen = u"reports: "_s + row.section(u':', 1);
            if (!wanted(screen))
                continue;
            walkScreen(who, dark, screen, m_catalogue, [row](WalkedWindow &w) -> QWidget * {
                QWidget *shown = w.content()->tab() == AppTab::reports
                    ? w.content()->mainLayout()->router()->currentScreen()
                    : w.show(AppTab::reports);
                auto *chosen = shown ? shown->findChild<reports::CatalogueRow *>(row) : nullptr;
                if (chosen && !chosen->isSelected())
                    chosen->click();
                return shown;
            }, totals);
        }
        if (part == Part::lastPagesAndBars && wanted(u"bars"_s)) {
            walkScreen(who, dark, u"bars: header"_s, {}, [](WalkedWindow &w) -> QWidget * {
                return w.content()->mainLayout()->headerBar();
            }, totals);
            walkScreen(who, dark, u"bars: categories"_s, {}, [](WalkedWindow &w) -> QWidget * {
                return w.content()->mainLayout()->categoryBar();
            }, totals);
            // The strip of each category's tabs, with that category chosen.
            for (const TabCategory category : allCases<TabCategory>()) {
                walkScreen(who, dark, u"bars: tabs of "_s + rawValue(category), {},
                    [category](WalkedWindow &w) -> QWidget * {
                        MainLayout *layout = w.content()->mainLayout();
                        ShellTabButton *button = layout->categoryBar()->button(category);
                        if (!button)
                            return nullptr;
                        if (w.content()->activeCategory() != category)
                            button->click();
                        return layout->isSubTabStripShown() ? layout->subTabStrip() : nullptr;
                    },
                    totals, Absent::allowed);
            }
        }
    }

    const QString walked = nameOf(who) + (dark ? u", dark"_s : u", light"_s);
    if (!totals.problems.isEmpty())
        qWarning().noquote() << totals.problems.join(u'\n');
    qInfo().noquote() << walked << ":" << totals.screens.size() << "screens," << totals.controls << "controls";
    QVERIFY2(totals.problems.isEmpty(), qPrintable(u"controls that do not do what they show, as the "_s + walked
                                             + u" (the lines above say where)"_s));
    if (only.isEmpty()) {
        // What each part reaches today, less a margin: a screen it no longer reaches fails it.
        const auto [screens, controls] = minimumReached(who, part);
        QVERIFY2(totals.screens.size() >= screens,
            qPrintable(u"only %1 screens reached, %2 expected"_s.arg(totals.screens.size()).arg(screens)));
        QVERIFY2(totals.controls >= controls,
            qPrintable(u"only %1 controls reached, %2 expected"_s.arg(totals.controls).arg(controls)));
    }
}

void TestControlWalk::emptyStatesNameWhatTheMemberMayDo_data()
{
    QTest::addColumn<Who>("who");
    QTest::newRow("owner") << Who::owner;
    QTest::newRow("view-only member") << Who::viewer;
}

void TestControlWalk::emptyStatesNameWhatTheMemberMayDo()
{
    QFETCH(Who, who);
    QStringList problems;
    for (const AppTab tab : std::as_const(m_tabs)) {
        WalkedWindow w(roleOf(who), u"Aurora"_s, WalkedWindow::Start::emptyVessel);
        if (QTest::currentTestFailed())
            return;
        applyAppearance(AppearanceScheme::light);
        ControlWalker walker([&w] { return stateOf(w); });
        QWidget *screen = w.show(tab);
        QTest::qWait(0);
        walker.inspectScreen(screen, rawValue(tab));
        problems += walker.problems();
    }
    if (!problems.isEmpty())
        qWarning().noquote() << problems.join(u'\n');
    QVERIFY2(problems.isEmpty(), "empty screens that say what a desktop user does not read (the lines above say where)");
}

QTEST_MAIN(TestControlWalk)
#include "tst_control_walk.moc"
