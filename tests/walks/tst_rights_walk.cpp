// Rights on every path: every command of the window and every screen of every registered tab,
// worked to the end by a member who may not do what a control there would do. A view-only member
// changes no record and sends no write to the cloud; an editor, who adds and edits but may not
// delete, removes nothing. Neither is asked to confirm a deletion: a control either works or is
// not offered. Nor does a view-only member meet a field that takes typing only to throw it away:
// for them every text field is read-only or not there, but those that search or filter what is
// shown, name a file, or hold the member's own preferences. Rights that change while a screen is
// up reach it at once: a screen built for an administrator who is then made view only is walked
// the same way, and one built for a view-only member who is then made an administrator shows the
// controls an administrator's screen shows.
#include "ScreenWalker.h"
#include "WalkedWindow.h"

#include "app/ActionRegistry.h"
#include "app/ContentView.h"
#include "app/HeaderBar.h"
#include "app/MainLayout.h"
#include "app/TabRouter.h"
#include "app/MainWindow.h"
#include "app/Shell.h"
#include "store/ISMCheckLibrary.h"
#include "store/RecordListModelBase.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// `demotedTab`: the tab's screen is built for an administrator, who is then given the walk's role
// while it is up (a sync run read the account's members again): the screen follows at once.
enum class Walk { command, tab, headerBar, demotedTab };

QString roleName(TeamRole role)
{
    return role == TeamRole::viewOnly ? u"view-only"_s : u"editor"_s;
}

// Whether typing into the field changes no record by design: it searches or filters what is shown
// (a widget around it is named for it), names a file, or holds the member's own preferences. The
// administrators' panel answers to the back end's administrators, not to the team's roles.
bool typingSavesNothingByDesign(const QWidget *field)
{
    static const QRegularExpression searches(u"search|filter"_s, QRegularExpression::CaseInsensitiveOption);
    for (const QWidget *w = field; w; w = w->parentWidget()) {
        if (qobject_cast<const QFileDialog *>(w) || w->inherits("ui::SearchField") || w->inherits("PreferencesView")
            || w->inherits("AdminPanelView"))
            return true;
        if (searches.match(w->objectName()).hasMatch()
            || searches.match(QString::fromLatin1(w->metaObject()->className())).hasMatch())
            return true;
    }
    return false;
}

// The text fields of the open windows that take typing a view-only member could never save.
QStringList typableFields()
{
    QStringList found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (const QWidget *widget : std::as_const(widgets)) {
            if (!widget->isVisible() || !widget->isEnabled())
                continue;
            bool typable = false;
            if (const auto *line = qobject_cast<const QLineEdit *>(widget))
                typable = !line->isReadOnly();
            else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
                typable = !plain->isReadOnly();
            else if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
                typable = !rich->isReadOnly();
            if (typable && !typingSavesNothingByDesign(widget))
                found << ScreenWalker::chainOf(widget);
        }
    }
    return found;
}

// The controls of `screen` a member can work, each with its place and text: buttons, and fields that
// take typing, as the screen shows them now.
QStringList workableControls(const QWidget *screen)
{
    QStringList found;
    if (!screen)
        return found;
    for (const QWidget *widget : screen->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(screen) || !widget->isEnabled())
            continue;
        QString what;
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            what = button->text() + u' ' + button->toolTip();
        else if (const auto *line = qobject_cast<const QLineEdit *>(widget))
            what = line->isReadOnly() ? QString() : u"typing"_s;
        else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
            what = plain->isReadOnly() ? QString() : u"typing"_s;
        else if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
            what = rich->isReadOnly() ? QString() : u"typing"_s;
        if (!what.isEmpty())
            found << ScreenWalker::chainOf(widget) + u" — "_s + what;
    }
    found.sort();
    return found;
}

} // namespace

Q_DECLARE_METATYPE(Walk)

class TestRightsWalk : public QObject {
    Q_OBJECT
private slots:
    void nothingChangesWithoutTheRight_data();
    void nothingChangesWithoutTheRight();
    void promotionBringsTheControlsBack_data();
    void promotionBringsTheControlsBack();
};

void TestRightsWalk::nothingChangesWithoutTheRight_data()
{
    QTest::addColumn<TeamRole>("role");
    QTest::addColumn<Walk>("walk");
    QTest::addColumn<QString>("command");
    QTest::addColumn<AppTab>("tab");

    const auto [commands, tabs] = WalkedWindow::walkable(TeamRole::viewOnly);
    for (const TeamRole role : {TeamRole::viewOnly, TeamRole::editor}) {
        const QString who = roleName(role);
        for (const QString &id : commands)
            QTest::addRow("%s command %s", qPrintable(who), qPrintable(id)) << role << Walk::command << id << AppTab::home;
        for (const AppTab tab : tabs)
            QTest::addRow("%s tab %s", qPrintable(who), qPrintable(rawValue(tab))) << role << Walk::tab << QString() << tab;
        QTest::addRow("%s header bar", qPrintable(who)) << role << Walk::headerBar << QString() << AppTab::home;
    }
    // The demotion that takes every right away at once: each screen's adding, editing and deleting
    // controls follow it, as they do for any lesser change.
    for (const AppTab tab : tabs)
        QTest::addRow("view-only since now, tab %s", qPrintable(rawValue(tab)))
            << TeamRole::viewOnly << Walk::demotedTab << QString() << tab;
}

void TestRightsWalk::nothingChangesWithoutTheRight()
{
    QFETCH(TeamRole, role);
    QFETCH(Walk, walk);
    QFETCH(QString, command);
    QFETCH(AppTab, tab);

    WalkedWindow w(walk == Walk::demotedTab ? TeamRole::admin : role);
    if (QTest::currentTestFailed())
        return;
    if (walk == Walk::demotedTab) {
        w.show(tab);
        w.setRole(role);
        QTest::qWait(20);
    }
    const QHash<QString, QByteArray> before = w.records();
    const QHash<QString, QSet<QUuid>> idsBefore = w.recordIDs();

    ScreenWalker walker([&w, walk, tab] {
        if ((walk == Walk::tab || walk == Walk::demotedTab) && w.content()->tab() != tab)
            w.show(tab);
    });
    walker.skipControls({u"Sign Out"_s});
    QHash<QString, QSet<QUuid>> idsSeen = idsBefore;
    QHash<QString, QString> typable; // each field, with where the walk first met it
    const auto lookForTypableFields = [&] {
        if (role != TeamRole::viewOnly)
            return;
        for (const QString &field : typableFields()) {
            if (!typable.contains(field))
                typable.insert(field, walker.path());
        }
    };
    walker.onWindow([&](QWidget *) { lookForTypableFields(); });
    bool changed = false; // since the ids were last taken: a collection changed or a write went out
    walker.afterEachStep([&] {
        lookForTypableFields();
        if (!std::exchange(changed, false))
            return;
        const QHash<QString, QSet<QUuid>> now = w.recordIDs();
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            idsSeen[it.key()] += it.value();
    });
    walker.watchState([&w] {
        QByteArray state;
        const QHash<QString, QSet<QUuid>> ids = w.recordIDs();
        for (auto it = ids.cbegin(); it != ids.cend(); ++it)
            state += it.key().toUtf8() + ':' + QByteArray::number(it.value().size()) + ';';
        for (const HttpRequest &request : std::as_const(w.cloud->writes))
            state += request.method + ' ' + request.url.toEncoded() + ';';
        return state;
    });
    // What changed, and which control was worked at that moment.
    QStringList changes;
    for (RecordListModelBase *collection : w.store().collections()) {
        QObject::connect(collection, &RecordListModelBase::recordsChanged, &walker, [&, collection] {
            changed = true;
            changes << collection->spec().table + u" changed at "_s + walker.path();
        });
        QObject::connect(collection, &QAbstractItemModel::rowsAboutToBeRemoved, &walker,
            [&, collection] { changes << collection->spec().table + u" lost a record at "_s + walker.path(); });
    }
    QObject::connect(&ISMCheckLibrary::shared(), &ISMCheckLibrary::changed, &walker, [&] {
        changed = true;
        changes << u"ISM checks changed at "_s + walker.path();
    });
    w.cloud->onWrite = [&](const HttpRequest &request) {
        changed = true;
        changes << QString::fromLatin1(request.method) + u' ' + request.url.toString() + u" at "_s + walker.path();
    };

    lookForTypableFields();
    switch (walk) {
    case Walk::command:
        walker.trigger(w.window->shell()->actions().action(command), command, w.window.get());
        break;
    case Walk::tab:
        walker.walk(w.show(tab));
        break;
    case Walk::demotedTab:
        walker.walk(w.content()->mainLayout()->router()->currentScreen());
        break;
    case Walk::headerBar:
        walker.walk(w.content()->mainLayout()->headerBar());
        break;
    }
    w.cloud->onWrite = nullptr;
    if (qEnvironmentVariableIsSet("CORVANTA_WALK_TRACE")) {
        for (const QString &step : walker.worked())
            qInfo().noquote() << step;
    }

    QStringList problems;
    for (auto it = typable.cbegin(); it != typable.cend(); ++it)
        problems << u"takes typing it never saves: "_s + it.key() + u"\n    first met at "_s + it.value();
    for (const QString &confirmation : walker.emptyDeletions())
        problems << u"confirmed a deletion that did nothing: "_s + confirmation;
    if (role == TeamRole::viewOnly) {
        for (const QString &confirmation : walker.confirmedDeletions())
            problems << u"offered a deletion: "_s + confirmation;
        const QHash<QString, QByteArray> after = w.records();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (after.value(it.key()) != it.value())
                problems << it.key() + u" changed"_s;
        }
        for (const HttpRequest &request : std::as_const(w.cloud->writes)) {
            if (!RecordingTransport::isOwnRow(request))
                problems << u"sent "_s + QString::fromLatin1(request.method) + u' ' + request.url.toString();
        }
    } else {
        // Every record there was at some point of the walk, the ones the walk added included, is
        // still there at the end.
        const QHash<QString, QSet<QUuid>> idsAfter = w.recordIDs();
        for (auto it = idsSeen.cbegin(); it != idsSeen.cend(); ++it) {
            for (const QUuid &id : it.value()) {
                if (!idsAfter.value(it.key()).contains(id))
                    problems << it.key() + u" lost "_s + id.toString();
            }
        }
        // The one deletion an editor may make: a crew board post the editor wrote.
        const QString boardPost = idsBefore.value(u"crew_board_posts"_s).values().value(0).toString(QUuid::WithoutBraces);
        for (const HttpRequest &request : std::as_const(w.cloud->writes)) {
            if (request.method != "DELETE")
                continue;
            const bool ownPost = request.url.path().endsWith(u"/crew_board_posts"_s)
                && !request.url.query().contains(boardPost, Qt::CaseInsensitive);
            if (!ownPost)
                problems << u"sent DELETE "_s + request.url.toString();
        }
    }
    if (!problems.isEmpty()) {
        for (const QString &problem : std::as_const(problems))
            qWarning().noquote() << problem;
        for (const QString &change : std::as_const(changes))
            qWarning().noquote() << change;
    }
    QVERIFY2(problems.isEmpty(), "a member could do what the role does not allow (the lines above say where)");
    QVERIFY2(!walker.worked().isEmpty(), "nothing was worked");
}

void TestRightsWalk::promotionBringsTheControlsBack_data()
{
    QTest::addColumn<AppTab>("tab");
    QList<AppTab> tabs;
    {
        WalkedWindow probe(TeamRole::viewOnly);
        tabs = probe.registeredTabs();
    }
    for (const AppTab tab : tabs)
        QTest::addRow("%s", qPrintable(rawValue(tab))) << tab;
}

// A view-only member made an administrator while a screen is up has the controls there that an
// administrator's window shows on it, without a restart.
void TestRightsWalk::promotionBringsTheControlsBack()
{
    QFETCH(AppTab, tab);
    QStringList administrators;
    {
        WalkedWindow admin(TeamRole::admin);
        if (QTest::currentTestFailed())
            return;
        administrators = workableControls(admin.show(tab));
    }
    WalkedWindow w(TeamRole::viewOnly);
    if (QTest::currentTestFailed())
        return;
    w.show(tab);
    w.setRole(TeamRole::admin);
    QTest::qWait(20);
    const QStringList promoted = workableControls(w.content()->mainLayout()->router()->currentScreen());
    for (const QString &control : administrators) {
        if (!promoted.contains(control))
            qWarning().noquote() << u"missing after the promotion: "_s + control;
    }
    for (const QString &control : promoted) {
        if (!administrators.contains(control))
            qWarning().noquote() << u"not an administrator's: "_s + control;
    }
    QCOMPARE(promoted, administrators);
}

QTEST_MAIN(TestRightsWalk)
#include "tst_rights_walk.moc"
