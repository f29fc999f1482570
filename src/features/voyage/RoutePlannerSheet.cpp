/*
 * Edits a leg's waypoints on a chart beside a numbered list, with the route in m_route as the
 * single source for both. Clicks on the map, search results and library picks each append to it;
 * the row buttons reorder, remove or annotate. A change to the points, their order or their names
 * ends in routeChanged(), which refreshes the summary, the buttons, the map and the rows. Rows and
 * late answers refer to waypoints by id, since positions shift while the sheet is open. The
 * editing methods check m_editable themselves as well as having their controls hidden.
 */
#include "features/voyage/RoutePlannerSheet.h"

#include "app/ui/Badge.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/OnlySheet.h"
#include "features/voyage/LibraryPickerForRoute.h"
#include "features/voyage/MapSheetParts.h"
#include "features/voyage/TileMapView.h"
#include "features/voyage/WaypointLibrary.h"
#include "model/AppTabPermissionKey.h"
#include "model/Clock.h"
#include "model/Coordinates.h"
#include "model/LocaleFormat.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

// Read when the sheet opens and written by the Seamarks button, so the choice carries over to the
// next sheet.
const QString seamarksKey = u"overlay.seamarks"_s;

ui::SymbolButton *rowButton(const QString &symbol, const ui::Ink &ink, const QString &help, QWidget *parent)
{
    auto *button = new ui::SymbolButton(symbol, 10, ink, parent);
    button->setToolTip(help);
    button->setFixedSize(20, 20);
    return button;
}

} // namespace

RoutePlannerSheet::RoutePlannerSheet(AppViewModel &vm, int legNumber, QList<Waypoint> initialWaypoints, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_route(std::move(initialWaypoints))
{
    setWindowTitle(u"Route Planner — Leg %1"_s.arg(legNumber));
    setMinimumSize(1000, 640);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Seamarks are on until the user has chosen: a missing key counts as true, a stored false as
    // off.
    const bool seamarksOn = !vm.defaults().contains(seamarksKey) || vm.defaults().boolean(seamarksKey);
    // The accessory callback runs inside addHeader(), so m_seamarks is set by the time this
    // returns.
    const MapSheetParts::Header header = MapSheetParts::addHeader(
        this, outer, windowTitle(), 240, u"Save route"_s, [this, seamarksOn](QHBoxLayout *row) {
            m_seamarks = new ui::PillButton(u"Seamarks"_s, ColorRole::accent, ui::Fill::tinted, this);
            m_seamarks->setSymbol(u"sailboat"_s, 11);
            m_seamarks->setTextStyle(Text::footnote.medium());
            m_seamarks->setCheckable(true);
            m_seamarks->setToolTip(u"Show OpenSeaMap buoys, lights, beacons, anchorages, and marinas"_s);
            m_seamarks->setChecked(seamarksOn);
            row->addWidget(m_seamarks);
        });
    m_summary = header.status;
    m_save = header.confirm;
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);

    auto *main = new QHBoxLayout;
    main->setSpacing(0);
    auto *side = new ui::Card(this);
    side->setRadius(0);
    side->setOutline(std::nullopt);
    side->setFill(ColorRole::surface);
    side->setFixedWidth(280);
    auto *sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(0);
    m_search = MapSheetParts::addPlaceSearch(
        sideColumn, u"Search place to add"_s, side, this, [this](const QString &text) { searchPlaces(text); },
        [this] {
            // Emptying the field by hand also takes the old results away.
            m_results.clear();
            showResults();
        });
    m_resultsBox = new QWidget(side);
    m_resultsLayout = new QVBoxLayout(m_resultsBox);
    m_resultsLayout->setContentsMargins(0, 0, 0, 0);
    m_resultsLayout->setSpacing(0);
    m_resultsBox->setVisible(false);
    sideColumn->addWidget(m_resultsBox);
    sideColumn->addWidget(new ui::Divider(side));
    m_listStack = new QStackedWidget(side);
    auto *empty = new ui::EmptyState(u"point.topleft.down.curvedto.point.bottomright.up"_s,
        u"Click anywhere on the map\nto start your route"_s, u"Or search above\nor pick from library below"_s,
        m_listStack);
    empty->setSymbolStyle(22, ColorRole::placeholder);
    empty->setTitleStyle(Text::footnote, ColorRole::secondaryText);
    empty->setMessageStyle(Text::caption, ColorRole::placeholder);
    // The order of adding matters: rebuildRows() selects page 0 for this empty state and page 1
    // for the scrolling rows.
    m_listStack->addWidget(empty);
    auto *scroll = new QScrollArea(m_listStack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget(scroll);
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    scroll->setWidget(m_rows);
    m_listStack->addWidget(scroll);
    sideColumn->addWidget(m_listStack, 1);
    sideColumn->addWidget(new ui::Divider(side));
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 8, 8, 8);
    bottom->setSpacing(6);
    m_library = new ui::PillButton(u"Library"_s, ColorRole::text, ui::Fill::bordered, side);
    m_library->setSymbol(u"books.vertical"_s, 11);
    m_library->setTextStyle(Text::footnote);
    m_library->setToolTip(u"Add a waypoint from your saved library"_s);
    connect(m_library, &QPushButton::clicked, this, &RoutePlannerSheet::presentLibrary);
    bottom->addWidget(m_library);
    bottom->addStretch(1);
    m_clearAll = new ui::PillButton(u"Clear all"_s, ui::Ink(ui::Tint::red).withAlpha(0.8), ui::Fill::plain, side);
    m_clearAll->setTextStyle(Text::footnote);
    connect(m_clearAll, &QPushButton::clicked, this, &RoutePlannerSheet::clearAll);
    bottom->addWidget(m_clearAll);
    sideColumn->addLayout(bottom);
    main->addWidget(side);
    main->addWidget(new ui::Divider(this, Qt::Vertical));
    m_map = new TileMapView(this);
    m_map->setSeamarksShown(seamarksOn);
    // An empty route has no points to fit, so the chart opens on a fixed region instead.
    if (!m_route.isEmpty())
        m_map->showPoints(routePoints(), 4.0);
    else
        m_map->showRegion(25.7617, -80.1918, 4.0);
    // The map reports clicks in a read-only sheet too; addClickedPoint() drops them there.
    connect(m_map, &TileMapView::clicked, this, &RoutePlannerSheet::addClickedPoint);
    MapSheetParts::showMapType(header.mapType, m_map);
    main->addWidget(m_map, 1);
    outer->addLayout(main, 1);
    outer->addWidget(new ui::Divider(this));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(14, 6, 14, 6);
    footer->setSpacing(6);
    footer->addWidget(
        new ui::SymbolLabel(u"exclamationmark.triangle"_s, 11, ui::Ink(ui::Tint::orange).withAlpha(0.7), this));
    footer->addWidget(new ui::Label(u"Distances are great-circle estimates for trip planning only. Not for navigation. "
                                    u"Always consult official marine charts."_s,
        Text::caption, ColorRole::secondaryText, this));
    footer->addStretch(1);
    outer->addLayout(footer);

    // Connected after the button got its starting state, so opening the sheet does not store a
    // choice the user never made.
    connect(m_seamarks, &QPushButton::toggled, this, [this](bool on) {
        m_vm.defaults().setBoolean(seamarksKey, on);
        m_map->setSeamarksShown(on);
    });
    // Comes last because it touches the summary, the buttons, the map and the row layout, which
    // must all exist.
    routeChanged();
}

void RoutePlannerSheet::setEditable(bool editable)
{
    m_editable = editable;
    m_search->parentWidget()->setVisible(editable); // the field lives in its search line
    m_library->setVisible(editable);
    m_save->setVisible(editable);
    // Results already listed would stay on show under the hidden search line, so they are dropped.
    if (!editable) {
        m_results.clear();
        showResults();
    }
    // Which buttons a row has depends on m_editable, so the rows are built anew even though the
    // route is the same.
    routeChanged();
}

QString RoutePlannerSheet::distanceSummary() const
{
    if (m_route.size() < 2)
        return u"Add 2+ waypoints to compute distance"_s;
    // A throwaway leg lends its distance calculation, so the sheet's total is worked out the way a
    // leg's is.
    VoyageLeg leg;
    leg.waypoints = m_route;
    return LocaleFormat::counted(m_route.size(), u"waypoint") + u" · "_s
        + LocaleFormat::number(leg.routeDistanceNM(), 1) + u" NM total"_s;
}

// Gives -1 when the waypoint is gone, which callers have to expect: a name look-up may be answered
// after its waypoint was removed.
qsizetype RoutePlannerSheet::indexOf(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_route.size(); ++i)
        if (m_route[i].id == id)
            return i;
    return -1;
}

// Pairs are latitude first, in route order.
QList<std::pair<double, double>> RoutePlannerSheet::routePoints() const
{
    QList<std::pair<double, double>> points;
    points.reserve(m_route.size());
    for (const Waypoint &w : m_route)
        points.append({w.latitude, w.longitude});
    return points;
}

// Expects the waypoint to be in m_route already, as the chart is fitted to the whole route and not
// to the new point alone.
void RoutePlannerSheet::bringIntoView(const Waypoint &added)
{
    // A place found by name or picked from the library may lie anywhere: the chart follows it
    // so the route stays in sight. A clicked point is in sight already and moves nothing.
    if (!m_map->showsPoint(added.latitude, added.longitude))
        m_map->showPoints(routePoints(), 4.0);
}

void RoutePlannerSheet::addClickedPoint(double latitude, double longitude)
{
    if (!m_editable)
        return;
    Waypoint w;
    // Counted before the append: with two waypoints in the route the new one becomes "Waypoint 3".
    // applyGeocodedName() looks for this prefix.
    w.name = u"Waypoint %1"_s.arg(m_route.size() + 1);
    w.latitude = latitude;
    w.longitude = longitude;
    m_route.append(w);
    routeChanged();
    const QUuid id = w.id;
    // The point shows at once under its provisional name, and the real one follows when the
    // look-up answers. The id is captured because the index may be different by then. With the
    // sheet as context, no answer arrives after it is destroyed.
    PlaceLookup::standard()->reverse(
        latitude, longitude, this, [this, id](const QString &name) { applyGeocodedName(id, name); });
}

void RoutePlannerSheet::applyGeocodedName(const QUuid &id, const QString &name)
{
    const qsizetype i = indexOf(id);
    // Only a provisional name is replaced. If the waypoint was removed, the look-up found nothing,
    // or the name no longer starts with "Waypoint ", the answer is ignored.
    if (i < 0 || name.isEmpty() || !m_route[i].name.startsWith(u"Waypoint "_s))
        return;
    m_route[i].name = name;
    routeChanged();
}

void RoutePlannerSheet::searchPlaces(const QString &text)
{
    MapSheetParts::findPlaces(text, this, [this](QList<FoundPlace> places) {
        // A new answer replaces the old results as a whole; they are never merged.
        m_results = std::move(places);
        showResults();
    });
}

void RoutePlannerSheet::addSearchResult(const FoundPlace &place)
{
    if (!m_editable)
        return;
    Waypoint w;
    w.name = place.name.isEmpty() ? u"Waypoint %1"_s.arg(m_route.size() + 1) : place.name;
    w.latitude = place.latitude;
    w.longitude = place.longitude;
    m_route.append(w);
    {
        // Clearing would emit textChanged and run the callback for an emptied field; with the
        // signal blocked, the results are cleared just once, below.
        const QSignalBlocker block(m_search);
        m_search->clear();
    }
    // `place` stays valid here: it refers to the copy held by the clicked button, not to an
    // element of m_results, and the button itself is deleted only later.
    m_results.clear();
    showResults();
    routeChanged();
    bringIntoView(w);
}

void RoutePlannerSheet::showResults()
{
    MapSheetParts::showPlaceRows(
        m_resultsLayout, m_results,
        [](const FoundPlace &place) {
            // Name and address are joined by a dash only when there is an address: "Nassau —
            // Bahamas", or just "Nassau".
            const QString address = place.addressLine();
            return (place.name.isEmpty() ? u"(unnamed)"_s : place.name)
                + (address.isEmpty() ? QString() : u" — "_s + address);
        },
        this, [this](const FoundPlace &place) { addSearchResult(place); });
}

void RoutePlannerSheet::addSavedWaypoint(const QString &name, double latitude, double longitude, const QString &notes)
{
    if (!m_editable)
        return;
    Waypoint w;
    w.name = name;
    w.latitude = latitude;
    w.longitude = longitude;
    w.notes = notes;
    m_route.append(w);
    // The route goes to the map before the view moves, so the chart already has the new point when
    // it is fitted.
    routeChanged();
    bringIntoView(w);
}

void RoutePlannerSheet::moveWaypointUp(const QUuid &id)
{
    if (!m_editable)
        return;
    const qsizetype i = indexOf(id);
    // Covers both the first waypoint (0) and an unknown id (-1).
    if (i > 0) {
        m_route.swapItemsAt(i, i - 1);
        routeChanged();
    }
}

void RoutePlannerSheet::moveWaypointDown(const QUuid &id)
{
    if (!m_editable)
        return;
    const qsizetype i = indexOf(id);
    // The unknown id needs its own test here, as -1 + 1 would pass the second one. In a route of
    // 3, index 2 fails because 3 is not below 3.
    if (i >= 0 && i + 1 < m_route.size()) {
        m_route.swapItemsAt(i, i + 1);
        routeChanged();
    }
}

void RoutePlannerSheet::removeWaypoint(const QUuid &id)
{
    if (!m_editable)
        return;
    const qsizetype i = indexOf(id);
    if (i < 0)
        return;
    m_route.removeAt(i);
    // Keeps the set of open notes free of ids that are no longer in the route.
    m_expandedNotes.remove(id);
    routeChanged();
}

void RoutePlannerSheet::clearAll()
{
    if (!m_editable)
        return;
    m_route.clear();
    m_expandedNotes.clear();
    routeChanged();
}

void RoutePlannerSheet::toggleNoteEditor(const QUuid &id)
{
    // remove() tells whether the id was there: an open note closes, and a closed one is inserted
    // and so opens.
    if (!m_expandedNotes.remove(id))
        m_expandedNotes.insert(id);
    // Only the rows change, so the map and the summary are left alone.
    rebuildRows();
}

void RoutePlannerSheet::saveToLibrary(const QUuid &id)
{
    const qsizetype i = indexOf(id);
    // The permission is asked again because it may have changed since the row's button was built.
    if (i < 0 || !m_vm.canAdd(AppTabPermissionKey::voyage))
        return;
    const Waypoint &w = m_route[i];
    // A place the library holds already (within 0.0001° either way) is not added again.
    RecordListModel<SavedWaypoint> &library = m_vm.collection<SavedWaypoint>();
    for (const SavedWaypoint &known : library.items()) {
        // Both differences must be below the limit: 25.00004 against 25.00000 with equal
        // longitudes counts as known, while a longitude 0.0002 apart makes it a new place.
        if (std::abs(known.latitude - w.latitude) < 0.0001 && std::abs(known.longitude - w.longitude) < 0.0001)
            return;
    }
    SavedWaypoint saved;
    // An unnamed waypoint is saved under the label its row shows, so index 1 becomes "Waypoint 2".
    saved.name = w.name.isEmpty() ? u"Waypoint %1"_s.arg(i + 1) : w.name;
    saved.latitude = w.latitude;
    saved.longitude = w.longitude;
    saved.notes = w.notes;
    saved.createdAt = Clock::now();
    // Passing the count as position puts the new entry at the end.
    library.add(saved, library.count());
}

void RoutePlannerSheet::presentLibrary()
{
    if (!m_editable)
        return;
    // A second click while the picker is open must not open another one.
    if (m_sheet)
        return;
    auto *sheet = new LibraryPickerForRoute(
        m_vm,
        [this](const SavedWaypoint &w) {
            // The waypoint is added before the picker closes, and its values are copied into the
            // route, so the route entry keeps no tie to the library record.
            addSavedWaypoint(w.name, w.latitude, w.longitude, w.notes);
            if (m_sheet)
                m_sheet->done(QDialog::Accepted);
        },
        [this] {
            // done() and not reject(): the picker's reject() calls this very callback, so it would
            // recurse without end.
            if (m_sheet)
                m_sheet->done(QDialog::Rejected);
        },
        this);
    openAsOnlySheet(m_sheet, sheet);
}

// Has to follow every change to m_route except typed notes, which go straight into the route. With
// one waypoint, saving is disabled but "Clear all" is already offered in an editable sheet.
void RoutePlannerSheet::routeChanged()
{
    m_summary->setText(distanceSummary());
    const bool enough = m_route.size() >= 2;
    m_save->setEnabled(enough);
    m_save->setToolTip(enough ? u"Save this route to the leg"_s : u"Add at least 2 waypoints to save a route"_s);
    m_clearAll->setVisible(m_editable && !m_route.isEmpty());
    m_map->setRoute(m_route);
    rebuildRows();
}

// Throws all rows away and builds them from m_route, so numbers, arrows and notes match the order
// again. It may run from a click on one of those rows, which works because clearRows() defers the
// deletion.
void RoutePlannerSheet::rebuildRows()
{
    MapSheetParts::clearRows(m_rowLayout);
    m_listStack->setCurrentIndex(m_route.isEmpty() ? 0 : 1);
    const QString format = WaypointLibrary::coordinateFormat(m_vm.defaults());
    const bool mayAdd = m_editable && m_vm.canAdd(AppTabPermissionKey::voyage);
    for (qsizetype i = 0; i < m_route.size(); ++i) {
        const Waypoint &w = m_route[i];
        // The handlers below capture this copy, since `w` refers into m_route and does not outlive
        // a change to the list.
        const QUuid id = w.id;
        auto *row = new QWidget(m_rows);
        auto *column = new QVBoxLayout(row);
        column->setContentsMargins(8, 5, 8, 5);
        column->setSpacing(4);
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        auto *badge = new ui::Badge(QString::number(i + 1), ColorRole::accent, row);
        badge->setSolid(true);
        badge->setTextStyle(Text::caption.bold());
        badge->setFixedSize(20, 20);
        // Half of the 20 pixel size, which makes the badge a circle.
        badge->setRadius(10);
        badge->setPadding(0, 0);
        line->addWidget(badge);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto *name = new ui::Label(
            w.name.isEmpty() ? u"Waypoint %1"_s.arg(i + 1) : w.name, Text::footnote.medium(), ColorRole::text, row);
        // Names come from the user or the gazetteer, so any markup in them is shown as typed and
        // not rendered.
        name->setTextFormat(Qt::PlainText);
        // A long name must not widen the row: the list has no horizontal scroll bar, so the
        // buttons would be pushed out of reach.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(name);
        // The indent of 28 is the badge's 20 plus the line spacing of 8.
        auto *position = new ui::Label(Coordinates::formatCoordinatePair(w.latitude, w.longitude, format),
            Text::caption2, ColorRole::secondaryText, row);
        // Under the whole row, lined up with the name: beside the buttons a DMS pair was cut.
        position->setContentsMargins(28, 0, 0, 0);
        line->addLayout(texts, 1);
        const bool hasNotes = !w.notes.isEmpty();
        // An id can stay in the set after its note was emptied; a read-only sheet then shows no
        // blank editor for it.
        const bool open = m_expandedNotes.contains(id) && (m_editable || hasNotes);
        if (m_editable || hasNotes) {
            const QString help = !m_editable ? u"Show waypoint note"_s
                : hasNotes                   ? u"Edit waypoint note"_s
                                             : u"Add waypoint note"_s;
            auto *note = rowButton(hasNotes ? u"note.text.badge.plus"_s : u"note.text"_s,
                hasNotes ? ui::Ink(ColorRole::accent) : ui::Ink(ColorRole::secondaryText), help, row);
            connect(note, &QToolButton::clicked, this, [this, id] { toggleNoteEditor(id); });
            line->addWidget(note);
        }
        // The first row gets no up arrow and the last no down arrow, so a single waypoint has
        // neither.
        if (m_editable && i > 0) {
            auto *up = rowButton(u"arrow.up"_s, ColorRole::secondaryText, u"Move up"_s, row);
            connect(up, &QToolButton::clicked, this, [this, id] { moveWaypointUp(id); });
            line->addWidget(up);
        }
        if (m_editable && i + 1 < m_route.size()) {
            auto *down = rowButton(u"arrow.down"_s, ColorRole::secondaryText, u"Move down"_s, row);
            connect(down, &QToolButton::clicked, this, [this, id] { moveWaypointDown(id); });
            line->addWidget(down);
        }
        if (mayAdd) {
            auto *save = rowButton(u"books.vertical"_s, ColorRole::secondaryText, u"Save to library"_s, row);
            connect(save, &QToolButton::clicked, this, [this, id] { saveToLibrary(id); });
            line->addWidget(save);
        }
        if (m_editable) {
            auto *trash = rowButton(u"trash"_s, ui::Ink(ui::Tint::red).withAlpha(0.7), u"Remove from route"_s, row);
            connect(trash, &QToolButton::clicked, this, [this, id] { removeWaypoint(id); });
            line->addWidget(trash);
        }
        column->addLayout(line);
        column->addWidget(position);
        if (open) {
            // The text is given to the constructor, before the signal is connected, so filling the
            // editor does not count as an edit.
            auto *editor = new QPlainTextEdit(w.notes, row);
            editor->setPlaceholderText(u"Waypoint notes (visible on PDF route detail)…"_s);
            editor->setFixedHeight(64);
            editor->setReadOnly(!m_editable);
            ui::setTextStyle(editor, Text::footnote);
            // Each change is stored at once, so a rebuild, for instance when a look-up names
            // another waypoint, loses no text. The rows are not rebuilt from here, as that would
            // replace the editor while the user types.
            connect(editor, &QPlainTextEdit::textChanged, this, [this, id, editor] {
                const qsizetype at = indexOf(id);
                if (at >= 0)
                    m_route[at].notes = editor->toPlainText();
            });
            column->addWidget(editor);
        }
        m_rowLayout->addWidget(row);
        m_rowLayout->addWidget(new ui::Divider(m_rows));
    }
    // Keeps a short list at the top. clearRows() removes the stretch along with the rows, so each
    // rebuild adds it again.
    m_rowLayout->addStretch(1);
}
