#pragma once

#include "model/SavedWaypoint.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The waypoint library as a file: written with every waypoint, names ordered by code point, and
// read back (RFC 4180, a byte-order mark skipped) into new waypoints.
namespace WaypointCSV {

inline constexpr const char *header = "Name,Latitude,Longitude,Category,Notes";

// Case-sensitive code-point order of the names (canonically equal forms equal), stable.
QList<SavedWaypoint> exportOrder(QList<SavedWaypoint> waypoints);
QString write(const QList<SavedWaypoint> &waypoints);

// The file's text, or none when it is not UTF-8.
std::optional<QString> decode(const QByteArray &bytes);
// One new waypoint (fresh id, created `now`) per valid row, in file order. The first row is a
// header only when its first field, trimmed, is "name". A row needs a name and a latitude and
// longitude that are plain numbers within range; other rows are skipped.
QList<SavedWaypoint> parse(const QString &text, const QDateTime &now);

// The library's names as duplicates are found: lower-cased, canonically composed.
QSet<QString> nameKeys(const QList<SavedWaypoint> &library);
// A waypoint whose name, lower-cased, is already in the library.
bool isDuplicate(const SavedWaypoint &waypoint, const QSet<QString> &libraryNames);

} // namespace WaypointCSV
