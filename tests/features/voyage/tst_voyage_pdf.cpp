#include "app/export/ExportFile.h"
#include "app/export/PdfAppend.h"
#include "features/voyage/VoyagePlanPDF.h"
#include "features/voyage/VoyagePlannerView.h"
#include "features/voyage/support/VoyageFixture.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

VoyageLeg leg(double distance, double fuelAdded = 0, int waypoints = 0)
{
    VoyageLeg l;
    l.distanceNM = distance;
    l.fuelAdded = fuelAdded;
    l.speedKnots = 8;
    for (int i = 0; i < waypoints; ++i) {
        Waypoint w;
        w.name = u"WP %1"_s.arg(i);
        w.latitude = 25 + i * 0.01;
        w.longitude = -77 - i * 0.01;
        l.waypoints << w;
    }
    return l;
}

int pdfPages(const QByteArray &pdf)
{
    return PdfAppend(pdf).pageCount();
}

} // namespace

// The plan PDF: which legs get pages, how many pages long tables take, the cut texts and the
// coordinates in degrees and minutes.
class TestVoyagePdf : public QObject {
    Q_OBJECT
private slots:
    void pageCounts_data()
    {
        QTest::addColumn<QList<VoyageLeg>>("legs");
        QTest::addColumn<int>("pages");
        QTest::newRow("no legs") << QList<VoyageLeg> {} << 1;
        QTest::newRow("idle leg gets no page") << QList<VoyageLeg> {leg(0), leg(12)} << 2;
        QTest::newRow("fuel taken on is active") << QList<VoyageLeg> {leg(0, 50)} << 2;
        QTest::newRow("one waypoint is direct") << QList<VoyageLeg> {leg(10, 0, 1)} << 2;
        QTest::newRow("60 waypoints continue") << QList<VoyageLeg> {leg(0, 0, 60)} << 1 + 1 + 2;
        QList<VoyageLeg> thirty;
        for (int i = 0; i < 30; ++i)
            thirty << leg(10 + i);
        QTest::newRow("30 legs: overview continues") << thirty << 1 + 1 + 30;
    }
    void pageCounts()
    {
        QFETCH(QList<VoyageLeg>, legs);
        QFETCH(int, pages);
        VoyagePlan plan;
        plan.legs = legs;
        for (qsizetype i = 0; i < plan.legs.size(); ++i)
            plan.legs[i].legNumber = int(i) + 1;
        QCOMPARE(VoyagePlanPDF::pageCount(plan), pages);
        const QByteArray pdf = VoyagePlanPDF::render(plan, u"Aurora"_s, QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(pdfPages(pdf), pages);
    }

    void fitText()
    {
        const QFont font;
        // Measured in points, as the page is drawn: 72 dots per inch.
        QImage page(1, 1, QImage::Format_ARGB32);
        page.setDotsPerMeterX(2835);
        page.setDotsPerMeterY(2835);
        const QFontMetricsF metrics(font, &page);
        QCOMPARE(VoyagePlanPDF::fitText(u"Nassau"_s, font, 500), u"Nassau"_s);
        const QString cut = VoyagePlanPDF::fitText(u"Marsh Harbour, Great Abaco Island"_s, font, 60);
        QVERIFY(cut.endsWith(u"…"_s));
        QVERIFY(metrics.horizontalAdvance(cut) <= 60);
        QCOMPARE(VoyagePlanPDF::fitText(u"Nassau"_s, font, 1), u"…"_s);
        QCOMPARE(VoyagePlanPDF::fitText(u"Nassau"_s, font, 0), QString());
    }

    void degreesAndMinutes()
    {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(VoyagePlanPDF::formatDegreesMinutes(-12.5, true, english), u"12° 30.000′ S"_s);
        QCOMPARE(VoyagePlanPDF::formatDegreesMinutes(0, false, english), u"0° 0.000′ E"_s);
        // Rounded first, then carried: never 60.000 minutes.
        QCOMPARE(VoyagePlanPDF::formatDegreesMinutes(7.9999999, false, english), u"8° 0.000′ E"_s);
        // The minutes as the reader's locale writes numbers.
        QCOMPARE(VoyagePlanPDF::formatDegreesMinutes(-12.5, true, QLocale(QLocale::German, QLocale::Germany)),
            u"12° 30,000′ S"_s);
    }

    void plannerWritesThePdf()
    {
        VoyageFixture fx;
        VoyagePlannerView planner(*fx.store);
        planner.show();
        QTemporaryDir dir;
        ExportFile::setPresenter(
            [&](QWidget *, const QString &, const QString &, auto done) { done(dir.filePath(u"plan.pdf"_s)); });
        planner.exportPDF();
        ExportFile::setPresenter({});
        QFile file(dir.filePath(u"plan.pdf"_s));
        QTRY_VERIFY(file.exists() && file.size() > 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
    }
};

QTEST_MAIN(TestVoyagePdf)
#include "tst_voyage_pdf.moc"
