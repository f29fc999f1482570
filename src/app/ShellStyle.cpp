/*
 * Builds the fonts, colours and ready-made labels that the shell's widgets are drawn with. The
 * functions keep no state of their own: palette and symbol lookups are made afresh on each call. A
 * label takes its colour as fixed style sheet text, so one made earlier keeps that colour when the
 * palette changes.
 */
#include "app/ShellStyle.h"

#include "platform/gui/Symbols.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace ShellStyle {

QFont font(qreal pixels, QFont::Weight weight)
{
    QFont f(u"Inter"_s);
    f.setPixelSize(qRound(pixels));
    f.setWeight(weight);
    return f;
}

QColor rgb(double r, double g, double b, double alpha)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(alpha));
}

QColor white(double alpha)
{
    return rgb(1, 1, 1, alpha);
}

QColor withAlpha(QColor color, double alpha)
{
    // Scales the opacity already there, so calls accumulate: 0.5 applied to a colour at 0.5 gives
    // 0.25.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

QString css(const QColor &color)
{
    // white(0.7) becomes "rgba(255,255,255,0.700)". A plain %4 ignores the locale, so the decimal
    // separator stays a point, as style sheets need.
    return u"rgba(%1,%2,%3,%4)"_s.arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF(), 0, 'f', 3);
}

QColor accent()
{
    return QApplication::palette().color(QPalette::Highlight);
}

QColor secondary(const QWidget *widget)
{
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    QColor c = palette.color(QPalette::WindowText);
    // Sets the opacity outright, unlike withAlpha(), whatever the palette's own was.
    c.setAlphaF(0.55f);
    return c;
}

QString symbolGlyph(const QString &symbolName)
{
    // A known code point still gives empty text without the symbol font, since another font would
    // draw the wrong shape or a box.
    const std::optional<char32_t> codepoint = Symbols::codepoint(symbolName);
    if (!codepoint || Symbols::fontFamily().isEmpty())
        return {};
    // A code point above U+FFFF becomes two QChars, so the text's length is not a count of glyphs.
    return QString::fromUcs4(&*codepoint, 1);
}

QFont symbolFont(qreal pixels)
{
    QFont f(Symbols::fontFamily());
    f.setPixelSize(qRound(pixels));
    return f;
}

QLabel *label(const QString &text, qreal pixels, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setFont(font(pixels, weight));
    l->setStyleSheet(u"color: %1; background: transparent;"_s.arg(css(color)));
    return l;
}

QLabel *styledLabel(const QString &text, int pixels, QFont::Weight weight, const QString &styleSheet, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    // Starting from the label's own font keeps the inherited family; only size and weight change.
    f.setPixelSize(pixels);
    f.setWeight(weight);
    l->setFont(f);
    l->setStyleSheet(styleSheet);
    return l;
}

QLabel *symbolLabel(const QString &symbolName, qreal pixels, const QColor &color, QWidget *parent, QFont::Weight weight)
{
    auto *label = new QLabel(symbolGlyph(symbolName), parent);
    QFont f = symbolFont(pixels);
    f.setWeight(weight);
    label->setFont(f);
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(css(color)));
    label->setObjectName(u"symbol:"_s + symbolName);
    // An explicit hide() outlasts the parent being shown, and a layout then leaves no space for
    // the missing symbol.
    if (label->text().isEmpty())
        label->hide();
    return label;
}

} // namespace ShellStyle
