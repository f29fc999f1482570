/*
 * Keeps the set of hidden tabs in memory and mirrors it to the user defaults as one line of text.
 * The constructor parses that text, and setHidden() writes the whole set back before it tells
 * listeners.
 */
#include "app/ViewOptionsStore.h"

#include "platform/UserDefaults.h"

#include <QStringList>

#include <algorithm>

namespace {
std::unique_ptr<ViewOptionsStore> &sharedInstance()
{
    static std::unique_ptr<ViewOptionsStore> instance;
    return instance;
}
} // namespace

ViewOptionsStore::ViewOptionsStore(UserDefaults &defaults, QObject *parent) : QObject(parent), m_defaults(defaults)
{
    const QString stored = m_defaults.string(storageKey).value_or(QString());
    for (const QString &piece : stored.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // A piece that names no known tab is skipped, and so disappears from the stored text at
        // the next setHidden().
        if (auto tab = fromRawValue<AppTab>(piece))
            m_hidden.insert(*tab);
    }
}

ViewOptionsStore &ViewOptionsStore::shared()
{
    auto &instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<ViewOptionsStore>(UserDefaults::standard());
    return *instance;
}

void ViewOptionsStore::setShared(std::unique_ptr<ViewOptionsStore> store)
{
    sharedInstance() = std::move(store);
}

void ViewOptionsStore::setHidden(AppTab tab, bool hidden)
{
    // Must be worked out before the set is altered; it decides only whether the signal goes out,
    // not whether the text is written.
    const bool changed = hidden ? !m_hidden.contains(tab) : m_hidden.contains(tab);
    if (hidden)
        m_hidden.insert(tab);
    else
        m_hidden.remove(tab);
    // Case order keeps the stored text stable between runs.
    QList<AppTab> tabs(m_hidden.begin(), m_hidden.end());
    std::sort(tabs.begin(), tabs.end());
    QStringList raw;
    for (AppTab t : tabs)
        raw.append(rawValue(t));
    // Stored before the signal, so a listener that reads the defaults finds the new text.
    m_defaults.setString(storageKey, raw.join(QLatin1Char(',')));
    if (changed)
        emit hiddenChanged();
}
