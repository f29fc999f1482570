#pragma once

#include "app/ui/Metrics.h"
#include "app/ui/Style.h"

#include <QFrame>

namespace ui {

// A capsule of text, with an optional leading symbol: the ink at low opacity behind text in the
// ink, or (solid) the ink behind white text. It sizes to its content.
class Badge : public QFrame {
    Q_OBJECT
public:
    Badge(const QString &text, const Ink &ink, QWidget *parent = nullptr);

    QString text() const { return m_option.text; }
    void setText(const QString &text);
    void setInk(const Ink &ink);
    Ink ink() const { return m_option.ink; }
    void setSymbol(const QString &symbol, int size = 10);
    void setTextStyle(const TextStyle &style);
    void setSolid(bool solid);
    // A fill and outline of their own in place of the ink's wash (a toast on a surface).
    void setBackground(const Ink &fill, std::optional<Ink> outline = std::nullopt, double outlineWidth = 1);
    void setWash(double alpha);
    void setPadding(int horizontal, int vertical);
    void setRadius(double radius);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KitOption m_option;
};

} // namespace ui
