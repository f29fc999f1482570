// The ship's log and the bunkering register at fleet size: the log tab's list and totals over
// 20,000 passages of one vessel (the models alone, then the tab itself, offscreen), the search over
// 100,000 passages of every vessel (the filter, then the search sheet), 500 trip reports drawn into
// one PDF, and the bunkering PDF and CSV reports of 10,000 records.
// Reports the medians of a few runs; it never fails on time.
#include "BenchHeadless.h"
#include "BenchStore.h"
#include "BenchTiming.h"
#include "app/export/TripReportPDF.h"
#include "features/bunkering/BunkeringExport.h"
#include "features/bunkering/BunkeringReportPDF.h"
#include "features/ships_log/ShipsLogModels.h"
#include "features/ships_log/ShipsLogSearch.h"
#include "features/ships_log/ShipsLogSearchView.h"
#include "features/ships_log/ShipsLogView.h"
#include "store/AppViewModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ports[] = {u"Fort Lauderdale"_s, u"Bimini"_s, u"Nassau"_s, u"Cat Cay"_s, u"Exuma"_s, u"Key West"_s};

QList<ShipsLogEntry> passages(int count, const QList<QUuid> &vessels)
{
    QRandomGenerator rng(11);
    const QDateTime base(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
    QList<ShipsLogEntry> log;
    log.reserve(count);
    for (int i = 0; i < count; ++i) {
        ShipsLogEntry entry;
        entry.vesselID = vessels[rng.bounded(int(vessels.size()))];
        entry.date = base.addSecs(-qint64(rng.bounded(2000)) * 86400);
        entry.departurePort = ports[rng.bounded(6)];
        entry.arrivalPort = ports[rng.bounded(6)];
        entry.distanceNM = 10 + rng.bounded(90);
        entry.fuelUsedGallons = 20 + rng.bounded(200);
        entry.hoursUnderway = 1 + rng.bounded(12);
        entry.skipper = i % 3 ? u"Cal Skipper"_s : u"Ann Mate"_s;
        entry.notes = i % 5 ? QString() : u"Squall line to the south, reefed early"_s;
        entry.weather = WeatherCondition(rng.bounded(6));
        entry.seaState = SeaState(rng.bounded(5));
        entry.crewRoster = {CrewDutyEntry {.name = u"Cal Skipper"_s, .role = CrewDutyRole::captain},
            CrewDutyEntry {.name = u"Ann Mate"_s, .role = CrewDutyRole::mate}};
        log.append(std::move(entry));
    }
    return log;
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessAsked();
    QApplication app(argc, argv);
    BenchStore bench;
    AppViewModel &store = bench.store;
    const QList<QUuid> one {QUuid::createUuid()};

    // The log tab: one vessel's 20,000 passages sorted, filtered and totalled, then a search typed
    // and cleared, the totals following each change as the tab's bar does.
    Vessel vessel;
    vessel.id = one.first();
    vessel.name = u"Aurora"_s;
    store.addVessel(vessel);
    store.setSelectedVesselID(vessel.id);
    store.setShipsLog(passages(20'000, one));
    ShipsLogColumns columns(store.collection<ShipsLogEntry>());
    // After each change the table counts the rows and the bar sums the shown passages.
    const auto show = [](ShipsLogFilter &filter) {
        (void)filter.rowCount();
        return ShipsLogTotals::of(filter);
    };
    int listed = 0;
    const double list = medianMilliseconds(5, [&] {
        ShipsLogFilter filter(columns);
        filter.setVessel(one.first());
        listed = show(filter).passages;
    });
    std::printf("log list with totals, 20,000 passages: %.1f ms, %d shown (target under 20 ms)\n", list, listed);
    int matched = 0;
    ShipsLogFilter filter(columns);
    filter.setVessel(one.first());
    show(filter);
    const double narrowed = medianMilliseconds(5, [&] {
        filter.setSearchText(u"nassau"_s);
        matched = show(filter).passages;
        filter.setSearchText(QString());
        show(filter);
    });
    std::printf("log list, search typed and cleared with totals, 20,000 passages: %.1f ms, %d found\n", narrowed, matched);
    {
        // The same search typed and cleared in the tab itself: its table and totals bar follow the list.
        ShipsLogView view(store);
        const double typed = medianMilliseconds(5, [&] {
            view.setSearchText(u"nassau"_s);
            view.setSearchText(QString());
        });
        std::printf("log tab, search typed and cleared, 20,000 passages: %.1f ms\n", typed);
    }

    // The search over every vessel's log.
    const QList<QUuid> fleet {QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid()};
    store.setShipsLog(passages(100'000, fleet));
    ShipsLogSearchFilter search(columns);
    ShipsLogQuery query;
    int found = 0;
    const double searched = medianMilliseconds(5, [&] {
        query.text = query.text.isEmpty() ? u"squall"_s : QString();
        query.weather = {WeatherCondition::rain, WeatherCondition::storm};
        search.setQuery(query);
        found = search.rowCount(); // the sheet counts the rows at once
    });
    std::printf("search over 100,000 passages: %.1f ms, %d found (target under 100 ms)\n", searched, found);
    {
        // The same change of query in the search sheet: its table, count and export buttons follow.
        ShipsLogSearchView sheet(store);
        ShipsLogQuery asked;
        const double onScreen = medianMilliseconds(5, [&] {
            asked.text = asked.text.isEmpty() ? u"squall"_s : QString();
            asked.weather = {WeatherCondition::rain, WeatherCondition::storm};
            sheet.setQuery(asked);
        });
        std::printf("search sheet, query changed, 100,000 passages: %.1f ms\n", onScreen);
    }

    // 500 trip reports in one PDF.
    QList<TripReportPDF::Report> reports;
    for (const ShipsLogEntry &entry : passages(500, one))
        reports.append({entry, u"Aurora"_s});
    QByteArray pdf;
    const double drawn = medianMilliseconds(3, [&] { pdf = TripReportPDF::render(reports); });
    std::printf("500 trip reports in one PDF: %.0f ms, %lld KB (target under 10 s)\n", drawn,
        static_cast<long long>(pdf.size() / 1024));

    // The bunkering reports of 10,000 records.
    QList<BunkeringRecord> records;
    QRandomGenerator rng(5);
    for (int i = 0; i < 10'000; ++i) {
        BunkeringRecord record;
        record.vesselID = one.first();
        record.vesselName = u"Aurora"_s;
        record.port = ports[rng.bounded(6)];
        record.supplierName = u"Mariner Fuels"_s;
        record.date = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC).addSecs(-qint64(i) * 3600);
        record.quantityGallons = 100 + rng.bounded(5000);
        record.pricePerGallon = 0.8 + rng.bounded(100) / 100.0;
        record.currency = i % 4 ? u"USD"_s : u"EUR"_s;
        record.invoiceNumber = u"INV-%1"_s.arg(i);
        records.append(record);
    }
    const double bunkeringPDF = medianMilliseconds(3, [&] { pdf = BunkeringReportPDF::draw(records, QDateTime::currentDateTime()); });
    std::printf("bunkering PDF report, 10,000 records: %.0f ms, %lld KB (target under 2 s)\n", bunkeringPDF,
        static_cast<long long>(pdf.size() / 1024));
    QString csv;
    const double bunkeringCSV = medianMilliseconds(5, [&] { csv = BunkeringExport::csv(records); });
    std::printf("bunkering CSV report, 10,000 records: %.1f ms, %lld KB (target under 200 ms)\n", bunkeringCSV,
        static_cast<long long>(csv.toUtf8().size() / 1024));
    return 0;
}
