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

} // namespace ui
