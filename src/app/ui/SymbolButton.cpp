/*
 * Draws symbols in an ink, either through a QIcon that paints on demand or as a tool button
 * showing nothing else. The icon's engine takes its colour from the application's palette at each
 * paint, while the button passes symbol, ink and turn to the kit style in a KitOption. The
 * button's setters just store a value and ask for a repaint.
 */
#include "app/ui/SymbolButton.h"

#include "app/ui/Metrics.h"
#include "app/ui/Style.h"
#include "platform/gui/Symbols.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {
class SymbolIconEngine : public QIconEngine {
public:
    SymbolIconEngine(QString symbol, Ink ink) : m_symbol(std::move(symbol)), m_ink(std::move(ink)) { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = m_ink.in(Theme::of(QApplication::palette()));
        if (mode == QIcon::Disabled)
            color = withAlpha(color, Metrics::dimmed);
        Symbols::paint(*painter, QRectF(rect), m_symbol, color);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap's contents are undefined, so it is cleared before the symbol goes on.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // A 16 by 16 icon at scale 2 gets 32 by 32 pixels; the pixel ratio lets the painter still
        // work in 16 by 16 units.
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new SymbolIconEngine(m_symbol, m_ink); }
    QString key() const override { return u"SymbolIconEngine"_s; }
    QString iconName() override { return m_symbol; }

private:
    QString m_symbol;
    Ink m_ink;
};
} // namespace

QIcon symbolIcon(const QString &symbol, const Ink &ink)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new SymbolIconEngine(symbol, ink));
}

SymbolButton::SymbolButton(const QString &symbol, int size, const Ink &ink, QWidget *parent)
    : QToolButton(parent), m_symbol(symbol), m_size(size), m_ink(ink)
{
    setObjectName(u"symbol:"_s + symbol);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(size, size));
    // Tab reaches the button, but a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void SymbolButton::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    update();
}

void SymbolButton::setInk(const Ink &ink)
{
    m_ink = ink;
    update();
}

void SymbolButton::setRotation(double degrees)
{
    m_rotation = degrees;
    update();
}

QSize SymbolButton::sizeHint() const
{
    // Two pixels of room on each side: a 12 pixel symbol asks for 16 by 16.
    return {m_size + 4, m_size + 4};
}

void SymbolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitOption option;
    option.initFrom(this);
    option.symbol = m_symbol;
    option.ink = isDown() ? m_ink.withAlpha(0.7) : m_ink;
    option.symbolRotation = m_rotation;
    option.rect = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, QSize(m_size, m_size), rect());
    Style::of(this)->drawControl(QStyle::ControlElement(CE_KitSymbol), &option, &painter, this);
}

} // namespace ui
