/*
 * Drives LocaleFormat from tables: each function ending in `_data` lists rows, and Qt Test calls
 * the slot of the matching name once per row. The slots share no state, and each builds its
 * QLocale from the row's locale name, so the desktop's own language does not decide a result. The
 * reading tests expect an empty optional where a text is no single number. The round-trip tests
 * tie the two directions together: what the writers produce goes back through `readNumber` and
 * must give the same value. The remaining tests compare figures, money, counts, times and date
 * patterns with exact strings.
 */
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "model/TypedNumber.h"

#include <QDate>
#include <QTimeZone>
#include <QTest>

#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

// Numbers typed and shown as the user's locale writes them.
class TestLocaleFormat : public QObject {
    Q_OBJECT
private slots:
    // What a typed text reads as in each locale: the locale's own form first, with what people
    // type for its group separator, then the form with a point.
    void readNumber_data()
    {
        // QFETCH looks a column up by its name and type, so a change here must be made in the slot
        // as well. The value is an optional so that one column holds both numbers and refusals.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("value");
        // The row's name carries locale and text so that a failure names its case. `qPrintable`
        // goes through the local 8-bit encoding and may lose characters there; the slot gets the
        // untouched QString.
        const auto row = [](const char *locale, const QString &text, std::optional<double> value) {
            QTest::addRow("%s \"%s\"", locale, qPrintable(text)) << QString::fromLatin1(locale) << text << value;
        };
        const std::optional<double> none;
        row("de_DE", u"1.234,5"_s, 1234.5);
        row("de_DE", u"1234,5"_s, 1234.5);
        row("de_DE", u"1.234"_s, 1234.0); // a point groups thousands in German
        row("de_DE", u"1.234.567"_s, 1234567.0);
        row("de_DE", u"42.5"_s, 42.5); // no German grouping: read with a point
        // One digit after the point is no group of three, so the German form fails and the point
        // form gives 1234.5.
        row("de_DE", u"1234.5"_s, 1234.5);
        // Three digits do follow the point here, but four stand before it. That is no grouped
        // German number, so the result is 1234.567 and not 1234567.
        row("de_DE", u"1234.567"_s, 1234.567);
        row("de_DE", u"0.234"_s, 0.234); // a grouped number does not start with 0
        row("de_DE", u"-0,5"_s, -0.5);
        row("de_DE", u"1e3"_s, 1000.0);
        row("de_DE", u"1,5e3"_s, 1500.0);
        row("de_DE", u" 6,5 "_s, 6.5);
        row("de_DE", u"85.000,75"_s, 85000.75);
        // The comma comes before the point, which the German form cannot hold. In the point form
        // the comma groups: 1, then 234, then .50.
        row("de_DE", u"1,234.50"_s, 1234.5); // as an English keyboard writes it
        row("de_DE", u"1 234,5"_s, 1234.5); // a blank can be no decimal: it groups everywhere
        row("de_DE", u"1\u00a0234,5"_s, 1234.5);
        // The group after the point has two digits, and in the point form a comma cannot follow
        // the decimal. Both forms fail.
        row("de_DE", u"1.23,5"_s, none);
        row("de_DE", u"1.234 567"_s, none); // two kinds of separator
        row("de_DE", u"1'234"_s, none); // no German writes an apostrophe
        row("de_DE", u"12 h"_s, none);
        row("de_DE", u""_s, none);
        row("de_DE", u"   "_s, none);
        row("de_DE", u"-0"_s, 0.0);
        // Swiss: the point is the decimal, an apostrophe (either kind) or a blank groups.
        row("de_CH", u"1'250.5"_s, 1250.5);
        row("de_CH", u"1\u2019250.5"_s, 1250.5);
        row("de_CH", u"125'000.50"_s, 125000.5);
        row("de_CH", u"125\u2019000.50"_s, 125000.5);
        row("de_CH", u"1'234'567"_s, 1234567.0);
        // The straight and the curly apostrophe count as one separator, so they may be mixed
        // within a number. A point and a blank may not, as the German 1.234 567 shows.
        row("de_CH", u"1'234\u2019567"_s, 1234567.0);
        row("de_CH", u"1 250.5"_s, 1250.5);
        row("de_CH", u"1250.5"_s, 1250.5);
        row("de_CH", u"1.234"_s, 1.234);
        // The point further on settles that the comma groups. Without it the same digits are
        // refused, as in the next row.
        row("de_CH", u"1,234.5"_s, 1234.5);
        row("de_CH", u"1,234"_s, none); // 1234 or 1.234: see twoMeanings
        // The comma is not this locale's decimal, and a single digit after it is no group, so 12.5
        // is not guessed.
        row("de_CH", u"12,5"_s, none);
        // This row and the next three hold the rule for separators: exactly three digits after
        // each one, digits before the first, and never two in a row.
        row("de_CH", u"1'25.5"_s, none);
        row("de_CH", u"'125"_s, none);
        row("de_CH", u"125'"_s, none);
        row("de_CH", u"1''250"_s, none);
        row("fr_CH", u"1\u202f250,5"_s, 1250.5);
        row("fr_CH", u"1 250,5"_s, 1250.5);
        row("fr_CH", u"1'250,5"_s, 1250.5);
        row("fr_CH", u"1\u2019250,5"_s, 1250.5);
        // An apostrophe groups in the point form too, although this locale's own decimal is the
        // comma.
        row("fr_CH", u"1'250.5"_s, 1250.5);
        row("fr_CH", u"1250.5"_s, 1250.5);
        row("it_CH", u"1'250.5"_s, 1250.5);
        row("it_CH", u"2\u2019000"_s, 2000.0);
        // Polish groups with a no-break space; Qt's own reader takes none under five digits.
        row("pl_PL", u"1 234,5"_s, 1234.5);
        row("pl_PL", u"1\u00a0234,5"_s, 1234.5);
        row("pl_PL", u"1\u202f234,5"_s, 1234.5);
        row("pl_PL", u"12 345,75"_s, 12345.75);
        row("pl_PL", u"12\u00a0345,75"_s, 12345.75);
        // The first group may have four digits here. Five are too many: 12345 678 is refused
        // further down.
        row("pl_PL", u"1234\u00a0567,5"_s, 1234567.5); // as Qt writes it
        row("pl_PL", u"1 234 567,5"_s, 1234567.5);
        row("pl_PL", u"1234,5"_s, 1234.5);
        // The comma is the Polish decimal, so three digits after it leave no doubt: 1.234. The
        // same digits with a point are refused below.
        row("pl_PL", u"1,234"_s, 1.234);
        row("pl_PL", u"1.5"_s, 1.5);
        row("pl_PL", u"1.234"_s, none); // 1234 or 1.234
        row("pl_PL", u"1 23,5"_s, none);
        row("pl_PL", u"12345 678"_s, none);
        // The apostrophe is taken for the Swiss locales, not for every locale.
        row("pl_PL", u"1'234,5"_s, none);
        row("fr_FR", u"1\u202f234,5"_s, 1234.5);
        row("fr_FR", u"1 234,5"_s, 1234.5); // a plain space where French groups with a narrow one
        row("fr_FR", u"1\u00a0234,5"_s, 1234.5);
        row("fr_FR", u"1 234\u00a0567,5"_s, 1234567.5);
        row("fr_FR", u"1234.5"_s, 1234.5);
        row("fr_FR", u"1.234"_s, none);
        row("fr_FR", u"12 h"_s, none);
        row("nb_NO", u"1 234,5"_s, 1234.5);
        row("nb_NO", u"\u22121\u00a0234,5"_s, -1234.5); // the minus Norwegian writes
        row("nb_NO", u"-5"_s, -5.0);
        row("sv_SE", u"1\u00a0234,5"_s, 1234.5);
        row("sv_SE", u"1 234,5"_s, 1234.5);
        row("sv_SE", u"\u22120,5"_s, -0.5);
        row("cs_CZ", u"1 234,5"_s, 1234.5);
        row("cs_CZ", u"12 345"_s, 12345.0);
        row("ru_RU", u"1 234,5"_s, 1234.5);
        row("ru_RU", u"1\u00a0234 567,25"_s, 1234567.25); // blanks of two kinds are all blanks
        row("en_GB", u"1,234.5"_s, 1234.5);
        row("en_GB", u"1 234.5"_s, 1234.5);
        row("en_GB", u"1.234"_s, 1.234);
        // The comma groups in English, and one digit is no group. Reading it as 12.5 would take
        // the comma for a decimal English does not write.
        row("en_GB", u"12,5"_s, none);
        row("en_US", u"1,234.50"_s, 1234.5);
        row("en_US", u"1234.5"_s, 1234.5);
        row("en_US", u"1.234"_s, 1.234);
        row("en_US", u"12,5"_s, none);
        row("en_US", u"-0,5"_s, none);
        row("en_US", u"1e3"_s, 1000.0);
        row("en_US", u"1'234"_s, none);
        // Groups of two stand before the last three digits: 12, 34, 567 make 1234567. The next row
        // shows that groups of three are read as well.
        row("en_IN", u"12,34,567.5"_s, 1234567.5); // as Indian English groups
        row("en_IN", u"1,234,567"_s, 1234567.0);
        // U+0661 to U+0665 are the digits 1 to 5, U+066C the group separator and U+066B the
        // decimal separator.
        row("ar_EG", u"\u0661\u066c\u0662\u0663\u0664\u066b\u0665"_s, 1234.5); // its own digits
        row("C", u"1234.5"_s, 1234.5);
        row("C", u"1,234.5"_s, 1234.5);
        row("C", u"1 234.5"_s, 1234.5);
        // The digits before the point may be left out, but a point with no digits at all is
        // refused below.
        row("C", u".5"_s, 0.5);
        row("C", u"12,5"_s, none);
        row("C", u"$300"_s, none);
        // Infinity and not-a-number are refused even when spelled out, so a typed word cannot
        // enter later sums as a value.
        row("C", u"inf"_s, none);
        row("C", u"nan"_s, none);
        // This exceeds the largest double, about 1.8e308. An overflow gives no number rather than
        // infinity.
        row("C", u"1e999"_s, none);
        row("C", u"0x10"_s, none);
        row("C", u"=1+1"_s, none);
        row("C", u"."_s, none);
        row("C", u"-"_s, none);
        // An exponent sign needs digits after it; the 1 in front is not taken alone.
        row("C", u"1e"_s, none);
        row("C", u"+3"_s, 3.0);
    }

    void readNumber()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(std::optional<double>, value);
        // Optionals are compared with ==, so the number must match exactly, without the tolerance
        // QCOMPARE allows plain doubles. It also means that 0.0 and -0.0 pass as equal, so the
        // "-0" row does not check the sign.
        QCOMPARE(LocaleFormat::readNumber(text, QLocale(locale)), value);
    }

    // The locale's own form alone: what only the C form reads is no number.
    void readLocaleNumber_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("value");
        const auto row = [](const char *locale, const QString &text, std::optional<double> value) {
            QTest::addRow("%s \"%s\"", locale, qPrintable(text)) << QString::fromLatin1(locale) << text << value;
        };
        const std::optional<double> none;
        row("de_DE", u"1.000,5"_s, 1000.5);
        row("de_DE", u"1.300"_s, 1300.0);
        row("de_DE", u" 250,5 "_s, 250.5);
        row("de_DE", u"-0"_s, 0.0);
        // `readNumber` falls back to the point form for such a text; here the single digit after
        // the German group separator ends the matter. The next row differs in the same way: 1234.5
        // there, nothing here.
        row("de_DE", u"1.5"_s, none);
        row("de_DE", u"1,234.50"_s, none);
        row("de_DE", u"1,5 kg"_s, none);
        row("en_US", u"1.234"_s, 1.234);
        row("en_US", u"12,5"_s, none);
        row("de_CH", u"1'250.5"_s, 1250.5);
        row("de_CH", u"1,234.5"_s, none);
        // A plain blank still passes for the no-break space, so what people type for the group
        // separator belongs to the locale's own form.
        row("pl_PL", u"1 234,5"_s, 1234.5);
        row("pl_PL", u"1234.5"_s, none);
    }

    void readLocaleNumber()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(std::optional<double>, value);
        QCOMPARE(LocaleFormat::readLocaleNumber(text, QLocale(locale)), value);
    }

    // A separator the locale does not write, between a first group and three digits, may group
    // or be a decimal: the reader takes neither and says both.
    void twoMeanings_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("grouped"); // 0: the text means one number or none
        QTest::addColumn<double>("decimal");
        QTest::newRow("de_CH comma") << u"de_CH"_s << u"1,234"_s << 1234.0 << 1.234;
        // The sign goes with both meanings.
        QTest::newRow("de_CH negative") << u"de_CH"_s << u"-12,345"_s << -12345.0 << -12.345;
        // The zeros count as digits of a group, so 125,000 is as doubtful as 125,001 even though
        // its decimal reading is the whole number 125.
        QTest::newRow("it_CH comma") << u"it_CH"_s << u"125,000"_s << 125000.0 << 125.0;
        QTest::newRow("pl_PL point") << u"pl_PL"_s << u"1.234"_s << 1234.0 << 1.234;
        QTest::newRow("fr_FR point") << u"fr_FR"_s << u"123.456"_s << 123456.0 << 123.456;
        QTest::newRow("ru_RU point") << u"ru_RU"_s << u"12.500"_s << 12500.0 << 12.5;
        // Zero in both columns marks a text with no second meaning. It works as a marker because
        // no doubtful text in this table means zero.
        QTest::newRow("de_DE groups with a point") << u"de_DE"_s << u"1.234"_s << 0.0 << 0.0;
        QTest::newRow("en_US groups with a comma") << u"en_US"_s << u"1,234"_s << 0.0 << 0.0;
        QTest::newRow("de_CH point is its decimal") << u"de_CH"_s << u"1.234"_s << 0.0 << 0.0;
        // Two digits cannot be a group, so only 1.25 is left. The next two rows rule grouping out
        // by what stands before the point: four digits, or a lone 0.
        QTest::newRow("pl_PL two decimals") << u"pl_PL"_s << u"1.25"_s << 0.0 << 0.0;
        QTest::newRow("pl_PL four digits") << u"pl_PL"_s << u"1234.567"_s << 0.0 << 0.0;
        QTest::newRow("pl_PL leading zero") << u"pl_PL"_s << u"0.234"_s << 0.0 << 0.0;
        QTest::newRow("de_CH with a decimal") << u"de_CH"_s << u"1,234.5"_s << 0.0 << 0.0;
    }

    void twoMeanings()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, grouped);
        QFETCH(double, decimal);
        const LocaleFormat::TypedNumber read = LocaleFormat::readTypedNumber(text, QLocale(locale));
        if (grouped == 0) {
            // Only the absence of two meanings is checked here. Whether such a text gives a value
            // is left to the `readNumber` rows.
            QVERIFY(!read.meanings);
            return;
        }
        // A doubtful text must give no value, so that a caller who looks only at `value` does not
        // take one of the two meanings unawares.
        QVERIFY(!read.value);
        // The grouped meaning comes first in the pair, the decimal one second.
        QCOMPARE(read.meanings, std::optional(std::pair(grouped, decimal)));
    }

    // Whatever the application writes for a user, grouped or not, reads back as the number.
    void writtenNumbersReadBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        for (const char *locale : {"de_DE", "de_CH", "fr_CH", "it_CH", "pl_PL", "fr_FR", "nb_NO", "sv_SE", "cs_CZ",
                 "ru_RU", "en_GB", "en_US", "en_IN", "C"}) {
            // No value has more than two decimals, because the writers below are asked for two and
            // a third would be rounded away. The sizes give no, one or two separators, and
            // 1234567.25 also brings out Indian grouping. Fourteen locales by five values make 70
            // rows.
            for (const double value : {1234.5, 12345.75, 1234567.25, -1250.5, 0.07})
                QTest::addRow("%s %g", locale, value) << QString::fromLatin1(locale) << value;
        }
    }

    void writtenNumbersReadBack()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        const QLocale l(locale);
        for (const QString &text : {LocaleFormat::number(value, 2, l), LocaleFormat::hours(value, l),
                 LocaleFormat::compactNumber(value, 2, l), LocaleFormat::fieldText(value, l)})
            QCOMPARE(LocaleFormat::readNumber(text, l), std::optional(value));
    }

    // What a field shows for a stored number reads back as exactly that number.
    void fieldTextReadsBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("de interval") << u"de_DE"_s << 300.5 << u"300,5"_s;
        QTest::newRow("de meter") << u"de_DE"_s << 1250.46 << u"1250,46"_s;
        QTest::newRow("de small") << u"de_DE"_s << 0.07 << u"0,07"_s;
        QTest::newRow("de whole") << u"de_DE"_s << 1250.0 << u"1250"_s;
        // A field does not round to two decimals as the display texts do; otherwise opening and
        // saving a form would change the stored number.
        QTest::newRow("de long fraction") << u"de_DE"_s << 123.456789 << u"123,456789"_s;
        QTest::newRow("en grouping left out") << u"en_US"_s << 85000.75 << u"85000.75"_s;
        QTest::newRow("fr") << u"fr_FR"_s << 1234.5 << u"1234,5"_s;
        // The sign of a negative zero is dropped, so the field does not show "-0".
        QTest::newRow("negative zero") << u"de_DE"_s << -0.0 << u"0"_s;
    }

    void fieldTextReadsBack()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        const QLocale l(locale);
        QCOMPARE(LocaleFormat::fieldText(value, l), text);
        QCOMPARE(LocaleFormat::readNumber(text, l), std::optional<double>(value == 0 ? 0.0 : value));
    }

    void figures_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("compact");
        QTest::newRow("de") << u"de_DE"_s << 1234.5 << 1 << u"1.234,5"_s << u"1.234,5"_s;
        // `decimals` is a fixed count for `number`, which pads to 1.234,00, but an upper limit for
        // `compactNumber`, which drops the zeros.
        QTest::newRow("de whole") << u"de_DE"_s << 1234.0 << 2 << u"1.234,00"_s << u"1.234"_s;
        QTest::newRow("en") << u"en_US"_s << 1234.5 << 2 << u"1,234.50"_s << u"1,234.5"_s;
        // The value rounds to zero at two decimals, and the minus must go with it: no "-0.00".
        QTest::newRow("rounds to zero") << u"en_US"_s << -0.004 << 2 << u"0.00"_s << u"0"_s;
        QTest::newRow("C") << u"C"_s << 1234.5 << 1 << u"1,234.5"_s << u"1,234.5"_s;
    }

    void figures()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, number);
        QFETCH(QString, compact);
        QCOMPARE(LocaleFormat::number(value, decimals, QLocale(locale)), number);
        QCOMPARE(LocaleFormat::compactNumber(value, decimals, QLocale(locale)), compact);
    }

    // One style for money on every screen and page.
    void money_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("en dollars") << u"en_US"_s << 87.5 << u"USD"_s << 2 << u"$87.50"_s;
        // With no currency given, the amount is shown in dollars here.
        QTest::newRow("en no code") << u"en_US"_s << 87.5 << QString() << 2 << u"$87.50"_s;
        QTest::newRow("en grouped") << u"en_US"_s << 185400.5 << u"USD"_s << 2 << u"$185,400.50"_s;
        QTest::newRow("en euro") << u"en_US"_s << 87.5 << u"EUR"_s << 2 << u"€87.50"_s;
        QTest::newRow("en price") << u"en_US"_s << 1.859 << u"USD"_s << 3 << u"$1.859"_s;
        // A currency shown by its code is set off with a no-break space, so code and amount stay
        // on one line; a symbol in front stands directly against the figure.
        QTest::newRow("en code") << u"en_US"_s << 87.5 << u"NOK"_s << 2 << u"NOK\u00a087.50"_s;
        // A currency that is no code is written as it was typed.
        QTest::newRow("en name typed") << u"en_US"_s << 87.5 << u"Euro"_s << 2 << u"Euro\u00a087.50"_s;
        QTest::newRow("de dollars") << u"de_DE"_s << 87.5 << u"USD"_s << 2 << u"87,50\u00a0$"_s;
        QTest::newRow("de grouped") << u"de_DE"_s << 185400.5 << u"USD"_s << 2 << u"185.400,50\u00a0$"_s;
        QTest::newRow("de euro") << u"de_DE"_s << 2295.0 << u"EUR"_s << 2 << u"2.295,00\u00a0€"_s;
        QTest::newRow("de code") << u"de_DE"_s << 87.5 << u"NOK"_s << 2 << u"87,50\u00a0NOK"_s;
        QTest::newRow("de zero") << u"de_DE"_s << -0.001 << u"USD"_s << 2 << u"0,00\u00a0$"_s;
        // The minus stands before the symbol, not between symbol and figure.
        QTest::newRow("en loss") << u"en_US"_s << -5000.0 << u"USD"_s << 2 << u"-$5,000.00"_s;
        // Two different blanks: the narrow no-break space groups the digits, the ordinary no-break
        // space precedes the symbol. The comparison is exact, so they cannot be swapped.
        QTest::newRow("fr loss") << u"fr_FR"_s << -5000.0 << u"EUR"_s << 2 << u"-5\u202f000,00\u00a0€"_s;
        QTest::newRow("de loss") << u"de_DE"_s << -87.5 << u"USD"_s << 2 << u"-87,50\u00a0$"_s;
        // A desktop that names no language reads money as US English writes it.
        QTest::newRow("C dollars") << u"C"_s << 2982.07 << u"USD"_s << 2 << u"$2,982.07"_s;
        // The decimals asked for are always filled, so 6.85 at three becomes 6.850.
        QTest::newRow("C price") << u"C"_s << 6.85 << u"USD"_s << 3 << u"$6.850"_s;
        QTest::newRow("C loss") << u"C"_s << -5000.0 << u"EUR"_s << 2 << u"-€5,000.00"_s;
    }

    void money()
    {
        QFETCH(QString, locale);
        QFETCH(double, amount);
        QFETCH(QString, currency);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(LocaleFormat::money(amount, currency, decimals, QLocale(locale)), text);
    }

    // Counts grouped as the locale groups, with the noun's plural by count; hours with their
    // decimal where they have one.
    void countsAndHours_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("orders");
        QTest::addColumn<double>("hours");
        QTest::addColumn<QString>("hoursText");
        // The casts are needed: a row's value must have exactly the column's type, and a bare 1 is
        // an int. Only a count of one takes the singular; zero in the next row takes the plural.
        QTest::newRow("de one") << u"de_DE"_s << qint64(1) << u"1 entry"_s << u"1 order"_s << 250.5 << u"250,5"_s;
        QTest::newRow("de none") << u"de_DE"_s << qint64(0) << u"0 entries"_s << u"0 orders"_s << 0.0 << u"0"_s;
        QTest::newRow("de many") << u"de_DE"_s << qint64(36500) << u"36.500 entries"_s << u"36.500 orders"_s << 1234.5
                                 << u"1.234,5"_s;
        QTest::newRow("de whole hours") << u"de_DE"_s << qint64(1200) << u"1.200 entries"_s << u"1.200 orders"_s
                                        << 1250.0 << u"1.250"_s;
        QTest::newRow("fr many") << u"fr_FR"_s << qint64(1200) << u"1\u202f200 entries"_s << u"1\u202f200 orders"_s
                                 << 1234.5 << u"1\u202f234,5"_s;
        QTest::newRow("en many") << u"en_US"_s << qint64(1200) << u"1,200 entries"_s << u"1,200 orders"_s << 1234.46
                                 << u"1,234.46"_s;
        // Hours are rounded to two decimals at most, so 12.756 shows as 12.76, while 250.5 is not
        // padded.
        QTest::newRow("en beyond two decimals") << u"en_US"_s << qint64(2) << u"2 entries"_s << u"2 orders"_s
                                                << 12.756 << u"12.76"_s;
        QTest::newRow("C many") << u"C"_s << qint64(1200) << u"1,200 entries"_s << u"1,200 orders"_s << 250.5
                                << u"250.5"_s;
    }

    void countsAndHours()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, count);
        QFETCH(QString, entries);
        QFETCH(QString, orders);
        QFETCH(double, hours);
        QFETCH(QString, hoursText);
        const QLocale l(locale);
        QCOMPARE(LocaleFormat::counted(count, u"entry", u"entries", l), entries);
        // With an empty plural the noun gets an "s". Nouns such as "entry" need theirs passed in,
        // as above.
        QCOMPARE(LocaleFormat::counted(count, u"order", {}, l), orders);
        QCOMPARE(LocaleFormat::hours(hours, l), hoursText);
    }

    // Times of day to the minute; the C locale's short time, which carries seconds, reads "HH:mm".
    void timesOfDay_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("C") << u"C"_s << u"08:00"_s;
        QTest::newRow("de") << u"de_DE"_s << u"08:00"_s;
        QTest::newRow("en") << u"en_US"_s << u"8:00\u202fAM"_s;
    }

    void timesOfDay()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QString shown = LocaleFormat::timeText(QTime(8, 0), QLocale(locale));
        shown.replace(u' ', QChar(0x202F)); // Qt writes the blank before "AM" as either
        QCOMPARE(shown, text);
        const QDateTime moment(QDate(2026, 3, 1), QTime(8, 0), QTimeZone::utc());
        // Both sides come unchanged from the formatters here, so the blank before "AM" must be the
        // same in each. Moment and display zone are both UTC, which keeps the time at 8:00
        // wherever the test runs.
        QVERIFY(Formatting::mediumDateShortTime(moment, QLocale(locale), QTimeZone::utc())
                    .endsWith(LocaleFormat::timeText(QTime(8, 0), QLocale(locale))));
    }

    // Date fields show a four-digit year, so that what is typed stays in its century.
    void dateFieldsShowTheWholeYear_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::newRow("de") << u"de_DE"_s << u"22.12.2026"_s;
        QTest::newRow("en") << u"en_US"_s << u"12/22/2026"_s;
        QTest::newRow("fr") << u"fr_FR"_s << u"22/12/2026"_s;
    }

    void dateFieldsShowTheWholeYear()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        const QLocale l(locale);
        QVERIFY(LocaleFormat::dateFormat(l).contains(u"yyyy"_s));
        QVERIFY(LocaleFormat::dateTimeFormat(l).contains(u"yyyy"_s));
        // With a two-digit year Qt would by default read 26 as 1926. The day 22 cannot be a month,
        // so a pattern with day and month swapped fails instead of giving another date.
        QCOMPARE(l.toDate(typed, LocaleFormat::dateFormat(l)), QDate(2026, 12, 22));
        // A pattern that already has four year digits comes back unchanged, not widened again.
        QCOMPARE(LocaleFormat::withFourDigitYear(u"MMM d, yyyy"_s), u"MMM d, yyyy"_s);
    }
};

// This main sets up a QCoreApplication only, so the tests run without a display.
QTEST_GUILESS_MAIN(TestLocaleFormat)
#include "tst_locale_format.moc"
