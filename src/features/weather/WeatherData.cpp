#include "features/weather/WeatherData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

QString WeatherData::weatherSymbolName() const
{
    const QString code = icon.left(2);
    if (code == u"01"_s) return u"sun.max.fill"_s;
    if (code == u"02"_s) return u"cloud.sun.fill"_s;
    if (code == u"03"_s) return u"cloud.fill"_s;
    if (code == u"04"_s) return u"smoke.fill"_s;
    if (code == u"09"_s) return u"cloud.drizzle.fill"_s;
    if (code == u"10"_s) return u"cloud.rain.fill"_s;
    if (code == u"11"_s) return u"cloud.bolt.rain.fill"_s;
    if (code == u"13"_s) return u"snowflake"_s;
    if (code == u"50"_s) return u"cloud.fog.fill"_s;
    return u"thermometer.medium"_s;
}

QString WeatherData::weatherSymbolColor() const
{
    const QString code = icon.left(2);
    if (code == u"01"_s) return u"yellow"_s;
    if (code == u"02"_s || code == u"03"_s || code == u"04"_s || code == u"50"_s) return u"gray"_s;
    if (code == u"09"_s || code == u"10"_s) return u"blue"_s;
    if (code == u"11"_s) return u"purple"_s;
    if (code == u"13"_s) return u"cyan"_s;
    return u"accent"_s;
}

QString WeatherData::compassPoint() const
{
    static const std::array<const char *, 16> names {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE", "S", "SSW",
        "SW", "WSW", "W", "WNW", "NW", "NNW"};
    const int index = int((std::max(windDeg, 0) + 11.25) / 22.5) % 16;
    return QString::fromLatin1(names[size_t(index)]);
}

int WeatherData::beaufortForce() const
{
    static constexpr std::array<double, 12> bounds {1, 4, 8, 13, 19, 25, 32, 39, 47, 55, 64, 73};
    int force = 0;
    while (force < 12 && windSpeed >= bounds[size_t(force)])
        ++force;
    return force;
}

bool WeatherData::isDaytime(const QDateTime &now) const
{
    return sunrise.isValid() && sunset.isValid() && sunrise.toSecsSinceEpoch() > 0 && now >= sunrise && now < sunset;
}

namespace WeatherParsing {

namespace {

bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

std::optional<double> doubleField(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<int> intField(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::trunc(number) != number || std::abs(number) > 2'147'483'647.0)
        return std::nullopt;
    return int(number);
}

std::optional<QString> stringField(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

QString capitalisedWords(const QString &text)
{
    QString out = text.toLower();
    bool start = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i).isSpace()) {
            start = true;
        } else if (start) {
            out[i] = out.at(i).toUpper();
            start = false;
        }
    }
    return out;
}

const QStringList stateCodes {u"AL"_s, u"AK"_s, u"AZ"_s, u"AR"_s, u"CA"_s, u"CO"_s, u"CT"_s, u"DE"_s, u"FL"_s,
    u"GA"_s, u"HI"_s, u"ID"_s, u"IL"_s, u"IN"_s, u"IA"_s, u"KS"_s, u"KY"_s, u"LA"_s, u"ME"_s, u"MD"_s, u"MA"_s,
    u"MI"_s, u"MN"_s, u"MS"_s, u"MO"_s, u"MT"_s, u"NE"_s, u"NV"_s, u"NH"_s, u"NJ"_s, u"NM"_s, u"NY"_s, u"NC"_s,
    u"ND"_s, u"OH"_s, u"OK"_s, u"OR"_s, u"PA"_s, u"RI"_s, u"SC"_s, u"SD"_s, u"TN"_s, u"TX"_s, u"UT"_s, u"VT"_s,
    u"VA"_s, u"WA"_s, u"WV"_s, u"WI"_s, u"WY"_s, u"DC"_s};

} // namespace

QString trimmedHorizontal(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text.at(begin)))
        ++begin;
    while (end > begin && isHorizontalSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString normalizeWeatherLocation(const QString &location)
{
    QStringList parts = location.split(u',');
    if (parts.size() != 2)
        return location;
    for (QString &part : parts)
        part = trimmedHorizontal(part);
    if (stateCodes.contains(parts[1].toUpper()))
        return parts[0] + u",US"_s;
    return parts[0] + u","_s + parts[1];
}

QString percentEncoded(const QString &text, bool keepComma)
{
    QString out;
    for (const char byte : text.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~' || (keepComma && c == ',');
        if (plain)
            out.append(QLatin1Char(char(c)));
        else
            out.append(QString::asprintf("%%%02X", c));
    }
    return out;
}

QUrl weatherURL(const QString &location, const QString &backendURL, const QString &weatherBase, const QString &apiKey)
{
    const QString place = percentEncoded(normalizeWeatherLocation(location), true);
    QString text;
    if (backendURL.contains(u"your-app"_s))
        text = weatherBase + u"/data/2.5/weather?q="_s + place + u"&appid="_s + percentEncoded(apiKey, false)
            + u"&units=imperial"_s;
    else
        text = backendURL + u"/api/weather?q="_s + place;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() ? url : QUrl();
}

QString redactedURL(const QUrl &url)
{
    QString text = url.toString();
    static const QRegularExpression key(uR"((appid=)[^&]*)"_s);
    return text.replace(key, u"\\1…"_s);
}

WeatherResult parseWeather(const QByteArray &body, const QString &location, const QDateTime &now)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt, parseError.errorString()};
    if (!document.isObject())
        return {std::nullopt, u"Bad response"_s};
    const QJsonObject root = document.object();
    const QJsonValue cod = root.value(u"cod"_s);
    if ((cod.isDouble() && cod.toDouble() != 200) || (cod.isString() && cod.toString() != u"200"_s)) {
        const QJsonValue message = root.value(u"message"_s);
        return {std::nullopt, message.isString() ? message.toString() : u"Location not found"_s};
    }
    auto object = [&root](const QString &key) { return root.value(key).toObject(); }; // not an object: empty
    const QJsonObject main = object(u"main"_s);
    const QJsonObject wind = object(u"wind"_s);
    const QJsonObject sys = object(u"sys"_s);
    QJsonObject first;
    if (const QJsonValue list = root.value(u"weather"_s); list.isArray() && !list.toArray().isEmpty())
        first = list.toArray().first().toObject();
    WeatherData data;
    data.city = stringField(root, u"name"_s).value_or(location);
    data.country = stringField(sys, u"country"_s).value_or(QString());
    data.temp = doubleField(main, u"temp"_s).value_or(0);
    data.feelsLike = doubleField(main, u"feels_like"_s).value_or(0);
    data.humidity = intField(main, u"humidity"_s).value_or(0);
    data.description = capitalisedWords(stringField(first, u"description"_s).value_or(QString()));
    data.icon = stringField(first, u"icon"_s).value_or(u"01d"_s);
    data.windSpeed = doubleField(wind, u"speed"_s).value_or(0);
    data.windDeg = intField(wind, u"deg"_s).value_or(0);
    data.visibility = doubleField(root, u"visibility"_s).value_or(0) / 1609.34;
    data.pressure = intField(main, u"pressure"_s).value_or(0);
    data.clouds = intField(object(u"clouds"_s), u"all"_s).value_or(0);
    data.sunrise = QDateTime::fromSecsSinceEpoch(qint64(doubleField(sys, u"sunrise"_s).value_or(0)), QTimeZone::utc());
    data.sunset = QDateTime::fromSecsSinceEpoch(qint64(doubleField(sys, u"sunset"_s).value_or(0)), QTimeZone::utc());
    data.fetchedAt = now;
    return {data, QString()};
}

QUrl tideURL(const QString &tideBase, const QString &stationID, const QDateTime &now, const QTimeZone &zone)
{
    const QDate today = now.toTimeZone(zone).date();
    const QDateTime localStart(today, QTime(0, 0), zone);
    const QDateTime localEnd(today.addDays(1), QTime(23, 59, 59), zone);
    const QString begin = localStart.toUTC().date().toString(u"yyyyMMdd"_s);
    const QString end = localEnd.toUTC().date().toString(u"yyyyMMdd"_s);
    const QUrl url(tideBase + u"/api/prod/datagetter?product=predictions&application=corvanta&begin_date="_s
            + begin + u"&end_date="_s + end + u"&datum=MLLW&station="_s + percentEncoded(stationID, false)
            + u"&time_zone=gmt&interval=hilo&units=english&format=json"_s,
        QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() ? url : QUrl();
}

TideResult parseTides(const QByteArray &body, const QDateTime &now)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt, parseError.errorString()};
    const QString noData = u"No tide data for this station"_s;
    if (!document.isObject() || !document.object().value(u"predictions"_s).isArray())
        return {std::nullopt, noData};
    const QJsonArray predictions = document.object().value(u"predictions"_s).toArray();
    for (const QJsonValue &element : predictions) {
        if (!element.isObject())
            return {std::nullopt, noData};
    }
    static const QRegularExpression number(uR"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"_s);
    QList<TideEvent> tides;
    const QDateTime cutOff = now.addSecs(-21'600);
    for (const QJsonValue &element : predictions) {
        const QJsonObject object = element.toObject();
        const auto t = stringField(object, u"t"_s);
        const auto v = stringField(object, u"v"_s);
        const auto type = stringField(object, u"type"_s);
        if (!t || !v || !type || !number.match(*v).hasMatch())
            continue;
        // Asked for in GMT, so read as UTC from the start: read as local time first, a moment in
        // the local daylight-saving gap would not exist and the event would be lost.
        if (t->size() != 16 || t->at(10) != u' ')
            continue;
        const QDate date = QDate::fromString(t->left(10), u"yyyy-MM-dd"_s);
        const QTime clock = QTime::fromString(t->mid(11), u"HH:mm"_s);
        if (!date.isValid() || !clock.isValid())
            continue;
        const QDateTime time(date, clock, QTimeZone::utc());
        bool ok = false;
        const double height = v->toDouble(&ok);
        if (!ok || !std::isfinite(height))
            continue;
        if (time > cutOff)
            tides.append({QUuid::createUuid(), *type, time, height});
    }
    return {tides, QString()};
}

QList<TideStation> parseStations(const QByteArray &body, const QString &search)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject() || !document.object().value(u"stations"_s).isArray())
        return {};
    const QString needle = trimmedHorizontal(search.toLower());
    QList<TideStation> stations;
    for (const QJsonValue &element : document.object().value(u"stations"_s).toArray()) {
        if (!element.isObject())
            return {};
        const QJsonObject object = element.toObject();
        const auto id = stringField(object, u"id"_s);
        const auto name = stringField(object, u"name"_s);
        const auto state = stringField(object, u"state"_s);
        if (!id || !name || !state)
            continue;
        if (!needle.isEmpty() && !name->toLower().contains(needle) && !state->toLower().contains(needle))
            continue;
        stations.append({*id, *name + u", "_s + *state, *state});
    }
    std::stable_sort(stations.begin(), stations.end(),
        [](const TideStation &a, const TideStation &b) { return a.label < b.label; });
    if (stations.size() > 50)
        stations.resize(50);
    return stations;
}

} // namespace WeatherParsing
