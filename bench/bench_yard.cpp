// The yard at fleet size: the per-vessel cache of 20 periods holding 2,000 work orders, 1,000
// punch-list items and 2,000 log entries, encoded and decoded; the full report's work-order PDF of
// 1,000 orders. Reports the medians of a few runs; it never fails on time.
#include "BenchHeadless.h"
#include "BenchTiming.h"
#include "app/export/PDFTableExporter.h"
#include "features/yard/YardReports.h"
#include "model/YardPeriod.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// The target is text and is only printed, never compared, because encode and decode share one
// limit that neither figure can be held to alone.
void report(const char *what, double ms, const char *target)
{
    std::printf("%-58s %9.2f ms   (target %s)\n", what, ms, target);
}

// A fixed UTC time keeps the dates in the data independent of the day and the time zone of the
// machine.
const QDateTime start(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);

// The orders, items and entries are totals for the whole list, shared out by integer division:
// 2,000 orders over 20 periods make 100 each, and a remainder is dropped. A count of 0 returns an
// empty list before any division happens.
QList<YardPeriod> periods(int count, int orders, int items, int entries)
{
    const QUuid vessel = QUuid::createUuid();
    QList<YardPeriod> list;
    for (int n = 0; n < count; ++n) {
        YardPeriod p;
        p.vesselID = vessel;
        p.name = u"Refit %1"_s.arg(n);
        p.yardName = u"Derecktor Shipyards"_s;
        p.startDate = start.addDays(n * 30);
        p.estimatedCost = 100000 + n;
        for (int i = 0; i < orders / count; ++i) {
            WorkOrder o(vessel, p.id);
            o.title = u"Work order %1 of period %2"_s.arg(i).arg(n);
            // The remainder is cast straight to the enum, so 0 to 9 must remain valid trades.
            o.trade = static_cast<WorkOrderTrade>(i % 10);
            o.contractor = u"Contractor %1"_s.arg(i % 7);
            o.description = u"Blast, fair and coat the area below the waterline."_s;
            o.quotedCost = 1000.0 + i;
            o.actualCost = 1100.5 + i;
            o.startDate = start;
            o.photoPaths = {u"A.jpg"_s, u"B.jpg"_s};
            p.workOrders.append(o);
        }
        for (int i = 0; i < items / count; ++i) {
            PunchListItem item;
            item.vesselID = vessel;
            item.yardPeriodID = p.id;
            item.title = u"Punch item %1"_s.arg(i);
            item.assignedTo = u"Crew %1"_s.arg(i % 5);
            p.punchList.append(item);
        }
        for (int i = 0; i < entries / count; ++i) {
            YardLogEntry entry;
            entry.vesselID = vessel;
            entry.yardPeriodID = p.id;
            // Entries are an hour apart: the 100 of one period end 99 hours after the start. They
            // count from the shared start, not from the period's own date.
            entry.timestamp = start.addSecs(i * 3600);
            entry.title = u"Log entry %1"_s.arg(i);
            entry.notes = u"Weather fair, work on schedule."_s;
            p.logEntries.append(entry);
        }
        list.append(p);
    }
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    // Must precede the QApplication, which chooses its platform when constructed.
    useOffscreenUnlessAsked();
    QApplication app(argc, argv);

    const QList<YardPeriod> fleet = periods(20, 2000, 1000, 2000);
    QByteArray json;
    // BENCH_YARD_RUNS changes the number of encode runs only. Unset, not a number, zero or
    // negative, it gives 5. The last run leaves its bytes in json, which the decode below reads,
    // so encode has to come first.
    const double encode = medianMilliseconds(qEnvironmentVariableIntValue("BENCH_YARD_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_YARD_RUNS") : 5, [&] { json = *YardPeriod::encodeCache(fleet); });
    const double decode = medianMilliseconds(5, [&] { (void)YardPeriod::decodeCache(json); });
    report("yard cache encode (20 periods, 2,000 WO, 1,000 PL, 2,000 log)", encode, "< 50 ms with decode");
    report("yard cache decode (same)", decode, "< 50 ms with encode");
    // This is the sum of two medians, not the median of runs that do both.
    report("yard cache encode + decode", encode + decode, "< 50 ms");

    // Being set is enough: a value of 0 skips the PDF as well.
    if (qEnvironmentVariableIsSet("BENCH_YARD_CACHE_ONLY"))
        return 0;
    // With a count of 1, all 1,000 orders land in the one period, and first() has an element to
    // return.
    YardPeriod big = periods(1, 1000, 0, 0).first();
    QTemporaryDir dir;
    // Building the table is timed together with writing it. Each run writes to the same path in
    // the temporary folder, which is removed when main returns.
    const double pdf = medianMilliseconds(3, [&] {
        const YardWorkOrdersTable table = YardWorkOrdersTable::of(big, QDate(2026, 3, 1));
        if (!PDFTableExporter::exportTable(table.title, table.subtitle, table.columns, table.rows,
                dir.filePath(u"yard.pdf"_s), true))
            std::printf("PDF write failed\n");
    });
    report("full report work-order PDF (1,000 orders)", pdf, "< 1000 ms");
    return 0;
}
