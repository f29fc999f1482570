#pragma once

#include "app/ui/Ink.h"

#include <QFrame>

namespace ui {

// A one-pixel line across (or, vertical, down) its space, in the separator colour unless given
// another ink.
class Divider : public QFrame {
    Q_OBJECT
public:
    explicit Divider(QWidget *parent = nullptr, Qt::Orientation orientation = Qt::Horizontal);

    void setInk(const Ink &ink);
    Ink ink() const { return m_ink; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ink m_ink = ColorRole::separator;
};

} // namespace ui
