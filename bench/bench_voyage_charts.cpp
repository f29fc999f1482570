// The voyage planner and the charts at size: 20,000 saved waypoints filtered and sorted, a
// 20,000-line waypoint file previewed and imported, 10,000 voyage plans searched, 50 full plan
// PDFs merged, and a 1600 × 1000 chart with a 2,000-point route painted from tiles at hand (as a
// paint for a tile that arrived, and with the view moved before each paint, which draws the route
// afresh).
// Reports median times beside the targets (50 ms, 300 ms, 1 s, 50 ms, 5 s, 16 ms); it never
// fails on time.

#include "BenchHeadless.h"
#include "BenchTiming.h"
#include "app/widgets/RecordColumns.h"
#include "features/voyage/TileMapView.h"
#include "features/voyage/VoyagePlanSearch.h"
#include "features/voyage/WaypointCSV.h"
#include "features/voyage/WaypointImportPreview.h"
#include "features/voyage/WaypointLibrary.h"
#include "store/RecordListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// A figure equal to its target counts as met; the marker appears only above it, so 50.00 against
// 50 prints no warning. The marker is text only and leaves the exit code alone.
void report(const char *what, double ms, double target)
{
    std::printf("%-52s %9.2f ms   (target %.0f ms)%s\n", what, ms, target, ms <= target ? "" : "  ABOVE TARGET");
}

} // namespace

int main(int argc, char **argv)
{
    // This has to come before the QApplication, whose constructor picks the platform plugin; set
    // later, it would have no effect.
    useOffscreenUnlessAsked();
    QApplication app(argc, argv);
    // The fixed seed gives the same waypoints, plans and route on each run, so figures can be
    // compared between builds. Waypoints, plans and route draw from this one generator in turn: an
    // extra draw in the waypoint loop shifts all data made after it.
    QRandomGenerator rng(28);
    // The null string is the fifth choice, so about one waypoint in five has no category.
    const QString categories[] = {u"Port"_s, u"Anchorage"_s, u"Fuel Stop"_s, u"Hazard"_s, QString()};

    QList<SavedWaypoint> waypoints;
    for (int i = 0; i < 20'000; ++i) {
        SavedWaypoint w;
        w.name = u"%1 Cay %2"_s.arg(QChar(u'A' + rng.bounded(26))).arg(rng.bounded(100'000));
        // The upper bound is excluded: latitudes run from -90 up to just below 90, and longitudes
        // likewise from -180 to just below 180.
        w.latitude = rng.bounded(180.0) - 90;
        w.longitude = rng.bounded(360.0) - 180;
        w.category = categories[rng.bounded(5)];
        w.notes = rng.bounded(3) == 0 ? u"Good holding in sand, %1 m"_s.arg(rng.bounded(30)) : QString();
        waypoints.append(std::move(w));
    }
    RecordListModel<SavedWaypoint> library({u"saved_waypoints"_s, u"saved_waypoints"_s});
    library.assign(waypoints);
    WaypointLibraryFilter filter(library, true);
    // The text changes with round % 2 and the category with round % 3, so six combinations take
    // turns and consecutive rounds always differ in text. Round 2 looks for "holding" within Port,
    // round 3 for "cay 1" in any category. Asking for the row count brings work put off until then
    // into the timing.
    const double filterMs = medianMilliseconds(21, [&](int round) {
        filter.setSearch(round % 2 ? u"cay 1"_s : u"holding"_s);
        filter.setCategory(round % 3 ? std::optional(u"Port"_s) : std::nullopt);
        (void)filter.rowCount();
    });
    report("20,000 waypoints filtered and sorted", filterMs, 50);

    // The file is written from the library's own waypoints, so the preview below compares each
    // parsed list with the very entries it came from.
    const QString file = WaypointCSV::write(waypoints);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const double previewMs = medianMilliseconds(5, [&](int) {
        const QList<SavedWaypoint> found = WaypointCSV::parse(file, now);
        WaypointImportPreview preview(found, waypoints);
    });
    report("20,000-line CSV read and previewed", previewMs, 300);
    // Each run starts from a new model with 100 waypoints. Reusing one would add the file's
    // waypoints again on each run, and later runs would time a larger library.
    const double importMs = medianMilliseconds(5, [&](int) {
        RecordListModel<SavedWaypoint> target({u"saved_waypoints"_s, u"saved_waypoints"_s});
        target.assign(waypoints.mid(0, 100));
        QList<SavedWaypoint> next = target.items();
        next.append(WaypointCSV::parse(file, now));
        // The joined list goes in with one assign, so the model takes the import as a single
        // change and not waypoint by waypoint.
        target.assign(std::move(next));
    });
    report("20,000-line CSV imported into the library", importMs, 1000);

    QList<VoyagePlan> plans;
    const QString ports[] = {u"Nassau"_s, u"Bimini"_s, u"Miami"_s, u"Exuma"_s, u"Abaco"_s, u"Key West"_s};
    QList<QUuid> vessels {QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid()};
    for (int i = 0; i < 10'000; ++i) {
        VoyagePlan plan;
        plan.vesselID = vessels[rng.bounded(3)];
        plan.planName = u"Passage %1"_s.arg(i);
        // Dates spread over the 700 days before now. That is 60,480,000 seconds, which still fits
        // the int that the generator takes.
        plan.dateCreated = now.addSecs(-qint64(rng.bounded(3600 * 24 * 700)));
        // Drops any legs that a new plan may start with, so that each plan has exactly the three
        // added below.
        plan.legs.clear();
        for (int l = 0; l < 3; ++l) {
            VoyageLeg leg;
            leg.legNumber = l + 1;
            leg.fromPort = ports[rng.bounded(6)];
            leg.toPort = ports[rng.bounded(6)];
            leg.distanceNM = rng.bounded(120.0);
            leg.speedKnots = 8;
            plan.legs << leg;
        }
        plans.append(std::move(plan));
    }
    RecordListModel<VoyagePlan> planModel({u"voyage_plans"_s, u"voyage_plans"_s});
    planModel.assign(plans);
    RecordColumns columns(planModel, {QString(), u"Plan"_s}, [](int, int, int) { return QVariant(); });
    VoyagePlanSearchFilter search(planModel, columns);
    // Text, distance and vessel change with round % 2, % 3 and % 4, so the mix repeats after 12
    // rounds. Round 12 has the text "passage 12" alone; round 1 has "nassau", at least 100 and the
    // first vessel. The whole query is set in one call, unlike the two setters of the waypoint
    // filter.
    const double searchMs = medianMilliseconds(21, [&](int round) {
        VoyagePlanQuery query;
        query.text = round % 2 ? u"nassau"_s : u"passage 12"_s;
        query.minDistance = round % 3 ? std::optional(100.0) : std::nullopt;
        query.vessel = round % 4 ? std::optional(vessels[0]) : std::nullopt;
        search.setQuery(query);
        (void)search.rowCount();
    });
    report("10,000 plans searched", searchMs, 50);

    QList<std::pair<VoyagePlan, QString>> fifty;
    for (int i = 0; i < 50; ++i)
        fifty.append({plans[i], u"Aurora"_s});
    const double mergeMs = medianMilliseconds(3, [&](int) { (void)VoyagePlanSearchExport::mergedPlans(fifty, now); });
    report("50 full plan PDFs drawn and merged", mergeMs, 5000);

    TileMapView map;
    map.resize(1600, 1000);
    map.setTileBase(QString());
    map.setImageryBase(QString());
    map.setMapType(TileMapView::MapType::standard);
    map.showRegion(25.0, -78.0, 4.0);
    map.setZoom(8);
    QImage tile(256, 256, QImage::Format_ARGB32_Premultiplied);
    tile.fill(QColor(170, 211, 223));
    QImage seamark(256, 256, QImage::Format_ARGB32_Premultiplied);
    seamark.fill(Qt::transparent);
    for (int x = 60; x < 80; ++x)
        for (int y = 80; y < 105; ++y) {
            map.setTile(u"base"_s, 8, x, y, tile);
            map.setTile(u"seamark"_s, 8, x, y, seamark);
        }
    QList<Waypoint> route;
    // The route runs diagonally from about 23, -80 to 27, -76 and passes the chart's center: point
    // 1,000 lies at 25, -78 plus the random offset. The offset, up to 0.05 degrees, is far larger
    // than the 0.002 between points, so the line zigzags. Since 4.0 comes first, the division is
    // done in doubles.
    for (int i = 0; i < 2'000; ++i) {
        Waypoint w;
        w.latitude = 23 + 4.0 * i / 2000 + rng.bounded(0.05);
        w.longitude = -80 + 4.0 * i / 2000 + rng.bounded(0.05);
        route << w;
    }
    map.setRoute(route);
    QImage canvas(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    // The painter lives inside the run, so it has ended before the next run opens another on the
    // same image; a QImage takes only one active painter at a time.
    const double paintMs = medianMilliseconds(21, [&](int) {
        QPainter painter(&canvas);
        map.render(painter);
    });
    report("1600x1000 chart, 2,000-point route, tiles at hand", paintMs, 16);
    const double movedMs = medianMilliseconds(21, [&](int run) {
        // The center alternates between 25.000 and 25.001, so each run differs from the one before
        // it. The time of setCenter itself is part of the figure.
        map.setCenter(25.0 + 0.001 * (run % 2), -78.0);
        QPainter painter(&canvas);
        map.render(painter);
    });
    std::printf("  the same with the view moved before each paint      %9.2f ms\n", movedMs);
    // With the route emptied, the difference from the paint figure above is roughly the route's
    // share. The map keeps the center that the last moved run left.
    map.setRoute({});
    const double tilesMs = medianMilliseconds(21, [&](int) {
        QPainter painter(&canvas);
        map.render(painter);
    });
    std::printf("  of which tiles and grid alone                      %9.2f ms\n", tilesMs);
    return 0;
}
