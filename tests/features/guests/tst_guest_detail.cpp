/*
 * Checks the guest detail pane on two levels: the rows and cards that GuestCardRows computes
 * without widgets, and the widgets that the views build, found by their object names. Tests that
 * need a store create their own GuestsFixture, so no guest passes from one test to another, and
 * its fixed clock makes expiry results exact. The pane works on the guest it was given: after a
 * change in the store, the tests hand it the stored guest again through setGuest(). Changes made
 * inside applyRemote() play the part of pulled data, in contrast to updateGuestProfile(), which is
 * an edit made here.
 */
#include "GuestsFixture.h"
#include "app/ui/PillButton.h"
#include "features/guests/AddGuestDocumentView.h"
#include "features/guests/FlowChips.h"
#include "features/guests/GuestCardRows.h"
#include "features/guests/GuestDetailView.h"
#include "features/guests/GuestDocumentDetailView.h"
#include "features/guests/GuestDocumentRow.h"
#include "features/guests/GuestFiles.h"
#include "features/guests/GuestLooks.h"
#include "features/guests/GuestPhotoSweeper.h"
#include "platform/AttachmentStore.h"
#include "store/AttachedDocuments.h"
#include "app/ui/Theme.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(GuestCard::Kind)

// The detail pane: which cards show and what rows they hold, the banner, the documents card with
// its statuses, and the document detail sheet.
class TestGuestDetail : public QObject {
    Q_OBJECT

    static QStringList labels(const QList<GuestCardRow> &rows)
    {
        // Flattens rows to "label=value", with chips joined by a bar, so that one comparison
        // covers labels, values and order. Two dietary chips, for example, become
        // "Dietary=Vegan|Vegetarian".
        QStringList list;
        for (const GuestCardRow &row : rows)
            list.append(row.label + u'=' + (row.isChips() ? row.chips.join(u'|') : row.value));
        return list;
    }

    // Keeps the cards in the order they are returned, so comparing the lists checks their order as
    // well as their presence.
    static QList<GuestCard::Kind> kinds(const GuestProfile &guest)
    {
        QList<GuestCard::Kind> list;
        for (const GuestCard &card : GuestCardRows::cards(guest, GuestsFixture::fixedNow()))
            list.append(card.kind);
        return list;
    }

private slots:
    // Calls the row builders directly. One guest is changed step by step, so later expectations
    // include what earlier steps left behind.
    void cardRows()
    {
        GuestsFixture f;
        GuestProfile guest = f.guest(u"Ann"_s);
        // Defaults: each preference card keeps its one "always" row (the cards themselves stand
        // only where something was entered, whichCards); a new guest's allergies are none known.
        QCOMPARE(labels(GuestCardRows::food(guest.food)), QStringList {u"Spice level=Medium"_s});
        QCOMPARE(labels(GuestCardRows::allergies(guest.allergies)), QStringList {u"Severity=None known"_s});
        QCOMPARE(labels(GuestCardRows::watersports(guest.watersports)), QStringList {u"Swim ability=Good"_s});
        // Beverages have no default row, unlike the three groups above.
        QVERIFY(GuestCardRows::beverages(guest.beverages).isEmpty());

        guest.food.dietaryRestrictions = {GuestDietaryRestriction::vegan, GuestDietaryRestriction::vegetarian};
        guest.food.favoriteFoods = u" \t "_s; // blank: no row
        guest.food.dislikedFoods = u"\n"_s; // a line break is not blank
        guest.food.notes = u"  spicy  "_s; // shown untrimmed
        QCOMPARE(labels(GuestCardRows::food(guest.food)),
            (QStringList {u"Dietary=Vegan|Vegetarian"_s, u"Disliked foods=\n"_s, u"Spice level=Medium"_s,
                u"Notes=  spicy  "_s}));

        // The flag takes over the whole card: the preference and the cocktail stay stored but are
        // not listed. Clearing it below brings both rows back without entering them again.
        guest.beverages.avoidsAlcohol = true;
        guest.beverages.alcoholPreferences = u"Wine"_s;
        guest.beverages.favoriteCocktails = u"Negroni"_s;
        QCOMPARE(labels(GuestCardRows::beverages(guest.beverages)), QStringList {u"Alcohol=Avoids alcohol"_s});
        guest.beverages.avoidsAlcohol = false;
        QCOMPARE(labels(GuestCardRows::beverages(guest.beverages)),
            (QStringList {u"Alcohol=Wine"_s, u"Cocktails=Negroni"_s}));

        // The diver row follows swim ability, hence last(). With no certification named, the value
        // falls back to "certified".
        guest.watersports.experiencedDiver = true;
        QCOMPARE(labels(GuestCardRows::watersports(guest.watersports)).last(), u"Diver=Yes — certified"_s);
        guest.watersports.divingCertification = u"PADI"_s;
        QCOMPARE(labels(GuestCardRows::watersports(guest.watersports)).last(), u"Diver=Yes — PADI"_s);
        // The flag alone decides on the row; the certification is still stored here and must not
        // bring it back.
        guest.watersports.experiencedDiver = false;
        QCOMPARE(labels(GuestCardRows::watersports(guest.watersports)), QStringList {u"Swim ability=Good"_s});

        // The brands are entered first but listed second: the rows follow the card's own order,
        // not the order of entry.
        guest.sundries.preferredBrands = u"Hermès"_s;
        guest.sundries.pillowType = u"Firm"_s;
        QCOMPARE(labels(GuestCardRows::sundries(guest.sundries)),
            (QStringList {u"Pillow=Firm"_s, u"Toiletry brands=Hermès"_s}));

        // A passport that expired earlier today is marked; one later today is not.
        guest.passportExpiry = GuestsFixture::fixedNow().addSecs(-3600);
        // The comparison is by moment, not by day. Against a fixed noon, an expiry at 11:00 is
        // marked and one at 13:00 on the same day is not. The expiry is the last identity row,
        // hence last().
        const QList<GuestCardRow> expired = GuestCardRows::identity(guest, GuestsFixture::fixedNow());
        QVERIFY(expired.last().value.endsWith(u"  (EXPIRED)"_s));
        QVERIFY(expired.last().alert);
        guest.passportExpiry = GuestsFixture::fixedNow().addSecs(3600);
        QVERIFY(!GuestCardRows::identity(guest, GuestsFixture::fixedNow()).last().alert);
    }

    // A word wider than its chip's column breaks inside itself onto a second line instead of being
    // cut off at the chip's edge ("Schalentierallergie (Krebs" and nothing more).
    void aLongWordWrapsInsideItsChip()
    {
        // The chips are never shown; chipRects() works out their geometry for a width passed in.
        const FlowChips oneLine({u"Sesame"_s});
        const FlowChips longWord({u"Schalentierallergie (Krebstiere)"_s});
        const int narrow = FlowChips::minimumColumn;
        // The height of a chip with one short word is the yardstick, so the test does not depend
        // on the font's size in pixels.
        const QRectF line = oneLine.chipRects(narrow).constFirst();
        const QRectF chip = longWord.chipRects(narrow).constFirst();
        QVERIFY(chip.width() <= narrow);
        // "Schalentierallergie" alone takes two lines of the column, "(Krebstiere)" a third.
        QVERIFY2(chip.height() > 2 * line.height(),
            qPrintable(u"%1 px high, a one-line chip is %2"_s.arg(chip.height()).arg(line.height())));
        // The chip's bottom edge may be a fraction, and the widget's height must round it up: 50.2
        // gives 51, where cutting it to 50 would clip the chip.
        QCOMPARE(longWord.heightForWidth(narrow), int(std::ceil(chip.bottom())));
    }

    // One guest is filled in gradually, so the order of the steps matters: a value left from an
    // earlier step could bring up a card that a later step expects to be absent.
    void whichCards()
    {
        using Kind = GuestCard::Kind;
        GuestsFixture f;
        GuestProfile guest = f.guest(u"Ann"_s);
        // A guest nobody told us anything about: no preference card tells the crew what nobody said.
        const QList<Kind> always {Kind::documents};
        // The documents card stands even for a guest without documents.
        QCOMPARE(kinds(guest), always);
        guest.nationality = u"French"_s; // shown in the header, not a reason for the identity card
        QCOMPARE(kinds(guest), always);
        // A stored guest with the allergy data every guest once got by default, nothing named.
        guest.allergies.severity = GuestAllergySeverity::mild;
        QCOMPARE(kinds(guest), always);
        // Put back to none, so the blank texts that follow are tested on their own.
        guest.allergies.severity = GuestAllergySeverity::none;
        guest.food.notes = u" \t "_s; // blank: nothing entered
        guest.likes = u"  "_s;
        QCOMPARE(kinds(guest), always);

        // Each group shows once something is entered in it, whatever else is.
        guest.allergies.foodAllergies = {u"Peanuts"_s};
        // Naming an allergy is enough, even while the severity still says none.
        QCOMPARE(kinds(guest), (QList<Kind> {Kind::documents, Kind::allergies}));
        // The reset drops the peanuts, so the moderate severity set next has to bring up the card
        // by itself, which mild did not do above.
        guest.allergies = {};
        guest.allergies.severity = GuestAllergySeverity::moderate;
        // Spice level and swim ability have defaults, medium and good, that do not count as
        // entered. A different value does: the food notes are still blank here, so the food card
        // comes from the spice level alone.
        guest.food.spiceLevel = GuestSpiceLevel::high;
        guest.watersports.swimAbility = GuestSwimAbility::strong;
        guest.beverages.avoidsAlcohol = true;
        guest.likes = u"Sailing"_s;
        guest.sundries.flowers = u"Peonies"_s;
        // The expected order is that of the cards on the page, not the order in which the fields
        // were set.
        QCOMPARE(kinds(guest),
            (QList<Kind> {Kind::documents, Kind::food, Kind::allergies, Kind::watersports, Kind::beverages, Kind::likes,
                Kind::sundries}));
        // A date of birth brings up the identity card, directly after the documents, where the
        // nationality alone did not.
        guest.dateOfBirth = GuestsFixture::fixedNow().addYears(-40);
        QCOMPARE(kinds(guest).at(1), Kind::identity);
        guest.medical = u"  "_s; // not empty untrimmed: the card shows, its row does not
        guest.notes = u" "_s;
        const QList<GuestCard> cards = GuestCardRows::cards(guest, GuestsFixture::fixedNow());
        // Counting from the end keeps these checks independent of how many cards stand before
        // them. The notes hold a single space, and their card shows as well.
        QCOMPARE(cards.at(cards.size() - 2).kind, Kind::medical);
        QVERIFY(cards.at(cards.size() - 2).rows.isEmpty());
        QCOMPARE(cards.last().kind, Kind::notes);
    }

    void headerAndBanner()
    {
        GuestsFixture f;
        GuestProfile guest = f.guest(QString());
        guest.allergies.severity = GuestAllergySeverity::severe;
        guest.allergies.foodAllergies = {u"Peanuts"_s, u"<b>Shellfish</b>"_s};
        guest.isVIP = true;
        f.add(guest);
        GuestDetailView pane(*f.store, guest, {}, {});
        QCOMPARE(pane.findChild<QLabel *>(u"guestDetailName"_s)->text(), u"Unnamed Guest"_s);
        QVERIFY(pane.findChild<QWidget *>(u"guestVipBadge"_s));
        auto *list = pane.findChild<QLabel *>(u"guestBannerAllergies"_s);
        QCOMPARE(list->text(), u"Peanuts, <b>Shellfish</b>"_s);
        // A QLabel left on its automatic format would take the tags for markup and show bold text
        // without them. Plain text shows the entry exactly as typed.
        QCOMPARE(list->textFormat(), Qt::PlainText);
        // Moderate with an EpiPen: no banner.
        guest.allergies.severity = GuestAllergySeverity::moderate;
        guest.allergies.epiPenRequired = true;
        pane.setGuest(guest);
        // No events are processed between setGuest() and this check, so the banner must already
        // have left the pane; one merely scheduled for deletion would still be found.
        QVERIFY(!pane.findChild<QWidget *>(u"guestAllergyBanner"_s));
        // Only opens the question, and no button is pressed, so the guest stays. The title uses
        // the same substitute name as the header.
        pane.confirmDelete();
        QCOMPARE(pane.deleteConfirmation()->windowTitle(), u"Delete Unnamed Guest?"_s);
    }

    // New data for the guest draws again only the parts it changed: the others keep their widgets,
    // in their places. A part the change fills shows where it belongs and leaves once emptied;
    // another guest is drawn afresh.
    void editRedrawsOnlyThePartsItChanged()
    {
        GuestsFixture f;
        GuestProfile ann = f.guest(u"Ann"_s, u"Lee"_s);
        // Three filled cards give the edits below neighbours that must remain untouched.
        ann.likes = u"Sailing"_s;
        ann.sundries.pillowType = u"Firm"_s;
        ann.food.favoriteFoods = u"Sushi"_s;
        ann = f.add(ann);
        const GuestProfile bo = f.add(f.guest(u"Bo"_s, u"Baker"_s));
        GuestDetailView pane(*f.store, ann, {}, {});
        pane.resize(640, 480);
        pane.show();
        // The helpers below ask isVisible(), which is true only once the pane itself is shown.
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // Changes the store first and then passes the stored guest to the pane, so what is drawn
        // is what was saved.
        const auto edit = [&](const GuestProfile &guest) {
            f.store->updateGuestProfile(guest);
            pane.setGuest(*f.store->collection<GuestProfile>().find(guest.id));
        };
        // Looked up anew on each call, so the helpers built on it do not hold on to a content
        // widget that has been replaced.
        const auto page = [&pane] { return pane.findChild<QWidget *>(u"guestDetailContent"_s); };
        // Matches direct children only, because the cards stand directly on the page. The result
        // is a QPointer since a later redraw may delete the widget.
        const auto part = [&page](const QString &name) -> QPointer<QWidget> {
            return page()->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
        };
        // A widget counts as on the page while it is alive, still a child of the page and visible.
        // A replaced one fails whichever way it was retired: deleted, reparented or hidden.
        const auto onPage = [&page](const QPointer<QWidget> &widget) {
            return widget && widget->parentWidget() == page() && widget->isVisible();
        };
        // Gives the position in the page's layout, or -1 for a widget that is gone.
        const auto place
            = [&page](const QPointer<QWidget> &widget) { return widget ? page()->layout()->indexOf(widget) : -1; };
        // Reached through the name label, whose parent it is.
        const auto header = [&page]() -> QPointer<QWidget> {
            return page()->findChild<QWidget *>(u"guestDetailName"_s)->parentWidget();
        };
        const auto text = [&page](const QString &name) { return page()->findChild<QLabel *>(name)->text(); };
        // These pointers are the measure for the whole test: later checks ask whether the very
        // same widget is still there, which a new card with the same name would not satisfy.
        QPointer<QWidget> top = header();
        QPointer<QWidget> documents = part(u"guestCard:Documents"_s);
        QPointer<QWidget> food = part(u"guestCard:Food & Dining"_s);
        QPointer<QWidget> likes = part(u"guestCard:Likes & Dislikes"_s);
        QPointer<QWidget> sundries = part(u"guestCard:Sundries & Cabin"_s);
        const int likesPlace = place(likes);

        ann.likes = u"Sailing, diving"_s;
        edit(ann);
        QCOMPARE(text(u"guestRowValue:Likes"_s), u"Sailing, diving"_s);
        // The old card has gone, and the new one must stand at the index recorded before the edit.
        QVERIFY(!onPage(likes));
        QCOMPARE(place(part(u"guestCard:Likes & Dislikes"_s)), likesPlace);
        QVERIFY(onPage(top));
        QVERIFY(onPage(documents));
        QVERIFY(onPage(food));
        QVERIFY(onPage(sundries));

        // The last name appears in the header, so the header is replaced while the cards keep
        // their widgets.
        ann.lastName = u"Moss"_s;
        edit(ann);
        QCOMPARE(text(u"guestDetailName"_s), u"Ann Moss"_s);
        QVERIFY(!onPage(top));
        QVERIFY(onPage(documents));
        QVERIFY(onPage(food));
        // Follows the new header, so the next edit can be checked for leaving it alone.
        top = header();

        // Notes come last; the severe-allergy banner between the header and the documents.
        ann.notes = u"Early riser"_s;
        ann.allergies.severity = GuestAllergySeverity::severe;
        ann.allergies.foodAllergies = {u"Peanuts"_s};
        edit(ann);
        const QPointer<QWidget> notes = part(u"guestCard:General Notes"_s);
        QVERIFY(onPage(notes));
        // The stretch has the last index, count() - 1, so the notes are one before it. With nine
        // items, for example, the stretch is at 8 and the notes at 7.
        QCOMPARE(place(notes), page()->layout()->count() - 2); // above the closing stretch
        QCOMPARE(text(u"guestGeneralNotes"_s), u"Early riser"_s);
        const QPointer<QWidget> banner = part(u"guestAllergyBanner"_s);
        QVERIFY(onPage(banner));
        // The header is at 0. The banner moves the documents card from 1 to 2, yet it is still the
        // widget captured at the start.
        QCOMPARE(place(banner), 1);
        QCOMPARE(place(documents), 2);
        QCOMPARE(text(u"guestBannerAllergies"_s), u"Peanuts"_s);
        QVERIFY(onPage(top));
        QVERIFY(onPage(food));
        QVERIFY(onPage(sundries));
        ann.notes.clear();
        // The peanuts stay listed, so it is the lower severity that takes the banner away.
        ann.allergies.severity = GuestAllergySeverity::mild;
        edit(ann);
        QVERIFY(!onPage(notes));
        QVERIFY(!onPage(banner));
        // Looks for the card by name as well, so a freshly built empty one would be noticed.
        QVERIFY(!part(u"guestCard:General Notes"_s));
        QCOMPARE(place(documents), 1);
        QVERIFY(onPage(food));

        pane.setGuest(bo);
        QCOMPARE(pane.guestID(), bo.id);
        QCOMPARE(text(u"guestDetailName"_s), u"Bo Baker"_s);
        // Ann's widgets must go even where the new guest has a card of the same kind: the
        // documents card shows for any guest, but it is not carried over.
        QVERIFY(!onPage(food));
        QVERIFY(!onPage(documents));
        QVERIFY(!pane.findChild<QLabel *>(u"guestRowValue:Likes"_s));
    }

    // Goes through the sources of the name in order: the guest's own vessel, the selected vessel
    // when the guest's id is unknown, and the plain word "Vessel" when none is selected either. A
    // new view is built each time, so no earlier result is reused.
    void vesselName()
    {
        GuestsFixture f;
        const Vessel other = f.addVessel(u"Borealis"_s);
        GuestProfile guest = f.guest(u"Ann"_s);
        guest.vesselID = other.id;
        QCOMPARE(GuestDetailView(*f.store, guest, {}, {}).vesselName(), u"Borealis"_s);
        guest.vesselID = QUuid::createUuid();
        QCOMPARE(GuestDetailView(*f.store, guest, {}, {}).vesselName(), u"Aurora"_s);
        f.store->setSelectedVesselID(std::nullopt);
        QCOMPARE(GuestDetailView(*f.store, guest, {}, {}).vesselName(), u"Vessel"_s);
    }

    void documentStatus_data()
    {
        // Hours from the fixed time to the expiry, where INT_MIN stands for a document without a
        // date. The tint is passed as an int, which a test column can hold without registering the
        // enum.
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("tint");
        QTest::addColumn<QString>("countdown");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("dayCount");
        QTest::newRow("none") << INT_MIN << int(ui::Tint::gray) << QString() << u"No expiry"_s << QString();
        QTest::newRow("3 days past") << -72 << int(ui::Tint::red) << u"Expired"_s << u"Expired"_s << u"(3 days ago)"_s;
        // Five hours past is 07:00 on the fixed day and still counts as 0 days, so the document
        // reads as expiring soon; at three days past it reads as expired.
        QTest::newRow("hours past") << -5 << int(ui::Tint::orange) << u"in 0d"_s << u"Expiring soon"_s
                                    << u"(in 0 days)"_s;
        // Thirty days is the last count that warns; the row for 31 days is already valid.
        QTest::newRow("30 days") << 30 * 24 << int(ui::Tint::orange) << u"in 30d"_s << u"Expiring soon"_s
                                 << u"(in 30 days)"_s;
        QTest::newRow("31 days") << 31 * 24 << int(ui::Tint::green) << u"in 31d"_s << u"Valid"_s << u"(in 31 days)"_s;
        // Checks the singular: "1 day", not "1 days".
        QTest::newRow("1 day") << 24 << int(ui::Tint::orange) << u"in 1d"_s << u"Expiring soon"_s << u"(in 1 day)"_s;
    }

    void documentStatus()
    {
        QFETCH(int, hours);
        QFETCH(int, tint);
        QFETCH(QString, countdown);
        QFETCH(QString, status);
        QFETCH(QString, dayCount);
        // Not used by name below, but it holds the clock override. daysUntilExpiry() is given no
        // time, so without the fixture the counts would depend on the day the test runs.
        GuestsFixture f;
        GuestDocument document;
        if (hours != INT_MIN)
            document.expiryDate = GuestsFixture::fixedNow().addSecs(qint64(hours) * 3600);
        const std::optional<int> days = document.daysUntilExpiry();
        const auto level = GuestDocumentStatus::level(days);
        QCOMPARE(int(GuestDocumentStatus::tint(level)), tint);
        QCOMPARE(GuestDocumentStatus::countdown(days), countdown);
        QCOMPARE(GuestDocumentStatus::statusText(level), status);
        QCOMPARE(GuestDocumentStatus::dayCount(days), dayCount);
    }

    void documentsCard()
    {
        GuestsFixture f;
        GuestProfile guest = f.add(f.guest(u"Ann"_s));
        GuestDetailView pane(*f.store, guest, {}, {});
        QCOMPARE(pane.findChild<QLabel *>(u"guestDocumentsEmpty"_s)->text(), u"No documents on file yet"_s);
        // The switch exists only once there is something archived to show.
        QVERIFY(!pane.archivedSwitch());
        GuestDocument visa;
        visa.category = GuestDocumentCategory::visa;
        GuestDocument waiver;
        waiver.category = GuestDocumentCategory::waiver;
        addGuestDocument(*f.store, visa, guest.id);
        addGuestDocument(*f.store, waiver, guest.id);
        setGuestDocumentArchived(*f.store, waiver.id, true, guest.id);
        // The guest held by the pane dates from before the two documents were added, so the stored
        // one is passed in again.
        pane.setGuest(*f.store->collection<GuestProfile>().find(guest.id));
        QCOMPARE(pane.shownDocuments().size(), 1);
        // The count is that of archived documents, here the waiver, and not of all.
        QCOMPARE(pane.archivedSwitch()->text(), u"Show archived (1)"_s);
        pane.setShowArchivedDocuments(true);
        // Waits for exactly two rows while events run, so rows due for deletion are gone before
        // the count is accepted.
        QTRY_COMPARE(pane.findChildren<GuestDocumentRow *>().size(), 2);
        // Archived documents follow the current ones, which puts the waiver at index 1.
        QCOMPARE(pane.shownDocuments().at(1).displayName(), u"Liability Waiver"_s);
        pane.setShowArchivedDocuments(false);
        setGuestDocumentArchived(*f.store, visa.id, true, guest.id);
        pane.setGuest(*f.store->collection<GuestProfile>().find(guest.id));
        // The same label tells an empty list from one whose documents are all hidden; here both
        // are archived and the switch is off.
        QTRY_COMPARE(pane.findChild<QLabel *>(u"guestDocumentsEmpty"_s)->text(), u"All documents are archived"_s);

        // Delete asks first; Cancel leaves the document, Delete removes it and its file.
        pane.requestDeleteDocument(visa);
        QCOMPARE(pane.documentDeleteAlert()->text(),
            u"\"Visa\" will be permanently removed for Ann. The attachment file will also be deleted. This can't be "
            "undone."_s);
        pane.documentDeleteAlert()->button(QMessageBox::Cancel)->click();
        QCOMPARE(f.store->guestProfiles().constFirst().documents.size(), 2);
        // Cancel has closed the first question, so it has to be asked again.
        pane.requestDeleteDocument(visa);
        // This button is found by its text, whereas Cancel could be fetched as a standard button.
        for (QAbstractButton *button : pane.documentDeleteAlert()->buttons()) {
            if (button->text() == u"Delete"_s)
                button->click();
        }
        QCOMPARE(f.store->guestProfiles().constFirst().documents.size(), 1);
    }

    void photoRemovedElsewhere()
    {
        GuestsFixture f;
        // Created before the first guest is added, so it is there for the changes that follow, and
        // destroyed before the fixture whose store it refers to.
        GuestPhotoSweeper sweeper(*f.store);
        GuestProfile guest = f.guest(u"Ann"_s);
        guest.photoData = QByteArray("jpeg bytes");
        guest.photoPath = u"acct/ANN/1-photo.jpg"_s;
        f.add(guest);
        const QString key = f.store->currentStorageUserKey();
        // The local name comes from the guest's id, not from photoPath, so the same file can be
        // checked after the path is cleared.
        const QString file = GuestFiles::photoFileName(guest.id);
        QVERIFY(f.files->loadAttachmentFile(file, u"guest_photos"_s, key));
        // A change made here keeps the file.
        GuestProfile edited = *f.store->collection<GuestProfile>().find(guest.id);
        // Applied as pulled data, so the guest holds downloaded bytes before the local edit
        // begins.
        edited.photoData = QByteArray("downloaded");
        f.store->applyRemote([&] { f.store->collection<GuestProfile>().update(edited); });
        edited.partyGroup = u"Charter"_s;
        edited.photoPath.clear();
        // The path disappears here as it does in the pulled change below, but through a local
        // edit, which must not remove the file.
        f.store->updateGuestProfile(edited);
        QVERIFY(f.files->loadAttachmentFile(file, u"guest_photos"_s, key));
        // A pulled guest whose photo was removed elsewhere loses the file and the downloaded copy.
        GuestProfile named = *f.store->collection<GuestProfile>().find(guest.id);
        // The local edit left the path empty, so one is set again first: the removal being tested
        // is a step from a path to none.
        named.photoPath = u"acct/ANN/2-photo.jpg"_s;
        named.photoData = QByteArray("downloaded");
        f.store->applyRemote([&] { f.store->collection<GuestProfile>().update(named); });
        // Differs from the previous state only in the path. It still carries the downloaded bytes,
        // so their absence afterwards shows that they were dropped and not simply missing from the
        // pulled guest.
        GuestProfile pulled = named;
        pulled.photoPath.clear();
        f.store->applyRemote([&] { f.store->collection<GuestProfile>().update(pulled); });
        QVERIFY(!f.files->loadAttachmentFile(file, u"guest_photos"_s, key));
        // The file must be gone at once, while the bytes in the store may be cleared a little
        // later, hence the wait.
        QTRY_VERIFY(!f.store->collection<GuestProfile>().find(guest.id)->photoData);
        QVERIFY(!GuestFiles::photo(*f.store, *f.store->collection<GuestProfile>().find(guest.id)));
    }

    void documentDetail()
    {
        GuestsFixture f;
        GuestProfile guest = f.add(f.guest(u"Ann"_s));
        GuestDocument passport;
        passport.category = GuestDocumentCategory::passport;
        passport.documentData = QByteArray("%PDF-1.4");
        passport.documentName = u"scan.PDF"_s;
        addGuestDocument(*f.store, passport, guest.id);
        // Read back so that the sheet is given the document in the form the store keeps it, which
        // need not be the form handed in.
        const GuestDocument stored = f.store->guestProfiles().constFirst().documents.constFirst();
        GuestDocumentDetailView sheet(*f.store, guest, stored);
        QCOMPARE(sheet.findChild<QLabel *>(u"guestDocumentSubtitle"_s)->text(), u"Ann · Passport"_s);
        QVERIFY(sheet.findChild<QWidget *>(u"guestDocumentFile"_s));
        // The name is shown as given, with its extension in capitals.
        QCOMPARE(sheet.findChild<QLabel *>(u"guestDocumentFileName"_s)->text(), u"scan.PDF"_s);
        QVERIFY(sheet.findChild<QPushButton *>(u"guestDocumentReveal"_s));
        QCOMPARE(sheet.findChild<QPushButton *>(u"guestDocumentReveal"_s)->text(), u"Show in Folder"_s);

        // A name from elsewhere that is not a plain file name is never looked up: still syncing.
        GuestDocument foreign = stored;
        foreign.documentPath = u"../../etc/passwd"_s;
        GuestDocumentDetailView unsafe(*f.store, guest, foreign);
        QVERIFY(!unsafe.localFilePath());
        QVERIFY(unsafe.findChild<QWidget *>(u"guestDocumentSyncing"_s));
        // No attachment at all: no card.
        GuestDocument bare;
        // A new document has neither bytes nor a path nor a name, so the whole attachment card is
        // absent, unlike the syncing case, where a path is known.
        GuestDocumentDetailView plain(*f.store, guest, bare);
        QVERIFY(!plain.findChild<QWidget *>(u"guestDocumentAttachment"_s));
    }
};

QTEST_MAIN(TestGuestDetail)
#include "tst_guest_detail.moc"
