#pragma once

#include "features/statistics/StatisticsFigures.h"

#include <QWidget>

#include <functional>

class AppViewModel;
class QVBoxLayout;
class QLabel;

// The Statistics tab: the selected vessel's maintenance cost and service activity in four key
// figures and up to four charts, with the tasks by category, the registers in brief and the
// category health table. It owns no data: a change of the selection or of the records it reads
// draws it again (once, on the next turn of the event loop).
class DashboardView : public QWidget {
    Q_OBJECT
public:
    explicit DashboardView(AppViewModel &vm, QWidget *parent = nullptr);

    // The titles of the charts shown now, in order.
    QStringList chartTitles() const;
    // True while the figures are being worked out; the screen shows them when this turns false.
    bool isCounting() const { return m_counting || m_redrawPending || !m_pendingParts.isEmpty(); }
    // Accounts with up to this many tasks and service records together are counted at once; larger
    // ones on a worker thread.
    static constexpr qsizetype countedInPlace = 4000;
    void redraw();

private:
    void scheduleRedraw();
    // Shows the figures: every part below the header made afresh; `staged`: the key figures and
    // the counts at once, the parts after them in two turns of their own.
    void fill(StatisticsFigures::Summary summary, bool staged);
    void addNextPart();

    AppViewModel &m_vm;
    QVBoxLayout *m_content = nullptr;
    QLabel *m_vesselName = nullptr;
    QLabel *m_greeting = nullptr;
    QLabel *m_email = nullptr;
    bool m_redrawPending = false;
    bool m_counting = false;
    bool m_countAgain = false;
    QList<QList<std::function<QWidget *()>>> m_pendingParts; // the steps left, each made in a turn
    bool m_partScheduled = false;
};
