#pragma once

#include "app/ui/Ink.h"

#include <QIcon>
#include <QToolButton>

namespace ui {

// An icon of a symbol in an ink, coloured when it is drawn (in the application's appearance), so
// menu entries and buttons follow a change of appearance. Disabled, it is dimmed.
QIcon symbolIcon(const QString &symbol, const Ink &ink = ColorRole::text);

// A borderless button that shows only a symbol, `size` pixels high. A menu, when set, opens on
// press without an arrow beside the symbol.
class SymbolButton : public QToolButton {
    Q_OBJECT
public:
    SymbolButton(const QString &symbol, int size, const Ink &ink = ColorRole::secondaryText, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    void setInk(const Ink &ink);
    Ink ink() const { return m_ink; }
    // Turns the symbol (an expander's chevron), in degrees.
    void setRotation(double degrees);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    int m_size;
    Ink m_ink;
    double m_rotation = 0;
};

} // namespace ui
