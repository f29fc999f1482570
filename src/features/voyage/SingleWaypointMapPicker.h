#pragma once

#include "features/voyage/PlaceLookup.h"
#include "model/Waypoint.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QVBoxLayout;
class TileMapView;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// Picks one point on the chart, by a click or a place found by name, and hands it back as a
// waypoint with the place's name. "Use this location" accepts; `picked()` then holds the point.
class SingleWaypointMapPicker : public QDialog {
    Q_OBJECT
public:
    SingleWaypointMapPicker(const QString &initialName, std::optional<std::pair<double, double>> initial,
        const QString &coordinateFormat, QWidget *parent = nullptr);

    // A click on the chart: the pin moves there and the place's name is looked up.
    void pickPoint(double latitude, double longitude);
    void runSearch(const QString &text);
    void selectResult(const FoundPlace &place);
    void useLocation();

    bool hasPicked() const { return m_hasPicked; }
    const QString &pickedName() const { return m_pickedName; }
    const std::optional<Waypoint> &picked() const { return m_picked; }
    const QList<FoundPlace> &searchResults() const { return m_results; }
    ui::PillButton *useButton() const { return m_use; }
    TileMapView *map() const { return m_map; }

private:
    void refresh();

    QString m_initialName;
    QString m_format;
    double m_latitude = 25.7617;
    double m_longitude = -80.1918;
    bool m_hasPicked = false;
    QString m_pickedName;
    std::optional<Waypoint> m_picked;
    QList<FoundPlace> m_results;
    ui::Label *m_status;
    ui::PillButton *m_use;
    QLineEdit *m_search;
    QWidget *m_resultsBox;
    QVBoxLayout *m_resultsLayout;
    TileMapView *m_map;
};
