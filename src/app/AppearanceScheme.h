#pragma once

#include "model/RawEnum.h"

#include <QString>

namespace ui {
enum class Appearance;
}

// The window colour choice of the View menu, stored under "corvanta.appearance" (default
// "system"). Any stored text that is not exactly a raw value counts as `system`.
enum class AppearanceScheme { system, light, dark };

struct AppearanceSchemeRow {
    AppearanceScheme value;
    const char *raw;
    const char *title;
};

template <>
struct RawEnumTable<AppearanceScheme> {
    static constexpr std::array rows {
        AppearanceSchemeRow {AppearanceScheme::system, "system", "Match System"},
        AppearanceSchemeRow {AppearanceScheme::light, "light", "Light"},
        AppearanceSchemeRow {AppearanceScheme::dark, "dark", "Dark"},
    };
};

inline constexpr const char *appearanceKey = "corvanta.appearance";

inline QString title(AppearanceScheme scheme)
{
    return QString::fromUtf8(enumRow(scheme).title);
}

// The scheme the stored text names, `system` for anything else.
AppearanceScheme appearanceFromStoredText(const QString &text);

// The look the scheme stands for; `system` follows the platform's palette (light or dark).
ui::Appearance appearanceFor(AppearanceScheme scheme);

// Colours the whole application (windows, sheets, menus, tooltips) with the theme of the scheme.
void applyAppearance(AppearanceScheme scheme);
