#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QMenu;
class QMessageBox;
class QWidget;

// Clicks every control a screen shows, as a user does it: the mouse moved onto it (so what shows
// on hover shows), then pressed and released there, through the window system, so that a window
// a sheet blocks takes nothing. Buttons, chips, drop-downs, tabs, widgets that show the pointing
// hand, the rows of lists, the icons a row shows (found by the tooltips the list gives along the
// row) and the entries of every menu a control or a row's right click opens. What opens is walked
// the same way, a few levels deep, and closed again; alerts are answered with their destructive or
// accepting button; file panels are cancelled.
//
// Each control must do something a user sees: a window opened or closed (a sheet, an alert, a
// menu, a file panel, a drop-down's list), a record changed, the state the test watches changed
// (the tab, the clipboard, a link handed to the desktop), a choice it shows changed, or the pixels
// of its window. One that does nothing, also when clicked again after the others had their turn
// (the tab already shown, the row already chosen), is a finding, named by its screen and the path
// to it; so is a confirmed deletion that deleted nothing and a control drawn under another.
// Besides, a visible icon-only button has a tooltip, a button whose text does not fit carries it
// whole as its tooltip, a disabled button looks disabled, no text says "Tap", a hint that says
// "Click X" finds X offered, Return never presses an alert's destructive button, and (when asked)
// Escape closes every kind of window.
class ControlWalker : public QObject {
    Q_OBJECT
public:
    // `state`: what the records and the window's place look like, as anything that changes when
    // a control changes them. `home`: brings the walked screen back after a control took the
    // window elsewhere, and gives it (a screen built again is walked on where the other stopped).
    explicit ControlWalker(
        std::function<QByteArray()> state, std::function<QWidget *()> home = {}, QObject *parent = nullptr);
    ~ControlWalker() override;

    // Controls whose text (or object name) is listed are left alone (signing out, say).
    void skipControls(const QStringList &textsOrNames) { m_skipped = textsOrNames; }
    // Called after a confirmed deletion took a record away, so that the records the walk goes on
    // with are all there again.
    void onDeleted(std::function<void()> restore) { m_restore = std::move(restore); }
    // Whether disabled buttons are checked for looking disabled (on the dark appearance, where a
    // faded fill is easily taken for a live one).
    void checkDisabledLook(bool check) { m_checkDisabled = check; }
    // At most this many controls per walk.
    void setBudget(int controls) { m_budgetPerWalk = controls; }
    // Whether each kind of window is first closed with Escape (and opened again for its walk).
    void checkEscapeCloses(bool check) { m_checkEscape = check; }
    // For a member who may not edit: no hint or row tooltip says a click edits.
    void forbidEditHints(bool forbid) { m_noEditHints = forbid; }

    // Walks `root` (a tab's screen, a bar, a page) as the screen named `screen`.
    void walk(QWidget *root, const QString &screen);
    // Looks at what `root` shows without clicking anything: its words, tooltips and disabled
    // controls, as a walk looks at each window it reaches.
    void inspectScreen(QWidget *root, const QString &screen);

    // What was found, one line each: the screen, the path to the control and what is wrong.
    const QStringList &problems() const { return m_problems; }
    // The kinds of window and screen walked, and how many controls were clicked.
    const QSet<QString> &screens() const { return m_screens; }
    int controlsWorked() const { return m_worked; }
    // Every click, in order (for reading a failure).
    const QStringList &trace() const { return m_trace; }

    // The strongest contrast between a pixel of `picture` and `ground`.
    static double strongestContrast(const QImage &picture, const QColor &ground);

private:
    struct Control {
        QString key; // the same control when the window is built again the same way
        QString shape; // the key without places among siblings: the same control in every row
        QString name; // what a reader recognises
        QPointer<QWidget> widget; // what takes the events
        QPoint at; // where, in the widget
        Qt::MouseButton button = Qt::LeftButton;
        bool closes = false; // Cancel, Close, Done: worked last
        bool mayDoNothing = false; // a right click that offers no menu, the choice already made
        QStringList entry; // a menu entry to pick once the click shows its menu (and submenus)
        QString menuOf; // the key of the control whose menu holds the entry
    };
    // What a click can be seen to change.
    struct Look {
        QByteArray state;
        QByteArray choices; // checked buttons and entries, texts of buttons, pages shown
        QImage picture;
        QList<QPointer<QWidget>> windows;
    };
    // What happened while a control was worked.
    struct Happened {
        int windows = 0; // sheets, dialogs, popovers opened
        int menus = 0;
        int alerts = 0;
        int files = 0;
        int popups = 0; // a drop-down's list
        bool deleted = false; // a confirmed deletion changed the records
        bool missing = false; // the menu entry to pick was not there this time
    };

    void walkWindow(QWidget *window, const QString &kind, int depth);
    // The controls `window` shows now, in order (the entries of the menus they showed after them).
    QList<Control> controlsOf(QWidget *window);
    void addRowControls(QList<Control> &out, QAbstractItemView *view, const QString &place);
    enum class Outcome { did, nothing, gone };
    // Clicks the control and says whether it did something; `again`: a second try of one that
    // did nothing (not counted twice).
    Outcome work(const Control &control, QWidget *window, int depth, bool again);
    void report(const Control &control, const QString &text);
    void click(const Control &control);
    Look look(QWidget *window) const;
    bool differs(const Look &before, const Look &after) const;
    void settle(int depth);
    void handleWindow(QWidget *window, int depth);
    void handleMenu(QMenu *menu);
    void answer(QMessageBox *box, int depth);
    void closePopups();
    void inspect(QWidget *window, const QString &kind);
    void watch();
    QString kindOf(QWidget *window);
    bool skipped(const QWidget *widget) const;
    void problem(const QString &text);
    QString where() const;

    std::function<QByteArray()> m_state;
    std::function<QWidget *()> m_home;
    std::function<void()> m_restore;
    QStringList m_skipped;
    bool m_checkDisabled = false;
    bool m_checkEscape = false;
    bool m_noEditHints = false;
    QSet<QString> m_escapeTried; // the kinds of window Escape was pressed in
    int m_budgetPerWalk = 600;
    int m_budget = 0;

    QString m_screen;
    QStringList m_path;
    QStringList m_problems;
    QStringList m_trace;
    QSet<QString> m_screens;
    int m_worked = 0;

    // The controls worked in each kind of window, and how often each shape was.
    QHash<QString, QSet<QString>> m_done;
    QHash<QString, QHash<QString, int>> m_shapes;
    // The entries of the menus controls showed, by the control's key.
    QHash<QString, QList<QStringList>> m_menuEntries;
    // What was looked at already: widgets, by window kind and place.
    QSet<QString> m_inspected;
    // The tooltips read along each row of a list, by the list, the row and where it stood.
    QHash<QString, QList<std::pair<QString, std::pair<int, int>>>> m_rowTips;
    QHash<QString, int> m_titles;

    QSet<QWidget *> m_known; // windows open before the walk, or left be
    QList<QPointer<QWidget>> m_busy; // windows being dealt with
    QList<Happened *> m_happened; // of the controls being worked, innermost last
    QStringList m_pendingEntry; // the menu entry the control being worked picks
    QString m_menuKey; // the key of the control whose menu may show
    bool m_reopen = false; // the window a control opened closed with controls left
    int m_depth = 0;
    int m_clicking = 0;
    bool m_active = false;
    quint64 m_generation = 0;
};
