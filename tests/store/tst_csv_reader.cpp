/*
 * Feeds tables of samples to CsvReader and compares the results with what each row expects. The
 * tests follow an import's path: bytes become text, a separator is chosen, cells and column names
 * are tidied, and numbers and dates are read. The locale is always handed in by the row and never
 * taken from the machine, so the results do not depend on the desktop the tests run on. Each
 * function ending in _data fills the table for the function of the same name, and nothing is kept
 * between tests.
 */
#include "store/CsvReader.h"

#include <QStringDecoder>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The CSV reader's parts that every import shares: the bytes as text, the code page of a desktop's
// language, numbers in the one form that reads a file, dates as files write them.
class TestCsvReader : public QObject {
    Q_OBJECT

private slots:
    // The code page Windows saves "CSV" in on a desktop of each language.
    void codePageOfTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("codePage");
        QTest::newRow("Polish") << u"pl_PL"_s << u"Windows-1250"_s;
        QTest::newRow("Czech") << u"cs_CZ"_s << u"Windows-1250"_s;
        QTest::newRow("Hungarian") << u"hu_HU"_s << u"Windows-1250"_s;
        QTest::newRow("Slovak") << u"sk_SK"_s << u"Windows-1250"_s;
        QTest::newRow("Slovenian") << u"sl_SI"_s << u"Windows-1250"_s;
        QTest::newRow("Croatian") << u"hr_HR"_s << u"Windows-1250"_s;
        QTest::newRow("Romanian") << u"ro_RO"_s << u"Windows-1250"_s;
        // The language alone does not decide: the script in the locale's name moves Serbian from
        // Windows-1251 to Windows-1250.
        QTest::newRow("Serbian in Latin letters") << u"sr_Latn_RS"_s << u"Windows-1250"_s;
        QTest::newRow("Serbian in Cyrillic") << u"sr_RS"_s << u"Windows-1251"_s;
        QTest::newRow("Russian") << u"ru_RU"_s << u"Windows-1251"_s;
        QTest::newRow("Ukrainian") << u"uk_UA"_s << u"Windows-1251"_s;
        QTest::newRow("Bulgarian") << u"bg_BG"_s << u"Windows-1251"_s;
        QTest::newRow("Greek") << u"el_GR"_s << u"Windows-1253"_s;
        QTest::newRow("Turkish") << u"tr_TR"_s << u"Windows-1254"_s;
        QTest::newRow("Hebrew") << u"he_IL"_s << u"Windows-1255"_s;
        QTest::newRow("Arabic") << u"ar_EG"_s << u"Windows-1256"_s;
        QTest::newRow("Lithuanian") << u"lt_LT"_s << u"Windows-1257"_s;
        QTest::newRow("Vietnamese") << u"vi_VN"_s << u"Windows-1258"_s;
        // The expected text is the name shown to the user, which may carry a second, better known
        // name in brackets.
        QTest::newRow("Japanese") << u"ja_JP"_s << u"Windows-932 (Shift JIS)"_s;
        QTest::newRow("Chinese, traditional") << u"zh_TW"_s << u"Windows-950 (Big5)"_s;
        QTest::newRow("German") << u"de_DE"_s << u"Windows-1252"_s;
        QTest::newRow("Swiss German") << u"de_CH"_s << u"Windows-1252"_s;
        QTest::newRow("English") << u"en_US"_s << u"Windows-1252"_s;
        // The C locale stands for no language and gets the Western European page too.
        QTest::newRow("no language") << u"C"_s << u"Windows-1252"_s;
    }
    void codePageOfTheUsersLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, codePage);
        // A page has two names: shownName for messages and decoderName for QStringDecoder. The
        // table fixes the first; the second only has to be one the decoder knows, and is printed
        // when it is not.
        const CsvReader::CodePage page = CsvReader::windowsCodePage(QLocale(locale));
        QCOMPARE(QString::fromLatin1(page.shownName), codePage);
        // Every code page of the table is one this machine's decoder has.
        QVERIFY2(QStringDecoder(page.decoderName).isValid(), page.decoderName);
    }

    // UTF-8 first, with or without its byte-order mark; else the code page of the user's language,
    // said in the read note. A file that is no CSV text says why nothing was imported.
    void decodes_data()
    {
        // A hex escape in a C++ literal swallows every hex digit that follows it. A new sample in
        // which a digit or a letter from a to f comes right after such a byte needs its literal
        // cut in two there.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text"); // empty: refused
        QTest::addColumn<QString>("note"); // the read note, or the refusal when refused
        // Plain UTF-8 is the normal case and gives an empty read note.
        QTest::newRow("UTF-8") << QByteArray("Wymiana \xC5\x82o\xC5\xBCyska") << u"pl_PL"_s << u"Wymiana łożyska"_s
                               << QString();
        QTest::newRow("UTF-8 with its byte-order mark")
            << QByteArray("\xEF\xBB\xBFWymiana \xC5\x82o\xC5\xBCyska") << u"pl_PL"_s << u"Wymiana łożyska"_s
            << QString();
        // The byte B3 cannot begin a UTF-8 character, so the Polish page is tried: B3 becomes ł,
        // BF becomes ż and 96 the dash.
        QTest::newRow("Windows-1250 under Polish") << QByteArray("Wymiana \xB3o\xBFyska \x96 \xBFur") << u"pl_PL"_s
                                                   << u"Wymiana łożyska – żur"_s << u"Read as Windows-1250 text"_s;
        QTest::newRow("Windows-1251 under Russian")
            << QByteArray("\xC7\xE0\xEC\xE5\xED\xE0 \xEC\xE0\xF1\xEB\xE0") << u"ru_RU"_s << u"Замена масла"_s
            << u"Read as Windows-1251 text"_s;
        QTest::newRow("Windows-1253 under Greek") << QByteArray("\xcb\xe1\xe4\xe9") << u"el_GR"_s << u"Λαδι"_s
                                                  << u"Read as Windows-1253 text"_s;
        QTest::newRow("Windows-1254 under Turkish") << QByteArray("Ya\xF0 de\xF0i\xFEimi") << u"tr_TR"_s
                                                    << u"Yağ değişimi"_s << u"Read as Windows-1254 text"_s;
        // D6 followed by a plain l is no UTF-8. The byte 80 is the euro sign in Windows-1252 but a
        // control character in Latin-1, so this row also tells those two apart.
        QTest::newRow("Windows-1252 under German") << QByteArray("\xD6l und Filter \x80 12 \xBD") << u"de_DE"_s
                                                   << u"Öl und Filter € 12 ½"_s << u"Read as Windows-1252 text"_s;
        // The length is given because the text is full of NUL bytes, at which the literal would
        // otherwise end: 2 bytes of mark and 8 characters of 2 bytes make 18. The mark decides
        // before the German code page is tried.
        QTest::newRow("UTF-16 with its byte-order mark")
            << QByteArray("\xFF\xFEt\0i\0t\0l\0e\0\n\0\xD6\0l\0", 18) << u"de_DE"_s << u"title\nÖl"_s
            << u"Read as UTF-16 text"_s;
        // 81 can neither begin a UTF-8 character nor stand for one in Windows-1252, so both
        // attempts fail. This row spells out the whole refusal; the others give only the part that
        // matters.
        QTest::newRow("a byte Windows-1252 leaves undefined")
            << QByteArray("title\nA\x81") << u"en_US"_s << QString()
            << u"Nothing was imported: the file is neither UTF-8 nor Windows-1252 text. Save it from the "
               u"spreadsheet as CSV and choose it again."_s;
        // C5 opens a two-byte UTF-8 character that the end of the file cuts off. In Windows-1252
        // it is a whole letter, so the file is read and the note says how.
        QTest::newRow("a UTF-8 sequence cut off, then no Windows-1252")
            << QByteArray("title\nA\xC5") << u"en_US"_s << u"title\nAÅ"_s << u"Read as Windows-1252 text"_s;
        QTest::newRow("a byte Windows-1253 leaves undefined")
            << QByteArray("\xD2") << u"el_GR"_s << QString() << u"neither UTF-8 nor Windows-1253"_s;
        // NUL is valid UTF-8, so decoding alone would let this file through; it has to be refused
        // for its content. The length keeps both NUL bytes in the sample.
        QTest::newRow("NUL bytes") << QByteArray("title\n\0\0", 8) << u"en_US"_s << QString()
                                   << u"neither UTF-8 nor Windows-1252"_s;
        // The high bytes are no UTF-8 but are all letters in Windows-1252, so the code page would
        // not turn the file away. The type has to be recognised by its first bytes, and the
        // refusal then names it.
        QTest::newRow("a PDF renamed .csv") << QByteArray("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n\0\x01")
                                            << u"en_US"_s << QString() << u"the file is a PDF document"_s;
        // A workbook is a ZIP archive, and these are a ZIP archive's first bytes.
        QTest::newRow("a workbook") << QByteArray("PK\x03\x04\x14\0\x06\0", 8) << u"en_US"_s << QString()
                                    << u"the file is a spreadsheet workbook"_s;
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << u"en_US"_s << QString()
                                   << u"the file is a picture"_s;
        QTest::newRow("empty") << QByteArray() << u"en_US"_s << QString()
                               << u"Nothing was imported: the file is empty."_s;
        // The mark and the blanks do not count as content, so this is refused like a file of no
        // bytes.
        QTest::newRow("nothing but blanks and a byte-order mark")
            << QByteArray("\xEF\xBB\xBF \r\n\r\n") << u"en_US"_s << QString() << u"the file is empty"_s;
    }
    // An empty expected text marks a refusal. The note column then holds a part of the refusal to
    // look for; otherwise it is the exact read note.
    void decodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, note);
        const CsvReader::Decoded decoded = CsvReader::decode(bytes, QLocale(locale));
        QCOMPARE(decoded.isText(), !text.isEmpty());
        QCOMPARE(decoded.text, text);
        if (text.isEmpty())
            QVERIFY2(decoded.refusal.contains(note), qPrintable(decoded.refusal));
        else
            QCOMPARE(decoded.readNote(), note);
    }

    // A file's numbers are read in the one form that reads them all: a file of C numbers keeps
    // "1.125" one and an eighth under German, a German spreadsheet's file makes it 1125.
    void numbersInTheFilesForm_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QList<std::optional<double>>>("values");
        // True for columns such as coordinates, in which a point must never be taken for a
        // thousands mark.
        QTest::addColumn<bool>("ungrouped");
        using Values = QList<std::optional<double>>;
        // Polish writes a decimal comma, but 250.5 can be read only with a point, and that settles
        // the form.
        QTest::newRow("C numbers under Polish") << QChar(u',') << u"pl_PL"_s << QStringList {u"250.5"_s, u"1250"_s}
                                                << Values {250.5, 1250.0} << false;
        // A comma can be both separator and decimal mark, since such cells stand in quotes in the
        // file. Four digits after the comma also rule out a thousands group.
        QTest::newRow("Polish numbers in a file separated by commas")
            << QChar(u',') << u"pl_PL"_s << QStringList {u"250,5"_s, u"1250"_s, u"-56,2125"_s}
            << Values {250.5, 1250.0, -56.2125} << false;
        QTest::newRow("Polish thousands as typed, with a space")
            << QChar(u',') << u"pl_PL"_s << QStringList {u"1 250,5"_s, u"250,5"_s} << Values {1250.5, 250.5} << false;
        // Here 1.125 could be either form, but 250.5 has one digit after the point and so cannot
        // be a group of thousands. The file is taken to hold C numbers.
        QTest::newRow("C numbers under German: a point is a decimal point")
            << QChar(u',') << u"de_DE"_s << QStringList {u"1.125"_s, u"250.5"_s} << Values {1.125, 250.5} << false;
        // The same 1.125 now means 1125: the semicolons and the decimal comma in 250,5 both speak
        // for the German form.
        QTest::newRow("a German spreadsheet's numbers: a point groups thousands")
            << QChar(u';') << u"de_DE"_s << QStringList {u"1.125"_s, u"250,5"_s} << Values {1125.0, 250.5} << false;
        // The comma as separator would suggest C numbers, but 250,5 beside it outweighs that, and
        // 1.125 is read as 1125.
        QTest::newRow("a decimal comma beside it tells a comma-separated German file")
            << QChar(u',') << u"de_DE"_s << QStringList {u"1.125"_s, u"250,5"_s} << Values {1125.0, 250.5} << false;
        QTest::newRow("a Swiss spreadsheet's semicolons with decimal points")
            << QChar(u';') << u"de_CH"_s << QStringList {u"1.125"_s, u"1250"_s} << Values {1.125, 1250.0} << false;
        QTest::newRow("a French Swiss spreadsheet writes a point where Qt's locale has a comma")
            << QChar(u';') << u"fr_CH"_s << QStringList {u"250.5"_s, u"1.125"_s} << Values {250.5, 1.125} << false;
        // 100,5 shows a decimal comma, which leaves the point in 1.300 as a thousands mark, hence
        // 1300 even under English.
        QTest::newRow("semicolons under English: a decimal comma is still read")
            << QChar(u';') << u"en_US"_s << QStringList {u"100,5"_s, u"1.300"_s} << Values {100.5, 1300.0} << false;
        // No single form reads both: 1.5 cannot be a group of thousands, so each number is read in
        // the form that fits it.
        QTest::newRow("a file of both forms reads each as it can")
            << QChar(u';') << u"C"_s << QStringList {u"100,5"_s, u"1.5"_s} << Values {100.5, 1.5} << false;
        QTest::newRow("Swiss numbers are C numbers") << QChar(u',') << u"de_CH"_s
                                                     << QStringList {u"250.5"_s, u"1’250.5"_s} << Values {250.5, 1250.5} << false;
        // C's own number parser would take inf and 0x10, but in a cell they are no numbers. 100,5
        // is refused here, while the semicolon-separated file above allows it.
        QTest::newRow("no number: words, units, infinities, a decimal comma under English")
            << QChar(u',') << u"en_US"_s << QStringList {u"250,5h"_s, u"inf"_s, u"0x10"_s, u"26°N"_s, u"100,5"_s, u""_s}
            << Values {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt} << false;
        // Coordinates are never grouped: a German spreadsheet's "43.695" is a latitude.
        QTest::newRow("ungrouped: a point beside decimal commas is a decimal point")
            << QChar(u';') << u"de_DE"_s << QStringList {u"43,5808"_s, u"43.695"_s, u"1.300"_s}
            << Values {43.5808, 43.695, 1.3} << true;
    }
    void numbersInTheFilesForm()
    {
        QFETCH(QChar, separator);
        QFETCH(QString, locale);
        QFETCH(QStringList, numbers);
        QFETCH(QList<std::optional<double>>, values);
        QFETCH(bool, ungrouped);
        // The forms are weighed over all the file's numbers before the first one is read, so a
        // value may change its meaning with its neighbours.
        const CsvReader::NumberForms forms(separator, numbers, QLocale(locale),
            ungrouped ? CsvReader::NumberForms::Grouping::ungrouped : CsvReader::NumberForms::Grouping::allowed);
        // Gets one entry for each text, empty where there is no number, so the values are compared
        // place by place.
        QList<std::optional<double>> read;
        for (const QString &text : numbers)
            read << forms.read(text);
        QCOMPARE(read, values);
    }

    // ISO dates everywhere; the locale's medium, short and long forms as older exports and
    // spreadsheets write them; a two-digit year in this century.
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date"); // invalid: none
        QTest::newRow("ISO") << u"2027-01-28"_s << u"pl_PL"_s << QDate(2027, 1, 28);
        // The time is dropped and only the day written in the text is kept.
        QTest::newRow("ISO with a time") << u"2027-01-28T09:00:00Z"_s << u"en_US"_s << QDate(2027, 1, 28);
        QTest::newRow("Polish medium") << u"28 sty 2027"_s << u"pl_PL"_s << QDate(2027, 1, 28);
        QTest::newRow("Polish short") << u"28.01.2027"_s << u"pl_PL"_s << QDate(2027, 1, 28);
        QTest::newRow("German medium") << u"29. Dez. 2026"_s << u"de_DE"_s << QDate(2026, 12, 29);
        QTest::newRow("Swiss medium, June spelt out") << u"30. Juni 2027"_s << u"de_CH"_s << QDate(2027, 6, 30);
        // Qt by itself puts a two-digit year into the 1900s, so 27 has to be moved to 2027.
        QTest::newRow("Swiss short, as Calc writes a date cell") << u"28.01.27"_s << u"de_CH"_s << QDate(2027, 1, 28);
        QTest::newRow("English medium") << u"Jan 28, 2027"_s << u"en_US"_s << QDate(2027, 1, 28);
        // Month first under American English; with the day at 28 the other order would be no date.
        QTest::newRow("English short") << u"1/28/27"_s << u"en_US"_s << QDate(2027, 1, 28);
        // The month name is English and not Polish, so the C locale's form has to be tried after
        // the user's own.
        QTest::newRow("C medium under another locale") << u"28 Jan 2027"_s << u"pl_PL"_s << QDate(2027, 1, 28);
        // Well formed but no day of the calendar: it gives no date and does not roll over into
        // March.
        QTest::newRow("no such day") << u"2027-02-30"_s << u"en_US"_s << QDate();
        QTest::newRow("no date") << u"soon"_s << u"en_US"_s << QDate();
        QTest::newRow("empty") << u" "_s << u"en_US"_s << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        // No date becomes an invalid QDate, which equals the invalid one in the table.
        QCOMPARE(CsvReader::readDate(text, QLocale(locale)).value_or(QDate()), date);
    }

    // Spreadsheets take a cell that begins with a sign such as = for a formula, and a quote before
    // it keeps it text. That guard is removed, after the blanks around the cell, only where such a
    // sign follows it.
    void cellsAndColumnNames()
    {
        QCOMPARE(CsvReader::cellValue(u" \t'=SUM(A1) "_s), u"=SUM(A1)"_s);
        QCOMPARE(CsvReader::cellValue(u"'-5 W"_s), u"-5 W"_s);
        QCOMPARE(CsvReader::cellValue(u"'@paint"_s), u"@paint"_s);
        QCOMPARE(CsvReader::cellValue(u"'tis"_s), u"'tis"_s); // no guard: the quote is the value's
        // Nothing follows the quote, so it guards nothing and stays.
        QCOMPARE(CsvReader::cellValue(u"'"_s), u"'"_s);
        // Blanks, brackets and letter case do not count, so a heading typed a little differently
        // still finds its column.
        QCOMPARE(CsvReader::columnKey(u" Interval (Eng Hrs) "_s), u"intervalenghrs"_s);
        QCOMPARE(CsvReader::columnKey(u"triggerType"_s), u"triggertype"_s);
    }

    // The separator the header shows, told apart by the caller where the header has both.
    void splitsAtTheHeadersSeparator()
    {
        // Tells split() whether a reading of the header makes sense: some cell must be exactly
        // "title". An empty document is refused before its first row is touched.
        const auto titled = [](const CsvReader::Document &d) {
            return !d.rows.isEmpty() && d.rows.first().cells.contains(u"title"_s);
        };
        // Only the header is asked: the comma in the second row does not count.
        QCOMPARE(CsvReader::split(u"title;notes\nA;b,c"_s, titled).separator, u';');
        // The semicolon stands inside quotes and belongs to the cell, which leaves the comma as
        // the only separator in the header.
        QCOMPARE(CsvReader::split(u"\"a;b\",title\nA,b"_s, titled).separator, u',');
        // Split at the semicolon the header has a cell "title"; split at the comma the cell would
        // be "title;notes". Only the first reading satisfies the caller, so there is nothing to
        // report.
        const CsvReader::Document both = CsvReader::split(u"title;notes,more\nA;b,c"_s, titled);
        QCOMPARE(both.separator, u';');
        QVERIFY(both.problems.isEmpty());
        // Neither reading has a title cell. The comma is then used all the same, and the one
        // problem reported says that the separator is uncertain.
        const CsvReader::Document neither = CsvReader::split(u"name;notes,more\nA;b,c"_s, titled);
        QCOMPARE(neither.separator, u',');
        QCOMPARE(neither.problems.size(), 1);
        QVERIFY(neither.problems.first().contains(u"cannot be told"_s));
    }
};

// Locales and decoders work without a screen, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestCsvReader)
#include "tst_csv_reader.moc"
