#pragma once

#include "app/ui/Typography.h"

#include <QString>

class QHBoxLayout;
class QWidget;
namespace ui {
class Label;
}

// The title row of a tab screen: `symbol` in the accent's text colour, the screen's title over a
// second line (the vessel's name, mostly), then free room; the screen adds its buttons after it and
// lays the row out above a divider. 20 pixels in at the sides and 14 at top and bottom, 12 between.
struct ScreenTitleRow {
    ScreenTitleRow(QWidget *screen, const QString &symbol, int symbolSize, const QString &title,
        const QString &line = {}, const ui::TextStyle &lineStyle = ui::Text::body);

    QHBoxLayout *row;
    ui::Label *line;
};
