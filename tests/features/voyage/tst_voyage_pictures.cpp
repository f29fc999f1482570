#include "app/support/Pictures.h"
#include "app/ui/NumberField.h"
#include "cloud/support/CloudServerProcess.h"
#include "features/voyage/LibraryPickerForRoute.h"
#include "features/voyage/RoutePlannerSheet.h"
#include "features/voyage/SavedWaypointEditor.h"
#include "features/voyage/TileMapView.h"
#include "features/voyage/VoyagePlanPDF.h"
#include "features/voyage/VoyagePlanSearchView.h"
#include "features/voyage/VoyagePlannerView.h"
#include "features/voyage/WaypointCSV.h"
#include "features/voyage/WaypointImportPreview.h"
#include "features/voyage/WaypointLibraryView.h"
#include "features/voyage/support/VoyageFixture.h"
#include "model/Clock.h"

#include <QDir>
#include <QFile>
#include <QNetworkDiskCache>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Draws the voyage screens into the folder named by CORVANTA_PICTURES_DIR for a person to look
// at; skipped when it is not set.
class TestVoyagePictures : public QObject {
    Q_OBJECT
private slots:
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        Clock::Override clock {QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC), QTimeZone(QByteArrayLiteral("UTC"))};

        VoyageFixture fx;
        VoyagePlan plan = fx.plan(u"Antibes → Calvi"_s, fx.vessel.id, 20);
        plan.fuelTankGallons = 400;
        plan.bladderGallons = 50;
        plan.unusablePct = 0.05;
        plan.contingencyPct = 0.15;
        plan.fuelPricePerGallon = 6.85;
        plan.defaultEngineBurnGPH = 24;
        plan.defaultGeneratorGPH = 2.5;
        plan.notes = u"Mistral forecast to ease by Tuesday; <b>fuel</b> at Calvi if needed."_s;
        VoyageLeg first;
        first.fromPort = u"Antibes"_s;
        first.toPort = u"Saint-Tropez"_s;
        first.distanceNM = 38;
        first.speedKnots = 9;
        first.engineBurnGPH = 24;
        first.generatorGPH = 2.5;
        first.departDate = QDateTime(QDate(2026, 6, 2), QTime(7, 30), Qt::UTC);
        VoyageLeg second = first;
        second.id = QUuid::createUuid();
        second.legNumber = 2;
        second.fromPort = u"Saint-Tropez"_s;
        second.toPort = u"Calvi, Corsica"_s;
        second.departDate = first.eta();
        second.distanceNM = 0;
        second.speedKnots = 8.5;
        second.fuelAdded = 60;
        const auto add = [&](const QString &name, double lat, double lon) {
            Waypoint p;
            p.name = name;
            p.latitude = lat;
            p.longitude = lon;
            second.waypoints << p;
        };
        add(u"Saint-Tropez"_s, 43.2727, 6.6406);
        add(u"Cap Camarat"_s, 43.2000, 6.6800);
        add(u"Revellata"_s, 42.5833, 8.7333);
        add(u"Calvi"_s, 42.5667, 8.7569);
        plan.legs = {first, second};
        fx.store->addVoyagePlan(plan);

        VoyagePlannerView view(*fx.store);
        view.resize(1400, 1000);
        view.show();
        view.loadPlan(plan);
        QCoreApplication::processEvents();
        QVERIFY(view.grab().save(folder + u"/voyage-planner.png"_s));
        {
            VoyagePlan long_ = plan;
            for (int i = 0; i < 56; ++i) {
                Waypoint w;
                w.name
                    = i % 7 == 0 ? u"A very long waypoint name off the Corsican coast %1"_s.arg(i) : u"WP %1"_s.arg(i);
                w.latitude = 42.5 + i * 0.01;
                w.longitude = 8.7 - i * 0.02;
                w.notes = i % 5 == 0 ? u"Keep 2 NM off; <b>shoal</b>, \"rocks\""_s : QString();
                long_.legs[1].waypoints << w;
            }
            QFile pdf(folder + u"/voyage-plan.pdf"_s);
            QVERIFY(pdf.open(QIODevice::WriteOnly));
            pdf.write(VoyagePlanPDF::render(long_, u"Aurora"_s, Clock::now()));
        }

        const auto save = [&](QWidget &widget, const QString &name) { saveShownPicture(widget, folder + u'/' + name); };
        for (int i = 0; i < 6; ++i) {
            VoyagePlan more = plan;
            more.id = QUuid::createUuid();
            more.planName = u"Passage %1"_s.arg(i + 1);
            more.vesselID = i % 2 ? fx.other.id : fx.vessel.id;
            more.dateCreated = plan.dateCreated.addDays(-3 * i - 1);
            fx.store->addVoyagePlan(more);
        }
        VoyagePlanSearchView search(*fx.store, [](const VoyagePlan &) {});
        search.results().setTicked(plan.id, true);
        save(search, u"voyage-search.png"_s);

        SavedWaypoint nassau;
        nassau.name = u"Nassau Harbour"_s;
        nassau.latitude = 25.0806;
        nassau.longitude = -77.3500;
        nassau.category = u"Port"_s;
        nassau.notes = u"Call Nassau Harbour Control on VHF 16 before entering"_s;
        SavedWaypoint rock = nassau;
        rock.id = QUuid::createUuid();
        rock.name = u"Flat Rock <b>reef</b>"_s;
        rock.latitude = 26.99999999;
        rock.longitude = -77.1;
        rock.category = u"Hazard"_s;
        rock.notes.clear();
        SavedWaypoint bimini = nassau;
        bimini.id = QUuid::createUuid();
        bimini.name = u"Bimini Big Game Club"_s;
        bimini.latitude = 25.7264;
        bimini.longitude = -79.2972;
        bimini.category.clear();
        bimini.notes = u"Customs on the dock"_s;
        fx.store->setSavedWaypoints({nassau, rock, bimini});
        WaypointLibraryView library(*fx.store, WaypointLibraryView::Mode::browse);
        library.resize(620, 420);
        save(library, u"waypoint-library.png"_s);
        fx.store->defaults().setString(u"coordinateFormat"_s, u"dms"_s);
        WaypointLibraryView pick(*fx.store, WaypointLibraryView::Mode::pick);
        pick.resize(620, 420);
        save(pick, u"waypoint-library-pick-dms.png"_s);
        SavedWaypointEditor editor(*fx.store, nassau);
        save(editor, u"waypoint-editor.png"_s);
        // A file whose first line holds both separators and reads neither way.
        const WaypointCSV::Reading read
            = WaypointCSV::read(u"A;b,c\nNassau,25.08,-77.35\nHog Island,25.1,-77.3\n"_s, {});
        WaypointImportPreview preview(read.waypoints, fx.store->savedWaypoints(), nullptr, read.note());
        save(preview, u"waypoint-import-separator-unknown.png"_s);
        LibraryPickerForRoute routePicker(*fx.store, {}, {});
        save(routePicker, u"route-library-picker.png"_s);
        // The route planner over the stand-in's chart tiles and seamarks.
        QStandardPaths::setTestModeEnabled(true);
        CloudServerProcess server;
        if (server.start(u"pictures@example.com"_s, u"secret-password"_s)) {
            RoutePlannerSheet route(*fx.store, 2, plan.legs[1].waypoints);
            route.resize(1200, 720);
            route.map()->setTileBase(server.url() + u"/stub/tiles"_s);
            route.map()->setImageryBase(server.url() + u"/stub/tiles/imagery"_s);
            route.show();
            QTest::qWait(2500);
            save(route, u"route-planner.png"_s);
        }
        RoutePlannerSheet emptyRoute(*fx.store, 1, {});
        emptyRoute.map()->setTileBase(QString());
        emptyRoute.map()->setImageryBase(QString());
        emptyRoute.resize(1100, 660);
        save(emptyRoute, u"route-planner-grid.png"_s);

        SavedWaypointEditor bad(*fx.store, std::nullopt);
        bad.nameField()->setText(u"Somewhere"_s);
        bad.latitudeField()->setText(u"95"_s);
        save(bad, u"waypoint-editor-invalid.png"_s);
    }
};

QTEST_MAIN(TestVoyagePictures)
#include "tst_voyage_pictures.moc"
