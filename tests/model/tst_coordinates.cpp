#include "model/Coordinates.h"

#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace Coordinates;

// The coordinate texts: the DMS form with its rounding, the pair shown on one line, and the
// reader of typed coordinates with what it refuses.
class TestCoordinates : public QObject {
    Q_OBJECT
private slots:
    void dms_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("latitude");
        QTest::addColumn<QString>("text");
        QTest::newRow("latitude") << 26.0089048 << true << u"26°00'32.06\"N"_s;
        QTest::newRow("western longitude") << -79.4314156 << false << u"079°25'53.10\"W"_s;
        QTest::newRow("zero latitude") << 0.0 << true << u"00°00'00.00\"N"_s;
        QTest::newRow("zero longitude") << 0.0 << false << u"000°00'00.00\"E"_s;
        QTest::newRow("negative zero") << -0.0 << true << u"00°00'00.00\"N"_s;
        QTest::newRow("south pole") << -90.0 << true << u"90°00'00.00\"S"_s;
        QTest::newRow("antimeridian") << -180.0 << false << u"180°00'00.00\"W"_s;
        QTest::newRow("tiny fraction") << 5.0000001 << true << u"05°00'00.00\"N"_s;
        QTest::newRow("seconds carry into minutes and degrees") << 26.99999999 << true << u"27°00'00.00\"N"_s;
        QTest::newRow("seconds carry into minutes") << 26.5 - 0.000001 << true << u"26°30'00.00\"N"_s;
    }
    void dms()
    {
        QFETCH(double, value);
        QFETCH(bool, latitude);
        QFETCH(QString, text);
        QCOMPARE(formatCoordinateDMS(value, latitude), text);
    }

    void pairs()
    {
        QCOMPARE(formatCoordinatePair(26.0089048, -79.4314156, u"dms"_s), u"26°00'32.06\"N  079°25'53.10\"W"_s);
        QCOMPARE(
            formatCoordinatePair(26.0089048, -79.4314156, u"decimal"_s), formatDecimalPair(26.0089048, -79.4314156, 4));
        QCOMPARE(formatCoordinatePair(43.5, 7.25, QString()), formatDecimalPair(43.5, 7.25, 4));
        // Decimal degrees as the locale writes numbers; a decimal comma sets the two apart with ";".
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(formatDecimalPair(26.0089048, -79.4314156, 4, english), u"26.0089, -79.4314"_s);
        QCOMPARE(formatDecimalPair(43.5, 7.25, 4, english), u"43.5000, 7.2500"_s);
        QCOMPARE(formatDecimalPair(26.0089048, -79.4314156, 4, QLocale(QLocale::German, QLocale::Germany)),
            u"26,0089; -79,4314"_s);
        QCOMPARE(formatDecimalPair(-0.00001, 1234.5, 2, english), u"0.00, 1234.50"_s);
        QCOMPARE(formatFromRaw(u"DMS"_s), std::nullopt);
        QCOMPARE(formatFromRaw(u"dms"_s), CoordinateFormat::dms);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal") << u"26.0089"_s << true << 26.0089;
        QTest::newRow("negative decimal") << u"-80.1234"_s << true << -80.1234;
        QTest::newRow("exponent, range left to the caller") << u"1e2"_s << true << 100.0;
        QTest::newRow("dms north") << u"26°00'32\"N"_s << true << 26 + 32 / 3600.0;
        QTest::newRow("dms west") << u"080°07'24\"W"_s << true << -(80 + 7 / 60.0 + 24 / 3600.0);
        QTest::newRow("blanks south") << u"26 00 32 S"_s << true << -(26 + 32 / 3600.0);
        QTest::newRow("decimal minutes") << u"26°30.5'N"_s << true << 26 + 30.5 / 60;
        QTest::newRow("letter first") << u"N 26 30"_s << true << 26.5;
        QTest::newRow("lower-case letter") << u"26 30 n"_s << true << 26.5;
        QTest::newRow("blanks around") << u" 26.5 "_s << true << 26.5;
        QTest::newRow("southern letter first") << u"s 26 30"_s << true << -26.5;
        QTest::newRow("comma separates minutes") << u"26,5"_s << true << 26 + 5 / 60.0;
        QTest::newRow("typographic primes") << u"26°00′32″N"_s << true << 26 + 32 / 3600.0;
        QTest::newRow("two letters") << u"26 30 N S"_s << false << 0.0;
        QTest::newRow("minus with south") << u"-26 30 S"_s << false << 0.0;
        QTest::newRow("minus with west") << u"-80 W"_s << false << 0.0;
        QTest::newRow("four numbers") << u"26 30 15 12"_s << false << 0.0;
        QTest::newRow("unreadable piece") << u"26 abc 30"_s << false << 0.0;
        QTest::newRow("letter stuck to number") << u"26.5N"_s << false << 0.0;
        QTest::newRow("letters") << u"abc"_s << false << 0.0;
        QTest::newRow("empty") << QString() << false << 0.0;
        QTest::newRow("blanks") << u"   "_s << false << 0.0;
        QTest::newRow("infinity") << u"inf"_s << false << 0.0;
        QTest::newRow("hex") << u"0x10"_s << false << 0.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(double, value);
        const std::optional<double> parsed = parseCoordinate(text);
        QCOMPARE(parsed.has_value(), reads);
        if (reads)
            QVERIFY2(std::abs(*parsed - value) < 1e-9, qPrintable(QString::number(*parsed, 'g', 12)));
    }
};

QTEST_GUILESS_MAIN(TestCoordinates)
#include "tst_coordinates.moc"
