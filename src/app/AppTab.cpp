#include "app/AppTab.h"

using namespace Qt::Literals::StringLiterals;

TabDescription tabDescription(AppTab tab)
{
    const AppTabRow &row = enumRow(tab);
    return {QString::fromUtf8(row.symbol), QString::fromUtf8(row.title), QString::fromUtf8(row.help)};
}

std::optional<AppTabPermissionKey> permissionKey(AppTab tab)
{
    return enumRow(tab).permissionKey;
}

std::pair<QString, QString> moduleIconAndTitle(AppTab tab)
{
    switch (tab) {
    case AppTab::bunkering: return {u"fuelpump.fill"_s, u"Bunkering"_s};
    case AppTab::shipslog: return {u"book.pages.fill"_s, u"Ship's Log"_s};
    case AppTab::calendar: return {u"calendar"_s, u"Calendar"_s};
    case AppTab::documents: return {u"doc.fill"_s, u"Documents"_s};
    case AppTab::contacts: return {u"person.crop.circle.fill"_s, u"Contacts"_s};
    case AppTab::voyage: return {u"map.fill"_s, u"Voyage Planner"_s};
    case AppTab::ism: return {u"shield.lefthalf.filled"_s, u"ISM"_s};
    case AppTab::guests: return {u"star.fill"_s, u"Guests"_s};
    case AppTab::pantry: return {u"basket.fill"_s, u"Pantry"_s};
    case AppTab::yardRefit: return {u"wrench.and.screwdriver.fill"_s, u"Yard / Refit"_s};
    case AppTab::crewBoard: return {u"bubble.left.and.bubble.right.fill"_s, u"Crew Board"_s};
    case AppTab::crewLeave: return {u"calendar.badge.clock"_s, u"Crew Leave"_s};
    case AppTab::marpol: return {u"drop.triangle.fill"_s, u"MARPOL"_s};
    case AppTab::gmdss: return {u"antenna.radiowaves.left.and.right"_s, u"GMDSS"_s};
    default: break;
    }
    // Any other tab: its raw value with the first letter upper case and the rest lower case.
    const QString raw = rawValue(tab);
    return {u"square"_s, raw.left(1).toUpper() + raw.mid(1).toLower()};
}
