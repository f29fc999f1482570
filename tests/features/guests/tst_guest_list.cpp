/*
 * Checks how the guests screen follows the store. GuestListModel filters and sorts the stored
 * guests, GuestsView picks the guest to show from that list, and GuestDetailView displays it and
 * offers the actions. The selected guest and the shown guest are separate: with no selection the
 * first listed guest is shown, and edit and delete requests go to the shown one. Most tests change
 * the store directly and expect the open view to have followed without being told.
 */
#include "GuestsFixture.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "features/guests/AddGuestView.h"
#include "features/guests/GuestDetailView.h"
#include "features/guests/GuestFiles.h"
#include "features/guests/GuestList.h"
#include "features/guests/GuestsView.h"
#include "model/GuestNameOrder.h"
#include "platform/AttachmentStore.h"
#include "store/AttachedDocuments.h"
#include "store/support/RightsCase.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The guest list: filter and order, the count and empty state, the selection, rights and delete.
class TestGuestList : public QObject {
    Q_OBJECT

    static QString text(const QWidget &view, const char *name)
    {
        // Labels are looked up by object name and used at once, so a label renamed in the view has
        // to be renamed in these tests too.
        return view.findChild<QLabel *>(QString::fromLatin1(name))->text();
    }

    static QStringList names(const GuestListModel &model)
    {
        // Reads the model's filtered list in its own order, so one comparison covers both which
        // guests are listed and how they are sorted.
        QStringList list;
        for (const GuestProfile &guest : model.filteredGuests())
            list.append(guest.displayName());
        return list;
    }

private slots:
    // In the first row the keys are leezoe and leedsadam. They part at the fourth letter, where d
    // comes before z, so Adam Leeds leads. Comparing last names on their own would put Lee first.
    void order_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("last");
        QTest::addColumn<QStringList>("expected");
        // The key is last name + first name with no separator, case ignored.
        QTest::newRow("no separator") << QStringList {u"Zoe"_s, u"Adam"_s} << QStringList {u"Lee"_s, u"Leeds"_s}
                                      << QStringList {u"Adam Leeds"_s, u"Zoe Lee"_s};
        // Mia has no last name, so her key is just mia and falls between kaybo and nashann.
        QTest::newRow("first name alone") << QStringList {u"Mia"_s, u"Ann"_s, u"Bo"_s}
                                          << QStringList {u""_s, u"Nash"_s, u"Kay"_s}
                                          << QStringList {u"Bo Kay"_s, u"Mia"_s, u"Ann Nash"_s};
        // All three keys are equal, so the guests must stay in the order they were added, which
        // takes a stable sort.
        QTest::newRow("case ignored, store order kept")
            << QStringList {u"ann"_s, u"Ann"_s, u"ANN"_s} << QStringList {u"smith"_s, u"Smith"_s, u"SMITH"_s}
            << QStringList {u"ann smith"_s, u"Ann Smith"_s, u"ANN SMITH"_s};
    }

    void order()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, last);
        QFETCH(QStringList, expected);
        GuestsFixture f;
        for (qsizetype i = 0; i < first.size(); ++i)
            f.add(f.guest(first[i], last[i]));
        GuestListModel model(f.store->collection<GuestProfile>());
        QAbstractItemModelTester tester(&model);
        QCOMPARE(names(model), expected);
        // Equal names must compare as not before each other; a comparison that returned true here
        // would break the rules a sort relies on.
        QVERIFY(!nameSortsBefore(f.guest(u"ann"_s, u"smith"_s), f.guest(u"ANN"_s, u"SMITH"_s)));
    }

    // A guest renamed in place takes its new place in the order, every time.
    void aRenameMovesTheGuest()
    {
        GuestsFixture f;
        f.add(f.guest(u"Ann"_s, u"Able"_s));
        GuestProfile bob = f.add(f.guest(u"Bob"_s, u"Baker"_s));
        f.add(f.guest(u"Cy"_s, u"Cole"_s));
        GuestListModel model(f.store->collection<GuestProfile>());
        // Attached before the renames, so that it watches the signals the model sends for each one
        // and fails the test if they do not fit the rows.
        QAbstractItemModelTester tester(&model);
        // Bob starts in the middle, moves to the end as Zed and then to the front as Aaron, so a
        // move is tried in both directions.
        for (const auto &[last, expected] :
            {std::pair {u"Zed"_s, QStringList {u"Ann Able"_s, u"Cy Cole"_s, u"Bob Zed"_s}},
                std::pair {u"Aaron"_s, QStringList {u"Bob Aaron"_s, u"Ann Able"_s, u"Cy Cole"_s}}}) {
            bob.lastName = last;
            f.store->updateGuestProfile(bob);
            QCOMPARE(names(model), expected);
        }
    }

    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("vipOnly");
        QTest::addColumn<bool>("allVessels");
        QTest::addColumn<QStringList>("expected");
        // The guest without any name has an empty sort key and so leads the list; it is not filed
        // under the U of the text shown for it. Ed Zeta is on the other vessel and is left out.
        QTest::newRow("everyone of the vessel") << QString() << false << false
                                                << QStringList {u"Unnamed Guest"_s, u"Jo Brown"_s, u"Al Smith"_s,
                                                       u"Cy Young"_s};
        // Each guest matches through a different field: Al by his last name, Jo by the group Smith
        // Family, Cy by the address at smithco.com.
        QTest::newRow("name, group or e-mail") << u"smith"_s << false << false
                                               << QStringList {u"Jo Brown"_s, u"Al Smith"_s, u"Cy Young"_s};
        QTest::newRow("case ignored") << u"SMITH"_s << false << false
                                      << QStringList {u"Jo Brown"_s, u"Al Smith"_s, u"Cy Young"_s};
        // The search looks at the displayed name, so the placeholder for a missing name can be
        // found as well.
        QTest::newRow("unnamed") << u"unnamed"_s << false << false << QStringList {u"Unnamed Guest"_s};
        // The search text is not trimmed. Everyone stays listed because each displayed name here
        // contains a space.
        QTest::newRow("one space is a search") << u" "_s << false << false
                                               << QStringList {u"Unnamed Guest"_s, u"Jo Brown"_s, u"Al Smith"_s,
                                                      u"Cy Young"_s};
        QTest::newRow("VIPs") << QString() << true << false << QStringList {u"Al Smith"_s};
        QTest::newRow("no vessel selected") << QString() << false << true
                                            << QStringList {u"Unnamed Guest"_s, u"Jo Brown"_s, u"Al Smith"_s,
                                                   u"Cy Young"_s, u"Ed Zeta"_s};
        QTest::newRow("nobody") << u"zzz"_s << false << false << QStringList {};
    }

    void filter()
    {
        QFETCH(QString, search);
        QFETCH(bool, vipOnly);
        QFETCH(bool, allVessels);
        QFETCH(QStringList, expected);
        GuestsFixture f;
        GuestProfile smith = f.guest(u"Al"_s, u"Smith"_s);
        smith.isVIP = true;
        f.add(smith);
        GuestProfile group = f.guest(u"Jo"_s, u"Brown"_s);
        group.partyGroup = u"Smith Family"_s;
        f.add(group);
        GuestProfile mail = f.guest(u"Cy"_s, u"Young"_s);
        mail.email = u"cy@smithco.com"_s;
        f.add(mail);
        f.add(f.guest(QString()));
        // Adding a vessel does not select it: Aurora stays selected, so this guest appears only in
        // the row that clears the selection.
        const Vessel other = f.addVessel(u"Borealis"_s);
        GuestProfile elsewhere = f.guest(u"Ed"_s, u"Zeta"_s);
        elsewhere.vesselID = other.id;
        f.add(elsewhere);
        if (allVessels)
            f.store->setSelectedVesselID(std::nullopt);
        GuestsView view(*f.store);
        view.vipSwitch()->setChecked(vipOnly);
        view.searchField()->setText(search);
        QCOMPARE(names(view.model()), expected);
        QCOMPARE(text(view, "guestCount"), u"5 guests"_s); // every vessel, before filters
        QCOMPARE(text(view, "guestVesselName"), allVessels ? u"All vessels"_s : u"Aurora"_s);
        // The pane exists only while there is a guest to show, so an empty result leaves none.
        QCOMPARE(view.detailPane() != nullptr, !expected.isEmpty());
        if (expected.isEmpty()) {
            // The one row with no result has the VIP switch off, so clearing the search is enough
            // to bring guests back.
            view.findChild<ui::SymbolButton *>(u"guestClearSearch"_s)->click();
            QVERIFY(view.model().rowCount() > 0);
        }
    }

    void countAndEmptyState()
    {
        GuestsFixture f;
        GuestsView view(*f.store);
        view.show();
        QCOMPARE(text(view, "guestCount"), u"0 guests"_s);
        QVERIFY(view.findChild<ui::EmptyState *>(u"guestEmptyState"_s)->isVisible());
        // Added after the view was built and shown: the count, the list and the pane have to
        // update from the store's change alone.
        f.add(f.guest(u"Ann"_s));
        QCOMPARE(text(view, "guestCount"), u"1 guest"_s);
        QVERIFY(view.detailPane());
        // The selected vessel without guests: the empty state, and the total of every vessel.
        const Vessel other = f.addVessel(u"Borealis"_s);
        f.store->setSelectedVesselID(other.id);
        QVERIFY(view.findChild<ui::EmptyState *>(u"guestEmptyState"_s)->isVisible());
        QCOMPARE(text(view, "guestCount"), u"1 guest"_s);
    }

    void selectionFollowsTheStore()
    {
        GuestsFixture f;
        const GuestProfile ann = f.add(f.guest(u"Ann"_s, u"Able"_s));
        const GuestProfile bob = f.add(f.guest(u"Bob"_s, u"Baker"_s));
        GuestsView view(*f.store);
        // Nothing selected: the first listed guest is shown, nothing highlighted.
        QCOMPARE(view.shownGuest()->id, ann.id);
        QVERIFY(view.list()->highlightedID().isNull());
        view.select(bob);
        GuestDetailView *pane = view.detailPane();
        QCOMPARE(pane->guestID(), bob.id);
        // A search that no longer lists Bob keeps him shown.
        view.searchField()->setText(u"ann"_s);
        QCOMPARE(view.detailPane()->guestID(), bob.id);
        view.searchField()->clear();
        // New data for the shown guest keeps the pane.
        GuestProfile edited = bob;
        edited.partyGroup = u"Charter"_s;
        f.store->updateGuestProfile(edited);
        // The pointers are compared, not the ids: the same pane is updated in place and not
        // replaced by a new one.
        QCOMPARE(view.detailPane(), pane);
        QCOMPARE(pane->guest().partyGroup, u"Charter"_s);
        // Deleting the selected guest clears the selection.
        view.requestDelete();
        // The selection is emptied and not moved on to a neighbour; Ann is shown only as the first
        // listed guest.
        QVERIFY(!view.selectedGuest());
        QCOMPARE(f.store->guestProfiles().size(), 1);
        QCOMPARE(view.shownGuest()->id, ann.id);
    }

    // A guest just added becomes the selected one, so the next Edit or Delete is about it; a
    // selected guest deleted elsewhere is no longer shown.
    void addedGuestIsSelectedAndDeletedGuestLeaves()
    {
        GuestsFixture f;
        const GuestProfile ann = f.add(f.guest(u"Ann"_s, u"Able"_s));
        const GuestProfile bob = f.add(f.guest(u"Bob"_s, u"Baker"_s));
        GuestsView view(*f.store);
        // Bob is selected first, so that the move to the added guest is a real change of
        // selection.
        view.select(bob);
        view.presentAdd();
        auto *form = qobject_cast<AddGuestView *>(view.formSheet());
        QVERIFY(form);
        form->field(u"First name"_s)->setText(u"Cleo"_s);
        form->save();
        QCOMPARE(f.store->guestProfiles().size(), 3);
        // The store appends new guests, so the last one is Cleo wherever the name order places her
        // in the list.
        const QUuid cleo = f.store->guestProfiles().last().id;
        QCOMPARE(view.selectedGuest()->id, cleo);
        QCOMPARE(view.detailPane()->guestID(), cleo);
        QCOMPARE(view.list()->highlightedID(), cleo);

        // Deleted in the store and not through the view, which has to notice by itself. It then
        // falls back to the first listed guest, Ann, and not to Bob, who was selected before.
        f.store->deleteGuestProfile(cleo); // a sync, another window
        QVERIFY(!view.selectedGuest());
        QCOMPARE(view.detailPane()->guestID(), ann.id);
    }

    void spotlightSelectsTheGuest()
    {
        GuestsFixture f;
        f.add(f.guest(u"Ann"_s, u"Able"_s));
        const GuestProfile bob = f.add(f.guest(u"Bob"_s, u"Baker"_s));
        // Set before the view exists, so the view has to pick it up while being built. Bob is
        // second in the list, which tells this apart from showing the first guest by default.
        f.store->setSpotlightHighlightID(bob.id);
        GuestsView view(*f.store);
        QCOMPARE(view.selectedGuest()->id, bob.id);
    }

    void deleteRemovesFiles()
    {
        GuestsFixture f;
        GuestProfile guest = f.guest(u"Ann"_s);
        guest.photoData = QByteArray("jpeg");
        GuestDocument passport;
        passport.category = GuestDocumentCategory::passport;
        passport.documentData = QByteArray("%PDF");
        passport.documentName = u"scan.pdf"_s;
        f.add(guest);
        addGuestDocument(*f.store, passport, guest.id);
        // The key and the document's file name are taken now, because the record that holds the
        // name is gone after the delete.
        const QString key = f.store->currentStorageUserKey();
        const QString docName = f.store->guestProfiles().constFirst().documents.constFirst().documentPath;
        // Both files must be there beforehand, or the checks that they are gone would pass without
        // proving anything.
        QVERIFY(f.files->loadAttachmentFile(GuestFiles::photoFileName(guest.id), u"guest_photos"_s, key));
        QVERIFY(f.files->loadAttachmentFile(docName, u"guest_documents"_s, key));
        GuestsView view(*f.store);
        // Nothing is selected, so the request goes to the shown guest.
        view.requestDelete();
        QVERIFY(f.store->guestProfiles().isEmpty());
        QVERIFY(!f.files->loadAttachmentFile(GuestFiles::photoFileName(guest.id), u"guest_photos"_s, key));
        QVERIFY(!f.files->loadAttachmentFile(docName, u"guest_documents"_s, key));
    }

    // The last three columns are the rights to add, edit and delete. Without a membership
    // everything is allowed. For a member the role sets the rights and the module access can cut
    // them down, even for an admin.
    void rights_data()
    {
        RightsCase::addColumns(); // membership: 0 signed out, 1 member
        QTest::newRow("no member") << 0 << TeamRole::viewOnly << false << ModuleAccess::inherit << true << true << true;
        // Ownership outweighs both the view-only role and the hidden module.
        QTest::newRow("owner") << 1 << TeamRole::viewOnly << true << ModuleAccess::hidden << true << true << true;
        QTest::newRow("admin") << 1 << TeamRole::admin << false << ModuleAccess::inherit << true << true << true;
        // The only row where the three rights differ: an editor may add and edit but not delete.
        QTest::newRow("editor") << 1 << TeamRole::editor << false << ModuleAccess::inherit << true << true << false;
        QTest::newRow("view only") << 1 << TeamRole::viewOnly << false << ModuleAccess::inherit << false << false
                                   << false;
        QTest::newRow("admin, read only")
            << 1 << TeamRole::admin << false << ModuleAccess::readOnly << false << false << false;
        QTest::newRow("editor, hidden") << 1 << TeamRole::editor << false << ModuleAccess::hidden << false << false
                                        << false;
    }

    void rights()
    {
        const RightsCase row = RightsCase::fetch();
        GuestsFixture f;
        GuestProfile guest = f.guest(u"Ann"_s);
        GuestDocument document;
        document.isArchived = false;
        // The document goes in together with the profile, so the local copy can stand for the
        // stored one in the menu and sheet calls below.
        guest.documents.append(document);
        f.add(guest);
        GuestsView view(*f.store);
        view.show();
        // The membership arrives after the view is on screen, so the add button has to follow a
        // change of rights in an open view.
        if (row.membership == 1)
            f.becomeMember(row.member(AppTabPermissionKey::guests));
        QCOMPARE(!view.addButton()->isHidden(), row.canAdd);
        row.checkAddSheet(view);
        // A refused request says so.
        const auto takeRefusal = [&view] {
            // The alert is deleted once seen, so that the next call reports only a new refusal and
            // does not find this one again.
            QMessageBox *alert = view.findChild<QMessageBox *>(u"notAllowedAlert"_s);
            if (alert)
                delete alert;
            return alert != nullptr;
        };
        view.requestEdit();
        // Exactly one of the two must happen: the form opens, or the refusal is shown.
        QCOMPARE(view.formSheet() != nullptr, row.canEdit);
        QCOMPARE(takeRefusal(), !row.canEdit);
        if (view.formSheet())
            view.formSheet()->close();

        // The pane offers only what the member may do: a button that is there works.
        GuestDetailView *pane = view.detailPane();
        pane->setGuest(*f.store->collection<GuestProfile>().find(guest.id));
        // Setting the guest again redraws the pane under the new rights. The check runs the event
        // loop until the buttons match, and the delete button is compared after that.
        QTRY_COMPARE(pane->findChild<ui::PillButton *>(u"guestEdit"_s) != nullptr, row.canEdit);
        QCOMPARE(pane->findChild<ui::PillButton *>(u"guestDelete"_s) != nullptr, row.canDelete);
        // Exporting only reads the guest, so the button is there in every row.
        QVERIFY(pane->findChild<ui::PillButton *>(u"guestExportPDF"_s));

        // The documents card: add, the row's menu, delete.
        QTRY_COMPARE(pane->findChild<ui::PillButton *>(u"guestAddDocument"_s) != nullptr, row.canAdd);
        // The menu can be null when there is nothing to offer, which counts as no items. The
        // pointer is declared after the view, so the menu is deleted before the pane it was made
        // for.
        std::unique_ptr<QMenu> menu(pane->documentMenu(document, pane));
        QStringList items;
        if (menu) {
            for (QAction *action : menu->actions()) {
                if (!action->isSeparator())
                    items.append(action->text());
            }
        }
        // Built in the menu's own order, as the lists are compared item by item. An editor gets
        // Edit… and Archive, a view-only member an empty list.
        QStringList expected;
        if (row.canEdit)
            expected << u"Edit…"_s << u"Archive"_s;
        if (row.canDelete)
            expected << u"Delete Permanently"_s;
        QCOMPARE(items, expected);
        // Opening a document is open to everyone.
        pane->presentDocument(document);
        QVERIFY(pane->documentSheet());
        pane->documentSheet()->close();

        // Reached though the pane did not offer it (rights taken away while its confirmation was
        // up): the guest stays and the member is told.
        view.requestDelete();
        QCOMPARE(f.store->guestProfiles().isEmpty(), row.canDelete);
        QCOMPARE(takeRefusal(), !row.canDelete);
    }
};

QTEST_MAIN(TestGuestList)
#include "tst_guest_list.moc"
