#pragma once

#include "features/voyage/PlaceLookup.h"
#include "model/Waypoint.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <functional>

class AppViewModel;
class QVBoxLayout;
class QStackedWidget;
class TileMapView;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// Draws the route of one leg: clicks on the chart, places found by name and picks from the
// waypoint library become waypoints in order; they are reordered, removed, annotated and saved to
// the library, and the great-circle total is shown. The chart opens on the leg's route and follows
// a waypoint added out of its sight. Save route hands the list back; the sheet never writes the
// plan.
class RoutePlannerSheet : public QDialog {
    Q_OBJECT
public:
    RoutePlannerSheet(AppViewModel &vm, int legNumber, QList<Waypoint> initialWaypoints, QWidget *parent = nullptr);

    // Read-only shows the route and its notes and changes nothing: for a plan the member may not
    // save.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

    const QList<Waypoint> &route() const { return m_route; }
    // "Add 2+ waypoints to compute distance", "3 waypoints · 12.3 NM total".
    QString distanceSummary() const;

    // Appends "Waypoint n" at the point and asks for its place name, which renames that waypoint
    // (found by id, wherever it moved) while it still has its given name.
    void addClickedPoint(double latitude, double longitude);
    void applyGeocodedName(const QUuid &id, const QString &name);
    // Searches places for the typed text; the results list offers up to 6.
    void searchPlaces(const QString &text);
    void addSearchResult(const FoundPlace &place);
    const QList<FoundPlace> &searchResults() const { return m_results; }
    void addSavedWaypoint(const QString &name, double latitude, double longitude, const QString &notes);
    void moveWaypointUp(const QUuid &id);
    void moveWaypointDown(const QUuid &id);
    void removeWaypoint(const QUuid &id);
    void clearAll();
    void toggleNoteEditor(const QUuid &id);
    // Adds the waypoint to the account's library (the add right), unless the library holds a
    // waypoint within 0.0001° of it already.
    void saveToLibrary(const QUuid &id);
    void presentLibrary();

    TileMapView *map() const { return m_map; }
    ui::PillButton *saveButton() const { return m_save; }
    ui::PillButton *seamarksButton() const { return m_seamarks; }
    QDialog *shownSheet() const { return m_sheet; }

private:
    void rebuildRows();
    void showResults();
    void routeChanged();
    qsizetype indexOf(const QUuid &id) const;
    QList<std::pair<double, double>> routePoints() const;
    // Moves the chart to show the whole route when a waypoint added by search or from the library
    // lies outside it.
    void bringIntoView(const Waypoint &added);

    AppViewModel &m_vm;
    QList<Waypoint> m_route;
    QSet<QUuid> m_expandedNotes;
    QList<FoundPlace> m_results;
    QWidget *m_resultsBox;
    QVBoxLayout *m_resultsLayout;
    class QLineEdit *m_search;
    TileMapView *m_map;
    ui::Label *m_summary;
    ui::PillButton *m_seamarks;
    ui::PillButton *m_save;
    ui::PillButton *m_clearAll;
    ui::PillButton *m_library;
    bool m_editable = true;
    QStackedWidget *m_listStack;
    QWidget *m_rows;
    QVBoxLayout *m_rowLayout;
    QPointer<QDialog> m_sheet;
};
