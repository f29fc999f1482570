#pragma once

#include <QWidget>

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
    void redraw();

private:
    void scheduleRedraw();

    AppViewModel &m_vm;
    QVBoxLayout *m_content = nullptr;
    QLabel *m_vesselName = nullptr;
    QLabel *m_greeting = nullptr;
    QLabel *m_email = nullptr;
    bool m_redrawPending = false;
};
