#include "ScreenWalker.h"

#include "WidgetPlaces.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

using walks::className;
using walks::placeOf;

// Deep enough for a sheet opened from a sheet opened from a screen (a document form from a
// detail from a list), and for the alerts those raise.
constexpr int deepest = 3;
// Controls one walk may work at most: a screen that keeps making new controls still ends.
constexpr int controlsPerWalk = 5000;
// Rows of each list that are clicked along, and the step between two clicks on a row; the rows
// after them are each chosen with one click (a list of a screen's sections, say), up to a cap.
constexpr int rowsPerList = 2;
constexpr int rowsChosen = 12;
constexpr int clickStep = 10;
// Controls worked of each shape (the same control in another row of a list, say).
constexpr int repeatsWorked = 3;

// A control's name without its places among siblings: the same for the same control in every row.
QString shapeOf(const QString &key)
{
    static const QRegularExpression index(u"\\[\\d+\\]"_s);
    return QString(key).remove(index);
}

QString describe(const QWidget *widget)
{
    QString text;
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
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
    return closing.contains(button->text().remove(u'&').trimmed());
}

// A widget that only shows something: clicking it or asking it for a menu does nothing.
bool isInert(const QWidget *widget)
{
    return qobject_cast<const QLabel *>(widget) || qobject_cast<const QAbstractSlider *>(widget)
        || qobject_cast<const QSplitterHandle *>(widget) || widget->inherits("ui::Label")
        || widget->inherits("ui::SymbolLabel") || widget->inherits("ui::Divider") || widget->inherits("ui::Spinner")
        || widget->inherits("ui::Badge");
}

void clickAt(QWidget *widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

void askForMenuAt(QWidget *widget, QPoint at)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

QList<QAction *> entriesOf(const QMenu *menu)
{
    QList<QAction *> entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
            continue;
        if (action->menu())
            entries += entriesOf(action->menu());
        else
            entries.append(action);
    }
    return entries;
}

} // namespace

ScreenWalker::ScreenWalker(std::function<void()> home, QObject *parent) : QObject(parent), m_home(std::move(home))
{
}

ScreenWalker::~ScreenWalker()
{
    ++m_watchGeneration;
}

void ScreenWalker::begin()
{
    m_active = true;
    m_budget = controlsPerWalk;
    m_known.clear();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            m_known.insert(window);
    }
    watch();
}

void ScreenWalker::end()
{
    settle(0);
    m_active = false;
    ++m_watchGeneration;
}

void ScreenWalker::walk(QWidget *root)
{
    begin();
    walkWindow(root, u"screen "_s + className(root), 0);
    end();
}

void ScreenWalker::trigger(QAction *action, const QString &name, QWidget *window)
{
    begin();
    QPointer<QAction> guard(action);
    // A command disabled for this member is fired all the same, as a path that does not look at
    // the menu would: what it leads to must refuse on its own.
    const auto fire = [guard] {
        if (guard->isEnabled())
            guard->trigger();
        else
            emit guard->triggered(guard->isChecked());
    };
    const Target command {name, u"command \""_s + name + u'"', fire, [guard] { return !guard.isNull(); },
        QPointer<QObject>(guard.data())};
    run(command, QPointer<QWidget>(window), 0);
    end();
}

void ScreenWalker::walkSteps(const std::function<void()> &steps)
{
    begin();
    steps();
    end();
}

QString ScreenWalker::chainOf(const QWidget *widget)
{
    QStringList chain;
    for (const QWidget *w = widget; w; w = w->parentWidget())
        chain.prepend(className(w) + (w->objectName().isEmpty() ? QString() : u'#' + w->objectName()));
    return chain.join(u'/');
}

void ScreenWalker::act(const QString &label, const std::function<void()> &action)
{
    m_path.append(label);
    m_worked.append(path());
    ++m_performing;
    action();
    --m_performing;
    settle(m_depth);
    m_path.removeLast();
}

bool ScreenWalker::isBusy(const QWidget *window) const
{
    for (const QPointer<QWidget> &busy : m_busy) {
        if (busy == window)
            return true;
    }
    return false;
}

bool ScreenWalker::skipped(const QWidget *widget) const
{
    if (m_skipped.contains(widget->objectName()))
        return true;
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    return button && m_skipped.contains(button->text().remove(u'&').trimmed());
}

QList<ScreenWalker::Target> ScreenWalker::targetsOf(QWidget *root, bool closing) const
{
    // Worked in this order: what acts (buttons, rows, anything clicked), then what is typed, then
    // what chooses (switches, entries of combo boxes and button menus, tabs), which often filters
    // what the others show, then the buttons once more; the controls that may close the window
    // are asked for separately.
    enum Rank { acts, types, chooses, actsAgain };
    QList<std::pair<Rank, Target>> ranked;
    QList<Target> closers;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : widgets) {
        if (!widget->isVisible() || !widget->isEnabled() || skipped(widget))
            continue;
        if (widget != root && widget->isWindow())
            continue; // walked when it shows
        const QString place = placeOf(widget, root);
        const QPointer<QWidget> guard(widget);
        const auto usable = [guard] { return guard && guard->isVisible() && guard->isEnabled(); };
        const auto add = [&](Rank rank, const QString &key, const QString &label, std::function<void()> perform) {
            ranked.append({rank, Target {key, label, std::move(perform), usable, QPointer<QObject>(guard.data())}});
        };

        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            const auto *push = qobject_cast<QPushButton *>(button);
            const auto *tool = qobject_cast<QToolButton *>(button);
            const bool hasMenu = (push && push->menu()) || (tool && tool->menu());
            Target target {u"button "_s + place + u' ' + describe(button), describe(button),
                [guard] { static_cast<QAbstractButton *>(guard.data())->click(); }, usable,
                QPointer<QObject>(guard.data())};
            if (closesItsWindow(button)) {
                closers.append(target);
            } else if (hasMenu || button->isCheckable()) {
                ranked.append({chooses, target});
            } else {
                ranked.append({acts, target});
                // Pressed again once the choices are made: a Save after the form was filled in.
                target.key += u" again"_s;
                ranked.append({actsAgain, target});
            }
            continue;
        }
        if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < std::min(combo->count(), 6); ++i) {
                // Named by the entry's text too: the same place in another picker offers other entries.
                add(chooses, u"combo "_s + place + u' ' + QString::number(i) + u" \""_s + combo->itemText(i) + u'"',
                    describe(combo) + u" entry \""_s + combo->itemText(i) + u'"', [guard, i] {
                        auto *box = static_cast<QComboBox *>(guard.data());
                        if (i >= box->count())
                            return;
                        box->setCurrentIndex(i);
                        emit box->activated(i);
                        emit box->textActivated(box->itemText(i));
                    });
            }
            continue;
        }
        if (auto *field = qobject_cast<QLineEdit *>(widget)) {
            // Typed, sent with Return, then put back: a search typed into leaves no filter behind.
            if (!field->isReadOnly()) {
                add(types, u"field "_s + place, describe(field), [guard] {
                    auto *edit = static_cast<QLineEdit *>(guard.data());
                    const QString before = edit->text();
                    edit->setFocus();
                    QTest::keyClicks(edit, u"7"_s);
                    if (guard)
                        QTest::keyClick(edit, Qt::Key_Return);
                    if (guard && guard->isVisible())
                        edit->setText(before);
                });
            }
            continue;
        }
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget)) {
            if (!spin->isReadOnly()) {
                add(types, u"spin "_s + place, describe(spin), [guard] {
                    guard->setFocus();
                    QTest::keyClick(guard, Qt::Key_Up);
                    if (guard)
                        QTest::keyClick(guard, Qt::Key_Return);
                });
            }
            continue;
        }
        if (qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QTextEdit *>(widget)) {
            const bool readOnly = qobject_cast<QPlainTextEdit *>(widget)
                ? static_cast<QPlainTextEdit *>(widget)->isReadOnly()
                : static_cast<QTextEdit *>(widget)->isReadOnly();
            if (!readOnly) {
                add(types, u"text "_s + place, describe(widget), [guard] {
                    guard->setFocus();
                    QTest::keyClicks(guard, u"7"_s);
                    if (guard)
                        guard->clearFocus();
                });
            }
            continue;
        }
        if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(chooses, u"tab "_s + place + u' ' + QString::number(i) + u" \""_s + tabs->tabText(i) + u'"',
                    describe(tabs) + u" tab \""_s + tabs->tabText(i) + u'"',
                    [guard, i] { static_cast<QTabBar *>(guard.data())->setCurrentIndex(i); });
            }
            continue;
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            QAbstractItemModel *model = view->model();
            const int rows = model ? std::min(model->rowCount(), rowsPerList) : 0;
            const QPointer<QAbstractItemView> list(view);
            for (int row = rows; model && row < std::min(model->rowCount(), rowsChosen); ++row) {
                const QRect rect = view->visualRect(model->index(row, 0)) & view->viewport()->rect();
                if (rect.isEmpty())
                    continue;
                const QPoint at(rect.left() + std::min(24, rect.width() / 2), rect.center().y());
                add(chooses, u"list "_s + place + u" row "_s + QString::number(row) + u" chosen"_s,
                    describe(view) + u" row "_s + QString::number(row) + u" click"_s,
                    [list, at] { clickAt(list->viewport(), at); });
            }
            for (int row = 0; row < rows; ++row) {
                QRect rect;
                for (int column = 0; column < model->columnCount(); ++column)
                    rect |= view->visualRect(model->index(row, column));
                rect &= view->viewport()->rect();
                if (rect.isEmpty())
                    continue;
                const QString where = u"list "_s + place + u" row "_s + QString::number(row);
                const QString label = describe(view) + u" row "_s + QString::number(row);
                const int middle = rect.center().y();
                for (int x = rect.left() + 3; x < rect.right(); x += clickStep) {
                    add(acts, where + u" x "_s + QString::number(x - rect.left()),
                        label + u" click at "_s + QString::number(x - rect.left()),
                        [list, x, middle] { clickAt(list->viewport(), QPoint(x, middle)); });
                }
                add(acts, where + u" double"_s, label + u" double-click"_s, [list, rect] {
                    QTest::mouseDClick(
                        list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 24, rect.center().y()));
                });
                add(acts, where + u" menu"_s, label + u" context menu"_s,
                    [list, rect] { askForMenuAt(list->viewport(), rect.center()); });
                for (const auto key : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Return}) {
                    add(acts, where + u" key "_s + QString::number(int(key)),
                        label + u" key "_s + QKeySequence(key).toString(), [list, row, key] {
                            if (!list->model() || row >= list->model()->rowCount())
                                return;
                            list->setCurrentIndex(list->model()->index(row, 0));
                            QTest::keyClick(list, key);
                        });
                }
            }
            continue;
        }
        // A scroll area and its viewport only hold what is in them; a list's rows were taken above.
        if (isInert(widget) || qobject_cast<QAbstractScrollArea *>(widget)
            || widget->objectName().startsWith(u"qt_scrollarea"_s))
            continue;
        // Anything else may paint its own controls: click it (across its face when it draws
        // everything itself, like a month grid) and ask it for its menu.
        const bool leaf = widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty();
        QList<QPoint> points {widget->rect().center()};
        if (leaf && widget->width() >= 120 && widget->height() >= 60) {
            points.clear();
            for (int i = 1; i <= 4; ++i) {
                for (int j = 1; j <= 4; ++j)
                    points.append(QPoint(widget->width() * i / 5, widget->height() * j / 5));
            }
        }
        for (const QPoint &point : points) {
            add(acts, u"click "_s + place + u' ' + QString::number(point.x()) + u',' + QString::number(point.y()),
                describe(widget) + u" click"_s, [guard, point] { clickAt(guard, point); });
        }
        add(acts, u"menu "_s + place, describe(widget) + u" context menu"_s,
            [guard] { askForMenuAt(guard, guard->rect().center()); });
    }
    for (QShortcut *shortcut : root->findChildren<QShortcut *>()) {
        if (!shortcut->isEnabled())
            continue;
        const QPointer<QShortcut> guard(shortcut);
        const QString name = u"shortcut "_s + shortcut->key().toString();
        ranked.append({acts,
            Target {name, name, [guard] { emit guard->activated(); }, [guard] { return guard && guard->isEnabled(); },
                QPointer<QObject>(guard.data())}});
    }
    if (closing)
        return closers;
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Target> targets;
    for (const auto &[rank, target] : std::as_const(ranked))
        targets.append(target);
    return targets;
}

void ScreenWalker::walkWindow(QWidget *root, const QString &kind, int depth)
{
    const QPointer<QWidget> guard(root);
    const int outerDepth = m_depth;
    m_depth = depth;
    QSet<QString> &done = m_done[kind];
    QHash<QString, int> &shapes = m_shapes[kind];
    const auto workNext = [&](bool closing) {
        bool worked = false;
        const QList<Target> targets = targetsOf(guard, closing);
        QSet<const QWidget *> shown;
        for (const QWidget *widget : guard->findChildren<QWidget *>()) {
            if (widget->isVisible())
                shown.insert(widget);
        }
        const auto showsNew = [&] {
            for (const QWidget *widget : guard->findChildren<QWidget *>()) {
                if (widget->isVisible() && !shown.contains(widget))
                    return true;
            }
            return false;
        };
        for (const Target &target : targets) {
            if (!guard || !guard->isVisible() || m_budget <= 0)
                break;
            if (done.contains(target.key))
                continue;
            if (target.owner.isNull() && worked)
                break; // the window was rebuilt: its controls are looked up again
            if (!target.ready())
                continue; // not there now (another page is up): perhaps in a later pass
            done.insert(target.key);
            // Rows repeat their controls: a few of each kind tell as much as all of them.
            if (shapes[shapeOf(target.key)]++ >= repeatsWorked)
                continue;
            worked = true;
            --m_budget;
            run(target, guard, depth);
            if (depth == 0 && m_home)
                m_home();
            if (closing)
                break; // what it left open is looked at again first
            // A control that showed others (a choice of page, section or kind of entry, a button
            // that brings up a tab) has them worked before the next one takes them away again.
            if (guard && guard->isVisible() && showsNew() && showedOthers(targets, guard, done))
                break;
        }
        return worked;
    };
    // Controls that may end the window (Cancel, Done) come last, each after the others had
    // their say again: a control enabled by another is worked before the window goes.
    bool finished = false;
    for (int pass = 0; pass < 400 && guard && guard->isVisible(); ++pass) {
        if (workNext(false))
            continue;
        if (!workNext(true)) {
            finished = true;
            break;
        }
    }
    // Closed by one of its own controls with others left: the control that opened it opens it again.
    if (!finished && (!guard || !guard->isVisible()) && !m_turns.isEmpty() && m_budget > 0)
        m_turns.last()->reopen = true;
    m_depth = outerDepth;
}

bool ScreenWalker::showedOthers(const QList<Target> &before, QWidget *root, const QSet<QString> &done) const
{
    QSet<QString> known;
    for (const Target &target : before)
        known.insert(target.key);
    for (const Target &target : targetsOf(root, false)) {
        if (!known.contains(target.key) && !done.contains(target.key))
            return true;
    }
    return false;
}

void ScreenWalker::run(const Target &target, const QPointer<QWidget> &root, int depth)
{
    Turn turn;
    m_turns.append(&turn);
    for (int round = 0; round < 40; ++round) {
        turn.menuShown = false;
        turn.reopen = false;
        if (target.ready && !target.ready())
            break;
        m_path.append(target.label);
        m_worked.append(path());
        ++m_performing;
        target.perform();
        --m_performing;
        settle(depth);
        if (m_afterStep)
            m_afterStep();
        m_path.removeLast();
        const bool moreEntries = turn.menuShown && ++turn.choice < turn.entries;
        if (!(moreEntries || turn.reopen) || !root || m_budget <= 0)
            break;
        --m_budget;
        if (depth == 0 && m_home)
            m_home();
    }
    m_turns.removeLast();
}

void ScreenWalker::settle(int depth)
{
    for (int round = 0; round < 40; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget *next = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !m_known.contains(window) && !isBusy(window)) {
                next = window;
                break;
            }
        }
        if (!next)
            return;
        handleWindow(next, depth);
    }
}

void ScreenWalker::handleWindow(QWidget *window, int depth)
{
    const QPointer<QWidget> guard(window);
    m_busy.append(guard);
    if (m_onWindow && !qobject_cast<QMenu *>(window) && !window->inherits("QTipLabel"))
        m_onWindow(window);
    if (auto *menu = qobject_cast<QMenu *>(window)) {
        handleMenu(menu, depth);
    } else if (auto *box = qobject_cast<QMessageBox *>(window)) {
        answer(box, depth);
    } else if (auto *files = qobject_cast<QFileDialog *>(window)) {
        files->reject();
    } else if (window->inherits("QTipLabel")) {
        m_known.insert(window);
    } else {
        // Windows are told apart by class, name and title (an add form from an edit form); a title
        // made of record text changes with every edit, so a class seen under two titles already
        // counts as one kind.
        const QString family = className(window) + u'#' + window->objectName();
        QString kind = family + u" \""_s + window->windowTitle() + u'"';
        if (!m_done.contains(kind) && ++m_titles[family] > 2)
            kind = family + u" (any title)"_s;
        m_path.append(u"window "_s + kind);
        if (depth < deepest)
            walkWindow(window, kind, depth + 1);
        m_path.removeLast();
        if (guard && guard->isVisible()) {
            if (auto *dialog = qobject_cast<QDialog *>(guard.data()))
                dialog->reject();
            else
                guard->close();
        }
        settle(depth);
    }
    m_busy.removeAll(guard);
    m_busy.removeAll(QPointer<QWidget>());
    if (guard && guard->isVisible())
        m_known.insert(guard); // it will not go: leave it be
}

void ScreenWalker::handleMenu(QMenu *menu, int depth)
{
    const QList<QAction *> entries = entriesOf(menu);
    Turn *turn = m_turns.isEmpty() ? nullptr : m_turns.last();
    if (!turn || turn->menuShown || turn->choice >= entries.size()) {
        if (turn && !turn->menuShown) {
            turn->menuShown = true;
            turn->entries = int(entries.size());
        }
        menu->hide();
        menu->close();
        return;
    }
    turn->menuShown = true;
    turn->entries = int(entries.size());
    const QPointer<QAction> entry = entries.at(turn->choice);
    const QPointer<QMenu> guard(menu);
    menu->hide();
    m_path.append(u"menu entry \""_s + entry->text() + u'"');
    m_worked.append(path());
    // The entry runs in a turn of its own: a menu it raises in turn is closed unexplored.
    Turn inner;
    inner.menuShown = true;
    m_turns.append(&inner);
    ++m_performing;
    if (entry)
        entry->trigger();
    --m_performing;
    if (guard)
        guard->close();
    settle(depth);
    if (m_afterStep)
        m_afterStep();
    m_turns.removeLast();
    m_path.removeLast();
}

void ScreenWalker::answer(QMessageBox *box, int depth)
{
    QAbstractButton *chosen = nullptr;
    for (const QMessageBox::ButtonRole role :
        {QMessageBox::DestructiveRole, QMessageBox::AcceptRole, QMessageBox::YesRole, QMessageBox::ApplyRole}) {
        for (QAbstractButton *button : box->buttons()) {
            if (!chosen && box->buttonRole(button) == role)
                chosen = button;
        }
    }
    if (!chosen && !box->buttons().isEmpty())
        chosen = box->buttons().first();
    const bool deletion = chosen && box->buttonRole(chosen) == QMessageBox::DestructiveRole;
    m_alerts.append(box->text() + u" | "_s + box->informativeText());
    m_path.append(u"alert \""_s + box->text() + u"\" answered \""_s + (chosen ? chosen->text() : QString()) + u'"');
    m_worked.append(path());
    const QByteArray before = deletion && m_state ? m_state() : QByteArray();
    ++m_performing;
    if (chosen)
        chosen->click();
    else
        box->close();
    --m_performing;
    settle(depth);
    if (deletion) {
        m_confirmedDeletions.append(path());
        if (m_state && m_state() == before)
            m_emptyDeletions.append(path());
    }
    m_path.removeLast();
}

void ScreenWalker::watch()
{
    const quint64 generation = m_watchGeneration;
    QTimer::singleShot(10, this, [this, generation] {
        if (!m_active || generation != m_watchGeneration)
            return;
        // The next look first: what follows may wait in a nested event loop of its own.
        watch();
        if (m_performing == 0)
            return;
        QWidget *modal = QApplication::activePopupWidget();
        if (!modal)
            modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && !m_known.contains(modal) && !isBusy(modal))
            handleWindow(modal, m_depth);
    });
}
