#pragma once

#include "app/SyncStatus.h"
#include "app/ui/Card.h"

#include <QLocale>
#include <QTime>
#include <QWidget>

#include <optional>

class AppViewModel;
class QHBoxLayout;
class QLabel;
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
    // Less padding: the header of a short window.
    void setCompact(bool compact);
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ui::TextRuns *m_text;
    QHBoxLayout *m_row;
};

// The top bar of the main layout: product emblem and names, the synchronisation status and, while
// a vessel is selected, the vessel switcher.
class HeaderBar : public QWidget {
    Q_OBJECT
public:
    HeaderBar(AppViewModel &store, SyncStatus &sync, QWidget *parent = nullptr);

    // What the status area shows, its parts joined by two spaces: "Syncing…" (with the rows of a
    // pull: "Syncing… 120,000 of 480,000 records"); or "Sync failed"
    // (the failure text as its tooltip) while the last run failed, followed by "Synced <time>" of
    // the last good run; then "Not saved" while saving the local copy fails (the reason as its
    // tooltip). "" when nothing is shown.
    QString syncStatusText() const;
    // "<time>" of "Synced <time>": the locale's short time, hours and minutes without seconds
    // (some locales' short form has them).
    static QString syncTimeText(const QTime &time, const QLocale &locale);
    // "Syncing…", and the rows fetched of those wanted so far when a run fetches any, grouped as
    // `locale` writes figures.
    static QString syncingText(std::optional<SyncStatus::Rows> rows, const QLocale &locale);
    QLabel *syncFailedLabel() const { return m_failed; }
    QLabel *notSavedLabel() const { return m_notSaved; }
    VesselSwitcherButton *vesselSwitcher() const { return m_switcher; }
    // Less padding around the names and the switcher: the header of a short window.
    void setCompact(bool compact);

signals:
    void vesselSwitcherClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshSync();
    void refreshVessel();

    AppViewModel &m_store;
    SyncStatus &m_sync;
    QHBoxLayout *m_row;
    QWidget *m_syncing;
    QLabel *m_syncingText;
    QLabel *m_failed;
    QLabel *m_synced;
    QLabel *m_notSaved;
    VesselSwitcherButton *m_switcher;
};
