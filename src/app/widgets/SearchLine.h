#pragma once

#include <QString>

class QHBoxLayout;
class QLineEdit;
class QWidget;
namespace ui {
class SymbolButton;
}

// The plain search line of a screen's filter bar: a magnifying glass, a borderless field that
// takes the bar's width and, while the field has text, a button that clears it. The bar keeps its
// own margins and spacing, and says what a change of the text filters.
namespace SearchLine {

struct Parts {
    QLineEdit *field = nullptr;
    ui::SymbolButton *clear = nullptr;
};

// Adds the line to `row`, the layout of `bar`, with both symbols `symbolSize` pixels high.
Parts add(QHBoxLayout *row, QWidget *bar, int symbolSize, const QString &placeholder, const QString &objectName);

} // namespace SearchLine
