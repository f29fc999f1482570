#pragma once

#include <QWidget>

// The fixed panel that explains how a task's due status is decided: three coloured statuses with
// their date and hour windows, and where far-off and completed tasks are found. Static text; it
// reads no data and offers no action. Always 380 wide; long texts wrap and it grows in height.
class TaskStatusLegend : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 380;

    explicit TaskStatusLegend(QWidget *parent = nullptr);
};
