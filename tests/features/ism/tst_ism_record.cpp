/*
 * Checks a single ISM record as a PDF and as a detail sheet. The PDF tests look at the file name
 * and count the pages in the rendered bytes; the detail test builds the sheet directly and then
 * opens it through ISMView by the record's id. Clock and date are always given, by the fixture or
 * an override, so the results do not depend on the day of the run.
 */
#include "app/ui/Label.h"
#include "features/ism/ISMRecordDetailView.h"
#include "features/ism/ISMRecordPDF.h"
#include "features/ism/ISMView.h"
#include "features/ism/support/ISMFixture.h"

#include <QRegularExpression>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Counts the page objects in the raw file. The character after "/Page" must not be "s", or the
// "/Pages" node that holds the tree would count too. Latin-1 turns every byte into one character,
// so binary streams cannot upset the search.
int pageCount(const QByteArray &pdf)
{
    int pages = 0;
    auto it = QRegularExpression(u"/Type\\s*/Page[^s]"_s).globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        it.next();
        ++pages;
    }
    return pages;
}
} // namespace

class TestIsmRecord : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void fileName()
    {
        ISMRecord record;
        // The slash would split the name into a folder and a file; it becomes a hyphen.
        record.checkTitle = u"Fire/Drill"_s;
        record.completedDate = QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC);
        // Fixes the time zone until the test ends: in a zone far enough from UTC, 10:00 could fall
        // on another date.
        Clock::Override clock(record.completedDate, QTimeZone::utc());
        QCOMPARE(ISMRecordPDF::fileName(record, u"Aurora"_s), u"Aurora — Fire-Drill — 2024-03-05.pdf"_s);
    }

    // A short record is one page; a long note continues on further pages instead of being cut.
    void pageContinues()
    {
        ISMFixture fx;
        ISMRecord record = fx.record(ISMFixture::check(u"Fire Drill"_s, 30), 1, false);
        record.correctiveAction = u"Retrain the crew"_s;
        const QByteArray one = ISMRecordPDF::render(record, u"Aurora"_s, fx.now);
        QVERIFY(one.startsWith("%PDF"));
        QCOMPARE(pageCount(one), 1);
        QStringList paragraphs;
        for (int i = 0; i < 120; ++i)
            paragraphs << u"Paragraph %1 of the drill debrief, with enough words to fill a line of the page."_s.arg(i);
        record.notes = paragraphs.join(u'\n');
        // A lower bound, not an exact count, as line and page breaks vary with the fonts
        // installed.
        QVERIFY(pageCount(ISMRecordPDF::render(record, u"Aurora"_s, fx.now)) >= 3);
    }

    // The detail: fields shown for what is stored, the corrective card only for a failed check,
    // and the vessel's name (or "Vessel"); a table click opens it.
    void detail()
    {
        ISMFixture fx;
        ISMRecord passed = fx.record(ISMFixture::check(u"Fire Drill"_s, 30), 1);
        // Filled in although the check passed: the card must depend on the result, not on this
        // text.
        passed.correctiveAction = u"Not shown"_s;
        passed.notes = u"<b>plain</b>"_s;
        ISMRecordDetailView view(*fx.store, passed);
        QCOMPARE(view.vesselName(), u"Aurora"_s);
        QVERIFY(!view.findChild<QWidget *>(u"correctiveCard"_s));
        // An empty location drops its row, while an empty "Completed by" keeps it and shows a
        // dash.
        QVERIFY(!view.findChild<ui::Label *>(u"field:Location"_s));
        QCOMPARE(view.findChild<ui::Label *>(u"field:Completed by"_s)->text(), u"—"_s);
        // With automatic format detection Qt would render typed markup as rich text.
        QCOMPARE(view.findChild<ui::Label *>(u"field:Completed by"_s)->textFormat(), Qt::PlainText);

        ISMRecord failed = passed;
        failed.passed = false;
        // A new id matches no vessel of the store, which leads to the general name.
        failed.vesselID = QUuid::createUuid();
        ISMRecordDetailView other(*fx.store, failed);
        QVERIFY(other.findChild<QWidget *>(u"correctiveCard"_s));
        QCOMPARE(other.vesselName(), u"Vessel"_s);

        // openRecord() is given only an id, so the record has to be in the store first.
        fx.store->setIsmRecords({passed});
        ISMView screen(*fx.store, fx.library);
        screen.setTab(ISMView::Tab::log);
        screen.openRecord(passed.id);
        // The cast gives null for no sheet as well as for one of another type.
        QVERIFY(qobject_cast<ISMRecordDetailView *>(screen.shownSheet()));
    }
};

QTEST_MAIN(TestIsmRecord)
#include "tst_ism_record.moc"
