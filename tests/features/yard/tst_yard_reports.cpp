/*
 * Tests the yard's reports at three depths: the computed figures and table rows, the label texts
 * of the report sheets, and the PDF files they write. periodWith supplies periods with predictable
 * costs, and single fields are then changed per test. The PDF tests start a write, wait for the
 * sheet's pdfWritten signal and then look at the file itself. The page shape is checked through an
 * image rendered by the external pdftoppm program, and that one check is left out where no image
 * can be made.
 */
#include "store/support/StoreFixture.h"

#include "features/yard/WorkOrderDetailReport.h"
#include "features/yard/YardReports.h"
#include "model/Clock.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Order i is quoted 1000 × (i + 1). The orders 0, 3, 6 and so on also have an actual cost of
// 1250.5 × (i + 1), so the first is 1000 against 1250.5 and the second has a quote alone.
YardPeriod periodWith(int orders)
{
    YardPeriod p;
    p.name = u"Refit 2026"_s;
    p.yardName = u"Derecktor"_s;
    p.location = u"Fort Lauderdale"_s;
    for (int i = 0; i < orders; ++i) {
        WorkOrder o(p.vesselID, p.id);
        o.title = u"Order %1 with a title long enough to be cut by its column"_s.arg(i);
        // The trades repeat after ten orders, so order 0 and order 10 share one.
        o.trade = static_cast<WorkOrderTrade>(i % 10);
        o.quotedCost = 1000.0 * (i + 1);
        if (i % 3 == 0)
            o.actualCost = 1250.5 * (i + 1);
        o.notes = u"note"_s;
        p.workOrders.append(o);
    }
    return p;
}

// Gives a null image when pdftoppm is not installed or has produced no readable file. Callers must
// test for that before they look at the size.
QImage renderFirstPage(const QString &path)
{
    const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s);
    if (pdftoppm.isEmpty())
        return {};
    // The directory is deleted when the function returns. That is no loss, since QImage has read
    // the pixels into memory by then.
    QTemporaryDir dir;
    QProcess proc;
    // With -singlefile the output name gets no page number, so the result is exactly "page.png".
    // The low resolution of 40 is enough to compare width with height.
    proc.start(pdftoppm, {u"-png"_s, u"-r"_s, u"40"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-singlefile"_s, path,
                             dir.filePath(u"page"_s)});
    proc.waitForFinished(60000);
    return QImage(dir.filePath(u"page.png"_s));
}
} // namespace

// The yard reports: analytics figures, the work-order table and its PDF.
class TestYardReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void analyticsFigures()
    {
        YardPeriod p = periodWith(5);
        p.startDate = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
        // Whole elapsed days are counted: 13 days and 20 hours give 13, not 14. The moment passed
        // to of() is just four days after the start, so the figure comes from the end date.
        p.endDate = p.startDate->addSecs(13 * 86400 + 20 * 3600); // 13 days and 20 hours
        p.workOrders[0].status = WorkOrderStatus::approved;
        p.workOrders[1].priority = WorkOrderPriority::critical;
        // This date lies three days before the moment passed in and the order is still open, which
        // makes it the one past its completion date.
        p.workOrders[2].completionDate = QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);
        p.workOrders[3].priority = WorkOrderPriority::critical;
        p.workOrders[3].status = WorkOrderStatus::cancelled; // closed: needs no attention
        const YardAnalytics a = YardAnalytics::of(p, QDateTime(QDate(2026, 3, 5), QTime(8, 0), Qt::UTC));
        QCOMPARE(a.daysInYard, std::optional(13));
        QCOMPARE(a.approvedCount, 1);
        QCOMPARE(a.workCompletionPercent, 20.0);
        // Orders 1 and 3 are both critical, but 3 is cancelled and drops out. One approved order
        // of five gives the 20 percent above.
        QCOMPARE(a.criticalOpenOrders.size(), 1);
        QCOMPARE(a.pastCompletionOrders.size(), 1);
        // An empty punch list counts as 0 percent cleared, so the share must not be worked out by
        // dividing by zero.
        QCOMPARE(a.punchClearancePercent, 0.0);
    }

    void budgetVariance_data()
    {
        QTest::addColumn<QString>("secondCurrency");
        QTest::addColumn<double>("secondActual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("over") << u"USD"_s << 2500.0 << u"+$500.00"_s;
        QTest::newRow("even") << u"USD"_s << 2000.0 << u"—"_s;
        // The second order's actual cost comes to 1000 - 1000 = 0 here. A stored zero is a cost
        // like any other, so the variance is 1,000 against 2,000 quoted.
        QTest::newRow("under") << u"USD"_s << 1000.0 << u"-$1,000.00"_s;
        QTest::newRow("two currencies") << u"EUR"_s << 2500.0 << u"—"_s;
    }

    void budgetVariance()
    {
        QFETCH(QString, secondCurrency);
        QFETCH(double, secondActual);
        QFETCH(QString, expected);
        YardPeriod p = periodWith(2); // quoted 1000 + 2000, actual 1250.5 on the first
        // The first order is made even, 1000 against 1000, so the result depends on the second
        // order alone. With 2500 in the row its actual cost is 1500 against a quote of 1000, which
        // gives +$500.00.
        p.workOrders[0].actualCost = 1000;
        p.workOrders[1].quotedCost = 1000; // quoted 2,000 in all
        p.workOrders[1].actualCost = secondActual - 1000;
        p.workOrders[1].currency = secondCurrency;
        QCOMPARE(YardAnalytics::budgetVarianceText(p), expected);
    }

    void workOrderTableRows()
    {
        YardPeriod p = periodWith(2);
        p.workOrders[1].quotedCost.reset();
        const YardWorkOrdersTable table = YardWorkOrdersTable::of(p, QDate(2026, 3, 5));
        QCOMPARE(table.title, u"Refit 2026 — Work Orders"_s);
        QCOMPARE(table.subtitle, u"Derecktor · Fort Lauderdale  ·  Exported Mar 5, 2026"_s);
        double width = 0;
        for (const auto &column : table.columns)
            width += column.width;
        QVERIFY(width <= 792 - 2 * PDFTableExporter::margin); // inside the landscape margins
        QCOMPARE(table.rows.size(), 2);
        QCOMPARE(table.rows[0][1], u"Hull"_s);
        QCOMPARE(table.rows[0][5], u"$1,000.00"_s);
        QCOMPARE(table.rows[0][6], u"$1,250.50"_s);
        QCOMPARE(table.rows[1][5], u"—"_s);
        // The second order has no actual cost from periodWith, and its quote was removed above, so
        // both cost cells show a dash.
        QCOMPARE(table.rows[1][6], u"—"_s);
    }

    void fullReportPDFIsWritten()
    {
        StoreFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"report.pdf"_s);
        YardFullReportSheet sheet(periodWith(120));
        // The spy has to be connected before writePDF is called, or a signal sent at once would be
        // missed.
        QSignalSpy written(&sheet, &YardFullReportSheet::pdfWritten);
        sheet.writePDF(path);
        // Runs the event loop until the signal has come, for at most 20 seconds; the file must not
        // be opened before that.
        QTRY_COMPARE_WITH_TIMEOUT(written.size(), 1, 20000);
        QCOMPARE(written.first().at(1).toString(), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        // The last character class leaves out "/Type /Pages", the node that groups the pages, so
        // just the page objects themselves are counted.
        const auto pages = QString::fromLatin1(pdf).count(QRegularExpression(u"/Type\\s*/Page[^s]"_s));
        QVERIFY2(pages >= 4, qPrintable(QString::number(pages))); // 120 rows do not fit on one page
        const QImage first = renderFirstPage(path);
        if (!first.isNull())
            QVERIFY(first.width() > first.height()); // landscape
    }

    // The texts a report sheet shows, in layout order.
    static QStringList shownTexts(const QWidget &sheet)
    {
        // QtTest does not take this helper for a test, although it stands among the private slots,
        // because it has a parameter and returns a value. It finds labels at any depth and needs
        // no visible window.
        QStringList texts;
        for (const QLabel *label : sheet.findChildren<QLabel *>())
            if (!label->text().isEmpty())
                texts.append(label->text());
        return texts;
    }

    void punchReportShowsEachItemsDetails()
    {
        YardPeriod p;
        p.yardName = u"Derecktor"_s; // no name: the yard stands in
        PunchListItem open;
        open.title = u"Gelcoat scratch"_s;
        open.assignedTo = u"Sam Reyes"_s;
        open.priority = PunchListPriority::high;
        PunchListItem done;
        done.title = u"Hatch leaks"_s;
        done.isResolved = true;
        // Given in local time, at noon, so the date printed from it is March 10 in whatever zone
        // the test runs.
        done.resolvedDate = QDateTime(QDate(2026, 3, 10), QTime(12, 0));
        done.resolvedNotes = u"Resealed the gasket"_s;
        p.punchList = {open, done};
        // The sheet is a temporary that is gone after this statement; the texts are copies and
        // stay valid.
        const QStringList texts = shownTexts(PunchListReportSheet(p));
        // "Unassigned" comes from the resolved item, which names nobody, and "50%" from one
        // resolved item out of two.
        for (const QString &expected : {u"Derecktor"_s, u"OPEN ITEMS"_s, u"Sam Reyes"_s, u"BY TRADE"_s,
                 u"BY ASSIGNEE"_s, u"Unassigned"_s, u"RESOLVED ITEMS"_s, u"Resolved Mar 10, 2026"_s,
                 u"Resealed the gasket"_s, u"50%"_s})
            QVERIFY2(texts.contains(expected), qPrintable(expected));

        // An empty punch list leaves every section out.
        const QStringList empty = shownTexts(PunchListReportSheet(YardPeriod()));
        QVERIFY(empty.contains(u"—"_s));
        for (const QString &heading : {u"OPEN ITEMS"_s, u"BY TRADE"_s, u"BY ASSIGNEE"_s, u"RESOLVED ITEMS"_s})
            QVERIFY(!empty.contains(heading));
    }

    void fullReportShowsEachRowsDetails()
    {
        YardPeriod p = periodWith(1);
        p.workOrders[0].contractor = u"Bay Marine"_s;
        // The report shows the first line of the notes and marks the cut with an ellipsis, so
        // "then cure" must not appear in the expected text.
        p.workOrders[0].notes = u"Second coat Friday\nthen cure"_s;
        PunchListItem item;
        item.title = u"Hatch leaks"_s;
        item.assignedTo = u"Sam Reyes"_s;
        item.isResolved = true;
        item.resolvedDate = QDateTime(QDate(2026, 3, 10), QTime(12, 0));
        p.punchList = {item};
        YardLogEntry entry;
        entry.title = u"Surveyor on board"_s;
        entry.notes = u"Hull thickness readings taken"_s;
        entry.author = u"Captain"_s;
        entry.timestamp = QDateTime(QDate(2026, 3, 2), QTime(8, 0)); // local time
        p.logEntries = {entry};
        const QStringList texts = shownTexts(YardFullReportSheet(p));
        for (const QString &expected : {u"Bay Marine"_s, u"Quoted: $1,000.00"_s, u"Actual: $1,250.50"_s,
                 u"Second coat Friday…"_s, u"Sam Reyes"_s, u"Resolved Mar 10, 2026"_s,
                 u"Hull thickness readings taken"_s, u"Captain"_s, u"Mar 2, 2026, 8:00 AM"_s})
            QVERIFY2(texts.contains(expected), qPrintable(expected));
    }

    void workOrderDetailTable()
    {
        YardPeriod p = periodWith(1);
        // A copy, so clearing its title leaves the order inside the period as it was.
        WorkOrder order = p.workOrders.first();
        order.title.clear();
        WorkOrderDetailTable table = WorkOrderDetailTable::of(order, p, QString(), QDate(2026, 3, 5));
        QCOMPARE(table.title, u"Work Order Detail"_s);
        // The empty vessel name keeps its place in the subtitle, which is why two separators stand
        // with nothing but spaces between them.
        QCOMPARE(table.subtitle, u"Refit 2026  ·    ·  Exported Mar 5, 2026"_s);
        QCOMPARE(table.rows.size(), 15);
        QCOMPARE(table.rows[0], (QStringList {u"Title"_s, QString()}));
        QCOMPARE(table.rows[5], (QStringList {u"Quoted Cost"_s, u"$1,000.00"_s}));
        QCOMPARE(table.rows[14], (QStringList {u"Documents"_s, u"0 attached"_s}));
        // The 0.01 allows for rounding in the sum of the two floating-point widths.
        QVERIFY(table.columns[0].width + table.columns[1].width <= 612 - 2 * PDFTableExporter::margin + 0.01);

        // A long description continues on further rows, named on the first only.
        order.description = QString(u"Blast and fair the hull below the waterline, then two coats of primer. "_s).repeated(6);
        table = WorkOrderDetailTable::of(order, p, u"Aurora"_s, QDate(2026, 3, 5));
        QVERIFY(table.rows.size() > 16);
        QCOMPARE(table.rows[11][0], u"Description"_s);
        QCOMPARE(table.rows[12][0], QString());
        QString joined;
        // Starts at the named row 11 and goes on while the first cell is empty, which marks a
        // continuation. Joining the pieces with spaces must give the description back, so no word
        // may be lost or doubled where the text was cut.
        for (qsizetype i = 11; i < table.rows.size() && (i == 11 || table.rows[i][0].isEmpty()); ++i)
            joined += (joined.isEmpty() ? QString() : u" "_s) + table.rows[i][1];
        QCOMPARE(joined.simplified(), order.description.simplified());

        StoreFixture f;
        QTemporaryDir dir;
        WorkOrderDetailReportSheet sheet(*f.store, order, p, u"Aurora"_s);
        QSignalSpy written(&sheet, &WorkOrderDetailReportSheet::pdfWritten);
        sheet.writePDF(dir.filePath(u"order.pdf"_s));
        QTRY_COMPARE_WITH_TIMEOUT(written.size(), 1, 20000);
        QCOMPARE(written.first().at(1).toString(), QString());
        const QImage first = renderFirstPage(dir.filePath(u"order.pdf"_s));
        if (!first.isNull())
            QVERIFY(first.height() > first.width()); // portrait
    }
};

QTEST_MAIN(TestYardReports)
#include "tst_yard_reports.moc"
