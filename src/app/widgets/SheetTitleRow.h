#pragma once

#include "app/ui/Ink.h"

#include <QString>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;
namespace ui {
class Label;
}

// The top row of a detail or search sheet: a 22-point symbol in a column 32 wide, then the title
// in the sheet-title style with a column under it for the lines the sheet adds. The sheet adds its
// buttons after, aligned to the top, and lays the row out above a divider. 20 pixels in on every
// side, 12 between.
struct SheetTitleRow {
    // How the titles share the row: they keep their own width with free room after them, or
    // take the free room (a line that wraps).
    enum class Titles { hug, fill };

    SheetTitleRow(QWidget *sheet, const QString &symbol, const ui::Ink &symbolInk, const QString &titleText,
        Titles titlesWidth = Titles::hug);

    QHBoxLayout *row;
    QVBoxLayout *titles;
    ui::Label *title = nullptr;
};
