#pragma once

#include "features/voyage/PlaceLookup.h"

#include <QList>
#include <QString>

#include <functional>

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QObject;
class QVBoxLayout;
class QWidget;
class TileMapView;
namespace ui {
class Label;
class PillButton;
class SegmentedControl;
} // namespace ui

// The pieces the chart sheets (the route planner and the single point picker) share.
namespace MapSheetParts {

// The top row: `title` over a status line, free room, the map type picker (Standard, Satellite,
// Hybrid; Hybrid chosen) `mapTypeWidth` wide, what `accessories` adds, then Cancel (it rejects the
// sheet) and the confirm button; over a divider.
struct Header {
    ui::Label *status;
    ui::SegmentedControl *mapType;
    ui::PillButton *confirm;
};
Header addHeader(QDialog *sheet, QVBoxLayout *outer, const QString &title, int mapTypeWidth, const QString &confirmText,
    const std::function<void(QHBoxLayout *)> &accessories = {});

// Shows on `map` the map type chosen in `picker`.
void showMapType(ui::SegmentedControl *picker, TileMapView *map);

// A search field for place names, 8 pixels in, added to `column`: Return hands its text to
// `search`, and emptying it calls `cleared`.
QLineEdit *addPlaceSearch(QVBoxLayout *column, const QString &placeholder, QWidget *parent, QObject *context,
    const std::function<void(const QString &)> &search, const std::function<void()> &cleared);
// Up to 10 places for `text` (trimmed) to `found`, on the thread of `context`; none at once for
// no text.
void findPlaces(const QString &text, QObject *context, const std::function<void(QList<FoundPlace>)> &found);
// Shows the first 6 places in `rows` (its widget hidden when there is none) as plain buttons with
// a pin, their text from `label`; a click hands the place to `chosen`.
void showPlaceRows(QVBoxLayout *rows, const QList<FoundPlace> &places,
    const std::function<QString(const FoundPlace &)> &label, QObject *context,
    const std::function<void(const FoundPlace &)> &chosen);

// Takes every item out of `layout`, its widgets deleted once control returns to the event loop.
void clearRows(QVBoxLayout *layout);

} // namespace MapSheetParts
