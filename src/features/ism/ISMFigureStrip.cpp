/*
 * Lays out a row of figure-and-caption cells and keeps the figure labels in caption order, so
 * figures[i] belongs to the i-th caption. The labels start empty and are filled by the owner of
 * the strip.
 */
#include "features/ism/ISMFigureStrip.h"

#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/Typography.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ISMFigureStrip::ISMFigureStrip(
    QWidget *parent, const QList<QPair<QString, ui::Ink>> &captions, const Look &look, const QString &namePrefix)
    : strip(new ui::Card(parent))
{
    strip->setFill(ui::Ink(ui::ColorRole::control).withAlpha(look.fillAlpha));
    strip->setOutline(std::nullopt);
    strip->setRadius(0);
    auto *cells = new QHBoxLayout(strip);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(0);
    for (const auto &[caption, ink] : captions) {
        // The list is empty only before the first cell, so a divider goes in front of each later
        // one: three captions give two dividers.
        if (!figures.isEmpty()) {
            auto *line = new ui::Divider(strip, Qt::Vertical);
            line->setFixedHeight(look.dividerHeight);
            cells->addWidget(line);
        }
        auto *cell = new QVBoxLayout;
        cell->setContentsMargins(0, look.padding, 0, look.padding);
        cell->setSpacing(look.spacing);
        auto *figure = new ui::Label(QString(), ui::TextStyle {look.figureSize, QFont::Bold}, ink, strip);
        figure->setAlignment(Qt::AlignCenter);
        figure->setObjectName(namePrefix + caption);
        cell->addWidget(figure);
        auto *label = new ui::Label(caption, ui::Text::caption, ui::ColorRole::secondaryText, strip);
        label->setAlignment(Qt::AlignCenter);
        cell->addWidget(label);
        // The equal stretch shares the width evenly among the cells, while the dividers get none.
        cells->addLayout(cell, 1);
        figures.append(figure);
    }
}
