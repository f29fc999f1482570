/*
 * Builds a page whose equal stretches above and below hold the spinner and text at mid-height; the
 * page's parent owns it all.
 */
#include "app/widgets/LoadingPage.h"

#include "app/ui/Label.h"
#include "app/ui/Spinner.h"

#include <QVBoxLayout>

QWidget *loadingPage(const QString &text, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(new ui::Spinner(24, ui::ColorRole::secondaryText, page), 0, Qt::AlignCenter);
    column->addWidget(
        new ui::Label(text, ui::Text::subheadline, ui::ColorRole::secondaryText, page), 0, Qt::AlignCenter);
    column->addStretch(1);
    return page;
}
