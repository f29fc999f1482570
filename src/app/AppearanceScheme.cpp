#include "app/AppearanceScheme.h"

#include "app/ui/Theme.h"

#include <QApplication>
#include <QPalette>

AppearanceScheme appearanceFromStoredText(const QString &text)
{
    return fromRawValue<AppearanceScheme>(text).value_or(AppearanceScheme::system);
}

ui::Appearance appearanceFor(AppearanceScheme scheme)
{
    // The platform's palette as it was before the application first chose one: Qt 6.4 does not
    // report the desktop's dark mode, so "Match System" reads it from this palette.
    static const QPalette platform = QApplication::palette();
    switch (scheme) {
    case AppearanceScheme::dark: return ui::Appearance::dark;
    case AppearanceScheme::light: return ui::Appearance::light;
    case AppearanceScheme::system: break;
    }
    return ui::Theme::of(platform).appearance();
}

void applyAppearance(AppearanceScheme scheme)
{
    QApplication::setPalette(ui::Theme::of(appearanceFor(scheme)).palette());
}
