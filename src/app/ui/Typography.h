#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace ui {

// A text's size (logical pixels, one per point of the layout: a 13-point text is a 13-pixel font)
// and weight, always in the interface font. Screens take one of the named sizes below and, where a
// layout asks for it, a named weight: `Text::footnote.medium()`.
struct TextStyle {
    int pixels = 13;
    QFont::Weight weight = QFont::Normal;
    // Extra space between letters in pixels (the spaced capitals of the shell's brand line).
    qreal letterSpacing = 0;

    constexpr TextStyle withWeight(QFont::Weight w) const { return {pixels, w, letterSpacing}; }
    constexpr TextStyle light() const { return withWeight(QFont::Light); }
    constexpr TextStyle regular() const { return withWeight(QFont::Normal); }
    constexpr TextStyle medium() const { return withWeight(QFont::Medium); }
    constexpr TextStyle semibold() const { return withWeight(QFont::DemiBold); }
    constexpr TextStyle bold() const { return withWeight(QFont::Bold); }
    constexpr TextStyle spaced(qreal pixelsBetween) const { return {pixels, weight, pixelsBetween}; }

    friend constexpr bool operator==(const TextStyle &, const TextStyle &) = default;
};

// The sizes of the interface, smallest first.
namespace Text {
inline constexpr TextStyle caption2 {9};
inline constexpr TextStyle caption {10};
inline constexpr TextStyle footnote {11};
inline constexpr TextStyle subheadline {12};
inline constexpr TextStyle body {13};
inline constexpr TextStyle callout {14};
inline constexpr TextStyle headline {15, QFont::DemiBold};
inline constexpr TextStyle title3 {16, QFont::DemiBold};
inline constexpr TextStyle title2 {17, QFont::Medium};
inline constexpr TextStyle sheetTitle {18, QFont::Medium};
inline constexpr TextStyle screenTitle {20, QFont::Medium};
inline constexpr TextStyle largeTitle {22, QFont::Bold};
// The large light titles of the sign-in, gate and About screens.
inline constexpr TextStyle heroSmall {24, QFont::Light};
inline constexpr TextStyle hero {26, QFont::Light};
inline constexpr TextStyle count {28, QFont::Bold};
inline constexpr TextStyle heroLarge {30, QFont::Light};
inline constexpr TextStyle display {32, QFont::Light};
inline constexpr TextStyle splash {36, QFont::Thin};
} // namespace Text

// The interface font's family ("Inter").
QString fontFamily();
QFont font(const TextStyle &style);

// Gives a widget a text style: its font now and whenever the kit's style polishes it again. The
// style is kept on the widget, so a test or a later polish can read it back.
void setTextStyle(QWidget *widget, const TextStyle &style);
// Takes the text style back: the widget keeps whatever font it is given.
void clearTextStyle(QWidget *widget);
// The text style given to the widget, if any.
bool hasTextStyle(const QWidget *widget);
TextStyle textStyle(const QWidget *widget);

// The font of the symbols (the icon font) at a pixel size, and the text of a symbol's glyph in it
// (empty while no glyph is known for the name or the font is missing).
QFont symbolFont(int pixels, QFont::Weight weight = QFont::Normal);
QString symbolGlyph(const QString &symbol);

} // namespace ui
