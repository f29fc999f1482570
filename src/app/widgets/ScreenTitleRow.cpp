/*
 * Builds the left part of a title row at once, in its constructor. The labels belong to the
 * screen, but the row has no parent until the screen adds it to a layout.
 */
#include "app/widgets/ScreenTitleRow.h"

#include "app/ui/Label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ScreenTitleRow::ScreenTitleRow(QWidget *screen, const QString &symbol, int symbolSize, const QString &title,
    const QString &lineText, const ui::TextStyle &lineStyle)
    : row(new QHBoxLayout)
{
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(12);
    row->addWidget(new ui::SymbolLabel(symbol, symbolSize, ui::ColorRole::accentText, screen));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(title, ui::Text::screenTitle, ui::ColorRole::text, screen));
    line = new ui::Label(lineText, lineStyle, ui::ColorRole::secondaryText, screen);
    titles->addWidget(line);
    row->addLayout(titles);
    // The stretch pushes whatever the screen adds afterwards to the right edge.
    row->addStretch(1);
}
