#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "features/voyage/SavedWaypointEditor.h"
#include "features/voyage/VoyagePlannerView.h"
#include "features/voyage/WaypointLibraryView.h"
#include "features/voyage/support/VoyageFixture.h"
#include "model/Coordinates.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

SavedWaypoint waypoint(
    const QString &name, double lat, double lon, const QString &category = {}, const QString &notes = {})
{
    SavedWaypoint w;
    w.name = name;
    w.latitude = lat;
    w.longitude = lon;
    w.category = category;
    w.notes = notes;
    return w;
}

QStringList shownNames(const WaypointLibraryFilter &filter)
{
    QStringList names;
    for (int row = 0; row < filter.rowCount(); ++row)
        names << filter.waypointAt(row).name;
    return names;
}

} // namespace

// The waypoint library: its order, search and categories, the editor's save, deletion that
// reaches the server, copying, picking into a plan, and the rights that gate each.
class TestWaypointLibrary : public QObject {
    Q_OBJECT
private slots:
    // The texts below are the English ones unless a test says otherwise.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void orderSearchAndCategories()
    {
        VoyageFixture fx;
        fx.store->setSavedWaypoints({waypoint(u"bimini"_s, 25.7, -79.3, u"port"_s),
            waypoint(u"Nassau"_s, 25.08, -77.35, u"Port"_s, u"fuel dock"_s),
            waypoint(u"Abaco"_s, 26.5, -77.1, u"Anchorage"_s), waypoint(u"Bimini"_s, 25.72, -79.29)});
        WaypointLibraryFilter library(fx.store->collection<SavedWaypoint>(), true);
        // One alphabet, equal names in stored order.
        QCOMPARE(shownNames(library), (QStringList {u"Abaco"_s, u"bimini"_s, u"Bimini"_s, u"Nassau"_s}));
        QCOMPARE(WaypointLibrary::categories(fx.store->savedWaypoints()),
            (QStringList {u"Anchorage"_s, u"Port"_s, u"port"_s}));
        library.setCategory(u"Port"_s);
        QCOMPARE(shownNames(library), QStringList {u"Nassau"_s});
        library.setCategory(std::nullopt);
        library.setSearch(u"  FUEL "_s);
        QCOMPARE(shownNames(library), QStringList {u"Nassau"_s});
        WaypointLibraryFilter routeList(fx.store->collection<SavedWaypoint>(), false);
        routeList.setSearch(u"fuel"_s);
        QCOMPARE(routeList.rowCount(), 0);

        // A waypoint added anywhere shows at once, in its place.
        fx.store->collection<SavedWaypoint>().add(waypoint(u"Allen Cay"_s, 24.7, -76.8));
        library.setSearch(QString());
        QCOMPARE(shownNames(library).first(), u"Abaco"_s);
        QCOMPARE(shownNames(library).at(1), u"Allen Cay"_s);
    }

    void emptyStates()
    {
        VoyageFixture fx;
        WaypointLibraryView view(*fx.store, WaypointLibraryView::Mode::browse);
        view.show();
        QCOMPARE(view.countText(), u"(0)"_s);
        QCOMPARE(view.emptyState()->titleLabel()->text(), u"Your waypoint library is empty"_s);
        QCOMPARE(view.categoryMenuItems(), QStringList {u"All categories"_s});
        fx.store->collection<SavedWaypoint>().add(waypoint(u"Nassau"_s, 25.08, -77.35));
        view.setSearchText(u"zzz"_s);
        QCOMPARE(view.emptyState()->titleLabel()->text(), u"No waypoints match"_s);
        QVERIFY(view.emptyState()->messageLabel()->isHidden());
        QCOMPARE(view.countText(), u"(1)"_s);
    }

    void editorAddsAndEdits()
    {
        VoyageFixture fx;
        SavedWaypointEditor add(*fx.store, std::nullopt);
        QVERIFY(!add.saveButton()->isEnabled());
        add.nameField()->setText(u"  Flat Rock \t"_s);
        add.latitudeField()->setText(u"95"_s);
        add.longitudeField()->setText(u"-77.5"_s);
        QVERIFY(!add.saveButton()->isEnabled());
        QVERIFY(add.statusLabel()->text().startsWith(u"⚠ Coordinates not recognized"_s));
        add.latitudeField()->setText(u"26°30'N"_s);
        QVERIFY(add.saveButton()->isEnabled());
        QCOMPARE(add.statusLabel()->text(), u"Parsed: 26.5000, -77.5000"_s);
        add.categoryField()->setText(u" Reef "_s);
        add.notesField()->setText(u" keep clear "_s);
        add.save();
        QCOMPARE(fx.store->savedWaypoints().size(), 1);
        const SavedWaypoint stored = fx.store->savedWaypoints()[0];
        QCOMPARE(stored.name, u"Flat Rock"_s);
        QCOMPARE(stored.category, u"Reef"_s);
        QCOMPARE(stored.notes, u" keep clear "_s);
        QCOMPARE(stored.latitude, 26.5);
        QVERIFY(fx.tracker->isDirty(u"saved_waypoints"_s, stored.id));

        // Untouched coordinates keep the stored, unrounded values; the DMS setting shows DMS.
        SavedWaypoint precise = stored;
        precise.latitude = 26.123456789;
        precise.longitude = -77.987654321;
        fx.store->collection<SavedWaypoint>().update(precise);
        fx.store->defaults().setString(u"coordinateFormat"_s, u"dms"_s);
        SavedWaypointEditor edit(*fx.store, precise);
        QCOMPARE(edit.latitudeField()->text(), Coordinates::formatCoordinateDMS(26.123456789, true));
        edit.nameField()->setText(u"Flat Rock Reef"_s);
        edit.save();
        QCOMPARE(fx.store->savedWaypoints().size(), 1);
        QCOMPARE(fx.store->savedWaypoints()[0].name, u"Flat Rock Reef"_s);
        QCOMPARE(fx.store->savedWaypoints()[0].latitude, 26.123456789);
        QCOMPARE(fx.store->savedWaypoints()[0].longitude, -77.987654321);
        QCOMPARE(fx.store->savedWaypoints()[0].createdAt, stored.createdAt);
    }

    // Decimal degrees typed as the locale writes numbers, within the globe's range; the degrees,
    // minutes and seconds forms read as before.
    void coordinatesTyped_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<std::optional<double>>("readLatitude");
        QTest::addColumn<std::optional<double>>("readLongitude");
        const std::optional<double> none;
        QTest::newRow("de decimal comma")
            << u"de_DE"_s << u"26,5"_s << u"-77,25"_s << std::optional(26.5) << std::optional(-77.25);
        QTest::newRow("de with a point") << u"de_DE"_s << u"26.5"_s << u"-77.25"_s << std::optional(26.5)
                                         << std::optional(-77.25);
        QTest::newRow("de DMS") << u"de_DE"_s << u"26°30'N"_s << u"77°15'00\"W"_s << std::optional(26.5)
                                << std::optional(-77.25);
        QTest::newRow("en comma parts degrees and minutes")
            << u"en_US"_s << u"26,30"_s << u"-77.25"_s << std::optional(26.5) << std::optional(-77.25);
        QTest::newRow("fr blanks part degrees and minutes")
            << u"fr_FR"_s << u"26 30 N"_s << u"-77,25"_s << std::optional(26.5) << std::optional(-77.25);
        QTest::newRow("de out of range") << u"de_DE"_s << u"95"_s << u"-181"_s << none << none;
        QTest::newRow("de no number") << u"de_DE"_s << u"abc"_s << u"26,5 Ost"_s << none << none;
    }
    void coordinatesTyped()
    {
        QFETCH(QString, locale);
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(std::optional<double>, readLatitude);
        QFETCH(std::optional<double>, readLongitude);
        VoyageFixture fx;
        SavedWaypointEditor editor(*fx.store, std::nullopt);
        editor.latitudeField()->setLocale(QLocale(locale));
        editor.longitudeField()->setLocale(QLocale(locale));
        editor.nameField()->setText(u"Spot"_s);
        editor.latitudeField()->setText(latitude);
        editor.longitudeField()->setText(longitude);
        QCOMPARE(editor.latitudeField()->value(), readLatitude);
        QCOMPARE(editor.longitudeField()->value(), readLongitude);
        QCOMPARE(editor.latitudeField()->isAcceptable(), readLatitude.has_value());
        QCOMPARE(editor.saveButton()->isEnabled(), readLatitude && readLongitude);
        QCOMPARE(editor.saveButton()->toolTip().isEmpty(), readLatitude && readLongitude);
        if (readLatitude && readLongitude) {
            editor.save();
            QCOMPARE(fx.store->savedWaypoints().value(0).latitude, *readLatitude);
            QCOMPARE(fx.store->savedWaypoints().value(0).longitude, *readLongitude);
        }
    }

    // A stored position shows as stored, in the locale's decimals, and, left alone, saves; Return
    // saves what was typed.
    void germanEditKeepsTheStoredPosition()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        VoyageFixture fx;
        SavedWaypoint stored = waypoint(u"Reef"_s, 26.123456789, -77.5);
        fx.store->collection<SavedWaypoint>().add(stored, 0);
        SavedWaypointEditor edit(*fx.store, stored);
        QCOMPARE(edit.latitudeField()->text(), u"26,123456789"_s);
        QCOMPARE(edit.longitudeField()->text(), u"-77,5"_s);
        QCOMPARE(edit.statusLabel()->text(), u"Parsed: 26,1235; -77,5000"_s);
        edit.show();
        edit.longitudeField()->setFocus();
        edit.longitudeField()->selectAll();
        QTest::keyClicks(edit.longitudeField(), u"-77,25"_s);
        QTest::keyClick(edit.longitudeField(), Qt::Key_Return); // Return saves
        QCOMPARE(fx.store->savedWaypoints()[0].latitude, 26.123456789);
        QCOMPARE(fx.store->savedWaypoints()[0].longitude, -77.25);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void deleteReachesTheServer()
    {
        VoyageFixture fx;
        const SavedWaypoint a = waypoint(u"A"_s, 1, 1);
        const SavedWaypoint b = waypoint(u"B"_s, 2, 2);
        fx.store->setSavedWaypoints({a, b});
        WaypointLibraryView view(*fx.store, WaypointLibraryView::Mode::browse);
        view.deleteWaypoint(a.id);
        QCOMPARE(fx.store->savedWaypoints().size(), 1);
        QCOMPARE(fx.store->savedWaypoints()[0].id, b.id);
        QVERIFY(fx.tracker->deletedIds(u"saved_waypoints"_s).contains(a.id.toString(QUuid::WithoutBraces).toLower()));
        view.deleteWaypoint(a.id); // gone already: nothing changes
        QCOMPARE(fx.store->savedWaypoints().size(), 1);
    }

    void copyAndPick()
    {
        VoyageFixture fx;
        const SavedWaypoint w = waypoint(u"Cap"_s, 43.5, 7.25);
        fx.store->setSavedWaypoints({w});
        WaypointLibraryView browse(*fx.store, WaypointLibraryView::Mode::browse);
        browse.copyCoordinates(w.id);
        QCOMPARE(QApplication::clipboard()->text(), u"43.5000, 7.2500"_s);
        QCOMPARE(browse.copiedID(), w.id);
        QTRY_VERIFY_WITH_TIMEOUT(!browse.copiedID(), 3000);

        VoyagePlannerView planner(*fx.store);
        planner.show();
        planner.presentWaypointLibrary();
        auto *library = qobject_cast<WaypointLibraryView *>(planner.shownSheet());
        QVERIFY(library);
        library->pick(w.id);
        QCOMPARE(planner.plan().legs.last().waypoints.size(), 1);
        QCOMPARE(planner.plan().legs.last().waypoints[0].name, u"Cap"_s);
        QTRY_VERIFY(!planner.shownSheet());
    }

    void rights_data()
    {
        QTest::addColumn<int>("who");
        QTest::addColumn<bool>("mayAdd");
        QTest::addColumn<bool>("mayEdit");
        QTest::addColumn<bool>("mayDelete");
        QTest::newRow("no member record") << int(VoyageFixture::Who::nobody) << true << true << true;
        QTest::newRow("owner") << int(VoyageFixture::Who::owner) << true << true << true;
        QTest::newRow("editor") << int(VoyageFixture::Who::editor) << true << true << false;
        QTest::newRow("view only") << int(VoyageFixture::Who::viewOnly) << false << false << false;
        QTest::newRow("read-only voyage module")
            << int(VoyageFixture::Who::readOnlyOverride) << false << false << false;
    }
    void rights()
    {
        QFETCH(int, who);
        QFETCH(bool, mayAdd);
        QFETCH(bool, mayEdit);
        QFETCH(bool, mayDelete);
        VoyageFixture fx;
        const SavedWaypoint w = waypoint(u"A"_s, 1, 1);
        fx.store->setSavedWaypoints({w});
        fx.become(VoyageFixture::Who(who));
        WaypointLibraryView view(*fx.store, WaypointLibraryView::Mode::browse);
        view.show();
        QCOMPARE(!view.newButton()->isHidden(), mayAdd);
        view.presentEdit(w.id);
        QCOMPARE(view.shownSheet() != nullptr, mayEdit);
        if (view.shownSheet())
            view.shownSheet()->close();
        QTRY_VERIFY(!view.shownSheet());
        // The row offers its edit pencil, and a click on it opens the editor, only with the right.
        QCOMPARE(view.rowsOfferEditing(), mayEdit);
        const QRect row = view.list()->visualRect(view.list()->model()->index(0, 0));
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 40, row.center().y()));
        QCOMPARE(view.shownSheet() != nullptr, mayEdit);
        if (view.shownSheet())
            view.shownSheet()->close();
        QTRY_VERIFY(!view.shownSheet());
        view.deleteWaypoint(w.id);
        QCOMPARE(fx.store->savedWaypoints().isEmpty(), mayDelete);
    }
};

QTEST_MAIN(TestWaypointLibrary)
#include "tst_waypoint_library.moc"
