#pragma once

#include "model/SavedWaypoint.h"
#include "store/CsvReader.h"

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

// The file's text: UTF-8, else Windows-1252 (as CsvReader::decode reads it); none when it is
// neither.
std::optional<CsvReader::Decoded> decode(const QByteArray &bytes);
// One new waypoint (fresh id, created `now`) per valid row, in file order. The first row is a
// header only when its first field, trimmed, is "name". A row needs a name and a latitude and
// longitude that are plain numbers within range; other rows are skipped. Fields are separated by
// commas, or by semicolons where the first line shows them (a spreadsheet in a language with a
// decimal comma writes those, and its coordinates as "43,5"); a first line with both is read with
// the separator that makes it a header or a waypoint, and when both or neither do, with commas
// and a note saying the separator could not be told.
struct Reading {
    QList<SavedWaypoint> waypoints;
    QString note; // empty unless the separator could not be told
};
Reading read(const QString &text, const QDateTime &now);
QList<SavedWaypoint> parse(const QString &text, const QDateTime &now);

// The library's names as duplicates are found: lower-cased, canonically composed.
QSet<QString> nameKeys(const QList<SavedWaypoint> &library);
// A waypoint whose name, lower-cased, is already in the library.
bool isDuplicate(const SavedWaypoint &waypoint, const QSet<QString> &libraryNames);

} // namespace WaypointCSV
