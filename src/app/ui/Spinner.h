#pragma once

#include "app/ui/Ink.h"

#include <QWidget>

class QTimer;

namespace ui {

// A small indeterminate progress mark: an arc that turns while the spinner is shown.
class Spinner : public QWidget {
    Q_OBJECT
public:
    Spinner(int size, const Ink &ink, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Ink m_ink;
    int m_angle = 0;
    QTimer *m_timer;
};

// A widget that paints a linear gradient of two colours behind its children: top to bottom, or
// leading to trailing.
class Backdrop : public QWidget {
    Q_OBJECT
public:
    Backdrop(const Ink &start, const Ink &end, Qt::Orientation orientation = Qt::Vertical, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ink m_start;
    Ink m_end;
    Qt::Orientation m_orientation;
};

} // namespace ui
