/*
 * Drives the crew screens on device A and checks the results in its store, in exported files and,
 * after syncing, on device B. The set-up signs both devices in and shares one vessel, and a single
 * long test then runs steps that build on each other through the same member id. A change reaches
 * B only when A syncs first and B syncs after it. Uploads and PDF exports may finish later than
 * the call that starts them, so the test waits for those before checking or syncing.
 */
#include "SyncPair.h"
#include "store/UploadService.h"

#include "app/export/ExportFile.h"
#include "app/export/PdfAppend.h"
#include "features/crew/AddCertView.h"
#include "features/crew/AddCrewView.h"
#include "features/crew/CountryMenu.h"
#include "features/crew/CrewDetailView.h"
#include "features/crew/CrewExportSheet.h"
#include "features/crew/CrewManagementView.h"
#include "features/crew/CrewProfileExport.h"
#include "features/crew/SensitiveFields.h"
#include "store/AttachedDocuments.h"
#include "app/ui/Badge.h"
#include "app/ui/Label.h"
#include "model/Clock.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString email = u"bosun@example.com"_s;

QByteArray threePagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    for (int page = 0; page < 3; ++page) {
        // A new writer already stands on its first page, so only pages two and three need newPage.
        if (page > 0)
            writer.newPage();
        painter.drawText(100, 100, u"STCW page %1"_s.arg(page + 1));
    }
    // Ending the painter completes the PDF; reading the buffer earlier would give a truncated
    // document.
    painter.end();
    return buffer.data();
}

} // namespace

// One crew member from start to finish through the crew screens of one device and the real
// server: added with passport, tax and bank numbers, given a certificate with a PDF and an
// expired, archived one, exported, found on a second device, edited and removed.
class TestCrewEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // The presenter set in the test captures that test's locals by reference. It is cleared after
    // each test function so that no later export calls into variables that are gone.
    void cleanup() { ExportFile::setPresenter({}); }
    void memberCertificatesExportsAndSync();

private:
    SyncPair m_pair;
    SyncDevice *a = nullptr;
    SyncDevice *b = nullptr;
    Vessel m_vessel;
};

void TestCrewEndToEnd::initTestCase()
{
    // A failed sign-in returns while a and b are still null, since everything below dereferences
    // them.
    if (!m_pair.signIn(email))
        return m_pair.skipOrFail();
    a = m_pair.a.get();
    b = m_pair.b.get();
    a->store->setCloudClient(a->client.get()); // A uploads its attachments itself
    m_vessel.name = u"Sea Breeze"_s;
    a->store->addVessel(m_vessel);
    a->store->setSelectedVesselID(m_vessel.id);
    // A has to send the vessel before B syncs, otherwise B would select an id it has not received.
    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);
    b->syncNow();
    b->store->setSelectedVesselID(m_vessel.id);
}

void TestCrewEndToEnd::memberCertificatesExportsAndSync()
{
    AppViewModel &storeA = *a->store;
    CrewManagementView screen(storeA);
    screen.resize(1200, 800);
    screen.show();

    // --- Add the member ---------------------------------------------------------------------
    screen.presentAdd();
    // A QPointer becomes null when its widget is deleted, so the form can still be tested after
    // save, whether it was destroyed or only hidden.
    QPointer<AddCrewView> form = qobject_cast<AddCrewView *>(screen.sheet());
    QVERIFY2(form, "the add button opened no form");
    form->field(u"firstName"_s)->setText(u"Ann"_s);
    form->field(u"lastName"_s)->setText(u"O'Neill"_s);
    form->field(u"passportNumber"_s)->setText(u"533380006"_s);
    form->setOpen(AddCrewView::Section::identification, true);
    form->countryMenu(u"taxIdCountry"_s)->choose(u"GB"_s);
    QCOMPARE(form->taxNumberTitle()->text(), u"NIN"_s);
    form->sensitive(u"taxIdNumber"_s)->setValue(u"AB123456C"_s);
    form->sensitive(u"bankAccountNumber"_s)->setValue(u"31926819"_s);
    form->field(u"phone"_s)->setText(u"+44 1"_s);
    form->save();
    QVERIFY(!form || !form->isVisible());
    QCOMPARE(storeA.crewMembers().size(), 1);
    const QUuid id = storeA.crewMembers().first().id;
    // The test never sets the tax id type itself; it follows from choosing GB as the country.
    QCOMPARE(storeA.crewMembers().first().taxIdType, CrewTaxIDType::nin);

    // --- Certificates: one with a PDF in 10 days, one expired and archived ------------------
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(u"stcw.pdf"_s);
    {
        QFile file(pdfPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(threePagePdf());
    }
    CrewDetailView *detail = screen.detail();
    QVERIFY(detail);
    detail->presentAddCert();
    QPointer<AddCertView> cert = qobject_cast<AddCertView *>(detail->sheet());
    QVERIFY(cert);
    // The pickers take the user's days; the UTC date is another one for some hours of each day.
    const QDate today = Clock::now().toTimeZone(Clock::timeZone()).date();
    // Ten days ahead counts as expiring soon, and the -3 used for the second certificate gives the
    // "Expired 3d ago" chip.
    cert->expiryPicker()->setDate(today.addDays(10));
    cert->attachFile(pdfPath);
    cert->addCertificate();
    detail->presentAddCert();
    cert = qobject_cast<AddCertView *>(detail->sheet());
    cert->typePicker()->setCurrentIndex(cert->typePicker()->findText(u"Medical Certificate (ENG1)"_s));
    cert->expiryPicker()->setDate(today.addDays(-3));
    cert->addCertificate();
    // This is a copy of the stored member, so later changes in the store do not show in it. It is
    // read again before the profile export to pick up the archived flag.
    CrewMember member = *storeA.collection<CrewMember>().find(id);
    QCOMPARE(member.certifications.size(), 2);
    // Kept by value because member is assigned again below, which could leave a reference to its
    // first certificate dangling.
    const CrewCertification stcw = member.certifications.first();
    QVERIFY(!stcw.documentPath.isEmpty());
    setCertificationArchived(storeA, member.certifications.last().id, true, id);
    QCOMPARE(screen.expiredBadge()->text(), u"1 Expired"_s); // archived, still counted
    QCOMPARE(screen.expiringBadge()->text(), u"1 Expiring Soon"_s);
    QVERIFY(screen.alertChips().first().endsWith(u"Expired 3d ago"_s));

    // --- Exports ------------------------------------------------------------------------------
    ExportFile::setPresenter([&](QWidget *, const QString &proposed, const QString &, std::function<void(const QString &)> done) {
        done(dir.filePath(ExportFile::safeFileName(proposed)));
    });
    CrewExportSheet sheet(storeA);
    sheet.setFormat(CrewExportSheet::Format::csv);
    sheet.runExport();
    // The CSV is read right after runExport, without waiting. The comparison starts at the first
    // byte, so a byte order mark or any other prefix would fail it.
    QVERIFY(
        readFileBytes(dir.filePath(u"Sea Breeze Active Crew.csv"_s)).startsWith("CREW MEMBER\nName,\"Ann O'Neill\""));
    CrewExportSheet pdfSheet(storeA);
    // No format is set here, so this also checks that a new sheet exports a PDF by default. The
    // file may appear after the call returns, hence the wait of up to ten seconds.
    pdfSheet.runExport();
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(dir.filePath(u"Sea Breeze Active Crew List.pdf"_s)); }, 10000));
    member = *storeA.collection<CrewMember>().find(id);
    CrewProfileExport::exportPDF(&screen, storeA, member);
    const QString profile = dir.filePath(u"Ann O'Neill — Crew Profile.pdf"_s);
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(profile); }, 10000));
    // The table page, the separator and the attachment's three pages.
    QCOMPARE(PdfAppend(readFileBytes(profile)).pageCount(), 1 + 1 + 3);

    // --- Device B -----------------------------------------------------------------------------
    QVERIFY(QTest::qWaitFor([&] { return storeA.uploads().pendingUploads(storeA.currentStorageUserKey()).isEmpty(); }, 10000));
    // A syncs only once its upload queue is empty, so that the PDF is already on the server when B
    // looks for it.
    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);
    b->syncNow();
    QCOMPARE(b->sync->syncError(), std::nullopt);
    QVERIFY(b->downloadsDone());
    const CrewMember *onB = b->store->collection<CrewMember>().find(id);
    QVERIFY2(onB, "the member did not reach device B");
    QCOMPARE(onB->certifications.size(), 2);
    QCOMPARE(onB->taxIdNumber, u"AB123456C"_s);
    CrewDetailView detailB(*b->store, *onB);
    QList<SensitiveReadOnly *> masked = detailB.content()->findChildren<SensitiveReadOnly *>();
    QCOMPARE(masked.size(), 2);
    // The nine characters of AB123456C show as five bullets and the last four, 456C.
    QCOMPARE(masked.first()->shownText(), u"•••••456C"_s);
    // The document path recorded on A must also find the downloaded file in B's own storage.
    QVERIFY(b->store->attachments().certificateAttachmentURL(stcw.documentPath, b->store->currentStorageUserKey()));

    // --- A edits the phone, then removes the member; B follows ---------------------------------
    AddCrewView edit(storeA, *storeA.collection<CrewMember>().find(id));
    edit.field(u"phone"_s)->setText(u"+44 2"_s);
    edit.save();
    a->syncNow();
    b->syncNow();
    QCOMPARE(b->store->collection<CrewMember>().find(id)->phone, u"+44 2"_s);
    // The member is looked up again so that the form starts from the edited record and not from
    // the copy taken before the phone changed.
    AddCrewView remove(storeA, *storeA.collection<CrewMember>().find(id));
    remove.removeMember();
    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);
    b->syncNow();
    // The removal has to travel through the sync too: find gives null on B once the member is gone
    // there.
    QVERIFY(!b->store->collection<CrewMember>().find(id));
}

QTEST_MAIN(TestCrewEndToEnd)
#include "tst_crew_end_to_end.moc"
