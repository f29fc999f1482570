#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Fonts, colours and symbols of the window shell. Sizes are in logical pixels, one per point of the
// layout (the window is 1400 x 900 of them), so a 13-point text is a 13-pixel font.
namespace ShellStyle {

QFont font(qreal pixels, QFont::Weight weight = QFont::Normal);
// sRGB components 0..1, as the layout gives them.
QColor rgb(double r, double g, double b, double alpha = 1.0);
QColor white(double alpha);
// `color` with its opacity multiplied by `alpha`.
QColor withAlpha(QColor color, double alpha);
// "rgba(...)" for style sheets.
QString css(const QColor &color);
// The accent colour of the platform (the palette's highlight).
QColor accent();
// The secondary text colour of a widget's palette.
QColor secondary(const QWidget *widget = nullptr);

// A label in the shell's font at `pixels` and `weight`, in `color`, on a clear background.
QLabel *label(const QString &text, qreal pixels, QFont::Weight weight, const QColor &color, QWidget *parent = nullptr);
// A label in its inherited font family at `pixels` and `weight`, styled by `styleSheet`.
QLabel *styledLabel(const QString &text, int pixels, QFont::Weight weight, const QString &styleSheet, QWidget *parent);

// A label that shows the glyph of a symbol name at `pixels`, in `color`.
QLabel *symbolLabel(const QString &symbolName, qreal pixels, const QColor &color, QWidget *parent = nullptr,
    QFont::Weight weight = QFont::Normal);
// The glyph text and font of a symbol name; empty text while no glyph is known for it.
QString symbolGlyph(const QString &symbolName);
QFont symbolFont(qreal pixels);

} // namespace ShellStyle
