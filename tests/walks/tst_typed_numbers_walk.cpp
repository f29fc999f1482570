// Numbers as a German desktop writes them, on every path: every command of the window and every
// screen of every registered tab, worked to the end, with each number field met on the way typed
// into as a German crew types ("12.345,5"). The field reads that number, and once its sheet is
// confirmed (or Return pressed, for a field on a screen) the stored records hold it; a text that
// is no number is flagged while it stands. A one-line field that is not a number field must not
// hold a number of a record either: a plain field into which a number was typed and which saved
// it as one would read "12,5" as nothing.
#include "ScreenWalker.h"
#include "WalkedWindow.h"

#include "app/ActionRegistry.h"
#include "app/ContentView.h"
#include "app/HeaderBar.h"
#include "app/MainLayout.h"
#include "app/MainWindow.h"
#include "app/Shell.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SheetHeader.h"
#include "model/LocaleFormat.h"
#include "store/ISMCheckLibrary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Set before the application reads its locale: the desktop this walk stands in for.
const bool germanDesktop = [] {
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANG", "de_DE.UTF-8");
    qputenv("TZ", "America/New_York");
    return true;
}();

enum class Walk { command, tab, headerBar };

QString className(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

// Which field it is, for a reader of the failures: its names and its place in its window.
QString nameOf(const QWidget *field, const QWidget *window)
{
    QString name = field->accessibleName();
    if (name.isEmpty())
        name = field->objectName();
    if (const auto *edit = qobject_cast<const QLineEdit *>(field); name.isEmpty() && edit)
        name = edit->placeholderText();
    QStringList steps;
    for (const QWidget *w = field; w && w != window; w = w->parentWidget()) {
        int index = 0;
        if (const QWidget *parent = w->parentWidget()) {
            for (const QObject *sibling : parent->children()) {
                if (sibling == w)
                    break;
                if (sibling->isWidgetType() && sibling->metaObject() == w->metaObject())
                    ++index;
            }
        }
        steps.prepend(className(w) + u'[' + QString::number(index) + u']');
    }
    return u'"' + name + u"\" ("_s + steps.join(u'/') + u')';
}

QString windowKind(const QWidget *window)
{
    return className(window) + u'#' + window->objectName() + u" \""_s + window->windowTitle() + u'"';
}

// How many times `number` stands as a JSON number (not inside a text) in `state`.
int timesStored(const QByteArray &state, double number)
{
    // As the records' JSON writes a number: the shortest text that reads back as it.
    QString text = QString::number(number, 'g', QLocale::FloatingPointShortest);
    if (std::trunc(number) == number && std::abs(number) < 1e15)
        text = QString::number(qint64(number));
    const QRegularExpression standing(u"(?<![\\w.\"-])"_s + QRegularExpression::escape(text) + u"(\\.0+)?(?![\\w.\"])"_s);
    const QString all = QString::fromUtf8(state);
    int count = 0;
    for (auto it = standing.globalMatch(all); it.hasNext(); it.next())
        ++count;
    return count;
}

// What the user expects to type into a field: a number in its bounds, as German writes it, with
// grouping where the number is large enough to have it. `k` keeps the fields of one walk apart.
std::pair<double, QString> germanNumberFor(const ui::NumberField *field, int k)
{
    const bool whole = field->kind() == ui::NumberField::Kind::whole;
    double value = whole ? 12345 + 1000.0 * k : 12345.5 + 1000.0 * k;
    const std::optional<double> low = field->minimum();
    const std::optional<double> high = field->maximum();
    if ((high && value > *high) || (low && value < *low)) {
        const double from = low.value_or(*high - 100);
        const double to = high.value_or(*low + 100);
        value = from + (to - from) * (0.3 + 0.01 * (k % 50));
        value = whole ? std::round(value) : std::round(value) + 0.5;
        if (high && value > *high)
            value -= 1;
    }
    const QLocale german(u"de_DE"_s);
    return {value, LocaleFormat::number(value, whole ? 0 : 1, german)};
}

void retype(QLineEdit *field, const QString &text)
{
    if (!field->isVisible()) {
        field->setText(text);
        return;
    }
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

bool closesItsWindow(const QAbstractButton *button)
{
    static const QStringList closing {u"Cancel"_s, u"Close"_s, u"Done"_s, u"Dismiss"_s, u"Back"_s};
    return closing.contains(button->text().remove(u'&').trimmed());
}

bool usable(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled();
}

// The button that confirms `window`, enabled or not (until the form is filled in): its default
// button, else a sheet header's confirm button, else a button that says it saves.
QAbstractButton *confirmOf(QWidget *window)
{
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->window() == window && button->isDefault() && button->isVisible())
            return button;
    }
    for (ui::SheetHeader *header : window->findChildren<ui::SheetHeader *>()) {
        if (header->window() == window && header->confirmButton()->isVisible())
            return header->confirmButton();
    }
    // A sheet without a default button: the one button that saves.
    static const QStringList saving {u"Save"_s, u"Add"_s, u"Create"_s, u"Log"_s, u"Update"_s, u"Apply"_s, u"OK"_s};
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->window() == window && button->isVisible() && saving.contains(button->text().remove(u'&').trimmed()))
            return button;
    }
    return nullptr;
}

// The button that saves the screen holding `field`: the nearest one, going out from the field,
// that says it saves.
QAbstractButton *savingButtonOf(QWidget *window, const QWidget *field)
{
    static const QStringList saving {u"Save"_s, u"Save Plan"_s, u"Save Changes"_s, u"Apply"_s};
    for (const QWidget *holder = field ? field->parentWidget() : nullptr; holder && holder != window;
         holder = holder->parentWidget()) {
        for (QPushButton *button : holder->findChildren<QPushButton *>()) {
            if (usable(button) && saving.contains(button->text().remove(u'&').trimmed()))
                return button;
        }
    }
    return nullptr;
}

// A text a plain field of a form takes, so that the form can be saved: an address where one is
// asked for, else a number (which a plain field must keep as text).
QString fillFor(const QLineEdit *field, int k)
{
    const QString hint = (field->placeholderText() + u' ' + field->accessibleName() + u' ' + field->objectName()).toLower();
    if (hint.contains(u"mail"_s))
        return u"walk%1@example.com"_s.arg(k);
    if (hint.contains(u"http"_s) || hint.contains(u"web"_s) || hint.contains(u"url"_s))
        return u"https://example.com/%1"_s.arg(k);
    return QString::number(43210 + 1000 * k);
}

} // namespace

Q_DECLARE_METATYPE(Walk)

class TestTypedNumbersWalk : public QObject {
    Q_OBJECT
private slots:
    void germanNumbersAreKept_data();
    void germanNumbersAreKept();

private:
    struct Run {
        WalkedWindow *w = nullptr;
        ScreenWalker *walker = nullptr;
        QSet<QString> tried; // fields tried, by window kind and field
        QStringList problems;
        int fieldsTried = 0;
        // Numbers are never typed twice in one walk, so that each one tells where it went.
        int next = 0;
        QByteArray state() const;
        void tryWindow(QWidget *window);
    };
};

QByteArray TestTypedNumbersWalk::Run::state() const
{
    QByteArray all;
    const QHash<QString, QByteArray> records = w->records();
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        all += it.key().toUtf8() + '=' + it.value() + '\n';
    for (const HttpRequest &request : std::as_const(w->cloud->writes))
        all += request.url.toEncoded() + ' ' + request.body + '\n';
    return all;
}

void TestTypedNumbersWalk::Run::tryWindow(QWidget *window)
{
    const QPointer<QWidget> guard(window);
    const QString kind = windowKind(window);
    const bool sheet = window->isWindow() && window != w->window.get();
    // A sheet saves what its fields hold when it is confirmed; one that is only closed ("Done")
    // takes each field's number as Return is pressed in it, as a screen does.
    QAbstractButton *confirm = sheet ? confirmOf(window) : nullptr;
    if (confirm && closesItsWindow(confirm))
        confirm = nullptr;
    const auto untried = [&](QLineEdit *edit) {
        return usable(edit) && !edit->isReadOnly() && edit->window() == window
            && !tried.contains(kind + nameOf(edit, window));
    };
    QList<QPointer<ui::NumberField>> fields;
    QList<QPointer<QLineEdit>> plain; // not tried yet
    QList<QPointer<QLineEdit>> blank; // tried before or out of sight, and empty
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (auto *field = qobject_cast<ui::NumberField *>(edit)) {
            if (untried(field))
                fields.append(field);
        } else if (confirm && edit->isEnabled() && !edit->isReadOnly() && edit->window() == window
            && !edit->parentWidget()->inherits("QAbstractSpinBox") && !edit->parentWidget()->inherits("QComboBox")) {
            // Fields out of sight (in a folded section) are filled in too where empty: the form
            // may ask for them before it saves.
            if (untried(edit) && edit->isVisible())
                plain.append(edit);
            else if (edit->text().isEmpty())
                blank.append(edit);
        }
    }
    if (fields.isEmpty() && plain.isEmpty())
        return;

    // Each number field flags a text that is no number, then reads what German types.
    QList<std::pair<double, QString>> typed;
    QStringList names;
    const auto typeInto = [&](ui::NumberField *field) {
        const QString name = nameOf(field, window);
        names.append(name);
        tried.insert(kind + name);
        ++fieldsTried;
        const QString before = field->text();
        retype(field, u"12 Std."_s);
        if (field->isAcceptable() || field->toolTip() != field->problem() || field->problem().isEmpty())
            problems << u"%1 in %2 did not flag \"12 Std.\" (at %3)"_s.arg(name, kind, walker->path());
        retype(field, before);
        const auto number = germanNumberFor(field, next++);
        retype(field, number.second);
        if (field->value() != std::optional(number.first)) {
            problems << u"%1 in %2 read \"%3\" as %4 (at %5)"_s.arg(name, kind, number.second,
                            field->value() ? QString::number(*field->value()) : u"nothing"_s, walker->path());
        }
        typed.append(number);
    };
    // Whether the number typed into field k now stands in the records (a percentage may be kept
    // as the fraction it is).
    const auto stored = [&](qsizetype k, const QByteArray &before, const QByteArray &after) {
        const double number = typed[k].first;
        return (fields[k] && fields[k]->isFilter()) || timesStored(after, number) > timesStored(before, number)
            || timesStored(after, number / 100) > timesStored(before, number / 100);
    };
    const auto checkStored = [&](qsizetype k, const QByteArray &before, const QByteArray &after) {
        if (!stored(k, before, after))
            problems << u"%1 in %2: \"%3\" typed, %4 not stored (at %5)"_s.arg(
                names[k], kind, typed[k].second, QString::number(typed[k].first, 'g', 17), walker->path());
    };

    if (!confirm) {
        // One field at a time: Return takes its number (and may close what holds it).
        for (qsizetype k = 0; k < fields.size(); ++k) {
            if (!guard || !guard->isVisible() || !fields[k] || !usable(fields[k]))
                break;
            typeInto(fields[k]);
            const QByteArray before = state();
            const QPointer<ui::NumberField> field = fields[k];
            // Looked for first: what Return sets off may rebuild the field.
            const QPointer<QAbstractButton> save = sheet ? nullptr : savingButtonOf(window, field);
            walker->act(u"Return in "_s + names.last() + u" of "_s + kind, [field] {
                if (field && usable(field)) {
                    field->setFocus();
                    QTest::keyClick(field, Qt::Key_Return);
                }
            });
            // A screen that edits a working copy keeps it when its Save is pressed.
            if (!stored(k, before, state()) && save) {
                walker->act(u"\""_s + save->text() + u"\" after "_s + names.last(), [save] {
                    if (save && usable(save))
                        save->click();
                });
            }
            checkStored(k, before, state());
        }
        return;
    }

    for (const QPointer<ui::NumberField> &field : std::as_const(fields))
        typeInto(field);
    // The other one-line fields of a sheet take a text each (a number, where nothing else is
    // asked for), so that the sheet saves; none of them may keep its number as a number.
    QList<double> probes;
    QStringList plainNames;
    for (const QPointer<QLineEdit> &edit : std::as_const(plain)) {
        plainNames.append(nameOf(edit, window));
        tried.insert(kind + plainNames.last());
        const QString fill = fillFor(edit, next++);
        retype(edit, fill);
        probes.append(fill.toDouble());
    }
    for (const QPointer<QLineEdit> &edit : std::as_const(blank))
        retype(edit, fillFor(edit, next++));

    if (qEnvironmentVariableIsSet("CORVANTA_WALK_TRACE")) {
        qInfo().noquote() << u"tried %1: %2 number fields, %3 plain, confirm %4"_s.arg(kind).arg(fields.size()).arg(
            plain.size()).arg(confirm->text() + (confirm->isEnabled() ? u""_s : u" (disabled)"_s));
    }
    if (!confirm->isEnabled()) {
        if (!typed.isEmpty())
            problems << u"%1 stayed disabled with its fields filled in (%2): %3 (at %4)"_s.arg(
                confirm->text(), confirm->toolTip(), kind, walker->path());
        return;
    }
    const QByteArray before = state();
    const QPointer<QAbstractButton> button(confirm);
    walker->act(u"confirm \""_s + confirm->text() + u"\" of "_s + kind, [button] {
        if (button && usable(button))
            button->click();
    });
    const QByteArray after = state();
    for (qsizetype k = 0; k < typed.size(); ++k)
        checkStored(k, before, after);
    for (qsizetype k = 0; k < probes.size(); ++k) {
        if (probes[k] != 0 && timesStored(after, probes[k]) > timesStored(before, probes[k]))
            problems << u"%1 in %2 kept the number %3 typed into it as a number: it is no number field (at %4)"_s.arg(
                plainNames[k], kind, QString::number(probes[k]), walker->path());
    }
}

void TestTypedNumbersWalk::germanNumbersAreKept_data()
{
    QTest::addColumn<Walk>("walk");
    QTest::addColumn<QString>("command");
    QTest::addColumn<AppTab>("tab");

    QStringList commands;
    QList<AppTab> tabs;
    {
        WalkedWindow probe(TeamRole::editor);
        commands = probe.commandIDs();
        tabs = probe.registeredTabs();
    }
    for (const QString &id : std::as_const(commands))
        QTest::addRow("command %s", qPrintable(id)) << Walk::command << id << AppTab::home;
    for (const AppTab tab : std::as_const(tabs))
        QTest::addRow("tab %s", qPrintable(rawValue(tab))) << Walk::tab << QString() << tab;
    QTest::addRow("header bar") << Walk::headerBar << QString() << AppTab::home;
}

void TestTypedNumbersWalk::germanNumbersAreKept()
{
    QFETCH(Walk, walk);
    QFETCH(QString, command);
    QFETCH(AppTab, tab);
    QVERIFY(germanDesktop);
    QCOMPARE(QLocale().decimalPoint(), u","_s);

    // An editor adds and edits everything and deletes nothing, so the records the walk types into
    // stay there for the whole walk.
    WalkedWindow w(TeamRole::editor);
    if (QTest::currentTestFailed())
        return;
    ScreenWalker walker([&w, walk, tab] {
        if (walk == Walk::tab && w.content()->tab() != tab)
            w.show(tab);
    });
    walker.skipControls({u"Sign Out"_s});
    Run run;
    run.w = &w;
    run.walker = &walker;
    QList<QPointer<QWidget>> windows;
    walker.onWindow([&](QWidget *window) {
        if (!qobject_cast<QMessageBox *>(window))
            windows.append(window);
        if (qEnvironmentVariableIsSet("CORVANTA_WALK_TRACE")) {
            QStringList buttons;
            for (QPushButton *b : window->findChildren<QPushButton *>())
                buttons << b->text() + (b->isDefault() ? u"*"_s : u""_s);
            qInfo().noquote() << u"window %1 confirm %2 lines %3 buttons %4"_s.arg(windowKind(window),
                confirmOf(window) ? confirmOf(window)->text() : u"none"_s).arg(window->findChildren<QLineEdit *>().size()).arg(buttons.join(u", "_s));
        }
    });
    bool trying = false;
    walker.afterEachStep([&] {
        if (std::exchange(trying, true))
            return;
        windows.removeAll(QPointer<QWidget>());
        // The innermost window still open, else the screen under the walk.
        QWidget *top = nullptr;
        for (qsizetype i = windows.size() - 1; i >= 0 && !top; --i) {
            if (windows[i]->isVisible())
                top = windows[i];
        }
        if (!top && QApplication::activeModalWidget() == nullptr)
            top = w.window.get();
        if (top)
            run.tryWindow(top);
        trying = false;
    });

    switch (walk) {
    case Walk::command:
        walker.trigger(w.window->shell()->actions().action(command), command, w.window.get());
        break;
    case Walk::tab: {
        // The screen's own fields are tried after the walk's first step, when no sheet is open.
        walker.walk(w.show(tab));
        break;
    }
    case Walk::headerBar:
        walker.walk(w.content()->mainLayout()->headerBar());
        break;
    }
    if (qEnvironmentVariableIsSet("CORVANTA_WALK_TRACE")) {
        for (const QString &step : walker.worked())
            qInfo().noquote() << step;
    }
    for (const QString &problem : std::as_const(run.problems))
        qWarning().noquote() << problem;
    QVERIFY2(run.problems.isEmpty(), "a number typed as German writes it was lost (the lines above say where)");
    QVERIFY2(!walker.worked().isEmpty(), "nothing was worked");
}

QTEST_MAIN(TestTypedNumbersWalk)
#include "tst_typed_numbers_walk.moc"
