/*
 * Creates the symbol and title labels as children of the sheet but leaves `row` without a parent,
 * so the sheet has to add it to a layout of its own.
 */
#include "app/widgets/SheetTitleRow.h"

#include "app/ui/Label.h"
#include "app/ui/Typography.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SheetTitleRow::SheetTitleRow(
    QWidget *sheet, const QString &symbol, const ui::Ink &symbolInk, const QString &titleText, Titles titlesWidth)
    : row(new QHBoxLayout), titles(new QVBoxLayout)
{
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(12);
    auto *mark = new ui::SymbolLabel(symbol, 22, symbolInk, sheet);
    mark->setFixedWidth(32);
    row->addWidget(mark, 0, Qt::AlignTop);
    titles->setSpacing(2);
    title = new ui::Label(titleText, ui::Text::sheetTitle.semibold(), ui::ColorRole::text, sheet);
    titles->addWidget(title);
    if (titlesWidth == Titles::fill) {
        row->addLayout(titles, 1);
    } else {
        row->addLayout(titles);
        // This stretch takes the free width, so buttons added afterwards end up at the right.
        row->addStretch(1);
    }
}
