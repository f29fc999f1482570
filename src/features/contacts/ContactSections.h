#pragma once

#include "model/ShipContact.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// What the contacts list shows for one vessel: the contacts that pass the favourites, role and
// search filters, sorted by display name, as an emergency section (when no role or favourites
// filter is on) and one section per first character.
struct ContactFilter {
    std::optional<QUuid> vessel;
    QString search; // searched as typed, without trimming
    std::optional<ContactRole> role;
    bool favoritesOnly = false;
};

struct ContactSection {
    QString key; // "A", "7", "É"; empty for the emergency section
    bool emergency = false;
    QList<ShipContact> contacts; // the rows the section shows
};

namespace ContactSections {

// The vessel's contacts in stored order.
QList<ShipContact> vesselContacts(const QList<ShipContact> &all, const std::optional<QUuid> &vessel);
// Filtered, then sorted by display name in plain code-point order ("Zed" before "alice"); equal
// names keep their stored order.
QList<ShipContact> filtered(const QList<ShipContact> &all, const ContactFilter &filter);
// The section key of a name: its first character, upper-cased.
QString sectionKey(const QString &displayName);
// The sections in order. While the emergency section shows, emergency contacts are listed there
// only, and a letter whose contacts are all emergency contacts keeps its empty section.
QList<ContactSection> build(const QList<ShipContact> &all, const ContactFilter &filter);
// "1 contact", "0 contacts"
QString countText(int count);

} // namespace ContactSections
