/*
 * Drives the contact and subscription widgets of device A with simulated clicks and key presses,
 * and checks each result in A's store. A sync then carries the records to device B, where they are
 * checked in the store and in freshly built views. The single test method is one long chain: the
 * copies of records taken early on (contact, compliance, starlink) are the expected values for B
 * later, so its sections cannot be reordered or run alone. SyncPair holds both devices and the
 * vessel, and a temporary folder holds the file that the compliance form picks.
 */
#include "SyncPair.h"

#include "app/ui/PillButton.h"
#include "app/widgets/PickedFile.h"
#include "features/contacts/AddComplianceDocumentView.h"
#include "features/contacts/AddContactView.h"
#include "features/contacts/AddSubscriptionView.h"
#include "features/contacts/ContactDetailPanel.h"
#include "features/contacts/ContactListModel.h"
#include "features/contacts/ContactsView.h"
#include "features/contacts/SubscriptionsView.h"
#include "model/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QToolButton>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Typed into the form and then compared on both devices, so one constant keeps input and
// expectation alike.
const QString agency = u"US Coast Guard Sector Miami"_s;

// The calendar day in the clock's own time zone, not the machine's. Renewal moments read back from
// the store are turned into dates through the same zone, so the two can be compared.
QDate today()
{
    return Clock::now().toTimeZone(Clock::timeZone()).date();
}

// Finds the button by object name and clicks it as a mouse would. A failed check returns from this
// helper alone: the test is marked as failed, but the caller runs on with its next line.
void click(QWidget *parent, const QString &name)
{
    auto *button = parent->findChild<QAbstractButton *>(name);
    QVERIFY2(button, qPrintable(u"no button "_s + name));
    // A click on a disabled button has no effect, so without this check the failure would surface
    // later as a form that never opened.
    QVERIFY2(button->isEnabled(), qPrintable(u"the button "_s + name + u" is disabled"_s));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Gives a copy of the first account whose name matches exactly, or nothing. The copy does not
// follow later changes in the store, so callers look the account up again after changing it.
std::optional<SubscriptionAccount> byService(const AppViewModel &store, const QString &name)
{
    for (const SubscriptionAccount &account : store.subscriptions()) {
        if (account.serviceName == name)
            return account;
    }
    return std::nullopt;
}

} // namespace

// The vessel directory and the fleet's subscriptions from one device to another of the same
// account, through the real server: a Coast Guard contact in the emergency section with a
// compliance document and its file, the contact's card as a PDF, a quarterly subscription with its
// renewal and login address and an archived one, found on the second device; then the contact
// deleted on the first, which the second follows.
class TestContactsEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Number reading and formatting depend on the default locale; fixing it keeps typed costs
        // such as 59.99 and the compared figures the same on any machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Leaves before m_pair.a is touched when the pair could not be started.
        if (!m_pair.start(u"captain@example.com"_s))
            return m_pair.skipOrFail();
        // A sends its files itself, as the application does.
        m_pair.a->store->setCloudClient(m_pair.a->client.get());
        QVERIFY(m_files.isValid());
    }
    // The opener is static and the test's lambda holds a reference to a local list. Qt Test calls
    // this after the test function even when a check failed, so the lambda does not stay installed
    // once that list is gone.
    void cleanup() { SubscriptionsView::setLinkOpener({}); }

    void contactsAndSubscriptionsSyncedAndDeleted()
    {
        AppViewModel &storeA = *m_pair.a->store;
        ContactsView contacts(storeA);
        contacts.resize(1200, 760);
        contacts.show();

        // --- The Coast Guard, in the emergency section --------------------------------------------
        click(&contacts, u"contactAdd"_s);
        // A QPointer turns null if the form is deleted on closing, which the wait after saving
        // relies on.
        QPointer<AddContactView> contactForm = qobject_cast<AddContactView *>(contacts.formSheet());
        QVERIFY2(contactForm, "the add button did not open the contact form");
        // Key events go through the field's normal editing path, which setText would bypass.
        QTest::keyClicks(contactForm->field(u"Company / Organisation"_s), agency);
        QTest::keyClicks(contactForm->field(u"Phone"_s), u"+1 305 535 4472"_s);
        QTest::keyClicks(contactForm->field(u"VHF Channel"_s), u"16"_s);
        // Chosen by the enum value kept as item data, so neither the label nor the position of the
        // entry matters.
        contactForm->rolePicker()->setCurrentIndex(contactForm->rolePicker()->findData(int(ContactRole::coastGuard)));
        QTest::mouseClick(contactForm->saveButton(), Qt::LeftButton);
        // A closed form may be hidden or already deleted. The null test comes first, so a deleted
        // form is not dereferenced; the macro repeats the test while events are processed.
        QTRY_VERIFY(!contactForm || !contactForm->isVisible());
        QCOMPARE(storeA.contacts().size(), 1);
        const ShipContact contact = storeA.contacts().constFirst();
        QCOMPARE(contact.company, agency);
        // The form was given no vessel; the contact must have taken the one of the pair.
        QCOMPARE(contact.vesselID, m_pair.vessel.id);
        const QList<ContactSection> &sections = contacts.model().sections();
        // The emptiness test must stay in front, as constFirst() may not be called on an empty
        // list.
        QVERIFY2(!sections.isEmpty() && sections.constFirst().emergency, "no emergency section leads the list");
        QCOMPARE(sections.constFirst().contacts.size(), 1);
        QCOMPARE(sections.constFirst().contacts.constFirst().id, contact.id);

        // --- Its compliance document with a file, from the detail panel ---------------------------
        contacts.select(contact);
        QPointer<ContactDetailPanel> panel = contacts.detailPanel();
        QVERIFY(panel);
        click(panel, u"contactPanelAddDocument"_s);
        QPointer<AddComplianceDocumentView> documentForm = qobject_cast<AddComplianceDocumentView *>(panel->documentSheet());
        QVERIFY2(documentForm, "\"Add Document\" did not open the compliance form");
        documentForm->typePicker()->setCurrentIndex(
            documentForm->typePicker()->findData(int(VendorComplianceDocType::serviceAgreement)));
        QTest::keyClicks(documentForm->field(u"Issuing body"_s), u"USCG District 7"_s);
        const QByteArray paper("%PDF-1.4 mutual aid agreement");
        const QString paperPath = m_files.filePath(u"agreement.pdf"_s);
        {
            // The inner block closes the file, and so flushes it, before the form picks it by
            // path.
            QFile out(paperPath);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(paper) == paper.size());
        }
        documentForm->fileRow()->pick(paperPath);
        // Checked before adding, so that a refused file fails here with its message and not as a
        // form that stays open.
        QCOMPARE(documentForm->fileRow()->error(), QString());
        click(documentForm, u"complianceAdd"_s);
        QTRY_VERIFY(!documentForm || !documentForm->isVisible());
        // Read again from the store: the earlier copy, contact, was taken before the document
        // existed. This newer copy is also the one selected for the deletion at the end.
        const ShipContact withDocument = storeA.contacts().constFirst();
        QCOMPARE(withDocument.complianceDocuments.size(), 1);
        const VendorComplianceDocument compliance = withDocument.complianceDocuments.constFirst();
        QCOMPARE(compliance.documentName, u"agreement.pdf"_s);
        // After saving, the record must carry a path to the stored file and no longer the bytes
        // themselves.
        QVERIFY2(!compliance.documentPath.isEmpty() && !compliance.documentData, "the file did not reach its file");
        // Compared as an optional, so a file that cannot be loaded fails the comparison and
        // nothing empty is dereferenced.
        QCOMPARE(storeA.attachments().loadAttachmentFile(
                     compliance.documentPath, u"vendor_compliance"_s, storeA.currentStorageUserKey()),
            std::optional(paper));

        // --- The card as a PDF ---------------------------------------------------------------------
        {
            ExportsIntoFolder exports;
            // The panel is fetched anew because saving the document changed the contact it shows,
            // and the earlier panel may have been replaced.
            panel = contacts.detailPanel();
            click(panel, u"contactPanelExport"_s);
            QCOMPARE(exports.proposed.size(), 1);
            QVERIFY2(!exports.waitFor(exports.proposed.constFirst(), "%PDF").isEmpty(), "the card is not a PDF");
        }

        // --- Two subscriptions: one quarterly with renewal and login, one archived --------------
        SubscriptionsView subscriptions(storeA);
        subscriptions.resize(1200, 760);
        subscriptions.show();
        // Fills in and saves one subscription through the form. Without a renewal date the switch
        // is left alone, and with allVessels false the vessel menu is not touched, so the form's
        // preset vessel is stored. As in click(), a failed check leaves the lambda but not the
        // test.
        const auto addSubscription = [&](const QString &name, const QString &cost, BillingCycle cycle,
                                         std::optional<QDate> renewal, const QString &login, bool allVessels) {
            QTest::mouseClick(subscriptions.addButton(), Qt::LeftButton);
            QPointer<AddSubscriptionView> form = qobject_cast<AddSubscriptionView *>(subscriptions.formSheet());
            QVERIFY2(form, "\"Add Subscription\" did not open the form");
            QTest::keyClicks(form->field(u"Service name *"_s), name);
            QTest::keyClicks(form->field(u"Cost"_s), cost);
            form->cyclePicker()->setCurrentIndex(form->cyclePicker()->findData(int(cycle)));
            if (renewal) {
                form->renewalSwitch()->setChecked(true);
                form->renewalPicker()->setDate(*renewal);
                // setDate signals nothing when the date equals the one already shown; sending the
                // signal by hand makes connected slots run in that case too.
                emit form->renewalPicker()->userDateChanged(*renewal);
            }
            QTest::keyClicks(form->field(u"Login URL"_s), login);
            if (allVessels) {
                const QList<QAction *> choices = form->vesselMenu()->menu()->actions();
                // Matched by its beginning, so whatever words follow in the entry do not matter.
                const auto all = std::find_if(choices.cbegin(), choices.cend(),
                    [](const QAction *action) { return action->text().startsWith(u"All vessels"_s); });
                QVERIFY2(all != choices.cend(), "the vessel menu offers no \"All vessels\"");
                (*all)->trigger();
            }
            // A form that refuses to save fails here at once, before the wait below has to time
            // out.
            QVERIFY(form->canSave());
            QTest::mouseClick(form->saveButton(), Qt::LeftButton);
            QTRY_VERIFY(!form || !form->isVisible());
        };
        addSubscription(u"Starlink Maritime"_s, u"250"_s, BillingCycle::quarterly, today().addDays(45),
            u"https://starlink.com/account"_s, true);
        addSubscription(u"Iridium GO"_s, u"59.99"_s, BillingCycle::monthly, std::nullopt, QString(), false);
        const SubscriptionAccount starlink = *byService(storeA, u"Starlink Maritime"_s);
        QCOMPARE(starlink.billingCycle, BillingCycle::quarterly);
        QCOMPARE(starlink.monthlyCost, std::optional(250.0));
        // Despite its name, monthlyCost holds the price of one billing cycle: 250 a quarter, four
        // quarters, makes 1000 a year.
        QCOMPARE(starlink.annualCost(), std::optional(1000.0));
        // No vessel ID means that the subscription covers all vessels.
        QVERIFY(!starlink.vesselID);
        QVERIFY(starlink.renewalDate);
        // The renewal is stored as a moment. Without the conversion to the clock's zone its date
        // could be a day off.
        QCOMPARE(starlink.renewalDate->toTimeZone(Clock::timeZone()).date(), today().addDays(45));
        const SubscriptionAccount iridium = *byService(storeA, u"Iridium GO"_s);
        // The vessel menu was left alone for this one, so it belongs to the pair's vessel.
        QCOMPARE(iridium.vesselID, std::optional(m_pair.vessel.id));
        QMenu *menu = subscriptions.contextMenu(iridium);
        QAction *archive = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text() == u"Archive"_s)
                archive = action;
        }
        QVERIFY2(archive, "the row's menu offers no Archive");
        // Triggering the action does the same as choosing it, without the menu being opened on
        // screen.
        archive->trigger();
        QVERIFY(byService(storeA, u"Iridium GO"_s)->isArchived);
        // Two accounts are stored, but the archived one is not counted.
        QCOMPARE(subscriptions.figure(u"Subscriptions"_s), u"1"_s);

        // --- Device B ------------------------------------------------------------------------------
        QCOMPARE(m_pair.syncAThenB(), QString());
        AppViewModel &storeB = *m_pair.b->store;
        // Looked up by ID, which must be the same on both devices.
        const std::optional<ShipContact> contactOnB = SyncPair::findByID(storeB.contacts(), contact.id);
        QVERIFY2(contactOnB, "the contact did not reach device B");
        QCOMPARE(contactOnB->company, agency);
        QCOMPARE(contactOnB->role, ContactRole::coastGuard);
        QCOMPARE(contactOnB->vhfChannel, u"16"_s);
        QCOMPARE(contactOnB->complianceDocuments.size(), 1);
        const VendorComplianceDocument complianceOnB = contactOnB->complianceDocuments.constFirst();
        QCOMPARE(complianceOnB.id, compliance.id);
        QCOMPARE(complianceOnB.docType, VendorComplianceDocType::serviceAgreement);
        QCOMPARE(complianceOnB.issuingBody, u"USCG District 7"_s);
        QCOMPARE(complianceOnB.documentName, u"agreement.pdf"_s);

        // This view stays alive until the end, so the second sync also tests that an open list
        // follows a deletion that arrives from outside.
        ContactsView contactsB(storeB);
        // value(0) yields a default section when the list is empty, where first() would be out of
        // bounds.
        QCOMPARE(contactsB.model().sections().value(0).emergency, true);
        contactsB.select(*contactOnB);
        QVERIFY(contactsB.detailPanel());
        QVERIFY2(contactsB.detailPanel()->findChild<QWidget *>(u"complianceRow"_s),
            "device B's panel does not list the compliance document");

        const std::optional<SubscriptionAccount> starlinkOnB = byService(storeB, u"Starlink Maritime"_s);
        QVERIFY2(starlinkOnB, "the subscription did not reach device B");
        QCOMPARE(starlinkOnB->billingCycle, BillingCycle::quarterly);
        QCOMPARE(starlinkOnB->monthlyCost, std::optional(250.0));
        QVERIFY(SyncPair::sameMoment(starlink.renewalDate, starlinkOnB->renewalDate));
        QCOMPARE(starlinkOnB->loginURL, u"https://starlink.com/account"_s);
        QVERIFY(!starlinkOnB->vesselID); // all vessels
        QCOMPARE(byService(storeB, u"Iridium GO"_s)->vesselID, std::optional(m_pair.vessel.id));
        const std::optional<SubscriptionAccount> iridiumOnB = byService(storeB, u"Iridium GO"_s);
        QVERIFY2(iridiumOnB && iridiumOnB->isArchived, "the archived subscription did not reach device B as archived");
        SubscriptionsView subscriptionsB(storeB);
        QCOMPARE(subscriptionsB.figure(u"Subscriptions"_s), u"1"_s);
        QCOMPARE(subscriptionsB.figure(u"Annual cost"_s), subscriptions.figure(u"Annual cost"_s));
        QList<QUrl> opened;
        // Takes the place of the real opener, so no browser starts; the links are collected and
        // reported as opened.
        SubscriptionsView::setLinkOpener([&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        subscriptionsB.openLogin(*starlinkOnB);
        QCOMPARE(opened, QList<QUrl> {QUrl(u"https://starlink.com/account"_s)});

        // --- A deletes the contact; B follows ------------------------------------------------------
        contacts.select(withDocument);
        click(contacts.detailPanel(), u"contactPanelDelete"_s);
        QPointer<QMessageBox> confirm = contacts.deleteConfirmation();
        QVERIFY2(confirm, "deleting asked nothing");
        // The box is open but does not block, so its button can be found by label and pressed. The
        // click takes effect at once, which is why the store is checked without waiting.
        for (QAbstractButton *button : confirm->buttons()) {
            if (button->text() == u"Delete"_s)
                button->click();
        }
        QVERIFY(storeA.contacts().isEmpty());
        QCOMPARE(m_pair.syncAThenB(), QString());
        QVERIFY2(!SyncPair::findByID(storeB.contacts(), contact.id), "the deleted contact is still on device B");
        QVERIFY2(contactsB.model().sections().isEmpty(), "device B's list still shows the deleted contact");
        // Deleting the contact must leave the subscriptions alone, the archived one included.
        QCOMPARE(storeB.subscriptions().size(), 2);
    }

private:
    SyncPair m_pair;
    QTemporaryDir m_files;
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated .moc has to be included
// after it.
QTEST_MAIN(TestContactsEndToEnd)
#include "tst_contacts_end_to_end.moc"
