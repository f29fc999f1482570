#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QString>

#include <optional>

class QWidget;

namespace ui {
Q_NAMESPACE

// The two looks of the window. Which one a widget shows follows its palette's window colour, so
// anything that paints asks its own palette and never keeps a colour across a palette change.
enum class Appearance { light, dark };

// What a colour is for. The text roles read at 4.5:1 or better on every background they are drawn
// on in both appearances (Theme::textPairings lists them; a test checks each pair).
enum class ColorRole {
    // Backgrounds
    window, // behind every screen and sheet
    surface, // fields, lists and cards that stand out of the window
    control, // the face of a plain push button
    // Text and the symbols beside it
    text, // primary text
    secondaryText, // captions, meta lines, section names, secondary symbols
    placeholder, // the hint inside an empty field
    // Lines and quiet fills (never text)
    separator, // dividers and hairlines
    outline, // the outline of fields, segmented controls and chips
    toggleOutline, // the ring of a check box or radio button that is off: stands out at 3:1
    fill, // the grey behind a neutral chip or a segment
    hover, // the wash over a row under the pointer
    // The accent
    accent, // prominent buttons, selected segments, the selection
    accentText, // text and symbols in the accent colour on the window or a surface
    onAccent, // text on the accent and on any solid tint fill
    focusRing, // the ring around the field that has the keyboard focus: stands out at 3:1
    // The navy of the shell's bars and the sign-in screens: the same in both appearances
    brandHeaderLeading,
    brandHeaderTrailing,
    brandBar, // the category bar
    brandSubBar, // the sub-tab strip
    brandBackdropTop, // the sign-in and password sheets' backdrop
    brandBackdropBottom,
    brandWelcomeTop, // the welcome screen's backdrop
    brandWelcomeBottom,
    brandDeep, // the bottom of the onboarding backdrop (its top is brandBar)
    brandMarkTop, // the onboarding emblem, to brandHeaderTrailing
    brandSkyTop, // the title card's night sky, top to bottom
    brandSkyMiddle,
    brandSkyBottom,
    brandEmblemTop, // the About window's round emblem
    brandEmblemBottom,
    brandButtonLeading, // the sign-in screens' primary button, leading to trailing
    brandButtonTrailing,
    brandSelection, // behind the current category or sub-tab
    brandField, // behind a field on the navy
    brandFieldOutline,
    onBrand, // titles and current tabs on the navy
    onBrandSecondary, // body text and tabs that are not current
    onBrandTertiary, // captions and fine print
    onBrandPlaceholder, // the hint inside an empty field on the navy
};
Q_ENUM_NS(ColorRole)

// The named colours: the system colours (which records also keep by name, "red", "orange", ...),
// the three status colours, the blue of the engine meters and the task library's green. A tint is a fill,
// stroke or symbol colour; text in a tint goes through Theme::readable first.
enum class Tint {
    red,
    orange,
    yellow,
    green,
    mint,
    teal,
    cyan,
    blue,
    indigo,
    purple,
    pink,
    brown,
    gray,
    statusRed,
    statusAmber,
    statusGreen,
    meterBlue,
    libraryGreen, // the recurring-task library's own green
    referenceGreen, // the heading of the CSV import's format reference
    voyageGold, // the voyage planner's map symbol
};
Q_ENUM_NS(Tint)

// The tint a record's colour name stands for ("red", "orange", ...); gray for an unknown name.
Tint tintNamed(const QString &name);

// WCAG contrast ratio of two opaque colours, 1 to 21.
double contrast(const QColor &a, const QColor &b);
// `color` painted over the opaque `background`, as one opaque colour.
QColor composite(const QColor &color, const QColor &background);
// `color` with its opacity multiplied by `alpha`.
QColor withAlpha(QColor color, double alpha);

// The smallest contrast of a text colour with its background that the kit allows.
inline constexpr double minimumTextContrast = 4.5;
// The smallest contrast of a control's own marks (a check box's or radio button's ring) with what
// it sits on.
inline constexpr double minimumControlContrast = 3.0;
// A control that is off for now (disabled) shows nothing at this contrast or more with what it
// sits on: it falls below the contrast at which text reads, so it is not taken for a live one.
inline constexpr double disabledContrastBelow = minimumTextContrast;

// One appearance's colours.
class Theme {
public:
    static Theme light();
    static Theme dark();
    static Theme of(Appearance appearance);
    // The theme a palette belongs to: dark when its window colour is dark.
    static Theme of(const QPalette &palette);
    static Theme of(const QWidget *widget);

    Appearance appearance() const { return m_appearance; }
    bool isDark() const { return m_appearance == Appearance::dark; }

    QColor color(ColorRole role) const;
    QColor tint(Tint tint) const;
    // `ink` (a tint, a record's colour, with any opacity) changed just enough in lightness to be
    // read on `background`: darker in light, lighter in dark, its hue kept. A colour that already
    // reads comes back unchanged (made opaque over the background).
    QColor readable(const QColor &ink, const QColor &background) const;
    // A solid fill of `tint`'s hue that holds white text (onAccent) at the minimum contrast.
    QColor solidFill(const QColor &tint) const;

    // The whole palette of the appearance, for the application and its windows.
    QPalette palette() const;

    // The text roles with each background they are drawn on, for the contrast check.
    struct TextPairing {
        ColorRole text;
        ColorRole background;
        // What a translucent background is painted over.
        ColorRole under = ColorRole::window;
        // A tint washed over the background at this opacity (tinted cards and chips).
        std::optional<Tint> wash;
        double washAlpha = 0;

        // The opaque colours the pair comes to on screen.
        QColor backgroundIn(const Theme &theme) const;
        QColor textIn(const Theme &theme) const;
    };
    static QList<TextPairing> textPairings();

private:
    explicit Theme(Appearance appearance) : m_appearance(appearance) { }
    Appearance m_appearance;
};

} // namespace ui
