#pragma once

#include "app/ui/Theme.h"

#include <QColor>

#include <variant>

namespace ui {

// A colour as a widget asks for it: a role, a tint, or a colour a record or caller gives, at an
// opacity. It becomes a colour only when painted, in the theme of the widget's palette, so a
// change of appearance needs no rebuilding.
class Ink {
public:
    // Implicit, so a role, a tint or a colour is written where an ink is asked for.
    Ink(ColorRole role) : m_source(role) { }
    Ink(Tint tint) : m_source(tint) { }
    // A colour that is the same in both appearances (a record's, or one a caller is given).
    Ink(const QColor &color) : m_source(color) { }
    Ink(Qt::GlobalColor color) : m_source(QColor(color)) { }
    static Ink fixed(const QColor &color) { return Ink(color); }

    Ink withAlpha(double alpha) const
    {
        Ink ink = *this;
        ink.m_alpha *= alpha;
        return ink;
    }

    // The colour in `theme`, at the ink's opacity.
    QColor in(const Theme &theme) const
    {
        QColor c;
        if (const auto *role = std::get_if<ColorRole>(&m_source))
            c = theme.color(*role);
        else if (const auto *tint = std::get_if<Tint>(&m_source))
            c = theme.tint(*tint);
        else
            c = std::get<QColor>(m_source);
        return ui::withAlpha(c, m_alpha);
    }

    // The colour for text on `background`: a role as the theme gives it (roles are made to be
    // read), a tint or given colour made readable.
    QColor textIn(const Theme &theme, const QColor &background) const
    {
        if (std::holds_alternative<ColorRole>(m_source))
            return in(theme);
        return theme.readable(in(theme), background);
    }

    bool isRole() const { return std::holds_alternative<ColorRole>(m_source); }
    friend bool operator==(const Ink &, const Ink &) = default;

private:
    std::variant<ColorRole, Tint, QColor> m_source;
    double m_alpha = 1.0;
};

} // namespace ui
