/*
 * Checks how a list of contacts is filtered, sorted and grouped into sections for one vessel. The
 * tests build contacts with the fixture but pass them straight to ContactSections, without adding
 * them to the store. The helpers names and shape turn the results into short text, so one
 * comparison covers both content and order.
 */
#include "ContactsFixture.h"
#include "features/contacts/ContactSections.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The contacts list's filters, order and sections.
class TestContactSections : public QObject {
    Q_OBJECT

    static QStringList names(const QList<ShipContact> &contacts)
    {
        QStringList list;
        for (const ShipContact &contact : contacts)
            list.append(contact.displayName());
        return list;
    }

    // "key:name,name|key:..." with "!" for the emergency section.
    static QString shape(const QList<ContactSection> &sections)
    {
        QStringList parts;
        for (const ContactSection &section : sections)
            parts.append((section.emergency ? u"!"_s : section.key) + u':' + names(section.contacts).join(u','));
        return parts.join(u'|');
    }

private slots:
    void orderAndKeys()
    {
        ContactsFixture f;
        QList<ShipContact> all {f.contact(u"alice"_s), f.contact(u"Zed"_s), f.contact(u"Bob"_s),
            f.contact(QString()), f.contact(u"Émile"_s), f.contact(u"7 Seas"_s)};
        // Belongs to another vessel, so it must be missing from both results below.
        ShipContact other = f.contact(u"Elsewhere"_s);
        other.vesselID = QUuid::createUuid();
        all.append(other);
        ContactFilter filter;
        filter.vessel = f.vessel.id;
        // The flat list sorts by character code: capitals come before small letters, and É comes
        // after both. The contact with no name sorts under its display text, Unnamed Contact.
        QCOMPARE(names(ContactSections::filtered(all, filter)),
            QStringList({u"7 Seas"_s, u"Bob"_s, u"Unnamed Contact"_s, u"Zed"_s, u"alice"_s, u"Émile"_s}));
        // Sections use the capital form of the first letter, so alice, fifth in the flat list,
        // moves into section A ahead of Bob.
        QCOMPARE(shape(ContactSections::build(all, filter)),
            u"7:7 Seas|A:alice|B:Bob|U:Unnamed Contact|Z:Zed|É:Émile"_s);
        // Without a vessel nothing is listed, rather than the contacts of every vessel.
        filter.vessel.reset();
        QVERIFY(ContactSections::build(all, filter).isEmpty());
    }

    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        // No field set on Station contains guard, so the match must come from the text of its
        // role.
        QTest::newRow("role text") << u"guard"_s << QStringList({u"Station"_s});
        QTest::newRow("case") << u"SMITH"_s << QStringList({u"John Smith"_s});
        // Case is ignored but accents are not, so Jose does not find José.
        QTest::newRow("diacritics count") << u"Jose"_s << QStringList();
        QTest::newRow("mobile is not searched") << u"0199"_s << QStringList();
        QTest::newRow("notes are not searched") << u"propeller"_s << QStringList();
        QTest::newRow("port") << u"miami"_s << QStringList({u"John Smith"_s});
    }

    void search()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        ContactsFixture f;
        ShipContact smith = f.contact(u"John"_s);
        smith.lastName = u"Smith"_s;
        smith.port = u"Miami"_s;
        smith.mobile = u"555 0199"_s;
        smith.notes = u"propeller shop"_s;
        const QList<ShipContact> all {smith, f.contact(u"José"_s), f.contact(u"Station"_s, ContactRole::coastGuard)};
        ContactFilter filter;
        filter.vessel = f.vessel.id;
        filter.search = search;
        QCOMPARE(names(ContactSections::filtered(all, filter)), found);
    }

    void emergencySection()
    {
        ContactsFixture f;
        // Coast guard, towing and emergency roles go into the top section, sorted by name. Carl is
        // therefore missing from C, which keeps only Cara, while S and T stay as empty sections.
        const QList<ShipContact> all {f.contact(u"Carl"_s, ContactRole::coastGuard, {}, true),
            f.contact(u"Tow"_s, ContactRole::towing), f.contact(u"Sos"_s, ContactRole::emergency),
            f.contact(u"Cara"_s, ContactRole::diver)};
        ContactFilter filter;
        filter.vessel = f.vessel.id;
        // Emergency contacts are listed once, on top; the letter T keeps its empty section.
        QCOMPARE(shape(ContactSections::build(all, filter)), u"!:Carl,Sos,Tow|C:Cara|S:|T:"_s);
        // With favorites only, or with a role chosen as below, there is no top section, and Carl
        // and Sos appear under their letters.
        filter.favoritesOnly = true;
        QCOMPARE(shape(ContactSections::build(all, filter)), u"C:Carl"_s);
        filter.favoritesOnly = false;
        filter.role = ContactRole::emergency;
        QCOMPARE(shape(ContactSections::build(all, filter)), u"S:Sos"_s);
    }

    void countText()
    {
        // Zero takes the plural, so the singular must depend on exactly 1 and not on less than 2.
        QCOMPARE(ContactSections::countText(0), u"0 contacts"_s);
        QCOMPARE(ContactSections::countText(1), u"1 contact"_s);
        QCOMPARE(ContactSections::countText(2), u"2 contacts"_s);
    }
};

QTEST_MAIN(TestContactSections)
#include "tst_contact_sections.moc"
