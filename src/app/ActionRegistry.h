#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QAction;

// The menus of the menu bar, in the bar's order; `account` is the application menu's submenu.
enum class ShellMenu { application, account, file, view, navigate, maintenanceTasks, reports, admin };

// Where a command sits: its menu, its group there (groups follow one another in ascending order,
// a divider between two) and its order within the group.
struct MenuPlace {
    ShellMenu menu = ShellMenu::application;
    int group = 0;
    int order = 0;
};

// The commands of one window, each under an id ("tasks/addTask") with its place in the menus. The
// action carries its text, its shortcut and what it does (its triggered connection); the menu bar
// lays the menus out from here and binds the shortcuts. An id names one command for good:
// registering a taken id is refused and logged, and a refused action that nothing else owns is
// deleted so that it can never fire.
class ActionRegistry : public QObject {
    Q_OBJECT
public:
    struct Entry {
        QString id;
        QPointer<QAction> action;
        MenuPlace place;
    };

    explicit ActionRegistry(QObject *parent = nullptr);

    // Takes the action: one without a parent becomes the registry's. False when the id is taken.
    bool registerAction(const QString &id, QAction *action, MenuPlace place);
    bool contains(const QString &id) const;
    QAction *action(const QString &id) const;
    std::optional<MenuPlace> place(const QString &id) const;
    // The commands placed in `menu`, by group, then order, then registration.
    QList<Entry> entries(ShellMenu menu) const;
    // Every registered command, in registration order.
    QList<QAction *> actions() const;

private:
    QList<Entry> m_entries;
};
