#pragma once

#include "model/SavedWaypoint.h"
#include "store/CsvReader.h"

#include <QByteArray>
#include <QLocale>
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

// The file's text as CsvReader::decode reads it: UTF-8, else the Windows code page of `locale`,
// or why it gives none.
CsvReader::Decoded decode(const QByteArray &bytes, const QLocale &locale = QLocale());
// One new waypoint (fresh id, created `now`) per valid row, in file order. The first row is a
// header only when its first field, trimmed, is "name". A row needs a name and a latitude and
// longitude that are plain numbers within range; every other row is left out, and the reading
// says which and why. Fields are separated by commas, or by semicolons where the first line shows
// them (a spreadsheet in a language with a decimal comma writes those); a first line with both is
// read with the separator that makes it a header or a waypoint, and when both or neither do, with
// commas and a problem saying the separator could not be told. Coordinates are read in the one
// form that reads them all (CsvReader::NumberForms): "43.5", or "43,5" as a spreadsheet in a
// decimal-comma language writes it, quoted or not.
struct Reading {
    QList<SavedWaypoint> waypoints;
    QStringList problems; // the separator that could not be told; each line left out, and why

    // The problems for the preview: the first `shown`, then how many more.
    QString note(qsizetype shown = 8) const;
};
Reading read(const QString &text, const QDateTime &now, const QLocale &locale = QLocale());
QList<SavedWaypoint> parse(const QString &text, const QDateTime &now, const QLocale &locale = QLocale());

// The library's names as duplicates are found: lower-cased, canonically composed.
QSet<QString> nameKeys(const QList<SavedWaypoint> &library);
// A waypoint whose name, lower-cased, is already in the library.
bool isDuplicate(const SavedWaypoint &waypoint, const QSet<QString> &libraryNames);

} // namespace WaypointCSV
