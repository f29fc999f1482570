#pragma once

#include "app/ui/Metrics.h"
#include "app/ui/Style.h"

#include <QPushButton>

namespace ui {

// A rounded push button: an optional symbol and a text on a fill of its ink (see Fill). It sizes
// to its content plus its padding; a menu, when set, opens on press without an arrow.
class PillButton : public QPushButton {
    Q_OBJECT
public:
    PillButton(
        const QString &text, const Ink &ink = ColorRole::accent, Fill fill = Fill::solid, QWidget *parent = nullptr);

    void setInk(const Ink &ink);
    Ink ink() const { return m_option.ink; }
    void setFill(Fill fill);
    Fill fill() const { return m_option.fill; }
    void setSymbol(const QString &symbol, int size = 12);
    QString symbol() const { return m_option.symbol; }
    void setTextStyle(const TextStyle &style);
    void setRadius(double radius);
    void setPadding(int horizontal, int vertical);
    // The tint's opacity behind tinted content and of the outline around it (0: none).
    void setWash(double washAlpha, double outlineAlpha = 0);
    void setOutlineWidth(double width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    // The option the button is drawn from, in its current state.
    KitOption option() const;

private:
    KitOption m_option;
};

// A capsule that filters or picks: the ink at low opacity with an outline while off, a solid fill
// with white text while on (checked).
class Chip : public PillButton {
    Q_OBJECT
public:
    explicit Chip(const QString &text, const Ink &ink = ColorRole::secondaryText, QWidget *parent = nullptr);
};

} // namespace ui
