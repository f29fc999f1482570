#pragma once

#include "app/ui/Ink.h"

#include <QWidget>

namespace ui {

// A widget that paints a linear gradient of two colours behind its children: top to bottom, or
// leading to trailing.
class Backdrop : public QWidget {
    Q_OBJECT
public:
    Backdrop(const Ink &start, const Ink &end, Qt::Orientation orientation = Qt::Vertical, QWidget *parent = nullptr);

    // The colour halfway along the gradient: what text on the backdrop is read against.
    QColor middle() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ink m_start;
    Ink m_end;
    Qt::Orientation m_orientation;
};

} // namespace ui
