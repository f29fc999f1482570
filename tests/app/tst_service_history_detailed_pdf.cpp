/*
 * Checks the detailed service history report in two ways: by what it draws, and by the bytes of
 * the PDF it writes. For the first, a recording canvas stands in for the PDF page: the exporter's
 * draw() runs against it, and the tests then read back the lists of texts, card frames and photo
 * boxes, each with the page it fell on. Fixed text metrics and a fixed photo size make the
 * expected positions computable by hand. Heights are counted up from the foot of the page, so
 * going down a page means smaller values. The last tests go through exportPDF() and look into the
 * file in a temporary folder.
 */
#include "app/export/ServiceHistoryDetailedPDFExporter.h"

#include "model/Clock.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

using Exporter = ServiceHistoryDetailedPDFExporter;

// Records what the report draws, with simple metrics: every line is 12 points high and a text
// wraps every 40 characters (and at each line break).
class Recorder : public Exporter::Canvas {
public:
    struct Text {
        int page;
        QString text;
        double x;
        // The value falls as the report goes down the page, so a text keeps within the page while
        // this stays at or above bottomLimit.
        double top;
    };
    struct Box {
        int page;
        // QRectF names its sides for heights that grow downwards. Here they grow upwards, so top()
        // is the edge nearest the foot of the page and bottom() the one nearest its head.
        QRectF rect;
    };
    QList<Text> texts;
    QList<Box> cards; // rounded fills: the card frames
    QList<Box> images;
    // The first page is not announced by newPage(), so counting starts at 1 and the value after
    // draw() is the number of pages.
    int page = 1;

    // Five points a character in any font, so that the layout doesn't depend on the fonts
    // installed.
    double width(const QString &text, Exporter::Font) override { return 5.0 * double(text.size()); }

    // Only the sign of the width matters: zero or less means no wrapping. A paragraph of 95
    // characters gives lines of 40, 40 and 15. An empty paragraph needs the early branch, since
    // the loop below would give it no line at all and blank lines in the notes would vanish.
    QList<std::pair<QString, double>> lines(const QString &text, Exporter::Font, double width) override
    {
        QList<std::pair<QString, double>> out;
        for (const QString &paragraph : text.split(u'\n')) {
            if (width <= 0 || paragraph.isEmpty()) {
                out.append({paragraph, 12});
                continue;
            }
            for (qsizetype at = 0; at < paragraph.size(); at += 40)
                out.append({paragraph.mid(at, 40), 12});
        }
        return out;
    }
    void text(const QString &text, Exporter::Font, const QColor &, double x, double top, double, Qt::Alignment) override
    {
        texts.append({page, text, x, top});
    }
    void fill(const QRectF &rect, const QColor &, double radius) override
    {
        // Square fills are dropped, so that the tests on cards don't meet other coloured areas.
        if (radius > 0)
            cards.append({page, rect});
    }
    void outline(const QRectF &, const QColor &, double, double) override { }
    void rule(double, double, double, const QColor &, double) override { }
    void image(const QByteArray &, const QRectF &, const QRectF &box) override { images.append({page, box}); }
    // The bytes are not decoded, so the word "photo" that entry() uses passes for a picture of 400
    // by 300.
    QSizeF imageSize(const QByteArray &bytes) override { return bytes == "bad" ? QSizeF() : QSizeF(400, 300); }
    void newPage() override { ++page; }

    // Matches the whole text, not a part of it, and gives the first hit or null. The pointer leads
    // into the list, so take it after draw() is done: a further text may move the elements.
    const Text *find(const QString &text) const
    {
        for (const Text &t : texts) {
            if (t.text == text)
                return &t;
        }
        return nullptr;
    }
};

// The cost stays unset; a test that needs one sets it on the result.
Exporter::Entry entry(const QString &title, const QString &notes = {}, int photos = 0)
{
    Exporter::Entry e;
    e.date = QDateTime(QDate(2025, 3, 4), QTime(15, 5), Qt::UTC);
    e.taskTitle = title;
    e.category = u"Engine"_s;
    e.engineHours = 1234.56;
    e.notes = notes;
    for (int i = 0; i < photos; ++i)
        e.photos << QByteArray("photo");
    return e;
}

} // namespace

class TestServiceHistoryDetailedPDF : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the other slots. The expected "1,234.56" depends on the locale's
    // separators, so the machine's own locale must not decide them.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void countsAndEmptyReport()
    {
        const Clock::Override clock(QDateTime(QDate(2025, 3, 4), QTime(15, 5), Qt::UTC), QTimeZone("UTC"));
        const QDateTime now = Clock::now();
        // Only the end of the line is compared, for the plural at 0 and 2 and the singular at 1.
        QVERIFY(Exporter::exportLine(now, 0).endsWith(u"  ·  0 service records"_s));
        QVERIFY(Exporter::exportLine(now, 1).endsWith(u"  ·  1 service record"_s));
        QVERIFY(Exporter::exportLine(now, 2).endsWith(u"  ·  2 service records"_s));
        Recorder recorder;
        QCOMPARE(Exporter::draw(recorder, u"Aurora"_s, now, {}), 1);
        QVERIFY(recorder.find(u"No service records to display."_s));
    }

    void costsAndPhotoRows()
    {
        Recorder recorder;
        Exporter::Entry e = entry(u"Oil"_s, {}, 3);
        e.cost = 12.4;
        Exporter::draw(recorder, u"Aurora"_s, QDateTime::currentDateTimeUtc(), {e});
        // The summary row and the card show the one amount alike.
        QCOMPARE(std::count_if(recorder.texts.cbegin(), recorder.texts.cend(),
                     [](const Recorder::Text &t) { return t.text == u"$12.40"_s; }),
            2);
        QVERIFY(recorder.find(u"1,234.56 hrs"_s)); // the reading with its decimals
        QVERIFY(recorder.find(u"(no technician notes recorded)"_s));
        QCOMPARE(recorder.images.size(), 3);
        // Photos go two to a row: the second starts 250 points to the right of the first, and the
        // third is back at the left edge.
        QCOMPARE(recorder.images[0].rect.left(), 60.0);
        QCOMPARE(recorder.images[1].rect.left(), 310.0);
        QCOMPARE(recorder.images[2].rect.left(), 60.0);
        // The first row minus the second is positive because heights grow upwards. The step of 138
        // is the distance from one row to the next.
        QCOMPARE(recorder.images[0].rect.bottom() - recorder.images[2].rect.bottom(), 138.0);
    }

    // Rows continue on further pages under the running header; the headings are not repeated.
    void summaryOverPages()
    {
        Recorder recorder;
        QList<Exporter::Entry> entries;
        for (int i = 0; i < 60; ++i)
            entries << entry(u"Task %1"_s.arg(i));
        const int pages = Exporter::draw(recorder, u"Aurora"_s, QDateTime::currentDateTimeUtc(), entries);
        QVERIFY(pages >= 3);
        const Recorder::Text *page2 = recorder.find(u"Page 2"_s);
        QVERIFY(page2);
        QCOMPARE(page2->page, 2);
        QVERIFY(!recorder.find(u"Page 1"_s));
        int headings = 0;
        for (const auto &t : recorder.texts)
            headings += t.text == u"Eng Hrs"_s ? 1 : 0;
        QCOMPARE(headings, 1);
        // Nothing is drawn below the bottom limit.
        for (const auto &t : recorder.texts)
            QVERIFY2(t.top - 12 >= Exporter::bottomLimit - 12, qPrintable(t.text));
    }

    // A card taller than a page is split between its notes lines and its photo rows.
    void oversizedCardSplits()
    {
        // 80 lines of 12 points make 960 points of notes, and six photos, two to a row, add three
        // rows of 138.
        Recorder recorder;
        QStringList notes;
        for (int i = 0; i < 80; ++i)
            notes << u"Line %1"_s.arg(i);
        Exporter::draw(
            recorder, u"Aurora"_s, QDateTime::currentDateTimeUtc(), {entry(u"Long"_s, notes.join(u'\n'), 6)});
        QVERIFY(recorder.page >= 3);
        QVERIFY(recorder.cards.size() >= 2);
        // A frame may reach 12 points below the limit that the photos inside it keep to.
        for (const auto &card : recorder.cards)
            QVERIFY(card.rect.top() >= Exporter::bottomLimit - 12);
        for (const auto &image : recorder.images)
            QVERIFY(image.rect.top() >= Exporter::bottomLimit);
        // Finding the last line shows that the splitting carried on to the end of the notes.
        QVERIFY(recorder.find(u"Line 79"_s));
    }

    void cropRects_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QRectF>("crop");
        // The crop has the proportions 242 to 130 and is centred. An image of 1000 by 100 keeps
        // its height and a width of about 186.2, starting at about 406.9.
        QTest::newRow("wide") << QSizeF(1000, 100) << QRectF((1000 - 100 * 242.0 / 130) / 2, 0, 100 * 242.0 / 130, 100);
        QTest::newRow("tall") << QSizeF(100, 1000)
                              << QRectF(0, (1000 - 100 / (242.0 / 130)) / 2, 100, 100 / (242.0 / 130));
        // No height gives a crop of no width, centred at 5, rather than a division by zero.
        QTest::newRow("zero height") << QSizeF(10, 0) << QRectF(-0.0 + (10 - 0) / 2.0, 0, 0, 0);
    }

    void cropRects()
    {
        QFETCH(QSizeF, image);
        QFETCH(QRectF, crop);
        const QRectF got = Exporter::cropRect(image);
        QCOMPARE(got.width(), crop.width());
        QCOMPARE(got.height(), crop.height());
        QCOMPARE(got.left(), crop.left());
        QCOMPARE(got.top(), crop.top());
    }

    void writesPdfWithUnreadablePhoto()
    {
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "PNG");
        Exporter::Entry e = entry(u"=1+1 <b>x</b> / ../"_s, u"Note"_s);
        e.photos = {png, QByteArray("not an image")};
        QTemporaryDir dir;
        const QString path = dir.filePath(u"report.pdf"_s);
        // The result is false when the file was written, hence the negation; the call at the end,
        // into a folder that doesn't exist, must give a true one. The photo that can't be decoded
        // doesn't make the export fail.
        QVERIFY(!Exporter::exportPDF(u"Aurora"_s, QDateTime::currentDateTimeUtc(), {e}, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
        QVERIFY(
            Exporter::exportPDF(u"Aurora"_s, QDateTime::currentDateTimeUtc(), {e}, dir.filePath(u"no/such/dir.pdf"_s)));
    }

    // A photo carried on many records (each loaded from its own file) is kept in the PDF once;
    // another photo is kept beside it.
    void repeatedPhotoIsStoredOnce()
    {
        const auto jpeg = [](QColor colour) {
            QImage photo(400, 300, QImage::Format_RGB32);
            photo.fill(colour);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            photo.save(&buffer, "JPEG");
            return bytes;
        };
        const QByteArray shared = jpeg(Qt::darkCyan);
        QList<Exporter::Entry> entries;
        for (int i = 0; i < 6; ++i) {
            Exporter::Entry e = entry(u"Impeller %1"_s.arg(i));
            // This constructor copies the bytes, so the six photos share no memory and can be
            // recognised as one only by their content.
            e.photos = {QByteArray(shared.constData(), shared.size())}; // bytes of their own
            entries.append(e);
        }
        entries[5].photos.append(jpeg(Qt::darkRed));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"report.pdf"_s);
        QVERIFY(!Exporter::exportPDF(u"Aurora"_s, QDateTime::currentDateTimeUtc(), entries, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Seven photos are placed, six alike and one red, yet two image objects are stored.
        QCOMPARE(file.readAll().count("/Subtype /Image"), 2);
    }
};

// The test class is declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestServiceHistoryDetailedPDF)
#include "tst_service_history_detailed_pdf.moc"
