/*
 * Turns the stored contacts and a filter into the sections of the list. filtered() narrows the
 * contacts to one vessel, applies the favourites, role and search filters and sorts by name;
 * build() then splits that result by sectionKey(), with emergency contacts taken out in front when
 * their section shows. The functions keep no state and return copies, so a result stays valid when
 * the stored list changes.
 */
#include "features/contacts/ContactSections.h"

#include "model/LocaleFormat.h"

#include <QMap>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ContactSections {

QList<ShipContact> vesselContacts(const QList<ShipContact> &all, const std::optional<QUuid> &vessel)
{
    QList<ShipContact> contacts;
    if (!vessel)
        return contacts;
    for (const ShipContact &contact : all) {
        if (contact.vesselID == *vessel)
            contacts.append(contact);
    }
    return contacts;
}

namespace {

bool matches(const ShipContact &contact, const QString &name, const QString &search)
{
    // Each field is searched by itself, so a search that runs from the end of the name into the
    // company finds nothing.
    const auto has = [&search](const QString &text) { return text.contains(search, Qt::CaseInsensitive); };
    return has(name) || has(contact.company) || has(rawValue(contact.role)) || has(contact.port)
        || has(contact.email) || has(contact.phone);
}

struct Named {
    QString name; // composed, for the order
    // Points into the list given to filtered(), so a Named must not outlive that call.
    const ShipContact *contact;
};

} // namespace

QList<ShipContact> filtered(const QList<ShipContact> &all, const ContactFilter &filter)
{
    // Without a chosen vessel nothing is listed, rather than the contacts of all vessels.
    if (!filter.vessel)
        return {};
    QList<Named> kept;
    for (const ShipContact &contact : all) {
        if (contact.vesselID != *filter.vessel)
            continue;
        if (filter.favoritesOnly && !contact.isFavorite)
            continue;
        if (filter.role && contact.role != *filter.role)
            continue;
        const QString name = contact.displayName();
        if (!filter.search.isEmpty() && !matches(contact, name, filter.search))
            continue;
        // Composing makes both spellings of a letter sort alike: E followed by the combining
        // accent U+0301 becomes the single É, U+00C9.
        kept.append({name.normalized(QString::NormalizationForm_C), &contact});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Named &a, const Named &b) {
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    QList<ShipContact> contacts;
    contacts.reserve(kept.size());
    for (const Named &named : std::as_const(kept))
        contacts.append(*named.contact);
    return contacts;
}

QString sectionKey(const QString &displayName)
{
    const QString composed = displayName.normalized(QString::NormalizationForm_C);
    if (composed.isEmpty())
        return QString();
    // A character beyond U+FFFF takes two UTF-16 units, and taking one would leave half a pair as
    // the key. Upper-casing can lengthen the key: a name starting with "ß" gets "SS".
    const qsizetype length = composed.at(0).isHighSurrogate() && composed.size() > 1 ? 2 : 1;
    return composed.left(length).toUpper();
}

QList<ContactSection> build(const QList<ShipContact> &all, const ContactFilter &filter)
{
    const QList<ShipContact> contacts = filtered(all, filter);
    QList<ContactSection> sections;
    // Tested on the filtered contacts, so a search that no emergency contact passes also removes
    // the emergency section.
    const bool emergencyShown = !filter.role && !filter.favoritesOnly
        && std::any_of(contacts.cbegin(), contacts.cend(), [](const ShipContact &c) { return isEmergency(c.role); });
    if (emergencyShown) {
        ContactSection emergency;
        emergency.emergency = true;
        for (const ShipContact &contact : contacts) {
            if (isEmergency(contact.role))
                emergency.contacts.append(contact);
        }
        sections.append(emergency);
    }
    // QMap orders its keys in the same plain code-point order as the names.
    QMap<QString, ContactSection> letters;
    for (const ShipContact &contact : contacts) {
        const QString key = sectionKey(contact.displayName());
        // The lookup creates the section before the contact is tested, which is what keeps an
        // empty letter. With Adam and an emergency contact Zoe, the result is emergency with Zoe,
        // A with Adam, and Z with no rows.
        ContactSection &section = letters[key];
        section.key = key;
        if (!(emergencyShown && isEmergency(contact.role)))
            section.contacts.append(contact);
    }
    for (const ContactSection &section : std::as_const(letters))
        sections.append(section);
    return sections;
}

QString countText(int count)
{
    return LocaleFormat::counted(count, u"contact");
}

} // namespace ContactSections
