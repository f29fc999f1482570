#pragma once

#include "platform/UserDefaults.h"
#include "store/LocalCacheStatus.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

class AppViewModel;
class QWidget;

// Telling the user, in the window, when the data kept on this computer turned out damaged or
// unusable, and what was done about it. The dialogs say what is wrong, where the file is now and
// what happens next; they are made here and opened by the caller (window-modal, never blocking
// the start-up).
namespace LocalDataAlerts {

// The defaults store could not be used at start-up (UserDefaults::openOrStartFresh).
QMessageBox *defaultsProblemDialog(const UserDefaults::OpenProblem &problem, QWidget *parent);
// The local copy was found damaged.
QMessageBox *damagedCopyDialog(const LocalCacheStatus::Damage &damage, QWidget *parent);

} // namespace LocalDataAlerts

// Watches the local copy for damage. Each incident is shown once, in one alert over `window`;
// when the store may have loaded records from the damaged file, it is loaded again from the fresh
// copy, which the next sync fills from the cloud. Incidents found before the watch began (at open,
// or during the store's first load) are handled as soon as the event loop runs.
class LocalCopyWatch : public QObject {
    Q_OBJECT
public:
    LocalCopyWatch(LocalCacheStatus &status, AppViewModel &store, QWidget &window);

    // The alert now shown, if any (tests).
    QMessageBox *alert() const { return m_alert; }

private:
    void handleDamage();

    LocalCacheStatus &m_status;
    AppViewModel &m_store;
    QWidget &m_window;
    int m_handled = 0;
    QPointer<QMessageBox> m_alert;
};
