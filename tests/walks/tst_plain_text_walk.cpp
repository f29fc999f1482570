// Record text is shown as typed: with a vessel, tasks, an equipment item, a document, a contact, a
// crew member and every other record named with markup, every screen of every registered tab, the
// sheets it opens and its delete confirmations show the names as text. No label, alert or tooltip
// (a widget's, or the one a list's model gives for a row or cell) turns "<b>" into bold, "&lt;"
// into "<" or "<a href=x>" into a link.
#include "ScreenWalker.h"
#include "WalkedWindow.h"

#include "app/ContentView.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTextDocument>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString markedName = u"<b>Pump</b> &lt;1 <a href=x>Aurora</a>"_s;

// What of the name a widget would turn into markup: the name's own tags, unescaped.
bool carriesMarkup(const QString &text)
{
    return text.contains(u"<b>Pump</b>"_s) || text.contains(u"<a href=x>"_s);
}

bool shownAsRichText(const QLabel *label)
{
    return label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The tooltips the model of `view` gives for its rows and cells (and theirs, a level down) that
// would render the name's markup: a list shows them as it shows a widget's.
QStringList richToolTipsOf(const QAbstractItemView *view)
{
    QStringList found;
    const QAbstractItemModel *model = view->model();
    if (!model)
        return found;
    const std::function<void(const QModelIndex &, int)> look = [&](const QModelIndex &parent, int depth) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                const QString tip = index.data(Qt::ToolTipRole).toString();
                if (Qt::mightBeRichText(tip) && carriesMarkup(tip)) {
                    found << u"tooltip of row %1, column %2 of "_s.arg(row).arg(column) + ScreenWalker::chainOf(view) + u": "_s
                            + tip;
                }
                if (column == 0 && depth < 1)
                    look(index, depth + 1);
            }
        }
    };
    look(view->rootIndex(), 0);
    return found;
}

// The labels and tooltips of `window` that would render the name's markup.
QStringList richTextIn(QWidget *window)
{
    QStringList found;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisible())
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget); label && shownAsRichText(label) && carriesMarkup(label->text()))
            found << u"label "_s + ScreenWalker::chainOf(label) + u": "_s + label->text();
        const QString tip = widget->toolTip();
        if (Qt::mightBeRichText(tip) && carriesMarkup(tip))
            found << u"tooltip of "_s + ScreenWalker::chainOf(widget) + u": "_s + tip;
        // A table's header shows the model's header texts, not its cells.
        if (const auto *view = qobject_cast<const QAbstractItemView *>(widget);
            view && !qobject_cast<const QHeaderView *>(view))
            found << richToolTipsOf(view);
    }
    return found;
}

} // namespace

class TestPlainTextWalk : public QObject {
    Q_OBJECT
private slots:
    void recordTextIsPlainText_data();
    void recordTextIsPlainText();
};

void TestPlainTextWalk::recordTextIsPlainText_data()
{
    QTest::addColumn<AppTab>("tab");
    QList<AppTab> tabs;
    {
        WalkedWindow probe(std::nullopt);
        tabs = probe.registeredTabs();
    }
    for (const AppTab tab : std::as_const(tabs))
        QTest::newRow(qPrintable(rawValue(tab))) << tab;
}

void TestPlainTextWalk::recordTextIsPlainText()
{
    QFETCH(AppTab, tab);
    // Without a member record everything is offered, the deletions and their confirmations too.
    WalkedWindow w(std::nullopt, markedName);
    if (QTest::currentTestFailed())
        return;

    ScreenWalker walker([&w, tab] {
        if (w.content()->tab() != tab)
            w.show(tab);
    });
    walker.skipControls({u"Sign Out"_s});
    QStringList problems;
    const auto look = [&](QWidget *window) {
        for (const QString &found : richTextIn(window)) {
            const QString problem = found + u"\n    shown at "_s + walker.path();
            if (!problems.contains(problem))
                problems << problem;
        }
    };
    // The window with the tab's screen, before and after the walk, and every window as it opens
    // (sheets, popovers, alerts before they are answered).
    walker.onWindow(look);
    QWidget *screen = w.show(tab);
    look(w.window.get());
    walker.walk(screen);
    look(w.window.get());

    for (const QString &problem : std::as_const(problems))
        qWarning().noquote() << problem;
    QVERIFY2(problems.isEmpty(), "record text was shown as rich text (the lines above say where)");
    QVERIFY2(!walker.worked().isEmpty(), "nothing was worked");
}

QTEST_MAIN(TestPlainTextWalk)
#include "tst_plain_text_walk.moc"
