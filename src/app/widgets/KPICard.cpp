/*
 * Lays out a borderless, faintly tinted tile once, in its constructor; no label is kept in a
 * member, so a changed value needs a new card.
 */
#include "app/widgets/KPICard.h"

#include "app/ui/Label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

KPICard::KPICard(const QString &label, const QString &value, const QString &icon, QWidget *parent) : ui::Card(parent)
{
    setObjectName(u"kpiCard"_s);
    setFill(ui::Ink(ui::ColorRole::secondaryText).withAlpha(0.07));
    setOutline(std::nullopt);
    setRadius(ui::Metrics::radiusPanel);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    auto *symbol = new ui::SymbolLabel(icon, 20, ui::Tint::blue, this);
    // A fixed column keeps the texts aligned between tiles whatever the icon's width: they start
    // 12 + 32 + 10 = 54 from the layout's left edge.
    symbol->setFixedWidth(32);
    row->addWidget(symbol);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new ui::Label(label, ui::Text::caption.medium(), ui::ColorRole::secondaryText, this));
    texts->addWidget(new ui::Label(value, ui::Text::title3.medium(), ui::ColorRole::text, this));
    row->addLayout(texts);
    row->addStretch();
}
