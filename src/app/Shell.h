#pragma once

#include "app/ActionRegistry.h"
#include "app/AppTab.h"
#include "app/GateScreens.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class AppViewModel;
class ContentView;
class QAction;
class QDialog;
class QUrl;
class QWidget;

// The application shell of one main window as the features see it (app/Feature.h): what they
// register when the window is made, and what they may ask of it while it runs.
//
// Registered: the screen of a tab, sheets by name, the gate screens (welcome, terms, onboarding,
// feature tour), link handlers and commands. Each has one owner: registering a tab, a sheet name, a
// command id or the gate screens a second time is refused and logged, and the first stays.
//
// At run time a feature's command or screen asks the shell to show a tab or to open a sheet by
// name. That is the only way one feature reaches another's screens without including it: the task
// lists open a task's detail as the sheet SheetName::taskDetail, which the tasks feature registers.
// A widget finds its window's shell with Shell::of(widget).
class Shell : public QObject {
    Q_OBJECT
public:
    // Makes the screen of a tab.
    using ScreenFactory = std::function<QWidget *(Shell &shell)>;
    // What a sheet is opened with: its subject (a record id, or nothing), the widget it is shown
    // over (the parent for the view) and the call that closes it.
    struct SheetRequest {
        QVariant subject;
        QWidget *over = nullptr;
        std::function<void()> close;
    };
    // Makes a sheet's view; null when the subject is unknown, and then nothing opens. A view that
    // is a dialog is shown as it is; any other view is placed in a plain dialog with the title.
    using SheetFactory = std::function<QWidget *(Shell &shell, const SheetRequest &request)>;
    // Offered every link handed to the application; true when the link was this handler's.
    using LinkHandler = std::function<bool(const QUrl &url)>;

    // `window`: the window the shell belongs to, and its parent (null for a shell of its own).
    explicit Shell(AppViewModel &store, QWidget *window = nullptr);
    ~Shell() override;

    // The shell of the window `widget` is in; null for a widget outside every shell.
    static Shell *of(const QWidget *widget);

    // --- Registration ----------------------------------------------------------------------------
    bool registerTab(AppTab tab, ScreenFactory factory);
    bool registerSheet(const QString &name, const QString &title, SheetFactory factory);
    bool registerGateScreens(GateScreens screens);
    void registerLinkHandler(LinkHandler handler);
    // See ActionRegistry: the action's text, shortcut and triggered connection are the caller's.
    bool registerAction(const QString &id, QAction *action, MenuPlace place);
    // Keeps a command that changes records enabled only while `allowed` holds for the signed-in
    // member: judged now and again whenever the member or the membership changes. A disabled
    // command neither shows as usable nor answers its shortcut.
    void enableWhile(QAction *action, std::function<bool(const AppViewModel &store)> allowed);

    // --- Read by the shell's own widgets -----------------------------------------------------------
    ScreenFactory tabScreen(AppTab tab) const;
    bool hasSheet(const QString &name) const;
    // The registered gate screens, or the shell's placeholders while no feature registered any.
    GateScreens gateScreens() const;
    ActionRegistry &actions() { return *m_actions; }
    const ActionRegistry &actions() const { return *m_actions; }
    // The content view showing this shell's gates, tabs and sheets; it attaches itself.
    void attachContentView(ContentView *content);
    ContentView *contentView() const;

    // --- At run time -------------------------------------------------------------------------------
    AppViewModel &store() const { return m_store; }
    // The window the shell belongs to (the content view's window when it was made without one).
    QWidget *window() const;
    // Shows a tab as "navigateToTab" does (the bars light it and its category) and returns what
    // the detail area shows for it: its screen, the coming-soon page or the no-vessel state. Null
    // while a gate (welcome, terms, onboarding) is up or no content view is attached.
    QWidget *showTab(AppTab tab);
    // Opens the sheet `name` for `subject` over `over` (the content view when null); `closed` runs
    // when it closes. A sheet that is up already is returned as it is. Null when nothing opened:
    // no such sheet, or a subject its factory does not know.
    QDialog *openSheet(
        const QString &name, const QVariant &subject = {}, QWidget *over = nullptr, std::function<void()> closed = {});
    bool isSheetShown(const QString &name) const;
    QDialog *shownSheet(const QString &name) const;
    // Offers a link to the handlers in registration order until one takes it.
    bool openLink(const QUrl &url);

signals:
    // A sheet opened or closed.
    void sheetsChanged();

private:
    struct Sheet {
        QString title;
        SheetFactory make;
    };
    void attach(QWidget *root);
    QDialog *present(const Sheet &sheet, const QVariant &subject, QWidget *over);

    AppViewModel &m_store;
    QPointer<QWidget> m_window;
    QPointer<ContentView> m_content;
    ActionRegistry *m_actions;
    QHash<AppTab, ScreenFactory> m_tabs;
    QHash<QString, Sheet> m_sheets;
    std::optional<GateScreens> m_gates;
    QList<LinkHandler> m_links;
    QHash<QString, QPointer<QDialog>> m_shown;
    QList<QPointer<QWidget>> m_roots;
};
