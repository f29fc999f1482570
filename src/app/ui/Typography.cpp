/*
 * Keeps a widget's text style as one dynamic property beside its font, so the style can be read
 * back later. setTextStyle stores the packed style and applies the matching font; textStyle
 * unpacks it, and clearTextStyle drops the property but leaves the current font alone. Symbol
 * fonts and glyphs take their family and code points from Symbols instead.
 */
#include "app/ui/Typography.h"

#include "platform/gui/Symbols.h"

#include <QVariant>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {
constexpr const char *styleProperty = "ui.textStyle";

// The style packed into one property value: pixels, weight and spacing in hundredths.
QVariant pack(const TextStyle &style)
{
    // Spacing survives only to the hundredth: 0.125 is stored as 13 and reads back as 0.13.
    return QVariantList {style.pixels, int(style.weight), qRound(style.letterSpacing * 100)};
}
} // namespace

QString fontFamily()
{
    return u"Inter"_s;
}

QFont font(const TextStyle &style)
{
    QFont f(fontFamily());
    f.setPixelSize(style.pixels);
    f.setWeight(style.weight);
    if (style.letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return f;
}

void setTextStyle(QWidget *widget, const TextStyle &style)
{
    widget->setProperty(styleProperty, pack(style));
    // Keep what the widget chose beyond the style (a struck-out title keeps its strike).
    QFont f = font(style);
    f.setStrikeOut(widget->font().strikeOut());
    f.setUnderline(widget->font().underline());
    widget->setFont(f);
}

void clearTextStyle(QWidget *widget)
{
    widget->setProperty(styleProperty, QVariant());
}

bool hasTextStyle(const QWidget *widget)
{
    return widget->property(styleProperty).isValid();
}

TextStyle textStyle(const QWidget *widget)
{
    const QVariantList packed = widget->property(styleProperty).toList();
    // A widget without a style also reads as body; hasTextStyle tells the two cases apart.
    if (packed.size() != 3)
        return Text::body;
    return {packed[0].toInt(), QFont::Weight(packed[1].toInt()), packed[2].toInt() / 100.0};
}

QFont symbolFont(int pixels, QFont::Weight weight)
{
    QFont f(Symbols::fontFamily());
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

QString symbolGlyph(const QString &symbol)
{
    const std::optional<char32_t> codepoint = Symbols::codepoint(symbol);
    if (!codepoint || Symbols::fontFamily().isEmpty())
        return {};
    // A code point above U+FFFF becomes a surrogate pair, so one glyph can be two QChars long.
    return QString::fromUcs4(&*codepoint, 1);
}

} // namespace ui
