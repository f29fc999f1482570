// The compliance screens at fleet size: the ISM schedule of 40 checks over 50,000 logged checks
// with the filtered log of one redraw, 50,000 MARPOL entries filtered and sorted, and the ISM log
// table PDF of 10,000 checks. Reports the medians of a few runs; it never fails on time.
#include "BenchHeadless.h"
#include "BenchStore.h"
#include "BenchTiming.h"
#include "app/export/PDFTableExporter.h"
#include "features/ism/ISMHistory.h"
#include "features/ism/ISMRecordModels.h"
#include "features/marpol_gmdss/MarpolLog.h"
#include "store/AppViewModel.h"
#include "store/ISMSchedule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// The intervals cycle through 7, 37, 67, 97, 127 and 157 days, so the schedule mixes short and
// long checks.
QList<ISMCheckDefinition> definitions(int count)
{
    QList<ISMCheckDefinition> checks;
    for (int i = 0; i < count; ++i) {
        ISMCheckDefinition d;
        d.title = u"Check %1"_s.arg(i);
        d.category = u"Drills"_s;
        d.icon = u"flame.fill"_s;
        d.intervalDays = 7 + (i % 6) * 30;
        checks.append(d);
    }
    return checks;
}

// Neither checks nor vessels may be empty, since an index is drawn from each. The fixed seed makes
// the drawn values the same on every call with the same arguments.
QList<ISMRecord> ismRecords(int count, const QList<ISMCheckDefinition> &checks, const QList<QUuid> &vessels)
{
    QRandomGenerator rng(7);
    const QDateTime base(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);
    QList<ISMRecord> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        const ISMCheckDefinition &d = checks[rng.bounded(int(checks.size()))];
        ISMRecord r;
        r.vesselID = vessels[rng.bounded(int(vessels.size()))];
        // Every third record, from the first on, is given no definition id and can be tied to its
        // check only by title and category.
        if (i % 3)
            r.checkDefinitionID = d.id;
        r.checkTitle = d.title;
        r.checkCategory = d.category;
        // Goes back 0 to 1,499 whole days, so the records are in no date order and many share the
        // same instant: 50,000 records fall on 1,500 possible times.
        r.completedDate = base.addSecs(-qint64(rng.bounded(1500)) * 86400);
        r.completedBy = i % 2 ? u"Anna"_s : u"Bob"_s;
        r.notes = i % 4 ? QString() : u"All crew mustered, hoses charged"_s;
        r.passed = i % 9 != 0;
        records.append(std::move(r));
    }
    return records;
}

QList<MarpolRecord> marpolRecords(int count, const QUuid &vessel)
{
    QRandomGenerator rng(5);
    const QDateTime base(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);
    QList<MarpolRecord> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        MarpolRecord r;
        r.vesselID = vessel;
        r.recordType = MarpolRecordType(rng.bounded(3));
        r.operationCategory = u"Discharge of bilge water"_s;
        // Goes back by whole hours, 0 to 2,999, so the sort meets unsorted input with many equal
        // dates.
        r.date = base.addSecs(-qint64(rng.bounded(3000)) * 3600);
        r.quantity = u"50 L"_s;
        records.append(std::move(r));
    }
    return records;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is being built, so this has to come first.
    useOffscreenUnlessAsked();
    QApplication app(argc, argv);
    BenchStore bench;
    AppViewModel &store = bench.store;
    const QList<QUuid> vessels {QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid()};
    // A fixed time rather than the clock, two weeks after the newest possible record, so what is
    // due does not depend on the day of the run.
    const QDateTime now(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);

    const QList<ISMCheckDefinition> checks = definitions(40);
    store.setIsmRecords(ismRecords(50'000, checks, vessels));
    ISMRecordColumns columns(store.collection<ISMRecord>());
    ISMRecordFilter filter(columns);
    filter.setVessel(vessels[0]);
    int toggle = 0;
    const double schedule = medianMilliseconds(9, [&] {
        const auto items = ISMSchedule::items(checks, vessels[0], store.ismRecords(), now, QTimeZone::utc());
        const auto groups = ISMSchedule::dueGroups(items);
        Q_UNUSED(groups);
    });
    // The schedule is computed again in here because one redraw needs it together with the counts
    // and the log; the figure includes the work timed above.
    const double redraw = medianMilliseconds(9, [&] {
        const auto items = ISMSchedule::items(checks, vessels[0], store.ismRecords(), now, QTimeZone::utc());
        const auto counts = ISMSchedule::dueCounts(items);
        Q_UNUSED(counts);
        // The text alternates, \"check 1\" on odd runs and \"anna\" on even ones, so no run sets
        // the text that is already there.
        filter.setSearchText(++toggle % 2 ? u"check 1"_s : u"anna"_s);
        const auto statistics = ISMHistory::statistics(filter.records());
        Q_UNUSED(statistics);
    });
    // The row count printed below belongs to the last search text that was set.
    std::printf("ISM schedule, 40 checks over 50,000 records: %.1f ms\n", schedule);
    std::printf("ISM redraw (schedule, counts, filtered log of %d, statistics): %.1f ms (target 30 ms)\n",
        filter.rowCount(), redraw);

    store.setMarpolRecords(marpolRecords(50'000, vessels[0]));
    MarpolFilter marpol(store.collection<MarpolRecord>());
    marpol.setVessel(vessels[0]);
    int type = 0;
    const double marpolTime = medianMilliseconds(9, [&] {
        // Odd runs show one record type and even runs all of them, so each run changes the filter
        // and the median is taken over both cases.
        marpol.setType(++type % 2 ? std::optional(MarpolRecordType::oilRecordBook) : std::nullopt);
        // Laid out when the view next asks for its rows.
        const int shown = marpol.rowCount();
        Q_UNUSED(shown);
    });
    std::printf("MARPOL, 50,000 entries filtered and sorted: %.1f ms (target 30 ms)\n", marpolTime);

    QList<QStringList> rows;
    // The rows are made before the timing starts; only the subtitle, the columns and the writing
    // of the file are measured.
    const QList<ISMRecord> logged = ismRecords(10'000, checks, {vessels[0]});
    for (const ISMRecord &record : logged)
        rows.append(ISMHistory::pdfRow(record));
    QTemporaryDir dir;
    // Each run writes to the same path in the temporary directory, which is removed when main
    // ends. A failed write is reported but its time still counts.
    const double pdf = medianMilliseconds(3, [&] {
        if (!PDFTableExporter::exportTable(u"ISM Safety Log — Aurora"_s, ISMHistory::pdfSubtitle(logged),
                ISMHistory::pdfColumns(), rows, dir.filePath(u"ism.pdf"_s), true, std::nullopt))
            std::printf("the PDF could not be written\n");
    });
    std::printf("ISM table PDF of 10,000 records: %.0f ms (target 2000 ms)\n", pdf);
    return 0;
}
