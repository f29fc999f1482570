#include "PublicStubs.h"

#include "Fixtures.h"
#include "ServerContext.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

HttpReply PublicStubs::handle(const HttpRequest &request, const QString &path)
{
    if (!m_context.publicLimiter().allow(u"stub:"_s + request.clientGroup,
            m_context.settings().publicLimitPerAddress * 20, QDateTime::currentSecsSinceEpoch()))
        return HttpReply::raw(429, "text/plain; charset=utf-8", "Too many requests");
    if (request.method != "GET")
        return HttpReply::raw(405, "text/plain; charset=utf-8", "Method not allowed");
    if (path == "owm/data/2.5/weather"_L1)
        return weather(request);
    if (path == "noaa/api/prod/datagetter"_L1)
        return tidePredictions(request);
    if (path == "noaa/mdapi/prod/webapi/stations.json"_L1)
        return HttpReply::raw(200, "application/json", Fixtures::stations());
    if (path.startsWith("tiles/seamark/"_L1))
        return tile(u"seamark"_s, path.mid(14));
    if (path.startsWith("tiles/base/"_L1))
        return tile(u"base"_s, path.mid(11));
    if (path.startsWith("tiles/imagery/"_L1))
        return tile(u"imagery"_s, path.mid(14));
    if (path == "geocoder/search"_L1)
        return geocoderSearch(request);
    if (path == "geocoder/reverse"_L1)
        return geocoderReverse(request);
    return HttpReply::raw(404, "text/plain; charset=utf-8", "Not found");
}

HttpReply PublicStubs::weather(const HttpRequest &request)
{
    thread_local const QRegularExpression key(u"^[0-9a-fA-F]{32}$"_s);
    if (!key.match(request.queryValue(u"appid"_s).value_or(QString())).hasMatch())
        return HttpReply::json(401,
            QJsonObject {{"cod"_L1, 401},
                {"message"_L1,
                    "Invalid API key. Please see https://openweathermap.org/faq#error401 for more info."_L1}});
    const auto sample = Fixtures::weather(request.queryValue(u"q"_s).value_or(QString()));
    if (!sample)
        return HttpReply::json(404, QJsonObject {{"cod"_L1, "404"_L1}, {"message"_L1, "city not found"_L1}});
    return HttpReply::json(200, *sample);
}

HttpReply PublicStubs::tidePredictions(const HttpRequest &request)
{
    const QJsonObject noData {{"error"_L1,
        QJsonObject {{"message"_L1, "No Predictions data was found. Please make sure the Datum input is valid."_L1}}}};
    const QDate begin = QDate::fromString(request.queryValue(u"begin_date"_s).value_or(QString()), u"yyyyMMdd"_s);
    const QDate end = QDate::fromString(request.queryValue(u"end_date"_s).value_or(QString()), u"yyyyMMdd"_s);
    const auto pattern = Fixtures::tidePattern(request.queryValue(u"station"_s).value_or(QString()));
    if (!begin.isValid() || !end.isValid() || end < begin || begin.daysTo(end) > 31 || !pattern)
        return HttpReply::json(200, noData);
    // The station's recorded day, repeated for each day asked for, shifted 50 minutes a day as
    // real tides drift.
    QJsonArray predictions;
    for (QDate day = begin; day <= end; day = day.addDays(1)) {
        const qint64 drift = begin.daysTo(day) * 50;
        for (const QJsonValue &entry : *pattern) {
            const QJsonObject point = entry.toObject();
            const QTime time = QTime::fromString(point.value("time"_L1).toString(), u"HH:mm"_s);
            const QDateTime at = QDateTime(day, time, Qt::UTC).addSecs(drift * 60);
            if (at.date() > end)
                continue;
            predictions.append(QJsonObject {{"t"_L1, at.toString(u"yyyy-MM-dd HH:mm"_s)},
                {"v"_L1, point.value("v"_L1).toString()}, {"type"_L1, point.value("type"_L1).toString()}});
        }
    }
    return HttpReply::json(200, QJsonObject {{"predictions"_L1, predictions}});
}

HttpReply PublicStubs::tile(const QString &layer, const QString &rest)
{
    thread_local const QRegularExpression form(u"^(\\d{1,2})/(\\d{1,7})/(\\d{1,7})\\.png$"_s);
    const auto match = form.match(rest);
    if (!match.hasMatch())
        return HttpReply::raw(404, "text/plain; charset=utf-8", "Not found");
    const int z = match.captured(1).toInt();
    const qint64 x = match.captured(2).toLongLong();
    const qint64 y = match.captured(3).toLongLong();
    const int minimumZoom = layer == "seamark"_L1 ? 3 : 0;
    const int maximumZoom = layer == "seamark"_L1 ? 18 : 19;
    if (z < minimumZoom || z > maximumZoom || x >= (qint64(1) << z) || y >= (qint64(1) << z))
        return HttpReply::raw(404, "text/plain; charset=utf-8", "Not found");
    const auto recorded = Fixtures::tile(layer, z, static_cast<int>(x), static_cast<int>(y));
    if (recorded)
        return HttpReply::raw(200, "image/png", *recorded);
    // Where no seamark stands the layer is clear; a chart or imagery tile that was not recorded
    // is no tile, so the chart shows its coordinate grid there rather than a made-up sea.
    if (layer == "seamark"_L1)
        return HttpReply::raw(200, "image/png", Fixtures::clearTile());
    return HttpReply::raw(404, "text/plain; charset=utf-8", "No tile");
}

namespace {

struct Place {
    const char *name;
    const char *locality;
    const char *country;
    double latitude;
    double longitude;
};

// A few dozen harbours and anchorages where our sample voyages go.
constexpr Place gazetteer[] {
    {"Nassau Harbour", "Nassau", "Bahamas", 25.0806, -77.3500},
    {"Bimini Big Game Club", "Alice Town", "Bahamas", 25.7264, -79.2972},
    {"Allen Cay", "Exuma", "Bahamas", 24.7470, -76.8390},
    {"Staniel Cay", "Exuma", "Bahamas", 24.1722, -76.4397},
    {"George Town", "Great Exuma", "Bahamas", 23.5117, -75.7686},
    {"Marsh Harbour", "Abaco", "Bahamas", 26.5413, -77.0636},
    {"Hope Town", "Elbow Cay", "Bahamas", 26.5397, -76.9597},
    {"Great Harbour Cay", "Berry Islands", "Bahamas", 25.7575, -77.8600},
    {"West End", "Grand Bahama", "Bahamas", 26.6872, -78.9728},
    {"Miami Beach Marina", "Miami Beach", "United States", 25.7706, -80.1392},
    {"Fort Lauderdale", "Fort Lauderdale", "United States", 26.0928, -80.1081},
    {"Key West Bight", "Key West", "United States", 24.5606, -81.8011},
    {"Marathon", "Marathon", "United States", 24.7073, -81.0967},
    {"Palm Beach", "West Palm Beach", "United States", 26.7700, -80.0500},
    {"Port Antibes", "Antibes", "France", 43.5853, 7.1283},
    {"Saint-Tropez", "Saint-Tropez", "France", 43.2727, 6.6406},
    {"Port Hercule", "Monaco", "Monaco", 43.7347, 7.4206},
    {"Cannes Vieux Port", "Cannes", "France", 43.5496, 7.0128},
    {"Calvi", "Calvi", "France", 42.5667, 8.7569},
    {"Bonifacio", "Bonifacio", "France", 41.3870, 9.1590},
    {"Porto Cervo", "Arzachena", "Italy", 41.1350, 9.5380},
    {"Portofino", "Portofino", "Italy", 44.3033, 9.2097},
    {"Palma", "Palma", "Spain", 39.5650, 2.6370},
    {"Ibiza", "Ibiza", "Spain", 38.9120, 1.4420},
    {"Gibraltar", "Gibraltar", "Gibraltar", 36.1400, -5.3530},
    {"Valletta", "Valletta", "Malta", 35.8990, 14.5140},
    {"English Harbour", "Falmouth", "Antigua and Barbuda", 17.0069, -61.7631},
    {"Gustavia", "Gustavia", "Saint Barthélemy", 17.8962, -62.8508},
    {"Simpson Bay", "Simpson Bay", "Sint Maarten", 18.0350, -63.0900},
    {"Road Town", "Tortola", "British Virgin Islands", 18.4207, -64.6150},
    {"Rodney Bay", "Gros Islet", "Saint Lucia", 14.0781, -60.9494},
    {"Bequia", "Port Elizabeth", "Saint Vincent and the Grenadines", 13.0075, -61.2422},
};

QJsonObject placeJSON(const Place &place)
{
    return QJsonObject {{"name"_L1, QString::fromUtf8(place.name)}, {"locality"_L1, QString::fromUtf8(place.locality)},
        {"country"_L1, QString::fromUtf8(place.country)}, {"latitude"_L1, place.latitude},
        {"longitude"_L1, place.longitude}};
}

} // namespace

HttpReply PublicStubs::geocoderSearch(const HttpRequest &request)
{
    const QString query = request.queryValue(u"q"_s).value_or(QString()).trimmed();
    QJsonArray places;
    if (!query.isEmpty()) {
        for (const Place &place : gazetteer) {
            const QString haystack = QString::fromUtf8(place.name) + u' ' + QString::fromUtf8(place.locality) + u' '
                + QString::fromUtf8(place.country);
            if (haystack.contains(query, Qt::CaseInsensitive) && places.size() < 10)
                places.append(placeJSON(place));
        }
    }
    return HttpReply::json(200, QJsonObject {{"places"_L1, places}});
}

HttpReply PublicStubs::geocoderReverse(const HttpRequest &request)
{
    bool okLat = false;
    bool okLon = false;
    const double latitude = request.queryValue(u"lat"_s).value_or(QString()).toDouble(&okLat);
    const double longitude = request.queryValue(u"lon"_s).value_or(QString()).toDouble(&okLon);
    if (!okLat || !okLon || std::abs(latitude) > 90 || std::abs(longitude) > 180)
        return HttpReply::json(400, QJsonObject {{"error"_L1, "lat and lon are required"_L1}});
    // The nearest recorded place within about 15 NM names the point; else the sea it lies in.
    const Place *nearest = nullptr;
    double best = 0.25 * 0.25;
    for (const Place &place : gazetteer) {
        const double dLat = place.latitude - latitude;
        const double dLon = (place.longitude - longitude) * std::cos(latitude * M_PI / 180);
        const double d = dLat * dLat + dLon * dLon;
        if (d <= best) {
            best = d;
            nearest = &place;
        }
    }
    if (nearest)
        return HttpReply::json(200,
            QJsonObject {
                {"name"_L1, QString::fromUtf8(nearest->name)}, {"locality"_L1, QString::fromUtf8(nearest->locality)}});
    if (latitude > 30 && latitude < 46 && longitude > -6 && longitude < 37)
        return HttpReply::json(200, QJsonObject {{"inlandWater"_L1, "Mediterranean Sea"_L1}});
    if (longitude < -20 && longitude > -100 && latitude > 0)
        return HttpReply::json(200, QJsonObject {{"ocean"_L1, "North Atlantic Ocean"_L1}});
    return HttpReply::json(200, QJsonObject {});
}
