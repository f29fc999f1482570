#include "app/ActionRegistry.h"

#include <QAction>
#include <QDebug>

#include <algorithm>
#include <tuple>

ActionRegistry::ActionRegistry(QObject *parent) : QObject(parent)
{
}

bool ActionRegistry::registerAction(const QString &id, QAction *action, MenuPlace place)
{
    if (!action)
        return false;
    if (contains(id)) {
        qWarning().noquote() << "⚠️ command id" << id << "is taken; the second command is dropped";
        if (!action->parent() || action->parent() == this)
            delete action;
        return false;
    }
    if (!action->parent())
        action->setParent(this);
    action->setObjectName(id);
    m_entries.append({id, action, place});
    return true;
}

bool ActionRegistry::contains(const QString &id) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.id == id; });
}

QAction *ActionRegistry::action(const QString &id) const
{
    for (const Entry &entry : m_entries) {
        if (entry.id == id)
            return entry.action;
    }
    return nullptr;
}

std::optional<MenuPlace> ActionRegistry::place(const QString &id) const
{
    for (const Entry &entry : m_entries) {
        if (entry.id == id)
            return entry.place;
    }
    return std::nullopt;
}

QList<ActionRegistry::Entry> ActionRegistry::entries(ShellMenu menu) const
{
    QList<Entry> placed;
    for (const Entry &entry : m_entries) {
        if (entry.place.menu == menu && entry.action)
            placed.append(entry);
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Entry &a, const Entry &b) {
        return std::tie(a.place.group, a.place.order) < std::tie(b.place.group, b.place.order);
    });
    return placed;
}

QList<QAction *> ActionRegistry::actions() const
{
    QList<QAction *> all;
    for (const Entry &entry : m_entries) {
        if (entry.action)
            all.append(entry.action);
    }
    return all;
}
