#include "features/voyage/SingleWaypointMapPicker.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SearchField.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/Typography.h"
#include "features/voyage/TileMapView.h"
#include "model/Coordinates.h"

#include <QButtonGroup>
#include <QHBoxLayout>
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
    auto *header = new QHBoxLayout;
    header->setContentsMargins(14, 10, 14, 10);
    header->setSpacing(10);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(new ui::Label(u"Pick Location"_s, Text::callout.semibold(), ColorRole::text, this));
    m_status = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, this);
    titles->addWidget(m_status);
    header->addLayout(titles);
    header->addStretch(1);
    auto *mapType = new ui::SegmentedControl(this, ui::SegmentedControl::Look::track);
    mapType->addSegment(u"Standard"_s, 0);
    mapType->addSegment(u"Satellite"_s, 1);
    mapType->addSegment(u"Hybrid"_s, 2);
    mapType->setStretched(true);
    mapType->setFixedWidth(220);
    mapType->group()->button(2)->setChecked(true);
    header->addWidget(mapType);
    auto *cancel = new ui::PillButton(u"Cancel"_s, ColorRole::text, ui::Fill::bordered, this);
    cancel->setTextStyle(Text::body);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(cancel);
    m_use = new ui::PillButton(u"Use this location"_s, ColorRole::accent, ui::Fill::solid, this);
    m_use->setTextStyle(Text::body);
    connect(m_use, &QPushButton::clicked, this, &SingleWaypointMapPicker::useLocation);
    header->addWidget(m_use);
    outer->addLayout(header);
    outer->addWidget(new ui::Divider(this));

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(8, 8, 8, 8);
    auto *searchField = new ui::SearchField(u"Search a place name…"_s, this);
    m_search = searchField->field();
    connect(m_search, &QLineEdit::returnPressed, this, [this] { runSearch(m_search->text()); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty()) {
            m_results.clear();
            refresh();
        }
    });
    searchRow->addWidget(searchField);
    outer->addLayout(searchRow);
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
    connect(mapType->group(), &QButtonGroup::idClicked, m_map,
        [this](int id) { m_map->setMapType(TileMapView::MapType(id)); });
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
    const QString query = text.trimmed();
    if (query.isEmpty()) {
        m_results.clear();
        refresh();
        return;
    }
    PlaceLookup::standard()->search(query, this, [this](QList<FoundPlace> places) {
        m_results = places.mid(0, 10);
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
    while (QLayoutItem *item = m_resultsLayout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_resultsBox->setVisible(!m_results.isEmpty());
    for (const FoundPlace &place : m_results.mid(0, 6)) {
        auto *row = new ui::PillButton(
            place.name.isEmpty() ? u"(unnamed)"_s : place.name, ColorRole::text, ui::Fill::plain, m_resultsBox);
        row->setSymbol(u"mappin"_s, 10);
        row->setTextStyle(Text::footnote.medium());
        connect(row, &QPushButton::clicked, this, [this, place] { selectResult(place); });
        m_resultsLayout->addWidget(row, 0, Qt::AlignLeft);
    }
}
