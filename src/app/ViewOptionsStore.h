#pragma once

#include "app/AppTab.h"

#include <QObject>
#include <QSet>

#include <memory>

class UserDefaults;

// The tabs the user chose to hide, for the whole application (not per user), kept under
// "corvanta.hiddenModulesRaw" as raw values joined by ",". Read once at creation; every change is
// written at once. Hiding decides only what the bars offer, never what a tab may show.
class ViewOptionsStore : public QObject {
    Q_OBJECT
public:
    static inline const QString storageKey = QStringLiteral("corvanta.hiddenModulesRaw");

    explicit ViewOptionsStore(UserDefaults &defaults, QObject *parent = nullptr);

    static ViewOptionsStore &shared();
    static void setShared(std::unique_ptr<ViewOptionsStore> store);

    const QSet<AppTab> &hidden() const { return m_hidden; }
    bool isHidden(AppTab tab) const { return m_hidden.contains(tab); }
    // Hides (true) or shows again (false); the stored text is rewritten on every call.
    void setHidden(AppTab tab, bool hidden);

signals:
    void hiddenChanged();

private:
    UserDefaults &m_defaults;
    QSet<AppTab> m_hidden;
};
