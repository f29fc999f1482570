/*
 * Fills a fixture store with sample contacts and subscriptions, shows each screen or form, and
 * saves a grab of it as a PNG, next to one PDF card. Dates are offsets from the fixture's fixed
 * moment, so expiry and renewal states do not drift from run to run. The checks cover little more
 * than that the files could be written; the records are picked to make different looks appear in
 * the pictures. The order matters: a view is grabbed after its data is stored and pending events
 * have been processed.
 */
#include "ContactsFixture.h"
#include "app/support/Pictures.h"
#include "features/contacts/AddContactView.h"
#include "features/contacts/AddSubscriptionView.h"
#include "features/contacts/ContactCard.h"
#include "features/contacts/ContactList.h"
#include "features/contacts/ContactsView.h"
#include "features/contacts/SubscriptionsView.h"

#include <QDir>
#include <QFile>
#include <QListView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Draws the contacts and subscriptions screens and their forms over fixed data, and writes a
// contact card with long notes as a PDF, into the folder named by CORVANTA_PICTURES_DIR, for a
// person to look at; skipped when it is not set.
class TestContactsPictures : public QObject {
    Q_OBJECT
private slots:
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        // Skips before any widget or folder is created, so an ordinary test run leaves nothing
        // behind.
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        // Creates missing parent folders too, and accepts a folder that already exists.
        QDir().mkpath(folder);
        preparePictures();
        ContactsFixture f;
        ShipContact guard = f.contact(u"Sector"_s, ContactRole::coastGuard, u"US Coast Guard"_s);
        guard.lastName = u"Miami"_s;
        guard.vhfChannel = u"16"_s;
        guard.phone = u"+1 305 535 4472"_s;
        VendorComplianceDocument coi;
        coi.docType = VendorComplianceDocType::insuranceCertificate;
        // Twenty days ahead of the fixed moment: a certificate still valid but close to its end.
        coi.expiryDate = ContactsFixture::fixedNow().addDays(20);
        guard.complianceDocuments.append(coi);
        f.add(guard);
        ShipContact marina = f.contact(u"Ana"_s, ContactRole::marina, u"Southport Marina"_s, true);
        marina.lastName = u"Ruiz"_s;
        marina.email = u"dockmaster@southport.example"_s;
        marina.port = u"Fort Lauderdale"_s;
        marina.country = u"USA"_s;
        marina.address = u"1515 SE 17th St"_s;
        // The tags must appear in the picture as typed; bold words would mean that the notes were
        // read as rich text.
        marina.notes = u"Call ahead on channel 9 for a slip; fuel dock closes at 17:00. <b>not bold</b>"_s;
        VendorComplianceDocument w9;
        w9.docType = VendorComplianceDocType::taxForm;
        marina.complianceDocuments.append(w9);
        f.add(marina);
        f.add(f.contact(u"Bob"_s, ContactRole::mechanic, u"Diesel Pros"_s));
        f.add(f.contact(u"Tow"_s, ContactRole::towing, u"Sea Tow"_s));
        // No first name here and no company on the next contact, so both ways of titling a row are
        // drawn.
        f.add(f.contact(QString(), ContactRole::chandlery, u"West Marine"_s));
        f.add(f.contact(u"Émile"_s, ContactRole::rigger));

        ContactsView contacts(*f.store);
        contacts.resize(1150, 640);
        contacts.show();
        contacts.select(marina);
        // Lets the panel for the selected contact be laid out before row positions are asked for.
        QCoreApplication::processEvents();
        // The guard's row is found by ID, since the list has its own order. Hovering it while the
        // marina is selected puts a hovered and a selected row into one picture.
        const int row = contacts.list()->contactModel().rowOf(guard.id);
        QTest::mouseMove(contacts.list()->viewport(), contacts.list()->visualRect(contacts.list()->model()->index(row, 0)).center());
        QCoreApplication::processEvents();
        QVERIFY(contacts.grab().save(folder + u"/contacts.png"_s));

        AddContactView contactForm(*f.store, marina);
        contactForm.show();
        QCoreApplication::processEvents();
        QVERIFY(contactForm.grab().save(folder + u"/contact-form.png"_s));

        // Works on a copy, so the stored marina keeps its short notes. Forty repeats make the text
        // long enough to test how the card wraps it.
        ShipContact longNotes = marina;
        longNotes.notes = QString(u"Haul-out booked for the second week of November; the yard wants the mast unstepped "
                                  "and the rigging tagged. \"=cmd\" stays text. "_s)
                              .repeated(40);
        QFile card(folder + u"/contact-card.pdf"_s);
        QVERIFY(card.open(QIODevice::WriteOnly));
        // The bytes come straight from the card, without the export dialog.
        card.write(ContactCard::pdf(longNotes, u"Sea Breeze"_s, ContactsFixture::fixedNow()));
        card.close();

        const QDateTime now = ContactsFixture::fixedNow();
        SubscriptionAccount starlink;
        starlink.serviceName = u"Starlink Maritime"_s;
        starlink.provider = u"SpaceX"_s;
        starlink.category = SubscriptionCategory::internetSat;
        starlink.vesselID = f.vessel.id;
        starlink.username = u"captain@aurora.example"_s;
        starlink.monthlyCost = 250;
        starlink.loginURL = u"https://starlink.example.com"_s;
        // One renewal twelve days ahead and, below, one two days past, to show an upcoming and an
        // overdue date side by side.
        starlink.renewalDate = now.addDays(12);
        f.store->addSubscription(starlink);
        SubscriptionAccount tv;
        tv.serviceName = u"DirecTV"_s;
        tv.category = SubscriptionCategory::tv;
        // The price of one quarter, so this account adds 4 x 90 = 360 to the yearly figure.
        tv.monthlyCost = 90;
        tv.billingCycle = BillingCycle::quarterly;
        tv.renewalDate = now.addDays(-2);
        f.store->addSubscription(tv);
        SubscriptionAccount berth;
        berth.serviceName = u"Berth, Port Vauban"_s;
        berth.category = SubscriptionCategory::marina;
        berth.monthlyCost = 14000;
        // A second currency, so the figures have to show two totals that are not added together.
        berth.currency = u"EUR"_s;
        berth.billingCycle = BillingCycle::annual;
        f.store->addSubscription(berth);
        SubscriptionAccount old;
        old.serviceName = u"Old chart plotter updates"_s;
        // Gives the switch for archived accounts something to count.
        old.isArchived = true;
        f.store->addSubscription(old);

        SubscriptionsView subscriptions(*f.store);
        subscriptions.resize(1200, 520);
        subscriptions.show();
        QCoreApplication::processEvents();
        QVERIFY(subscriptions.grab().save(folder + u"/subscriptions.png"_s));

        // Opened with an existing account, so the picture shows the form filled in.
        AddSubscriptionView subscriptionForm(*f.store, starlink);
        subscriptionForm.show();
        QCoreApplication::processEvents();
        QVERIFY(subscriptionForm.grab().save(folder + u"/subscription-form.png"_s));
    }
};

QTEST_MAIN(TestContactsPictures)
#include "tst_contacts_pictures.moc"
