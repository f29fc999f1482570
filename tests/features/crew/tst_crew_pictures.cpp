#include "CrewFixture.h"
#include "app/support/Pictures.h"
#include "features/crew/AddCertView.h"
#include "features/crew/AddCrewView.h"
#include "features/crew/CertDetailView.h"
#include "features/crew/CrewDetailView.h"
#include "features/crew/CrewExportSheet.h"
#include "features/crew/CrewManagementView.h"
#include "features/crew/CrewProfileExport.h"
#include "features/crew/SensitiveFields.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Draws the crew screens over fixed data and writes the crew list and profile PDFs into the
// folder named by CORVANTA_PICTURES_DIR, for a person to look at; skipped when it is not set.
class TestCrewPictures : public QObject {
    Q_OBJECT
private slots:
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        CrewFixture f;
        CrewMember ann = f.member(u"Ann"_s, u"O'Neill \"Skip\""_s, CrewRole::captain);
        ann.nationality = u"GB"_s;
        ann.phone = u"+44 7700 900123"_s;
        ann.email = u"ann@aurora.example"_s;
        ann.emergencyName = u"Tom O'Neill"_s;
        ann.embarkDate = CrewFixture::inDays(-120);
        ann.dateOfBirth = QDateTime(QDate(1984, 3, 2), QTime(12, 0), Qt::UTC);
        ann.passportCountry = u"GB"_s;
        ann.passportNumber = u"533380006"_s;
        ann.taxIdCountry = u"GB"_s;
        ann.taxIdType = CrewTaxIDType::nin;
        ann.taxIdNumber = u"AB123456C"_s;
        ann.dateOfHire = CrewFixture::inDays(-800);
        ann.dayRate = 650;
        ann.currency = u"EUR"_s;
        ann.homeCity = u"Falmouth"_s;
        ann.homeCountry = u"GB"_s;
        ann.nokName = u"Tom O'Neill"_s;
        ann.nokRelationship = u"Brother"_s;
        ann.bankName = u"Coutts"_s;
        ann.bankIban = u"GB29NWBK60161331926819"_s;
        ann.notes = u"Prefers the port-side cabin. <b>not bold</b>"_s;
        CrewCertification stcw = CrewFixture::cert(CertificationType::stcwBasic, 10);
        stcw.issuingBody = u"MCA"_s;
        stcw.certNumber = u"STCW-0042"_s;
        stcw.documentName = u"stcw.pdf"_s;
        stcw.documentPath = u"STCW.pdf"_s;
        CrewCertification eng1 = CrewFixture::cert(CertificationType::medical, -4, true);
        eng1.issuingBody = u"Dr Hale"_s;
        eng1.documentPath = u"ENG1.jpg"_s;
        ann.certifications = {stcw, eng1, CrewFixture::cert(CertificationType::masterLicense, 900)};
        f.add(ann);
        CrewMember bo = f.member(u"Bo"_s, u"Quint"_s, CrewRole::chiefEngineer);
        bo.certifications = {CrewFixture::cert(CertificationType::engineerLicense, 25)};
        f.add(bo);
        f.add(f.member(u"Cleo"_s, u"Marr"_s, CrewRole::chef));
        f.add(f.member(u"Dev"_s, u"Singh"_s, CrewRole::deckhand));

        // The attachment files: a two-page PDF and a picture.
        const QString user = f.store->currentStorageUserKey();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            QPainter painter(&writer);
            painter.setFont(QFont(u"Inter"_s, 28));
            painter.drawText(QRect(0, 0, writer.width(), writer.height() / 2), Qt::AlignCenter, u"STCW certificate, page 1"_s);
            writer.newPage();
            painter.drawText(QRect(0, 0, writer.width(), writer.height() / 2), Qt::AlignCenter, u"Page 2"_s);
        }
        QVERIFY(f.store->attachments().writeAttachmentFile(u"STCW.pdf"_s, u"cert_attachments"_s, user, buffer.data()));
        QImage picture(600, 400, QImage::Format_RGB32);
        picture.fill(QColor(30, 90, 160));
        {
            QPainter painter(&picture);
            painter.setPen(Qt::white);
            painter.setFont(QFont(u"Inter"_s, 32));
            painter.drawText(picture.rect(), Qt::AlignCenter, u"ENG1 scan"_s);
        }
        QBuffer jpeg;
        jpeg.open(QIODevice::WriteOnly);
        picture.save(&jpeg, "JPG");
        QVERIFY(f.store->attachments().writeAttachmentFile(u"ENG1.jpg"_s, u"cert_attachments"_s, user, jpeg.data()));

        CrewManagementView screen(*f.store);
        screen.resize(1200, 820);
        screen.show();
        screen.select(ann.id);
        QCoreApplication::processEvents();
        QVERIFY(screen.grab().save(folder + u"/crew.png"_s));

        CrewDetailView detail(*f.store, ann);
        detail.setShowArchived(true);
        detail.resize(760, 1900);
        detail.show();
        QCoreApplication::processEvents();
        QVERIFY(detail.content()->grab().save(folder + u"/crew-detail.png"_s));

        AddCrewView form(*f.store, ann);
        form.setOpen(AddCrewView::Section::identification, true);
        form.show();
        QCoreApplication::processEvents();
        QVERIFY(form.grab().save(folder + u"/crew-form-masked.png"_s));
        form.setOpen(AddCrewView::Section::basic, false);
        form.setOpen(AddCrewView::Section::banking, true);
        form.sensitive(u"taxIdNumber"_s)->setRevealed(true);
        form.sensitive(u"bankIban"_s)->setRevealed(true);
        QCoreApplication::processEvents();
        QVERIFY(form.grab().save(folder + u"/crew-form-revealed.png"_s));
        form.setOpen(AddCrewView::Section::identification, false);
        form.setOpen(AddCrewView::Section::banking, false);
        form.setOpen(AddCrewView::Section::employment, true);
        QCoreApplication::processEvents();
        QVERIFY(form.grab().save(folder + u"/crew-form-employment.png"_s));

        AddCertView certForm(*f.store, ann);
        certForm.show();
        QCoreApplication::processEvents();
        QVERIFY(certForm.grab().save(folder + u"/crew-cert-form.png"_s));

        stcw.notes = u"Refresher booked with Warsash, July."_s;
        stcw.issueDate = CrewFixture::inDays(-1800);
        CertDetailView certDetail(*f.store, ann, stcw);
        certDetail.show();
        QCoreApplication::processEvents();
        QVERIFY(certDetail.grab().save(folder + u"/crew-cert-detail.png"_s));

        CrewExportSheet exportSheet(*f.store);
        exportSheet.show();
        QCoreApplication::processEvents();
        QVERIFY(exportSheet.grab().save(folder + u"/crew-export-sheet.png"_s));

        const CrewMember live = *f.store->collection<CrewMember>().find(ann.id);
        const QList<CrewProfileExport::Attachment> files = CrewProfileExport::attachments(live,
            f.store->attachments().attachmentDirectory(u"cert_attachments"_s, user));
        QVERIFY(!CrewProfileExport::writePDF(folder + u"/crew-profile.pdf"_s, live, files, CrewFixture::fixedNow()));
        const QList<CrewMember> members = f.store->crewMembers();
        CrewExportSheet::Options options;
        QString error;
        QVERIFY(PDFTableExporter::exportTable(u"Crew List — Aurora"_s,
            CrewExportSheet::pdfSubtitle(int(members.size()), options, CrewFixture::fixedNow()),
            CrewExportSheet::pdfColumns(options), CrewExportSheet::pdfRows(members, options),
            folder + u"/crew-list.pdf"_s, true, std::nullopt, &error));
    }
};

QTEST_MAIN(TestCrewPictures)
#include "tst_crew_pictures.moc"
