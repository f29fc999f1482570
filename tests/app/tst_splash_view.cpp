/*
 * Checks the splash screen from its parts to the whole: the star field, the painted ship, the
 * footer lines and the run of the animation up to the handover to the content. The stars and the
 * ship are tested without a window, as plain data and as pixels of an image. The last test shows
 * the view and waits for its finished signal.
 */
#include "app/widgets/SplashView.h"
#include "app/widgets/StarField.h"
#include "app/widgets/SplashShip.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestSplashView : public QObject {
    Q_OBJECT
private slots:
    void starSamples_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("r");
        QTest::newRow("0") << 0 << 0.415955 << 0.034045 << 1.2;
        QTest::newRow("1") << 1 << 0.783282 << 0.016594 << 0.8;
        QTest::newRow("2") << 2 << 0.150609 << 0.649143 << 0.8;
        QTest::newRow("7") << 7 << 0.987246 << 0.561889 << 1.6;
        QTest::newRow("79") << 79 << 0.434819 << 0.605428 << 0.8;
    }
    void starSamples()
    {
        QFETCH(int, index);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, r);
        // Copied, since the list it comes from is a temporary.
        const Star s = makeStarField().at(index);
        // The rows give six decimals, so half a unit of the last one is allowed.
        QVERIFY2(std::abs(s.x - x) < 5e-7, qPrintable(QString::number(s.x, 'f', 7)));
        QVERIFY2(std::abs(s.y - y) < 5e-7, qPrintable(QString::number(s.y, 'f', 7)));
        QCOMPARE(s.r, r);
    }

    void starFieldShape()
    {
        const auto stars = makeStarField();
        QCOMPARE(stars.size(), 80);
        int r12 = 0, r16 = 0, r08 = 0;
        for (const Star &s : stars) {
            r12 += s.r == 1.2;
            r16 += s.r == 1.6;
            r08 += s.r == 0.8;
            QVERIFY(s.y >= 0 && s.y < 0.65);
            QVERIFY(s.x >= 0 && s.x < 1);
        }
        // 27, 8 and 45 make 80, so no star has a radius other than these three.
        QCOMPARE(r12, 27);
        QCOMPARE(r16, 8);
        QCOMPARE(r08, 45);
        // A second call must give the same stars, so the field can't depend on a random seed or
        // the time.
        const auto again = makeStarField();
        for (qsizetype i = 0; i < stars.size(); ++i)
            QVERIFY(stars[i].x == again[i].x && stars[i].y == again[i].y && stars[i].r == again[i].r);
    }

    void shipScalesWithItsCanvas()
    {
        // The hull is 60 % white over the sea: at twice the canvas it sits at twice the place.
        for (const QSize size : {QSize(320, 260), QSize(640, 520)}) {
            QImage img(size, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels; without this the alpha read below would mean
            // nothing.
            img.fill(Qt::transparent);
            QPainter p(&img);
            paintSplashShip(p, size);
            p.end();
            // The point scales with the canvas: (160, 176) at 320 by 260 and (320, 353) at 640 by
            // 520. White at 60 % has an alpha of about 153, well over the 100 asked for.
            const QColor hull = img.pixelColor(int(size.width() * 0.5), int(size.height() * 0.68));
            QVERIFY2(hull.alpha() > 100, qPrintable(hull.name(QColor::HexArgb)));
            const QColor sky = img.pixelColor(int(size.width() * 0.95), int(size.height() * 0.3));
            QCOMPARE(sky.alpha(), 0); // transparent where nothing is drawn
        }
    }

    void footerTexts()
    {
        // The version belongs to the whole application, so what is set here stays set for the
        // tests after this one.
        QCoreApplication::setApplicationVersion(QString());
        QCOMPARE(SplashView::versionLine(), u"Version 1.0"_s);
        QCoreApplication::setApplicationVersion(u"2.3.1"_s);
        QCOMPARE(SplashView::versionLine(), u"Version 2.3.1"_s);
        QVERIFY(SplashView::copyrightLine().contains(QString::number(QDate::currentDate().year())));
    }

    void handsOverOnce()
    {
        // Counts the calls of the function that makes the content; it must outlive the view, which
        // holds a reference to it through the lambda.
        int built = 0;
        SplashView splash([&built] {
            ++built;
            return new QLabel(u"content"_s);
        });
        QSignalSpy finished(&splash, &SplashView::finished);
        // The starting state, read before show().
        QCOMPARE(splash.opacity(), 0.0);
        QCOMPARE(splash.scale(), 0.88);
        QCOMPARE(splash.shipOffset(), 20.0);
        splash.resize(900, 600);
        splash.show();
        // Returns as soon as the signal comes; 6 seconds is the limit, not the length of the
        // animation.
        QVERIFY(finished.wait(6000));
        QVERIFY(splash.isFinished());
        QCOMPARE(built, 1);
        // Zero at the start and again at the end: the view fades in and then out.
        QCOMPARE(splash.opacity(), 0.0);
        QCOMPARE(splash.scale(), 1.0); // the ship keeps its full size through the fade
    }
};

QTEST_MAIN(TestSplashView)
#include "tst_splash_view.moc"
