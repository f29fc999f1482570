#include "app/ComingSoonView.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"

using namespace Qt::Literals::StringLiterals;

ComingSoonView::ComingSoonView(const QString &title, QWidget *parent)
    : ui::EmptyState(u"hammer.fill"_s, title, u"Coming soon"_s, parent), m_title(title)
{
    setObjectName(u"comingSoon"_s);
    setSpacing(16);
    setSymbolStyle(40, ui::ColorRole::secondaryText);
    titleLabel()->setObjectName(u"comingSoonTitle"_s);
    setTitleStyle(ui::Text::sheetTitle.semibold());
    setMessageStyle(ui::Text::callout);
}

NoVesselView::NoVesselView(bool canAddVessel, QWidget *parent)
    : ui::EmptyState(u"helm"_s, u"Add your first vessel to get started"_s, QString(), parent)
{
    setObjectName(u"noVesselState"_s);
    setSpacing(16);
    setSymbolStyle(48, ui::ColorRole::secondaryText);
    setTitleStyle(ui::Text::body, ui::ColorRole::secondaryText);
    if (!canAddVessel)
        return;
    ui::PillButton *add = addAction(u"Add vessel"_s, true);
    add->setObjectName(u"addVesselButton"_s);
    add->setPadding(14, 6);
    connect(add, &QPushButton::clicked, this, &NoVesselView::addVesselRequested);
}
