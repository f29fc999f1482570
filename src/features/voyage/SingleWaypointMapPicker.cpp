#include "features/voyage/SingleWaypointMapPicker.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Typography.h"
#include "features/voyage/MapSheetParts.h"
#include "features/voyage/TileMapView.h"
#include "model/Coordinates.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

SingleWaypointMapPicker::SingleWaypointMapPicker(const QString &initialName,
    std::optional<std::pair<double, double>> initial, const QString &coordinateFormat, QWidget *parent)
    : QDialog(parent), m_initialName(initialName), m_format(coordinateFormat)
{
    setWindowTitle(u"Pick Location"_s);
    setMinimumSize(800, 560);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const MapSheetParts::Header header
        = MapSheetParts::addHeader(this, outer, u"Pick Location"_s, 220, u"Use this location"_s);
    m_status = header.status;
    m_use = header.confirm;
    connect(m_use, &QPushButton::clicked, this, &SingleWaypointMapPicker::useLocation);

    m_search = MapSheetParts::addPlaceSearch(
        outer, u"Search a place name…"_s, this, this, [this](const QString &text) { runSearch(text); },
        [this] {
            m_results.clear();
            refresh();
        });
    m_resultsBox = new QWidget(this);
    m_resultsLayout = new QVBoxLayout(m_resultsBox);
    m_resultsLayout->setContentsMargins(8, 0, 8, 4);
    m_resultsLayout->setSpacing(0);
    outer->addWidget(m_resultsBox);
    outer->addWidget(new ui::Divider(this));

    m_map = new TileMapView(this);
    // The chart opens on its usual region; an adopted point only moves the pin.
    m_map->showRegion(m_latitude, m_longitude, 4.0);
    connect(m_map, &TileMapView::clicked, this, &SingleWaypointMapPicker::pickPoint);
    MapSheetParts::showMapType(header.mapType, m_map);
    outer->addWidget(m_map, 1);
    if (initial) {
        m_latitude = initial->first;
        m_longitude = initial->second;
        m_hasPicked = true;
    }
    refresh();
}

void SingleWaypointMapPicker::pickPoint(double latitude, double longitude)
{
    m_latitude = latitude;
    m_longitude = longitude;
    m_hasPicked = true;
    refresh();
    PlaceLookup::standard()->reverse(latitude, longitude, this, [this, latitude, longitude](const QString &name) {
        // Only for the point still picked: a later click has its own look-up.
        if (!name.isEmpty() && m_latitude == latitude && m_longitude == longitude) {
            m_pickedName = name;
            refresh();
        }
    });
}

void SingleWaypointMapPicker::runSearch(const QString &text)
{
    MapSheetParts::findPlaces(text, this, [this](QList<FoundPlace> places) {
        m_results = std::move(places);
        refresh();
    });
}

void SingleWaypointMapPicker::selectResult(const FoundPlace &place)
{
    m_latitude = place.latitude;
    m_longitude = place.longitude;
    m_pickedName = place.name;
    m_hasPicked = true;
    {
        const QSignalBlocker block(m_search);
        m_search->clear();
    }
    m_results.clear();
    m_map->setCenter(place.latitude, place.longitude);
    refresh();
}

void SingleWaypointMapPicker::useLocation()
{
    if (!m_hasPicked)
        return;
    Waypoint w;
    w.name = m_pickedName.isEmpty() ? m_initialName : m_pickedName;
    w.latitude = m_latitude;
    w.longitude = m_longitude;
    m_picked = w;
    accept();
}

void SingleWaypointMapPicker::refresh()
{
    m_status->setText(m_hasPicked ? Coordinates::formatCoordinatePair(m_latitude, m_longitude, m_format)
                                  : u"Click anywhere on the map to drop a pin"_s);
    m_use->setEnabled(m_hasPicked);
    m_map->setPickedPoint(m_hasPicked ? std::optional(std::pair {m_latitude, m_longitude}) : std::nullopt);
    MapSheetParts::showPlaceRows(
        m_resultsLayout, m_results,
        [](const FoundPlace &place) { return place.name.isEmpty() ? u"(unnamed)"_s : place.name; }, this,
        [this](const FoundPlace &place) { selectResult(place); });
}
