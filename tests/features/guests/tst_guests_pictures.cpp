/*
 * Fills a store with guests and documents, then builds view after view over it and saves what each
 * one paints. The order matters: the guest goes in before the documents attached by its id, and
 * the profile is read back after them, because the later views and the PDF work on that stored
 * copy. Each view is shown and its events are processed before the picture is taken. The checks
 * cover only that the files could be written; how they look is left to the viewer.
 */
#include "GuestsFixture.h"
#include "app/export/GuestPreferencesPDF.h"
#include "app/support/Pictures.h"
#include "features/guests/AddGuestDocumentView.h"
#include "features/guests/AddGuestView.h"
#include "features/guests/GuestDetailView.h"
#include "features/guests/GuestDocumentDetailView.h"
#include "features/guests/GuestsView.h"
#include "store/AttachedDocuments.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Draws the guest screens, forms and sheets over fixed data, and writes a preferences PDF with a
// PDF and a picture appended, into the folder named by CORVANTA_PICTURES_DIR, for a person to
// look at; skipped when it is not set.
class TestGuestsPictures : public QObject {
    Q_OBJECT

    static QImage portrait()
    {
        // Head and shoulders in an upright 300 x 400 picture. The ellipse runs from 90 to 210 and
        // the body from 60 to 240, so both are centred on 150, and the body ends at the lower
        // edge: 260 + 140 = 400.
        QImage image(300, 400, QImage::Format_RGB32);
        image.fill(QColor(70, 110, 150));
        QPainter painter(&image);
        painter.setBrush(QColor(240, 210, 180));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRect(90, 80, 120, 150));
        painter.drawRect(QRect(60, 260, 180, 140));
        return image;
    }

private slots:
    void pictures()
    {
        // A variable that is set but empty counts as not set.
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        GuestsFixture f;
        GuestProfile vip = f.guest(u"Charlotte"_s, u"Ashford"_s);
        vip.title = u"Mrs."_s;
        vip.isVIP = true;
        vip.partyGroup = u"Owner's family"_s;
        vip.nationality = u"British"_s;
        vip.email = u"charlotte@ashford.example"_s;
        vip.phone = u"+44 20 7946 0000"_s;
        vip.allergies.severity = GuestAllergySeverity::severe;
        vip.allergies.foodAllergies = {u"Peanuts"_s, u"Shellfish"_s};
        vip.allergies.epiPenRequired = true;
        vip.allergies.environmentalAllergies = u"Bee stings"_s;
        vip.food.dietaryRestrictions = {GuestDietaryRestriction::glutenFree, GuestDietaryRestriction::pescatarian};
        vip.food.favoriteFoods = u"Sushi, fresh fruit, grilled sea bass"_s;
        vip.food.spiceLevel = GuestSpiceLevel::low;
        vip.watersports.interests = {GuestWatersport::snorkeling, GuestWatersport::paddleboard, GuestWatersport::jetSki};
        vip.watersports.experiencedDiver = true;
        vip.watersports.divingCertification = u"PADI Advanced Open Water"_s;
        vip.beverages.coffee = u"Flat white, oat milk"_s;
        vip.beverages.favoriteCocktails = u"Negroni"_s;
        vip.sundries.pillowType = u"Firm, hypoallergenic"_s;
        vip.sundries.flowers = u"White roses; no lilies"_s;
        // Counted from the fixture's fixed time, so the age in the pictures stays 48 on whatever
        // day they are made.
        vip.dateOfBirth = GuestsFixture::fixedNow().addYears(-48);
        vip.passportNumber = u"123456789"_s;
        vip.passportCountry = u"United Kingdom"_s;
        // Expired three days ago, while the documents below expire in 20 and in 200 days; the
        // pictures thus show a past, a near and a distant date.
        vip.passportExpiry = GuestsFixture::fixedNow().addDays(-3);
        vip.medical = u"Mild asthma; inhaler in cabin."_s;
        // The tags are there to show in the picture whether notes appear as typed or are read as
        // markup.
        vip.notes = u"Prefers breakfast on the aft deck at 08:00. <b>Not bold</b>"_s;
        {
            // The buffer only borrows the array, so the encoded bytes are in jpeg once save() is
            // done and can be handed to the profile.
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            portrait().save(&buffer, "JPEG");
            vip.photoData = jpeg;
        }
        f.add(vip);
        GuestDocument passport;
        passport.category = GuestDocumentCategory::passport;
        passport.customName = u"UK Passport"_s;
        passport.issuingBody = u"HM Passport Office"_s;
        passport.documentNumber = u"123456789"_s;
        passport.expiryDate = GuestsFixture::fixedNow().addDays(20);
        passport.documentName = u"passport-scan.pdf"_s;
        {
            // A one-page PDF in memory, with its text centred in the upper half of the page. It is
            // ended before the bytes are taken, as an unfinished PDF could not be read.
            QByteArray pdf;
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            QPainter painter(&writer);
            painter.setFont(QFont(u"Inter"_s, 28));
            painter.drawText(QRect(0, 0, writer.width(), writer.height() / 2), Qt::AlignCenter, u"PASSPORT SCAN"_s);
            painter.end();
            passport.documentData = pdf;
        }
        // Only the id is passed, so the document reaches the guest in the store and the local vip
        // stays without it. The guest has to be added before this.
        addGuestDocument(*f.store, passport, vip.id);
        // Has neither a file nor an expiry date and is archived below, which gives the views an
        // archived entry next to two current ones.
        GuestDocument waiver;
        waiver.category = GuestDocumentCategory::waiver;
        waiver.issuingBody = u"Aurora Watersports"_s;
        addGuestDocument(*f.store, waiver, vip.id);
        GuestDocument visa;
        visa.category = GuestDocumentCategory::visa;
        visa.expiryDate = GuestsFixture::fixedNow().addDays(200);
        {
            // The second attachment is a picture, so the exported PDF has both kinds to append.
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            portrait().save(&buffer, "PNG");
            visa.documentData = png;
            visa.documentName = u"visa.png"_s;
        }
        addGuestDocument(*f.store, visa, vip.id);
        // Archiving finds the document by its id, so it must come after the waiver was added.
        setGuestDocumentArchived(*f.store, waiver.id, true, vip.id);

        GuestProfile kid = f.guest(u"Oliver"_s, u"Ashford"_s);
        kid.partyGroup = u"Owner's family"_s;
        f.add(kid);
        // A severe allergy without VIP status, in another party group than the two Ashfords.
        GuestProfile charter = f.guest(u"Marco"_s, u"Bellini"_s);
        charter.partyGroup = u"Charter Aug 2026"_s;
        charter.allergies.severity = GuestAllergySeverity::severe;
        f.add(charter);
        // A guest with an empty name, to show what the list puts in its place.
        f.add(f.guest(QString()));

        // A copy taken after the documents were added, so it holds them; the pane, the forms and
        // the PDF below use it.
        const GuestProfile stored = *f.store->collection<GuestProfile>().find(vip.id);
        GuestsView guests(*f.store);
        guests.resize(1200, 900);
        guests.show();
        guests.select(stored);
        QCoreApplication::processEvents();
        QVERIFY(guests.grab().save(folder + u"/guests.png"_s));
        GuestDetailView *pane = guests.detailPane();
        auto *scroll = pane->findChild<QScrollArea *>();
        // The scroll range is known only once the layout has run, hence after the events above
        // were processed.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(guests.grab().save(folder + u"/guests-detail-end.png"_s));

        // The store still has its guests; the VIP switch and a search that matches no name empty
        // the list, so this shows an empty result rather than an empty store.
        GuestsView empty(*f.store);
        empty.resize(900, 500);
        empty.vipSwitch()->setChecked(true);
        empty.searchField()->setText(u"nobody"_s);
        empty.show();
        QCoreApplication::processEvents();
        QVERIFY(empty.grab().save(folder + u"/guests-empty.png"_s));

        AddGuestView form(*f.store, stored);
        form.show();
        QCoreApplication::processEvents();
        auto *formScroll = form.findChild<QScrollArea *>();
        for (int n = 0; n < 8; ++n) {
            // Eight steps from top to bottom: with a maximum of 2100 they are 0, 300, 600 and so
            // on to 2100. Multiplying before dividing makes the last step land exactly on the
            // maximum, and the maximum is read anew each time in case the layout changes.
            const int step = formScroll->verticalScrollBar()->maximum() * n / 7;
            formScroll->verticalScrollBar()->setValue(step);
            QCoreApplication::processEvents();
            QVERIFY(form.grab().save(folder + u"/guest-form-%1.png"_s.arg(n + 1)));
        }

        // Relies on the documents keeping the order they were added in, the passport first.
        const GuestDocument storedPassport = stored.documents.constFirst();
        AddGuestDocumentView documentForm(*f.store, stored, storedPassport);
        documentForm.show();
        QCoreApplication::processEvents();
        QVERIFY(documentForm.grab().save(folder + u"/guest-document-form.png"_s));
        GuestDocumentDetailView documentDetail(*f.store, stored, storedPassport);
        documentDetail.show();
        QCoreApplication::processEvents();
        QVERIFY(documentDetail.grab().save(folder + u"/guest-document-detail.png"_s));

        const std::optional<QString> documents
            = f.store->attachments().attachmentDirectory(u"guest_documents"_s, f.store->currentStorageUserKey());
        GuestProfile forPdf = stored;
        // The bytes come from the local vip, so the PDF gets its portrait even if the stored
        // profile no longer carries them.
        forPdf.photoData = vip.photoData;
        // A sentence of 72 characters repeated 60 times, 4,320 in all, to show how long notes wrap
        // and break.
        forPdf.notes = QString(u"Prefers breakfast on the aft deck at 08:00; likes the newspaper folded. "_s).repeated(60);
        QFile pdf(folder + u"/guest-preferences.pdf"_s);
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write(GuestPreferencesPDF::render(forPdf, u"Aurora"_s, documents, GuestsFixture::fixedNow()));
    }
};

QTEST_MAIN(TestGuestsPictures)
#include "tst_guests_pictures.moc"
