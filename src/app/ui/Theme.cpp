/*
 * Keeps the colours of the light and dark appearances in two tables and derives readable text,
 * button fills and the Qt palette from them. A Theme carries an appearance and looks its colours
 * up in the tables; it can be chosen directly or recovered from a palette's window colour. Some
 * colours are translucent, so they are flattened with composite before contrast, which ignores
 * alpha, compares them. The text pairings list combinations of text and ground, and each one
 * resolves to opaque colours in whichever theme it is given.
 */
#include "app/ui/Theme.h"

#include "app/widgets/StatusColors.h"

#include <QApplication>
#include <QHash>
#include <QWidget>

#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

// Splits 0xRRGGBB into an opaque colour: 0x0068d9 gives 0, 104, 217.
QColor rgb(int hex)
{
    return QColor((hex >> 16) & 0xff, (hex >> 8) & 0xff, hex & 0xff);
}

// Translucent white, as black() below is translucent black: the visible colour depends on what
// lies underneath, so flatten it with composite before measuring contrast.
QColor white(double alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QColor black(double alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

QColor srgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

struct RoleRow {
    ColorRole role;
    QColor light;
    QColor dark;
};

// Every role's colour in both appearances. The navy rows are the same in both: the shell's bars and
// the sign-in screens keep their look whatever the window does.
const std::array<RoleRow, 39> &roleTable()
{
    // Built on the first call and shared afterwards. The array size has to match the rows: a
    // larger one would compile but end in value-initialised rows with invalid colours. Lookups go
    // by role, so the order of the rows is free.
    static const std::array<RoleRow, 39> rows {{
        {ColorRole::window, rgb(0xf5f5f7), rgb(0x1e1e20)},
        {ColorRole::surface, rgb(0xffffff), rgb(0x28282b)},
        {ColorRole::control, rgb(0xfbfbfd), rgb(0x333336)},
        {ColorRole::text, rgb(0x1d1d1f), rgb(0xececee)},
        {ColorRole::secondaryText, rgb(0x5c5c61), rgb(0xa1a1a6)},
        {ColorRole::placeholder, rgb(0x6e6e73), rgb(0x98989d)},
        {ColorRole::separator, black(0.12), white(0.14)},
        {ColorRole::outline, black(0.2), white(0.22)},
        {ColorRole::toggleOutline, black(0.55), white(0.45)},
        {ColorRole::fill, black(0.06), white(0.1)},
        {ColorRole::hover, black(0.04), white(0.06)},
        {ColorRole::accent, rgb(0x0068d9), rgb(0x0a6cdb)},
        {ColorRole::accentText, rgb(0x0068d9), rgb(0x409cff)},
        {ColorRole::onAccent, rgb(0xffffff), rgb(0xffffff)},
        // The accent itself is too deep for a thin ring on the dark window: dark lifts it.
        {ColorRole::focusRing, rgb(0x0068d9), rgb(0x409cff)},
        {ColorRole::brandHeaderLeading, srgb(0.06, 0.18, 0.38), srgb(0.06, 0.18, 0.38)},
        {ColorRole::brandHeaderTrailing, srgb(0.04, 0.12, 0.28), srgb(0.04, 0.12, 0.28)},
        {ColorRole::brandBar, srgb(0.04, 0.10, 0.22), srgb(0.04, 0.10, 0.22)},
        {ColorRole::brandSubBar, srgb(0.03, 0.08, 0.18), srgb(0.03, 0.08, 0.18)},
        {ColorRole::brandBackdropTop, srgb(0.06, 0.12, 0.24), srgb(0.06, 0.12, 0.24)},
        {ColorRole::brandBackdropBottom, srgb(0.03, 0.07, 0.16), srgb(0.03, 0.07, 0.16)},
        {ColorRole::brandSkyTop, srgb(0.04, 0.14, 0.30), srgb(0.04, 0.14, 0.30)},
        {ColorRole::brandSkyMiddle, srgb(0.02, 0.08, 0.20), srgb(0.02, 0.08, 0.20)},
        {ColorRole::brandSkyBottom, srgb(0.01, 0.05, 0.14), srgb(0.01, 0.05, 0.14)},
        {ColorRole::brandEmblemTop, srgb(0.06, 0.16, 0.36), srgb(0.06, 0.16, 0.36)},
        {ColorRole::brandEmblemBottom, srgb(0.04, 0.10, 0.24), srgb(0.04, 0.10, 0.24)},
        {ColorRole::brandWelcomeTop, srgb(0.05, 0.11, 0.22), srgb(0.05, 0.11, 0.22)},
        {ColorRole::brandWelcomeBottom, srgb(0.03, 0.07, 0.15), srgb(0.03, 0.07, 0.15)},
        {ColorRole::brandDeep, srgb(0.02, 0.06, 0.14), srgb(0.02, 0.06, 0.14)},
        {ColorRole::brandMarkTop, srgb(0.08, 0.22, 0.44), srgb(0.08, 0.22, 0.44)},
        {ColorRole::brandButtonLeading, srgb(0.09, 0.37, 0.65), srgb(0.09, 0.37, 0.65)},
        {ColorRole::brandButtonTrailing, srgb(0.06, 0.28, 0.52), srgb(0.06, 0.28, 0.52)},
        {ColorRole::brandSelection, white(0.22), white(0.22)},
        {ColorRole::brandField, white(0.07), white(0.07)},
        {ColorRole::brandFieldOutline, white(0.12), white(0.12)},
        {ColorRole::onBrand, white(1.0), white(1.0)},
        {ColorRole::onBrandSecondary, white(0.72), white(0.72)},
        {ColorRole::onBrandTertiary, white(0.58), white(0.58)},
        {ColorRole::onBrandPlaceholder, white(0.55), white(0.55)},
    }};
    return rows;
}

struct TintRow {
    Tint tint;
    // Null for a tint that can't be asked for by name.
    const char *name;
    QColor light;
    QColor dark;
};

// The system colours as the two appearances give them; the status colours and the other colours of
// the screens are fixed sRGB values, the same in both but for the meter blue.
const std::array<TintRow, 20> &tintTable()
{
    static const std::array<TintRow, 20> rows {{
        {Tint::red, "red", rgb(0xff3b30), rgb(0xff453a)},
        {Tint::orange, "orange", rgb(0xff9500), rgb(0xff9f0a)},
        {Tint::yellow, "yellow", rgb(0xffcc00), rgb(0xffd60a)},
        {Tint::green, "green", rgb(0x34c759), rgb(0x30d158)},
        {Tint::mint, "mint", rgb(0x00c7be), rgb(0x63e6e2)},
        {Tint::teal, "teal", rgb(0x30b0c7), rgb(0x40c8e0)},
        {Tint::cyan, "cyan", rgb(0x32ade6), rgb(0x64d2ff)},
        {Tint::blue, "blue", rgb(0x007aff), rgb(0x0a84ff)},
        {Tint::indigo, "indigo", rgb(0x5856d6), rgb(0x5e5ce6)},
        {Tint::purple, "purple", rgb(0xaf52de), rgb(0xbf5af2)},
        {Tint::pink, "pink", rgb(0xff2d55), rgb(0xff375f)},
        {Tint::brown, "brown", rgb(0xa2845e), rgb(0xac8e68)},
        {Tint::gray, "gray", rgb(0x8e8e93), rgb(0x8e8e93)},
        {Tint::statusRed, nullptr, StatusColors::statusRed(), StatusColors::statusRed()},
        {Tint::statusAmber, nullptr, StatusColors::statusAmber(), StatusColors::statusAmber()},
        {Tint::statusGreen, nullptr, StatusColors::statusGreen(), StatusColors::statusGreen()},
        // The meter blue is too deep to see on the dark window: dark lifts it.
        {Tint::meterBlue, nullptr, srgb(0.09, 0.37, 0.65), srgb(0.30, 0.58, 0.88)},
        {Tint::libraryGreen, nullptr, srgb(0.25, 0.55, 0.45), srgb(0.25, 0.55, 0.45)},
        {Tint::referenceGreen, nullptr, srgb(0.1, 0.5, 0.42), srgb(0.1, 0.5, 0.42)},
        {Tint::voyageGold, nullptr, srgb(0.7, 0.5, 0.1), srgb(0.7, 0.5, 0.1)},
    }};
    return rows;
}

// Undoes the sRGB transfer curve, giving linear light from 0 to 1; the luminance weights below
// hold only for linear values.
double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Interpolates the stored sRGB channels, not linear light, and ignores both alphas, so the result
// is opaque. A t of 0 gives `from` and 1 gives `to`; white to black at 0.25 leaves each channel at
// 0.75.
QColor mix(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
        float(from.greenF() + (to.greenF() - from.greenF()) * t),
        float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

} // namespace

// The match is exact and case-sensitive, and a name that isn't in the table gives gray.
Tint tintNamed(const QString &name)
{
    for (const TintRow &row : tintTable()) {
        // The null check keeps rows without a name out of the comparison, so the status colours
        // can't be reached from here.
        if (row.name && name == QLatin1String(row.name))
            return row.tint;
    }
    return Tint::gray;
}

// The ratio runs from 1 for equal luminances to 21 for black on white (1.05 / 0.05), whichever
// colour comes first. Alpha plays no part, so translucent colours must be flattened beforehand.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Flattens a colour onto its background. An opaque colour comes back unchanged; otherwise its
// alpha is the share of the mix. Black at 0.12 over white leaves 0.88 in each channel. The
// background counts as opaque whatever its alpha, so a stack of translucent layers has to be
// flattened from the bottom up.
QColor composite(const QColor &color, const QColor &background)
{
    if (color.alpha() == 255)
        return color;
    QColor opaque = background;
    opaque.setAlpha(255);
    return mix(opaque, QColor(color.red(), color.green(), color.blue()), color.alphaF());
}

// Scales the alpha the colour already has instead of replacing it: a colour at 0.22 with a factor
// of 0.5 ends at 0.11.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

Theme Theme::light()
{
    return Theme(Appearance::light);
}

Theme Theme::dark()
{
    return Theme(Appearance::dark);
}

Theme Theme::of(Appearance appearance)
{
    return Theme(appearance);
}

// Judges by the lightness of the window colour, which is about 0.96 in the light table and 0.12 in
// the dark one. A palette made by palette() therefore leads back to its own appearance, as long as
// both window rows stay on their side of 0.5.
Theme Theme::of(const QPalette &palette)
{
    return Theme(palette.color(QPalette::Window).lightnessF() < 0.5 ? Appearance::dark : Appearance::light);
}

// Without a widget the application's palette decides.
Theme Theme::of(const QWidget *widget)
{
    return of(widget ? widget->palette() : QApplication::palette());
}

QColor Theme::color(ColorRole role) const
{
    for (const RoleRow &row : roleTable()) {
        if (row.role == role)
            return isDark() ? row.dark : row.light;
    }
    return {}; // a role without its row: the kit's test catches it
}

QColor Theme::tint(Tint tint) const
{
    for (const TintRow &row : tintTable()) {
        if (row.tint == tint)
            return isDark() ? row.dark : row.light;
    }
    return {}; // a tint without its row: the kit's test catches it
}

// Returns the ink flattened onto the background, moved towards black or white only if its contrast
// falls short. The result is opaque even for a translucent ink, so it belongs on that background
// alone.
QColor Theme::readable(const QColor &ink, const QColor &background) const
{
    // A translucent background is taken to lie on the window.
    const QColor ground = composite(background, color(ColorRole::window));
    const QColor start = composite(ink, ground);
    if (contrast(start, ground) >= minimumTextContrast)
        return start;
    // Towards black on a light background, towards white on a dark one, in small steps, so the
    // hue stays and the change is no larger than it must be; a hair past the minimum, so that
    // rounding the colour to 16 bits a channel never takes it back under.
    const QColor target = luminance(ground) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    // The 0.18 above is close to the luminance at which black and white contrast equally with the
    // ground (about 0.179, at 4.58 to 1). Either target thus offers at least about 4.56 on its
    // side of the split. Each step mixes from the starting colour, so step 30 is exactly 30 % of
    // the way.
    for (int step = 1; step <= 100; ++step) {
        const QColor candidate = mix(start, target, step / 100.0);
        if (contrast(candidate, ground) >= minimumTextContrast + 0.05)
            return candidate;
    }
    // Step 100 is already the target, so this is reached only when even black or white misses the
    // raised minimum.
    return target;
}

// The counterpart of readable: the text colour is fixed and the fill gives way. The onAccent role
// is white in both appearances, so darkening the fill raises the contrast.
QColor Theme::solidFill(const QColor &tint) const
{
    const QColor ink = color(ColorRole::onAccent);
    const QColor start = composite(tint, color(ColorRole::window));
    QColor fill = start;
    // The test comes before the first step, so a tint that is already deep enough is only
    // flattened. Mixing from `start` keeps the steps even; mixing from the last fill would
    // compound them.
    for (int step = 1; contrast(ink, fill) < minimumTextContrast + 0.05 && step <= 100; ++step)
        fill = mix(start, Qt::black, step / 100.0);
    return fill;
}

QPalette Theme::palette() const
{
    // This constructor derives the roles not set below, such as the bevel shades, from the button
    // and window colours.
    QPalette p(color(ColorRole::control), color(ColorRole::window));
    const QColor text = color(ColorRole::text);
    // Both groups get the same colours, so a window looks the same when it loses activation.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // Theme::of(palette) reads the appearance back from this role.
        p.setColor(group, QPalette::Window, color(ColorRole::window));
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, color(ColorRole::surface));
        p.setColor(group, QPalette::AlternateBase, color(ColorRole::window));
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, color(ColorRole::control));
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::ToolTipBase, color(ColorRole::surface));
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, color(ColorRole::placeholder));
        p.setColor(group, QPalette::Highlight, color(ColorRole::accent));
        p.setColor(group, QPalette::HighlightedText, color(ColorRole::onAccent));
        p.setColor(group, QPalette::Link, color(ColorRole::accentText));
        p.setColor(group, QPalette::LinkVisited, color(ColorRole::accentText));
        p.setColor(group, QPalette::BrightText, color(ColorRole::onAccent));
    }
    // Flattened to an opaque colour, so disabled text doesn't vary with what it is drawn on. In
    // the light appearance, 29 at 35 % over 245 gives a red channel of about 169.
    const QColor disabled = composite(withAlpha(text, 0.35), color(ColorRole::window));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::Window, color(ColorRole::window));
    p.setColor(QPalette::Disabled, QPalette::Base, color(ColorRole::window));
    p.setColor(QPalette::Disabled, QPalette::Button, color(ColorRole::control));
    p.setColor(QPalette::Disabled, QPalette::Highlight,
        composite(withAlpha(color(ColorRole::accent), 0.4), color(ColorRole::window)));
    p.setColor(QPalette::Disabled, QPalette::PlaceholderText, disabled);
    return p;
}

// Lists combinations as roles and tints, not colours, so the same list can be resolved in either
// appearance. A new pairing of text and ground in the interface needs an entry here to be covered.
QList<Theme::TextPairing> Theme::textPairings()
{
    using R = ColorRole;
    QList<TextPairing> pairs;
    // `under` matters only when the background is translucent, and `washAlpha` only when there is
    // a wash.
    const auto add = [&pairs](R text, R background, R under = R::window, std::optional<Tint> wash = std::nullopt,
                         double washAlpha = 0) {
        pairs.append({text, background, under, wash, washAlpha});
    };
    // The window's text sits on the window, on surfaces, on a button face and on the quiet fills.
    for (R text : {R::text, R::secondaryText}) {
        for (R ground : {R::window, R::surface, R::control})
            add(text, ground);
        add(text, R::fill);
        // Hover is translucent, so the surface it is drawn on has to be named; the fill above
        // falls back to the window.
        add(text, R::hover, R::surface);
        // The summary cards and chips: a tint washed over the window, up to 13 % when hot.
        for (Tint wash : {Tint::statusRed, Tint::statusAmber, Tint::statusGreen, Tint::red, Tint::orange, Tint::green,
                 Tint::blue, Tint::purple, Tint::teal, Tint::gray, Tint::meterBlue})
            add(text, R::window, R::window, wash, 0.13);
    }
    add(R::placeholder, R::surface);
    add(R::placeholder, R::window);
    add(R::accentText, R::window);
    add(R::accentText, R::surface);
    add(R::onAccent, R::accent);
    // Fourteen grounds with three text strengths and one selection each make 56 pairings.
    for (R ground : {R::brandHeaderLeading, R::brandHeaderTrailing, R::brandBar, R::brandSubBar, R::brandBackdropTop,
             R::brandBackdropBottom, R::brandWelcomeTop, R::brandWelcomeBottom, R::brandDeep, R::brandSkyTop,
             R::brandSkyMiddle, R::brandSkyBottom, R::brandEmblemTop, R::brandEmblemBottom}) {
        for (R text : {R::onBrand, R::onBrandSecondary, R::onBrandTertiary})
            add(text, ground);
        // The selection is white at 22 %, so its colour depends on the bar below: a red channel of
        // 0.04 becomes 0.04 + 0.96 × 0.22, about 0.25.
        add(R::onBrand, R::brandSelection, ground);
    }
    // Fields on the navy belong to the sign-in and onboarding backdrops.
    for (R ground : {R::brandBackdropTop, R::brandBackdropBottom, R::brandWelcomeTop, R::brandWelcomeBottom,
             R::brandBar, R::brandDeep}) {
        for (R text : {R::onBrand, R::onBrandSecondary, R::onBrandPlaceholder})
            add(text, R::brandField, ground);
    }
    add(R::onBrand, R::brandButtonLeading);
    add(R::onBrand, R::brandButtonTrailing);
    return pairs;
}

// Builds the ground from the bottom up: window, `under`, background, then the wash. Each step
// yields an opaque colour for the next to lie on, so changing the order would change the result.
QColor Theme::TextPairing::backgroundIn(const Theme &theme) const
{
    QColor ground = composite(theme.color(background), composite(theme.color(under), theme.color(ColorRole::window)));
    // Blue at 0.13 over the light window turns 245, 245, 247 into about 213, 229, 248.
    if (wash)
        ground = composite(withAlpha(theme.tint(*wash), washAlpha), ground);
    return ground;
}

// Text roles can be translucent too, such as onBrandSecondary at 72 % white, so the text is
// flattened onto the finished ground, wash included. The result can go straight into contrast with
// backgroundIn.
QColor Theme::TextPairing::textIn(const Theme &theme) const
{
    return composite(theme.color(text), backgroundIn(theme));
}

} // namespace ui
