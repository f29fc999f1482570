#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>

class QWidget;
class UpdateChecker;

// Shows the "Update Available" alert over a window whenever the checker's showUpdateAlert is true,
// and sets it back to false when any button closes the alert.
//
// A mandatory version offers only "Download Update"; otherwise "Later" closes the alert and
// leaves the known version as it is.
class UpdateCheckerModifier : public QObject {
    Q_OBJECT
public:
    UpdateCheckerModifier(UpdateChecker &checker, QWidget &window);

    UpdateChecker &checker;
    // The alert while it is up.
    QMessageBox *alert() const { return m_alert; }
    // The alert's message for the checker's current state (empty without a version).
    QString message() const;

private:
    void present(bool show);

    QWidget &m_window;
    QPointer<QMessageBox> m_alert;
};

// Puts the checker's alert (the shared checker's by default) over `window`, once per window.
UpdateCheckerModifier &attachUpdateChecker(QWidget &window);
UpdateCheckerModifier &attachUpdateChecker(QWidget &window, UpdateChecker &checker);
