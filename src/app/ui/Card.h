#pragma once

#include "app/ui/Ink.h"
#include "app/ui/Metrics.h"

#include <QFrame>

#include <optional>

namespace ui {

// A rounded panel behind a group of content: a fill, an optional hairline outline and a corner
// radius. Labels inside it that show a tint are made readable on its fill.
class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(QWidget *parent = nullptr);

    Ink fill() const { return m_fill; }
    void setFill(const Ink &fill);
    void setOutline(std::optional<Ink> outline, double width = Metrics::hairline);
    void setRadius(double radius);
    double radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ink m_fill = ColorRole::surface;
    std::optional<Ink> m_outline = Ink(ColorRole::separator);
    double m_outlineWidth = Metrics::hairline;
    double m_radius = Metrics::radiusPanel;
};

} // namespace ui
