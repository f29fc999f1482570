/*
 * Exercises the contacts screen, its form and the exported card against a fixture store, mostly by
 * calling the widgets' own methods and reading labels by object name. Views are often built first
 * and the store changed afterwards, so the checks also prove that a view follows its store without
 * being rebuilt. Each test makes its own ContactsFixture and shares no records with the others;
 * the export presenter is static and is therefore cleared before each test. Most effects are
 * checked straight after the call, so saving, deleting and filtering are expected to work
 * synchronously.
 */
#include "ContactsFixture.h"
#include "app/export/ExportFile.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "features/contacts/AddContactView.h"
#include "features/contacts/ContactCard.h"
#include "features/contacts/ContactDetailPanel.h"
#include "features/contacts/ContactList.h"
#include "features/contacts/ContactsView.h"
#include "store/AttachedDocuments.h"
#include "store/support/RightsCase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QFile>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The contacts screen: chips, counts, the detail pane, rights, delete, the form and the card.
class TestContactsView : public QObject {
    Q_OBJECT

    static QString text(const QWidget &view, const char *name)
    {
        // The label must exist in the view, as the result of the search is used directly.
        return view.findChild<QLabel *>(QString::fromLatin1(name))->text();
    }

private slots:
    // The presenter is static and outlives a test. The one set in card() refers to a local folder,
    // so it must not be carried into another test.
    void init() { ExportFile::setPresenter({}); }

    void chipsCountsAndEmptyStates()
    {
        ContactsFixture f;
        ContactsView view(*f.store);
        // The view is built over an empty store; the contacts added below reach it through the
        // store's changes.
        QCOMPARE(view.findChild<ui::EmptyState *>(u"contactEmptyState"_s)->titleLabel()->text(), u"No contacts yet"_s);
        QVERIFY(!view.addFirstButton()->isHidden());
        f.add(f.contact(u"Ann"_s, ContactRole::diver, {}, true));
        f.add(f.contact(u"Ben"_s, ContactRole::rigger));
        f.add(f.contact(u"Cap"_s, ContactRole::coastGuard));
        QCOMPARE(text(view, "contactCount"), u"3 contacts"_s);
        QCOMPARE(view.highlightedChip(), u"All"_s);

        // One of the three contacts is a rigger, which also tests the singular in the count.
        view.toggleRole(ContactRole::rigger);
        QCOMPARE(view.highlightedChip(), u"Rigger"_s);
        QCOMPARE(text(view, "contactCount"), u"1 contact"_s);
        view.toggleFavorites(); // favourites replace the role
        QCOMPARE(view.highlightedChip(), u"★ Favourites"_s);
        QVERIFY(!view.model().filter().role);
        view.toggleEmergency();
        QCOMPARE(view.highlightedChip(), u"🆘 Emergency"_s);
        // Zero although Cap is with the coast guard: the chip filters by role, which is narrower
        // than the list's emergency section.
        QCOMPARE(text(view, "contactCount"), u"0 contacts"_s); // only the role Emergency
        // Toggling the active chip again clears the filter.
        view.toggleEmergency();
        QCOMPARE(view.highlightedChip(), u"All"_s);

        // With contacts in the store, an empty result speaks of matches and does not offer to add
        // a first contact.
        view.searchField()->setText(u"nobody"_s);
        QCOMPARE(view.findChild<ui::EmptyState *>(u"contactEmptyState"_s)->titleLabel()->text(), u"No matches"_s);
        QVERIFY(view.addFirstButton()->isHidden());
        QCOMPARE(text(view, "contactCount"), u"0 contacts"_s);
    }

    void selectionAndDelete()
    {
        ContactsFixture f;
        const ShipContact ann = f.add(f.contact(u"Ann"_s));
        const ShipContact ben = f.add(f.contact(u"Ben"_s));
        ContactsView view(*f.store);
        view.select(ann);
        QVERIFY(view.detailPanel());
        QCOMPARE(text(*view.detailPanel(), "contactPanelName"), u"Ann"_s);
        // deleteContact removes at once, while requestDelete further down asks first.
        view.deleteContact(ben); // another contact leaves the selection alone
        QCOMPARE(view.selected()->id, ann.id);
        // Switching vessels keeps the clicked contact shown.
        const Vessel other = f.addVessel(u"Borealis"_s);
        f.store->setSelectedVesselID(other.id);
        // The list follows the new vessel and is empty, while the selection and its panel stay
        // with Ann of the old one.
        QCOMPARE(text(view, "contactCount"), u"0 contacts"_s);
        QVERIFY(view.detailPanel());
        view.requestDelete(ann);
        QVERIFY(view.deleteConfirmation());
        QCOMPARE(view.deleteConfirmation()->text(), u"\"Ann\" will be permanently removed."_s);
        // The box does not block the test, so the answer can be given by pressing the button found
        // by its label.
        for (QAbstractButton *button : view.deleteConfirmation()->buttons()) {
            if (button->text() == u"Delete"_s)
                button->click();
        }
        QVERIFY(!view.selected());
        QVERIFY(!view.detailPanel());
        QVERIFY(f.store->contacts().isEmpty());
    }

    // The detail pane shows the contact as stored now: a website added in the form shows at once,
    // and a contact deleted elsewhere leaves the pane.
    void detailShowsTheStoredContact()
    {
        ContactsFixture f;
        const ShipContact ann = f.add(f.contact(u"Ann"_s));
        ContactsView view(*f.store);
        view.select(ann);
        // Asks the view for its panel on every call, because an edit may replace the panel. A
        // contact must be selected when it is called.
        const auto panelShows = [&](const QString &text) {
            const QList<QLabel *> labels = view.detailPanel()->findChildren<QLabel *>();
            return std::any_of(
                labels.cbegin(), labels.cend(), [&](const QLabel *l) { return l->text().contains(text); });
        };
        // Checked before the edit too, so the later match can come from nothing but the new
        // website.
        QVERIFY(!panelShows(u"example.org"_s));
        view.requestEdit(ann);
        auto *form = qobject_cast<AddContactView *>(view.formSheet());
        QVERIFY(form);
        form->field(u"Website"_s)->setText(u"https://example.org"_s);
        form->save();
        QVERIFY(panelShows(u"example.org"_s));
        // The local copy, ann, still has no website; the selection must hand out the contact as
        // stored after the edit.
        QCOMPARE(view.selected()->website, u"https://example.org"_s);

        // Goes past the view straight to the collection, so the pane can close only in answer to
        // the store's change.
        f.store->collection<ShipContact>().remove(ann.id); // a sync, another window
        QVERIFY(!view.selected());
        QVERIFY(!view.detailPanel());
    }

    void rowButtons()
    {
        ContactsFixture f;
        f.add(f.contact(u"Ann"_s));
        ContactsView view(*f.store);
        view.resize(900, 600);
        view.show();
        // Positions of rows and mouse events need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        ContactList *list = view.list();
        // The row is asked of the model by ID and not assumed to be the first.
        const int row = list->contactModel().rowOf(f.store->contacts().constFirst().id);
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseMove(list->viewport(), rect.center());
        QCOMPARE(list->hoveredRow(), row);
        // The rectangle of the edit action is in viewport coordinates, so the click goes to the
        // viewport and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->actionRect(row, ContactList::Action::edit).center());
        QVERIFY(qobject_cast<AddContactView *>(view.formSheet()));
        view.formSheet()->close();
        // A little left of the centre, on the row itself: this click selects the contact where the
        // one before opened the form.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center() - QPoint(60, 0));
        QVERIFY(view.detailPanel());
    }

    void rights_data()
    {
        RightsCase::addColumns();
        RightsCase::addRegisterRows();
    }

    void rights()
    {
        // The row carries the expected rights; canAdd, canEdit and canDelete are what the screen
        // is compared with.
        const RightsCase row = RightsCase::fetch();
        ContactsFixture f;
        ShipContact vendor = f.contact(u"Vendor"_s);
        VendorComplianceDocument w9;
        w9.docType = VendorComplianceDocType::taxForm;
        vendor.complianceDocuments.append(w9);
        f.add(vendor);
        ContactsView view(*f.store);
        view.show();
        // The membership is set after the view is shown, so the view has to apply changed rights
        // while open. Without it the fixture's user stays as created.
        if (row.membership == 1)
            f.becomeMember(row.member(AppTabPermissionKey::contacts));
        QCOMPARE(!view.addButton()->isHidden(), row.canAdd);
        row.checkAddSheet(view);
        // The contact must still be stored after this, as constFirst() below needs one.
        row.checkEditAndDelete(view, vendor);

        view.select(vendor);
        ContactDetailPanel *panel = view.detailPanel();
        // Calls the method directly, past any hidden control. Without the right to edit, the
        // stored flag and the check box must both stay off.
        panel->setAuthorizedDealer(true);
        QCOMPARE(f.store->contacts().constFirst().isAuthorizedDealer, row.canEdit);
        QCOMPARE(panel->findChild<QCheckBox *>(u"contactPanelDealer"_s)->isChecked(), row.canEdit);
        QCOMPARE(panel->findChild<QWidget *>(u"complianceDelete"_s) != nullptr, row.canDelete);
        // The right is tested twice over: the button is missing, and the request behind it opens
        // no confirmation either.
        panel->requestDocumentDelete(w9);
        QCOMPARE(panel->documentDeleteConfirmation() != nullptr, row.canDelete);
    }

    void formSaves()
    {
        ContactsFixture f;
        AddContactView form(*f.store);
        QVERIFY(!form.canSave());
        form.field(u"Last Name"_s)->setText(u"Smith"_s);
        QVERIFY(!form.canSave()); // a last name alone is not enough
        // A no-break space and a blank: a name of nothing but white space, of either kind, does
        // not make the form savable.
        form.field(u"First Name"_s)->setText(u"\u00a0 "_s);
        form.field(u"Company / Organisation"_s)->setText(u"  "_s);
        QVERIFY(!form.saveButton()->isEnabled());
        form.field(u"Company / Organisation"_s)->setText(u" Southport Marina "_s);
        QVERIFY(form.saveButton()->isEnabled());
        form.field(u"First Name"_s)->setText(u"  John "_s);
        form.field(u"VHF Channel"_s)->setText(u" 16 "_s);
        form.rolePicker()->setCurrentText(u"Coast Guard"_s);
        form.favoriteSwitch()->setChecked(true);
        form.save();
        const ShipContact saved = f.store->contacts().constFirst();
        // Only the first name is trimmed here; company and channel are stored as typed, blanks
        // included.
        QCOMPARE(saved.firstName, u"John"_s);
        QCOMPARE(saved.company, u" Southport Marina "_s);
        QCOMPARE(saved.vhfChannel, u" 16 "_s);
        QCOMPARE(saved.role, ContactRole::coastGuard);
        QVERIFY(saved.isFavorite);
        // The form was given no vessel, so the new contact takes the one selected in the store.
        QCOMPARE(saved.vesselID, f.vessel.id);
    }

    void editKeepsItsVesselAndDocuments()
    {
        ContactsFixture f;
        ShipContact contact = f.contact(u"Ann"_s);
        VendorComplianceDocument insurance;
        insurance.docType = VendorComplianceDocType::insuranceCertificate;
        contact.complianceDocuments.append(insurance);
        f.add(contact);
        const Vessel other = f.addVessel(u"Borealis"_s);
        f.store->setSelectedVesselID(std::nullopt);
        AddContactView form(*f.store, contact);
        QVERIFY(form.findChild<QWidget *>(u"contactDocumentRow"_s));
        // A document deleted while the form is open stays deleted after Save.
        deleteVendorComplianceDocument(*f.store, insurance, contact.id);
        QVERIFY(form.findChild<QLabel *>(u"contactNoDocuments"_s));
        // A different vessel is selected just before saving; the edited contact must not move to
        // it.
        f.store->setSelectedVesselID(other.id);
        form.field(u"First Name"_s)->setText(u"Anna"_s);
        form.save();
        const ShipContact saved = f.store->contacts().constFirst();
        QCOMPARE(saved.firstName, u"Anna"_s);
        QCOMPARE(saved.vesselID, f.vessel.id);
        QCOMPARE(saved.dateAdded, contact.dateAdded);
        QVERIFY(saved.complianceDocuments.isEmpty());

        f.store->setSelectedVesselID(std::nullopt);
        AddContactView add(*f.store);
        add.field(u"First Name"_s)->setText(u"Nobody"_s);
        add.save();
        // The count is still one: without a selected vessel, save() stores nothing.
        QCOMPARE(f.store->contacts().size(), 1); // a new contact needs a vessel
    }

    void card()
    {
        ContactsFixture f;
        ShipContact contact = f.contact(QString(), ContactRole::marina, u"A/B Marine"_s);
        // With no personal name the company gives the title, and the slash, which would split a
        // path, becomes a hyphen: A/B Marine turns into A-B Marine.
        QCOMPARE(ContactCard::fileName(contact), u"Contact — A-B Marine.pdf"_s);
        // Without a vessel name the separator is left out as well.
        QVERIFY(ContactCard::subtitle(QString(), ContactsFixture::fixedNow()).startsWith(u"Exported "_s));
        QVERIFY(ContactCard::subtitle(u"Sea Breeze"_s, ContactsFixture::fixedNow()).startsWith(u"Sea Breeze · Exported "_s));
        contact.vhfChannel = u"16"_s;
        contact.notes = QString(u"<b>=cmd</b> a long note that wraps. "_s).repeated(300);
        QTemporaryDir dir;
        // Plays the part of the save dialog by naming a path at once, so the file is complete when
        // exportCard returns.
        ExportFile::setPresenter([&](QWidget *, const QString &, const QString &, auto done) {
            done(dir.filePath(u"card.pdf"_s));
        });
        QWidget parent;
        ContactCard::exportCard(&parent, contact, u"Sea Breeze"_s);
        QFile file(dir.filePath(u"card.pdf"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // Long notes go on to further pages.
        static const QRegularExpression page(u"/Type\\s*/Page[^s]"_s);
        QVERIFY(QString::fromLatin1(bytes).count(page) > 1);
    }
};

QTEST_MAIN(TestContactsView)
#include "tst_contacts_view.moc"
