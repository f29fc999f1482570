#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QMessageBox;
class QWidget;

// Works a screen as a curious user would: presses every button, picks every entry of every menu
// and context menu, clicks along the first rows of every list, types into every field, fires every
// shortcut, and walks whatever that opens (sheets, popovers, alerts) the same way, a few levels
// deep. Confirmations are confirmed, file panels are cancelled, and what opened is closed again.
//
// It knows nothing of records: a test watches the store and the cloud while it walks, and reads
// path() to say which control did what. Each control is worked once, named by where it sits and
// what it says, so a screen that rebuilds itself is not walked twice; a sheet that one of its own
// controls closed is opened again until every control in it was worked.
class ScreenWalker : public QObject {
    Q_OBJECT
public:
    // `home`: brings the walked screen back after a control took the window elsewhere.
    explicit ScreenWalker(std::function<void()> home = {}, QObject *parent = nullptr);
    ~ScreenWalker() override;

    // What the records look like, as anything that changes when a record is removed: read before
    // and after a deletion is confirmed, to tell whether the deletion took place.
    void watchState(std::function<QByteArray()> state) { m_state = std::move(state); }
    // Called with every window that opens (a sheet, a popover, an alert), before it is worked.
    void onWindow(std::function<void(QWidget *window)> look) { m_onWindow = std::move(look); }
    // Called after every control was worked and what it opened was dealt with.
    void afterEachStep(std::function<void()> step) { m_afterStep = std::move(step); }
    // Controls whose text or object name is listed here are left alone (signing out, say).
    void skipControls(const QStringList &textsOrNames) { m_skipped = textsOrNames; }

    void walk(QWidget *root);
    // Triggers a command of `window`, enabled or not, and walks what it opens.
    void trigger(QAction *action, const QString &name, QWidget *window);

    // Runs `steps` as a walk of the test's own, made of act() calls: the windows open now are left
    // alone, and what the steps open is dealt with as in a walk.
    void walkSteps(const std::function<void()> &steps);

    // Runs `action` as a step of the walk's own, from a hook such as afterEachStep or walkSteps: the
    // windows and alerts it opens are dealt with as a control's would be.
    void act(const QString &label, const std::function<void()> &action);

    // A widget named by the classes and object names of it and its parents, outermost first
    // ("MainWindow/ContentView#contentView/QLineEdit"): where a finding was made.
    static QString chainOf(const QWidget *widget);

    // Where the walk is now: the controls that led here, outermost first.
    QString path() const { return m_path.join(QStringLiteral(" > ")); }
    // Every control worked, in order.
    const QStringList &worked() const { return m_worked; }
    // Every alert answered, with its text.
    const QStringList &alerts() const { return m_alerts; }
    // The alerts that asked to delete or discard something and were confirmed, with where they
    // were raised.
    const QStringList &confirmedDeletions() const { return m_confirmedDeletions; }
    // The confirmed deletions after which the watched state was as before: offered, confirmed,
    // and nothing happened.
    const QStringList &emptyDeletions() const { return m_emptyDeletions; }

private:
    struct Target {
        QString key;
        QString label;
        std::function<void()> perform;
        // Whether the control can be worked now (shown and enabled).
        std::function<bool()> ready;
        // The control; gone when its window was rebuilt.
        QPointer<QObject> owner;
    };
    // One control's turn: which menu entry it picks this time, and whether it must run again
    // (a menu with entries left, a sheet closed before all its controls were worked).
    struct Turn {
        int choice = 0;
        int entries = -1;
        bool menuShown = false;
        bool reopen = false;
    };

    void begin();
    void end();
    void walkWindow(QWidget *root, const QString &kind, int depth);
    // The controls of `root` that keep it open, or those that may close it (Cancel, Done).
    QList<Target> targetsOf(QWidget *root, bool closing) const;
    void run(const Target &target, const QPointer<QWidget> &root, int depth);
    // Whether `root` now offers a control not among `before` and not yet worked.
    bool showedOthers(const QList<Target> &before, QWidget *root, const QSet<QString> &done) const;
    void settle(int depth);
    void handleWindow(QWidget *window, int depth);
    void handleMenu(QMenu *menu, int depth);
    void answer(QMessageBox *box, int depth);
    void watch();
    bool isBusy(const QWidget *window) const;
    bool skipped(const QWidget *widget) const;

    std::function<void()> m_home;
    QStringList m_skipped;
    QStringList m_path;
    QStringList m_worked;
    QStringList m_alerts;
    QStringList m_confirmedDeletions;
    QStringList m_emptyDeletions;
    std::function<QByteArray()> m_state;
    std::function<void()> m_afterStep;
    std::function<void(QWidget *)> m_onWindow;
    QSet<QWidget *> m_known;
    QList<QPointer<QWidget>> m_busy;
    // The controls worked so far in each kind of window (class, name and title).
    QHash<QString, QSet<QString>> m_done;
    // How many titles each class of window was walked under.
    QHash<QString, int> m_titles;
    // How many controls of each shape were worked in each kind of window.
    QHash<QString, QHash<QString, int>> m_shapes;
    QList<Turn *> m_turns;
    int m_depth = 0;
    int m_performing = 0;
    int m_budget = 0;
    bool m_active = false;
    quint64 m_watchGeneration = 0;
};
