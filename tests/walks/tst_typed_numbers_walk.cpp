// Numbers as the desktop's locale writes them, on every path: every command of the window and
// every screen of every registered tab, worked to the end under a German, a Swiss German or a
// Polish desktop in turn (the first run under each), with each number field met on the way typed
// into as a crew there types: "12.345,5" and "1.244" in German; "13'345.5", "1’244,5" with either
// apostrophe in Swiss German; "12 345,5" and "1 244,5" with a space, a no-break or a narrow
// no-break space in Polish, which Qt's own reader refuses under five digits. The field reads that
// number, and once its sheet is confirmed (or Return pressed, for a field on a screen) the stored
// records hold it; a text that is no number is flagged while it stands, and confirmed so it saves
// nothing and closes nothing. A one-line field that is not a number field must not hold a number
// of a record either: a plain field into which a number was typed and which saved it as one would
// read "12,5" as nothing. A decimal field also takes a grouped whole number ("1.234" is 1234 under
// German, never 1.234), so a reader that tried the C form first would fail here. The walks
// together reach at least a known number of forms and fields, under each locale.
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
#include "features/auth/OnboardingView.h"
#include "model/LocaleFormat.h"
#include "store/ISMCheckLibrary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Set before the application reads its locale: the desktop the walks start from. Each walk then
// makes its own locale the default, as the application does with the desktop's (CorvantaApp).
const bool germanDesktop = [] {
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANG", "de_DE.UTF-8");
    qputenv("TZ", "America/New_York");
    return true;
}();

// The desktops walked, and what their crews type between groups of digits: the locale's own
// separator and the stand-ins a keyboard gives for it.
const QList<std::pair<QString, QStringList>> &desktops()
{
    static const QList<std::pair<QString, QStringList>> all {
        {u"de_DE"_s, {u"."_s}},
        {u"de_CH"_s, {u"'"_s, u"\u2019"_s}},
        {u"pl_PL"_s, {u" "_s, u"\u00a0"_s, u"\u202f"_s}},
    };
    return all;
}

QStringList groupSeparatorsTyped(const QString &locale)
{
    for (const auto &[name, separators] : desktops()) {
        if (name == locale)
            return separators;
    }
    return {QLocale(locale).groupSeparator()};
}

enum class Walk { command, tab, headerBar, firstRun };

// What the walks reached when these were set (250 number fields in 37 forms, 190 of them decimal
// fields that took a grouped whole number), less a tenth. Most forms are reached by one walk, so
// each locale reaches a share of them (14 to 19 forms when this was set, as the walks fall to the
// locales in turn); under each, at least this many.
constexpr int minimumForms = 33;
constexpr int minimumFields = 225;
constexpr int minimumGrouped = 170;
constexpr int minimumFormsEach = 10;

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
        // A stack raises the page it shows above its siblings: its pages go by their place in it.
        if (const auto *stack = qobject_cast<const QStackedWidget *>(w->parentWidget()); stack && stack->indexOf(w) >= 0) {
            index = stack->indexOf(w);
        } else if (const QWidget *parent = w->parentWidget()) {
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

// `value` as a crew under `locale` types it: the locale's decimal, `decimals` of them, and the
// digits grouped in threes with `group`, from four digits on.
QString typedAs(double value, int decimals, const QLocale &locale, const QString &group)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = plain.toString(value, 'f', decimals);
    const qsizetype end = decimals > 0 ? text.lastIndexOf(locale.decimalPoint()) : text.size();
    const qsizetype start = text.startsWith(locale.negativeSign()) ? locale.negativeSign().size() : 0;
    for (qsizetype at = end - 3; at > start; at -= 3)
        text.insert(at, group);
    return text;
}

// What the user expects to type into a field: a number in its bounds, as the locale writes it,
// grouped where the number is large enough to have it: over five digits for even `k`, under five
// for odd, with the locale's separators in turn. `k` keeps the fields of one walk apart.
std::pair<double, QString> typedNumberFor(const ui::NumberField *field, int k)
{
    const bool whole = field->kind() == ui::NumberField::Kind::whole;
    const double base = k % 2 == 0 ? 12345 + 1000.0 * k : 1234 + 10.0 * k;
    double value = whole ? base : base + 0.5;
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
    const QLocale locale;
    const QStringList groups = groupSeparatorsTyped(locale.name());
    const QString &group = groups[(k / 2) % groups.size()];
    return {value, typedAs(value, whole ? 0 : 1 + k % 2, locale, group)};
}

// A whole number with a thousands separator, as the locale's crews type it ("1.234" in German,
// "1'234" in Swiss German, "1 234" in Polish), for a decimal field that takes one that large: a
// point that groups, where the C form would read a decimal point; a grouping Qt's Polish reader
// refuses.
std::optional<std::pair<double, QString>> groupedWholeNumberFor(const ui::NumberField *field, int k)
{
    if (field->kind() != ui::NumberField::Kind::decimal)
        return std::nullopt;
    const QLocale locale;
    const QStringList groups = groupSeparatorsTyped(locale.name());
    for (const double value : {1234.0, 2345.0, 1001.0}) {
        if ((field->minimum() && value < *field->minimum()) || (field->maximum() && value > *field->maximum()))
            continue;
        return std::pair(value, typedAs(value, 0, locale, groups[k % groups.size()]));
    }
    return std::nullopt;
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
    // Key by key, with what a keyboard layout gives beyond ASCII ("’", a no-break space) among them.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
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

// What a button says: its text, or the text of the labels drawn inside it.
QString wordsOf(const QAbstractButton *button)
{
    QString text = button->text();
    if (text.isEmpty()) {
        for (const QLabel *label : button->findChildren<QLabel *>()) {
            if (!label->isHidden())
                text += label->text();
        }
    }
    return text.remove(u'&').trimmed();
}

// The button that saves the screen holding `field`: the nearest one, going out from the field,
// that says it saves.
QAbstractButton *savingButtonOf(QWidget *window, const QWidget *field)
{
    static const QStringList saving {u"Save"_s, u"Save Plan"_s, u"Save Changes"_s, u"Apply"_s};
    for (const QWidget *holder = field ? field->parentWidget() : nullptr; holder && holder != window;
         holder = holder->parentWidget()) {
        for (QPushButton *button : holder->findChildren<QPushButton *>()) {
            if (usable(button) && button->window() == field->window()
                && saving.contains(wordsOf(button), Qt::CaseInsensitive))
                return button;
        }
    }
    return nullptr;
}

// Shown, or shown once the page of a stack that holds it is brought up (a tab of a sheet).
bool reachable(const QWidget *widget, const QWidget *window)
{
    if (widget->window() != window || !window->isVisible())
        return false;
    for (const QWidget *w = widget; w && w != window; w = w->parentWidget()) {
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return false;
    }
    return true;
}

// Brings up every page of a stack that holds `widget`, so that it shows.
void bringUp(QWidget *widget, const QWidget *window)
{
    for (QWidget *w = widget; w && w != window; w = w->parentWidget()) {
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget()); stack && stack->currentWidget() != w)
            stack->setCurrentWidget(w);
    }
}

// The button that was the choice of `button`'s group before it was pressed.
QAbstractButton *choiceBefore(const QAbstractButton *button)
{
    if (const QButtonGroup *group = button->group(); group && group->exclusive())
        return group->checkedButton();
    if (button->autoExclusive() && button->parentWidget()) {
        for (QAbstractButton *sibling : button->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly)) {
            if (sibling != button && sibling->autoExclusive() && sibling->isChecked())
                return sibling;
        }
    }
    return nullptr;
}

// A plain one-line field a user types into (not the text part of a spin box or picker).
bool isPlainField(const QLineEdit *edit)
{
    return !qobject_cast<const ui::NumberField *>(edit) && !edit->isReadOnly() && edit->isEnabled()
        && !edit->parentWidget()->inherits("QAbstractSpinBox") && !edit->parentWidget()->inherits("QComboBox");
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
    void typedNumbersAreKept_data();
    void typedNumbersAreKept();
    void cleanupTestCase();

private:
    // Over every row of the table: how many rows ran, the forms and fields typed into.
    int m_rows = 0;
    int m_rowsRun = 0;
    int m_fields = 0;
    int m_grouped = 0;
    QSet<QString> m_forms;
    QHash<QString, QSet<QString>> m_formsIn; // by locale

    struct Run {
        WalkedWindow *w = nullptr;
        ScreenWalker *walker = nullptr;
        QSet<QString> tried; // fields tried, by window kind and field
        QSet<QString> formsTried; // the kinds of window with a number field typed into
        int groupedTried = 0; // decimal fields a grouped whole number was typed into
        // Kinds of window whose choices showed no field to type into: not tried again.
        QSet<QString> revealedNothing;
        QStringList problems;
        int fieldsTried = 0;
        // Numbers are never typed twice in one walk, so that each one tells where it went.
        int next = 0;
        QByteArray state() const;
        // Tries the fields `window` shows: a sheet's all at once, then confirmed (with
        // `confirmAs`, or its own confirm button), a screen's one at a time with Return.
        void tryWindow(QWidget *window, QAbstractButton *confirmAs = nullptr);
        // Goes through a form of several steps, which keeps what is typed until its last step.
        void tryWizard(QWidget *wizard);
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

void TestTypedNumbersWalk::Run::tryWindow(QWidget *window, QAbstractButton *confirmAs)
{
    const QPointer<QWidget> guard(window);
    const QString kind = windowKind(window);
    const bool sheet = window->isWindow() && window != w->window.get();
    // A sheet saves what its fields hold when it is confirmed; one that is only closed ("Done")
    // takes each field's number as Return is pressed in it, as a screen does.
    QAbstractButton *confirm = confirmAs ? confirmAs : sheet ? confirmOf(window) : nullptr;
    if (confirm && closesItsWindow(confirm))
        confirm = nullptr;
    const auto isTried = [&](const QWidget *edit) { return tried.contains(kind + nameOf(edit, window)); };
    const auto untried = [&](QLineEdit *edit) {
        return usable(edit) && !edit->isReadOnly() && edit->window() == window && !isTried(edit);
    };

    // Each number field flags a text that is no number, then reads what the locale's crews type.
    QList<QPointer<ui::NumberField>> fields;
    QList<std::pair<double, QString>> typed;
    QStringList names;
    const auto typeInto = [&](ui::NumberField *field) {
        const QString name = nameOf(field, window);
        fields.append(field);
        names.append(name);
        tried.insert(kind + name);
        ++fieldsTried;
        if (qEnvironmentVariableIsSet("CORVANTA_WALK_TRACE"))
            qInfo().noquote() << u"typing into "_s + name + u" of "_s + kind;
        formsTried.insert(kind);
        const QString before = field->text();
        retype(field, u"12 Std."_s);
        if (field->isAcceptable() || field->toolTip() != field->problem() || field->problem().isEmpty())
            problems << u"%1 in %2 did not flag \"12 Std.\" (at %3)"_s.arg(name, kind, walker->path());
        if (const std::optional<std::pair<double, QString>> grouped = groupedWholeNumberFor(field, next)) {
            retype(field, grouped->second);
            ++groupedTried;
            if (field->value() != std::optional(grouped->first)) {
                problems << u"%1 in %2 read \"%3\" as %4, not %5 (at %6)"_s.arg(name, kind, grouped->second,
                                field->value() ? QString::number(*field->value()) : u"nothing"_s,
                                QString::number(grouped->first), walker->path());
            }
        }
        retype(field, before);
        const auto number = typedNumberFor(field, next++);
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
    // Plain fields take an integer each (or what they ask for), which none of them may keep as a
    // number of a record.
    QList<double> probes;
    QStringList plainNames;
    const auto probe = [&](QLineEdit *edit) {
        plainNames.append(nameOf(edit, window));
        tried.insert(kind + plainNames.last());
        const QString fill = fillFor(edit, next++);
        retype(edit, fill);
        probes.append(fill.toDouble());
    };
    const auto checkProbes = [&](const QByteArray &before, const QByteArray &after) {
        for (qsizetype k = 0; k < probes.size(); ++k) {
            if (probes[k] != 0 && timesStored(after, probes[k]) > timesStored(before, probes[k]))
                problems << u"%1 in %2 kept the number %3 typed into it as a number: it is no number field (at %4)"_s.arg(
                    plainNames[k], kind, QString::number(probes[k]), walker->path());
        }
    };

    if (!confirm) {
        QList<QPointer<ui::NumberField>> shown;
        for (ui::NumberField *field : window->findChildren<ui::NumberField *>()) {
            if (untried(field))
                shown.append(field);
        }
        // Return in a field, and the button that saves its screen.
        const auto pressReturn = [&](const QPointer<ui::NumberField> &field, const QString &step) {
            walker->act(u"Return "_s + step, [field] {
                if (field && usable(field)) {
                    field->setFocus();
                    QTest::keyClick(field, Qt::Key_Return);
                }
            });
        };
        const auto pressSave = [&](const QPointer<QAbstractButton> &save, const QString &step) {
            walker->act(u"\""_s + save->text() + u"\" "_s + step, [save] {
                if (save && usable(save))
                    save->click();
            });
        };
        // One field at a time: Return takes its number (and may close what holds it).
        for (const QPointer<ui::NumberField> &field : std::as_const(shown)) {
            if (!guard || !guard->isVisible() || !field || !usable(field))
                break;
            typeInto(field);
            const qsizetype k = typed.size() - 1;
            const QString name = names.last();
            const QByteArray before = state();
            // Looked for first: what Return sets off may rebuild the field.
            const QPointer<QAbstractButton> save = sheet ? nullptr : savingButtonOf(window, field);
            pressReturn(field, u"in "_s + name + u" of "_s + kind);
            // A screen that edits a working copy keeps it when its Save is pressed.
            if (!stored(k, before, state()) && save)
                pressSave(save, u"after "_s + name);
            checkStored(k, before, state());
            // Return (and the screen's Save) with a text that is no number stores nothing and
            // leaves the text as typed, saying so; then the number goes back in.
            if (!guard || !guard->isVisible() || !field || !usable(field) || field->isFilter())
                continue;
            const QByteArray unchanged = state();
            retype(field, u"12 Std."_s);
            pressReturn(field, u"with \"12 Std.\" in "_s + name + u" of "_s + kind);
            if (save)
                pressSave(save, u"with \"12 Std.\" in "_s + name);
            if (state() != unchanged)
                problems << u"%1 in %2 stored something for \"12 Std.\" (at %3)"_s.arg(name, kind, walker->path());
            else if (field && field->text() != u"12 Std."_s)
                problems << u"%1 in %2 gave \"12 Std.\" up for \"%3\" (at %4)"_s.arg(
                    name, kind, field->text(), walker->path());
            if (!guard || !guard->isVisible() || !field || !usable(field))
                continue;
            retype(field, typed[k].second);
            pressReturn(field, u"in "_s + name + u" of "_s + kind + u" again"_s);
            if (save)
                pressSave(save, u"after "_s + name + u" again"_s);
        }
        if (sheet || !guard || !guard->isVisible())
            return;
        // The plain fields of a screen that saves what they hold: each takes its probe, and the
        // screen is saved (Return in the last, then its Save).
        QList<std::pair<QPointer<QAbstractButton>, QList<QPointer<QLineEdit>>>> bySave;
        for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
            if (!isPlainField(edit) || !untried(edit))
                continue;
            QAbstractButton *save = savingButtonOf(window, edit);
            if (!save)
                continue;
            auto it = std::find_if(bySave.begin(), bySave.end(), [save](const auto &entry) { return entry.first == save; });
            if (it == bySave.end())
                bySave.append({save, {edit}});
            else
                it->second.append(edit);
        }
        for (const auto &[save, edits] : std::as_const(bySave)) {
            probes.clear();
            plainNames.clear();
            const QByteArray before = state();
            QPointer<QLineEdit> last;
            for (const QPointer<QLineEdit> &edit : edits) {
                if (edit && usable(edit)) {
                    probe(edit);
                    last = edit;
                }
            }
            if (!last)
                continue;
            if (qEnvironmentVariableIsSet("CORVANTA_WALK_TRACE"))
                qInfo().noquote() << u"probed %1: %2 plain, saved by %3"_s.arg(kind).arg(probes.size()).arg(wordsOf(save));
            walker->act(u"Return in "_s + plainNames.last() + u" of "_s + kind, [last] {
                if (last && usable(last)) {
                    last->setFocus();
                    QTest::keyClick(last, Qt::Key_Return);
                }
            });
            walker->act(u"\""_s + (save ? save->text() : QString()) + u"\" after the plain fields of "_s + kind, [save] {
                if (save && usable(save))
                    save->click();
            });
            checkProbes(before, state());
            if (!guard || !guard->isVisible())
                return;
        }
        return;
    }

    // The number fields it shows, or shows on another of its pages: each typed into once.
    const auto untriedNumbers = [&] {
        QList<ui::NumberField *> out;
        for (ui::NumberField *field : window->findChildren<ui::NumberField *>()) {
            if (field->isEnabled() && !field->isReadOnly() && reachable(field, window) && !isTried(field)
                && !fields.contains(field))
                out.append(field);
        }
        return out;
    };
    const auto typeReachable = [&] {
        for (ui::NumberField *field : untriedNumbers()) {
            bringUp(field, window);
            typeInto(field);
        }
    };
    // A choice may only stand if every field typed into is still there to be saved, holding what
    // was typed.
    const auto keepsTyped = [&] {
        for (qsizetype k = 0; k < fields.size(); ++k) {
            const QPointer<ui::NumberField> &field = fields[k];
            if (!field || !field->isEnabled() || !reachable(field, window) || field->text() != typed[k].second)
                return false;
        }
        return true;
    };
    // The choices that stand, made again after undoing another choice undid them too (a kind
    // that clears the repeat fields and unticks "Recurring"), and the typed numbers typed again.
    QList<std::pair<QPointer<QComboBox>, int>> pickedEntries;
    QList<QPointer<QAbstractButton>> pressed;
    const auto restore = [&] {
        if (keepsTyped())
            return;
        for (const auto &[box, index] : std::as_const(pickedEntries)) {
            if (box && box->currentIndex() != index) {
                box->setCurrentIndex(index);
                emit box->activated(index);
            }
        }
        for (const QPointer<QAbstractButton> &button : std::as_const(pressed)) {
            if (button && !button->isChecked() && button->isEnabled())
                button->click();
        }
        for (qsizetype k = 0; k < fields.size(); ++k) {
            if (fields[k] && fields[k]->text() != typed[k].second) {
                bringUp(fields[k], window);
                retype(fields[k], typed[k].second);
            }
        }
    };
    const auto gone = [&] { return !guard || !guard->isVisible(); };
    typeReachable();

    // Fields shown only for one of the form's choices (the entry of a picker, a switch, a segment)
    // or in a row it adds ("Add part") are reached by making the choice: each choice that shows
    // fields not typed into yet stands, and they are typed into; every other choice is undone.
    int choices = 0;
    if (!revealedNothing.contains(kind)) {
        for (int pass = 0; pass < 3 && !gone(); ++pass) {
            bool gained = false;
            for (QComboBox *combo : window->findChildren<QComboBox *>()) {
                if (gone())
                    return;
                if (!combo->isEnabled() || combo->isEditable() || !reachable(combo, window) || combo->count() < 2)
                    continue;
                const QPointer<QComboBox> box(combo);
                const auto choose = [&](int i) {
                    walker->act(u"choose \""_s + box->itemText(i) + u"\" in "_s + kind, [box, i] {
                        if (!box || i >= box->count())
                            return;
                        box->setCurrentIndex(i);
                        emit box->activated(i);
                        emit box->textActivated(box->itemText(i));
                    });
                };
                const int was = combo->currentIndex();
                int best = was;
                qsizetype most = 0;
                int current = was;
                for (int i = 0; i < std::min(combo->count(), 8) && box && !gone(); ++i) {
                    if (i == was)
                        continue;
                    choose(i);
                    current = i;
                    if (const qsizetype shown = untriedNumbers().size(); keepsTyped() && shown > most) {
                        most = shown;
                        best = i;
                    }
                }
                if (gone())
                    return;
                if (box && current != best)
                    choose(best);
                restore();
                if (best != was) {
                    pickedEntries.append({box, best});
                    ++choices;
                    gained = true;
                    typeReachable();
                }
            }
            for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
                if (gone())
                    return;
                if (!button->isCheckable() || !button->isEnabled() || !reachable(button, window))
                    continue;
                const QPointer<QAbstractButton> previous(choiceBefore(button));
                if (button->isChecked() && previous.isNull() && (button->autoExclusive() || button->group()))
                    continue; // the choice of its group already
                const QPointer<QAbstractButton> choice(button);
                const auto press = [&](const QPointer<QAbstractButton> &b) {
                    walker->act(u"press \""_s + (b ? wordsOf(b) : QString()) + u"\" in "_s + kind, [b] {
                        if (b && b->isEnabled())
                            b->click();
                    });
                };
                press(choice);
                if (gone())
                    return;
                if (keepsTyped() && !untriedNumbers().isEmpty()) {
                    if (choice && choice->isChecked())
                        pressed.append(choice);
                    ++choices;
                    gained = true;
                    typeReachable();
                } else {
                    if (previous)
                        press(previous);
                    else if (choice && !choice->autoExclusive() && !choice->group())
                        press(choice);
                    restore();
                }
            }
            for (QPushButton *button : window->findChildren<QPushButton *>()) {
                if (gone())
                    return;
                const QString words = wordsOf(button);
                if (button == confirm || button->isCheckable() || button->menu() || !button->isEnabled()
                    || !words.startsWith(u"Add "_s, Qt::CaseInsensitive) || !reachable(button, window))
                    continue;
                const QString key = kind + u"button "_s + nameOf(button, window) + words;
                if (tried.contains(key))
                    continue;
                tried.insert(key);
                bringUp(button, window);
                const QPointer<QPushButton> adding(button);
                walker->act(u"press \""_s + words + u"\" in "_s + kind, [adding] {
                    if (adding && usable(adding))
                        adding->click();
                });
                if (gone())
                    return;
                // A row added cannot be taken back: a field it took over (a count the rows now
                // give) is left for another opening of the form.
                for (qsizetype k = fields.size() - 1; k >= 0; --k) {
                    const QPointer<ui::NumberField> &field = fields[k];
                    if (field && field->isEnabled() && reachable(field, window) && field->text() == typed[k].second)
                        continue;
                    tried.remove(kind + names[k]);
                    fields.removeAt(k);
                    typed.removeAt(k);
                    names.removeAt(k);
                }
                if (!untriedNumbers().isEmpty()) {
                    ++choices;
                    gained = true;
                    typeReachable();
                }
            }
            if (!gained)
                break;
        }
        if (choices == 0)
            revealedNothing.insert(kind);
    }

    // The other one-line fields of a sheet take a text each (a number, where nothing else is
    // asked for), so that the sheet saves; none of them may keep its number as a number.
    // Fields out of sight (in a folded section) are filled in too where empty: the form may ask
    // for them before it saves.
    QList<QPointer<QLineEdit>> plain;
    QList<QPointer<QLineEdit>> blank;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (edit->window() != window || !isPlainField(edit))
            continue;
        if (untried(edit))
            plain.append(edit);
        else if (edit->text().isEmpty())
            blank.append(edit);
    }
    if (fields.isEmpty() && plain.isEmpty())
        return;
    for (const QPointer<QLineEdit> &edit : std::as_const(plain))
        probe(edit);
    for (const QPointer<QLineEdit> &edit : std::as_const(blank))
        retype(edit, fillFor(edit, next++));
    // So are the number fields tried in an earlier opening (a form may ask for one of them).
    for (ui::NumberField *field : window->findChildren<ui::NumberField *>()) {
        if (field->window() == window && field->isEnabled() && !field->isReadOnly() && field->text().isEmpty()
            && !fields.contains(field))
            retype(field, typedNumberFor(field, next++).second);
    }

    if (qEnvironmentVariableIsSet("CORVANTA_WALK_TRACE")) {
        qInfo().noquote() << u"tried %1: %2 number fields, %3 plain, %4 choices made, confirm %5"_s.arg(kind)
                                 .arg(fields.size())
                                 .arg(plain.size())
                                 .arg(choices)
                                 .arg(wordsOf(confirm) + (confirm->isEnabled() ? u""_s : u" (disabled)"_s));
    }
    if (!confirm->isEnabled()) {
        if (!typed.isEmpty())
            problems << u"%1 stayed disabled with its fields filled in (%2): %3 (at %4)"_s.arg(
                confirm->text(), confirm->toolTip(), kind, walker->path());
        return;
    }
    // With one field holding a text that is no number, confirming saves nothing and closes
    // nothing (a form may also keep its confirm button off): the field says why, and what was
    // typed is still there to mend.
    const auto refusable = std::find_if(fields.cbegin(), fields.cend(),
        [&](const QPointer<ui::NumberField> &f) { return f && !f->isFilter() && usable(f) && reachable(f, window); });
    if (refusable != fields.cend()) {
        const qsizetype k = refusable - fields.cbegin();
        const QPointer<ui::NumberField> field = fields[k];
        retype(field, u"12 Std."_s);
        if (confirm->isEnabled()) {
            const QByteArray unchanged = state();
            const QPointer<QAbstractButton> button(confirm);
            walker->act(u"confirm \""_s + wordsOf(confirm) + u"\" of "_s + kind + u" with \"12 Std.\" in "_s + names[k],
                [button] {
                    if (button && usable(button))
                        button->click();
                });
            if (state() != unchanged)
                problems << u"%1 saved with \"12 Std.\" in %2 (at %3)"_s.arg(kind, names[k], walker->path());
            else if (gone() || !field)
                problems << u"%1 closed with \"12 Std.\" in %2, dropping what was typed (at %3)"_s.arg(
                    kind, names[k], walker->path());
            // The field takes its window's focus, which it holds while an alert or another window
            // is in front.
            else if (field->text() != u"12 Std."_s || field->problem().isEmpty() || field->window()->focusWidget() != field)
                problems << u"%1 did not say at %2 why it saved nothing (it shows \"%3\" and %4 has the focus; at %5)"_s.arg(
                    kind, names[k], field->text(),
                    field->window()->focusWidget() ? nameOf(field->window()->focusWidget(), window) : u"nothing"_s,
                    walker->path());
        }
        if (gone())
            return;
        if (field)
            retype(field, typed[k].second);
        if (!confirm->isEnabled())
            return;
    }
    const QByteArray before = state();
    // A sheet that edits the working copy of the screen under it is kept when that screen is saved.
    const QPointer<QWidget> beneath = sheet ? window->parentWidget() : nullptr;
    const QPointer<QAbstractButton> button(confirm);
    walker->act(u"confirm \""_s + wordsOf(confirm) + u"\" of "_s + kind, [button] {
        if (button && usable(button))
            button->click();
    });
    QByteArray after = state();
    bool all = true;
    for (qsizetype k = 0; k < typed.size(); ++k)
        all = all && stored(k, before, after);
    if (!all && beneath && (!guard || !guard->isVisible())) {
        if (const QPointer<QAbstractButton> save = savingButtonOf(beneath->window(), beneath)) {
            walker->act(u"\""_s + save->text() + u"\" after "_s + kind, [save] {
                if (save && usable(save))
                    save->click();
            });
            after = state();
        }
    }
    for (qsizetype k = 0; k < typed.size(); ++k)
        checkStored(k, before, after);
    checkProbes(before, after);
}

void TestTypedNumbersWalk::Run::tryWizard(QWidget *wizard)
{
    // Each step's plain fields are filled in and its forward button pressed, up to the step whose
    // button creates the record: that button confirms the number fields, as a sheet's does.
    static const QStringList forwardWords {u"Continue"_s, u"Next"_s, u"Get Started"_s, u"Create"_s};
    // The screen may be built again as it goes on: it is looked up by its name at each step.
    const QPointer<QWidget> window(wizard->window());
    const QString name = wizard->objectName();
    for (int step = 0; step < 8 && window; ++step) {
        wizard = window->findChild<QWidget *>(name);
        if (!wizard || !wizard->isVisible())
            break;
        QAbstractButton *forward = nullptr;
        for (QAbstractButton *button : wizard->findChildren<QAbstractButton *>()) {
            const QString words = wordsOf(button);
            if (button->isVisible()
                && std::any_of(forwardWords.begin(), forwardWords.end(), [&](const QString &w) { return words.startsWith(w); }))
                forward = button;
        }
        if (!forward) {
            problems << u"step %1 of %2 has no button that goes on"_s.arg(step).arg(windowKind(wizard));
            return;
        }
        if (wordsOf(forward).startsWith(u"Create"_s)) {
            tryWindow(wizard->window(), forward);
            return;
        }
        for (QLineEdit *edit : wizard->findChildren<QLineEdit *>()) {
            if (isPlainField(edit) && usable(edit) && edit->text().isEmpty())
                retype(edit, fillFor(edit, next++));
        }
        const QPointer<QAbstractButton> button(forward);
        if (qEnvironmentVariableIsSet("CORVANTA_WALK_TRACE"))
            qInfo().noquote() << u"step %1 goes on with"_s.arg(step) << wordsOf(forward) << forward->isEnabled();
        walker->act(u"\""_s + wordsOf(forward) + u"\" in "_s + windowKind(wizard), [button] {
            if (button && usable(button))
                button->click();
        });
    }
    problems << u"%1 never came to the step that creates its record"_s.arg(windowKind(wizard));
}

void TestTypedNumbersWalk::typedNumbersAreKept_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Walk>("walk");
    QTest::addColumn<QString>("command");
    QTest::addColumn<AppTab>("tab");

    const auto [commands, tabs] = WalkedWindow::walkable(TeamRole::editor);
    // Each walk under one of the desktops in turn; the first run, short and the form every new
    // crew meets, under each.
    int turn = 0;
    const auto next = [&turn] { return desktops()[turn++ % desktops().size()].first; };
    for (const QString &id : std::as_const(commands)) {
        const QString locale = next();
        QTest::addRow("%s command %s", qPrintable(locale), qPrintable(id)) << locale << Walk::command << id << AppTab::home;
    }
    for (const AppTab tab : std::as_const(tabs)) {
        const QString locale = next();
        QTest::addRow("%s tab %s", qPrintable(locale), qPrintable(rawValue(tab)))
            << locale << Walk::tab << QString() << tab;
    }
    const QString locale = next();
    QTest::addRow("%s header bar", qPrintable(locale)) << locale << Walk::headerBar << QString() << AppTab::home;
    for (const auto &[name, separators] : desktops())
        QTest::addRow("%s first run", qPrintable(name)) << name << Walk::firstRun << QString() << AppTab::home;
    m_rows = int(commands.size() + tabs.size() + 1 + desktops().size());
}

void TestTypedNumbersWalk::cleanupTestCase()
{
    qInfo().noquote() << u"%1 of %2 walks: %3 number fields in %4 forms, %5 with a grouped whole number"_s.arg(m_rowsRun)
                             .arg(m_rows)
                             .arg(m_fields)
                             .arg(m_forms.size())
                             .arg(m_grouped);
    for (const auto &[locale, separators] : desktops())
        qInfo().noquote() << u"under %1: number fields typed into in %2 forms"_s.arg(locale).arg(m_formsIn.value(locale).size());
    if (m_rowsRun < m_rows)
        return; // some walks were left out: the totals say nothing
    // What the walks reach today, less a margin: a form or field they no longer reach fails them.
    QVERIFY2(m_forms.size() >= minimumForms, qPrintable(u"number fields typed into in only %1 forms"_s.arg(m_forms.size())));
    QVERIFY2(m_fields >= minimumFields, qPrintable(u"only %1 number fields typed into"_s.arg(m_fields)));
    QVERIFY2(m_grouped >= minimumGrouped, qPrintable(u"a grouped number typed into only %1 fields"_s.arg(m_grouped)));
    for (const auto &[locale, separators] : desktops()) {
        const qsizetype forms = m_formsIn.value(locale).size();
        QVERIFY2(forms >= minimumFormsEach,
            qPrintable(u"number fields typed into in only %1 forms under %2"_s.arg(forms).arg(locale)));
    }
}

void TestTypedNumbersWalk::typedNumbersAreKept()
{
    QFETCH(QString, locale);
    QFETCH(Walk, walk);
    QFETCH(QString, command);
    QFETCH(AppTab, tab);
    QVERIFY(germanDesktop);
    QLocale::setDefault(QLocale(locale));
    const auto backToGerman = qScopeGuard([] { QLocale::setDefault(QLocale(u"de_DE"_s)); });
    QCOMPARE(QLocale().name(), locale);

    // An editor adds and edits everything and deletes nothing, so the records the walk types into
    // stay there for the whole walk. A first run is a new member's, who sets up the first vessel.
    WalkedWindow w(walk == Walk::firstRun ? std::nullopt : std::optional(TeamRole::editor), u"Aurora"_s,
        walk == Walk::firstRun ? WalkedWindow::Start::firstRun : WalkedWindow::Start::seeded);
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
    case Walk::firstRun: {
        auto *wizard = w.content()->findChild<OnboardingView *>();
        QVERIFY2(wizard, "a first run opens on the wizard");
        walker.walkSteps([&] { run.tryWizard(wizard); });
        break;
    }
    }
    if (qEnvironmentVariableIsSet("CORVANTA_WALK_TRACE")) {
        for (const QString &step : walker.worked())
            qInfo().noquote() << step;
    }
    ++m_rowsRun;
    m_fields += run.fieldsTried;
    m_grouped += run.groupedTried;
    m_forms += run.formsTried;
    m_formsIn[locale] += run.formsTried;
    for (const QString &problem : std::as_const(run.problems))
        qWarning().noquote() << problem;
    QVERIFY2(run.problems.isEmpty(), "a number typed as the locale writes it was lost (the lines above say where)");
    QVERIFY2(!walker.worked().isEmpty(), "nothing was worked");
}

QTEST_MAIN(TestTypedNumbersWalk)
#include "tst_typed_numbers_walk.moc"
