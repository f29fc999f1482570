#include "CrewFixture.h"
#include "app/ui/Badge.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "features/crew/AddCrewView.h"
#include "features/crew/CertDetailView.h"
#include "features/crew/CrewDetailView.h"
#include "features/crew/CrewExportSheet.h"
#include "features/crew/CrewListModel.h"
#include "features/crew/CrewManagementView.h"
#include "features/crew/SensitiveFields.h"
#include "app/ui/Label.h"
#include "app/export/ExportFile.h"
#include "platform/gui/AttachmentOpener.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The crew screen (list, filter, alerts, selection), the member detail (cards, masked numbers,
// certificates) and the rights over their controls.
class TestCrewScreen : public QObject {
    Q_OBJECT

    static QStringList names(const CrewListModel &model)
    {
        QStringList list;
        for (const CrewMember &member : model.members())
            list.append(member.fullName());
        return list;
    }

private slots:
    void listFilterAlertsAndEmptyState()
    {
        CrewFixture f;
        CrewManagementView view(*f.store);
        QVERIFY(view.showsEmptyState());
        QVERIFY(!view.exportButton()->isEnabled());
        QVERIFY(view.alertStrip()->isHidden());

        CrewMember deck = f.member(u"Ann"_s, u"Deck"_s, CrewRole::deckhand);
        deck.certifications = {CrewFixture::cert(CertificationType::mca, -3), CrewFixture::cert(CertificationType::rya, 0),
            CrewFixture::cert(CertificationType::uscg, 12), CrewFixture::cert(CertificationType::passp, 31)};
        f.add(deck);
        CrewMember captain = f.member(u"Bo"_s, u"Cap"_s, CrewRole::captain);
        for (int i = 0; i < 5; ++i)
            captain.certifications.append(CrewFixture::cert(CertificationType::medical, 20 + i));
        f.add(captain);
        CrewMember inactive = f.member(u"Cy"_s, u"Off"_s, CrewRole::bosun);
        inactive.isActive = false;
        inactive.certifications = {CrewFixture::cert(CertificationType::mca, -50)};
        f.add(inactive);

        QVERIFY(!view.showsEmptyState());
        QCOMPARE(names(view.model()), (QStringList {u"Bo Cap"_s, u"Ann Deck"_s}));
        QCOMPARE(view.expiredBadge()->text(), u"1 Expired"_s);
        QCOMPARE(view.expiringBadge()->text(), u"7 Expiring Soon"_s);
        const QStringList chips = view.alertChips();
        QCOMPARE(chips.size(), 6);
        QCOMPARE(chips[0], u"Ann Deck|MCA Certificate|Expired 3d ago"_s);
        QCOMPARE(chips[1], u"Ann Deck|RYA Certificate|Expires in 0d"_s);
        QCOMPARE(chips[2], u"Ann Deck|USCG License|Expires in 12d"_s);

        view.activeOnlySwitch()->setChecked(false);
        QCOMPARE(names(view.model()), (QStringList {u"Cy Off"_s, u"Bo Cap"_s, u"Ann Deck"_s}));
        QCOMPARE(view.expiredBadge()->text(), u"1 Expired"_s); // inactive members give no alerts

        // With nothing selected the detail follows the first listed member.
        QCOMPARE(view.detail()->memberID(), inactive.id);
        view.select(deck.id);
        view.searchField()->setText(u"Cap"_s);
        QCOMPARE(view.detail()->memberID(), deck.id); // hidden by the search, still shown
        QVERIFY(view.list()->selectionModel()->selectedIndexes().isEmpty());
        view.searchField()->clear();
        QCOMPARE(view.list()->selectionModel()->currentIndex().row(), 2);
        view.searchField()->setText(u"nobody"_s);
        QVERIFY(view.showsEmptyState());
        QVERIFY(!view.exportButton()->isEnabled());
        f.store->setSelectedVesselID(std::nullopt);
        QVERIFY(view.expiredBadge()->isHidden());
    }

    // "Remove" in the member's sheet closes the removed member's detail, buttons and all; a member
    // just added becomes the selected one.
    void removedMemberLeavesAndAddedMemberIsSelected()
    {
        CrewFixture f;
        const CrewMember ann = f.add(f.member(u"Ann"_s, u"Able"_s, CrewRole::captain));
        const CrewMember bo = f.add(f.member(u"Bo"_s, u"Baker"_s));
        CrewManagementView view(*f.store);
        view.select(bo.id);
        QCOMPARE(view.detail()->memberID(), bo.id);

        view.detail()->presentEdit();
        auto *form = qobject_cast<AddCrewView *>(view.detail()->sheet());
        QVERIFY(form);
        form->removeButton()->click();
        QVERIFY(!f.store->collection<CrewMember>().find(bo.id));
        QVERIFY(!view.selectedID());
        QCOMPARE(view.detail()->memberID(), ann.id); // nothing selected: the first listed member
        QVERIFY(view.list()->selectionModel()->selectedIndexes().isEmpty());

        view.presentAdd();
        auto *add = qobject_cast<AddCrewView *>(view.sheet());
        QVERIFY(add);
        add->field(u"firstName"_s)->setText(u"Cy"_s);
        add->save();
        QCOMPARE(f.store->crewMembers().size(), 2);
        const QUuid cy = f.store->crewMembers().last().id;
        QCOMPARE(view.selectedID(), std::optional(cy));
        QCOMPARE(view.detail()->memberID(), cy);
        QCOMPARE(view.list()->selectionModel()->currentIndex().row(), view.model().rowOf(cy));

        // Removed elsewhere (a sync) works the same; the last one gone leaves the empty state.
        f.store->collection<CrewMember>().remove(cy);
        QVERIFY(!view.selectedID());
        QCOMPARE(view.detail()->memberID(), ann.id);
        f.store->collection<CrewMember>().remove(ann.id);
        QVERIFY(view.showsEmptyState());
    }

    void editsUpdateOneRow()
    {
        CrewFixture f;
        CrewMember ann = f.add(f.member(u"Ann"_s));
        f.add(f.member(u"Bo"_s));
        CrewManagementView view(*f.store);
        QSignalSpy reset(&view.model(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(&view.model(), &QAbstractItemModel::dataChanged);
        ann.phone = u"555"_s;
        f.store->updateCrewMember(ann);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toModelIndex().row(), 0);
        QCOMPARE(view.detail()->liveMember().phone, u"555"_s);
    }

    // Edits in place keep the list and the alerts as working them out afresh gives them: a member
    // that keeps its place is one changed row, one that changes role moves, one made inactive
    // leaves, another vessel's member changes nothing; the chips are made again only when what they
    // say changed.
    void editsKeepTheListAndAlertsWhole()
    {
        CrewFixture f;
        CrewMember ann = f.member(u"Ann"_s, u"Deck"_s);
        ann.certifications = {CrewFixture::cert(CertificationType::mca, 5)};
        f.add(ann);
        CrewMember bo = f.add(f.member(u"Bo"_s, u"Cap"_s, CrewRole::captain));
        CrewMember cy = f.add(f.member(u"Cy"_s, u"Deck"_s));
        CrewMember dee = f.member(u"Dee"_s, u"Away"_s);
        dee.vesselID = QUuid::createUuid();
        f.add(dee);
        CrewManagementView view(*f.store);
        QSignalSpy reset(&view.model(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(&view.model(), &QAbstractItemModel::dataChanged);
        const auto fresh = [&] { return names(CrewListModel(*f.store)); };
        const QList<QWidget *> chips = view.alertStrip()->findChildren<QWidget *>(u"crewAlertChip"_s);
        QCOMPARE(chips.size(), 1);

        ann.phone = u"555"_s;
        f.store->updateCrewMember(ann);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(view.alertStrip()->findChildren<QWidget *>(u"crewAlertChip"_s), chips);

        dee.phone = u"556"_s;
        f.store->updateCrewMember(dee);
        QCOMPARE(reset.count() + changed.count(), 1);

        ann.role = CrewRole::steward;
        f.store->updateCrewMember(ann);
        QCOMPARE(names(view.model()), (QStringList {u"Bo Cap"_s, u"Cy Deck"_s, u"Ann Deck"_s}));
        QCOMPARE(names(view.model()), fresh());

        cy.isActive = false;
        f.store->updateCrewMember(cy);
        QCOMPARE(names(view.model()), (QStringList {u"Bo Cap"_s, u"Ann Deck"_s}));
        dee.vesselID = f.vessel.id;
        f.store->updateCrewMember(dee);
        QCOMPARE(names(view.model()), (QStringList {u"Bo Cap"_s, u"Dee Away"_s, u"Ann Deck"_s}));

        ann.certifications.first().expiryDate = CrewFixture::inDays(-2);
        f.store->updateCrewMember(ann);
        QCOMPARE(view.alertChips(), QStringList {u"Ann Deck|MCA Certificate|Expired 2d ago"_s});
        QCOMPARE(view.expiredBadge()->text(), u"1 Expired"_s);
        QVERIFY(view.expiringBadge()->isHidden());
        QCOMPARE(names(view.model()), fresh());
    }

    void detailCardsAndMaskedNumbers()
    {
        CrewFixture f;
        CrewMember m = f.member(u"Ann"_s, u"Lee"_s);
        m.phone = u"555"_s;
        m.taxIdNumber = u"AB123456C"_s;
        m.taxIdType = CrewTaxIDType::nin;
        m.bankIban = u"   "_s; // blanks only: no masked row
        m.bankName = u"Coutts"_s;
        m.dayRate = 450;
        m.notes = u"<b>bold</b>"_s;
        f.add(m);
        CrewDetailView detail(*f.store, m);
        QCOMPARE(detail.cardTitles(), (QStringList {u"Contact Information"_s, u"Assignment"_s, u"Identification"_s,
                                          u"Employment"_s, u"Banking"_s, u"Certifications"_s, u"Notes"_s}));
        const QList<SensitiveReadOnly *> masked = detail.content()->findChildren<SensitiveReadOnly *>();
        QCOMPARE(masked.size(), 1);
        QCOMPARE(masked.first()->shownText(), u"•••••456C"_s);
        masked.first()->setRevealed(true);
        QCOMPARE(masked.first()->shownText(), u"AB123456C"_s);
        bool plainNotes = false;
        for (const QLabel *label : detail.content()->findChildren<QLabel *>())
            plainNotes = plainNotes || (label->text() == u"<b>bold</b>"_s && label->textFormat() == Qt::PlainText);
        QVERIFY(plainNotes);
    }

    // An edit of the member shown draws again only the cards it changed: the others keep their
    // widgets, in their places, and the page keeps its scroll position. A section the edit fills
    // shows where it belongs and leaves once emptied; another member is drawn afresh.
    void editRedrawsOnlyTheCardsItChanged()
    {
        CrewFixture f;
        CrewMember ann = f.member(u"Ann"_s, u"Lee"_s);
        ann.phone = u"555"_s;
        ann.bankName = u"Coutts"_s;
        ann.homeCity = u"Cowes"_s;
        ann.nokName = u"Sam Lee"_s;
        ann.certifications = {CrewFixture::cert(CertificationType::mca, 40)};
        f.add(ann);
        const CrewMember bo = f.add(f.member(u"Bo"_s, u"Baker"_s));
        CrewDetailView detail(*f.store, ann);
        detail.resize(520, 360);
        detail.show();
        QVERIFY(QTest::qWaitForWindowExposed(&detail));

        const auto card = [&detail](const QString &title) -> QPointer<QWidget> {
            for (QWidget *widget :
                detail.content()->findChildren<QWidget *>(u"crewCard"_s, Qt::FindDirectChildrenOnly)) {
                if (widget->accessibleName() == title)
                    return widget;
            }
            return nullptr;
        };
        const auto onPage = [&detail](const QPointer<QWidget> &widget) {
            return widget && widget->parentWidget() == detail.content() && widget->isVisible();
        };
        const auto shows = [&detail](const QString &text) {
            for (const QLabel *label : detail.content()->findChildren<QLabel *>()) {
                if (label->text() == text && label->isVisible())
                    return true;
            }
            return false;
        };
        const QStringList titles {u"Contact Information"_s, u"Assignment"_s, u"Home Address"_s, u"Next of Kin"_s,
            u"Banking"_s, u"Certifications"_s};
        QCOMPARE(detail.cardTitles(), titles);
        QPointer<QWidget> header = detail.content()->findChild<QWidget *>(u"crewDetailHeader"_s);
        QPointer<QWidget> contact = card(u"Contact Information"_s);
        QPointer<QWidget> banking = card(u"Banking"_s);
        QPointer<QWidget> certificates = detail.content()->findChild<QWidget *>(u"crewCertificates"_s);
        QScrollBar *scroll = detail.findChild<QScrollArea *>()->verticalScrollBar();
        QTRY_VERIFY(scroll->maximum() > 40);
        scroll->setValue(40);

        ann.phone = u"556"_s;
        f.store->updateCrewMember(ann);
        QVERIFY(shows(u"556"_s));
        QVERIFY(!shows(u"555"_s));
        QVERIFY(!contact);
        QVERIFY(onPage(header));
        QVERIFY(onPage(banking));
        QVERIFY(onPage(certificates));
        QCOMPARE(detail.cardTitles(), titles);
        QCOMPARE(scroll->value(), 40);
        contact = card(u"Contact Information"_s);
        QVERIFY(onPage(contact));

        ann.lastName = u"Long"_s;
        f.store->updateCrewMember(ann);
        QCOMPARE(detail.content()->findChild<QLabel *>(u"crewDetailName"_s)->text(), u"Ann Long"_s);
        QVERIFY(!header);
        QVERIFY(onPage(contact));
        QVERIFY(onPage(banking));
        QVERIFY(onPage(certificates));

        // Notes come last, after the certificates; a section filled mid-page shows in its place.
        ann.notes = u"Gangway watch"_s;
        ann.gender = u"Female"_s;
        f.store->updateCrewMember(ann);
        QCOMPARE(detail.cardTitles(),
            (QStringList {u"Contact Information"_s, u"Assignment"_s, u"Demographics"_s, u"Home Address"_s,
                u"Next of Kin"_s, u"Banking"_s, u"Certifications"_s, u"Notes"_s}));
        QVERIFY(shows(u"Gangway watch"_s));
        QVERIFY(shows(u"Female"_s));
        QVERIFY(onPage(contact));
        QVERIFY(onPage(banking));
        QVERIFY(onPage(certificates));
        QPointer<QWidget> notes = card(u"Notes"_s);
        ann.notes.clear();
        ann.gender.clear();
        f.store->updateCrewMember(ann);
        QCOMPARE(detail.cardTitles(), titles);
        QVERIFY(!notes);
        QVERIFY(!shows(u"Gangway watch"_s));
        QVERIFY(onPage(banking));

        // A certificate edit draws the certificates card again and leaves the profile cards.
        ann.certifications.first().expiryDate = CrewFixture::inDays(-2);
        f.store->updateCrewMember(ann);
        QVERIFY(!certificates);
        QVERIFY(shows(u"Expired"_s));
        QVERIFY(onPage(contact));
        QVERIFY(onPage(banking));

        detail.setMember(bo);
        QCOMPARE(detail.memberID(), bo.id);
        QCOMPARE(detail.content()->findChild<QLabel *>(u"crewDetailName"_s)->text(), u"Bo Baker"_s);
        QCOMPARE(detail.cardTitles(), (QStringList {u"Contact Information"_s, u"Assignment"_s, u"Certifications"_s}));
        QVERIFY(!banking);
        QVERIFY(!contact);
        QVERIFY(!shows(u"Coutts"_s));
    }

    void certificateSection()
    {
        CrewFixture f;
        CrewMember m = f.member(u"Ann"_s, QString());
        CrewCertification withFile = CrewFixture::cert(CertificationType::stcwBasic, 200);
        withFile.documentData = QByteArray("pdf");
        CrewCertification archived = CrewFixture::cert(CertificationType::mca, -5, true);
        m.certifications = {withFile, CrewFixture::cert(CertificationType::rya, std::nullopt), archived,
            CrewFixture::cert(CertificationType::uscg, 10)};
        f.add(m);
        CrewDetailView detail(*f.store, m);
        QCOMPARE(detail.certificateRows(), (QStringList {u"USCG License"_s, u"STCW Basic Safety"_s, u"RYA Certificate"_s}));
        QCOMPARE(detail.archivedSwitch()->text(), u"Show archived (1)"_s);
        detail.setShowArchived(true);
        QCOMPARE(detail.certificateRows().first(), u"MCA Certificate"_s);
        QCOMPARE(detail.certificateMenu(withFile.id),
            (QStringList {u"View Document"_s, QString(), u"Archive"_s, QString(), u"Delete Permanently"_s}));
        QCOMPARE(detail.certificateMenu(archived.id), (QStringList {u"Unarchive"_s, QString(), u"Delete Permanently"_s}));
        detail.triggerCertificateMenu(archived.id, u"Unarchive"_s);
        QVERIFY(!detail.archivedSwitch());
        QCOMPARE(CrewDetailView::deleteMessage(archived, m),
            u"\"MCA Certificate\" will be permanently removed for Ann. The attachment file will also be deleted. "
            "This can't be undone."_s);
        detail.requestDelete(withFile);
        QVERIFY(detail.deleteConfirmation());
        QCOMPARE(detail.deleteConfirmation()->windowTitle(), u"Delete certification?"_s);
        for (QAbstractButton *button : detail.deleteConfirmation()->buttons()) {
            if (button->text() == u"Delete"_s)
                button->click();
        }
        QCOMPARE(detail.liveMember().certifications.size(), 3);
    }

    void certificateDetailStatus_data()
    {
        QTest::addColumn<std::optional<int>>("days");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("count");
        QTest::newRow("none") << std::optional<int>() << u"No expiry"_s << QString();
        QTest::newRow("-5") << std::optional<int>(-5) << u"Expired"_s << u"(5 days ago)"_s;
        QTest::newRow("0") << std::optional<int>(0) << u"Expiring soon"_s << u"(in 0 days)"_s;
        QTest::newRow("30") << std::optional<int>(30) << u"Expiring soon"_s << u"(in 30 days)"_s;
        QTest::newRow("31") << std::optional<int>(31) << u"Valid"_s << u"(in 31 days)"_s;
    }
    void certificateDetailStatus()
    {
        QFETCH(std::optional<int>, days);
        QFETCH(QString, status);
        QFETCH(QString, count);
        QCOMPARE(CertDetailView::statusText(days), status);
        QCOMPARE(CertDetailView::dayCountText(days), count);
    }

    void certificateDetailAttachment()
    {
        CrewFixture f;
        CrewMember m = f.add(f.member(u"Ann"_s));
        CrewCertification cert = CrewFixture::cert(CertificationType::custom, 3);
        cert.issuingBody = u"MCA"_s;
        cert.notes = u"Renew early"_s;
        cert.documentPath = u"ABC.pdf"_s;
        CertDetailView waiting(*f.store, m, cert);
        QCOMPARE(waiting.windowTitle(), u"Other Certificate"_s);
        QCOMPARE(waiting.detailLabels(), (QStringList {u"ISSUING BODY"_s, u"EXPIRES"_s, u"NOTES"_s}));
        QVERIFY(!waiting.waitingRow()->isHidden());
        QVERIFY(waiting.fileRow()->isHidden());
        QVERIFY(f.store->attachments().writeAttachmentFile(
            u"ABC.pdf"_s, u"cert_attachments"_s, f.store->currentStorageUserKey(), "%PDF-1.4"));
        f.store->updateCrewMember(m); // the next change of the store looks again
        QVERIFY(waiting.waitingRow()->isHidden());
        QVERIFY(!waiting.fileRow()->isHidden());

        // Only documents and pictures go to the desktop; a file named like a program is offered
        // for saving instead.
        QList<QUrl> opened;
        AttachmentOpener::setLauncher([&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        QStringList proposed;
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, std::function<void(const QString &)>) {
            proposed.append(name);
        });
        waiting.openAttachment();
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().toLocalFile().endsWith(u"/ABC.pdf"_s));
        cert.documentName = u"../x.desktop"_s;
        CertDetailView program(*f.store, m, cert);
        program.openAttachment();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(proposed, (QStringList {u"-x.desktop"_s})); // never a path
        AttachmentOpener::setLauncher({});
        ExportFile::setPresenter({});

        CrewCertification none = CrewFixture::cert(CertificationType::mca, std::nullopt);
        CertDetailView plain(*f.store, m, none);
        QVERIFY(!plain.attachmentBox());
    }

    void rights_data()
    {
        QTest::addColumn<int>("who");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        // 0 no member, 1 owner, 2 admin, 3 editor, 4 view-only, 5 admin with read-only crew
        QTest::newRow("no member") << 0 << true << true << true;
        QTest::newRow("owner") << 1 << true << true << true;
        QTest::newRow("admin") << 2 << true << true << true;
        QTest::newRow("editor") << 3 << true << true << false;
        QTest::newRow("view-only") << 4 << false << false << false;
        QTest::newRow("read-only override") << 5 << false << false << false;
    }
    void rights()
    {
        QFETCH(int, who);
        QFETCH(bool, add);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        CrewFixture f;
        CrewMember m = f.member(u"Ann"_s);
        m.certifications = {CrewFixture::cert(CertificationType::mca, 40)};
        f.add(m);
        if (who > 0) {
            AccountMember member;
            member.isOwner = who == 1;
            member.role = who == 3 ? TeamRole::editor : (who == 4 ? TeamRole::viewOnly : TeamRole::admin);
            if (who == 5)
                member.moduleOverrides.insert(AppTabPermissionKey::crew, ModuleAccess::readOnly);
            f.becomeMember(member);
        }
        CrewManagementView view(*f.store);
        QCOMPARE(!view.addButton()->isHidden(), add);
        CrewDetailView *detail = view.detail();
        QCOMPARE(detail->editButton() != nullptr, edit);
        QCOMPARE(detail->addCertButton() != nullptr, edit);
        QCOMPARE(detail->addCertInline() != nullptr, edit);
        QCOMPARE(detail->certificateMenu(m.certifications.first().id).contains(u"Delete Permanently"_s), remove);
        QVERIFY(detail->findChild<ui::PillButton *>(u"crewProfileExport"_s));
    }
};

QTEST_MAIN(TestCrewScreen)
#include "tst_crew_screen.moc"
