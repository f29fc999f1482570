// The cells of the Excel-compatible CSV: the field separator and the decimal of the user's region as
// Excel takes them from the desktop, the quoting that keeps a cell whole whatever it holds, and the
// quote that keeps a formula from running.

#include "app/export/ExcelCsv.h"
#include "store/CsvReader.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestExcelCsv : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void theRegionsSeparatorAndDecimal_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QChar>("decimal");
        // A decimal comma: a "," between fields would split every number.
        QTest::newRow("de_DE") << u"de_DE"_s << QChar(u';') << QChar(u',');
        QTest::newRow("de_AT") << u"de_AT"_s << QChar(u';') << QChar(u',');
        QTest::newRow("pl_PL") << u"pl_PL"_s << QChar(u';') << QChar(u',');
        QTest::newRow("fr_FR") << u"fr_FR"_s << QChar(u';') << QChar(u',');
        QTest::newRow("fr_CA") << u"fr_CA"_s << QChar(u';') << QChar(u',');
        QTest::newRow("nl_NL") << u"nl_NL"_s << QChar(u';') << QChar(u',');
        QTest::newRow("pt_BR") << u"pt_BR"_s << QChar(u';') << QChar(u',');
        QTest::newRow("ru_RU") << u"ru_RU"_s << QChar(u';') << QChar(u',');
        QTest::newRow("sv_SE") << u"sv_SE"_s << QChar(u';') << QChar(u',');
        // Switzerland and Liechtenstein list with ";" and write numbers with a point, in every
        // language (also where the locale's own decimal is a comma, as French in Switzerland).
        QTest::newRow("de_CH") << u"de_CH"_s << QChar(u';') << QChar(u'.');
        QTest::newRow("fr_CH") << u"fr_CH"_s << QChar(u';') << QChar(u'.');
        QTest::newRow("it_CH") << u"it_CH"_s << QChar(u';') << QChar(u'.');
        QTest::newRow("rm_CH") << u"rm_CH"_s << QChar(u';') << QChar(u'.');
        QTest::newRow("en_CH") << u"en_CH"_s << QChar(u';') << QChar(u'.');
        QTest::newRow("de_LI") << u"de_LI"_s << QChar(u';') << QChar(u'.');
        // A decimal point: "," between fields.
        QTest::newRow("en_US") << u"en_US"_s << QChar(u',') << QChar(u'.');
        QTest::newRow("en_GB") << u"en_GB"_s << QChar(u',') << QChar(u'.');
        QTest::newRow("ja_JP") << u"ja_JP"_s << QChar(u',') << QChar(u'.');
        QTest::newRow("zh_CN") << u"zh_CN"_s << QChar(u',') << QChar(u'.');
        QTest::newRow("es_MX") << u"es_MX"_s << QChar(u',') << QChar(u'.');
        QTest::newRow("he_IL") << u"he_IL"_s << QChar(u',') << QChar(u'.');
        // Another decimal sign (Arabic): the file keeps a point, which the spreadsheet reads.
        QTest::newRow("ar_SA") << u"ar_SA"_s << QChar(u',') << QChar(u'.');
        QTest::newRow("C") << u"C"_s << QChar(u',') << QChar(u'.');
    }
    void theRegionsSeparatorAndDecimal()
    {
        QFETCH(QString, locale);
        QFETCH(QChar, separator);
        QFETCH(QChar, decimal);
        const QLocale region(locale);
        QCOMPARE(excelRegion(region), (ExcelRegion {separator, decimal}));
        QCOMPARE(excelSeparator(region), separator);
        QCOMPARE(excelNumber(u"250.5"_s, region), u"250"_s + decimal + u'5');
        QCOMPARE(excelNumber(u"-1198.25"_s, region), u"-1198"_s + decimal + u"25"_s);
        // The user's locale is the default one.
        QLocale::setDefault(region);
        QCOMPARE(excelSeparator(), separator);
        QCOMPARE(excelLine({u"a"_s, u"b"_s}), u"\"a\""_s + separator + u"\"b\""_s);
    }

    // Only a number as a file writes it changes; a date, a grouped or a unit-bearing text does not.
    void onlyPlainNumbersTakeTheRegionsDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("german");
        QTest::newRow("whole") << u"1250"_s << u"1250"_s;
        QTest::newRow("decimal") << u"3.4567"_s << u"3,4567"_s;
        QTest::newRow("date") << u"2026-12-29"_s << u"2026-12-29"_s;
        QTest::newRow("grouped") << u"1,250.5"_s << u"1,250.5"_s;
        QTest::newRow("unit") << u"250.5 h"_s << u"250.5 h"_s;
        QTest::newRow("version") << u"1.2.3"_s << u"1.2.3"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("text") << u"Impeller"_s << u"Impeller"_s;
    }
    void onlyPlainNumbersTakeTheRegionsDecimal()
    {
        QFETCH(QString, text);
        QFETCH(QString, german);
        QCOMPARE(excelNumber(text, QLocale(u"de_DE"_s)), german);
        QCOMPARE(excelNumber(text, QLocale(u"en_US"_s)), text);
    }

    // A cell holding the separator, a quote or a line break reads back as one cell under either
    // separator; one that would run as a formula starts with a quote.
    void cellsStayWhole_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::newRow("semicolon") << QChar(u';');
        QTest::newRow("comma") << QChar(u',');
    }
    void cellsStayWhole()
    {
        QFETCH(QChar, separator);
        const QStringList cells {u"Impeller; 2nd try"_s, u"0,845 kg/l"_s, u"say \"when\""_s, u"two\nlines"_s,
            u"=SUM(A1:A3)"_s, u"+49 170"_s, u"-12"_s, u"@home"_s, QString()};
        const QString line = excelLine(cells, separator);
        const CsvReader::Document read = CsvReader::parse(line, separator);
        QVERIFY(read.problems.isEmpty());
        QCOMPARE(read.rows.size(), 1);
        QCOMPARE(read.rows.first().cells,
            (QStringList {u"Impeller; 2nd try"_s, u"0,845 kg/l"_s, u"say \"when\""_s, u"two\nlines"_s,
                u"'=SUM(A1:A3)"_s, u"'+49 170"_s, u"'-12"_s, u"'@home"_s, QString()}));
    }
};

QTEST_MAIN(TestExcelCsv)
#include "tst_excel_csv.moc"
