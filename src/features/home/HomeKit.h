#pragma once

#include "app/AppTab.h"
#include "app/ui/Ink.h"
#include "app/ui/Typography.h"

#include <QMargins>
#include <QString>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace ui {
class Card;
class Divider;
class Label;
} // namespace ui

// The small pieces the home dashboard's sections are built from: frames, bars, headers and the
// empty states, as the page's sections and cards share them.
namespace HomeKit {

// Shows a tab in the page's window (by its shell), or asks for it by notification without one.
void navigate(QWidget *page, AppTab tab);

// Record text (names, titles) shows as typed, never as markup.
ui::Label *plainLabel(const QString &text, const ui::TextStyle &style, const ui::Ink &ink = ui::ColorRole::text);
// A label kept to one line, cut to the width it is given.
ui::Label *oneLine(ui::Label *label);

QHBoxLayout *row(int spacing, QWidget *host = nullptr);
QVBoxLayout *column(int spacing, QWidget *host = nullptr);

ui::Card *frame(const ui::Ink &fill, std::optional<ui::Ink> outline, double radius);
// A band across a panel in the surface colour (header rows).
ui::Card *band();
// The coloured bar left of a panel, with the panel, in a new host.
QWidget *accentBar(const ui::Ink &colour, QWidget *panel);
// A panel of the dashboard: the window colour, rounded 10, a 1-point outline; `content` receives
// its column.
ui::Card *panelFrame(const ui::Ink &outline, QVBoxLayout **content);
// The header band of a list panel: its title (which carries its own emoji) at the leading edge.
QWidget *panelHeader(const QString &title);
// The line a panel shows when it has nothing to list.
ui::Label *panelEmptyMessage(const QString &text);
ui::Divider *divider(double alpha = 1.0);

// A summary card: the window colour, rounded 14, a faint outline.
ui::Card *summaryFrame();
// The heading of a summary card: symbol and title, a spacer and a small plain button.
QWidget *cardHeader(const QString &symbol, const QString &title, const QString &button, std::function<void()> action,
    QMargins margins);
// A card's symbol and line for having nothing to show.
QWidget *cardEmptyState(const QString &symbol, const QString &text);

} // namespace HomeKit
