/*
 * Tests the chart and the views that edit a route on it, from tile arithmetic up to the leg in the
 * planner. The editing tests call the sheets' own methods, then read the route, the library or the
 * chart back. Place names come from a fake look-up installed as the standard one before the sheet
 * is built, and its answers are released in an order the test chooses. Tile loading runs against a
 * local server process and is skipped when that does not start.
 */
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "cloud/support/CloudServerProcess.h"
#include "features/voyage/LegCard.h"
#include "features/voyage/LibraryPickerForRoute.h"
#include "features/voyage/RoutePlannerSheet.h"
#include "features/voyage/SavedWaypointEditor.h"
#include "features/voyage/SingleWaypointMapPicker.h"
#include "features/voyage/TileMapView.h"
#include "features/voyage/VoyagePlannerView.h"
#include "features/voyage/support/VoyageFixture.h"
#include "platform/UserDefaults.h"

#include <QNetworkDiskCache>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Answers at once from a fixed list; reverse look-ups wait until released, as a slow server would.
class FakeLookup : public PlaceLookup {
public:
    // Calls done before returning, so a test can read the results on the next line.
    void search(const QString &query, QObject *, std::function<void(QList<FoundPlace>)> done) override
    {
        QList<FoundPlace> found;
        if (query.contains(u"nassau"_s, Qt::CaseInsensitive))
            found << FoundPlace {u"Nassau Harbour"_s, 25.0806, -77.35, u"Nassau"_s, QString(), u"Bahamas"_s};
        done(found);
    }
    // Only keeps the callback. The test calls it later, in any order, to play a late, stale or
    // empty answer.
    void reverse(double, double, QObject *, std::function<void(QString)> done) override { pending << done; }
    // In order of asking: pending[0] belongs to the first point that was clicked or picked.
    QList<std::function<void(QString)>> pending;
};

} // namespace

// The chart and the route planner: tile arithmetic, the tiles the map keeps (and the ones it
// refuses), and drawing a leg's route into the working plan.
class TestRoutePlanner : public QObject {
    Q_OBJECT
private slots:
    // Test mode keeps the standard paths away from the user's own files, and the fixed locale
    // makes number and text checks independent of the machine.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The texts below are the English ones.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void tileMath_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<int>("zoom");
        QTest::newRow("Miami z7") << 25.7617 << -80.1918 << 7;
        QTest::newRow("equator, greenwich z3") << 0.0 << 0.0 << 3;
        QTest::newRow("southern, eastern z18") << -33.86 << 151.21 << 18;
    }
    // Goes from coordinate to world pixel and back; both directions must agree to within 1e-9
    // degrees at each zoom.
    void tileMath()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(int, zoom);
        const QPointF pixel = TileMath::worldPixel(latitude, longitude, zoom);
        const auto [lat, lon] = TileMath::coordinate(pixel, zoom);
        QVERIFY(std::abs(lat - latitude) < 1e-9);
        QVERIFY(std::abs(lon - longitude) < 1e-9);
        // At zoom 1 the world is two 256-pixel tiles wide, 512 pixels, so latitude and longitude 0
        // lie in the middle at 256, 256.
        QCOMPARE(TileMath::worldPixel(0, 0, 1), QPointF(256, 256));
    }

    void tilePathsAndZoom()
    {
        // Zoom 3 has eight columns, 0 to 7, so column 9 becomes 1 and column -1 becomes 7. Rows do
        // not wrap: row 8 has no tile.
        QCOMPARE(TileMath::tilePath(3, 9, 2), u"3/1/2.png"_s); // wraps around the world
        QCOMPARE(TileMath::tilePath(3, -1, 2), u"3/7/2.png"_s);
        QCOMPARE(TileMath::tilePath(3, 0, 8), std::nullopt); // below the map
        // Four degrees across 800 pixels means a world of 360 / 4 * 800 = 72000 pixels. Zoom 8
        // gives 65536 and zoom 9 gives 131072, so 8 is the fit.
        QCOMPARE(TileMath::zoomForSpan(4, 800), 8);
        // A whole world in 100 pixels is smaller than one tile, and a span of 1e-9 degrees asks
        // for far more than tiles offer; both end at the limits.
        QCOMPARE(TileMath::zoomForSpan(360, 100), TileMath::minZoom);
        QCOMPARE(TileMath::zoomForSpan(1e-9, 1000), TileMath::maxZoom);
    }

    void routeEditing()
    {
        VoyageFixture fx;
        Waypoint first;
        first.name = u"Miami"_s;
        first.latitude = 25.77;
        first.longitude = -80.13;
        RoutePlannerSheet sheet(*fx.store, 2, {first});
        QCOMPARE(sheet.windowTitle(), u"Route Planner — Leg 2"_s);
        // One waypoint makes no distance, and until there are two the route cannot be saved
        // either.
        QCOMPARE(sheet.distanceSummary(), u"Add 2+ waypoints to compute distance"_s);
        QVERIFY(!sheet.saveButton()->isEnabled());
        sheet.addClickedPoint(25.77, -79.13);
        sheet.addClickedPoint(26.0, -79.0);
        // The provisional name takes the point's place in the route at the time of the click;
        // Miami already holds place 1.
        QCOMPARE(sheet.route()[1].name, u"Waypoint 2"_s);
        QCOMPARE(sheet.route()[2].name, u"Waypoint 3"_s);
        QVERIFY(sheet.saveButton()->isEnabled());
        VoyageLeg leg;
        leg.waypoints = sheet.route();
        // The expected distance is computed from a leg with the same waypoints, so the sheet must
        // agree with what the leg will report.
        QCOMPARE(sheet.distanceSummary(),
            u"3 waypoints · %1 NM total"_s.arg(QString::asprintf("%.1f", leg.routeDistanceNM())));

        const QUuid last = sheet.route()[2].id;
        // Waypoints are addressed by id, not by position. From Miami, 2, 3 this gives Miami, 3, 2;
        // moving Miami down gives 3, Miami, 2; removing 3 leaves Miami, 2.
        sheet.moveWaypointUp(last);
        QCOMPARE(sheet.route()[1].id, last);
        sheet.moveWaypointDown(sheet.route()[0].id);
        QCOMPARE(sheet.route()[1].name, u"Miami"_s);
        sheet.removeWaypoint(last);
        QCOMPARE(sheet.route().size(), 2);

        sheet.saveToLibrary(sheet.route()[0].id);
        QCOMPARE(fx.store->savedWaypoints().size(), 1);
        QCOMPARE(fx.store->savedWaypoints()[0].name, sheet.route()[0].name);
        // The library holds that place now: pressing again, or for a point within 0.0001° of it,
        // adds nothing; a point 0.0001° away is another place.
        sheet.saveToLibrary(sheet.route()[0].id);
        // Off by 0.00009° in both directions, still under the limit, so the library keeps its one
        // entry.
        sheet.addClickedPoint(sheet.route()[0].latitude + 0.00009, sheet.route()[0].longitude - 0.00009);
        sheet.saveToLibrary(sheet.route().last().id);
        QCOMPARE(fx.store->savedWaypoints().size(), 1);
        // Exactly at the limit in longitude alone, which is enough to count as a new place.
        sheet.addClickedPoint(sheet.route()[0].latitude, sheet.route()[0].longitude + 0.0001);
        sheet.saveToLibrary(sheet.route().last().id);
        QCOMPARE(fx.store->savedWaypoints().size(), 2);
        // Takes the two trial points off again, the last one first; the library entries stay.
        sheet.removeWaypoint(sheet.route().last().id);
        sheet.removeWaypoint(sheet.route().last().id);

        sheet.seamarksButton()->click();
        QVERIFY(!sheet.map()->seamarksShown());
        // Asking for the key as well tells a stored "off" from a setting that was never written.
        QVERIFY(fx.store->defaults().contains(u"overlay.seamarks"_s));
        QVERIFY(!fx.store->defaults().boolean(u"overlay.seamarks"_s));
        sheet.clearAll();
        QVERIFY(sheet.route().isEmpty());
    }

    void libraryPickerAddsToTheRoute()
    {
        VoyageFixture fx;
        RoutePlannerSheet sheet(*fx.store, 1, {});
        sheet.presentLibrary();
        auto *picker = qobject_cast<LibraryPickerForRoute *>(sheet.shownSheet());
        QVERIFY(picker);
        QCOMPARE(picker->size(), QSize(420, 460));
        QCOMPARE(picker->emptyState()->titleLabel()->text(), u"No saved waypoints yet"_s);
        // The sheet is let go only once the event loop has run, hence the waiting check after it.
        picker->reject(); // Cancel (and Escape)
        QTRY_VERIFY(!sheet.shownSheet());

        // All three share one position, so only name, category and notes can tell them apart.
        auto saved = [](const QString &name, const QString &category, const QString &notes) {
            SavedWaypoint w;
            w.name = name;
            w.category = category;
            w.notes = notes;
            w.latitude = 25.05;
            w.longitude = -77.35;
            return w;
        };
        fx.store->setSavedWaypoints({saved(u"nassau"_s, u"Port"_s, u"fuel dock"_s),
            saved(u"Bimini"_s, u"Anchorage"_s, QString()), saved(u"Exuma"_s, QString(), u"Port of call"_s)});
        sheet.presentLibrary();
        picker = qobject_cast<LibraryPickerForRoute *>(sheet.shownSheet());
        QVERIFY(picker);
        QCOMPARE(picker->shown().rowCount(), 3);
        QCOMPARE(picker->shown().waypointAt(0).name, u"Bimini"_s); // by name, ignoring case
        QCOMPARE(picker->shown().waypointAt(2).name, u"nassau"_s);
        // Names and categories are searched, notes are not.
        picker->setSearchText(u"  PORT "_s);
        QCOMPARE(picker->shown().rowCount(), 1);
        QCOMPARE(picker->shown().waypointAt(0).name, u"nassau"_s);
        picker->setSearchText(u"fuel"_s);
        QCOMPARE(picker->shown().rowCount(), 0);
        QCOMPARE(picker->emptyState()->titleLabel()->text(), u"No matches"_s);

        // With the filter gone the rows are Bimini, Exuma, nassau again, and pick(1) refers to the
        // row shown, so it takes Exuma.
        picker->setSearchText(QString());
        picker->pick(1);
        QCOMPARE(sheet.route().size(), 1);
        QCOMPARE(sheet.route()[0].name, u"Exuma"_s);
        QCOMPARE(sheet.route()[0].notes, u"Port of call"_s);
        QTRY_VERIFY(!sheet.shownSheet());
        // Picking copies the waypoint into the route; the library keeps its entry.
        QCOMPARE(fx.store->savedWaypoints().size(), 3);
    }

    void placeNamesFollowTheirWaypoint()
    {
        auto fake = std::make_shared<FakeLookup>();
        PlaceLookup::setStandard(fake);
        VoyageFixture fx;
        RoutePlannerSheet sheet(*fx.store, 1, {});
        sheet.addClickedPoint(25.0, -77.0);
        sheet.addClickedPoint(25.1, -77.1);
        sheet.addClickedPoint(25.2, -77.2);
        // Each clicked point asks for its own name, and none has been answered yet.
        QCOMPARE(fake->pending.size(), 3);
        // The first point moves down and the second is renamed by hand before the names arrive.
        sheet.moveWaypointDown(sheet.route()[0].id);
        const QUuid second = sheet.route()[0].id;
        // The first click's answer must reach that waypoint at its new place, index 1, and leave
        // the one now at index 0 alone.
        fake->pending[0](u"Rose Island"_s);
        QCOMPARE(sheet.route()[1].name, u"Rose Island"_s);
        QCOMPARE(sheet.route()[0].name, u"Waypoint 2"_s);
        sheet.removeWaypoint(sheet.route()[2].id);
        fake->pending[2](u"Too late"_s); // its waypoint is gone: nothing changes
        // An empty answer must not wipe the provisional name.
        fake->pending[1](QString()); // no name found
        QCOMPARE(sheet.route()[0].id, second);
        QCOMPARE(sheet.route()[0].name, u"Waypoint 2"_s);

        sheet.searchPlaces(u"  nassau "_s);
        QCOMPARE(sheet.searchResults().size(), 1);
        // The empty middle part of the address is left out, without a stray comma.
        QCOMPARE(sheet.searchResults()[0].addressLine(), u"Nassau, Bahamas"_s);
        // Adding a result puts it at the end of the route under its found name and closes the
        // result list.
        sheet.addSearchResult(sheet.searchResults()[0]);
        QCOMPARE(sheet.route().last().name, u"Nassau Harbour"_s);
        QVERIFY(sheet.searchResults().isEmpty());
        sheet.searchPlaces(u"   "_s);
        QVERIFY(sheet.searchResults().isEmpty());
        // Takes the fake out again, so that tests after this one do not ask it.
        PlaceLookup::setStandard({});
    }

    // The chart opens on the leg's whole route, and follows a waypoint found by name or picked
    // from the library out of its sight; a clicked point leaves it where the user put it.
    void chartShowsTheRoute()
    {
        VoyageFixture fx;
        Waypoint miami;
        miami.latitude = 25.77;
        miami.longitude = -80.13;
        Waypoint antigua;
        antigua.latitude = 17.0;
        antigua.longitude = -61.76;
        // These two lie about 18 degrees of longitude apart, far more than the 4 degrees a new
        // chart shows, so the sheet has to zoom out at opening.
        RoutePlannerSheet loaded(*fx.store, 1, {miami, antigua});
        loaded.resize(1200, 700);
        loaded.show();
        // The chart's size, and with it the zoom that fits, is settled only once the window is
        // really shown.
        QVERIFY(QTest::qWaitForWindowExposed(&loaded));
        TileMapView *map = loaded.map();
        QVERIFY(map->showsPoint(miami.latitude, miami.longitude));
        QVERIFY(map->showsPoint(antigua.latitude, antigua.longitude));
        // A short leg opens on its first waypoint with 4 degrees across, as a new chart does.
        Waypoint bimini;
        bimini.latitude = 25.73;
        bimini.longitude = -79.30;
        // Bimini is 0.83 degrees east of Miami and fits into the usual 4 degrees, so no special
        // fit is needed.
        RoutePlannerSheet shortLeg(*fx.store, 1, {miami, bimini});
        shortLeg.resize(1200, 700);
        shortLeg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shortLeg));
        QCOMPARE(shortLeg.map()->zoom(), TileMath::zoomForSpan(4.0, shortLeg.map()->width()));
        QVERIFY(std::abs(shortLeg.map()->center().second - miami.longitude) < 1e-9);

        RoutePlannerSheet sheet(*fx.store, 1, {});
        sheet.resize(1200, 700);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        map = sheet.map();
        const auto centre = map->center();
        const int zoom = map->zoom();
        // Clicked at the very centre; the view must not move at all, not even to fit.
        sheet.addClickedPoint(centre.first, centre.second);
        QCOMPARE(map->center(), centre);
        sheet.addSearchResult(FoundPlace {u"English Harbour"_s, 17.0, -61.76, u"Antigua"_s, QString(), QString()});
        QVERIFY(map->showsPoint(17.0, -61.76));
        QVERIFY(map->showsPoint(centre.first, centre.second)); // the whole route, not only the new point
        QVERIFY(map->zoom() < zoom);
        // The route now reaches from the start point across to the Atlantic islands, and each of
        // its waypoints must still be in sight.
        sheet.addSavedWaypoint(u"Horta"_s, 38.53, -28.62, QString());
        for (const Waypoint &w : sheet.route())
            QVERIFY2(map->showsPoint(w.latitude, w.longitude), qPrintable(w.name));
    }

    // The chart paints the route as it is now, after any change of the route, the picked point or
    // the view, as a chart that never painted an earlier one does.
    void chartPaintsTheRouteAsItIsNow()
    {
        // Five points, each 0.3 degrees north and 0.4 east of the one before; the offset shifts
        // the whole line north so that a changed route looks different.
        const auto route = [](double offset) {
            QList<Waypoint> points;
            for (int i = 0; i < 5; ++i) {
                Waypoint w;
                w.latitude = 25 + offset + 0.3 * i;
                w.longitude = -80 + 0.4 * i;
                points.append(w);
            }
            return points;
        };
        // Renders the widget into an image without showing it, on a white ground, so that two
        // charts can be compared pixel by pixel.
        const auto painted = [](TileMapView &map) {
            QImage image(map.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            map.render(painter);
            return image;
        };
        // Both charts start through the same calls, so a difference in the images can only come
        // from what was painted or changed later.
        const auto setUp = [&](TileMapView &map) {
            map.resize(400, 300);
            map.setTileBase(QString());
            map.setImageryBase(QString());
            map.setMapType(TileMapView::MapType::standard);
            map.setCenter(25.5, -79.5);
            map.setZoom(7);
            map.setRoute(route(0));
        };
        TileMapView map;
        setUp(map);
        (void)painted(map);
        // Applied one after another to the same chart, so their effects add up: the resize at the
        // end acts on a chart that already has the new route, pin, centre and zoom.
        const std::function<void(TileMapView &)> changes[] = {
            [&](TileMapView &m) { m.setRoute(route(0.2)); },
            [](TileMapView &m) {
                m.setPickedPoint(std::pair {25.1, -79.9});
            },
            [](TileMapView &m) { m.setCenter(25.6, -79.4); },
            [](TileMapView &m) { m.setZoom(8); },
            [](TileMapView &m) { m.resize(420, 320); },
        };
        for (const auto &change : changes) {
            const QImage before = painted(map);
            change(map);
            const QImage after = painted(map);
            // Makes sure the change is visible at all; otherwise the comparison below would pass
            // for a chart that ignored it.
            QVERIFY(after != before);
            // A new chart gets the same changes up to this one but paints only at the end. In the
            // third round these are route, picked point and centre. Anything the long-lived chart
            // kept from an earlier painting would show as a difference.
            TileMapView first;
            setUp(first);
            for (const auto &earlier : changes) {
                earlier(first);
                // Both loops walk the same array by reference, so equal addresses mean the same
                // change.
                if (&earlier == &change)
                    break;
            }
            QCOMPARE(after, painted(first));
        }
    }

    void editorPicksOnTheMap()
    {
        auto fake = std::make_shared<FakeLookup>();
        PlaceLookup::setStandard(fake);
        VoyageFixture fx;
        SavedWaypointEditor editor(*fx.store, std::nullopt);
        editor.presentMapPicker();
        auto *picker = qobject_cast<SingleWaypointMapPicker *>(editor.shownSheet());
        QVERIFY(picker);
        QVERIFY(!picker->useButton()->isEnabled());
        picker->pickPoint(26.5, -77.25);
        // A position is enough to go on; the button does not wait for the name.
        QVERIFY(picker->useButton()->isEnabled());
        picker->pickPoint(26.6, -77.3);
        // Answers come in the order of the clicks, but the first one belongs to a point that has
        // been replaced, so its name must be dropped.
        fake->pending[0](u"Stale name"_s); // the first click's answer: another point is picked now
        QVERIFY(picker->pickedName().isEmpty());
        fake->pending[1](u"Rose Island"_s);
        QCOMPARE(picker->pickedName(), u"Rose Island"_s);
        picker->useButton()->click();
        QCOMPARE(editor.nameField()->text(), u"Rose Island"_s);
        // Coordinates are written with six decimals, so 26.6 becomes 26.600000.
        QCOMPARE(editor.latitudeField()->text(), u"26.600000"_s);
        QCOMPARE(editor.longitudeField()->text(), u"-77.300000"_s);
        QVERIFY(editor.saveButton()->isEnabled());

        // A typed name stays; a place found by name moves the pin without a look-up.
        QTRY_VERIFY(!editor.shownSheet());
        editor.presentMapPicker();
        picker = qobject_cast<SingleWaypointMapPicker *>(editor.shownSheet());
        QVERIFY(picker->hasPicked()); // starts on the typed position
        picker->runSearch(u"nassau"_s);
        picker->selectResult(picker->searchResults()[0]);
        // Still the two look-ups from the clicks: the search result brings its own name and needs
        // none.
        QCOMPARE(fake->pending.size(), 2);
        picker->useLocation();
        // The name field was already filled, so "Nassau Harbour" does not replace it; only the
        // coordinates move to the new place.
        QCOMPARE(editor.nameField()->text(), u"Rose Island"_s);
        QCOMPARE(editor.latitudeField()->text(), u"25.080600"_s);
        PlaceLookup::setStandard({});
    }

    void savedRouteReachesTheLeg()
    {
        VoyageFixture fx;
        VoyagePlannerView planner(*fx.store);
        planner.show();
        const QUuid legID = planner.plan().legs[0].id;
        planner.presentRoutePlanner(legID);
        auto *sheet = qobject_cast<RoutePlannerSheet *>(planner.shownSheet());
        QVERIFY(sheet);
        sheet->addClickedPoint(25.0, -80.0);
        sheet->addClickedPoint(25.0, -79.0);
        sheet->saveButton()->click();
        // Saving in the sheet is what hands the route over to the planner's leg.
        QCOMPARE(planner.plan().legs[0].waypoints.size(), 2);
        // The first 13 characters are the count and the dot; the distance after them is left out
        // of the check.
        QCOMPARE(planner.legCards()[0]->routeStatus().left(13), u"2 waypoints ·"_s);

        // Cancel leaves the route alone.
        QTRY_VERIFY(!planner.shownSheet());
        planner.presentRoutePlanner(legID);
        sheet = qobject_cast<RoutePlannerSheet *>(planner.shownSheet());
        // Clears only the sheet's working copy; rejecting the sheet throws that away, and the leg
        // keeps its two waypoints.
        sheet->clearAll();
        sheet->reject();
        QCOMPARE(planner.plan().legs[0].waypoints.size(), 2);
    }

    void tilesFromTheServer()
    {
        CloudServerProcess server;
        // Without the server there is nothing to test here, so the reason is reported and the test
        // skipped.
        if (!server.start(u"tiles@example.com"_s, u"secret-password"_s))
            QSKIP(qPrintable(u"corvanta-cloud did not start: "_s + server.why()));
        TileMapView map;
        map.setTileBase(server.url() + u"/stub/tiles"_s);
        // A tile kept from an earlier run could otherwise answer the first request in place of the
        // server.
        map.diskCache()->clear();
        QSignalSpy ready(&map, &TileMapView::tileReady);
        QSignalSpy failed(&map, &TileMapView::tileFailed);

        map.requestTile(u"base"_s, 0, 0, 0);
        // Waits for either signal, so a failed tile is reported by the next line at once and not
        // after a timeout.
        QTRY_COMPARE(ready.size() + failed.size(), 1);
        QCOMPARE(ready.size(), 1);
        QVERIFY(map.hasTile(u"base"_s, 0, 0, 0));
        // The cache is asked by the tile's full address, which ends in zoom, column and row.
        QVERIFY(map.diskCache()->metaData(QUrl(server.url() + u"/stub/tiles/base/0/0/0.png"_s)).isValid());
        map.requestTile(u"seamark"_s, 3, 2, 3);
        QTRY_COMPARE(ready.size(), 2);

        // Where the stand-in holds no chart or imagery tile it answers 404: nothing is drawn or
        // kept, and the grid shows there. Satellite and Hybrid ask the imagery server.
        map.setImageryBase(server.url() + u"/stub/tiles/imagery"_s);
        // Announced before the requests: Qt lets the expected warnings pass, and fails the test if
        // one of them never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Tile HTTP 404 z=3 x=2 y=3 \\(base\\)"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Tile HTTP 404 z=3 x=2 y=3 \\(imagery\\)"_s));
        map.requestTile(u"base"_s, 3, 2, 3);
        map.requestTile(u"imagery"_s, 3, 2, 3);
        QTRY_COMPARE(failed.size(), 2);
        // The fifth argument of tileFailed is the HTTP status. The two failures may arrive in
        // either order, and both carry 404.
        QCOMPARE(failed[0][4].toInt(), 404);
        QVERIFY(!map.hasTile(u"base"_s, 3, 2, 3));
        QVERIFY(!map.hasTile(u"imagery"_s, 3, 2, 3));
        QVERIFY(!map.diskCache()->metaData(QUrl(server.url() + u"/stub/tiles/base/3/2/3.png"_s)).isValid());

        // Outside the served zoom range the stand-in answers 404: not drawn, not kept.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Tile HTTP 404"_s));
        map.requestTile(u"seamark"_s, 2, 1, 1);
        QTRY_COMPARE(failed.size(), 3);
        QCOMPARE(failed[2][4].toInt(), 404);
        QVERIFY(!map.hasTile(u"seamark"_s, 2, 1, 1));
        QVERIFY(!map.diskCache()->metaData(QUrl(server.url() + u"/stub/tiles/seamark/2/1/1.png"_s)).isValid());

        // A server that is down leaves the grid and says so.
        map.setTileBase(u"http://127.0.0.1:9"_s);
        // No server answers here, so there is no HTTP status, and the map logs a load error in
        // place of one.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Tile load error"_s));
        // A tile not asked for before, so neither memory nor disk can supply it.
        map.requestTile(u"base"_s, 4, 2, 3);
        QTRY_COMPARE(failed.size(), 4);
        QVERIFY(!map.hasTile(u"base"_s, 4, 2, 3));
    }
};

QTEST_MAIN(TestRoutePlanner)
#include "tst_route_planner.moc"
