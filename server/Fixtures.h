#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The recorded sample replies built into the binary (server/fixtures): current weather by place,
// tide predictions by station, the station list and map tiles.
namespace Fixtures {

// Lookup by the normalised place text ("Miami,US"), case-insensitive.
std::optional<QJsonObject> weather(const QString &place);
// The high/low pattern of one station's day, or nothing when the station has no data.
std::optional<QJsonArray> tidePattern(const QString &station);
QByteArray stations();
// A recorded tile, or nothing; `layer` is "seamark", "base" or "imagery".
std::optional<QByteArray> tile(const QString &layer, int z, int x, int y);
// A tile with nothing on it: the seamark layer where no seamark stands.
QByteArray clearTile();

} // namespace Fixtures
