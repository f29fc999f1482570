#include "SyncPair.h"

#include "app/ui/PillButton.h"
#include "cloud/ServiceEndpoints.h"
#include "features/voyage/LegCard.h"
#include "features/voyage/PlanNumberField.h"
#include "features/voyage/RoutePlannerSheet.h"
#include "features/voyage/TileMapView.h"
#include "features/voyage/VoyagePlanSearchView.h"
#include "features/voyage/VoyagePlannerView.h"
#include "features/voyage/WaypointImportPreview.h"
#include "features/voyage/WaypointLibraryView.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

void type(PlanNumberField *field, const QString &text)
{
    QVERIFY(field);
    field->setText(text);
    field->setModified(true);
    emit field->editingFinished();
}

const SavedWaypoint *byName(const AppViewModel &store, const QString &name)
{
    for (const SavedWaypoint &w : store.savedWaypoints())
        if (w.name == name)
            return &w;
    return nullptr;
}

} // namespace

// A passage plan and the waypoint library between two devices of one account, through the real
// server that also serves the chart tiles: A plans two legs and routes the first on the map, keeps
// a point in the library, saves and exports the plan and imports waypoints; B loads the plan
// from the search, edits the second leg and saves; A sees the edit; B deletes a library waypoint
// and A loses it.
class TestVoyageEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (!m_pair.start(u"navigator@example.com"_s))
            return m_pair.skipOrFail();
        a = m_pair.a.get();
        b = m_pair.b.get();
        // Tiles and place names from the same corvanta-cloud.
        ServiceEndpoints::setCurrent(ServiceEndpoints::fromSettings({}, QProcessEnvironment(), m_pair.cloud->url()));
    }

    void planAndLibraryTravel()
    {
        ExportsIntoFolder exports;
        VoyagePlannerView planner(*a->store);
        planner.resize(1300, 900);
        planner.show();
        planner.planNameField()->setText(u"Bahamas run"_s);
        emit planner.planNameField()->textEdited(u"Bahamas run"_s);
        planner.addLeg();
        QCOMPARE(planner.plan().legs.size(), 2);
        QTRY_COMPARE(planner.legCards().size(), 2);
        LegCard *first = planner.legCards()[0];
        LegCard *second = planner.legCards()[1];
        type(first->numberField(u"Speed (kts)"_s), u"8"_s);
        type(second->numberField(u"Distance (NM)"_s), u"40"_s);
        type(second->numberField(u"Speed (kts)"_s), u"8"_s);

        // Leg 1's route: two clicks on the chart, the first kept in the library.
        first->routeButton()->click();
        auto *route = qobject_cast<RoutePlannerSheet *>(planner.shownSheet());
        QVERIFY(route);
        route->resize(1100, 700);
        route->map()->setTileBase(m_pair.cloud->url() + u"/stub/tiles"_s);
        QSignalSpy tiles(route->map(), &TileMapView::tileReady);
        QTRY_VERIFY(!tiles.isEmpty());
        QTest::mouseClick(route->map(), Qt::LeftButton, {}, QPoint(300, 300));
        QTest::mouseClick(route->map(), Qt::LeftButton, {}, QPoint(500, 350));
        QCOMPARE(route->route().size(), 2);
        // A place found by name, from the server's gazetteer.
        route->searchPlaces(u"Nassau"_s);
        QTRY_VERIFY(!route->searchResults().isEmpty());
        route->addSearchResult(route->searchResults()[0]);
        QCOMPARE(route->route().size(), 3);
        QCOMPARE(route->route()[2].name, u"Nassau Harbour"_s);
        route->saveToLibrary(route->route()[0].id);
        route->saveButton()->click();
        QCOMPARE(planner.plan().legs[0].waypoints.size(), 3);
        QVERIFY(planner.plan().legs[0].legDistanceNM() > 0);
        QTRY_VERIFY(!planner.shownSheet());
        planner.savePlan();
        QCOMPARE(a->store->voyagePlans().size(), 1);
        const QUuid planID = planner.plan().id;

        planner.exportCSV();
        const QByteArray csv = exports.waitFor(u"Bahamas run.csv"_s, "Voyage Plan: Bahamas run");
        QVERIFY(csv.contains("Vessel: " + m_pair.vessel.name.toUtf8()));

        // Waypoints from a file.
        WaypointLibraryView library(*a->store, WaypointLibraryView::Mode::browse);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"in.csv"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Name,Latitude,Longitude,Category,Notes\nExuma,23.5,-75.8,Anchorage,\nAllen Cay,24.75,-76.84,,\n");
        file.close();
        library.importFile(file.fileName());
        auto *preview = qobject_cast<WaypointImportPreview *>(library.shownSheet());
        QVERIFY(preview);
        preview->importButton()->click();
        QCOMPARE(a->store->savedWaypoints().size(), 3);

        a->syncNow();
        QCOMPARE(a->sync->syncError(), std::nullopt);
        b->syncNow();
        QCOMPARE(b->sync->syncError(), std::nullopt);
        QCOMPARE(b->store->savedWaypoints().size(), 3);

        // B loads the plan from the search, edits leg 2 and saves.
        VoyagePlannerView other(*b->store);
        other.resize(1300, 900);
        other.show();
        other.presentSearch();
        auto *search = qobject_cast<VoyagePlanSearchView *>(other.shownSheet());
        QVERIFY(search);
        QCOMPARE(search->results().rowCount(), 1);
        search->results().setTicked(planID, true);
        search->loadButton()->click();
        QCOMPARE(other.plan().id, planID);
        QCOMPARE(other.plan().legs[0].waypoints.size(), 3);
        QTRY_COMPARE(other.legCards().size(), 2);
        type(other.legCards()[1]->numberField(u"Speed (kts)"_s), u"10"_s);
        other.savePlan();
        b->syncNow();
        QCOMPARE(b->sync->syncError(), std::nullopt);
        a->syncNow();
        QCOMPARE(a->sync->syncError(), std::nullopt);
        const VoyagePlan *seen = a->store->collection<VoyagePlan>().find(planID);
        QVERIFY(seen);
        QCOMPARE(seen->legs[1].speedKnots, 10.0);
        QCOMPARE(seen->legs[0].waypoints.size(), 3);

        // B deletes a library waypoint; A loses it.
        const SavedWaypoint *exuma = byName(*b->store, u"Exuma"_s);
        QVERIFY(exuma);
        const QUuid exumaID = exuma->id;
        WaypointLibraryView otherLibrary(*b->store, WaypointLibraryView::Mode::browse);
        otherLibrary.deleteWaypoint(exumaID);
        b->syncNow();
        QCOMPARE(b->sync->syncError(), std::nullopt);
        a->syncNow();
        QCOMPARE(a->sync->syncError(), std::nullopt);
        QVERIFY2(!byName(*a->store, u"Exuma"_s), "the deletion did not reach device A");
        QCOMPARE(a->store->savedWaypoints().size(), 2);
    }

private:
    SyncPair m_pair;
    SyncDevice *a = nullptr;
    SyncDevice *b = nullptr;
};

QTEST_MAIN(TestVoyageEndToEnd)
#include "tst_voyage_end_to_end.moc"
