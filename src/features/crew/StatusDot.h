#pragma once

#include "app/ui/Ink.h"

#include <QWidget>

// A small filled circle in a status colour, drawn in the widget's current appearance.
class StatusDot : public QWidget {
public:
    StatusDot(const ui::Ink &ink, int diameter = 8, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::Ink m_ink;
    int m_diameter;
};
