#pragma once

#include "store/MemberStanding.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>

class AppViewModel;
class SyncStatus;
class QWidget;

// Tells the user, in the window, what the cloud did to their work or their rights: the changes a
// run put back because the server refused them for the member's rights, and that the account
// now lets the member only view records (a role this version does not know, or no longer a member).
// Each is said once, in an alert over `window` (window-modal, never in the way of a run).
class SyncNoticeWatch : public QObject {
    Q_OBJECT
public:
    SyncNoticeWatch(SyncStatus &sync, AppViewModel &store, QWidget &window);

    // The alert now shown, if any (tests).
    QMessageBox *alert() const { return m_alert; }

private:
    void changesUndone(const QStringList &sentences);
    void standingMayHaveChanged();
    void show(const QString &objectName, const QString &title, const QString &text);

    AppViewModel &m_store;
    QWidget &m_window;
    MemberStanding m_standing;
    QPointer<QMessageBox> m_alert;
};
