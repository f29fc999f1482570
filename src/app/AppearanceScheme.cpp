#include "app/AppearanceScheme.h"

#include <QPalette>
#include <QWidget>

AppearanceScheme appearanceFromStoredText(const QString &text)
{
    return fromRawValue<AppearanceScheme>(text).value_or(AppearanceScheme::system);
}

namespace {
QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x1e, 0x1e, 0x20), base(0x28, 0x28, 0x2b), text(0xec, 0xec, 0xee);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x33, 0x33, 0x36));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x8e, 0x8e, 0x93));
    p.setColor(QPalette::Highlight, QColor(0x0a, 0x84, 0xff));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x0a, 0x84, 0xff));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x74));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x70, 0x70, 0x74));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x70, 0x74));
    return p;
}

QPalette lightPalette()
{
    QPalette p;
    const QColor window(0xf5, 0xf5, 0xf7), text(0x1d, 0x1d, 0x1f);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0xfb, 0xfb, 0xfd));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x8e, 0x8e, 0x93));
    p.setColor(QPalette::Highlight, QColor(0x00, 0x7a, 0xff));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x00, 0x7a, 0xff));
    return p;
}
} // namespace

void applyAppearance(QWidget &window, AppearanceScheme scheme)
{
    switch (scheme) {
    case AppearanceScheme::dark: window.setPalette(darkPalette()); break;
    case AppearanceScheme::light: window.setPalette(lightPalette()); break;
    case AppearanceScheme::system: window.setPalette(QPalette()); break;
    }
}
