/*
 * Sets the card's fill, outline and radius, then stacks a title label and the content in one
 * padded column.
 */
#include "app/widgets/ChartCard.h"

#include "app/ui/Label.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

ChartCard::ChartCard(const QString &title, QWidget *content, QWidget *parent) : ui::Card(parent)
{
    setObjectName(u"chartCard"_s);
    setFill(ui::ColorRole::window);
    setOutline(ui::Ink(ui::ColorRole::secondaryText).withAlpha(0.15), ui::Metrics::hairline);
    setRadius(ui::Metrics::radiusPanel);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);
    col->addWidget(new ui::Label(title, ui::Text::body.medium(), ui::ColorRole::secondaryText, this));
    // With null content the card shows its title alone; otherwise reparenting ties the content's
    // lifetime to the card.
    if (content) {
        content->setParent(this);
        col->addWidget(content);
    }
}
