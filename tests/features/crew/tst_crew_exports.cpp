/*
 * Checks the crew exports against exact text, cells and page counts. One sample member, with a
 * certificate expiring soon, an expired archived one and one without expiry, feeds both the
 * single-profile export and the crew list, so the same data can be compared across CSV and PDF.
 * The attachment tests generate small PDFs and pictures in a temporary folder and count pages
 * after they are joined. Expected dates and statuses depend on the fixture's fixed clock and on
 * the English locale set before the tests run.
 */
#include "CrewFixture.h"
#include "app/support/PdfPages.h"
#include "app/export/ExportFile.h"
#include "app/export/PdfAppend.h"
#include "features/crew/CrewExportSheet.h"
#include "features/crew/CrewProfileExport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray pdfOfPages(int pages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        // The writer begins with a page in place, so newPage is called one time fewer than there
        // are pages.
        if (page > 0)
            writer.newPage();
        painter.drawText(100, 100, u"Attachment page %1"_s.arg(page + 1));
    }
    painter.end();
    return buffer.data();
}

int pageCount(const QByteArray &pdf)
{
    return PdfAppend(pdf).pageCount();
}

} // namespace

// The crew list and profile exports: CSV lines, PDF rows and columns, attachments appended.
class TestCrewExports : public QObject {
    Q_OBJECT

    CrewMember sample(const CrewFixture &f)
    {
        // The quotes in the name and the comma and quotes in the notes exercise CSV escaping: each
        // inner quote is doubled, as in "Ann ""Skip"" Lee".
        CrewMember m = f.member(u"Ann \"Skip\""_s, u"Lee"_s, CrewRole::chiefEngineer);
        m.nationality = u"GB"_s;
        m.phone = u"+44 1"_s;
        m.email = u"ann@example.com"_s;
        m.embarkDate = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
        m.notes = u"Line one, and \"two\""_s;
        // Thirty days from 1 June is 1 July 2026, which still counts as expiring soon. The medical
        // certificate below ends on 31 May and is expired.
        CrewCertification stcw = CrewFixture::cert(CertificationType::stcwBasic, 30);
        stcw.issuingBody = u"MCA"_s;
        stcw.certNumber = u"A/1"_s;
        stcw.issueDate = QDateTime(QDate(2021, 6, 1), QTime(12, 0), Qt::UTC);
        CrewCertification medical = CrewFixture::cert(CertificationType::medical, -1, true);
        // Only the bytes are set, with no document path; that alone must give the tick in the last
        // PDF column.
        medical.documentData = QByteArray("bytes");
        m.certifications = {stcw, medical, CrewFixture::cert(CertificationType::rya, std::nullopt)};
        return m;
    }

private slots:
    // Fixes the default locale so that expected texts such as "Jun 1, 2026" do not depend on the
    // machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void profileCSV()
    {
        CrewFixture f;
        // Empty fields keep their line with an empty quoted value, and the archived medical
        // certificate is listed like the others. The text ends without a line break.
        const QString expected
            = u"CREW MEMBER PROFILE\n"
              "Name,\"Ann \"\"Skip\"\" Lee\"\n"
              "Role,\"Chief Engineer\"\n"
              "Nationality,\"GB\"\n"
              "Phone,\"+44 1\"\n"
              "Email,\"ann@example.com\"\n"
              "Emergency Contact,\"\"\n"
              "Emergency Phone,\"\"\n"
              "Embark Date,\"2026-05-01\"\n"
              "Status,\"Active\"\n"
              "Notes,\"Line one, and \"\"two\"\"\"\n"
              "\n"
              "CERTIFICATIONS\n"
              "Certificate,Issuing Body,Cert Number,Issue Date,Expiry Date,Status,Notes\n"
              "\"STCW Basic Safety\",\"MCA\",\"A/1\",\"2021-06-01\",\"2026-07-01\",\"EXPIRING SOON\",\"\"\n"
              "\"Medical Certificate (ENG1)\",\"\",\"\",\"\",\"2026-05-31\",\"EXPIRED\",\"\"\n"
              "\"RYA Certificate\",\"\",\"\",\"\",\"\",\"No Expiry\",\"\""_s;
        QCOMPARE(CrewProfileExport::csv(sample(f)), expected);
        // A member without a name is exported as "Unknown", in the file name as well as in the
        // title.
        QCOMPARE(CrewProfileExport::csvFileName(f.member(QString())), u"Unknown — Crew Profile.csv"_s);
        QCOMPARE(CrewProfileExport::pdfTitle(f.member(QString())), u"Crew Profile — Unknown"_s);
        // Without certificates the section heading and column line stay, and nothing follows them.
        QVERIFY(CrewProfileExport::csv(f.member(u"Bo"_s)).endsWith(u"CERTIFICATIONS\nCertificate,Issuing Body,Cert Number,Issue Date,Expiry Date,Status,Notes"_s));
    }

    void profilePDFRows()
    {
        CrewFixture f;
        const QList<QStringList> rows = CrewProfileExport::pdfRows(sample(f));
        QStringList firstCells;
        for (const QStringList &row : rows) {
            QCOMPARE(row.size(), 7);
            firstCells.append(row.first());
        }
        // Unlike the CSV, the PDF leaves out the empty emergency contact rows. Eight profile rows
        // and the second heading come first, so the certificates start at index 9.
        QCOMPARE(firstCells, (QStringList {u"── PROFILE ──"_s, u"Role"_s, u"Nationality"_s, u"Phone"_s, u"Email"_s,
                                 u"Embarked"_s, u"Status"_s, u"Notes"_s, u"── CERTIFICATIONS ──"_s,
                                 u"STCW Basic Safety"_s, u"Medical Certificate (ENG1)"_s, u"RYA Certificate"_s}));
        QCOMPARE(rows[9], (QStringList {u"STCW Basic Safety"_s, u"MCA"_s, u"A/1"_s, u"Jun 1, 2021"_s, u"Jul 1, 2026"_s,
                              u"EXP SOON"_s, QString()}));
        // From the fourth cell on, a row holds issue date, expiry date, status and document mark.
        // A missing date is shown as a dash, a missing document as an empty cell.
        QCOMPARE(rows[10].mid(3), (QStringList {u"—"_s, u"May 31, 2026"_s, u"EXPIRED"_s, u"✓"_s}));
        QCOMPARE(rows[11].mid(3), (QStringList {u"—"_s, u"—"_s, u"No Expiry"_s, QString()}));
        const QList<QStringList> empty = CrewProfileExport::pdfRows(f.member(u"Bo"_s));
        QCOMPARE(empty.last().first(), u"No certifications on file."_s);
        // Nationality and phone are dropped from the subtitle when empty, together with their
        // separators; the next check shows them filled.
        QCOMPARE(CrewProfileExport::pdfSubtitle(f.member(u"Bo"_s), CrewFixture::fixedNow()),
            u"Deckhand  ·  Exported Jun 1, 2026"_s);
        QCOMPARE(CrewProfileExport::pdfSubtitle(sample(f), CrewFixture::fixedNow()),
            u"Chief Engineer  ·  GB  ·  +44 1  ·  Exported Jun 1, 2026"_s);
    }

    void attachmentsAppended()
    {
        CrewFixture f;
        QTemporaryDir dir;
        // QVERIFY returns from the lambda only, so a failed open marks the test as failed but does
        // not stop it. The file is closed when the lambda ends, so its bytes are on disk before
        // they are read.
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write(u"three.pdf"_s, pdfOfPages(3));
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // The upper-case extension checks that a picture is recognised whatever the case of its
        // suffix.
        picture.save(dir.filePath(u"PHOTO.JPG"_s), "JPG");
        write(u"letter.docx"_s, "not a pdf");
        write(u"broken.pdf"_s, "%PDF-1.4 garbage");
        CrewMember member = f.member(u"Ann"_s);
        const QStringList paths {u"three.pdf"_s, u"PHOTO.JPG"_s, u"letter.docx"_s, u"broken.pdf"_s, u"gone.pdf"_s,
            u"../x.desktop"_s};
        for (const QString &path : paths) {
            CrewCertification cert = CrewFixture::cert(CertificationType::mca, 10);
            cert.documentPath = path;
            member.certifications.append(cert);
        }
        const QList<CrewProfileExport::Attachment> files = CrewProfileExport::attachments(member, dir.path());
        QCOMPARE(files.size(), 4); // the missing file and the name leaving the folder are skipped
        // With no issuing body the detail line still keeps the separator after the name.
        QCOMPARE(files.first().detail, u"Ann · "_s);
        QList<int> added;
        const QByteArray table = pdfOfPages(2);
        const QByteArray combined = CrewProfileExport::appendAttachments(table, files, &added);
        // Each attachment adds a separator page plus its content: 1 + 3 for the PDF and 1 + 1 for
        // the picture. The Word file and the broken PDF cannot be appended and add just their
        // separator, so the total is 8 on top of the table's 2.
        QCOMPARE(added, (QList<int> {4, 2, 1, 1}));
        QCOMPARE(pageCount(combined), 2 + 8);
        // Without a folder to look in there are no attachments, even though the member's
        // certificates have paths.
        QVERIFY(CrewProfileExport::attachments(member, std::nullopt).isEmpty());
        QVERIFY(CrewProfileExport::picturePage(QImage()).isEmpty());
        QCOMPARE(pageCount(CrewProfileExport::separatorPage(u"T"_s, u"D"_s, std::nullopt)), 1);
    }

    // The table's footer counts the pages the attachments add after it.
    void footerCountsTheAppendedPages()
    {
        CrewFixture f;
        QTemporaryDir dir;
        const QString picture = dir.filePath(u"cert.png"_s);
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(picture));
        const CrewProfileExport::Attachment attachment {u"STCW"_s, u"Ann · MCA"_s, std::nullopt, picture};
        const QString destination = dir.filePath(u"profile.pdf"_s);
        // writePDF returns an optional that holds a value on failure, so the negation means
        // success.
        QVERIFY(!CrewProfileExport::writePDF(destination, sample(f), {attachment}, CrewFixture::fixedNow()));
        QFile file(destination);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // One table page, one separator and one picture page.
        QCOMPARE(pageCount(file.readAll()), 3);
        const QString text = extractedText(destination);
        // The page count above is checked even where the text cannot be extracted; only the footer
        // check is skipped.
        if (text.isNull())
            QSKIP("pdftotext is not installed");
        QVERIFY2(text.contains(u"Page 1 of 3"_s), qPrintable(text));
    }

    void profilePDFWrittenOnceOrNotAtAll()
    {
        CrewFixture f;
        QTemporaryDir dir;
        const QString destination = dir.filePath(u"profile.pdf"_s);
        QVERIFY(!CrewProfileExport::writePDF(destination, sample(f), {}, CrewFixture::fixedNow()));
        // The file is opened only if it exists; otherwise empty bytes go to the page count.
        QVERIFY(pageCount(QFile(destination).exists() ? [&] {
            QFile file(destination);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }() : QByteArray()) >= 1);
        // A destination that cannot be written reports the failure.
        const QString blocked = dir.filePath(u"missing-folder/profile.pdf"_s);
        QVERIFY(CrewProfileExport::writePDF(blocked, sample(f), {}, CrewFixture::fixedNow()).has_value());
        // The missing folder must not be created, nor a partial file left behind.
        QVERIFY(!QFile::exists(blocked));
    }

    void crewListCSVAndPDF()
    {
        CrewFixture f;
        CrewMember ann = sample(f);
        CrewMember bo = f.member(u"Bo"_s);
        bo.isActive = false;
        // The third member belongs to a random vessel id, so neither filter may return it. Active
        // only gives Ann, the full list gives Ann and Bo, and no vessel gives nobody.
        const QList<CrewMember> all {ann, bo, CrewMember(QUuid::createUuid(), u"Elsewhere"_s, {}, CrewRole::chef)};
        QCOMPARE(CrewExportSheet::membersOf(all, f.vessel.id, true).size(), 1);
        QCOMPARE(CrewExportSheet::membersOf(all, f.vessel.id, false).size(), 2);
        QVERIFY(CrewExportSheet::membersOf(all, std::nullopt, false).isEmpty());

        CrewExportSheet::Options options;
        options.includeCerts = false;
        options.includeContact = false;
        const QString csv = CrewExportSheet::csv({bo}, options);
        // With both options off, the phone and email lines and the certificate table are gone.
        // Each member's block ends with a line of three dashes.
        QCOMPARE(csv, u"CREW MEMBER\nName,\"Bo\"\nRole,\"Deckhand\"\nNationality,\"\"\nStatus,\"Inactive\"\n"
                      "Embark Date,\"\"\n\n---\n"_s);
        // Back to the defaults, which include certificates; the row and column checks below rely
        // on this.
        options = {};
        // The list's certificate table stops at Status, whereas the profile's has a Notes column
        // after it.
        QVERIFY(CrewExportSheet::csv({ann}, options)
                    .contains(u"Notes,\"Line one, and \"\"two\"\"\"\n\nCertificate,Issuing Body,Cert Number,Issue Date,"
                              "Expiry Date,Status\n\"STCW Basic Safety\",\"MCA\",\"A/1\",\"2021-06-01\",\"2026-07-01\","
                              "\"EXPIRING SOON\"\n"_s));
        // The braces set only the first option, which turns off the active-only filter; the rest
        // keep their defaults. The proposed name may contain a slash, and safeFileName replaces it
        // with a dash.
        QCOMPARE(CrewExportSheet::csvFileName(u"M/Y Aurora"_s, {false}), u"M/Y Aurora All Crew.csv"_s);
        QCOMPARE(ExportFile::safeFileName(CrewExportSheet::pdfFileName(u"M/Y Aurora"_s, {false})),
            u"M-Y Aurora Full Crew List.pdf"_s);

        QStringList headers;
        for (const auto &column : CrewExportSheet::pdfColumns({true, false, false, true}))
            headers.append(column.header);
        QCOMPARE(headers, (QStringList {u"Name"_s, u"Role"_s, u"Nationality"_s, u"Embark"_s}));
        const QList<QStringList> rows = CrewExportSheet::pdfRows({ann, bo}, options);
        // Ann's row, her three certificates and Bo's row.
        QCOMPARE(rows.size(), 5);
        // Every row has a cell under every heading; a certificate's expiry stands under "Expires",
        // the member's embark date under "Embark".
        QStringList withCerts;
        for (const auto &column : CrewExportSheet::pdfColumns(options))
            withCerts.append(column.header);
        QCOMPARE(withCerts.mid(5), (QStringList {u"Embark"_s, u"Expires"_s, u"Cert Status"_s}));
        for (const QStringList &row : rows)
            QCOMPARE(row.size(), withCerts.size());
        // A member's last cell sums up the certificates, and the archived expired one is counted.
        // The "Expires" cell stays blank because that date belongs to the certificate rows.
        QCOMPARE(rows[0].last(), u"1 exp, 1 soon"_s);
        QCOMPARE(rows[0][6], QString());
        // A certificate row reuses the member columns: the indented title stands under "Name", the
        // issuing body under "Role" and the number under "Nationality".
        QCOMPARE(rows[1], (QStringList {u"  ↳ STCW Basic Safety"_s, u"MCA"_s, u"A/1"_s, QString(), QString(),
                              QString(), u"Jul 1, 2026"_s, u"⏰ EXP SOON"_s}));
        QCOMPARE(rows[2].last(), u"⚠️ EXPIRED"_s);
        QCOMPARE(rows[3].last(), u"— No Expiry"_s);
        // Bo has no certificates at all, which is summed up as OK; his missing embark date becomes
        // a dash.
        QCOMPARE(rows[4].last(), u"✅ OK"_s);
        QCOMPARE(rows[4][5], u"—"_s);
        QCOMPARE(CrewExportSheet::pdfSubtitle(2, {false}, CrewFixture::fixedNow()),
            u"Full Crew List  ·  2 crew  ·  Exported Jun 1, 2026"_s);
    }
};

QTEST_MAIN(TestCrewExports)
#include "tst_crew_exports.moc"
