#include "ControlWalker.h"

#include "WidgetPlaces.h"

#include "app/ui/PillButton.h"
#include "app/ui/SectionHeader.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

using walks::className;
using walks::placeOf;

// Deep enough for a sheet opened from a sheet opened from a screen (a document form from a
// detail from a list), and the alerts and menus those raise.
constexpr int deepest = 3;
// Each shape of control is clicked this often (the same icon in another row, say).
constexpr int repeatsWorked = 2;
// Rows of each list clicked, and the step along a row at which its tooltips are read.
constexpr int rowsWorked = 2;
constexpr int tipStep = 3;
// A run of one tooltip along a row at most this wide is an icon; a wider one is a cell's text.
constexpr int widestIcon = 60;
// How often a window that a control closed with controls left is opened again by that control.
constexpr int reopenings = 8;
// The entries of a menu picked, from the top: a menu of every country tells no more than its first.
constexpr int entriesWorked = 12;

QString shapeOf(const QString &key)
{
    static const QRegularExpression index(u"\\[\\d+\\]|row \\d+"_s);
    return QString(key).replace(index, u"[]"_s);
}

QString wordsOf(const QAbstractButton *button)
{
    QString text = button->text();
    if (text.isEmpty()) {
        for (const QLabel *label : button->findChildren<QLabel *>()) {
            if (!label->isHidden())
                text += label->text();
        }
    }
    return text.remove(u'&').simplified();
}

QString describe(const QWidget *widget)
{
    QString text;
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = wordsOf(button);
    else if (const auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text().left(80);
    if (text.isEmpty())
        text = widget->toolTip();
    if (text.isEmpty())
        text = widget->accessibleName();
    if (text.isEmpty())
        text = widget->objectName();
    return className(widget) + u" \""_s + text.simplified() + u'"';
}

bool closesItsWindow(const QAbstractButton *button)
{
    static const QStringList closing {u"Cancel"_s, u"Close"_s, u"Done"_s, u"Dismiss"_s, u"Back"_s};
    if (closing.contains(wordsOf(button)) || closing.contains(button->toolTip()))
        return true;
    const auto *symbol = qobject_cast<const ui::SymbolButton *>(button);
    return symbol && symbol->symbol().startsWith(u"xmark"_s);
}

// Parts of Qt's own widgets: worked (or not) as the widget they belong to.
bool insideQtWidget(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget->parentWidget(); w && w != window->parentWidget(); w = w->parentWidget()) {
        if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const QCalendarWidget *>(w) || qobject_cast<const QLineEdit *>(w)
            || qobject_cast<const QTabBar *>(w) || qobject_cast<const QScrollBar *>(w))
            return true;
    }
    return widget->inherits("QLineEditIconButton") || qobject_cast<const QScrollBar *>(widget);
}

bool isTip(const QWidget *window)
{
    return window->inherits("QTipLabel");
}

bool isDropDownList(const QWidget *window)
{
    return window->inherits("QComboBoxPrivateContainer");
}

// A click at `at` in `widget`, through the window system as a user's mouse gives it: a window
// blocked by a sheet takes nothing, and a right click brings a context menu.
void press(QWidget *widget, QPoint at, Qt::MouseButton button)
{
    QWidget *top = widget->window();
    QWindow *handle = top->windowHandle();
    if (!handle)
        return;
    const QPoint inWindow = handle->mapFromGlobal(widget->mapToGlobal(at));
    QTest::mouseMove(handle, inWindow);
    QTest::mouseClick(handle, button, {}, inWindow);
}

void moveTo(QWidget *widget, QPoint at)
{
    QWindow *handle = widget->window()->windowHandle();
    if (!handle)
        return;
    QTest::mouseMove(handle, handle->mapFromGlobal(widget->mapToGlobal(at)));
    QCoreApplication::processEvents();
}

// The tooltip `widget` gives at `at`, asked as the pointer resting there asks; empty for none. The
// label that shows tooltips lingers a moment after it is told to hide, so what it shows is marked
// first: only a tooltip given now replaces the mark.
QString tipAt(QWidget *widget, QPoint at)
{
    static const QString mark = u"\u2063"_s;
    const auto tipLabel = [] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->inherits("QTipLabel"))
                return qobject_cast<QLabel *>(window);
        }
        return static_cast<QLabel *>(nullptr);
    };
    if (QLabel *label = tipLabel())
        label->setText(mark);
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    QLabel *label = tipLabel();
    return label && label->isVisible() && label->text() != mark ? label->text() : QString();
}

QList<QAction *> entriesOf(const QMenu *menu)
{
    QList<QAction *> entries;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isVisible() && action->isEnabled() && !action->text().isEmpty())
            entries.append(action);
    }
    return entries;
}

// The paths of a menu's entries (a submenu's entry after the submenu's own text).
QList<QStringList> pathsOf(const QMenu *menu, const QStringList &skipped)
{
    QList<QStringList> paths;
    for (QAction *action : entriesOf(menu)) {
        const QString text = action->text().remove(u'&');
        if (skipped.contains(text))
            continue;
        if (action->menu()) {
            for (const QStringList &inner : pathsOf(action->menu(), skipped))
                paths.append(QStringList {text} + inner);
        } else {
            paths.append({text});
        }
    }
    return paths;
}

// "Double-click a row to edit", "Click to edit this task": a hint that a click edits.
bool namesEditing(const QString &text)
{
    static const QRegularExpression clickToEdit(
        u"\\b(double-)?click\\b[^.·]*\\bedit\\b"_s, QRegularExpression::CaseInsensitiveOption);
    return clickToEdit.match(text).hasMatch();
}

} // namespace

double ControlWalker::strongestContrast(const QImage &picture, const QColor &ground)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    double strongest = 1;
    QHash<QRgb, double> known;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = line[x];
            auto found = known.find(rgb);
            if (found == known.end()) {
                // What shows of a pixel that is not opaque: the ground under it.
                const QColor c = QColor::fromRgba(rgb);
                const double a = c.alphaF();
                const QColor shown = QColor::fromRgbF(c.redF() * a + ground.redF() * (1 - a),
                    c.greenF() * a + ground.greenF() * (1 - a), c.blueF() * a + ground.blueF() * (1 - a));
                found = known.insert(rgb, ui::contrast(shown, ground));
            }
            strongest = std::max(strongest, *found);
        }
    }
    return strongest;
}

ControlWalker::ControlWalker(std::function<QByteArray()> state, std::function<QWidget *()> home, QObject *parent)
    : QObject(parent), m_state(std::move(state)), m_home(std::move(home))
{
}

ControlWalker::~ControlWalker()
{
    ++m_generation;
}

void ControlWalker::walk(QWidget *root, const QString &screen)
{
    if (!root) {
        m_problems << screen + u": nothing shown"_s;
        return;
    }
    m_screen = screen;
    m_active = true;
    m_budget = m_budgetPerWalk;
    // The window the screen is in is the one left open; an alert or sheet already up over it
    // (one a screen raised as it showed) is dealt with first, as it would block every click.
    m_known.clear();
    m_known.insert(root->window());
    watch();
    settle(0);
    closePopups();
    m_screens.insert(screen);
    walkWindow(root, u"screen "_s + screen, 0);
    settle(0);
    closePopups();
    m_active = false;
    ++m_generation;
}

void ControlWalker::inspectScreen(QWidget *root, const QString &screen)
{
    m_screen = screen;
    m_screens.insert(screen);
    if (root)
        inspect(root, u"screen "_s + screen);
}

bool ControlWalker::skipped(const QWidget *widget) const
{
    if (m_skipped.contains(widget->objectName()))
        return true;
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    return button && m_skipped.contains(wordsOf(button));
}

QString ControlWalker::where() const
{
    return m_screen + u": "_s + m_path.join(u" > "_s);
}

void ControlWalker::problem(const QString &text)
{
    const QString line = where() + u"\n    "_s + text;
    if (!m_problems.contains(line))
        m_problems << line;
}

QString ControlWalker::kindOf(QWidget *window)
{
    // Told apart by class, name and title (an add form from an edit form); a title made of record
    // text changes with every edit, so a class seen under two titles already counts as one kind.
    const QString family = className(window) + u'#' + window->objectName();
    QString kind = family + u" \""_s + window->windowTitle() + u'"';
    if (!m_done.contains(kind) && ++m_titles[family] > 2)
        kind = family + u" (any title)"_s;
    return kind;
}

void ControlWalker::walkWindow(QWidget *window, const QString &kind, int depth)
{
    QPointer<QWidget> guard(window);
    // Back on the walked screen after a control took the window elsewhere; the screen may have
    // been built again, and its controls go by their places.
    const auto goHome = [&] {
        if (depth != 0 || !m_home)
            return;
        if (QWidget *now = m_home())
            guard = now;
    };
    const int outer = m_depth;
    m_depth = depth;
    QSet<QString> &done = m_done[kind];
    QHash<QString, int> &shapes = m_shapes[kind];
    QSet<QString> shownBefore; // the controls there before the last click
    QSet<QString> revealed; // those it brought
    QList<Control> last;
    // The controls that did nothing the first time: perhaps the choice already made (the tab
    // shown, the row chosen). They are clicked again once the others have changed the window, and
    // only what does nothing then is a finding.
    QStringList idle;
    bool retried = false;
    bool finished = false;
    for (int pass = 0; pass < 600 && m_budget > 0; ++pass) {
        if (!guard || !guard->isVisible())
            goHome();
        if (!guard || !guard->isVisible())
            break;
        inspect(guard, kind);
        const QList<Control> all = controlsOf(guard);
        last = all;
        if (pass > 0) {
            revealed.clear();
            for (const Control &c : all) {
                if (!shownBefore.contains(c.key))
                    revealed.insert(c.key);
            }
        }
        // What the last click brought is worked first (the page of a chosen report, the detail
        // of a chosen row), then the rest in order; the controls that close the window last.
        const Control *pick = nullptr;
        for (const Control &c : all) {
            if (!pick && revealed.contains(c.key) && !done.contains(c.key) && !c.closes)
                pick = &c;
        }
        for (const Control &c : all) {
            if (!pick && !done.contains(c.key) && !c.closes)
                pick = &c;
        }
        if (!pick && !retried && !idle.isEmpty()) {
            retried = true;
            for (const QString &key : std::as_const(idle)) {
                if (!guard || !guard->isVisible() || m_budget <= 0)
                    break;
                const QList<Control> now = controlsOf(guard);
                const auto again = std::find_if(now.begin(), now.end(), [&](const Control &c) { return c.key == key; });
                if (again == now.end())
                    continue; // gone with what the others did
                --m_budget;
                if (work(*again, guard, depth, true) == Outcome::nothing)
                    report(*again, u"did nothing"_s);
                goHome();
            }
            continue;
        }
        for (const Control &c : all) {
            if (!pick && !done.contains(c.key))
                pick = &c;
        }
        if (!pick) {
            finished = true;
            break;
        }
        const Control control = *pick;
        done.insert(control.key);
        if (shapes[control.shape]++ >= repeatsWorked)
            continue;
        shownBefore.clear();
        for (const Control &c : all)
            shownBefore.insert(c.key);
        --m_budget;
        const Outcome outcome = work(control, guard, depth, false);
        if (outcome == Outcome::nothing) {
            if (control.closes)
                report(control, u"did nothing"_s);
            else
                idle.append(control.key);
        }
        goHome();
    }
    if (!finished && (!guard || !guard->isVisible()) && m_budget > 0) {
        for (const Control &c : std::as_const(last)) {
            if (!done.contains(c.key) && shapes.value(c.shape) < repeatsWorked)
                m_reopen = true;
        }
    }
    m_depth = outer;
}

void ControlWalker::report(const Control &control, const QString &text)
{
    m_path.append(control.name);
    problem(text);
    m_path.removeLast();
}

QList<ControlWalker::Control> ControlWalker::controlsOf(QWidget *window)
{
    QList<Control> out;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        // A widget the mouse passes through (a badge drawn as a button) is no control.
        if (!widget->isVisible() || !widget->isEnabled() || widget->window() != window->window() || skipped(widget)
            || insideQtWidget(widget, window) || widget->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QString place = placeOf(widget, window);
        const auto add = [&](Control c) {
            c.shape = shapeOf(c.key);
            c.widget = widget;
            out.append(c);
        };
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            // A section header that does not fold ignores the pointer: it is no control.
            if (qobject_cast<ui::SectionHeader *>(button) && button->cursor().shape() != Qt::PointingHandCursor)
                continue;
            Control c;
            // A drop-down button names its current choice: it is the same control whatever it shows.
            const auto *push = qobject_cast<const QPushButton *>(button);
            const auto *tool = qobject_cast<const QToolButton *>(button);
            const bool dropDown = (push && push->menu()) || (tool && tool->menu());
            c.key = u"button "_s + place + u' ' + (dropDown ? className(button) : describe(button));
            c.name = describe(button);
            c.at = button->rect().center();
            // A check box or radio button takes the click on its box and its text, not across the
            // whole width it was laid out to.
            if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                const bool radio = qobject_cast<QRadioButton *>(button);
                c.at = button->style()
                           ->subElementRect(
                               radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect, &option, button)
                           .center();
            }
            c.closes = closesItsWindow(button);
            // The choice already made: clicking it again may leave everything as it is.
            c.mayDoNothing = button->isCheckable() && button->isChecked();
            add(c);
            const QList<QStringList> entries = m_menuEntries.value(c.key);
            for (const QStringList &entry : entries.mid(0, entriesWorked)) {
                Control e = c;
                e.key = c.key + u" entry "_s + entry.join(u" > "_s);
                e.name = c.name + u" menu entry \""_s + entry.join(u" > "_s) + u'"';
                e.entry = entry;
                e.menuOf = c.key;
                e.closes = false;
                // The entry the button already names is the choice already made ("All categories"
                // in a filter that shows all, "Aurora" for the vessel chosen).
                const QString shown = wordsOf(button).toLower();
                const QString picked = entry.last().toLower();
                e.mayDoNothing = !shown.isEmpty() && (picked == shown || picked.contains(shown));
                add(e);
            }
            continue;
        }
        if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            Control c;
            c.key = u"combo "_s + place;
            c.name = describe(combo) + u" showing \""_s + combo->currentText() + u'"';
            c.at = combo->rect().center();
            add(c);
            continue;
        }
        if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                    continue;
                Control c;
                c.key = u"tab "_s + place + u' ' + tabs->tabText(i);
                c.name = describe(tabs) + u" tab \""_s + tabs->tabText(i) + u'"';
                c.at = tabs->tabRect(i).center();
                c.mayDoNothing = i == tabs->currentIndex();
                add(c);
            }
            continue;
        }
        if (auto *header = qobject_cast<QHeaderView *>(widget)) {
            if (!header->sectionsClickable() || !header->model())
                continue;
            const int sections = header->orientation() == Qt::Horizontal ? header->model()->columnCount()
                                                                         : header->model()->rowCount();
            const int rows = header->orientation() == Qt::Horizontal ? header->model()->rowCount()
                                                                     : header->model()->columnCount();
            for (int i = 0; i < sections; ++i) {
                if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
                    continue;
                Control c;
                c.key = u"header "_s + place + u' ' + QString::number(i);
                c.name = describe(header) + u" section \""_s
                    + header->model()->headerData(i, header->orientation()).toString() + u'"';
                const int middle = header->sectionViewportPosition(i) + header->sectionSize(i) / 2;
                c.at = header->orientation() == Qt::Horizontal ? QPoint(middle, header->height() / 2)
                                                               : QPoint(header->width() / 2, middle);
                c.widget = header->viewport();
                c.shape = shapeOf(c.key);
                // Sorting one row shows nothing new.
                c.mayDoNothing = rows < 2;
                if (header->rect().contains(c.at))
                    out.append(c);
            }
            continue;
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            addRowControls(out, view, place);
            continue;
        }
        // A list's viewport is worked as the list's rows (above).
        if (widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor
            && !qobject_cast<QAbstractScrollArea *>(widget->parentWidget())) {
            Control c;
            c.key = u"pointer "_s + place;
            c.name = describe(widget);
            c.at = widget->rect().center();
            add(c);
        }
    }
    return out;
}

void ControlWalker::addRowControls(QList<Control> &out, QAbstractItemView *view, const QString &place)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    QWidget *viewport = view->viewport();
    const int rows = std::min(model->rowCount(view->rootIndex()), rowsWorked);
    for (int row = 0; row < rows; ++row) {
        QRect rect;
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column)
            rect |= view->visualRect(model->index(row, column, view->rootIndex()));
        rect &= viewport->rect();
        if (rect.height() < 4)
            continue;
        const QString where = u"list "_s + place + u" row "_s + QString::number(row);
        const QString label = describe(view) + u" row "_s + QString::number(row);
        const int middle = rect.center().y();

        // The icons the row shows, found by the tooltips the list gives along it with the pointer
        // on the row (what shows on hover shows then); read once for a row where it stands.
        const QString rowKey = QString::number(quintptr(view)) + u' ' + QString::number(row) + u' '
            + QString::number(rect.x()) + u',' + QString::number(rect.y()) + u' ' + QString::number(rect.width()) + u' '
            + QString::number(model->rowCount(view->rootIndex()));
        auto known = m_rowTips.find(rowKey);
        if (known == m_rowTips.end()) {
            moveTo(viewport, QPoint(rect.left() + 4, middle));
            QList<std::pair<QString, std::pair<int, int>>> runs; // tooltip, from and to
            for (int x = rect.left() + 2; x < rect.right() - 1; x += tipStep) {
                const QString tip = tipAt(viewport, QPoint(x, middle));
                if (!runs.isEmpty() && runs.last().first == tip && runs.last().second.second == x - tipStep)
                    runs.last().second.second = x;
                else
                    runs.append({tip, {x, x}});
            }
            QToolTip::hideText();
            known = m_rowTips.insert(rowKey, runs);
        }
        const QList<std::pair<QString, std::pair<int, int>>> runs = *known;
        if (m_noEditHints) {
            for (const auto &[tip, span] : std::as_const(runs)) {
                if (namesEditing(tip))
                    problem(u"%1: its tooltip \"%2\" asks to edit, which the member may not"_s.arg(label, tip));
            }
        }
        QSet<QString> named;
        for (const auto &[tip, span] : std::as_const(runs)) {
            if (tip.isEmpty() || span.second - span.first > widestIcon || named.contains(tip))
                continue;
            named.insert(tip);
            Control c;
            c.key = where + u" icon \""_s + tip + u'"';
            c.name = label + u" icon \""_s + tip + u'"';
            c.at = QPoint((span.first + span.second) / 2, middle);
            c.widget = viewport;
            c.shape = shapeOf(c.key);
            out.append(c);
        }

        Control choose;
        choose.key = where + u" click"_s;
        choose.name = label + u" click"_s;
        choose.at = QPoint(rect.left() + std::min(24, rect.width() / 2), middle);
        // Where the first icon sits, the row is clicked before it.
        for (const Control &c : std::as_const(out)) {
            if (c.widget == viewport && c.key.startsWith(where + u" icon"_s) && choose.at.x() > c.at.x() - 8)
                choose.at.setX(std::max(rect.left() + 2, c.at.x() - 30));
        }
        choose.widget = viewport;
        choose.shape = shapeOf(choose.key);
        // The row itself is no control (a header, a row its double click opens): what its click
        // opens is walked, and the screens and controls reached say whether rows open what they
        // should.
        choose.mayDoNothing = true;
        out.append(choose);

        Control menu;
        menu.key = where + u" right click"_s;
        menu.name = label + u" right click"_s;
        menu.at = choose.at;
        menu.button = Qt::RightButton;
        menu.mayDoNothing = true; // a row may offer no menu
        menu.widget = viewport;
        menu.shape = shapeOf(menu.key);
        out.append(menu);
        for (const QStringList &entry : m_menuEntries.value(menu.key).mid(0, entriesWorked)) {
            Control e = menu;
            e.key = menu.key + u" entry "_s + entry.join(u" > "_s);
            e.name = label + u" menu entry \""_s + entry.join(u" > "_s) + u'"';
            e.entry = entry;
            e.menuOf = menu.key;
            e.mayDoNothing = false;
            e.shape = shapeOf(e.key);
            out.append(e);
        }
    }
}

void ControlWalker::click(const Control &control)
{
    if (!control.widget)
        return;
    press(control.widget, control.at, control.button);
}

ControlWalker::Look ControlWalker::look(QWidget *window) const
{
    Look look;
    look.state = m_state ? m_state() : QByteArray();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && !qobject_cast<QMenu *>(top) && !isTip(top) && !isDropDownList(top))
            look.windows.append(top);
    }
    if (!window || !window->isVisible())
        return look;
    QByteArray &choices = look.choices;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            choices += button->isChecked() ? '1' : '0';
            choices += button->text().toUtf8();
        } else if (const auto *stack = qobject_cast<const QStackedWidget *>(widget)) {
            choices += 's' + QByteArray::number(stack->currentIndex());
        } else if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
            choices += 'c' + QByteArray::number(combo->currentIndex());
        } else if (const auto *view = qobject_cast<const QAbstractItemView *>(widget); view && view->model()) {
            choices += 'v' + QByteArray::number(view->model()->rowCount(view->rootIndex()));
        }
    }
    for (const QAction *action : window->findChildren<QAction *>())
        choices += action->isChecked() ? 'a' : 'b';
    // Where typing goes: an entry that brings a field up for typing moves the focus there.
    choices += "focus " + QByteArray::number(quintptr(QApplication::focusWidget()));
    look.picture = window->grab().toImage();
    return look;
}

bool ControlWalker::differs(const Look &before, const Look &after) const
{
    return before.state != after.state || before.windows != after.windows || before.choices != after.choices
        || before.picture != after.picture;
}

ControlWalker::Outcome ControlWalker::work(const Control &control, QWidget *window, int depth, bool again)
{
    closePopups();
    // What the popups' closing ran may have taken the control away.
    if (!control.widget || !control.widget->isVisible() || !control.widget->isEnabled())
        return Outcome::gone;
    // Scrolled into view as a user scrolls to it; a control that cannot be brought into view is
    // not there to click.
    for (QWidget *w = control.widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w);
            area && area->widget() && area->widget()->isAncestorOf(control.widget))
            area->ensureWidgetVisible(control.widget, 8, 8);
    }
    QCoreApplication::processEvents();
    if (!control.widget || !control.widget->visibleRegion().contains(control.at))
        return Outcome::gone;
    // What the mouse meets there: the control, or something drawn over it that takes the click.
    QWidget *top = control.widget->window();
    QWidget *under = top->childAt(top->mapFromGlobal(control.widget->mapToGlobal(control.at)));
    if (under && under != control.widget && !control.widget->isAncestorOf(under)) {
        m_path.append(control.name);
        problem(u"covered where it is drawn: the click goes to "_s + describe(under));
        m_path.removeLast();
        return Outcome::did;
    }
    const QPointer<QWidget> guard(window);
    m_path.append(control.name);
    m_trace.append(where() + (again ? u" (once more)"_s : QString()));
    if (!again)
        ++m_worked;
    // The control takes the focus as the click gives it, so that the click changes nothing but
    // what the control does.
    QWidget *focusTaker = control.widget->focusProxy() ? control.widget->focusProxy() : control.widget.data();
    if (focusTaker->focusPolicy() & Qt::ClickFocus)
        focusTaker->setFocus(Qt::MouseFocusReason);
    moveTo(control.widget, control.at);
    if (!control.widget || !guard) {
        m_path.removeLast();
        return Outcome::gone;
    }
    const Look before = look(window);

    Happened happened;
    m_happened.append(&happened);
    const QStringList outerEntry = std::exchange(m_pendingEntry, control.entry);
    const QString outerKey = std::exchange(m_menuKey, control.menuOf.isEmpty() ? control.key : control.menuOf);
    m_reopen = false;
    ++m_clicking;
    click(control);
    --m_clicking;
    settle(depth);
    // The window it opened closed before all of its controls were worked: open it again.
    for (int round = 0; round < reopenings && m_reopen && guard && control.widget && m_budget > 0; ++round) {
        m_reopen = false;
        m_pendingEntry = control.entry;
        m_trace.append(where() + u" (again)"_s);
        ++m_clicking;
        click(control);
        --m_clicking;
        settle(depth);
    }
    m_reopen = false;
    m_pendingEntry = outerEntry;
    m_menuKey = outerKey;
    closePopups();
    m_happened.removeLast();

    const Look after = look(guard);
    const bool showedItsMenu = control.entry.isEmpty() && happened.menus > 0;
    const bool did = showedItsMenu || happened.windows > 0 || happened.alerts > 0 || happened.files > 0
        || happened.popups > 0 || happened.deleted || differs(before, after);
    if (happened.deleted && m_restore) {
        m_restore();
        settle(depth);
    }
    m_path.removeLast();
    return did || control.mayDoNothing || happened.missing ? Outcome::did : Outcome::nothing;
}

void ControlWalker::settle(int depth)
{
    for (int round = 0; round < 60; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget *next = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !m_known.contains(window) && !m_busy.contains(window)) {
                next = window;
                break;
            }
        }
        if (!next)
            return;
        handleWindow(next, depth);
    }
}

void ControlWalker::handleWindow(QWidget *window, int depth)
{
    const QPointer<QWidget> guard(window);
    m_busy.append(guard);
    Happened *happened = m_happened.isEmpty() ? nullptr : m_happened.last();
    Happened ignored;
    if (!happened)
        happened = &ignored;
    if (auto *menu = qobject_cast<QMenu *>(window)) {
        ++happened->menus;
        handleMenu(menu);
    } else if (auto *box = qobject_cast<QMessageBox *>(window)) {
        ++happened->alerts;
        answer(box, depth);
    } else if (auto *files = qobject_cast<QFileDialog *>(window)) {
        ++happened->files;
        files->reject();
    } else if (isTip(window)) {
        m_known.insert(window);
    } else if (isDropDownList(window)) {
        ++happened->popups;
        window->hide();
    } else {
        ++happened->windows;
        const QString kind = kindOf(window);
        m_screens.insert(kind);
        m_path.append(u"window "_s + kind);
        bool closedByEscape = false;
        if (m_checkEscape && !m_escapeTried.contains(kind)) {
            // The first time a kind of window opens, Escape is pressed where the focus is: it
            // closes the window, which the control then opens again for its walk.
            m_escapeTried.insert(kind);
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused && guard->isAncestorOf(focused) ? focused : guard.data(), Qt::Key_Escape);
            // A button that Escape is the shortcut of clicks as it shows its press: a moment later.
            const bool closedAtOnce = QTest::qWaitFor([&guard] { return !guard || !guard->isVisible(); }, 500);
            settle(depth);
            closedByEscape = closedAtOnce || !guard || !guard->isVisible();
            if (closedByEscape)
                m_reopen = true;
            else
                problem(u"Escape does not close it"_s);
        }
        if (depth < deepest && !closedByEscape)
            walkWindow(window, kind, depth + 1);
        if (guard && guard->isVisible()) {
            if (auto *dialog = qobject_cast<QDialog *>(guard.data()))
                dialog->reject();
            else
                guard->close();
        }
        settle(depth);
        if (guard && guard->isVisible()) {
            problem(u"the window stays open when closed"_s);
            guard->hide();
        }
        m_path.removeLast();
    }
    m_busy.removeAll(guard);
    m_busy.removeAll(QPointer<QWidget>());
    if (guard && guard->isVisible())
        m_known.insert(guard);
}

void ControlWalker::handleMenu(QMenu *menu)
{
    const QPointer<QMenu> guard(menu);
    Happened *happened = m_happened.isEmpty() ? nullptr : m_happened.last();
    // A submenu of the menu being picked from shows the rest of the path.
    if (!m_menuKey.isEmpty() && !(menu->parentWidget() && menu->parentWidget()->inherits("QMenu"))) {
        QList<QStringList> &known = m_menuEntries[m_menuKey];
        for (const QStringList &path : pathsOf(menu, m_skipped)) {
            if (!known.contains(path))
                known.append(path);
        }
    }
    if (m_pendingEntry.isEmpty()) {
        menu->close();
        return;
    }
    const QString wanted = m_pendingEntry.takeFirst();
    QAction *entry = nullptr;
    for (QAction *action : entriesOf(menu)) {
        if (!entry && action->text().remove(u'&') == wanted)
            entry = action;
    }
    if (!entry) {
        if (happened)
            happened->missing = true;
        m_pendingEntry.clear();
        menu->close();
        return;
    }
    QWindow *handle = menu->windowHandle();
    const QPoint at = menu->actionGeometry(entry).center();
    if (!handle) {
        menu->close();
        return;
    }
    // The entry (and its menu) may be gone once it ran.
    const bool submenu = entry->menu() != nullptr;
    QTest::mouseMove(handle, at);
    QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    // A submenu opens as another popup, dealt with as it shows: the path goes on there.
    if (submenu && !m_pendingEntry.isEmpty())
        return;
    if (guard && guard->isVisible())
        guard->close();
}

void ControlWalker::answer(QMessageBox *box, int depth)
{
    QAbstractButton *chosen = nullptr;
    for (const QMessageBox::ButtonRole role :
        {QMessageBox::DestructiveRole, QMessageBox::AcceptRole, QMessageBox::YesRole, QMessageBox::ApplyRole}) {
        for (QAbstractButton *button : box->buttons()) {
            if (!chosen && box->buttonRole(button) == role && button->isVisible())
                chosen = button;
        }
    }
    if (!chosen && !box->buttons().isEmpty())
        chosen = box->buttons().first();
    const bool deletion = chosen && box->buttonRole(chosen) == QMessageBox::DestructiveRole;
    m_path.append(u"alert \""_s + box->text() + u"\" answered \""_s + (chosen ? wordsOf(chosen) : QString()) + u'"');
    m_trace.append(where());
    // Return presses the focused button that takes it, else the default one: never the one that
    // deletes, discards or resets.
    QPushButton *onReturn = nullptr;
    for (QAbstractButton *button : box->buttons()) {
        auto *push = qobject_cast<QPushButton *>(button);
        if (push && push->isVisible() && push->isDefault() && !onReturn)
            onReturn = push;
    }
    if (auto *focused = qobject_cast<QPushButton *>(box->focusWidget()); focused && focused->autoDefault())
        onReturn = focused;
    if (onReturn && box->buttonRole(onReturn) == QMessageBox::DestructiveRole)
        problem(u"Return presses \"%1\": a destructive button is never the default"_s.arg(wordsOf(onReturn)));
    const QByteArray before = m_state ? m_state() : QByteArray();
    const QPointer<QMessageBox> guard(box);
    if (chosen) {
        QCoreApplication::processEvents();
        press(chosen, chosen->rect().center(), Qt::LeftButton);
    }
    if (guard && guard->isVisible())
        guard->close();
    settle(depth);
    if (deletion) {
        if (m_state && m_state() == before)
            problem(u"the deletion was confirmed and nothing was deleted"_s);
        else if (!m_happened.isEmpty())
            m_happened.last()->deleted = true;
    }
    m_path.removeLast();
}

void ControlWalker::closePopups()
{
    for (int i = 0; i < 10; ++i) {
        // A popup being walked (a popover's list) stays for its controls.
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup || m_busy.contains(popup))
            break;
        popup->close();
        QCoreApplication::processEvents();
    }
    QToolTip::hideText();
}

void ControlWalker::inspect(QWidget *window, const QString &kind)
{
    if (qobject_cast<QFileDialog *>(window) || qobject_cast<QMessageBox *>(window))
        return;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    const auto report = [this](const QWidget *widget, const QString &text) {
        m_path.append(describe(widget));
        problem(text);
        m_path.removeLast();
    };
    // The words a desktop user reads: "Click", never "Tap".
    static const QRegularExpression tap(u"\\b[Tt]ap(ping)?\\b"_s);
    // "Click “Add Record” to …", "Click Add Note to …": the button a hint names.
    static const QRegularExpression named(u"[Cc]lick\\s+(?:[“\"'‘]([^”\"'’]+)[”\"'’]|([A-Z][\\w ]*?)\\s+to\\b)"_s);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisible() || widget->window() != window->window())
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            const QString key = kind + u" label "_s + placeOf(label, window) + u' ' + label->text();
            if (m_inspected.contains(key))
                continue;
            m_inspected.insert(key);
            if (tap.match(label->text()).hasMatch())
                report(label, u"says \"%1\": a desktop user clicks"_s.arg(label->text()));
            if (m_noEditHints && namesEditing(label->text()))
                report(label, u"says \"%1\" to a member who may not edit"_s.arg(label->text()));
            const QRegularExpressionMatch hint = named.match(label->text());
            if (hint.hasMatch()) {
                const QString button = hint.captured(1).isEmpty() ? hint.captured(2) : hint.captured(1);
                bool there = false;
                for (const QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
                    there = there
                        || (b->isVisible() && b->isEnabled() && wordsOf(b).compare(button, Qt::CaseInsensitive) == 0);
                }
                if (!there)
                    report(label, u"points to \"%1\", which is not offered here"_s.arg(button));
            }
            continue;
        }
        auto *button = qobject_cast<QAbstractButton *>(widget);
        if (!button || insideQtWidget(button, window))
            continue;
        const QString key = kind + u' ' + placeOf(button, window) + u' ' + wordsOf(button) + u' '
            + QString::number(button->isEnabled());
        if (m_inspected.contains(key))
            continue;
        m_inspected.insert(key);
        const bool box = qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
        if (!box && !button->testAttribute(Qt::WA_TransparentForMouseEvents) && wordsOf(button).isEmpty()
            && button->toolTip().isEmpty() && button->accessibleName().isEmpty())
            report(button, u"an icon-only button without a tooltip"_s);
        if (auto *pill = qobject_cast<ui::PillButton *>(button); pill && !pill->text().isEmpty()) {
            const QString whole = wordsOf(pill);
            if (pill->width() + 1 < pill->sizeHint().width() && !pill->toolTip().contains(whole)) {
                report(pill,
                    u"its text is cut (%1 of %2 pixels) and no tooltip gives it whole"_s.arg(pill->width())
                        .arg(pill->sizeHint().width()));
            }
        }
        if (m_checkDisabled && !button->isEnabled()) {
            const QColor ground = ui::Style::backdrop(button);
            const double strongest = strongestContrast(button->grab().toImage(), ground);
            if (strongest >= ui::disabledContrastBelow) {
                report(button,
                    u"disabled, but it does not look it: contrast %1:1 with what it sits on (under %2:1 reads as off)"_s
                        .arg(strongest, 0, 'f', 1)
                        .arg(ui::disabledContrastBelow, 0, 'f', 1));
            }
        }
    }
}

void ControlWalker::watch()
{
    const quint64 generation = m_generation;
    QTimer::singleShot(5, this, [this, generation] {
        if (!m_active || generation != m_generation)
            return;
        // The next look first: what follows may wait in an event loop of its own.
        watch();
        if (m_clicking == 0)
            return;
        // A click that waits in an event loop of its own (a menu, an alert run to its end).
        QWidget *waiting = QApplication::activePopupWidget();
        if (!waiting)
            waiting = QApplication::activeModalWidget();
        if (waiting && waiting->isVisible() && !m_known.contains(waiting) && !m_busy.contains(waiting))
            handleWindow(waiting, m_depth);
    });
}
