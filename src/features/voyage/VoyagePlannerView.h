#pragma once

#include "model/VoyagePlan.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class AppViewModel;
class FuelPanel;
class LegCard;
class QDialog;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The Voyage tab: one working plan of the selected vessel, edited in place by the fuel panel and
// one card per leg. Nothing reaches the store until Save; loading a plan, New and a change of
// vessel replace the working plan.
class VoyagePlannerView : public QWidget {
    Q_OBJECT
public:
    explicit VoyagePlannerView(AppViewModel &vm, QWidget *parent = nullptr);

    const VoyagePlan &plan() const { return m_plan; }
    // Replaces the working plan (a loaded plan, as it is stored).
    void loadPlan(const VoyagePlan &plan);
    // Stores the working plan: an update when the store has its id, else a new plan. Refused
    // without the right to add (new) or edit (stored), and a new plan needs a selected vessel.
    void savePlan();
    void startNewPlan();
    void addLeg();
    void removeLastLeg();
    // What the library's pick does: the point goes to the last leg's route.
    void addLibraryWaypoint(const QString &name, double latitude, double longitude);
    // Writes a route into the leg with that id; an unknown id changes nothing.
    void setLegRoute(const QUuid &legID, const QList<Waypoint> &route);

    // Asks where to write the working plan as CSV; the plan's own vessel names it.
    void exportCSV();
    // Asks where to write the working plan as PDF (needs a selected vessel).
    void exportPDF();

    // Opens the search over every plan; its Load Plan replaces the working plan.
    void presentSearch();
    // Opens the library to pick a waypoint for the last leg's route.
    void presentWaypointLibrary();
    QDialog *shownSheet() const { return m_sheet; }

    // The saved plans of the selected vessel, newest first; "Load Plan" offers the first five.
    QList<VoyagePlan> vesselPlans() const;
    QStringList loadMenuTitles() const;

    // Opens the route planner for the leg; Save route writes the route into that leg.
    void presentRoutePlanner(const QUuid &legID);

    QList<LegCard *> legCards() const { return m_cards; }
    FuelPanel *fuelPanel() const { return m_fuel; }
    QLineEdit *planNameField() const { return m_name; }
    QPlainTextEdit *notesField() const { return m_notes; }
    ui::PillButton *addLegButton() const { return m_addLeg; }
    ui::PillButton *removeLegButton() const { return m_removeLeg; }
    ui::PillButton *saveButton() const { return m_save; }
    ui::PillButton *loadButton() const { return m_load; }
    ui::Label *vesselNameLabel() const { return m_vesselName; }

signals:
    // The working plan changed (an edit, a load, New, a vessel change).
    void planChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initializeForVessel();
    void onSelectedVesselChanged();
    void replacePlan(VoyagePlan plan);
    void rebuildLegCards();
    void refreshFigures();
    void refreshHeader();
    void refreshRights();
    bool storesPlan(const QUuid &id) const;
    // Whether the member may save the working plan: edit a stored plan, add a new one.
    bool planEditable() const;

    AppViewModel &m_vm;
    VoyagePlan m_plan;
    // The stored plan as it was loaded or last saved: what the working plan's changes are told from.
    std::optional<VoyagePlan> m_opened;
    VoyageLeg m_detachedLeg;
    bool m_didLoad = false;
    std::optional<QUuid> m_lastVesselID;

    ui::Label *m_vesselName;
    QLineEdit *m_name;
    ui::PillButton *m_load;
    QMenu *m_loadMenu;
    ui::PillButton *m_save;
    ui::PillButton *m_new;
    QPointer<QDialog> m_sheet;
    FuelPanel *m_fuel;
    QVBoxLayout *m_legColumn;
    QList<LegCard *> m_cards;
    ui::PillButton *m_addLeg;
    ui::PillButton *m_removeLeg;
    QPlainTextEdit *m_notes;
};
