#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>

#include <optional>

// One reading of the current weather, in US units (°F, mph, statute miles, hPa).
struct WeatherData {
    QString city;
    QString country;
    double temp = 0;
    double feelsLike = 0;
    int humidity = 0;
    QString description;
    QString icon = QStringLiteral("01d");
    double windSpeed = 0;
    int windDeg = 0;
    double visibility = 0;
    int pressure = 0;
    int clouds = 0;
    QDateTime sunrise;
    QDateTime sunset;
    QDateTime fetchedAt;

    QString weatherSymbolName() const;
    // A tint name of the kit ("yellow", "gray", …; "accent" for the accent colour).
    QString weatherSymbolColor() const;
    QString compassPoint() const;
    int beaufortForce() const;
    // Day between sunrise and sunset of the reading.
    bool isDaytime(const QDateTime &now) const;
};

// One predicted high ("H") or low ("L") water.
struct TideEvent {
    QUuid id = QUuid::createUuid();
    QString type;
    QDateTime time;
    double height = 0; // feet above MLLW
};

struct TideStation {
    QString id;
    QString label; // "Key West, FL"
    QString state;
};

namespace WeatherParsing {

// The place as the weather service is asked for it: "Miami, FL" becomes "Miami,US", "Nassau, BS"
// becomes "Nassau,BS"; other texts go unchanged.
QString normalizeWeatherLocation(const QString &location);
// A query value: ASCII letters, digits, "-", ".", "_", "~" and (for places) "," kept, every other
// UTF-8 byte as %XX.
QString percentEncoded(const QString &text, bool keepComma);
// Trims spaces and tabs (and other horizontal space), keeping line breaks.
QString trimmedHorizontal(const QString &text);

// The weather request: through the back end, or straight to the public service while the back end
// is the unconfigured placeholder (its address contains "your-app").
QUrl weatherURL(const QString &location, const QString &backendURL, const QString &weatherURL, const QString &apiKey);
// The URL as it may be logged: the key replaced.
QString redactedURL(const QUrl &url);

// A reading from a reply body, or the error text the service shows.
struct WeatherResult {
    std::optional<WeatherData> weather;
    QString error;
};
WeatherResult parseWeather(const QByteArray &body, const QString &location, const QDateTime &now);

// The tide request for a station: high and low waters in feet above MLLW, in UTC, from the UTC
// date of the local start of today to the UTC date of the local end of tomorrow.
QUrl tideURL(const QString &tideBase, const QString &stationID, const QDateTime &now, const QTimeZone &zone);
struct TideResult {
    std::optional<QList<TideEvent>> tides;
    QString error;
};
// Events later than six hours before `now`; unreadable elements are skipped.
TideResult parseTides(const QByteArray &body, const QDateTime &now);
// At most 50 stations whose lower-cased name or state contains the search, by label.
QList<TideStation> parseStations(const QByteArray &body, const QString &search);

} // namespace WeatherParsing
