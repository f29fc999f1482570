/*
 * Feeds a table of typed texts to Formatting::parseCostText and checks the optional double that
 * comes back. Qt Test fills the table from parse_data, then runs parse once per row. A row names
 * the text, whether it should read and the number expected, so a new case needs only a new row.
 */
#include "model/Formatting.h"

#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

// Typed costs: a comma only groups thousands, and nothing that is not a finite number reads.
class TestCostText : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<double>("value");
        QTest::newRow("grouped") << u"12,500"_s << true << 12500.0;
        QTest::newRow("grouped with fraction") << u"1,234.5"_s << true << 1234.5;
        QTest::newRow("two groups") << u"1,234,567"_s << true << 1234567.0;
        QTest::newRow("fraction") << u"12.5"_s << true << 12.5;
        QTest::newRow("negative") << u"-300"_s << true << -300.0;
        QTest::newRow("exponent") << u"1e3"_s << true << 1000.0;
        // Dropping commas without checking the groups would turn "12,5" into 125, ten times what
        // was typed.
        QTest::newRow("decimal comma") << u"12,5"_s << false << 0.0;
        QTest::newRow("european") << u"1.234,50"_s << false << 0.0;
        // The last group has its three digits here; the four digits before the comma make it fail.
        QTest::newRow("four before comma") << u"1234,500"_s << false << 0.0;
        QTest::newRow("comma after point") << u"1.234,567"_s << false << 0.0;
        QTest::newRow("empty") << QString() << false << 0.0;
        QTest::newRow("letters") << u"abc"_s << false << 0.0;
        QTest::newRow("dollar") << u"$300"_s << false << 0.0;
        QTest::newRow("leading space") << u" 300"_s << false << 0.0;
        QTest::newRow("trailing space") << u"300 "_s << false << 0.0;
        QTest::newRow("inner space") << u"12 500"_s << false << 0.0;
        QTest::newRow("inf") << u"inf"_s << false << 0.0;
        QTest::newRow("nan") << u"nan"_s << false << 0.0;
        // The largest double is about 1.8e308, so 1e999 has no finite value.
        QTest::newRow("overflow") << u"1e999"_s << false << 0.0;
        QTest::newRow("hex") << u"0x10"_s << false << 0.0;
        QTest::newRow("formula") << u"=1+1"_s << false << 0.0;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(double, value);
        const std::optional<double> cost = Formatting::parseCostText(text);
        QCOMPARE(cost.has_value(), reads);
        // A refused text gives an empty optional, which must not be dereferenced; its 0.0 is a
        // filler.
        if (reads)
            QCOMPARE(*cost, value);
    }
};

QTEST_GUILESS_MAIN(TestCostText)
#include "tst_cost_text.moc"
