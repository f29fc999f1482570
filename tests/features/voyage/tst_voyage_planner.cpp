#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "features/voyage/FuelPanel.h"
#include "features/voyage/LegCard.h"
#include "features/voyage/PlanNumberField.h"
#include "features/voyage/RoutePlannerSheet.h"
#include "features/voyage/VoyageFigures.h"
#include "features/voyage/VoyagePlannerView.h"
#include "features/voyage/support/VoyageFixture.h"
#include "model/Clock.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Types into a number field and ends editing, as leaving the field does.
void type(PlanNumberField *field, const QString &text)
{
    QVERIFY(field);
    field->setText(text);
    field->setModified(true);
    emit field->editingFinished();
}

} // namespace

// The Voyage tab: its working plan through vessel changes, save, load and New, the legs and
// their figures, the fuel panel, and the rights that gate adding and saving.
class TestVoyagePlanner : public QObject {
    Q_OBJECT
private slots:
    // The figures below are the English ones unless a test says otherwise.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void opensOnAFreshPlanForTheSelectedVessel()
    {
        VoyageFixture fx;
        VoyagePlannerView view(*fx.store);
        view.show();
        QCOMPARE(view.plan().vesselID, fx.vessel.id);
        QCOMPARE(view.plan().planName, u"New Voyage Plan"_s);
        QCOMPARE(view.plan().unusablePct, 0.0);
        QCOMPARE(view.plan().legs.size(), 1);
        QCOMPARE(view.vesselNameLabel()->text(), u"Aurora"_s);

        VoyageFixture none;
        none.store->setSelectedVesselID(std::nullopt);
        VoyagePlannerView placeholder(*none.store);
        placeholder.show();
        QCOMPARE(placeholder.plan().unusablePct, 0.05);
        QCOMPARE(placeholder.plan().contingencyPct, 0.05);
        // Save and New need a vessel.
        const QUuid id = placeholder.plan().id;
        placeholder.savePlan();
        placeholder.startNewPlan();
        QVERIFY(none.store->voyagePlans().isEmpty());
        QCOMPARE(placeholder.plan().id, id);
    }

    void vesselChangesReplaceTheWorkingPlan()
    {
        VoyageFixture fx;
        VoyagePlannerView view(*fx.store);
        view.show();
        view.planNameField()->setText(u"Edited"_s);
        emit view.planNameField()->textEdited(u"Edited"_s);
        view.hide();
        view.show();
        QCOMPARE(view.plan().planName, u"Edited"_s);

        // No vessel, then the same one again: the edit stays.
        fx.store->setSelectedVesselID(std::nullopt);
        QCOMPARE(view.plan().planName, u"Edited"_s);
        fx.store->setSelectedVesselID(fx.vessel.id);
        QCOMPARE(view.plan().planName, u"Edited"_s);

        fx.store->setSelectedVesselID(fx.other.id);
        QCOMPARE(view.plan().planName, u"New Voyage Plan"_s);
        QCOMPARE(view.plan().vesselID, fx.other.id);
        QCOMPARE(view.vesselNameLabel()->text(), u"Borealis"_s);
    }

    void saveUpdatesThenNewAddsAnother()
    {
        VoyageFixture fx;
        VoyagePlannerView view(*fx.store);
        view.show();
        view.savePlan();
        const QUuid first = view.plan().id;
        view.notesField()->setPlainText(u"Wind SW 15"_s);
        view.savePlan();
        QCOMPARE(fx.store->voyagePlans().size(), 1);
        QCOMPARE(fx.store->voyagePlans()[0].id, first);
        QCOMPARE(fx.store->voyagePlans()[0].notes, u"Wind SW 15"_s);
        QVERIFY(fx.tracker->isDirty(u"voyage_plans"_s, first));

        view.startNewPlan();
        QVERIFY(view.plan().id != first);
        view.savePlan();
        QCOMPARE(fx.store->voyagePlans().size(), 2);
        QVERIFY(!view.loadButton()->isHidden());
    }

    void loadedPlanKeepsItsVessel()
    {
        VoyageFixture fx;
        const VoyagePlan theirs = fx.plan(u"Borealis run"_s, fx.other.id, 3);
        fx.store->addVoyagePlan(theirs);
        VoyagePlannerView view(*fx.store);
        view.show();
        view.loadPlan(theirs);
        view.planNameField()->setText(u"Borealis run 2"_s);
        emit view.planNameField()->textEdited(u"Borealis run 2"_s);
        view.savePlan();
        QCOMPARE(fx.store->voyagePlans().size(), 1);
        QCOMPARE(fx.store->voyagePlans()[0].vesselID, fx.other.id);
        QCOMPARE(fx.store->voyagePlans()[0].planName, u"Borealis run 2"_s);
        QCOMPARE(fx.store->voyagePlans()[0].dateCreated, theirs.dateCreated);
    }

    void loadMenuOffersTheFiveNewest()
    {
        VoyageFixture fx;
        VoyagePlannerView view(*fx.store);
        view.show();
        QVERIFY(view.loadButton()->isHidden());
        for (int day = 1; day <= 7; ++day)
            fx.store->addVoyagePlan(fx.plan(u"Plan %1"_s.arg(day), fx.vessel.id, day));
        fx.store->addVoyagePlan(fx.plan(u"Other"_s, fx.other.id, 20));
        QVERIFY(!view.loadButton()->isHidden());
        QCOMPARE(
            view.loadMenuTitles(), (QStringList {u"Plan 7"_s, u"Plan 6"_s, u"Plan 5"_s, u"Plan 4"_s, u"Plan 3"_s}));
    }

    void legsAddAndRemove()
    {
        VoyageFixture fx;
        VoyagePlannerView view(*fx.store);
        view.show();
        QVERIFY(view.removeLegButton()->isHidden());
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!view.addLegButton()->isHidden());
            view.addLeg();
        }
        QCOMPARE(view.plan().legs.size(), 4);
        QVERIFY(view.addLegButton()->isHidden());
        view.addLeg();
        QCOMPARE(view.plan().legs.size(), 4);
        QCoreApplication::processEvents();
        QCOMPARE(view.legCards().size(), 4);
        view.removeLastLeg();
        QCOMPARE(view.plan().legs.size(), 3);
        QCOMPARE(view.plan().legs.last().legNumber, 3);
        QVERIFY(!view.addLegButton()->isHidden());
    }

    void rights_data()
    {
        QTest::addColumn<int>("who");
        QTest::addColumn<bool>("mayAdd");
        QTest::newRow("no member record") << int(VoyageFixture::Who::nobody) << true;
        QTest::newRow("owner") << int(VoyageFixture::Who::owner) << true;
        QTest::newRow("editor") << int(VoyageFixture::Who::editor) << true;
        QTest::newRow("view only") << int(VoyageFixture::Who::viewOnly) << false;
        QTest::newRow("read-only voyage module") << int(VoyageFixture::Who::readOnlyOverride) << false;
    }
    void rights()
    {
        QFETCH(int, who);
        QFETCH(bool, mayAdd);
        VoyageFixture fx;
        VoyagePlan stored = fx.plan(u"Stored"_s, fx.vessel.id, 2);
        VoyageFigures::addLeg(stored);
        fx.store->addVoyagePlan(stored);
        fx.become(VoyageFixture::Who(who));
        VoyagePlannerView view(*fx.store);
        view.show();
        QCOMPARE(!view.addLegButton()->isHidden(), mayAdd);
        QCOMPARE(view.saveButton()->isEnabled(), mayAdd);
        view.addLeg();
        QCOMPARE(view.plan().legs.size(), mayAdd ? 2 : 1);
        view.savePlan();
        QCOMPARE(fx.store->voyagePlans().size(), mayAdd ? 2 : 1);

        view.loadPlan(stored);
        QCOMPARE(view.saveButton()->isEnabled(), mayAdd);
        view.notesField()->setPlainText(u"changed"_s);
        view.savePlan();
        QCOMPARE(fx.store->collection<VoyagePlan>().find(stored.id)->notes, mayAdd ? u"changed"_s : QString());

        // A plan the member may not save takes no typing: every field of it is read-only.
        QCOMPARE(view.planNameField()->isReadOnly(), !mayAdd);
        QCOMPARE(view.notesField()->isReadOnly(), !mayAdd);
        LegCard *card = view.legCards().value(0);
        QVERIFY(card);
        QCOMPARE(card->fromField()->isReadOnly(), !mayAdd);
        QCOMPARE(card->numberField(u"Speed (kts)"_s)->isReadOnly(), !mayAdd);
        QCOMPARE(card->departToggle()->isEnabled(), mayAdd);
        QCOMPARE(view.fuelPanel()->field(u"Fuel Onboard"_s)->isReadOnly(), !mayAdd);
        QCOMPARE(view.removeLegButton()->isHidden(), !mayAdd);
        view.removeLastLeg();
        QCOMPARE(view.plan().legs.size(), mayAdd ? 1 : 2);
    }

    // The route of a plan the member may not save is shown on the chart and changes nothing.
    void routeOfAPlanThatCannotBeSavedIsOnlyShown()
    {
        VoyageFixture fx;
        VoyagePlan stored = fx.plan(u"Stored"_s, fx.vessel.id, 1);
        Waypoint a;
        a.name = u"Nice"_s;
        a.latitude = 43.7;
        a.longitude = 7.27;
        a.notes = u"Fuel dock"_s;
        Waypoint b = a;
        b.id = QUuid::createUuid();
        b.name = u"Monaco"_s;
        b.longitude = 7.42;
        b.notes.clear();
        stored.legs.first().waypoints = {a, b};
        fx.store->addVoyagePlan(stored);
        fx.become(VoyageFixture::Who::viewOnly);
        VoyagePlannerView view(*fx.store);
        view.show();
        view.loadPlan(stored);
        LegCard *card = view.legCards().value(0);
        QCOMPARE(card->routeButtonText(), u"Show route on map"_s);
        QVERIFY(!card->showsClearRoute());
        view.presentRoutePlanner(stored.legs.first().id);
        auto *sheet = qobject_cast<RoutePlannerSheet *>(view.shownSheet());
        QVERIFY(sheet);
        QVERIFY(!sheet->isEditable());
        QVERIFY(sheet->saveButton()->isHidden());
        sheet->addClickedPoint(43.5, 7.0);
        sheet->removeWaypoint(a.id);
        QCOMPARE(sheet->route().size(), 2);
        // The note that is there shows, read-only; none is offered where there is none.
        sheet->toggleNoteEditor(a.id);
        const QList<QPlainTextEdit *> notes = sheet->findChildren<QPlainTextEdit *>();
        QCOMPARE(notes.size(), 1);
        QVERIFY(notes.first()->isReadOnly());
        QCOMPARE(notes.first()->toPlainText(), u"Fuel dock"_s);
        sheet->accept();
        QCOMPARE(view.plan().legs.first().waypoints, stored.legs.first().waypoints);
    }

    void legCardFigures()
    {
        VoyageFixture fx;
        VoyagePlannerView view(*fx.store);
        view.resize(1200, 900);
        view.show();
        LegCard *card = view.legCards().value(0);
        QVERIFY(card);
        type(card->numberField(u"Distance (NM)"_s), u"30"_s);
        type(card->numberField(u"Speed (kts)"_s), u"10"_s);
        type(card->numberField(u"Eng Burn (GPH)"_s), u"10"_s);
        type(card->numberField(u"Gen Burn (GPH)"_s), u"2"_s);
        QCOMPARE(card->figure(u"Minutes"_s), u"180"_s);
        QCOMPARE(card->figure(u"Hours"_s), u"3.0"_s);
        QCOMPARE(card->figure(u"ETA"_s), u"—"_s);
        QCOMPARE(card->figure(u"Eng Consumed"_s), u"30.0 gal"_s);
        QCOMPARE(card->figure(u"Gen Consumed"_s), u"6.0 gal"_s);
        QCOMPARE(card->figure(u"Total Fuel Needed"_s), u"36.0 gal"_s);
        QCOMPARE(card->figure(u"Gen Idle Fuel"_s), u"1.2 gal"_s);
        QCOMPARE(card->figure(u"Leg Fuel Consumed"_s), u"30.0 gal"_s);
        QCOMPARE(view.fuelPanel()->value(u"Total Needed"_s), u"36.0 gal"_s);
        QCOMPARE(view.fuelPanel()->verdict(), u"FUEL: NO-GO"_s);

        // The departure toggle stores the picker's date; the ETA follows.
        card->departToggle()->setChecked(true);
        QVERIFY(view.plan().legs[0].departDate);
        QVERIFY(card->figure(u"ETA"_s) != u"—"_s);
        const QDateTime shown = *view.plan().legs[0].departDate;
        card->departToggle()->setChecked(false);
        QVERIFY(!view.plan().legs[0].departDate);
        card->departToggle()->setChecked(true);
        QCOMPARE(*view.plan().legs[0].departDate, shown);

        // Bad text keeps the value and stays as typed, saying so; a negative speed is stored and
        // gives no time.
        for (const QString &bad : {u"abc"_s, u"inf"_s, u"0x10"_s}) {
            type(card->numberField(u"Speed (kts)"_s), bad);
            QCOMPARE(view.plan().legs[0].speedKnots, 10.0);
            QCOMPARE(card->numberField(u"Speed (kts)"_s)->text(), bad);
            QVERIFY(!card->numberField(u"Speed (kts)"_s)->isAcceptable());
        }
        type(card->numberField(u"Speed (kts)"_s), u"-5"_s);
        QCOMPARE(view.plan().legs[0].speedKnots, -5.0);
        QCOMPARE(card->figure(u"Hours"_s), u"0.0"_s);
        QCOMPARE(card->figure(u"ETA"_s), u"—"_s);

        // The grid's columns follow the card's width.
        QCoreApplication::processEvents();
        const auto widths = card->gridWidths();
        QVERIFY(widths[0] > widths[6]);
    }

    void untouchedNumbersKeepTheirPrecision()
    {
        VoyageFixture fx;
        VoyagePlan stored = fx.plan(u"Precise"_s, fx.vessel.id, 2);
        stored.legs[0].distanceNM = 12.34567;
        stored.contingencyPct = 0.123456;
        fx.store->addVoyagePlan(stored);
        VoyagePlannerView view(*fx.store);
        view.show();
        view.loadPlan(stored);
        LegCard *card = view.legCards().value(0);
        PlanNumberField *distance = card->numberField(u"Distance (NM)"_s);
        QCOMPARE(distance->text(), QLocale().toString(12.346)); // shown in the user's locale
        distance->setModified(false);
        emit distance->editingFinished();
        emit view.fuelPanel()->field(u"Contingency"_s)->editingFinished();
        view.savePlan();
        QCOMPARE(fx.store->voyagePlans()[0].legs[0].distanceNM, 12.34567);
        QCOMPARE(fx.store->voyagePlans()[0].contingencyPct, 0.123456);
    }

    // Under German, what is typed as German writes it is stored, a number read back untouched keeps
    // its stored value, and the figures beside it read the same way.
    void germanNumbersTypedAndShown()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        VoyageFixture fx;
        VoyagePlan stored = fx.plan(u"Deutsch"_s, fx.vessel.id, 2);
        stored.fuelPricePerGallon = 4.125;
        stored.contingencyPct = 0.07;
        fx.store->addVoyagePlan(stored);
        VoyagePlannerView view(*fx.store);
        view.show();
        view.loadPlan(stored);
        LegCard *card = view.legCards().value(0);
        FuelPanel *panel = view.fuelPanel();
        QCOMPARE(panel->field(u"Fuel Price"_s)->text(), u"4,125"_s);
        QCOMPARE(panel->field(u"Contingency"_s)->text(), u"7"_s);
        // Typed without leaving the field: Save takes it.
        card->numberField(u"Distance (NM)"_s)->setText(u"1.234,5"_s);
        card->numberField(u"Distance (NM)"_s)->setModified(true);
        type(card->numberField(u"Speed (kts)"_s), u"12,5"_s);
        type(card->numberField(u"Eng Burn (GPH)"_s), u"10.5"_s);
        type(panel->field(u"Fuel Onboard"_s), u"2.000"_s);
        view.savePlan();
        const VoyagePlan saved = fx.store->voyagePlans()[0];
        QCOMPARE(saved.legs[0].distanceNM, 1234.5);
        QCOMPARE(saved.legs[0].speedKnots, 12.5);
        QCOMPARE(saved.legs[0].engineBurnGPH, 10.5);
        QCOMPARE(saved.fuelTankGallons, 2000.0);
        QCOMPARE(saved.fuelPricePerGallon, 4.125);
        QCOMPARE(saved.contingencyPct, 0.07);
        QCOMPARE(card->numberField(u"Distance (NM)"_s)->text(), u"1234,5"_s);
        QCOMPARE(card->figure(u"Hours"_s), u"98,8"_s); // as the totals and the pages give a leg's hours
        QCOMPARE(card->figure(u"Eng Consumed"_s), u"1.037,0 gal"_s);
        QCOMPARE(panel->value(u"Total Distance"_s), u"1.234,5 NM"_s);
        QCOMPARE(panel->value(u"Est. Cost"_s), u"4.277,54\u00a0$"_s);

        // Text that reads as no number shows so; leaving the field keeps the stored value and the
        // text as typed, and the plan is not saved while it stands (Fuel Onboard never shows 0
        // for what it could not read).
        PlanNumberField *speed = card->numberField(u"Speed (kts)"_s);
        speed->setText(u"12 kn"_s);
        QVERIFY(!speed->isAcceptable());
        QCOMPARE(speed->problem(), u"Not a number"_s);
        type(speed, u"12 kn"_s);
        QCOMPARE(view.plan().legs[0].speedKnots, 12.5);
        QCOMPARE(speed->text(), u"12 kn"_s);
        PlanNumberField *onboard = panel->field(u"Fuel Onboard"_s);
        type(onboard, u"1'250.5"_s);
        QCOMPARE(onboard->text(), u"1'250.5"_s);
        QVERIFY(!onboard->isAcceptable());
        view.savePlan();
        QCOMPARE(fx.store->voyagePlans()[0].fuelTankGallons, 2000.0);
        QCOMPARE(fx.store->voyagePlans()[0].legs[0].speedKnots, 12.5);
        type(speed, u"14"_s);
        type(onboard, u"2.500"_s);
        view.savePlan();
        QCOMPARE(fx.store->voyagePlans()[0].fuelTankGallons, 2500.0);
        QCOMPARE(fx.store->voyagePlans()[0].legs[0].speedKnots, 14.0);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // A number being typed when the window closes is committed as the field loses the focus; the
    // planner then fills its figures in without making widgets in a window going away.
    void closingWhileTypingAFigure()
    {
        VoyageFixture fx;
        auto *window = new QMainWindow;
        auto *view = new VoyagePlannerView(*fx.store);
        window->setCentralWidget(view);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        PlanNumberField *distance = view->legCards().value(0)->numberField(u"Distance (NM)"_s);
        distance->setFocus();
        QTest::keyClicks(distance, u"42"_s);
        QVERIFY(distance->hasFocus());
        delete window;
    }

    void routedLegTakesItsDistanceFromTheRoute()
    {
        VoyageFixture fx;
        VoyagePlannerView view(*fx.store);
        view.show();
        LegCard *card = view.legCards().value(0);
        type(card->numberField(u"Distance (NM)"_s), u"20"_s);
        QCOMPARE(card->routeStatus(), u"Manual distance — click to plan on a map"_s);
        QVERIFY(!card->showsClearRoute());

        view.addLibraryWaypoint(u"A"_s, 0, 0);
        QCOMPARE(card->routeStatus(), u"1 waypoint (need 2+)"_s);
        QVERIFY(card->distanceEditable());
        QVERIFY(card->showsClearRoute());
        view.addLibraryWaypoint(u"B"_s, 0, 0.1);
        view.addLibraryWaypoint(u"C"_s, 0, 0.2);
        QVERIFY(!card->distanceEditable());
        QCOMPARE(card->distanceHelp(), u"Computed from 3 waypoints. Clear waypoints to enter manually."_s);
        QCOMPARE(card->routeStatus(), u"3 waypoints · 12.0 NM"_s);
        QCOMPARE(view.fuelPanel()->value(u"Leg 1"_s).left(7), u"12.0 NM"_s);
        QCOMPARE(view.plan().legs[0].distanceNM, 20.0);

        card->clearRouteButton()->click();
        QVERIFY(view.plan().legs[0].waypoints.isEmpty());
        QVERIFY(card->distanceEditable());
        QCOMPARE(card->numberField(u"Distance (NM)"_s)->text(), u"20"_s);
    }

    void fuelPanelBudget()
    {
        VoyageFixture fx;
        VoyagePlannerView view(*fx.store);
        view.show();
        FuelPanel *panel = view.fuelPanel();
        type(panel->field(u"Fuel Onboard"_s), u"100"_s);
        type(panel->field(u"Bunker Tanks"_s), u"50"_s);
        QCOMPARE(panel->value(u"Total Fuel"_s), u"150.0 gal / 567.8 L"_s);
        type(panel->field(u"Unusable"_s), u"5"_s);
        QCOMPARE(view.plan().unusablePct, 0.05);
        QCOMPARE(panel->value(u"Unusable"_s), u"7.5 gal"_s);
        QCOMPARE(panel->value(u"Available"_s), u"142.5 gal"_s);
        type(panel->field(u"Contingency"_s), u"20"_s);
        QCOMPARE(panel->value(u"Reserve"_s), u"28.5 gal"_s);
        QCOMPARE(panel->value(u"Surplus/Deficit"_s), u"114.0 gal"_s);
        QCOMPARE(panel->verdict(), u"FUEL: GO"_s);
        QCOMPARE(panel->value(u"Total Minutes"_s), u"0 min"_s);
        QCOMPARE(panel->value(u"Days Underway"_s), u"0.00 days"_s);

        // The default burn rate fills legs still at 0 and leaves a set rate alone.
        view.addLeg();
        LegCard *second = view.legCards().value(1);
        type(second->numberField(u"Eng Burn (GPH)"_s), u"8"_s);
        type(panel->field(u"Engine Burn Rate"_s), u"12"_s);
        QCOMPARE(view.plan().legs[0].engineBurnGPH, 12.0);
        QCOMPARE(view.plan().legs[1].engineBurnGPH, 8.0);
        QCOMPARE(view.legCards().value(0)->numberField(u"Eng Burn (GPH)"_s)->text(), u"12"_s);
    }
};

QTEST_MAIN(TestVoyagePlanner)
#include "tst_voyage_planner.moc"
