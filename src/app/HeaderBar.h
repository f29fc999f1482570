#pragma once

#include "app/ui/Card.h"

#include <QWidget>

#include <optional>

class AppViewModel;
class QLabel;
class SyncStatus;
namespace ui {
class TextRuns;
}

// The clickable vessel switcher of the header: helm, "Viewing Vessel: <name>  ·  <registration>"
// and the "Switch" badge, on a translucent rounded box outlined in the accent colour.
class VesselSwitcherButton : public ui::Card {
    Q_OBJECT
public:
    explicit VesselSwitcherButton(QWidget *parent = nullptr);
    void setVessel(const QString &name, const QString &registrationNumber);
    QString text() const;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ui::TextRuns *m_text;
};

// The top bar of the main layout: product emblem and names, the synchronisation status and, while
// a vessel is selected, the vessel switcher.
class HeaderBar : public QWidget {
    Q_OBJECT
public:
    HeaderBar(AppViewModel &store, SyncStatus &sync, QWidget *parent = nullptr);

    // "Syncing…", "Synced <time>" or "" (nothing shown).
    QString syncStatusText() const;
    VesselSwitcherButton *vesselSwitcher() const { return m_switcher; }

signals:
    void vesselSwitcherClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshSync();
    void refreshVessel();

    AppViewModel &m_store;
    SyncStatus &m_sync;
    QWidget *m_syncing;
    QLabel *m_synced;
    VesselSwitcherButton *m_switcher;
};
