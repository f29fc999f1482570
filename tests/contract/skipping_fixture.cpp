// A QtTest program that skips as CORVANTA_FIXTURE_SKIP says: "setup" (initTestCase skips, so every
// function does), "all" (each function skips) or "some" (one function checks, the others skip).
// contract/all_skipped_caught reads its output the way CTest does (CORVANTA_ALL_SKIPPED).
#include <QTest>

class SkippingFixture : public QObject {
    Q_OBJECT

    static bool skips(const char *mode) { return qEnvironmentVariable("CORVANTA_FIXTURE_SKIP") == QLatin1String(mode); }

private slots:
    void initTestCase()
    {
        if (skips("setup"))
            QSKIP("skipped in initTestCase");
    }
    void checks()
    {
        if (!skips("some"))
            QSKIP("skipped");
        QCOMPARE(1 + 1, 2);
    }
    void rows_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
    }
    void rows() { QSKIP("skipped"); }
};

QTEST_GUILESS_MAIN(SkippingFixture)
#include "skipping_fixture.moc"
