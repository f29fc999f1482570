/*
 * Checks the text that EquipmentExport builds, without a view, a store or a file. The two items
 * from items() run through the plain CSV, the spreadsheet CSV and the PDF rows, so the same
 * awkward values can be compared across the three formats. The remaining tests cover the PDF
 * subtitle, shared in form with DocumentExport, and the proposed file names. The spreadsheet text
 * depends on the default QLocale and the subtitle on Clock's time zone, both of them global state
 * that a test must put back.
 */
#include "EquipmentFixture.h"
#include "app/export/ProposedName.h"
#include "features/equipment_documents/DocumentExport.h"
#include "features/equipment_documents/EquipmentExport.h"
#include "model/Clock.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

// The register's CSV, spreadsheet and PDF contents and the names the save panel proposes.
class TestEquipmentExport : public QObject {
    Q_OBJECT

    static QList<EquipmentItem> items()
    {
        // The engine carries the values that need care: a line break, a leading "=", a comma and
        // double quotes. The oven has markup and otherwise empty fields, which must come out as
        // empty cells rather than be left out.
        EquipmentItem engine;
        engine.component = u"Main\nEngine"_s;
        engine.make = u"=cmd|' /C calc'!A0"_s;
        engine.model = u"C18"_s;
        engine.serialNumber = u"CAT-1"_s;
        engine.system = EquipmentSystem::propulsion;
        engine.isCritical = true;
        engine.yearInstalled = u"2019"_s;
        engine.location = u"Engine room"_s;
        engine.notes = u"Oil, \"15W-40\""_s;
        EquipmentItem oven;
        oven.component = u"<b>Oven</b>"_s;
        oven.system = EquipmentSystem::galley;
        return {engine, oven};
    }

private slots:
    void plainCSV()
    {
        // The header is unquoted and the fields are quoted, with inner quotes doubled. The line
        // break stays inside its quotes, and no newline ends the text.
        QCOMPARE(EquipmentExport::csvText(items()),
            u"Component,Make,Model,Serial Number,System,Critical,Year Installed,Location,Notes\n"
            "\"Main\nEngine\",\"=cmd|' /C calc'!A0\",\"C18\",\"CAT-1\",\"Propulsion\",\"Yes\",\"2019\",\"Engine room\","
            "\"Oil, \"\"15W-40\"\"\"\n"
            "\"<b>Oven</b>\",\"\",\"\",\"\",\"Galley\",\"No\",\"\",\"\",\"\""_s);
    }

    // As a spreadsheet set to American English splits it; one set to German splits at ";".
    void excelCSV()
    {
        // excelText() takes its separator from the default locale. That is restored before the
        // first check, because a failing QVERIFY or QCOMPARE returns at once and would leave the
        // changed locale to later tests.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString german = EquipmentExport::excelText(items());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString text = EquipmentExport::excelText(items());
        QLocale::setDefault(QLocale::system());
        QVERIFY(german.startsWith(u"\uFEFF\"Component\";\"Make\";"_s));
        QVERIFY(german.contains(u"\"Engine room\";\"Oil, \"\"15W-40\"\"\""_s));
        // The byte order mark U+FEFF becomes these three bytes in UTF-8.
        QVERIFY(text.toUtf8().startsWith("\xEF\xBB\xBF"));
        // mid(1) skips the byte order mark. Unlike the plain CSV, the header is quoted here and
        // the make beginning with "=" gains an apostrophe in front.
        QCOMPARE(text.mid(1),
            u"\"Component\",\"Make\",\"Model\",\"Serial Number\",\"System\",\"Critical\",\"Year "
            u"Installed\",\"Location\",\"Notes\"\n"
            "\"Main\nEngine\",\"'=cmd|' /C calc'!A0\",\"C18\",\"CAT-1\",\"Propulsion\",\"Yes\",\"2019\",\"Engine "
            "room\","
            "\"Oil, \"\"15W-40\"\"\"\n"
            "\"<b>Oven</b>\",\"\",\"\",\"\",\"Galley\",\"No\",\"\",\"\",\"\""_s);
    }

    void pdfTable()
    {
        const QList<QStringList> rows = EquipmentExport::pdfRows(items());
        // Seven cells: the year and the notes are left out, and the make stays as typed, with no
        // apostrophe.
        QCOMPARE(rows.at(0),
            (QStringList {u"Main\nEngine"_s, u"=cmd|' /C calc'!A0"_s, u"C18"_s, u"CAT-1"_s, u"Propulsion"_s,
                u"\u2691 Yes"_s, u"Engine room"_s}));
        // Cell 5 is the critical flag. It is empty for an item that is not critical, where the CSV
        // says "No".
        QCOMPARE(rows.at(1).at(5), QString());
        double width = 0;
        for (const PDFTableExporter::Column &column : EquipmentExport::pdfColumns())
            width += column.width;
        // Widening one column means taking the same amount from the others, or this sum no longer
        // holds.
        QCOMPARE(width, 712.0);
        QCOMPARE(EquipmentExport::pdfTitle(u"Aurora"_s), u"Equipment Database — Aurora"_s);
        const QDateTime now(QDate(2026, 6, 1), QTime(14, 5), Qt::UTC);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QVERIFY(EquipmentExport::pdfSubtitle(1, now, english).endsWith(u"  ·  1 item"_s));
        QVERIFY(EquipmentExport::pdfSubtitle(2, now, english).endsWith(u"  ·  2 items"_s));
        QVERIFY(EquipmentExport::pdfSubtitle(2, now, english).startsWith(u"Exported Jun 1, 2026"_s));
    }

    // Both registers stamp their PDFs with the user's date and time, not the UTC ones.
    void pdfSubtitlesAreInTheUsersZone()
    {
        const QDateTime now(QDate(2026, 6, 1), QTime(14, 5), Qt::UTC);
        // Auckland is 12 hours ahead of UTC in June, so 14:05 on 1 June becomes 02:05 on 2 June
        // and both the date and the time must change. The override is a named local so that it
        // lasts for both calls.
        const Clock::Override clock(now, QTimeZone(QByteArrayLiteral("Pacific/Auckland")));
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        // The time is formatted by the same locale instead of typed out, so the test does not
        // depend on how the locale data spaces "AM".
        const QString when = u"Exported Jun 2, 2026, "_s + english.toString(QTime(2, 5), QLocale::ShortFormat);
        QCOMPARE(EquipmentExport::pdfSubtitle(2, now, english), when + u"  ·  2 items"_s);
        QCOMPARE(DocumentExport::pdfSubtitle(1, now, english), when + u"  ·  1 document"_s);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("vessel");
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("excel");
        QTest::addColumn<QString>("pdf");
        QTest::newRow("Aurora") << u"Aurora"_s << u"Aurora Equipment.csv"_s << u"Aurora Equipment (Excel).csv"_s
                                << u"Aurora Equipment.pdf"_s;
        // An empty name becomes "Vessel" in the two CSV names, while the PDF name keeps just its
        // suffix with the leading space.
        QTest::newRow("no vessel") << QString() << u"Vessel Equipment.csv"_s << u"Vessel Equipment (Excel).csv"_s
                                   << u" Equipment.pdf"_s;
        // Slashes, the colon and the tab each turn into "-", and the leading dots go:
        // "../Sea/Breeze:" plus a tab and "2" ends as "-Sea-Breeze--2".
        QTest::newRow("unsafe name") << u"../Sea/Breeze:\t2"_s << u"-Sea-Breeze--2 Equipment.csv"_s
                                     << u"-Sea-Breeze--2 Equipment (Excel).csv"_s << u"-Sea-Breeze--2 Equipment.pdf"_s;
    }

    void fileNames()
    {
        QFETCH(QString, vessel);
        QFETCH(QString, csv);
        QFETCH(QString, excel);
        QFETCH(QString, pdf);
        QCOMPARE(EquipmentExport::csvFileName(vessel), csv);
        QCOMPARE(EquipmentExport::excelFileName(vessel), excel);
        QCOMPARE(EquipmentExport::pdfFileName(vessel), pdf);
    }
};

QTEST_MAIN(TestEquipmentExport)
#include "tst_equipment_export.moc"
