/*
 * Looks up recorded samples in the Qt resources. Weather, tides and the station list are read at
 * first use and kept for the life of the process, while tiles are read on each call. A resource
 * that cannot be opened reads as empty bytes, so a lookup in it finds nothing.
 */
#include "Fixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace Fixtures {

namespace {

QByteArray read(const QString &name)
{
    QFile file(u":/fixtures/"_s + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QJsonObject readObject(const QString &name)
{
    return QJsonDocument::fromJson(read(name)).object();
}

} // namespace

std::optional<QJsonObject> weather(const QString &place)
{
    static const QJsonObject samples = readObject(u"weather.json"_s);
    const QString key = place.trimmed().toLower();
    // Walks all keys because the case is folded on both sides: " miami,us " finds "Miami,US".
    for (auto it = samples.begin(); it != samples.end(); ++it)
        if (it.key().toLower() == key && it.value().isObject())
            return it.value().toObject();
    return std::nullopt;
}

std::optional<QJsonArray> tidePattern(const QString &station)
{
    static const QJsonObject patterns = readObject(u"tides/predictions.json"_s);
    // Trimmed only; station keys are matched with their case.
    const QJsonValue pattern = patterns.value(station.trimmed());
    if (!pattern.isArray())
        return std::nullopt;
    return pattern.toArray();
}

QByteArray stations()
{
    static const QByteArray bytes = read(u"tides/stations.json"_s);
    return bytes;
}

std::optional<QByteArray> tile(const QString &layer, int z, int x, int y)
{
    // Layer "base" with z 3, x 2, y 1 reads tiles/base/3/2/1.png.
    const QByteArray bytes = read(u"tiles/%1/%2/%3/%4.png"_s.arg(layer).arg(z).arg(x).arg(y));
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

QByteArray clearTile()
{
    return read(u"tiles/transparent.png"_s);
}

} // namespace Fixtures
