#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QTest>
#include <QTimeZone>

#include <limits>

class TestJsonCoding : public QObject {
    Q_OBJECT
private slots:
    void referenceSecondsRoundTrip_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::newRow("reference date") << 0.0;
        QTest::newRow("fraction kept") << 787000000.125;
        QTest::newRow("before 2001") << -86400.5;
    }
    void referenceSecondsRoundTrip()
    {
        QFETCH(double, seconds);
        const QDateTime date = JsonValues::fromReferenceSeconds(seconds);
        QCOMPARE(JsonValues::referenceSeconds(date), seconds);
    }
};

QTEST_GUILESS_MAIN(TestJsonCoding)
#include "tst_json_coding.moc"
