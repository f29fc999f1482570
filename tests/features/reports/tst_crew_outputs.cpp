/*
 * Checks the crew reports at three levels: functions that turn members into CSV lines or PDF
 * tables, the page layout of the detailed profiles, and the writer that picks one of these from a
 * request. Nearly all tests share one crew of a full and an almost empty member, so each output is
 * seen with values and with blanks. The layout is drawn on a recording canvas that keeps the text
 * of each page, while the file tests write real files into temporary folders and read them back.
 * The last test adds a store and shows that the request's vessel, not the selected one, decides
 * the content.
 */
#include "app/export/PdfAppend.h"
#include "features/reports/CrewOutputs.h"
#include "features/reports/CrewProfileDocument.h"
#include "features/reports/ReportWriter.h"
#include "features/reports/ReportsState.h"
#include "features/reports/support/EnglishRequest.h"
#include "store/support/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;
using namespace reports;
using namespace reports::crew;

namespace {

// Counts from the real present, not from the fixed export date of the requests. Without
// `daysFromNow` the certificate has no expiry at all, and a non-empty `custom` switches the type
// to custom.
CrewCertification certificate(std::optional<int> daysFromNow, bool archived = false, const QString &custom = {})
{
    CrewCertification c;
    c.type = custom.isEmpty() ? CertificationType::stcwBasic : CertificationType::custom;
    c.customName = custom;
    // The extra hour keeps the whole-day count steady while the test runs: 5 gives an expiry 5
    // days and 1 hour ahead, which can't slip to 4 days before it is read.
    if (daysFromNow)
        c.expiryDate = QDateTime::currentDateTimeUtc().addDays(*daysFromNow).addSecs(3600);
    c.isArchived = archived;
    return c;
}

// Two members: one full, one nearly empty, with texts that need quoting.
QList<CrewMember> fixtureCrew(const QUuid &vessel)
{
    // The last name holds a comma and quotes, so a CSV writer that skips quoting or doubling
    // splits or breaks this field.
    CrewMember a(vessel, u"Ana"_s, u"Reyes, \"Jr\""_s, CrewRole::captain);
    a.nationality = u"Spain"_s;
    a.phone = u"+34 600"_s;
    a.email = u"ana@example.com"_s;
    a.embarkDate = day(2026, 3, 1);
    a.dateOfBirth = day(1980, 5, 4);
    a.placeOfBirth = u"Cádiz"_s;
    a.gender = u"F"_s;
    a.maritalStatus = CrewMaritalStatus::married;
    a.emergencyName = u"Luis"_s;
    a.emergencyPhone = u"+34 611"_s;
    a.passportCountry = u"ES"_s;
    a.passportNumber = u"P123"_s;
    a.passportExpiry = day(2030, 1, 2);
    a.seafarerIdNumber = u"S9"_s;
    a.dateOfHire = day(2020, 6, 1);
    a.employmentType = CrewEmploymentType::seasonal;
    a.notes = u"line one\nline two"_s;
    // One certificate has expired and two run out within 20 days, which gives the "1 exp, 2 soon"
    // expected below.
    a.certifications = {certificate(-3), certificate(5), certificate(20)};

    // Both names are empty, which brings out the "Unknown" and "—" fallbacks of the outputs.
    CrewMember b(vessel, QString(), QString(), CrewRole::deckhand);
    b.isActive = false;
    b.passportCountry = u"FR"_s; // a country without a number is not shown
    // The order matters: tests read the full member from the first row or page and the nearly
    // empty one after it.
    return {a, b};
}

// Records what the document draws, page by page.
class RecordingCanvas : public CrewProfileDocument::Canvas {
public:
    struct Text {
        QString text;
        CrewProfileDocument::Font font;
        QPointF at;
    };
    // One list per page, in drawing order. Tests rely on that order when they read the footer at
    // index 0 and the title at index 1.
    QList<QList<Text>> pages;

    // Five points per UTF-16 unit in every font, so expected cuts can be worked out without real
    // font metrics.
    double width(const QString &text, CrewProfileDocument::Font) override { return 5.0 * double(text.size()); }
    void text(const QString &text, CrewProfileDocument::Font font, const QColor &, QPointF at) override
    {
        // Needs a page already begun, since last() on an empty list is invalid; the document must
        // call beginPage() before its first text.
        pages.last().append(Text {text, font, at});
    }
    void rule(QPointF, QPointF, double, const QColor &) override { }
    void beginPage() override { pages.append(QList<Text>()); }

    // Picks the headings by font, so a "continued" title drawn in the heading font is listed as
    // well.
    QStringList headings(int page) const
    {
        QStringList out;
        for (const Text &t : pages[page]) {
            if (t.font == CrewProfileDocument::Font::heading)
                out.append(t.text);
        }
        return out;
    }
};

// Splits at every line break, including those inside quoted fields, so a record with two lines of
// notes gives two entries. A file that can't be opened gives an empty list.
QStringList csvLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

} // namespace

class TestCrewOutputs : public QObject {
    Q_OBJECT

private slots:
    void rosterCSVGolden()
    {
        const QList<CrewMember> crew = fixtureCrew(QUuid::createUuid());
        const QStringList lines = rosterCSV(crew, englishRequest(ReportType::crewRoster));
        // Phone numbers keep their leading plus and spaces. A member with no certificates still
        // gets the counts, as "0 exp, 0 soon".
        QCOMPARE(lines,
            QStringList({u"Name,Role,Nationality,Phone,Email,Status,Embarked,Certs Expiring"_s,
                u"\"Ana Reyes, \"\"Jr\"\"\",\"Captain\",\"Spain\",\"+34 600\",\"ana@example.com\",\"Active\","
                u"\"2026-03-01\",\"1 exp, 2 soon\""_s,
                u"\"Unknown\",\"Deckhand\",\"\",\"\",\"\",\"Inactive\",\"\",\"0 exp, 0 soon\""_s}));
    }

    void demographicsCSVGolden()
    {
        const QList<CrewMember> crew = fixtureCrew(QUuid::createUuid());
        const QStringList lines = demographicsCSV(crew, englishRequest(ReportType::crewRoster));
        // A header and two members: the line break in the notes stays inside its list element and
        // does not add a fourth.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].split(u',').size(), 24);
        QCOMPARE(lines[1],
            u"\"Ana Reyes, \"\"Jr\"\"\",\"Captain\",\"Active\",\"Spain\",\"1980-05-04\",\"Cádiz\",\"F\",\"Married\","
            u"\"+34 600\",\"ana@example.com\",\"Luis\",\"+34 611\",\"2026-03-01\",\"\",\"ES\",\"P123\",\"2030-01-02\","
            u"\"\",\"\",\"\",\"S9\",\"\",\"2020-06-01\",\"line one\nline two\""_s);
        // The marital status is the one blank written as "—"; the others are empty quotes. The
        // passport country "FR" appears here even without a number, unlike in the PDF table.
        QCOMPARE(lines[2],
            u"\"Unknown\",\"Deckhand\",\"Inactive\",\"\",\"\",\"\",\"\",\"—\",\"\",\"\",\"\",\"\",\"\",\"\",\"FR\","
            u"\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""_s);
    }

    void profileCSVGoldens()
    {
        const QList<CrewMember> crew = fixtureCrew(QUuid::createUuid());
        QCOMPARE(compactProfilesCSV(crew, englishRequest(ReportType::crewRoster)),
            QStringList({u"Name,Role,Nationality,Phone,Email"_s,
                u"\"Ana Reyes, \"\"Jr\"\"\",\"Captain\",\"Spain\",\"+34 600\",\"ana@example.com\""_s,
                u"\"Unknown\",\"Deckhand\",\"\",\"\",\"\""_s}));
        const QStringList detailed = detailedProfilesCSV(crew, englishRequest(ReportType::crewRoster));
        QCOMPARE(detailed[0],
            u"Name,Role,Nationality,DOB,Phone,Email,Emergency Name,Emergency Phone,Passport #,Passport Expiry,"
            u"Date of Hire,Employment Type,Notes"_s);
        QCOMPARE(detailed[1],
            u"\"Ana Reyes, \"\"Jr\"\"\",\"Captain\",\"Spain\",\"1980-05-04\",\"+34 600\",\"ana@example.com\","
            u"\"Luis\",\"+34 611\",\"P123\",\"2030-01-02\",\"2020-06-01\",\"Seasonal\",\"line one\nline two\""_s);
        // The employment type was never set on this member, so "Full-time" is the default of the
        // record.
        QCOMPARE(detailed[2], u"\"Unknown\",\"Deckhand\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Full-time\",\"\""_s);
        // An empty crew still yields the header line.
        QCOMPARE(rosterCSV({}, englishRequest(ReportType::crewRoster)).size(), 1);
    }

    void immigrationCSVGolden_data()
    {
        QTest::addColumn<bool>("withVessel");
        QTest::addColumn<bool>("withProfile");
        QTest::addColumn<QString>("vesselLine");
        // The columns are whether a vessel is known, whether it has a profile, and the first line
        // expected. A missing value keeps its label with empty quotes, so the number of columns
        // never changes.
        QTest::newRow("vessel and profile")
            << true << true
            << u"# Vessel:,\"Borealis\",Registration:,\"REG-1\",Home Port:,\"Palma\",MMSI:,\"2240\",Length:,\"80.0 ft\""_s;
        QTest::newRow("no profile") << true << false
                                    << u"# Vessel:,\"Borealis\",Registration:,\"\",Home Port:,\"\",MMSI:,\"\",Length:,\"80.0 ft\""_s;
        QTest::newRow("no vessel") << false << false
                                   << u"# Vessel:,\"—\",Registration:,\"\",Home Port:,\"\",MMSI:,\"\",Length:,\"\""_s;
    }
    void immigrationCSVGolden()
    {
        QFETCH(bool, withVessel);
        QFETCH(bool, withProfile);
        QFETCH(QString, vesselLine);
        ImmigrationVessel v;
        // The name differs from the request's "Aurora" on purpose: the CSV line must take it from
        // this vessel, and shows "—" when there is none.
        if (withVessel)
            v.vessel = Vessel(u"Borealis"_s, u"Motor yacht"_s, 80, 0);
        if (withProfile) {
            v.profile = VesselProfile(QUuid::createUuid());
            v.profile->registrationNumber = u"REG-1"_s;
            v.profile->homePort = u"Palma"_s;
            v.profile->mmsi = u"2240"_s;
        }
        // The vessel line comes first, then the header, so members start at index 2.
        const QStringList lines = immigrationCSV(fixtureCrew(QUuid::createUuid()), v, englishRequest(ReportType::crewRoster));
        QCOMPARE(lines[0], vesselLine);
        QCOMPARE(lines[1], u"Last,First,Role,Nationality,DOB,Sex,Passport Country,Passport #,Passport Expiry"_s);
        QCOMPARE(lines[2],
            u"\"Reyes, \"\"Jr\"\"\",\"Ana\",\"Captain\",\"Spain\",\"1980-05-04\",\"F\",\"ES\",\"P123\",\"2030-01-02\""_s);
        // The names are separate columns here and stay blank, without the "Unknown" that the
        // roster puts in their place.
        QCOMPARE(lines[3], u"\"\",\"\",\"Deckhand\",\"\",\"\",\"\",\"FR\",\"\",\"\""_s);
    }

    void pdfTables()
    {
        const QList<CrewMember> crew = fixtureCrew(QUuid::createUuid());
        const ReportRequest r = englishRequest(ReportType::crewRoster, ExportFormat::pdf);
        // Adds up the column widths, so that a changed column shows up as a changed table width.
        const auto totalWidth = [](const OutputTable &t) {
            double w = 0;
            for (const auto &c : t.columns)
                w += c.width;
            return w;
        };

        const OutputTable roster = rosterPDF(crew, r);
        QCOMPARE(roster.title, u"Crew Roster — Aurora"_s);
        QCOMPARE(roster.subtitle, u"Exported Dec 16, 2026  ·  2 crew"_s);
        QCOMPARE(totalWidth(roster), 715.0);
        QCOMPARE(roster.rows[0].last(), u"1 exp, 2 soon"_s);
        // The PDF shows a missing embarkation date as "—" and a member without certificates as "✅
        // OK", where the CSV has an empty field and "0 exp, 0 soon".
        QCOMPARE(roster.rows[1],
            QStringList({u"Unknown"_s, u"Deckhand"_s, QString(), QString(), u"—"_s, u"Inactive"_s, u"✅ OK"_s}));

        const OutputTable demographics = demographicsPDF(crew, r);
        QCOMPARE(demographics.title, u"Crew Roster — Aurora — Full Demographics"_s);
        QCOMPARE(demographics.subtitle, u"Exported Dec 16, 2026  ·  2 crew  ·  Contains PII"_s);
        QCOMPARE(totalWidth(demographics), 700.0);
        // From the seventh cell on, the table joins values that the CSV keeps apart: name with
        // phone, and passport country with number.
        QCOMPARE(demographics.rows[0].mid(6), QStringList({u"Luis +34 611"_s, u"ES P123"_s, u"Mar 1, 2026"_s}));
        // The second dash stands for the passport: "FR" without a number counts as nothing to
        // show.
        QCOMPARE(demographics.rows[1].mid(6, 2), QStringList({u"—"_s, u"—"_s}));

        const OutputTable compact = compactProfilesPDF(crew, r);
        QCOMPARE(compact.subtitle, u"Exported Dec 16, 2026  ·  2 crew  ·  Compact format"_s);
        QCOMPARE(totalWidth(compact), 720.0);
        QCOMPARE(compact.rows[0].last(), u"Jun 1, 2020"_s);

        // With no crew the title block is still made and counts 0, but there are no rows.
        const OutputTable empty = rosterPDF({}, r);
        QCOMPARE(empty.subtitle, u"Exported Dec 16, 2026  ·  0 crew"_s);
        QVERIFY(empty.rows.isEmpty());
    }

    void immigrationPDFSubtitle_data()
    {
        QTest::addColumn<bool>("withVessel");
        QTest::addColumn<bool>("withProfile");
        QTest::addColumn<QString>("subtitle");
        // Unlike the CSV line, the subtitle takes the vessel's name from the request and drops a
        // missing part together with its label. The length is written "80 ft" here, not "80.0 ft".
        QTest::newRow("full") << true << true
                              << u"Vessel: Aurora  ·  Reg #: REG-1  ·  MMSI: 2240  ·  Length: 80 ft  ·  Crew: 2  ·  "
                                 u"Generated Dec 16, 2026"_s;
        QTest::newRow("no profile") << true << false
                                    << u"Vessel: Aurora  ·  Length: 80 ft  ·  Crew: 2  ·  Generated Dec 16, 2026"_s;
        QTest::newRow("no vessel") << false << false << u"Vessel: Aurora  ·  Crew: 2  ·  Generated Dec 16, 2026"_s;
    }
    void immigrationPDFSubtitle()
    {
        QFETCH(bool, withVessel);
        QFETCH(bool, withProfile);
        QFETCH(QString, subtitle);
        ImmigrationVessel v;
        if (withVessel)
            v.vessel = Vessel(u"Borealis"_s, u"Motor yacht"_s, 80, 0);
        if (withProfile) {
            v.profile = VesselProfile(QUuid::createUuid());
            v.profile->registrationNumber = u"REG-1"_s;
            v.profile->mmsi = u"2240"_s; // an empty home port is left out
        }
        const OutputTable table = immigrationPDF(fixtureCrew(QUuid::createUuid()), v, englishRequest(ReportType::crewRoster));
        QCOMPARE(table.title, u"Crew Immigration List"_s);
        QCOMPARE(table.subtitle, subtitle);
        // The nearly empty member's first cell is a dash, where the CSV has an empty field.
        QCOMPARE(table.rows[1].first(), u"—"_s);
        QCOMPARE(table.rows[0].last(), u"S9"_s);
    }

    void sectionsAndFields()
    {
        // An empty choice means every section, not none.
        QCOMPARE(sectionsInOrder({}), allCrewProfileSections());
        // The result follows the declaration order, whatever order the sections were asked for in.
        QCOMPARE(sectionsInOrder({CrewProfileSection::notes, CrewProfileSection::contact}),
            QList<CrewProfileSection>({CrewProfileSection::contact, CrewProfileSection::notes}));

        const ReportRequest r = englishRequest(ReportType::crewRoster);
        CrewMember m = fixtureCrew(QUuid::createUuid()).first();
        // One valid certificate without expiry and one archived: the archived one must be left
        // out, which leaves a single field.
        m.certifications = {certificate(std::nullopt, false, u"Tender licence"_s), certificate(10, true)};
        const auto certs = profileFields(m, CrewProfileSection::certifications, r);
        QCOMPARE(certs.size(), 1);
        QCOMPARE(certs[0].second, u"Tender licence (exp no expiry)"_s);
        m.certifications = {certificate(10, true)};
        // Archived certificates alone count as none, and the section then says so instead of
        // vanishing.
        QCOMPARE(profileFields(m, CrewProfileSection::certifications, r)[0].second, u"None on file"_s);

        const auto passport = profileFields(m, CrewProfileSection::passport, r);
        QCOMPARE(passport.size(), 8);
        QCOMPARE(passport[2], std::pair(u"Passport Expiry"_s, u"Jan 2, 2030"_s));
        QCOMPARE(passport[4].second, QString()); // an absent date
        const CrewMember empty;
        // A default member still gives complete sections: a blank becomes "—", and the second tax
        // field already has a default text.
        QCOMPARE(profileFields(empty, CrewProfileSection::demographics, r)[4].second, u"—"_s);
        QCOMPARE(profileFields(empty, CrewProfileSection::taxId, r)[1].second, u"Tax ID"_s);
    }

    // Widths of 10 per user-perceived character, 6 for "…".
    void shortenKeepsWholeCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fits exactly") << u"abcde"_s << 50.0 << u"abcde"_s;
        // Six characters measure 60, over the limit of 50. Four and the ellipsis take 46, while
        // five would take 56, so "abcd…" is the longest cut that fits.
        QTest::newRow("one wider") << u"abcdef"_s << 50.0 << u"abcd…"_s;
        // The accents are separate code points. Two whole characters with the ellipsis take 26 and
        // three take 36, over 35; a cut by code unit could part the last "e" from its accent.
        QTest::newRow("combining accent stays whole") << u"ae\u0301e\u0301e\u0301"_s << 35.0 << u"ae\u0301…"_s;
        QTest::newRow("flag stays whole") << u"a🇪🇸🇪🇸🇪🇸"_s << 35.0 << u"a🇪🇸…"_s;
        // Even one character with the ellipsis takes 16, over 12, so only the ellipsis is left.
        QTest::newRow("nothing fits") << u"abc"_s << 12.0 << u"…"_s;
    }
    void shortenKeepsWholeCharacters()
    {
        QFETCH(QString, text);
        QFETCH(double, limit);
        QFETCH(QString, expected);
        int measured = 0;
        const auto width = [&measured](const QString &s) {
            ++measured;
            if (s == u"…"_s)
                return 6.0;
            double w = s.endsWith(u"…"_s) ? 6 : 0;
            // The ellipsis is a single UTF-16 unit, so chopped(1) removes exactly that. The finder
            // then steps over graphemes and returns -1 at the end, which stops the loop.
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s.endsWith(u"…"_s) ? s.chopped(1) : s);
            while (finder.toNextBoundary() > 0)
                w += 10;
            return w;
        };
        QCOMPARE(CrewProfileDocument::shorten(text, limit, width), expected);
        QVERIFY(measured <= 6); // a binary search, not every prefix
    }

    void detailedLayout()
    {
        const QList<CrewMember> crew = fixtureCrew(QUuid::createUuid());
        ReportRequest r = englishRequest(ReportType::crewReport, ExportFormat::pdf);

        // Every section: the last one does not fit above the footer and continues on a second page.
        RecordingCanvas all;
        // Two members at two pages each give the 4.
        QCOMPARE(CrewProfileDocument::draw(all, crew, allCrewProfileSections(), r), 4);
        QCOMPARE(all.pages.size(), 4);
        QCOMPARE(all.headings(0),
            QStringList({u"Contact"_s, u"Emergency Contact"_s, u"Demographics"_s, u"Passport & Travel Docs"_s,
                u"Employment"_s, u"Tax / Social ID"_s, u"Certifications"_s}));
        // The continuation page repeats the member's name as a heading before the section that
        // moved over.
        QCOMPARE(all.headings(1), QStringList({u"Ana Reyes, \"Jr\" — continued"_s, u"Notes"_s}));
        // Each member starts on a new page, so the second one begins on the third page, right
        // after the footer text.
        QCOMPARE(all.pages[2].at(1).text, u"Unknown"_s);
        for (const auto &page : std::as_const(all.pages)) {
            // The footer is drawn first on each page, which is why the check below skips one text.
            QCOMPARE(page.first().text, u"Generated Dec 16, 2026  ·  Corvanta  ·  Aurora"_s);
            for (const auto &t : page.mid(1)) // nothing reaches into the footer
                QVERIFY2(t.at.y() >= CrewProfileDocument::contentBottom, qPrintable(t.text));
        }
        // Values: one line, "—" when empty, cut at the field width.
        QStringList values;
        for (const auto &t : all.pages[1]) {
            if (t.font == CrewProfileDocument::Font::value)
                values.append(t.text);
        }
        // The second page holds only the notes, whose line break has become a space.
        QCOMPARE(values, QStringList({u"line one line two"_s}));
        QCOMPARE(all.pages[0].at(2).text, u"Captain  ·  Aurora  ·  Active"_s);

        // Two sections in declaration order: one page per member.
        RecordingCanvas two;
        // Only the order from sectionsInOrder() puts Contact before Notes; the request names them
        // the other way round.
        QCOMPARE(CrewProfileDocument::draw(
                     two, crew, sectionsInOrder({CrewProfileSection::notes, CrewProfileSection::contact}), r),
            2);
        QCOMPARE(two.headings(1), QStringList({u"Contact"_s, u"Notes"_s}));

        // No member: one page with its title.
        RecordingCanvas none;
        QCOMPARE(CrewProfileDocument::draw(none, {}, allCrewProfileSections(), r), 1);
        QCOMPARE(none.pages[0].at(1).text, u"Crew Profiles"_s);

        // A long value is cut to the field width with "…".
        CrewMember longNotes = crew.first();
        // On this canvas 80 characters measure 400, more than the field allows, so the text has to
        // be cut.
        longNotes.notes = QString(80, u'x');
        RecordingCanvas cut;
        CrewProfileDocument::draw(cut, {longNotes}, {CrewProfileSection::notes}, r);
        // With notes as the only section, their value is the last text drawn on the page.
        const QString drawn = cut.pages[0].last().text;
        QVERIFY(drawn.endsWith(u"…"_s));
        QVERIFY(5.0 * double(drawn.size()) <= CrewProfileDocument::maxValueWidth);
    }

    void detailedPDFFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"profiles.pdf"_s);
        const QList<CrewMember> crew = fixtureCrew(QUuid::createUuid());
        const ReportRequest r = englishRequest(ReportType::crewReport, ExportFormat::pdf);
        // write() returns an error text or nothing, so the negation means success.
        QVERIFY(!CrewProfileDocument::write(crew, allCrewProfileSections(), r, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The page count is read from the finished file and must match what draw() reported for
        // the same crew and sections.
        QCOMPARE(PdfAppend(file.readAll()).pageCount(), 4);

        const QString emptyPath = dir.filePath(u"none.pdf"_s);
        QVERIFY(!CrewProfileDocument::write({}, allCrewProfileSections(), r, emptyPath));
        QFile emptyFile(emptyPath);
        QVERIFY(emptyFile.open(QIODevice::ReadOnly));
        QCOMPARE(PdfAppend(emptyFile.readAll()).pageCount(), 1);

        // An unwritable destination is reported and leaves nothing behind.
        const QString missing = dir.filePath(u"missing/folder/p.pdf"_s);
        QVERIFY(CrewProfileDocument::write(crew, allCrewProfileSections(), r, missing));
        QVERIFY(!QFile::exists(missing));

        const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s);
        // Ends the test as skipped when the tool is absent; the checks above have already run by
        // then.
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm is not installed");
        QProcess proc;
        // Renders only the first page at 36 dots per inch, so one pixel covers two points.
        proc.start(pdftoppm, {u"-png"_s, u"-r"_s, u"36"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, path, dir.filePath(u"page"_s)});
        QVERIFY(proc.waitForFinished(60000));
        QCOMPARE(proc.exitCode(), 0);
        // The tool adds a page number to the prefix, so the image is found by pattern and not by a
        // fixed name.
        const QStringList pngs = QDir(dir.path()).entryList({u"page*.png"_s});
        QCOMPARE(pngs.size(), 1);
        const QImage first(dir.filePath(pngs.first()));
        // US Letter is 612 by 792 points, halved by the resolution.
        QCOMPARE(first.size(), QSize(306, 396));
        // The navy rule under the name, 96 points down from the top.
        bool navyRule = false;
        // 96 points down is row 48; two rows on either side allow for rounding and blurred edges.
        for (int y = 46; y <= 50; ++y) {
            const QColor c = first.pixelColor(150, y);
            // Clearly bluer than red and dark in red, so neither white paper nor grey text passes
            // for the rule.
            navyRule = navyRule || (c.blue() > c.red() + 30 && c.red() < 120);
        }
        QVERIFY(navyRule);
        // White paper whatever the desktop's appearance.
        QCOMPARE(first.pixelColor(300, 390), QColor(Qt::white));
    }

    // Through the writer: the export vessel chooses the crew and the immigration vessel line,
    // whatever vessel the application has selected; the state chooses the layout.
    void familyFollowsTheExportVessel()
    {
        StoreFixture fx;
        AppViewModel &vm = *fx.store;
        const Vessel a = fx.addVessel(u"Aurora"_s);
        const Vessel b = fx.addVessel(u"Borealis"_s);
        // The selected vessel is deliberately not the one exported first, so code that reads the
        // selection would give the wrong crew.
        vm.setSelectedVesselID(a.id);
        QList<CrewMember> crew = fixtureCrew(a.id);
        CrewMember onB(b.id, u"Bo"_s, u"Berg"_s, CrewRole::chef);
        crew.append(onB);
        vm.setCrewMembers(crew);
        // Only the second vessel gets a profile, so "B-REG" in the output proves where the profile
        // was looked up.
        VesselProfile profileB(b.id);
        profileB.registrationNumber = u"B-REG"_s;
        vm.setVesselProfiles({profileB});

        ReportsState state(day(2026, 12, 16));
        ReportRequest r = englishRequest(ReportType::crewReport, ExportFormat::csv);
        r.vm = &vm;
        // The request holds a pointer, so later changes to `state` take effect at the next
        // writeReport() without setting it again.
        r.state = &state;
        r.vesselID = b.id;
        r.vesselName = u"Borealis"_s;
        state.crewReportKind = CrewReportKind::immigration;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"i.csv"_s);
        QVERIFY(!writeReport(r)(path));
        QStringList lines = csvLines(path);
        QVERIFY(lines[0].startsWith(u"# Vessel:,\"Borealis\",Registration:,\"B-REG\""_s));
        // Vessel line, header and one member: the two members of the other vessel are left out.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[2].startsWith(u"\"Berg\",\"Bo\""_s));

        // The crew roster with full demographics; inactive members only when asked for.
        r.report = ReportType::crewRoster;
        r.vesselID = a.id;
        state.crewFullDemographics = true;
        QVERIFY(!writeReport(r)(path));
        // Record lines begin with a quote (the notes hold a line break).
        lines = csvLines(path);
        QCOMPARE(lines[0].split(u',').size(), 24);
        // The second line of the notes doesn't start with a quote and the header has none, so this
        // counts members: just the active one.
        QCOMPARE(lines.filter(QRegularExpression(u"^\""_s)).size(), 1);
        // The filter was on by default, as the count of one above shows; without it the inactive
        // member joins in.
        state.activeOnly = false;
        QVERIFY(!writeReport(r)(path));
        QCOMPARE(csvLines(path).filter(QRegularExpression(u"^\""_s)).size(), 2);

        // Detailed profiles as PDF; an unwritable folder gives the reason.
        r.report = ReportType::crewReport;
        r.format = ExportFormat::pdf;
        state.crewReportKind = CrewReportKind::profile;
        state.crewProfileDetailed = true;
        const QString pdf = dir.filePath(u"p.pdf"_s);
        QVERIFY(!writeReport(r)(pdf));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Both members of the first vessel are drawn in full, at two pages each.
        QCOMPARE(PdfAppend(file.readAll()).pageCount(), 4);
        const std::optional<QString> error = writeReport(r)(dir.filePath(u"no/such/p.pdf"_s));
        QVERIFY(error);
        // The user's message for a failed export starts with the warning sign, even though the
        // path passed along is that of the export that worked.
        QVERIFY(exportStatusMessage(pdf, error).startsWith(u"⚠️ "_s));
    }
};

QTEST_MAIN(TestCrewOutputs)
#include "tst_crew_outputs.moc"
