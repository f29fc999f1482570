/*
 * Supplies the colours, button styles and painting helpers from which the sheets build a common
 * look. Neutral colours are read from the application palette, while the system colours are fixed
 * values. The button helpers turn colours into style sheet text, and the export button gets its
 * menu from the same function that can fill any other menu. The paint helpers draw straight onto
 * the caller's painter, with the chip using the text helper for its caption.
 */
#include "features/task_library/TaskSheetStyle.h"

#include "app/ShellStyle.h"
#include "platform/gui/Symbols.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace TaskSheetStyle {

// Read from the palette on each call, so a caller that asks again after a palette change gets the
// new colour.
QColor windowBackground()
{
    return QApplication::palette().color(QPalette::Window);
}

QColor controlBackground()
{
    return QApplication::palette().color(QPalette::Base);
}

QColor primary()
{
    QColor c = QApplication::palette().color(QPalette::WindowText);
    // Only the opacity is changed, so the text keeps the palette's colour and blends with whatever
    // lies below it.
    c.setAlphaF(0.85f);
    return c;
}

QColor secondary()
{
    return ShellStyle::secondary();
}

QColor tertiary()
{
    QColor c = QApplication::palette().color(QPalette::WindowText);
    c.setAlphaF(0.3f);
    return c;
}

QColor systemRed()
{
    return QColor(255, 59, 48);
}

QColor systemOrange()
{
    return QColor(255, 149, 0);
}

QColor systemGreen()
{
    return QColor(52, 199, 89);
}

QColor systemBlue()
{
    return QColor(0, 122, 255);
}

QColor systemPurple()
{
    return QColor(175, 82, 222);
}

void makeProminent(QPushButton *button, const QColor &tint)
{
    button->setFont(ShellStyle::font(13, QFont::Medium));
    // The three placeholders are the normal, hover and disabled fills. darker(110) divides the
    // brightness by 1.1, which leaves about 91 % of it, and the disabled fill is the tint at 35 %
    // opacity. One arg() call with all three values replaces them in a single pass.
    button->setStyleSheet(
        u"QPushButton { color: white; background: %1; border: none; border-radius: 6px; padding: 5px 14px; }"
        u"QPushButton:hover { background: %2; }"
        u"QPushButton:disabled { background: %3; color: rgba(255,255,255,0.8); }"_s.arg(
            ShellStyle::css(tint), ShellStyle::css(tint.darker(110)), ShellStyle::css(withAlpha(tint, 0.35))));
}

void makePlain(QLineEdit *field, qreal pixels)
{
    field->setFont(ShellStyle::font(pixels));
    field->setFrame(false);
    field->setStyleSheet(u"QLineEdit { background: transparent; border: none; }"_s);
}

QToolButton *symbolButton(const QString &symbolName, qreal pixels, const QColor &color, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    // The size is cut to whole pixels for both the icon and its box, so 12.8 gives 12 in both
    // places.
    button->setIcon(Symbols::icon(symbolName, color, int(pixels)));
    button->setIconSize(QSize(int(pixels), int(pixels)));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(u"QToolButton { border: none; background: transparent; padding: 0; }"_s);
    // The name is built from the symbol, so two buttons with the same symbol under one parent also
    // share their object name.
    button->setObjectName(u"symbol:"_s + symbolName);
    return button;
}

QToolButton *exportMenuButton(const QColor &color, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(u"exportMenu"_s);
    button->setText(u"Export"_s);
    button->setIcon(Symbols::icon(u"square.and.arrow.up"_s, color, 12));
    button->setIconSize(QSize(12, 12));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A click opens the menu at once, as the button has no action of its own; the style sheet
    // below hides the arrow Qt would otherwise draw.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFont(ShellStyle::font(12, QFont::Medium));
    button->setCursor(Qt::PointingHandCursor);
    // Every shade derives from `color`: full for text, 10 % for the fill and 25 % for the outline.
    // Disabled, the text drops to 40 %, and fill and border both use the 5 % shade through the
    // repeated %5.
    button->setStyleSheet(u"QToolButton { color: %1; background: %2; border: 0.5px solid %3; border-radius: 7px;"
                          u" padding: 7px 11px; }"
                          u"QToolButton:disabled { color: %4; background: %5; border-color: %5; }"
                          u"QToolButton::menu-indicator { image: none; width: 0; }"_s.arg(ShellStyle::css(color),
                              ShellStyle::css(withAlpha(color, 0.1)), ShellStyle::css(withAlpha(color, 0.25)),
                              ShellStyle::css(withAlpha(color, 0.4)), ShellStyle::css(withAlpha(color, 0.05))));
    // The button is made the parent because setMenu() does not take ownership of the menu.
    auto *menu = new QMenu(button);
    addExportEntries(menu);
    button->setMenu(menu);
    return button;
}

void addExportEntries(QMenu *menu)
{
    const QColor ink = primary();
    struct Entry {
        const char *text;
        const char *symbol;
        const char *name;
    };
    // The third column becomes the action's object name. The actions are not connected here, so
    // these names are what a caller can look them up by.
    static constexpr Entry entries[] = {
        {"Export CSV", "doc.text", "exportCSV"},
        {"Export for Excel (.csv)", "tablecells", "exportExcel"},
        {"Export PDF", "doc.richtext", "exportPDF"},
    };
    for (const Entry &e : entries) {
        QAction *action = menu->addAction(Symbols::icon(QString::fromUtf8(e.symbol), ink), QString::fromUtf8(e.text));
        action->setObjectName(QString::fromUtf8(e.name));
    }
}

void paintText(
    QPainter &p, const QRectF &rect, const QString &text, const QFont &font, const QColor &color, Qt::Alignment flags)
{
    p.setFont(font);
    p.setPen(color);
    // The text is measured with the same font it is drawn in; otherwise the cut would not match
    // the width. Font and pen stay set on the painter afterwards.
    const QFontMetricsF metrics(font);
    p.drawText(rect, int(flags), metrics.elidedText(text, Qt::ElideRight, rect.width()));
}

void paintChip(
    QPainter &p, const QRectF &rect, const QString &text, const QFont &font, const QColor &color, double radius)
{
    QPainterPath path;
    // A radius of half the height gives a capsule: a chip 20 high with radius 10 has half-circles
    // at its ends.
    path.addRoundedRect(rect, radius, radius);
    // Only the antialiasing hint is undone here; the text that follows still leaves its font and
    // pen on the painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, withAlpha(color, 0.1));
    p.restore();
    // The text may use the full width of the chip, so any side padding has to be part of the
    // `rect` passed in.
    paintText(p, rect, text, font, color, Qt::AlignCenter);
}

} // namespace TaskSheetStyle
